#!/usr/bin/env bash
# Sets up what is missing, builds the game and starts it. It runs in the
# folder that holds resources/, which is where it keeps its record file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" play
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/release" --target kwel-pebblor -j "$(nproc)"

cd "$root"
exec "$root/build/release/kwel-pebblor"
