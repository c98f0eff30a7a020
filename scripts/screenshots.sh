#!/usr/bin/env bash
# Takes the pictures in docs/ from the real game on a private X server:
# play.gif (the first game's last descent through the gap to its first
# catch, and the foot flown home wearing the insole, at 25 frames a second,
# as large as stays under 2 MB),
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

from player import SKIN, Game, XClient, check, field_size, target_colours
from play_test import Steering

binary, resources, docs = sys.argv[1:]


class SecondCatch(Steering):
    """Steers for the second catch: the blue target, caught once the foot wears it above the bottom row (the
    next target is red). The foot is found by its toes, which show below the magenta insole worn by then as
    they do on the bare foot."""

    MAGENTA = target_colours(1)
    TOES = 16  # rows of the toes that show below the worn insole

    def _skin(self, screen):
        """The middle column of the toes and their lowest row (one of a few pixels, not a stray one of the
        letters' edges), or None."""
        skin = screen.within((0, 0) + field_size(), *SKIN)
        rows = collections.Counter(y for _, y in skin)
        lowest = max((y for y, count in rows.items() if count >= 4), default=0)
        toes = [x for x, y in skin if lowest - self.TOES < y <= lowest]
        return (sum(toes) / len(toes), lowest) if len(toes) >= 100 else None

    def look(self):
        foot, target, barrier, _, stopped = super().look()
        above = (0, 0, self.bottom[2], self.bottom[1])
        worn = len(self.game.snap(self.window).within(above, *self.MAGENTA)) > 300
        return foot, target, barrier, worn, stopped


class Recording:
    """The window's frames as the X server shows them, taken 25 times a second until stopped by a process of
    their own (the steering's looks would hold a thread up), over an X connection of its own; each kept as a
    PPM file named by the milliseconds since the recording began, those of the last KEPT seconds and those
    up to `still_at` seconds."""

    RATE = 25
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


with Game([binary], resources, sound="null") as game:
    window = game.find_window()
    game.focus(window)
    time.sleep(1)

    def shoot(name):
        game.x("timeout", "20", "import", "-window", str(window), os.path.join(docs, name))

    shoot("start-screen.png")
    # The steering learns where the foot and the barrier are from the start screen.
    first, second = Steering(game, window), SecondCatch(game, window)

    # The first game, recorded from SPACE to its first catch and the insole worn after it, the foot flown home;
    # the picture of play is a frame of it on the way down, well above the barrier.
    still_at = 2.2
    recording = Recording(game, window, still_at)
    game.hold("space", 0.3)
    first.catch(120)
    caught = recording.now()
    time.sleep(2)
    recording.stop()
    recording.save_still(still_at, os.path.join(docs, "in-play.png"))
    # The last descent to the catch, and the flight home.
    gif = os.path.join(docs, "play.gif")
    frames, seconds, scale = recording.save_gif(gif, caught - 7, 1900 * 1000)
    recording.remove()
    size = os.path.getsize(gif)
    print(f"play.gif: {frames} frames, {seconds:.1f} s, at {scale} %, {size} bytes")
    check(seconds >= 4 and size < 2000 * 1000, "play.gif is shorter than 4 s or larger than 2 MB")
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
EOF
echo "wrote $root/docs/play.gif, start-screen.png, in-play.png, worn-magenta.png, worn-blue.png and fullscreen.png"
