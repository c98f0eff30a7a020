#!/usr/bin/env bash
# Takes the pictures in docs/ from the real game on a private X server:
# play.gif (the first game's last descent through the gap to its first
# catch, the foot brought over the insole and down into it, and flown home
# wearing it, at 50 frames a second, as large as stays under 2 MB; a game
# that lost a life before its catch is played again, anew; it says at which
# of its frames the foot goes through the gap, the catch shows and the foot
# is home again),
# start-screen.png, in-play.png, worn-magenta.png and worn-blue.png (the
# insole worn after the first and the second catch) and fullscreen.png (the
# 1920 x 1080 screen, at full size). Needs what `setup.sh screenshots`
# installs (ImageMagick and gifsicle make the GIF); builds the game first, in
# build/test (the dev preset). The game runs and is steered to its catches as
# the play tests run and steer it (tests/e2e/player.py, play_test.py).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh" screenshots
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target kwel-pebblor kwel_facts_json
mkdir -p "$root/docs"

KWEL_FACTS="$root/build/test/tests/facts.json" PYTHONPATH="$root/tests/e2e" \
    python3 - "$root/build/test/kwel-pebblor" "$root/resources" "$root/docs" <<'EOF'
import collections
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import time

from player import SKIN, Game, Picture, XClient, check, field_size, start_sprite, target_colours
from play_test import Steering

binary, resources, docs = sys.argv[1:]


class Landing(Steering):
    """Steers for the first catch as the moving picture shows it: once below the barrier, over the target first
    and then down onto it, so that the foot steps into the insole from above."""

    def onto_target(self, x, y, target):
        if target is not None and abs(target - x) >= self.STEP and y < self.target_row - self.STEP:
            self.move("Right" if target > x else "Left", target - x)
        else:
            super().onto_target(x, y, target)


class SecondCatch(Steering):
    """Steers for the second catch: the blue target, caught once the foot wears it above the bottom row (the
    next target is red). The foot is found by its toes, which show below the magenta insole worn by then as
    they do on the bare foot."""

    MAGENTA = target_colours(1)
    TOES = 12  # rows of the toes that show below the worn insole

    def _skin(self, screen):
        """The middle column of the toes and their lowest row (one of a few pixels, not a stray one of the
        letters' edges), or None."""
        skin = screen.within((0, 0) + field_size(), *SKIN)
        rows = collections.Counter(y for _, y in skin)
        lowest = max((y for y, count in rows.items() if count >= 4), default=0)
        toes = [x for x, y in skin if lowest - self.TOES < y <= lowest]
        return (sum(toes) / len(toes), lowest) if len(toes) >= 60 else None

    def look(self):
        foot, target, barrier, _, stopped = super().look()
        above = (0, 0, self.bottom[2], self.bottom[1])
        worn = len(self.game.snap(self.window).within(above, *self.MAGENTA)) > 300
        return foot, target, barrier, worn, stopped


