#!/usr/bin/env bash
# Makes the Windows build of KWEL Pebblor here, with Debian's MinGW-w64 cross
# compiler, and packs it for players:
#   build/windows/kwel-pebblor-<version>-win64.zip
# SFML and the libraries it needs are built from Debian's source packages
# (windows/sources.txt), fetched with apt-get source through an apt setup of
# the build's own under build/windows/apt, so the machine's is never changed.
# Each is checked against the SHA-256 kept in windows/sources.txt, built once
# into build/windows/deps and built again only when its source or its recipe
# below changes (and then so is every one built after it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/windows
deps=$out/deps
jobs=$(nproc)
toolchain=$root/windows/mingw-w64.cmake

"$root/scripts/setup.sh" windows

# --- the sources -----------------------------------------------------------

packages=()
declare -A version checksums
while read -r first second; do
    if [ -z "$first" ] || [[ $first == '#'* ]]; then
        continue
    elif [[ $first =~ ^[0-9a-f]{64}$ ]]; then
        checksums[$package]+="$first  $second"$'\n'
    else
        package=$first
        packages+=("$package")
        version[$package]=$second
    fi
done <"$root/windows/sources.txt"

apt_dir=$out/apt
sources=$out/sources
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$sources"
private_apt() {
    "$1" -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User="$(id -un)" "${@:2}"
}

# The private sources list names the Debian archive this machine's apt uses,
# with the release the libraries come from and, for OpenAL Soft, the next.
write_sources_list() {
    local archive security
    archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 !~ /-security$/ {print $1; exit}')
    security=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 ~ /-security$/ {print $1; exit}')
    if [ -z "$archive" ]; then
        echo "windows.sh: this machine's apt names no Debian archive to fetch the sources from" >&2
        exit 1
    fi
    {
        echo "deb-src $archive bookworm main"
        echo "deb-src $archive trixie main"
        if [ -n "$security" ]; then echo "deb-src $security bookworm-security main"; fi
    } >"$apt_dir/sources.list"
}

sources_verified() {
    (cd "$sources" && printf '%s' "${checksums[$1]}" | sha256sum --check --quiet --status 2>/dev/null)
}

listed_updated=false
fetch() {
    local package=$1
    sources_verified "$package" && return
    if ! $listed_updated; then
        write_sources_list
        private_apt apt-get update -qq
        listed_updated=true
    fi
    # Of OpenAL Soft only the upstream tarball is served, so apt-get reports
    # the rest missing; what counts is that every listed file is there.
    (cd "$sources" && private_apt apt-get source --download-only -qq "$package=${version[$package]}") \
        >"$sources/$package.log" 2>&1 || true
    if ! sources_verified "$package"; then
        cat "$sources/$package.log" >&2
        echo "windows.sh: the sources of $package ${version[$package]} are missing or differ from windows/sources.txt:" >&2
        (cd "$sources" && printf '%s' "${checksums[$package]}" | sha256sum --check 2>&1 | grep -v ': OK$') >&2 || true
        echo "(apt-cache showsrc $package lists what Debian serves now, with SHA-256 sums)" >&2
        exit 1
    fi
}

# Unpacks a package's source into build/windows/src/<package>, with
# Debian's changes applied where its .dsc is there.
unpack() {
    local package=$1 dsc
    rm -rf "$out/src/$package"
    mkdir -p "$out/src"
    dsc=$(printf '%s' "${checksums[$package]}" | awk '$2 ~ /\.dsc$/ {print $2}')
    if [ -n "$dsc" ]; then
        dpkg-source --no-check -x "$sources/$dsc" "$out/src/$package" >/dev/null
    else
        mkdir -p "$out/src/$package"
        tar -xf "$sources/$(printf '%s' "${checksums[$package]}" | awk '$2 ~ /\.orig\.tar\./ {print $2}')" \
            -C "$out/src/$package" --strip-components=1
    fi
}

# --- the recipes ------------------------------------------------------------
# Each builds static libraries for 64-bit Windows into $deps (OpenAL Soft a
# DLL), and puts the licences that come with them into $deps/licences/<name>.

# Configures, builds and installs one package with CMake; its output goes to
# build/windows/deps-build/<package>.log, shown in part when it fails.
cross_cmake() {
    local package=$1 build=$out/deps-build/$1
    shift
    rm -rf "$build"
    mkdir -p "$build"
    if ! {
        cmake -S "$out/src/$package" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DKWEL_WINDOWS_DEPS="$deps" -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-ffile-prefix-map=$out/src/$package=$package" \
            -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$out/src/$package=$package ${cxx_flags:-}" "$@" &&
            cmake --build "$build" -j "$jobs" && cmake --install "$build"
    } >"$build.log" 2>&1; then
        tail -n 30 "$build.log" >&2
        echo "windows.sh: building $package failed; all it said is in $build.log" >&2
        exit 1
    fi
}

