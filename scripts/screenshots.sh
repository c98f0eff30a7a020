#!/usr/bin/env bash
# Takes the README's screenshots from the real game on a private X server:
# docs/start-screen.png, docs/in-play.png and docs/fullscreen.png (the
# 1920 x 1080 screen, shown at half its size). Needs xvfb, xdotool and
# imagemagick; builds the game first if needed. The game runs as the play
# tests run it (tests/e2e/player.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKWEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target kwel-pebblor -j "$(nproc)"
mkdir -p "$root/docs"

PYTHONPATH="$root/tests/e2e" python3 - "$root/build/release/kwel-pebblor" "$root/resources" "$root/docs" <<'EOF'
import os
import sys
import time

from player import Game, check

binary, resources, docs = sys.argv[1:]
with Game([binary], resources, sound="null") as game:
    window = game.find_window()
    game.focus(window)
    time.sleep(1)

    def shoot(name, *options):
        game.x("import", "-window", str(window), *options, os.path.join(docs, name))

    shoot("start-screen.png")
    game.hold("space", 0.3)
    game.hold("Down", 1.4)
    game.hold("Right", 0.25)
    time.sleep(2.5)
    shoot("in-play.png")
    game.hold("F11", 0.1)
    time.sleep(1.5)
    window = game.find_window()
    shoot("fullscreen.png", "-resize", "50%")
    code = game.quit_with_escape(window)
    check(code == 0, f"the game ended with exit code {code}")
EOF
echo "wrote $root/docs/start-screen.png, $root/docs/in-play.png and $root/docs/fullscreen.png"
