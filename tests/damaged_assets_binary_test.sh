#!/usr/bin/env bash
# Starts the shipped game in a folder whose assets are damaged, as a player
# would meet them, and checks that it gives the right notice, waits at most
# once and ends with exit code 0:
#   damaged_assets_binary_test.sh GAME SOURCE_DIR CASE
# CASE font_cut_in_half: the warning box; once it is dismissed the game ends
#                        at once.
# CASE sounds_and_pictures_damaged: all eleven spoilt in four ways; the
#                        missing-files screen shows once, for 5 seconds.
# CASE everything_damaged: all twelve; the box, and no wait after it.
set -euo pipefail
game=$1
source_dir=$2
case=$3

. "$(dirname "$0")/game_session.sh"
begin_session "$source_dir"
cd "$work/resources"

cut_in_half() { head -c $(($(stat -c %s "$1") / 2)) "$1" >"$1.half" && mv "$1.half" "$1"; }
as_text() { echo "Some text saved under the name of an asset." >"$1"; }
spoil_sounds_and_pictures() {
    rm sound/KWELGSND1.wav img/KWEL_zappimg.png
    : >sound/KWELGSND2.wav
    : >img/KWEL_bgimg.jpg
    cut_in_half sound/KWELGSND3.wav
    cut_in_half sound/KWELGSND4.wav
    cut_in_half img/KWEL_footimg.png
    as_text sound/KWELGSND5.wav
    as_text sound/KWELGSND6.wav
    as_text img/KWEL_orthoticimg.png
    as_text img/KWEL_barbimg.png
}
case $case in
font_cut_in_half) cut_in_half font/KWELFootFont.ttf ;;
sounds_and_pictures_damaged) spoil_sounds_and_pictures ;;
everything_damaged)
    as_text font/KWELFootFont.ttf
    spoil_sounds_and_pictures
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
cd "$work"

fail() {
    echo "$case: $*"
    echo "--- the game's output:"
    cat "$work/output"
    exit 1
}

# Waits up to $1 tenths of a second for the game to end; true if it did.
ended_within() {
    for _ in $(seq "$1"); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$pid" 2>/dev/null
}

started=$(date +%s%3N)
${KWEL_LAUNCHER:+"$KWEL_LAUNCHER"} "$game" >"$work/output" 2>&1 &
pid=$!

if [ "$case" = sounds_and_pictures_damaged ]; then
    ended_within 150 || fail "still running after 15 seconds"
else
    box=""
    for _ in $(seq 100); do
        box=$(xdotool search --name '^Error$' 2>/dev/null | head -n 1 || true)
        [ -n "$box" ] && break
        kill -0 "$pid" 2>/dev/null || fail "ended without showing the warning box"
        sleep 0.1
    done
    [ -n "$box" ] || fail "no warning box titled 'Error' appeared"
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "ended while the warning box was still up"
    dismissed=$(date +%s%3N)
    xdotool windowfocus --sync "$box" key Return
    ended_within 30 || fail "still running 3 seconds after the box was dismissed"
    after=$(($(date +%s%3N) - dismissed))
    grep -q "Missing font file: KWELFootFont.ttf" "$work/output" || fail "the box's text is not on stderr"
fi
took=$(($(date +%s%3N) - started))

status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status, not 0"

if [ "$case" = sounds_and_pictures_damaged ]; then
    # One 5-second notice, not one for each of the eleven files.
    ((took >= 4900 && took < 10000)) || fail "ended after $took ms, not after one 5-second notice"
    echo "$case: missing-files screen once, ended after $took ms with exit code 0"
else
    ((after < 3000)) || fail "ended $after ms after the box, not at once"
    echo "$case: warning box, ended $after ms after it was dismissed, exit code 0"
fi
