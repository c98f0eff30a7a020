#!/usr/bin/env bash
# Builds the game and runs its tests of the labels given in a chroot of a
# Debian release: the test command's parts on the releases after this
# machine's. Usage: chroot.sh RELEASE LABELS [CTEST-ARGUMENT...]
#   chroot.sh sid '^(unit|binary|play|package)$'   SFML 3, as Debian's development release ships it
#   chroot.sh trixie '^package$'                   the package on Debian 13 (SFML 2.6)
#
# Each release's chroot is kept per user beside the other caches
# (~/.cache/kwel-pebblor/RELEASE, or under $XDG_CACHE_HOME; or
# $KWEL_CHROOT_CACHE/RELEASE), made with debootstrap from the archive this machine's
# apt uses and made anew once it is a week old. The archive may serve a
# snapshot whose Release file has expired; that is accepted knowingly, inside
# the chroot only. When the part cannot run at all (no chroot can be made,
# the archive unreachable, or the packages cannot be installed in it), this
# says why in one line and ends with 77; the test command decides what that
# means. Making the chroot and running in it need root: through sudo when this
# is not run as root. It builds with CMAKE_BUILD_PARALLEL_LEVEL jobs and runs
# CTEST_PARALLEL_LEVEL tests at once, as cmake and ctest do, all the
# machine's cores where they are not set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -lt 2 ]; then
    echo "usage: $0 RELEASE LABELS [CTEST-ARGUMENT...]" >&2
    exit 2
fi
release=$1
labels=$2
shift 2
cache=${KWEL_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kwel-pebblor}
build_jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
if [ "$(id -u)" -ne 0 ]; then
    exec sudo KWEL_CHROOT_CACHE="$cache" CMAKE_BUILD_PARALLEL_LEVEL="$build_jobs" CTEST_PARALLEL_LEVEL="$test_jobs" \
        "$0" "$release" "$labels" "$@"
fi
chroot_dir=$cache/$release
fresh_days=7
cannot_run=77

# Whether anything is mounted at or under a folder: such a chroot must not
# be deleted, or the deletion would reach into what is mounted.
mounted_under() {
    awk -v dir="$1" '$2 == dir || index($2, dir "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts
}

# Unmounts, deepest first, what a run that was killed left mounted under a
# folder (debootstrap mounts /proc in the chroot it makes, and a run killed
# outright cannot unmount its own). Only with the lock held: then no other
# run uses the folder.
unmount_leftovers() {
    local point
    awk -v dir="$1" '$2 == dir || index($2, dir "/") == 1 { print $2 }' /proc/self/mounts | sort -r |
        while read -r point; do
            echo "$release: unmounting $point, left by a run that was killed" >&2
            umount "$point" || umount -l "$point"
        done
}

remove_chroot() {
    if mounted_under "$1"; then
        echo "$release: $1 still has something mounted in it; leaving it" >&2
        return 1
    fi
    rm -rf "$1"
}

# The Debian archive that this machine's apt names.
archive() {
    local uri
    uri=$(grep -hsE '^\s*(URIs:|deb\s)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
        /etc/apt/sources.list.d/*.sources |
        grep -oE '(https?|file)://[^ ]*/debian/?( |$)' | grep -v security | head -n 1 | tr -d ' ')
    echo "${uri:-http://deb.debian.org/debian}"
}

# Why a step failed, as its log says it: the first error apt or debootstrap
# gave, else its last line.
reason_in() {
    grep -m 1 '^E: ' "$1" || grep -v '^\s*$' "$1" | tail -n 1
}

# Makes the chroot in a new folder and puts it in place once it is whole.
make_chroot() {
    local new=$chroot_dir.new
    if [ -e "$new" ]; then
        remove_chroot "$new" || return 1
    fi
    debootstrap --variant=minbase "$release" "$new" "$(archive)" >"$cache/$release-debootstrap.log" 2>&1 || return 1
    echo 'Acquire::Check-Valid-Until "false";' >"$new/etc/apt/apt.conf.d/99kwel-expired-release"
    date -u +%F >"$new/kwel-made"
    if [ -e "$chroot_dir" ]; then
        remove_chroot "$chroot_dir" || return 1
    fi
    mv "$new" "$chroot_dir"
}

mkdir -p "$cache"
# One run at a time in a chroot: several clones share it.
exec 9>"$cache/$release.lock"
flock 9
unmount_leftovers "$chroot_dir"
unmount_leftovers "$chroot_dir.new"

if [ ! -e "$chroot_dir/kwel-made" ] || [ -n "$(find "$chroot_dir/kwel-made" -mtime +$((fresh_days - 1)))" ]; then
    echo "$release: making the Debian $release chroot in $chroot_dir (weekly)"
    if ! make_chroot; then
        if [ -e "$chroot_dir/kwel-made" ]; then
            echo "WARNING: $release: the chroot could not be made anew (see $cache/$release-debootstrap.log);" \
                "using the one of $(cat "$chroot_dir/kwel-made")"
        else
            echo "$release: cannot run: no Debian $release chroot could be made:" \
                "$(reason_in "$cache/$release-debootstrap.log") (all of it in $cache/$release-debootstrap.log)"
            exit "$cannot_run"
        fi
    fi
fi

# shellcheck source=scripts/chroot-mounts.sh
source "$root/scripts/chroot-mounts.sh"
mount_chroot

if ! in_chroot /src/scripts/setup.sh linux >"$cache/$release-setup.log" 2>&1; then
    echo "$release: cannot run: the packages could not be installed in the chroot:" \
        "$(reason_in "$cache/$release-setup.log") (all of it in $cache/$release-setup.log)"
    exit "$cannot_run"
fi
# shellcheck disable=SC2016
echo "$release: SFML $(in_chroot dpkg-query -W -f='${Version}' libsfml-dev), $(in_chroot g++ --version | head -n 1)," \
    "$(in_chroot cmake --version | head -n 1)"

# A fresh build each run, from whichever clone is mounted, configured by the
# plain build's preset; the compiler cache inside the chroot keeps it quick.
# It compiles at the lowest priority, as the test command's other parts do,
# so that games played in real time beside it are not starved.
# KWEL_CHROOT_KEEP_BUILD=1 builds on the last run's build instead, for runs
# of the same clone one after another (scripts/flakes.sh), but only when that
# build was this clone's at this commit: built on another clone's, whose files
# are newer, it would keep their objects and link a mixture.
built_from="$root $(git -C "$root" rev-parse HEAD 2>/dev/null || echo unknown)"
if [ "${KWEL_CHROOT_KEEP_BUILD:-}" != 1 ] || [ "$(cat "$chroot_dir/build/kwel-built-from" 2>/dev/null)" != "$built_from" ]; then
    in_chroot sh -c 'rm -rf /build && mkdir /build'
    echo "$built_from" >"$chroot_dir/build/kwel-built-from"
fi
in_chroot env CCACHE_DIR=/root/.ccache CCACHE_BASEDIR=/src CCACHE_MAXSIZE=2G \
    sh -c "cd /src && cmake --preset dev -B /build >/dev/null && nice -n 19 cmake --build /build -j $build_jobs"
status=0
in_chroot ctest --test-dir /build --output-on-failure -j "$test_jobs" -L "$labels" "$@" || status=$?
# Why each case shown as skipped could not tell, as the test command says it for the other parts.
grep -h " UNDETERMINED after " "$chroot_dir/build/Testing/Temporary/LastTest.log" 2>/dev/null || true
exit "$status"
