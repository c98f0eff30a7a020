#!/usr/bin/env bash
# Sets up what is missing, builds the game and its tests and runs them all.
# The tests get an X server of their own (Xvfb, 1920 x 1080) so that no
# window or key press reaches the desktop, and sound goes to OpenAL's null
# driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" test
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/test" -j "$(nproc)"

export ALSOFT_DRIVERS=null
cd "$root/build/test"
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" ctest --output-on-failure -j "$(nproc)" "$@"
