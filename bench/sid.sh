#!/usr/bin/env bash
# The still pictures measured on SFML 3 (bench/measure-still.sh): builds the
# bench in the Debian sid chroot that scripts/chroot.sh makes and keeps (the
# same cache, KWEL_CHROOT_CACHE or ~/.cache/kwel-pebblor), with this clone
# mounted read-only, and runs the measurements there under an X server of
# their own. Their results go into RESULTS. Without a chroot it says so in
# one line and ends with 0: `scripts/chroot.sh sid LABELS` makes one. Needs
# root (through sudo otherwise), as scripts/chroot.sh does.
# Usage: bench/sid.sh RESULTS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
results=$(cd "$1" && pwd)

cache=${KWEL_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kwel-pebblor}
if [ "$(id -u)" -ne 0 ]; then
    exec sudo KWEL_CHROOT_CACHE="$cache" "$0" "$results"
fi
chroot_dir=$cache/sid
if [ ! -e "$chroot_dir/kwel-made" ]; then
    echo "WARNING: bench/sid.sh: no Debian sid chroot in $chroot_dir (scripts/chroot.sh makes it): SFML 3 is not measured"
    exit 0
fi

# One run at a time in the chroot, as scripts/chroot.sh keeps it.
exec 9>"$cache/sid.lock"
flock 9

# shellcheck source=scripts/chroot-mounts.sh
source "$root/scripts/chroot-mounts.sh"
mount_chroot
bind "$results" /results

for task in linux bench; do
    if ! in_chroot /src/scripts/setup.sh "$task" >"$cache/sid-bench-setup.log" 2>&1; then
        echo "WARNING: bench/sid.sh: the packages could not be installed in the chroot (see $cache/sid-bench-setup.log): SFML 3 is not measured"
        exit 0
    fi
done
# shellcheck disable=SC2016
echo "bench/sid.sh: SFML $(in_chroot dpkg-query -W -f='${Version}' libsfml-dev)"
# The bench's preset, in a build folder of the chroot's own: the clone is read-only.
in_chroot sh -c "rm -rf /build-bench && cd /src && cmake --preset bench -B /build-bench >/dev/null &&
    nice -n 19 cmake --build /build-bench --target kwel-frames kwel-pebblor kwel-bench-facts -j $(nproc) >/dev/null"
in_chroot python3 /src/tests/e2e/xserver.py /src/bench/measure-still.sh /build-bench /results
