#!/usr/bin/env bash
# Starts the shipped game as a player would, in a folder of its own, checks
# its window and quits it with ESC.
set -euo pipefail
game=$1
source_dir=$2

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$source_dir/resources" "$work/"
cd "$work"

${KWEL_LAUNCHER:+"$KWEL_LAUNCHER"} "$game" &
pid=$!

# The unit tests' windows share the title; the game's instance name is its own.
window=""
for _ in $(seq 100); do
    window=$(xdotool search --classname '^kwel-pebblor$' 2>/dev/null | head -n 1 || true)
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
