#!/usr/bin/env bash
# make bench: installs what the benchmarks need (apt-get, through sudo when
# not root), builds them in build/bench, runs every measurement of the game
# and of the floor under a private X server, then writes the table into
# bench/README.md and the plot into bench/frame-times.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
results="$build/results"

"$root/scripts/setup.sh" play
bench_packages=(libbenchmark-dev valgrind gnuplot-nox time xvfb python3)
missing=()
for package in "${bench_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKWEL_BUILD_TESTS=OFF -DKWEL_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target kwel-floor kwel-frames kwel-update-bench -j "$(nproc)"

rm -rf "$results"
python3 "$root/tests/e2e/xserver.py" "$root/bench/measure.sh" "$build" "$results"
"$root/bench/report.sh" "$results"
