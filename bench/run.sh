#!/usr/bin/env bash
# make bench: installs what the benchmarks need (apt-get, through sudo when
# not root), builds them in build/bench, runs every measurement of the game
# and of the floor under a private X server, and the still pictures' again
# on SFML 3 in the Debian sid chroot (bench/sid.sh), then writes the table
# into bench/README.md and the plot into bench/frame-times.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
results="$build/results"

"$root/scripts/setup.sh" bench

cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"

rm -rf "$results"
python3 "$root/tests/e2e/xserver.py" "$root/bench/measure.sh" "$build" "$results"
# The still pictures on SFML 3 too, in the Debian sid chroot of scripts/chroot.sh.
"$root/bench/sid.sh" "$results/sfml3"
"$root/bench/report.sh" "$results"