class Recording:
    """The window's frames as the X server shows them, taken 50 times a second until stopped by a process of
    their own (the steering's looks would hold a thread up), over an X connection of its own; each kept as a
    PPM file named by the milliseconds since the recording began, those of the last KEPT seconds and those
    up to `still_at` seconds."""

    RATE = 50
    KEPT = 12

    def __init__(self, game, window, still_at):
        self.folder = tempfile.mkdtemp(prefix="kwel-recording-")
        self.began = time.monotonic()
        self.stopping = multiprocessing.Event()
        self.process = multiprocessing.Process(target=self._record, args=(game.display, window, still_at))
        self.process.start()

    def now(self):
        """Seconds since the recording began."""
        return time.monotonic() - self.began

    def _record(self, display, window, still_at):
        client = XClient(display)
        kept, taken = [], 0
        while not self.stopping.is_set():
            picture = client.snapshot(window)
            at = self.now()
            path = os.path.join(self.folder, f"{round(at * 1000):08d}.ppm")
            with open(path, "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (picture.width, picture.height) + picture.pixels)
            kept.append((at, path))
            while kept[0][0] < at - self.KEPT and kept[0][0] > still_at:
                os.remove(kept.pop(0)[1])
            taken += 1
            time.sleep(max(0.0, taken / self.RATE - self.now()))
        client.close()

    def stop(self):
        self.stopping.set()
        self.process.join()
        self.frames = sorted((int(name[:-4]) / 1000, os.path.join(self.folder, name))
                             for name in os.listdir(self.folder))

    def save_still(self, seconds, path):
        """The frame taken last by so many seconds into the recording, as a picture file."""
        subprocess.run(["convert", [frame for at, frame in self.frames if at <= seconds][-1], path], check=True)

    def save_gif(self, path, since, largest):
        """The recording from `since` seconds on as an animated GIF at RATE frames a second, for each of its
        moments the last frame taken by then; as large as it can be made (the window's size, or down to
        half) to stay under `largest` bytes. Returns its frames, seconds and scale."""
        frames = [(at, frame) for at, frame in self.frames if at >= since]
        duration = frames[-1][0] - frames[0][0]
        chosen, index = [], 0
        for tick in range(int(duration * self.RATE) + 1):
            while index + 1 < len(frames) and frames[index + 1][0] - frames[0][0] <= tick / self.RATE:
                index += 1
            chosen.append(frames[index][1])
        # One palette, made from a few of the frames, for all of them: each frame then differs from the one
        # before only where the picture does, and the GIF keeps just those parts.
        palette = os.path.join(self.folder, "palette.gif")
        subprocess.run(["convert", *chosen[:: max(1, len(chosen) // 8)], "-append", "+dither", "-colors", "255",
                        "-unique-colors", palette], check=True)
        for scale in (100, 80, 70, 60, 50):
            for frame in sorted(set(chosen)):
                subprocess.run(["convert", frame, "-scale", f"{scale}%", "+dither", "-remap", palette,
                                frame[:-4] + ".gif"], check=True)
            subprocess.run(["gifsicle", "--no-warnings", "-O3", "--loopcount=forever", f"--delay={100 // self.RATE}",
                            *(frame[:-4] + ".gif" for frame in chosen), "-o", path], check=True)
            if os.path.getsize(path) < largest:
                break
        return len(chosen), duration, scale

    def remove(self):
        shutil.rmtree(self.folder)


def moments(gif):
    """The moments of the moving picture as a viewer steps through its frames (numbered from 0): where the bare
    foot is first seen below the barrier's stripe, where the catch shows (the next target, blue, in the bottom
    row) and where the foot is home again, at the top, wearing the magenta insole it caught, each with the
    seconds it shows at; None for a moment not in it."""
    width, height = field_size()
    row = int(start_sprite("targetOrthotic")[1])
    folder = tempfile.mkdtemp(prefix="kwel-gif-")
    subprocess.run(["convert", gif, "-coalesce", "-sample", f"{width}x{height}!", os.path.join(folder, "%04d.ppm")],
                   check=True)
    delays = subprocess.run(["identify", "-format", "%T ", gif], capture_output=True, text=True, check=True).stdout
    starts = [0]
    for delay in delays.split():
        starts.append(starts[-1] + int(delay) / 100)
    through = catch = home = None
    for number, name in enumerate(sorted(os.listdir(folder))):
        with open(os.path.join(folder, name), "rb") as f:
            picture = Picture(f.read())
        if catch is None:
            foot, barrier = picture.foot(), picture.barrier_row()
            if through is None and foot and barrier and foot[1] > barrier:
                through = number
            if len(picture.within((0, row, width, height), *target_colours(1))) > 400:
                catch = number
        else:
            worn = picture.within((0, 0, width, row), *target_colours(0))
            if len(worn) > 300 and min(y for _, y in worn) < 20:
                home = number
                break
    shutil.rmtree(folder)
    return [None if moment is None else (moment, starts[moment]) for moment in (through, catch, home)]


# The moving picture shows a clean first game: one that lost a life before its catch is played again, anew.
for attempt in range(1, 6):
    with Game([binary], resources, sound="null") as game:
        window = game.find_window()
        game.focus(window)
        time.sleep(1)

        def shoot(name):
            game.x("timeout", "20", "import", "-window", str(window), os.path.join(docs, name))

        shoot("start-screen.png")
        # The steering learns where the foot and the barrier are from the start screen.
        first, second = Landing(game, window), SecondCatch(game, window)

        # The first game, recorded from SPACE to its first catch and the insole worn after it, the foot flown
        # home; the picture of play is a frame of it on the way down, well above the barrier.
        still_at = 2.2
        recording = Recording(game, window, still_at)
        game.hold("space", 0.3)
        first.catch(120)
        caught = recording.now()
        time.sleep(2)
        recording.stop()
        lives = game.look(window).hud("Lives")
        if lives != "Lives:5":
            print(f"game {attempt} lost a life before its first catch ({lives}): playing another")
            recording.remove()
            continue
        recording.save_still(still_at, os.path.join(docs, "in-play.png"))
        # The last descent to the catch, and the flight home.
        gif = os.path.join(docs, "play.gif")
        frames, seconds, scale = recording.save_gif(gif, caught - 7, 1900 * 1000)
        recording.remove()
        size = os.path.getsize(gif)
        print(f"play.gif: {frames} frames, {seconds:.1f} s, at {scale} %, {size} bytes")
        check(seconds >= 4 and size < 2000 * 1000, "play.gif is shorter than 4 s or larger than 2 MB")
        through, catch, home = moments(gif)
        check(None not in (through, catch, home), "play.gif misses the gap, the catch or the flight home")
        print(f"play.gif, as its frames are stepped through: through the gap from frame {through[0]}"
              f" ({through[1]:.2f} s), the catch at frame {catch[0]} ({catch[1]:.2f} s), flown home wearing the insole"
              f" up to frame {home[0]} ({home[1]:.2f} s)")
        shoot("worn-magenta.png")

        second.catch(120)
        time.sleep(1.5)
        shoot("worn-blue.png")

        game.hold("F11", 0.1)
        time.sleep(1.5)
        window = game.find_window()
        shoot("fullscreen.png")
        code = game.quit_with_escape(window)
        check(code == 0, f"the game ended with exit code {code}")
        break
else:
    check(False, "five games in a row lost a life before their first catch")
EOF
echo "wrote $root/docs/play.gif, start-screen.png, in-play.png, worn-magenta.png, worn-blue.png and fullscreen.png"
