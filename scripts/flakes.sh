#!/usr/bin/env bash
# Counts, for every test that waits on real time (the `play` and `binary`
# tests of the Linux build, the `wine` tests of the Windows zip, and the
# `play` and `binary` tests on SFML 3 in the Debian sid chroot), how often it
# passed, could not tell (undetermined, shown as skipped) and failed, over
# many runs of a fresh clone of HEAD with two cores kept busy by another
# program. Prints the table that docs/testing.md shows.
#
# Usage: flakes.sh [RUNS]   (20 by default)
#
# KWEL_FLAKE_PARTS picks the parts ("linux wine sid" unless set).
#
# Every run of the tests, and two busy loops beside them, are held to the
# same two cores (KWEL_FLAKE_CORES, 0,1 by default), as on the two-core
# machines the game is tested on, however many this one has. The output of
# every run that failed or could not tell is kept in the folder it names.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
cores=${KWEL_FLAKE_CORES:-0,1}
read -r -a parts <<<"${KWEL_FLAKE_PARTS:-linux wine sid}"
has_part() {
    [[ " ${parts[*]} " == *" $1 "* ]]
}

"$root/scripts/setup.sh" test

work=$(mktemp -d "${TMPDIR:-/tmp}/kwel-flakes.XXXXXX")
clone=$work/clone
logs=$work/logs
mkdir -p "$logs"
git clone -q "$root" "$clone"
echo "flakes: $runs runs of $(git -C "$clone" log -1 --format='%h %s'), on cores $cores; logs in $logs"

# Built as the test command builds them, before the load starts; the sid
# part's runs then build on its chroot's build (anew if another clone used
# the chroot in between).
export ALSOFT_DRIVERS=null
if has_part linux; then
    (cd "$clone" && cmake --preset dev >/dev/null && cmake --build --preset dev >/dev/null)
fi
if has_part wine; then
    "$clone/scripts/windows.sh" >"$logs/windows-build.log" 2>&1
fi
if has_part sid; then
    KWEL_CHROOT_KEEP_BUILD=1 "$clone/scripts/chroot.sh" sid '^binary$' -R '^binary_opens' >"$logs/sid-build.log" 2>&1
fi

busy=()
for _ in 1 2; do
    taskset -c "$cores" sh -c 'while :; do :; done' &
    busy+=($!)
done
# shellcheck disable=SC2317  # called by the trap
stop_load() {
    kill "${busy[@]}" 2>/dev/null || true
}
trap stop_load EXIT

held() {
    taskset -c "$cores" "$@"
}

# One line per test a run ran: its name and how it ended.
outcomes() {
    sed -nE 's/^ *([0-9]+\/[0-9]+ )?Test +#[0-9]+: ([^ ]+) \.+ *(\*\*\*)?([A-Za-z]+( Run)?).*/\2 \4/p' "$1"
}

results=$work/results
: >"$results"
for ((run = 1; run <= runs; run++)); do
    started=$SECONDS
    for part in "${parts[@]}"; do
        log=$logs/$part-$run.log
        case $part in
        linux) (cd "$clone/build/test" && held ctest -j 2 -L '^(play|binary)$') >"$log" 2>&1 || true ;;
        wine) (cd "$clone/build/windows/game" && held ctest -L wine) >"$log" 2>&1 || true ;;
        sid) KWEL_CHROOT_KEEP_BUILD=1 held "$clone/scripts/chroot.sh" sid '^(play|binary)$' -j 2 >"$log" 2>&1 || true ;;
        esac
        outcomes "$log" | sed "s/^/$part /" >>"$results"
        if ! outcomes "$log" | grep -qvE ' Passed$'; then
            rm -f "$log"
        fi
    done
    echo "flakes: run $run of $runs took $((SECONDS - started)) s"
done

echo
echo "| case | runs | passed | undetermined | failed |"
echo "|---|---|---|---|---|"
awk '{
    name = ($1 == "linux" ? "" : $1 " ") $2
    runs[name]++
    if ($3 == "Passed") passed[name]++
    else if ($3 == "Skipped") undetermined[name]++
    else failed[name]++
}
END {
    for (name in runs)
        printf "| %s | %d | %d | %d | %d |\n", name, runs[name], passed[name], undetermined[name], failed[name]
}' "$results" | sort
