#!/usr/bin/env bash
# Builds the game's Debian package in build/package, as
# build/package/kwel-pebblor_<version>-1_<architecture>.deb, and checks it
# with lintian: an error or a warning fails.
# Install it with: sudo apt install ./build/package/kwel-pebblor_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" package
# Debian's flags for packages, hardening included; CMake reads no CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$root/build/package" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$root/build/package" -j "$(nproc)"
cd "$root/build/package"
rm -f kwel-pebblor_*.deb
cpack -G DEB
lintian --fail-on error,warning --display-info kwel-pebblor_*.deb
echo "lintian: no errors or warnings"
