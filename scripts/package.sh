#!/usr/bin/env bash
# Builds the game's Debian package in build/package, as
# build/package/kwel-pebblor_<version>-1_<architecture>.deb, and checks it
# with lintian: an error or a warning fails.
# Install it with: sudo apt install ./build/package/kwel-pebblor_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" package
# Debian's flags for packages, hardening included, which the package preset
# takes from the environment.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS) CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CPPFLAGS CXXFLAGS LDFLAGS
cd "$root"
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)"
cd "$root/build/package"
rm -f kwel-pebblor_*.deb
cpack -G DEB
lintian --fail-on error,warning --display-info kwel-pebblor_*.deb
echo "lintian: no errors or warnings"
