#!/usr/bin/env bash
# Builds the game's Debian package in build/package, as
# build/package/kwel-pebblor_<version>-1_<architecture>.deb.
# Install it with: sudo apt install ./build/package/kwel-pebblor_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" package
cmake -S "$root" -B "$root/build/package" -DCMAKE_BUILD_TYPE=Release -DKWEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/package" --target kwel-pebblor -j "$(nproc)"
cd "$root/build/package"
cpack -G DEB
