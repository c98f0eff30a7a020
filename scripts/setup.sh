#!/usr/bin/env bash
# Installs what the game needs, only what is missing:
#   setup.sh play      to build and play it;
#   setup.sh dev       to run its unit tests as well (the quick loop);
#   setup.sh linux     to run every test of the Linux build: the unit tests,
#                      the shipped binary's, the play tests and the Debian
#                      package's (what the test command's parts in Debian
#                      chroots install there);
#   setup.sh test      everything the test command runs: the above, the
#                      sanitizers, the fuzzer, the Debian package, the Windows
#                      zip and Wine, and the Debian chroots;
#   setup.sh screenshots  to take the pictures in docs/ (what linux installs,
#                      and gifsicle for the moving one);
#   setup.sh package   to build its Debian package;
#   setup.sh windows   to cross-compile its Windows build;
#   setup.sh bench     to measure it (make bench).
# It fails, naming what to install, where it cannot set a task up: on other
# systems it installs nothing.
set -euo pipefail

play_packages=(g++ cmake make libsfml-dev libx11-dev x11-utils)
# With SFML 2 the unit tests ask OpenAL whether a sound is still alive.
dev_packages=(ninja-build ccache googletest libgtest-dev libopenal-dev xvfb python3)
# The play tests record the game's sound from a PulseAudio server of their
# own, and count its frames through the X server's DAMAGE extension.
linux_packages=(xdotool libxtst6 libxdamage1 openbox imagemagick tesseract-ocr valgrind pulseaudio pulseaudio-utils
    libpulse0)
# The package links its font to fonts-quicksand's where that is the same file.
package_packages=(dpkg-dev file lintian fonts-quicksand)
# The package's test validates its manual page, menu entry and metadata.
package_test_packages=(man-db groff-base desktop-file-utils appstream)
screenshots_packages=(gifsicle)
# The bench plays the shipped game with the play tests' toolkit, too, and
# with SFML 2 asks OpenAL about its sound device as the tests do.
bench_packages=(libbenchmark-dev valgrind gnuplot-nox time xvfb python3 xdotool libxtst6 libxdamage1
    libopenal-dev)
test_packages=(clang libclang-rt-dev debootstrap)
windows_packages=(g++ cmake make dpkg-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 zip)
# The Windows build's tests: the zip played under Wine, and the sources
# served from a Debian repository of the test's own (apt-ftparchive).
windows_test_packages=(wine wine64 unzip xvfb xdotool x11-utils imagemagick tesseract-ocr python3 apt-utils git)

packages=("${play_packages[@]}")
case "${1:-play}" in
play) ;;
dev) packages+=("${dev_packages[@]}") ;;
linux) packages+=("${dev_packages[@]}" "${linux_packages[@]}" "${package_packages[@]}" "${package_test_packages[@]}") ;;
test)
    packages+=("${dev_packages[@]}" "${linux_packages[@]}" "${package_packages[@]}" "${package_test_packages[@]}"
        "${test_packages[@]}" "${windows_packages[@]}" "${windows_test_packages[@]}")
    ;;
screenshots) packages+=("${dev_packages[@]}" "${linux_packages[@]}" "${screenshots_packages[@]}") ;;
package) packages+=("${package_packages[@]}") ;;
windows) packages+=("${windows_packages[@]}") ;;
bench) packages+=("${bench_packages[@]}") ;;
*)
    echo "usage: $0 [play|dev|linux|test|screenshots|package|windows|bench]" >&2
    exit 2
    ;;
esac

# Elsewhere nothing is installed. What playing and the quick loop need is
# looked for (commands, and libraries through pkg-config); what the other
# tasks need is known only by Debian's names, so they stop here.
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    task=${1:-play}
    cannot="setup.sh $task: not Debian or Ubuntu, so it installs nothing here"
    case "$task" in
    play | dev) ;;
    *)
        echo "setup.sh $task: not Debian or Ubuntu, so it can neither install nor check anything here;" \
            "install these yourself (Debian's names): ${packages[*]}" >&2
        exit 1
        ;;
    esac
    commands=(cmake make c++)
    libraries=(sfml-graphics x11)
    if [ "$task" = dev ]; then
        commands+=(ninja Xvfb python3)
        libraries+=(gtest)
        # With SFML 2 the unit tests ask OpenAL whether a sound is still alive.
        case "$(pkg-config --modversion sfml-graphics 2>/dev/null)" in 2.*) libraries+=(openal) ;; esac
    fi
    absent=()
    for command in "${commands[@]}"; do
        command -v "$command" >/dev/null || absent+=("$command")
    done
    if ! command -v pkg-config >/dev/null; then
        absent+=("pkg-config (to find ${libraries[*]})")
    else
        for library in "${libraries[@]}"; do
            if ! pkg-config --exists "$library"; then
                case "$library" in
                sfml-graphics) absent+=("SFML 2.5, 2.6 or 3 with its development files") ;;
                *) absent+=("$library with its development files") ;;
                esac
            fi
        done
    fi
    [ ${#absent[@]} -eq 0 ] && exit 0
    list=$(printf '; %s' "${absent[@]}")
    echo "$cannot; install these yourself: ${list#; }" >&2
    exit 1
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
