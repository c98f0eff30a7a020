#!/usr/bin/env bash
# Takes the screenshots in docs/ from the real game on a private X server:
# start-screen.png, in-play.png, worn-magenta.png and worn-blue.png (the
# insole worn after the first and the second catch) and fullscreen.png (the
# 1920 x 1080 screen, at full size). Needs what `setup.sh linux` installs;
# builds the game first, in build/test (the dev preset). The game runs and is
# steered to its catches as the play tests run and steer it
# (tests/e2e/player.py, play_test.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" linux
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target kwel-pebblor kwel_facts_json
mkdir -p "$root/docs"

KWEL_FACTS="$root/build/test/tests/facts.json" PYTHONPATH="$root/tests/e2e" \
    python3 - "$root/build/test/kwel-pebblor" "$root/resources" "$root/docs" <<'EOF'
import os
import sys
import time

from player import Game, check, field_size, target_colours
from play_test import Steering

binary, resources, docs = sys.argv[1:]


class SecondCatch(Steering):
    """Steers for the second catch: the blue target, caught once the foot wears it above the bottom row (the
    next target is red, as the rug is)."""

    MAGENTA = target_colours(1)
    # The foot wears the magenta insole by then: its skin shows pinker through the insole's light print.
    WORN_SKIN = ((220, 120, 130), (255, 205, 215))

    def _skin(self, screen):
        skin = screen.within((0, 0) + field_size(), *self.WORN_SKIN)
        centre = self._centre(skin)
        return centre and (centre[0], min(y for _, y in skin))

    def look(self):
        foot, target, barrier, _, stopped = super().look()
        above = (0, 0, self.bottom[2], self.bottom[1])
        worn = len(self.game.snap(self.window).within(above, *self.MAGENTA)) > 300
        return foot, target, barrier, worn, stopped


with Game([binary], resources, sound="null") as game:
    window = game.find_window()
    game.focus(window)
    time.sleep(1)

    def shoot(name):
        game.x("timeout", "20", "import", "-window", str(window), os.path.join(docs, name))

    shoot("start-screen.png")
    # The steering learns where the foot and the barrier are from the start screen.
    steerings = {"worn-magenta.png": Steering(game, window), "worn-blue.png": SecondCatch(game, window)}
    game.hold("space", 0.3)
    game.hold("Down", 1.4)
    game.hold("Right", 0.25)
    time.sleep(2.5)
    shoot("in-play.png")

    # Each catch flies the foot home wearing the insole just caught, in its tint.
    for name, steering in steerings.items():
        steering.catch(120)
        time.sleep(1.5)
        shoot(name)

    game.hold("F11", 0.1)
    time.sleep(1.5)
    window = game.find_window()
    shoot("fullscreen.png")
    code = game.quit_with_escape(window)
    check(code == 0, f"the game ended with exit code {code}")
EOF
echo "wrote $root/docs/start-screen.png, in-play.png, worn-magenta.png, worn-blue.png and fullscreen.png"
