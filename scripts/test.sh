#!/usr/bin/env bash
# Sets up what is missing, builds the game and its tests and runs them all:
#   1. every test on the plain build (build/test), among them a short session
#      of the real game under valgrind's memcheck;
#   2. the tests of the game's code again, built with AddressSanitizer and
#      UndefinedBehaviorSanitizer (build/asan), where any finding fails;
#   3. the record file's reader under libFuzzer for at most a minute
#      (build/fuzz, built with clang);
#   4. the Windows zip, cross-compiled by scripts/windows.sh (build/windows),
#      checked and played under Wine (ctest -L windows).
# The tests get an X server of their own (Xvfb, 1920 x 1080) so that no
# window or key press reaches the desktop, and sound goes to OpenAL's null
# driver (under Wine, to no sound device at all). Extra arguments go to each
# ctest run (for example -R Rules).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/test" -j "$jobs"
cmake -S "$root" -B "$root/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKWEL_SANITIZE=ON >/dev/null
cmake --build "$root/build/asan" -j "$jobs"
CXX=clang++ cmake -S "$root/fuzz" -B "$root/build/fuzz" >/dev/null
cmake --build "$root/build/fuzz" -j "$jobs"

# The sanitized run leaves out what holds no code of the game's: the checks
# of the asset files themselves, the package and the end-to-end plays of the
# shipped binary, which the plain run covers.
not_game_code='^(Assets/(PictureAsset|CutOutPicture|SoundAsset)|FontAsset\.|OrthoticAsset\.|BackgroundAsset\.|WindowIcon\.|package_|play\.)'

# -noreset: the tests start and end X clients one after another, and a
# server that resets whenever its last client leaves may refuse the next.
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset")
export ALSOFT_DRIVERS=null
failed=()
run() {
    local name=$1 folder=$2
    shift 2
    local started=$SECONDS
    echo "=== $name"
    (cd "$root/$folder" && "$@") || failed+=("$name")
    echo "=== $name took $((SECONDS - started)) s"
}
run "plain build" build/test "${xvfb[@]}" ctest --output-on-failure -j "$jobs" "$@"
run "sanitized build" build/asan "${xvfb[@]}" ctest --output-on-failure -j "$jobs" -E "$not_game_code" "$@"
run "record reader under libFuzzer" build/fuzz ctest --output-on-failure "$@"

# The Windows zip: made (or brought up to date) first, then tested. Each
# Wine test brings its own X server.
run "Windows zip" . scripts/windows.sh
run "Windows zip under Wine" build/windows/game ctest --output-on-failure -L windows "$@"

if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
