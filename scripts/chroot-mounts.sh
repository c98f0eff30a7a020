# shellcheck shell=bash disable=SC2154  # chroot_dir and root are the caller's
# Sourced, not run: what scripts/chroot.sh and bench/sid.sh share to work in
# a Debian chroot that chroot.sh made. The caller sets chroot_dir and root
# (this clone) and holds the chroot's lock. mount_chroot mounts /proc, /dev,
# /dev/pts, /dev/shm and the clone (read-only, at /src) for this run alone,
# and a trap unmounts them, deepest first, however the run ends; bind adds a
# folder of the caller's; in_chroot runs a command inside, in a clean
# environment.

mounts=()
# shellcheck disable=SC2317  # called by the trap
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" || umount -l "${mounts[i]}"
    done
}

# bind FOLDER WHERE: FOLDER at WHERE inside the chroot.
bind() {
    mkdir -p "$chroot_dir$2"
    mount --bind "$1" "$chroot_dir$2"
    mounts+=("$chroot_dir$2")
}

mount_chroot() {
    trap unmount_all EXIT
    mount -t proc proc "$chroot_dir/proc"
    mounts+=("$chroot_dir/proc")
    bind /dev /dev
    bind /dev/pts /dev/pts
    bind /dev/shm /dev/shm
    # The sources, read-only: the build and the tests write only inside the chroot.
    bind "$root" /src
    mount -o remount,bind,ro "$chroot_dir/src"
}

in_chroot() {
    chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
}
