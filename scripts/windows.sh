#!/usr/bin/env bash
# Makes the Windows build of KWEL Pebblor here, with Debian's MinGW-w64 cross
# compiler, and packs it for players:
#   build/windows/kwel-pebblor-<version>-win64.zip
#
# Usage: windows.sh                           the zip
#        windows.sh --fetch-only [PACKAGE...]  fetch and check the sources (all
#            of them, or those named), write their record and build nothing
#
# SFML and the libraries it needs are built from Debian's source packages
# (windows/sources.txt), fetched with apt-get source through an apt setup of
# the build's own under build/windows/apt, so the machine's is never changed.
# The pinned version of each is checked against the SHA-256 kept in
# windows/sources.txt. Once Debian no longer serves it (a security update
# replaced it), the version the pin's suite serves now is taken instead,
# checked by apt against the archive's signed index, with a warning.
# build/windows/SOURCES.txt records what was used; it goes into the zip.
#
# Each library is built once per user, into a cache outside the checkout
# ($XDG_CACHE_HOME/kwel-pebblor/windows, else ~/.cache/kwel-pebblor/windows),
# keyed by its source, its recipe below, the cross compiler and the keys of
# the libraries built before it, so every clone of the game shares it.
#
# It builds with CMAKE_BUILD_PARALLEL_LEVEL jobs, as cmake does, or with all
# the machine's cores. KWEL_WINDOWS_OUT sets the build folder
# (build/windows), and KWEL_WINDOWS_APT_SOURCES a sources list to fetch from
# instead of the Debian archive this machine's apt names (the tests' own
# repository).
# Ends with 77 when sources are needed and Debian's archive cannot be read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${KWEL_WINDOWS_OUT:-$root/build/windows}
deps=$out/deps
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
toolchain=$root/windows/mingw-w64.cmake
cache_home=${XDG_CACHE_HOME:-}
[[ $cache_home == /* ]] || cache_home=$HOME/.cache
cache=$cache_home/kwel-pebblor/windows
# CMake 4 refuses the older libraries' own CMake files, which ask for
# policies older than 3.5; this lets it take them as 3.5's. Earlier CMake
# ignores it.
export CMAKE_POLICY_VERSION_MINIMUM=3.5

fetch_only=false
if [ "${1:-}" == --fetch-only ]; then
    fetch_only=true
    shift
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--fetch-only [PACKAGE...]]" >&2
    exit 2
fi

"$root/scripts/setup.sh" windows

# --- the sources -----------------------------------------------------------

packages=()
declare -A version suite checksums
while read -r first second third; do
    if [ -z "$first" ] || [[ $first == '#'* ]]; then
        continue
    elif [[ $first =~ ^[0-9a-f]{64}$ ]]; then
        checksums[$package]+="$first  $second"$'\n'
    else
        package=$first
        packages+=("$package")
        version[$package]=$second
        suite[$package]=$third
    fi
done <"$root/windows/sources.txt"

selected=("${packages[@]}")
if $fetch_only && [ $# -gt 0 ]; then
    selected=("$@")
    for package in "${selected[@]}"; do
        if [ -z "${version[$package]:-}" ]; then
            echo "windows.sh: $package is not in windows/sources.txt" >&2
            exit 2
        fi
    done
fi

apt_dir=$out/apt
sources=$out/sources
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$sources"
private_apt() {
    "$1" -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User="$(id -un)" "${@:2}"
}

# The private sources list names the Debian archive this machine's apt uses,
# with the release the libraries come from and, for OpenAL Soft, the next,
# each with its security updates.
write_sources_list() {
    local archive security release
    if [ -n "${KWEL_WINDOWS_APT_SOURCES:-}" ]; then
        cp "$KWEL_WINDOWS_APT_SOURCES" "$apt_dir/sources.list"
        return
    fi
    archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 !~ /-security$/ {print $1; exit}')
    security=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk '$2 ~ /-security$/ {print $1; exit}')
    if [ -z "$archive" ]; then
        echo "windows.sh: this machine's apt names no Debian archive to fetch the sources from" >&2
        exit 1
    fi
    {
        for release in bookworm trixie; do
            echo "deb-src $archive $release main"
            if [ -n "$security" ]; then echo "deb-src $security $release-security main"; fi
        done
    } >"$apt_dir/sources.list"
}

# When the archive cannot be read, nothing can be fetched or checked against
# its index: this says so and ends with 77, as a part of the test command
# that cannot run.
lists_updated=false
update_lists() {
    $lists_updated && return
    write_sources_list
    if ! private_apt apt-get update -qq --error-on=any >"$apt_dir/update.log" 2>&1; then
        cat "$apt_dir/update.log" >&2
        echo "windows.sh: cannot run: the sources cannot be fetched, as Debian's archive could not be read:" \
            "$(grep -m 1 -E '^(E|W): ' "$apt_dir/update.log" || tail -n 1 "$apt_dir/update.log")" >&2
        exit 77
    fi
    lists_updated=true
}

# What the build uses of each package: its version, the SHA-256 and name of
# each of its files, and, when that is not the pinned version, why.
declare -A used_version used_files used_note

verified() {
    (cd "$sources" && printf '%s' "$2" | sha256sum --check --quiet --status 2>/dev/null)
}

# "sha256  file" of every file of a version of a package, as the signed
# Sources index that apt-get update checked lists them.
indexed_files() {
    private_apt apt-cache showsrc --only-source "$1" | awk -v wanted="$2" '
        /^$/ { if (version == wanted) printf "%s", files; version = ""; files = ""; block = 0; next }
        /^Version: / { version = $2 }
        /^[^ ]/ { block = ($1 == "Checksums-Sha256:"); next }
        block { files = files $1 "  " $3 "\n" }
        END { if (version == wanted) printf "%s", files }' | LC_ALL=C sort -u -k 2
}

# The pinned version when it is here already or Debian serves it, else the
# newest that the pin's suite (or its security updates) serves.
resolve() {
    local package=$1 pinned=${version[$1]} from=${suite[$1]} newest='' newest_from='' served candidate dist
    used_version[$package]=$pinned
    used_files[$package]=${checksums[$package]}
    used_note[$package]=''
    verified "$package" "${checksums[$package]}" && return
    update_lists
    served=$(private_apt apt-cache madison "$package" | awk -F '|' -v from="$from" '
        { gsub(/ /, "", $2); split($3, where, " "); split(where[2], dist, "/") }
        where[3] == "Sources" { print $2, dist[1], (dist[1] == from || dist[1] == from "-security") }')
    if awk -v pinned="$pinned" '$1 == pinned {found = 1} END {exit !found}' <<<"$served"; then
        return
    fi
    while read -r candidate dist; do
        if [ -z "$newest" ] || dpkg --compare-versions "$candidate" gt "$newest"; then
            newest=$candidate
            newest_from=$dist
        fi
    done < <(awk '$3 == 1 {print $1, $2}' <<<"$served")
    if [ -z "$newest" ]; then
        echo "windows.sh: Debian serves no source of $package in $from or $from-security," \
            "neither the pinned $pinned nor any other" >&2
        exit 1
    fi
    used_version[$package]=$newest
    used_files[$package]=$(indexed_files "$package" "$newest")$'\n'
    # A pin without Debian's changes (no .dsc) is built from the upstream
    # tarball alone: so is its replacement.
    if ! grep -q '\.dsc$' <<<"${checksums[$package]}"; then
        used_files[$package]=$(grep -E '\.orig(-[^.]+)?\.tar\.[a-z0-9]+$' <<<"${used_files[$package]}" || true)$'\n'
    fi
    used_note[$package]="Debian no longer serves the pinned $pinned"
    echo "windows.sh: warning: Debian no longer serves $package $pinned (windows/sources.txt);" \
        "taking $newest from $newest_from instead, checked against the archive's signed index" >&2
}

fetch() {
    local package=$1 wanted=${used_files[$1]} sums=windows/sources.txt
    [ -z "${used_note[$1]}" ] || sums="the archive's index"
    verified "$package" "$wanted" && return
    update_lists
    # Of OpenAL Soft only the upstream tarball is served, so apt-get reports
    # the rest missing; what counts is that every file needed is there.
    (cd "$sources" && private_apt apt-get source --download-only -qq "$package=${used_version[$package]}") \
        >"$sources/$package.log" 2>&1 || true
    if ! verified "$package" "$wanted"; then
        cat "$sources/$package.log" >&2
        echo "windows.sh: the sources of $package ${used_version[$package]} are missing or differ from $sums:" >&2
        (cd "$sources" && printf '%s' "$wanted" | sha256sum --check 2>&1 | grep -v ': OK$') >&2 || true
        echo "(apt-cache showsrc $package lists what Debian serves now, with SHA-256 sums)" >&2
        exit 1
    fi
}

# The record of the sources, for players and packagers, in the zip.
write_record() {
    local package
    {
        echo "The sources of the libraries in KWEL Pebblor for Windows"
        echo "========================================================"
        echo
        echo "kwel-pebblor.exe and OpenAL32.dll have these Debian source packages built in,"
        echo "fetched with apt-get source PACKAGE=VERSION by the game's scripts/windows.sh;"
        echo "beside each of their files is its SHA-256."
        for package in "$@"; do
            echo
            echo "$package ${used_version[$package]}${used_note[$package]:+ (${used_note[$package]})}"
            printf '%s' "${used_files[$package]}" | sed 's/^/    /'
        done
    } >"$out/SOURCES.txt"
}

if $fetch_only; then
    for package in "${selected[@]}"; do
        resolve "$package"
        fetch "$package"
    done
    write_record "${selected[@]}"
    echo "Sources fetched and checked in $sources, recorded in $out/SOURCES.txt"
    exit 0
fi

# Unpacks a package's source into build/windows/src/<package>, with
# Debian's changes applied where its .dsc is there.
unpack() {
    local package=$1 files=${used_files[$1]} dsc
    rm -rf "$out/src/$package"
    mkdir -p "$out/src"
    dsc=$(awk '$2 ~ /\.dsc$/ {print $2}' <<<"$files")
    if [ -n "$dsc" ]; then
        dpkg-source --no-check -x "$sources/$dsc" "$out/src/$package" >/dev/null
    else
        mkdir -p "$out/src/$package"
        tar -xf "$sources/$(awk '$2 ~ /\.orig\.tar\./ && $2 !~ /\.asc$/ {print $2}' <<<"$files")" \
            -C "$out/src/$package" --strip-components=1
    fi
}

# --- the recipes ------------------------------------------------------------
# Each builds static libraries for 64-bit Windows (OpenAL Soft a DLL) against
# those in $deps, and installs them into $into, a folder laid out as $deps,
# with the licences that come with them in $into/licences/<name>.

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
            cmake --build "$build" -j "$jobs" && DESTDIR=$staged cmake --install "$build"
    } >"$build.log" 2>&1; then
        tail -n 30 "$build.log" >&2
        echo "windows.sh: building $package failed; all it said is in $build.log" >&2
        exit 1
    fi
}

licences() {
    local name=$1 package=$2
    shift 2
    mkdir -p "$into/licences/$name"
    for file in "$@"; do
        cp "$out/src/$package/$file" "$into/licences/$name/$(basename "$file")"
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
    mkdir -p "$into/licences/OpenAL Soft/fmt"
    cp "$out/src/openal-soft"/fmt-*/LICENSE "$into/licences/OpenAL Soft/fmt/LICENSE"
}

build_libsfml() {
    # FLAC is linked in, not imported from a DLL.
    cxx_flags="-DFLAC__NO_DLL" cross_cmake libsfml -DSFML_USE_SYSTEM_DEPS=ON \
        -DSFML_USE_STATIC_STD_LIBS=ON -DSFML_BUILD_NETWORK=OFF -DSFML_BUILD_EXAMPLES=OFF \
        -DSFML_BUILD_DOC=OFF -DSFML_INSTALL_PKGCONFIG_FILES=OFF
    licences SFML libsfml license.md
}

# --- the libraries, from the cache ------------------------------------------
# An entry of the cache, <package>-<key>, holds one library as installed
# (prefix/) and the text its key is the SHA-256 of (key.txt). It is built in
# a tmp.* folder beside it and renamed into place once complete, by a build
# that holds the cache's lock; entries are never changed after.

mkdir -p "$cache"
lock_held=false
lock_cache() {
    $lock_held && return
    exec {lock}>"$cache/lock"
    if ! flock --nonblock "$lock"; then
        echo "Waiting for another build of the Windows libraries into $cache"
        flock "$lock"
    fi
    lock_held=true
    # Left by a build that was stopped: only the lock's holder makes them.
    rm -rf "$cache"/tmp.*
}

# Makes $deps hold exactly the named entries' libraries. Its files are dated
# when copied, so that what was built against other ones is built again.
compose() {
    local entry
    if [ -f "$deps/.entries" ] && [ "$(cat "$deps/.entries")" == "$*" ]; then
        return
    fi
    rm -rf "$deps"
    mkdir -p "$deps"
    for entry in "$@"; do
        cp -R "$cache/$entry/prefix/." "$deps/"
    done
    printf '%s' "$*" >"$deps/.entries"
}

# Builds a package's library against those of the entries named after its
# key, and puts it into the cache as the entry <package>-<key>.
build_entry() {
    local package=$1 key=$2 work staged into
    shift 2
    fetch "$package"
    compose "$@"
    echo "Building $package ${used_version[$package]} for Windows"
    unpack "$package"
    work=$(mktemp -d "$cache/tmp.XXXXXX")
    staged=$work/staged
    into=$staged$deps
    mkdir -p "$into"
    "build_${package//-/_}"
    # pkg-config's files name the folder they were built for, which is not
    # where another clone uses them; no build here reads them.
    rm -rf "$into/lib/pkgconfig"
    mv "$into" "$work/prefix"
    rm -rf "$staged"
    key_text "$package" "$@" >"$work/key.txt"
    mv -T "$work" "$cache/$package-$key"
}

# A library's key: all that goes into building it.
toolchain_id=$(dpkg-query -W -f '${Package} ${Version}\n' g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev cmake && cat "$toolchain")
key_text() {
    local package=$1 recipe=build_${1//-/_}
    shift
    printf '%s\n' "$package ${used_version[$package]}" "${used_files[$package]}" \
        "$(declare -f unpack cross_cmake licences build_entry "$recipe")" "$toolchain_id" "$@"
}

started=$SECONDS
entries=()
for package in "${packages[@]}"; do
    # The pinned version's library, if built already, needs nothing fetched.
    used_version[$package]=${version[$package]}
    used_files[$package]=${checksums[$package]}
    used_note[$package]=''
    key=$(key_text "$package" "${entries[@]}" | sha256sum | cut -c 1-32)
    if [ ! -d "$cache/$package-$key" ]; then
        resolve "$package"
        key=$(key_text "$package" "${entries[@]}" | sha256sum | cut -c 1-32)
    fi
    if [ ! -d "$cache/$package-$key" ]; then
        lock_cache
        # Another build may have made it while this one waited for the lock.
        if [ ! -d "$cache/$package-$key" ]; then
            build_entry "$package" "$key" "${entries[@]}"
        fi
    fi
    entries+=("$package-$key")
done
compose "${entries[@]}"
# The name SFML links Windows' OpenGL library by, OpenGL32, as a linker
# script that leads to MinGW's libopengl32.a (see the toolchain).
echo 'INPUT(-lopengl32)' >"$deps/lib/libOpenGL32.a"
if $lock_held; then
    exec {lock}>&-
fi
write_record "${packages[@]}"
echo "Dependencies ready in $((SECONDS - started)) s (from $cache)"

# --- the game -----------------------------------------------------------------

# Configured and built by the windows presets (CMakePresets.json); a build
# folder that KWEL_WINDOWS_OUT moved takes the preset with its own folders.
cd "$root"
if [ "$out" == "$root/build/windows" ]; then
    cmake --preset windows >/dev/null
    cmake --build --preset windows -j "$jobs"
else
    cmake --preset windows -B "$out/game" -DKWEL_WINDOWS_DEPS="$deps" -DKWEL_WINDOWS_SOURCES="$out/SOURCES.txt" \
        -DKWEL_WINDOWS_ZIP_FOLDER="$out" >/dev/null
    cmake --build "$out/game" -j "$jobs" --target windows_zip
fi
echo "Windows build done in $((SECONDS - started)) s"
