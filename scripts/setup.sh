#!/usr/bin/env bash
# Installs what the game needs: `setup.sh play` to build and play it,
# `setup.sh test` to run its tests as well, `setup.sh package` to build
# its Debian package, `setup.sh windows` to cross-compile its Windows build.
# Installs only what is missing.
set -euo pipefail

play_packages=(g++ cmake make libsfml-dev libx11-dev x11-utils)
test_packages=(ccache googletest libgtest-dev libopenal-dev pulseaudio pulseaudio-utils libpulse0 xvfb xdotool libxtst6 libxdamage1 openbox dpkg-dev file lintian man-db groff-base desktop-file-utils appstream python3 imagemagick tesseract-ocr clang libclang-rt-dev valgrind)
package_packages=(dpkg-dev file lintian)
windows_packages=(g++ cmake make dpkg-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zip)
# The Windows build's tests: the zip played under Wine, and the sources
# served from a Debian repository of the test's own (apt-ftparchive).
windows_test_packages=(wine wine64 unzip xvfb xdotool x11-utils imagemagick tesseract-ocr python3 apt-utils git)

packages=("${play_packages[@]}")
case "${1:-play}" in
play) ;;
test) packages+=("${test_packages[@]}" "${windows_packages[@]}" "${windows_test_packages[@]}") ;;
package) packages+=("${package_packages[@]}") ;;
windows) packages+=("${windows_packages[@]}") ;;
*)
    echo "usage: $0 [play|test|package|windows]" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "Not a Debian or Ubuntu system: please install these yourself (names as Debian gives them):" >&2
    echo "  ${packages[*]}" >&2
    echo "(a C++17 compiler, CMake 3.18 or later, SFML 2.5 or 2.6 (not 3) with its development files," >&2
    echo " the X11 development files; for the tests GoogleTest, OpenAL's development files, PulseAudio with" >&2
    echo " its tools (pactl, parec), Xvfb, xdotool, the XDAMAGE library," >&2
    echo " the XTEST library, Python 3, ImageMagick, Tesseract, clang with its libFuzzer runtime and valgrind;" >&2
    echo " for the Windows build MinGW-w64 with POSIX threads, zip and Debian's apt-get source; Wine," >&2
    echo " apt-ftparchive and git to test it)" >&2
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "Installing ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
