#!/usr/bin/env bash
# A short real session of the shipped game under valgrind's memcheck: the
# start screen, a resize, SPACE, a few seconds of play holding Down, ESC.
# Any invalid read or write, use of uninitialised memory or definitely lost
# block fails it:
#   valgrind_binary_test.sh GAME SOURCE_DIR
#
# Mesa unloads its GL driver when the game's window closes, before the leak
# check at exit; the blocks the driver still holds then look definitely lost,
# from code that is no longer there to name. Preloading the driver keeps it
# mapped, so those blocks are seen as the driver's and only real leaks are
# reported. Nothing is suppressed.
set -euo pipefail
game=$1
source_dir=$2

. "$(dirname "$0")/game_session.sh"
begin_session "$source_dir"
cd "$work"

preload=""
for folder in /usr/lib/*/dri /usr/lib64/dri /usr/lib/dri; do
    [ -f "$folder/swrast_dri.so" ] && preload="$folder/swrast_dri.so" && break
done

fail() {
    echo "$*"
    echo "--- valgrind's report:"
    cat "$work/valgrind.log"
    exit 1
}

LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}" valgrind --tool=memcheck --error-exitcode=99 \
    --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite --num-callers=40 \
    --log-file="$work/valgrind.log" "$game" &
pid=$!

# Under valgrind the game starts in about ten seconds on an idle machine,
# and took 82 seconds on two cores shared by sixteen busy processes; a game
# that hangs fails in a few minutes, not in a quarter of an hour.
started=$SECONDS
wait_for_game_window 1800
kill -0 "$pid" 2>/dev/null || fail "the game ended before its window appeared"
[ -n "$window" ] || fail "no game window appeared within 3 minutes"
echo "window after $((SECONDS - started)) s"

# A resize is saved in the frame that handles it: the file shows that the
# frame loop runs.
started=$SECONDS
xdotool windowsize "$window" 400 640
for _ in $(seq 240); do
    [ "$(head -n 2 KWEL_Pebblor.CFG 2>/dev/null | tr '\n' ' ')" = "400 640 " ] && break
    sleep 0.25
done
[ "$(head -n 2 KWEL_Pebblor.CFG 2>/dev/null | tr '\n' ' ')" = "400 640 " ] ||
    fail "the resize to 400 x 640 was not saved within a minute"
echo "resize saved after $((SECONDS - started)) s"

# Frames are slow under valgrind: keys are held long enough for several.
xdotool windowfocus --sync "$window"
xdotool keydown space sleep 2 keyup space
xdotool keydown Down sleep 6 keyup Down
quit_with_escape 1 20 || fail "the game did not quit on ESC"

status=0
wait "$pid" || status=$?
pid=""
[ "$status" -ne 99 ] || fail "memcheck found errors"
[ "$status" -eq 0 ] || fail "exit code $status, not 0"
grep -q "ERROR SUMMARY: 0 errors" "$work/valgrind.log" || fail "memcheck found errors"
grep -E "definitely lost|ERROR SUMMARY" "$work/valgrind.log" | sed 's/^==[0-9]*== *//'
