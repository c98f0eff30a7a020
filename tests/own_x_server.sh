# Sourced by the tests that drive the shipped game through X: starts an X
# server of their own (Xvfb, 1280 x 1024) and points DISPLAY at it. Their
# game's window is then the only one there; on the display the other tests
# share, another test's game may have a window of the same class open.
# Sets `x_server` to the server's process id, for the caller to end.
start_own_x_server() {
    local folder=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" 2>/dev/null &
    x_server=$!
    for _ in $(seq 100); do
        [ -s "$folder/display" ] && break
        sleep 0.1
    done
    [ -s "$folder/display" ] || { echo "Xvfb did not start"; return 1; }
    export DISPLAY=":$(cat "$folder/display")"
}
