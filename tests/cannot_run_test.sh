#!/usr/bin/env bash
# The test command's parts that need Debian's archive, run with the network
# cut off (in a network namespace of their own) and with empty caches: each
# must end with 77, the status the test command takes for a part that cannot
# run, and say why in one line, rather than fail as a fault of the game would
# or pass having tested nothing. A network namespace needs root, as the
# chroot parts do: through sudo when this is not run as root.
# Usage: cannot_run_test.sh
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    if ! sudo -n true 2>/dev/null; then
        echo "cannot run: a network namespace needs root, and sudo asks for a password or is missing"
        exit 77
    fi
    exec sudo "$0" "$@"
fi

scripts=$(cd "$(dirname "$0")/../scripts" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Runs one part offline; its name, the reason it must give, and its command.
offline() {
    local name=$1 reason=$2 status=0
    shift 2
    KWEL_CHROOT_CACHE=$work/$name/chroots XDG_CACHE_HOME=$work/$name/cache KWEL_WINDOWS_OUT=$work/$name/windows \
        unshare --net "$@" >"$work/$name.log" 2>&1 || status=$?
    if [ "$status" -ne 77 ] || ! grep -q "cannot run: $reason" "$work/$name.log"; then
        echo "FAIL: $name ended with $status, without saying that it cannot run because $reason:"
        cat "$work/$name.log"
        failures=$((failures + 1))
    fi
}

offline sid_chroot "no Debian sid chroot could be made: E: Failed getting release file" \
    "$scripts/chroot.sh" sid '^unit$'
offline windows_sources "the sources cannot be fetched, as Debian's archive could not be read: E: Failed to fetch" \
    "$scripts/windows.sh" --fetch-only libogg

[ "$failures" -eq 0 ] || exit 1
echo "every part that needs Debian's archive says, offline, that it cannot run and why"