licences() {
    local name=$1 package=$2
    shift 2
    mkdir -p "$deps/licences/$name"
    for file in "$@"; do
        cp "$out/src/$package/$file" "$deps/licences/$name/$(basename "$file")"
    done
}

build_libogg() {
    cross_cmake libogg -DINSTALL_DOCS=OFF -DINSTALL_PKG_CONFIG_MODULE=OFF
    licences libogg libogg COPYING
}

build_libvorbis() {
    cross_cmake libvorbis
    licences libvorbis libvorbis COPYING
}

build_flac() {
    # No stack protector or fortified sources: with MinGW both need libssp's DLL.
    cross_cmake flac -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
        -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF \
        -DWITH_FORTIFY_SOURCE=OFF
    licences FLAC flac COPYING.Xiph
}

build_freetype() {
    # TrueType fonts only: none of the compressed or colour formats' libraries.
    cross_cmake freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
    licences FreeType freetype LICENSE.TXT docs/FTL.TXT
}

build_openal_soft() {
    # Windows' own sound outputs and nothing to load at run time. It stays a
    # DLL of its own beside the program, as its licence (LGPL) asks, so a
    # player may swap in another build of it; the C and C++ runtimes go into
    # the DLL, which then needs only Windows.
    cross_cmake openal-soft -DLIBTYPE=SHARED -DCMAKE_SHARED_LINKER_FLAGS="-static -s -Wl,--no-insert-timestamp" \
        -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF \
        -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF \
        -DALSOFT_EMBED_HRTF_DATA=OFF -DALSOFT_EAX=OFF -DALSOFT_UPDATE_BUILD_VERSION=OFF \
        -DALSOFT_BACKEND_SDL2=OFF -DALSOFT_BACKEND_PORTAUDIO=OFF -DALSOFT_BACKEND_PIPEWIRE=OFF \
        -DALSOFT_BACKEND_PULSEAUDIO=OFF -DALSOFT_BACKEND_JACK=OFF
    licences "OpenAL Soft" openal-soft COPYING BSD-3Clause LICENSE-pffft
    mkdir -p "$deps/licences/OpenAL Soft/fmt"
    cp "$out/src/openal-soft"/fmt-*/LICENSE "$deps/licences/OpenAL Soft/fmt/LICENSE"
}

build_libsfml() {
    # FLAC is linked in, not imported from a DLL.
    cxx_flags="-DFLAC__NO_DLL" cross_cmake libsfml -DSFML_USE_SYSTEM_DEPS=ON \
        -DSFML_USE_STATIC_STD_LIBS=ON -DSFML_BUILD_NETWORK=OFF -DSFML_BUILD_EXAMPLES=OFF \
        -DSFML_BUILD_DOC=OFF -DSFML_INSTALL_PKGCONFIG_FILES=OFF
    licences SFML libsfml license.md
}

# --- the dependencies -------------------------------------------------------

started=$SECONDS
mkdir -p "$deps/stamps"
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
rebuilding=false
for package in "${packages[@]}"; do
    recipe=build_${package//-/_}
    stamp=$(printf '%s\n' "$package ${version[$package]}" "${checksums[$package]}" "$(declare -f "$recipe" cross_cmake)" \
        "$(cat "$toolchain")" "$compiler")
    if ! $rebuilding && [ "$(cat "$deps/stamps/$package" 2>/dev/null)" == "$stamp" ]; then
        continue
    fi
    # What is built after a rebuilt library may have been built against it.
    rebuilding=true
    fetch "$package"
    rm -f "$deps/stamps/$package"
    echo "Building $package ${version[$package]} for Windows"
    unpack "$package"
    "$recipe"
    printf '%s' "$stamp" >"$deps/stamps/$package"
done
echo "Dependencies ready in $((SECONDS - started)) s"

# --- the game -----------------------------------------------------------------

game_build=$out/game
cmake -S "$root" -B "$game_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKWEL_WINDOWS_DEPS="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DKWEL_BUILD_TESTS=OFF -DKWEL_WINDOWS_ZIP_FOLDER="$out" >/dev/null
cmake --build "$game_build" -j "$jobs" --target windows_zip
echo "Windows build done in $((SECONDS - started)) s"
