#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it. It runs in the
# folder that holds resources/, which is where it keeps its record file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" play
cd "$root"
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"

exec "$root/build/release/kwel-pebblor"
