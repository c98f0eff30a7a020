# Sourced by the tests that drive the shipped game through X, for what they
# all do the same way. They keep the game's process id in `pid`.

# Makes the test's folder, `work` (with a copy of the resources of the
# SOURCE_DIR given), and its X server; the game, the server and the folder
# go when the test ends, however it ends.
begin_session() {
    work=$(cd "$(mktemp -d)" && pwd -P)
    pid=""
    x_server=""
    trap end_session EXIT
    start_own_x_server "$work"
    if [ $# -gt 0 ]; then cp -r "$1/resources" "$work/"; fi
}

end_session() {
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
    if [ -n "$x_server" ]; then kill "$x_server" 2>/dev/null || true; fi
    rm -rf "$work"
}

# Starts an X server of the test's own (Xvfb, 1920 x 1080) and points DISPLAY
# at it: the game's window is then the only one there, while on the display
# the other tests share another test's game may have one of the same name.
# The server picks a free display itself, so parallel tests never collide.
# Sets `x_server` to the server's process id, for the caller to end.
start_own_x_server() {
    local folder=$1
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$folder/display" 2>/dev/null &
    x_server=$!
    for _ in $(seq 100); do
        [ -s "$folder/display" ] && break
        sleep 0.1
    done
    [ -s "$folder/display" ] || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=":$(cat "$folder/display")"
}

# Waits up to TRIES tenths of a second (100 unless given) for the game's
# window and sets `window` to it; empty if none came.
wait_for_game_window() {
    local tries=${1:-100}
    window=""
    for _ in $(seq "$tries"); do
        window=$(xdotool search --name '^KWEL Pebblor$' 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
}

# Gives the window the focus and holds ESC for HOLD seconds (0.3 unless
# given) until the game ends, at most PRESSES times (3 unless given): on a
# busy machine, or under a checker, a frame can come too late to see one
# press. A game that ignores ESC still fails all of them. True if it ended.
quit_with_escape() {
    local hold=${1:-0.3} presses=${2:-3}
    xdotool windowfocus --sync "$window"
    for _ in $(seq "$presses"); do
        xdotool keydown Escape sleep "$hold" keyup Escape
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || return 0
            sleep 0.1
        done
    done
    ! kill -0 "$pid" 2>/dev/null
}
