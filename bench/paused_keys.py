#!/usr/bin/env python3
"""How soon a paused game answers a key: P sent through XTEST to the shipped game, paused, and P again once it
has played on for a moment, so that it is paused for the next one; from each key to the first frame that shows
what it did (the pause notice gone, or back). Both moments are the X server's own: the time of the key press it
delivered to the game's window, and that of the frame it was given to show (the DAMAGE extension).

Usage: paused_keys.py GAME RESULTS [KEYS]
plays GAME on an X server of its own (the play tests' toolkit, tests/e2e/player.py) and writes key=value lines
into RESULTS: the median, 95th percentile and longest of each kind, in milliseconds. KEYS is the number of keys
sent to the paused game (50), as many again to the running one. KWEL_FACTS names the game's facts (its layout).
"""

import ctypes
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import player  # noqa: E402

KEY_PRESS = 2
KEY_PRESS_MASK = 1
# Long enough for a frame on a busy machine; a key unanswered by then is a failure.
LONGEST_ANSWER = 2.0


class KeyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("root", ctypes.c_ulong),
        ("subwindow", ctypes.c_ulong),
        ("time", ctypes.c_ulong),
    ]


class Watcher:
    """The player's own connection to the X server, told of the key presses delivered to the game's window and
    of every frame drawn in it, with the server's time of each."""

    def __init__(self, display_name, window):
        self.client = player.XClient(display_name)
        self.x = self.client.xlib
        self.window = window
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XEventsQueued.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XSelectInput(self.client.display, window, KEY_PRESS_MASK)
        damage = self.client._damage()
        damage.XDamageCreate(self.client.display, window, 0)  # every drawing, as it comes
        attributes = (ctypes.c_int * 64)()  # an XWindowAttributes begins with x, y, width, height
        self.x.XGetWindowAttributes(ctypes.c_void_p(self.client.display), ctypes.c_ulong(window), attributes)
        self.area = attributes[2] * attributes[3]
        self.drawn = 0
        self.x.XSync(self.client.display, 0)
        self.events()

    def events(self, read_so_far=False):
        """The events that have come: ("key", time) and ("frame", time), a frame once drawings as large as the
        window have come (a busy server may take a picture in parts). With read_so_far, only those the
        connection has already read, which came before the last reply."""
        event = (ctypes.c_long * 24)()
        seen = []
        while self.x.XEventsQueued(self.client.display, 0 if read_so_far else 2):  # QueuedAlready, QueuedAfterFlush
            self.x.XNextEvent(self.client.display, event)
            kind = event[0] & 0xFFFFFFFF
            if kind == KEY_PRESS:
                seen.append(("key", ctypes.cast(event, ctypes.POINTER(KeyEvent)).contents.time))
            elif kind == self.client.damage_event:
                notice = ctypes.cast(event, ctypes.POINTER(player.XClient.DamageNotify)).contents
                self.drawn += notice.width * notice.height
                if self.drawn >= self.area:
                    self.drawn = 0
                    seen.append(("frame", notice.timestamp))
        return seen

    def look(self):
        """Whether the window shows the pause notice, as the play tests read it (cyan ink in its box), and the
        frames that came before the look: it shows the last of them."""
        left, top, right, bottom = player.pause_notice_box()
        width, height = right - left, bottom - top
        image = self.x.XGetImage(self.client.display, self.window, left, top, width, height, 0xFFFFFFFF, 2)
        player.check(image, "XGetImage failed")
        before = [moment for kind, moment in self.events(read_so_far=True) if kind == "frame"]
        try:
            data = image.contents
            rows = ctypes.string_at(data.data, data.bytes_per_line * height)
        finally:
            self.x.XDestroyImage(image)
        inked = 0
        for y in range(height):
            row = rows[y * data.bytes_per_line : y * data.bytes_per_line + width * 4]
            inked += sum(1 for b, g, r in zip(row[0::4], row[1::4], row[2::4]) if player.cyan_ink(r, g, b) > 200)
        return inked > 300, before

    def answer(self, key, shown):
        """Sends the key and returns how many milliseconds the X server's time says went by from the key press
        to the first frame after it that shows the notice as `shown` says, and whether that frame could be told
        from a later one (False when another frame came before the look: the later one is counted)."""
        self.events()
        code = self.client._keycode(key)
        self.client.xtst.XTestFakeKeyEvent(self.client.display, code, 1, 0)
        self.x.XSync(self.client.display, 0)
        pressed_at = None
        frame_at = None
        clear = True
        deadline = time.monotonic() + LONGEST_ANSWER
        try:
            while time.monotonic() < deadline:
                seen = self.events()
                for kind, moment in seen:
                    if kind == "key" and pressed_at is None:
                        pressed_at = moment
                    elif kind == "frame" and pressed_at is not None:
                        frame_at = moment
                if frame_at is None:
                    time.sleep(0.001)
                    continue
                shows, later = self.look()
                if later:
                    frame_at, clear = later[-1], False
                if shows == shown:
                    return frame_at - pressed_at, clear
                frame_at = None
            raise player.Failure(f"{key}: no frame {'with' if shown else 'without'} the pause notice within "
                                 f"{LONGEST_ANSWER} s (the key {'seen' if pressed_at else 'never seen'})")
        finally:
            self.client.xtst.XTestFakeKeyEvent(self.client.display, code, 0, 0)
            self.x.XSync(self.client.display, 0)


def percentile(values, share):
    ranked = sorted(values)
    return ranked[min(len(ranked) - 1, round(share * (len(ranked) - 1)))]


def main():
    binary, results = sys.argv[1:3]
    keys = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    resources = os.path.join(player.SOURCE_DIR, "resources")
    game = player.Game([binary], resources=resources, sound="null")
    with game:
        window = game.find_window()
        player.start_playing(game, window)
        watcher = Watcher(game.display, window)
        watcher.answer("p", True)
        played_on, paused, unclear = [], [], 0
        for _ in range(keys):
            # The key comes anywhere between two of the paused game's frames.
            time.sleep(random.uniform(0.3, 0.8))
            answered, clear = watcher.answer("p", False)
            played_on.append(answered)
            unclear += not clear
            time.sleep(random.uniform(0.1, 0.3))
            answered, clear = watcher.answer("p", True)
            paused.append(answered)
            unclear += not clear
        game.quit_with_escape(window)
    with open(results, "w") as out:
        for name, values in (("paused", played_on), ("running", paused)):
            out.write(f"{name}_keys={len(values)}\n")
            out.write(f"{name}_median_ms={statistics.median(values)}\n")
            out.write(f"{name}_p95_ms={percentile(values, 0.95)}\n")
            out.write(f"{name}_longest_ms={max(values)}\n")
        out.write(f"frames_told_late={unclear}\n")
    print(f"paused_keys: P on the paused game answered in {statistics.median(played_on)} ms (median), "
          f"{percentile(played_on, 0.95)} ms (95th percentile); on the running game in "
          f"{statistics.median(paused)} ms, {percentile(paused, 0.95)} ms")


if __name__ == "__main__":
    main()
