#!/usr/bin/env bash
# Measures what a picture that holds still costs, beside the running game:
# the game capped at 60 fps for 10 s in four scenes side by side, all four
# at once, in three rounds (a game running, paused by P, the start screen
# while another window has the focus, the start screen with it), each on an
# X server of its own (the keyboard focus is the server's, and two of the
# scenes need it in different places); then how soon P is answered on a
# paused game (paused_keys.py), alone. Leaves each result as key=value lines
# in RESULTS. bench/sid.sh runs it on SFML 3 too.
# Usage: measure-still.sh BUILD RESULTS
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$2"
build=$(cd "$1" && pwd)
results=$(cd "$2" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null MESA_SHADER_CACHE_DISABLE=true

step() { printf '%s  %s\n' "$(date +%T)" "$*"; }

version() { dpkg-query -W -f '${Version}' "$1" 2>/dev/null || echo unknown; }
cat >"$results/still-machine.txt" <<EOF
sfml=$(version libsfml-dev)
load=$(cut -d ' ' -f 1-3 /proc/loadavg)
EOF

# run NAME PROGRAM ARGS...: in a folder of its own with the shipped
# resources and an X server of its own, its output in RESULTS/NAME.txt
run() {
    local name=$1 folder
    shift
    folder=$(mktemp -d "$work/$name.XXXXXX")
    ln -s "$root/resources" "$folder/resources"
    (cd "$folder" && python3 "$root/tests/e2e/xserver.py" "$@" >"$results/$name.txt" 2>"$results/$name.err")
}

step "still pictures beside the running game, capped at 60 fps, 10 s each, four at once (3 rounds)"
for i in 1 2 3; do
    runs=()
    for scene in play paused background start; do
        run "still-$scene-$i" "$build/bench/kwel-frames" capped --scene "$scene" --seconds 10 &
        runs+=($!)
    done
    for job in "${runs[@]}"; do
        wait "$job"
    done
done

step "P on a paused game and on the running game, 50 keys each"
"$build/bench/kwel-bench-facts" "$results/facts.json"
KWEL_FACTS="$results/facts.json" python3 "$root/bench/paused_keys.py" "$build/kwel-pebblor" \
    "$results/still-keys.txt" 50
step "done"
