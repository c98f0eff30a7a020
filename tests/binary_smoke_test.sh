#!/usr/bin/env bash
# Starts the shipped game as a player would, in a folder and on an X server
# of its own, checks its window and quits it with ESC. In the sanitized
# build this is the real binary's run under the sanitizers.
set -euo pipefail
game=$1
source_dir=$2

work=$(mktemp -d)
pid=""
x_server=""
cleanup() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    if [ -n "$x_server" ]; then kill "$x_server" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/own_x_server.sh"
start_own_x_server "$work"
cp -r "$source_dir/resources" "$work/"
cd "$work"

${KWEL_LAUNCHER:+"$KWEL_LAUNCHER"} "$game" &
pid=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^KWEL Pebblor$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no game window appeared"; exit 1; }
title=$(xdotool getwindowname "$window")
[ "$title" = "KWEL Pebblor" ] || { echo "window titled '$title', not 'KWEL Pebblor'"; exit 1; }

size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "500x800" ] || { echo "window is $size, not 500x800"; exit 1; }

xdotool windowfocus --sync "$window"
# On a busy machine (or under the sanitizers) the game may still be loading,
# or a frame come too late to see a short press; a game that ignores ESC
# still fails all three.
for _ in 1 2 3; do
    xdotool keydown Escape sleep 0.3 keyup Escape
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null || break
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the game did not quit on ESC"
    exit 1
fi
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status, not 0"; exit 1; }
echo "window $size, quit on ESC with exit code 0"
