#!/usr/bin/env bash
# Takes the README's screenshots from the real game on a private X server:
# docs/start-screen.png and docs/in-play.png. Needs xvfb, xdotool and
# imagemagick; builds the game first if needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKWEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target kwel-pebblor -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/resources" "$work/"

export ALSOFT_DRIVERS=null GAME="$root/build/release/kwel-pebblor" DOCS="$root/docs" WORK="$work"
mkdir -p "$DOCS"
xvfb-run -a -s "-screen 0 1920x1080x24" bash -euo pipefail -c '
    cd "$WORK"
    "$GAME" &
    game=$!
    for _ in $(seq 100); do
        window=$(xdotool search --name "^KWEL Pebblor$" 2>/dev/null | head -n 1 || true)
        [ -n "$window" ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$window"
    sleep 1
    timeout 10 import -window "$window" "$DOCS/start-screen.png"

    xdotool keydown space sleep 0.3 keyup space
    xdotool keydown Down sleep 1.4 keyup Down
    xdotool keydown Right sleep 0.25 keyup Right
    sleep 2.5
    timeout 10 import -window "$window" "$DOCS/in-play.png"

    xdotool keydown Escape sleep 0.3 keyup Escape
    wait "$game"
'
echo "wrote $DOCS/start-screen.png and $DOCS/in-play.png"
