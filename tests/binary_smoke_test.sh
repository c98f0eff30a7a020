#!/usr/bin/env bash
# Starts the shipped game as a player would, in a folder and on an X server
# of its own, checks its window and quits it with ESC. In the sanitized
# build this is the real binary's run under the sanitizers.
set -euo pipefail
game=$1
source_dir=$2

. "$(dirname "$0")/game_session.sh"
begin_session "$source_dir"
cd "$work"

${KWEL_LAUNCHER:+"$KWEL_LAUNCHER"} "$game" &
pid=$!

wait_for_game_window 300
[ -n "$window" ] || { echo "no window titled 'KWEL Pebblor' appeared"; exit 1; }

size=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$size" = "500x800" ] || { echo "window is $size, not 500x800"; exit 1; }

quit_with_escape || { echo "the game did not quit on ESC"; exit 1; }
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit code $status, not 0"; exit 1; }
echo "window $size, quit on ESC with exit code 0"
