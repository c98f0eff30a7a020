#!/usr/bin/env bash
# The test command: sets up what is missing, then builds and tests its parts
# side by side, the Wine tests after them, and says how many tests each part
# ran. Extra arguments go to each ctest. The parts, what each covers, and how
# a part that cannot run is told apart: docs/testing.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
parts=6
share=$((($(nproc) + parts - 1) / parts))
test_jobs=$((2 * share))
# Every cmake --build reads it, those of the scripts and tests among them.
export CMAKE_BUILD_PARALLEL_LEVEL=$share
cannot_run=77
# The tests picked, as ctest's arguments, if any. With none, a part whose
# ctest finds no test fails rather than passing on nothing.
filter="$*"
[ $# -gt 0 ] || set -- --no-tests=error
# shellcheck source=scripts/tests-run.sh
source "$root/scripts/tests-run.sh"

"$root/scripts/setup.sh" test

export ALSOFT_DRIVERS=null

# What was compiled before, in this clone or another, comes from the
# compiler cache (ccache, which the builds use where it is installed), kept
# per user beside the Windows libraries: a fresh clone compiles only what
# differs. Paths inside the clone are made relative, so that clones in other
# folders share it.
export CCACHE_DIR=${XDG_CACHE_HOME:-$HOME/.cache}/kwel-pebblor/ccache
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true CCACHE_MAXSIZE=2G

# Compiling at the lowest priority: while one part compiles, another plays
# games in real time, and a game starved of the processor leaves gaps in its
# sound's recording, which make the cases that listen undetermined.
compile() {
    nice -n 19 "$@"
}
# The cases that could not tell whether the game did right, and why: CTest
# shows them as skipped, and keeps what they said in its log.
undetermined() {
    grep -h " UNDETERMINED after " "$1/Testing/Temporary/LastTest.log" 2>/dev/null || true
}
# Every build here is configured, built and tested through its presets, as
# a developer does: the two Linux builds' (dev, asan) and the Windows zip's
# in CMakePresets.json, the fuzzer's in fuzz/CMakePresets.json.
# Takes the preset's name and its build folder.
preset() {
    local name=$1 build=$2 status=0
    shift 2
    cd "$root" && cmake --preset "$name" >/dev/null && compile cmake --build --preset "$name" || return
    ctest --preset "$name" -j "$test_jobs" "$@" || status=$?
    undetermined "$build"
    return "$status"
}
plain() {
    preset dev "$root/build/test" "$@"
}
sanitized() {
    preset asan "$root/build/asan" "$@"
}
# At the lowest priority, for the processor and the disk alike, with all it
# starts (its disk work would otherwise slow the saves the tests time); the
# file $logs/zip says the zip is made.
windows() {
    renice -n 19 -p "$BASHPID" >/dev/null && ionice -c 3 -p "$BASHPID" &&
        "$root/scripts/windows.sh" && touch "$logs/zip" &&
        cd "$root" && ctest --preset windows "$@"
}
fuzz() {
    cd "$root/fuzz" && cmake --preset fuzz >/dev/null && compile cmake --build --preset fuzz &&
        ctest --preset fuzz "$@"
}

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
names=()
pids=()
# Starts a part in the background, its output going to a log of its own.
start() {
    local name=$1
    shift
    (
        started=$SECONDS
        status=0
        "$@" || status=$?
        echo "=== $name took $((SECONDS - started)) s"
        exit "$status"
    ) >"$logs/${#names[@]}" 2>&1 &
    names+=("$name")
    pids+=($!)
}
start "plain build" plain "$@"
start "sanitized build" sanitized "$@"
start "record reader under libFuzzer" fuzz "$@"
start "Windows zip" windows "$@"
start "SFML 3 in Debian sid" env CTEST_PARALLEL_LEVEL="$test_jobs" \
    "$root/scripts/chroot.sh" sid '^(unit|binary|play|package)$' "$@"
start "package on Debian 13" env CTEST_PARALLEL_LEVEL="$test_jobs" "$root/scripts/chroot.sh" trixie '^package$' "$@"

failed=()
skipped=()
ran=0
# say_tests_run NAME LOG STATUS: says how many tests a part's ctest ran, and
# adds them up. A part that passed must have ended with ctest's summary.
say_tests_run() {
    local name=$1 tests
    tests=$(tests_run "$2")
    if [ -z "$tests" ] && [ "$3" -eq 0 ]; then
        failed+=("$name: its output ends with no ctest summary, so how many tests it ran is unknown")
    elif [ "${tests:-0}" -gt 0 ]; then
        echo "=== $name: $tests tests run"
        ran=$((ran + tests))
    elif [ -n "$filter" ] && [ -n "$tests" ]; then
        echo "=== $name: no test run, as $filter picks none of its tests (not a failure)"
    else
        echo "=== $name: no test run"
    fi
}
for i in "${!names[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    echo "=== ${names[$i]}"
    cat "$logs/$i"
    if [ "$status" -eq "$cannot_run" ]; then
        reason="${names[$i]}: $(grep -m 1 -o 'cannot run: .*' "$logs/$i" || echo "cannot run, and said not why")"
        if [ "${CI:-}" = true ]; then
            failed+=("$reason")
        else
            skipped+=("$reason")
        fi
    elif [ "$status" -ne 0 ]; then
        failed+=("${names[$i]}")
    fi
    [ "$status" -eq "$cannot_run" ] || say_tests_run "${names[$i]}" "$logs/$i" "$status"
done

# Each Wine test brings its own X server.
if [ -e "$logs/zip" ]; then
    started=$SECONDS
    echo "=== Windows zip under Wine"
    status=0
    (cd "$root" && ctest --preset wine "$@") 2>&1 | tee "$logs/wine" || status=$?
    [ "$status" -eq 0 ] || failed+=("Windows zip under Wine")
    say_tests_run "Windows zip under Wine" "$logs/wine" "$status"
    undetermined "$root/build/windows/game" | tee -a "$logs/wine"
    echo "=== Windows zip under Wine took $((SECONDS - started)) s"
else
    echo "=== Windows zip under Wine: not run, as no zip was made"
fi

# Undetermined cases pass no fault off: each is a skip that says above which
# check it could not make; their count stands here, where it is seen.
undetermined_cases=$(cat "$logs"/* | grep -c " UNDETERMINED after " || true)
echo "=== $ran tests run in all, $undetermined_cases of them undetermined (shown as skipped, each with its reason above)"
if [ -n "$filter" ] && [ "$ran" -eq 0 ]; then
    failed+=("no part ran a test: $filter picks none")
fi
for reason in "${skipped[@]}"; do
    echo "WARNING: skipped, as it could not run (under CI=true this fails): $reason"
done
if [ ${#failed[@]} -gt 0 ]; then
    printf 'Failed: %s\n' "${failed[@]}"
    exit 1
fi
