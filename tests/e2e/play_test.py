"""The shipped game, played: each case is what a player does and what they see and hear.

Usage: play_test.py GAME_BINARY RESOURCES_FOLDER CASE
(CASE is the name of a case_ function below without its prefix.)
"""

import contextlib
import functools
import os
import shutil
import subprocess
import sys
import tempfile
import time

from player import DEADLINE, HELP_LINES, PAUSE_LINES, RAIL, SETTINGS_FILE, SETTINGS_NOTICE, SKIN, SOUND_LATENCY, TITLE, Failure, Game, Listener
from player import Picture, above_hud, check, check_hud, cyan_ink, field_size, hud_band, hud_box, hud_reading, launch
from player import pause_notice_box, reads_as, red_ink, run_case, start_gap, start_playing
from player import start_screen, start_sprite, target_colours, text_box, Undetermined, wait_for, white_ink


def names(cues):
    return [name for _, name in cues]


# --- the cases -----------------------------------------------------------


def case_window(play):
    """One window, "KWEL Pebblor", 500 x 800, centred on the 1920 x 1080 screen, with the foot icon."""
    with play() as game:
        window = game.find_window()
        check(game.title(window) == TITLE, f"the title is {game.title(window)!r}")
        # SFML first shows the window at a place of its own; the game then moves it.
        wait_for(lambda: game.geometry(window), lambda g: g == (710, 140, 500, 800), DEADLINE,
                 "the window's (x, y, width, height)")

    # The icon as a desktop shows it: SFML 3 offers it in full colour only where a window manager runs.
    with play(window_manager="openbox") as game:
        window = game.find_window()
        # SFML may show the window before the game has given it its icon, with none or (SFML 3) one of SFML's
        # own, 48 x 48.
        wait_for(lambda: (game.icon(window) or (None, None))[:2], lambda size: size == (128, 128), DEADLINE,
                 "the size of the window's icon")
        _, _, pixels = game.icon(window)
        check(len(pixels) == 128 * 128, f"the icon has {len(pixels)} pixels")
        check(all(p >> 24 == 0xFF for p in pixels), "the icon has see-through pixels")
        colours = {name: sum(p == argb for p in pixels) for name, argb in
                   (("skin", 0xFFFFCC98), ("insole blue", 0xFF00CCFF), ("white", 0xFFFFFFFF))}
        check(colours["skin"] > 1000 and colours["insole blue"] > 100 and colours["white"] > 4000,
              f"the icon does not show a foot on an insole on white: {colours}")


def case_close_button_quits(play):
    """The window's close button (the close request a window manager sends for it) ends the game, with exit code
    0."""
    with play() as game:
        window = game.find_window()
        start_screen(game, window)
        protocols = game.property(window, "WM_PROTOCOLS")
        check("WM_DELETE_WINDOW" in protocols, f"the window does not take close requests: {protocols!r}")
        game.request_close(window)
        code = game.wait_exit(DEADLINE)
        check(code == 0, f"exit code {code}, not 0")


def check_help_text(screen):
    help_text = screen.read(text_box("help"), white_ink, lines=8)
    for line in HELP_LINES:
        check(reads_as(line, help_text), f"the help text lacks {line!r}: {help_text!r}")


def case_start_screen(play):
    """The start screen: the help text over the scene, a fresh HUD, and the start-up jingle."""
    with play() as game:
        window = game.find_window()
        screen = start_screen(game, window)
        check_help_text(screen)
        check_hud(screen, lives=5, score=0, record=0)

        cues = game.wait_to_hear(game.cues, lambda c: "start-up" in names(c), DEADLINE, "the start-up jingle")
        game.check_heard(names(cues) == ["start-up"], f"heard {cues}")


def case_start_screen_hud_reads_on_a_plain_screenshot(play):
    """The HUD reads by OCR from a plain screenshot of the start screen's HUD row, edge to edge, with no ink
    picked: nothing beneath or about the letters adds anything of its own to read. (OCR thresholds a whole
    page at once and lays it out as it finds it: above the HUD's dark band the light mat, with or without
    the insole waiting on it, turns the band into a picture.)"""
    with play() as game:
        window = game.find_window()
        screen = start_screen(game, window)
        left, top, width, height = hud_band()
        row = Picture(b"P6\n%d %d\n255\n" % (width, height - top) + screen.region((left, top, width, height)))
        lines = row.read_all()
        # With SFML 3's outlines OCR reads the end of a 0 as a full stop after it.
        words = [word.rstrip(".") for word in " ".join(lines).split()]
        for text in ("Lives:5", "Score:0", "Record:0"):
            label = text.split(":")[0]
            check(text in (hud_reading(label, word) for word in words),
                  f"no {text!r} in what the screenshot reads: {lines}")


def case_saved_record(play):
    """The record saved by an earlier run shows on the HUD, at most 10000; the saved window size is ignored."""
    for saved, shown in (("1024\n768\n2500\n", 2500), ("500\n800\n99999\n", 10000)):
        with play(settings=saved + SETTINGS_NOTICE) as game:
            window = game.find_window()
            screen = start_screen(game, window)
            check(game.geometry(window)[2:] == (500, 800), f"the window is {game.geometry(window)[2:]}")
            check_hud(screen, lives=5, score=0, record=shown)


def case_space_starts_a_game(play):
    """SPACE: the help text goes, the barrier starts to rise, one step at a time, with a tick a second."""
    with play() as game:
        window = game.find_window()
        pressed_at, first, response = start_playing(game, window)

        wait_for(game.heard, lambda heard: heard > pressed_at + 4.6, DEADLINE, "four and a half seconds of play")
        later = game.look(window)
        check(later.barrier_row() <= first.barrier_row() - 2 * 21,
              f"the barrier's top went from y {first.barrier_row()} to {later.barrier_row()} in about three seconds")

        cues = game.cues()
        steps = [t for t, name in cues if name == "step"]
        game.check_heard(names(cues)[:1] == ["start-up"] and set(names(cues)) == {"start-up", "step"},
                         f"heard {cues}")
        game.check_heard(len(steps) >= 3 and steps[0] > pressed_at, f"heard {cues} with SPACE at {pressed_at:.2f} s")
        # The game started between SPACE going down and the moment it showed that it had.
        first_tick = (steps[0] - pressed_at - response, steps[0] - pressed_at)
        game.check_heard(first_tick[1] > 0.9 and first_tick[0] < 1.1 + SOUND_LATENCY,
                         f"the first tick came {first_tick[0]:.2f} to {first_tick[1]:.2f} s after the game started")
        gaps = [b - a for a, b in zip(steps, steps[1:])]
        game.check_heard(all(0.9 < gap < 1.3 for gap in gaps), f"ticks came {gaps} s apart")


def after_frames(frames, count, what):
    """The screenshot once the game has drawn `count` frames after the last one that `frames` (a block of
    Game.counting_frames) took."""
    drawn = 0

    def snap():
        nonlocal drawn
        picture, more = frames.snap()
        drawn += more
        return picture

    return wait_for(snap, lambda _: drawn >= count, DEADLINE, f"{count} frames drawn {what}", pause=0.02)


def case_arrow_keys_move_the_foot(play):
    """Arrow keys do nothing before SPACE; in a game the foot follows the key held, 3 pixels a frame, 60 frames a
    second at most: every screenshot on the way shows it whole steps of 3 from where it began, and it goes no
    further than 60 frames a second take it in the time the recording's clock says the key was down."""
    with play() as game:
        window = game.find_window()
        home = start_screen(game, window).foot()
        check(home is not None, "no foot to be seen")
        game.focus(window)
        with game.counting_frames(window) as frames:
            game.key_down("Down")
            try:
                frames.snap()
                still = after_frames(frames, 10, "with Down held")
            finally:
                game.key_up("Down")
        check(still.foot() == home, "the foot moved before the game started, in ten frames with Down held")

        before = start_playing(game, window).screen.foot()
        for key, axis in (("Down", 1), ("Right", 0)):
            whole, began = [], game.heard()
            game.key_down(key)
            try:
                # Screenshots while the key is held: each frame moves the foot whole steps, so each shows it
                # a multiple of the step from where it stood (a screenshot that caught a frame drawn only in
                # part shows it between two, and is passed over).
                until = time.monotonic() + 0.6
                while time.monotonic() < until:
                    at = game.snap(window).foot()
                    along, aside = at[axis] - before[axis], at[1 - axis] - before[1 - axis]
                    if abs(along - round(along)) < 0.01 and abs(aside) < 0.01:
                        whole.append(round(along))
            finally:
                game.key_up(key)
            held = game.heard() - began
            # Where the foot comes to rest: a frame that read the keys while the key was still down may be
            # drawn after it came up, but not three.
            with game.counting_frames(window) as frames:
                after = after_frames(frames, 3, f"after {key} came up").foot()
            check(after is not None, f"no foot to be seen after {key} came up")
            moved = after[axis] - before[axis]
            print(f"{key} held {held:.2f} s by the recording's clock moved the foot {moved:.0f} pixels; on the way"
                  f" {len(whole)} screenshots showed it whole steps from where it began")
            check(moved > 0 and round(after[1 - axis] - before[1 - axis]) == 0,
                  f"{key} held moved the foot from {before} to {after}")
            check(all(step % 3 == 0 for step in whole), f"{key} held: the foot stood at {whole} from where it began,"
                                                        " not whole steps of 3 pixels")
            # At 60 frames a second at most: a frame may begin just before the key goes down, and one end
            # just after it comes up.
            check(moved <= 3 * (60 * held + 2), f"{key} held {held:.2f} s moved the foot {moved:.0f} pixels:"
                                                 " more than 3 a frame at 60 frames a second")
            if len([step for step in whole if step]) < 3:
                raise Undetermined(f"{key} held: too few screenshots showed the foot on the way ({whole})")
            before = after


class Steering:
    """Plays for a catch from what the screen shows: the foot over the middle of the gap, down through it,
    then along the bottom over the target. Each move is one key held for as long as the distance seen
    needs at 3 pixels a frame, 60 frames a second, and the next look corrects what it missed."""

    MAGENTA = target_colours(0)  # the target after SPACE
    BLUE = target_colours(1)  # the target after the first catch
    SPEED = 180.0  # pixels a second
    STEP = 3  # pixels the foot moves in a frame

    def __init__(self, game, window):
        self.game, self.window = game, window
        self.log = []
        self.speed = self.SPEED
        self.last_move = None
        self.barrier_top = None
        self.stepped_at = 0.0
        home_x, home_y, self.foot_width, self.foot_height = start_sprite("foot")
        _, barrier_top, _, self.barb_height = start_sprite("rightBarb")
        _, self.target_row, self.target_width, _ = start_sprite("targetOrthotic")
        width, height = field_size()
        self.bottom = (0, int(self.target_row), width, height)
        # The start screen shows the foot at home and the barrier at the bottom, its gap in the middle column.
        screen = game.snap(window)
        skin = self._skin(screen)
        check(skin, "no foot on the start screen")
        self.skin_in_foot = (skin[0] - home_x, skin[1] - home_y)
        rail = self._rail(screen)
        check(rail and rail[1] is not None and rail[2] is not None, f"no whole barrier on the start screen: {rail}")
        row, left_end, right_start = rail
        self.rail_below_top = row - barrier_top
        self.rail_ends_from_gap = (start_gap() - left_end, right_start - start_gap())

    def _skin(self, screen):
        """The middle column and the top row of the foot's skin, or None. Its top is read, as the HUD text
        and the target drawn over the foot at the bottom of the field hide some of its lower part."""
        skin = screen.within((0, 0) + field_size(), *SKIN)
        centre = self._centre(skin)
        return centre and (centre[0], min(y for _, y in skin))

    @staticmethod
    def _centre(points):
        if len(points) < 300:
            return None
        return (sum(x for x, _ in points) / len(points), sum(y for _, y in points) / len(points))

    def _rail(self, screen):
        """(row, where the left barb's rail ends, where the right one's begins) of the barrier's rail; an end
        out of the field is None."""
        rows = {}
        for x, y in screen.within(above_hud(), *RAIL):
            rows.setdefault(y, []).append(x)
        full = sorted(y for y, xs in rows.items() if len(xs) >= 200)
        if not full:
            return None
        xs = sorted(rows[full[len(full) // 2]])
        widest = max(zip(xs, xs[1:]), key=lambda pair: pair[1] - pair[0])
        if widest[1] - widest[0] > 100:
            return full[len(full) // 2], widest[0], widest[1]
        return (full[len(full) // 2],) + ((xs[-1], None) if xs[0] == 0 else (None, xs[0]))

    def look(self):
        """What the screen shows: the foot's and the target's top-left corners, the barrier's top and its
        gap's centre (None for what cannot be seen), whether the first catch is made and whether the game
        has stopped. Notes when the barrier has stepped since the last look."""
        screen = self.game.snap(self.window)
        skin = self._skin(screen)
        foot = skin and (skin[0] - self.skin_in_foot[0], skin[1] - self.skin_in_foot[1])
        barrier = None
        rail = self._rail(screen)
        if rail:
            row, left_end, right_start = rail
            centres = []
            if left_end is not None:
                centres.append(left_end + self.rail_ends_from_gap[0])
            if right_start is not None:
                centres.append(right_start - self.rail_ends_from_gap[1])
            barrier = (row - self.rail_below_top, sum(centres) / len(centres))
            if self.barrier_top is not None and barrier[0] < self.barrier_top:
                self.stepped_at = time.monotonic()
            self.barrier_top = barrier[0]
        target = self._centre(screen.within(self.bottom, *self.MAGENTA))
        # The next target shows its tint only on its solid rim, about a thousand pixels of which the HUD hides some.
        caught = len(screen.within(self.bottom, *self.BLUE)) > 400
        stopped = len(screen.within(text_box("help"), (245, 245, 245), (255, 255, 255))) > 1000
        # The insole lies about in the middle of its picture: near enough, as moves along the bottom overshoot.
        return foot, target and target[0] - self.target_width / 2, barrier, caught, stopped

    def move(self, key, pixels, beyond=0.0):
        """Holds an arrow for the time it takes to move the foot this many pixels at the speed seen so far,
        and `beyond` seconds more."""
        seconds = max(abs(pixels) / self.speed + beyond, 0.012)
        self.game.hold_for(key, seconds)
        self.log.append(f"{key} {seconds:.2f} s")
        self.last_move = (key, seconds, beyond)
        time.sleep(0.04)  # the game shows the move a frame or two later

    def learn_speed(self, before, after):
        """A busy machine runs the game below 60 frames a second: moves are timed at the speed that the last
        plain move of a tenth of a second or more showed."""
        key, seconds, beyond = self.last_move or ("", 0, 0)
        self.last_move = None
        if not before or not after or beyond or seconds < 0.1 or after[1] < before[1] - 50:
            return
        moved = abs(after[0] - before[0]) if key in ("Left", "Right") else abs(after[1] - before[1])
        self.speed = (self.speed + min(max(moved / seconds, 45.0), 180.0)) / 2

    def onto_target(self, x, y, target):
        """Below the barrier: down to the target's row, then over the target (None where it cannot be seen)."""
        if y < self.target_row - self.STEP:
            self.move("Down", self.target_row - y, beyond=0.1)
        elif target is not None:
            self.move("Right" if target > x else "Left", target - x, beyond=0.1)

    def catch(self, timeout):
        """Plays until the first catch; returns what it saw and did.

        The barrier steps once a second and may shift the gap 21 pixels sideways, which leaves a foot
        centred in the gap 4 pixels to spare: it goes through in one move begun just after a step, so that
        at most one more step comes while it is in the gap, and it keeps out of the barrier's reach while it
        is not centred."""
        began = time.monotonic()
        foot = None
        while time.monotonic() < began + timeout:
            before = foot
            foot, target, barrier, caught, stopped = self.look()
            if caught:
                return self.log
            if stopped:
                self.game.hold_for("space", 0.3)
                self.log.append("SPACE, as the game had stopped")
                continue
            if not foot or not barrier:
                time.sleep(0.02)
                continue
            self.learn_speed(before, foot)
            x, y = foot
            top, gap = barrier
            self.log.append(f"[{time.monotonic() - began:.1f} s: foot {x:.0f},{y:.0f} gap {gap:.0f} top {top}]")
            # How far the foot has to go down to be clear of the barrier, by a step.
            below = top + self.barb_height + self.STEP - y
            clearance = top - (y + self.foot_height)  # between the foot and the barrier; below 0 the foot is in the gap
            off = gap - self.foot_width / 2 - x  # from the middle of the gap
            if below <= 0:
                self.onto_target(x, y, target)
            elif abs(off) > 4 and 0 <= clearance < 25:  # a step could bring the barbs onto it: back up first
                self.move("Up", 45 - clearance)
            elif abs(off) > 2:  # as near the middle as 3-pixel steps go
                self.move("Right" if off > 0 else "Left", off)
            elif clearance >= 60:  # well above: down to 45 pixels above the barrier, out of reach of two steps
                self.move("Down", clearance - 45)
            elif clearance < 0 or time.monotonic() - self.stepped_at < 0.4:
                self.move("Down", below)
            else:
                time.sleep(0.02)  # for the next step
        raise Failure(f"no catch within {timeout} s: {', '.join(self.log)}")


def case_catch(play):
    """A catch: the pass and catch cues sound, the HUD shows 100 for the score and the beaten record of 60,
    and the record file holds 100."""
    with play(settings="500\n800\n60\n" + SETTINGS_NOTICE) as game:
        window = game.find_window()
        start_screen(game, window)
        steering = Steering(game, window)
        start_playing(game, window)
        print(f"caught: {', '.join(steering.catch(90))}")

        # The new target stands under the score at first and may spoil a reading; it wanders off.
        # A beaten record shows in red.
        for label, ink in (("Score", cyan_ink), ("Record", red_ink)):
            expected = f"{label}:100"
            wait_for(lambda: game.look(window).hud(label, ink), lambda seen: seen == expected, DEADLINE, expected)
        saved = wait_for(game.settings, lambda text: text.startswith("500\n800\n100\n"), DEADLINE,
                         "the record saved")
        check(saved == "500\n800\n100\n" + SETTINGS_NOTICE, f"saved {saved!r}")
        cues = game.wait_to_hear(game.cues, lambda c: "catch" in names(c), DEADLINE, "the catch cue")
        heard = names(cues)
        game.check_heard(heard.count("catch") == 1 and "pass" in heard and heard.index("pass") < heard.index("catch"),
                         f"heard {cues}")


def case_idle_play(play):
    """SPACE and no other key: within about 35 s the barrier costs a life or passes the foot and the game stops."""
    with play() as game:
        window = game.find_window()
        pressed_at, before, _ = start_playing(game, window)
        lives_text = functools.partial(
            Picture.points, box=hud_box("Lives"), accept=lambda r, g, b: min(g, b) - r > 150
        )

        def outcome():
            screen = game.look(window)
            if screen.help_text_shown():
                return "stopped", screen
            # Read the lives only when their pixels change: the target
            # orthotic wandering beneath the text changes a few as well.
            if lives_text(screen) != lives_text(before) and screen.hud("Lives") != "Lives:5":
                return "hit", screen
            return None, screen

        happened, screen = wait_for(outcome, lambda seen: seen[0], 60, "the barrier reaching the foot", pause=0.5)
        # The cues of the frame that ended it reach the recording up to the sound's latency later.
        seen_at = game.heard()
        wait_for(game.heard, lambda heard: heard > seen_at + SOUND_LATENCY, DEADLINE, "the last cues recorded")
        cues = [(t - pressed_at, name) for t, name in game.cues() if t >= pressed_at]
        steps = [t for t, name in cues if name == "step"]
        print(f"the barrier {'cost a life' if happened == 'hit' else 'passed the foot'}; heard {names(cues)}")
        if happened == "hit":
            check_hud(screen, lives=4)
            hits = [t for t, name in cues if name == "hit"]
            game.check_heard(hits and hits[0] < 38, f"heard {cues} after SPACE")
        else:
            check_hud(screen, lives=5)
            # From y 650 the barrier is above the top at its 31st step of 21 pixels.
            game.check_heard(len(steps) == 31 and steps[-1] < 38,
                             f"the game stopped after {len(steps)} steps: heard {cues}")


# --- pausing and muting ---------------------------------------------------

OTHER_TITLE = "Another program"


@contextlib.contextmanager
def other_window(game):
    """Another program's small window, at the screen's top-left corner, clear of the game's."""
    process = subprocess.Popen(
        ["xmessage", "-geometry", "+0+0", "-title", OTHER_TITLE, "A message from another program"],
        env=game.env,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    try:
        yield game.find_window(OTHER_TITLE)
    finally:
        process.terminate()
        process.wait()


def key_down_up(game, key):
    """A tap: returns the recording's time once the key was down."""
    return game.tap(key)[1]


def notice_shown(screen):
    return len(screen.points(pause_notice_box(), lambda r, g, b: cyan_ink(r, g, b) > 200)) > 300


def holds_still(game, window, pause, play_on, response):
    """Pauses a running game with pause() just after a barrier step, and plays on with play_on() 3 s later.
    The game sees each as long after it as `response` (start_playing's).

    While paused the picture stands still under the pause notice, even with
    an arrow key held, and no cue sounds; afterwards the barrier steps again, the first step coming when
    what was left of its interval has passed: the time paused is not counted.
    """
    cues = game.wait_to_hear(game.cues, lambda cues: names(cues).count("step") >= 2, DEADLINE,
                             "two steps of the barrier")
    # Finding the steps takes a while: pause a fifth of a second after the next one.
    steps = [t for t, name in cues if name == "step"]
    pause_at = steps[-1] + 0.2
    while pause_at < game.heard() + 0.1:
        pause_at += steps[-1] - steps[-2]
    wait_for(game.heard, lambda heard: heard >= pause_at, DEADLINE, "the moment to pause", pause=0.01)
    paused_from = game.heard()
    pause()
    paused_by = game.heard()
    first = wait_for(lambda: game.look(window), notice_shown, DEADLINE, "the pause notice")
    game.hold("Down", 0.5)
    time.sleep(1.5)
    second = game.look(window)
    check(first.pixels == second.pixels, "the picture changed in 2 s of pause, half a second of it with Down held")
    notice = second.read(pause_notice_box(), cyan_ink, lines=2)
    check(all(reads_as(line, notice) for line in PAUSE_LINES),
          f"the pause notice reads {notice!r}")

    wait_for(game.heard, lambda heard: heard > paused_by + 3, DEADLINE, "three seconds of pause")
    playing_from = game.heard()
    play_on()
    playing_by = game.heard()
    wait_for(game.heard, lambda heard: heard > playing_by + 2.5, DEADLINE, "two and a half seconds of play")
    later = game.look(window)
    check(not notice_shown(later), "the pause notice stays after the game played on")
    check(later.barrier_row() < second.barrier_row(),
          f"the barrier's top stayed at y {second.barrier_row()} after the pause: now {later.barrier_row()}")

    cues = game.cues()
    silent_from = paused_by + response + SOUND_LATENCY
    during = [(t, name) for t, name in cues if silent_from < t < playing_from]
    game.check_heard(not during, f"heard {during} during the pause, from {silent_from:.2f} s to {playing_from:.2f} s")
    steps = [t for t, name in cues if name == "step"]
    last_before = max(t for t in steps if t < silent_from)
    first_after = min((t for t in steps if t >= playing_from), default=None)
    game.check_heard(first_after is not None, f"heard {cues}: no step after the pause")
    # The steps' interval, less the pause, as the game counted it; the game
    # saw each end of the pause between two readings of the recording and as
    # long after the second as it takes to see a key.
    least = first_after - last_before - (playing_by + response - paused_from)
    most = first_after - last_before - (playing_from - paused_by - response)
    print(f"paused {paused_from - last_before:.2f} s after a step for {playing_from - paused_by:.2f} s;"
          f" the next step came {first_after - playing_by:.2f} s after play went on")
    game.check_heard(most > 0.85 and least < 1.3,
                     f"between the steps around the pause {least:.2f} to {most:.2f} s of play went by, not about 1 s")
    return later


def case_focus_elsewhere_pauses(play):
    """Another window takes the focus: the game holds still, silent, under "Paused"; the focus back, it goes on."""
    with play() as game:
        window = game.find_window()
        response = start_playing(game, window).response
        with other_window(game) as other:
            holds_still(game, window, lambda: game.focus(other), lambda: game.focus(window), response)


def case_p_pauses_and_p_or_a_click_plays_on(play):
    """P pauses the game and P plays on; after P again a click on the window plays on as well."""
    with play() as game:
        window = game.find_window()
        response = start_playing(game, window).response
        holds_still(game, window, lambda: key_down_up(game, "p"), lambda: key_down_up(game, "p"), response)

        key_down_up(game, "p")
        paused = wait_for(lambda: game.look(window), notice_shown, DEADLINE, "the pause notice")
        clicked_at = game.heard()
        game.x("xdotool", "mousemove", "--window", str(window), "250", "400", "click", "1")
        wait_for(game.heard, lambda heard: heard > clicked_at + 2.5, DEADLINE, "two and a half seconds after the click")
        later = game.look(window)
        check(not notice_shown(later), "the pause notice stays after the click")
        check(later.barrier_row() < paused.barrier_row(), "the barrier did not move after the click")
        steps = [t for t, name in game.cues() if name == "step" and t >= clicked_at]
        game.check_heard(len(steps) >= 2, f"heard {len(steps)} steps in the 2.5 s after the click")


def case_m_mutes_the_sound(play):
    """M silences every cue while the game plays on; M again brings the cues back; nothing is saved."""
    with play() as game:
        window = game.find_window()
        response = start_playing(game, window).response
        game.wait_to_hear(game.cues, lambda cues: "step" in names(cues), DEADLINE, "a step of the barrier")
        before = game.look(window)
        muted_from = key_down_up(game, "m")
        wait_for(game.heard, lambda heard: heard > muted_from + 3.5, DEADLINE, "three and a half seconds of play")
        muted = game.look(window)
        muted_until = game.heard()
        key_down_up(game, "m")
        wait_for(game.heard, lambda heard: heard > muted_until + 2.5, DEADLINE, "two and a half seconds of play")

        check(muted.barrier_row() <= before.barrier_row() - 2 * 21,
              f"the barrier's top went from y {before.barrier_row()} to {muted.barrier_row()} while muted")
        cues = game.cues()
        # A cue may begin before the game has seen M: as long after M as the game took to show SPACE.
        silent_from = muted_from + response + SOUND_LATENCY
        during = [(t, name) for t, name in cues if silent_from < t < muted_until]
        game.check_heard(not during, f"heard {during} while muted, from {silent_from:.2f} s to {muted_until:.2f} s")
        after = [name for t, name in cues if t >= muted_until]
        game.check_heard(after.count("step") >= 2, f"heard {after} after M again")
        check(game.files() == game.files_at_start, f"the game's folder holds {game.files()}")


def case_m_cuts_the_start_up_jingle(play):
    """M while the start-up jingle sounds cuts it at once: silence follows, where the jingle had more to play.
    At once is in the frame that took M, which SPACE, pressed with it, shows on the screen, and the sound that
    frame left queued, in the recording's time."""
    with play() as game:
        window = game.find_window()
        start_screen(game, window)
        game.focus(window)
        # M as soon as the jingle, the first sound the game makes, is heard; SPACE with it starts a game, which
        # the screen shows in the frame that took M or the one after: how long the game took is seen then,
        # whatever load the machine had at that moment.
        game.wait_to_hear(lambda: game.recorded()[1], lambda sound: max(sound, default=0) > 0.05, DEADLINE,
                          "the start-up jingle", pause=0.01)
        key_before = game.heard()
        game.key_down("m")
        key_after = game.heard()
        try:
            game.hold_until("space", lambda: game.snap(window), lambda s: not s.help_text_shown(),
                            "the help text gone")
            taken = game.heard()
        finally:
            game.key_up("m")
        response = taken - key_after
        wait_for(game.heard, lambda heard: heard > key_after + 2, DEADLINE, "two seconds after M")

        cues = game.cues()
        game.check_heard(names(cues) == ["start-up"], f"heard {cues}")
        begun = cues[0][0]
        rate, recording = game.recorded()
        jingle = Listener(game.resources).sounds["start-up"]
        start, end = int(begun * rate), int(begun * rate) + len(jingle)
        after_key = int(key_after * rate)
        check(after_key + 2 * rate <= len(recording), "the recording ends too soon after M")
        latest = key_after + response + SOUND_LATENCY
        if latest * rate > end - rate // 4:
            raise Undetermined(f"M at {key_after:.2f} s, with the game showing it had taken it {response:.2f} s later,"
                               f" came too late to tell a cut from the jingle's end at {end / rate:.2f} s")
        # The jingle's last sound in the recording, with two seconds of silence after it.
        cut = max(i for i in range(start, after_key + 2 * rate) if abs(recording[i]) >= 0.001)
        game.check_heard(cut < end - rate // 4, f"the jingle sounded until {cut / rate:.2f} s,"
                                                f" {(end - cut) / rate:.2f} s before its end: M at {key_before:.2f} s"
                                                " did not cut it")
        game.check_heard(max(map(abs, jingle[cut - start :])) > 0.05, "the rest of the jingle is silent anyway")
        game.check_heard(cut >= int(key_before * rate),
                         f"the jingle stopped at {cut / rate:.2f} s, before M at {key_before:.2f} s")
        game.check_heard(cut / rate <= latest, f"the jingle stopped at {cut / rate:.2f} s,"
                                               f" {cut / rate - key_after:.2f} s after M, later than"
                                               f" {latest - key_after:.2f} s")
        print(f"the jingle stopped {cut / rate - key_after:.3f} s after M; the game showed it had taken M"
              f" {response:.3f} s after it went down")


def case_p_held_pauses_once(play):
    """P held down for three seconds pauses once and stays paused while the keyboard repeats it; P again plays
    on."""
    with play() as game:
        window = game.find_window()
        start_playing(game, window)
        game.key_down("p")
        try:
            wait_for(lambda: game.snap(window), notice_shown, DEADLINE, "the pause notice")
            # The keyboard repeats a held key from about 0.6 s on, 25 times a second: the looks go on for
            # three seconds of the recording's time after the notice came.
            shown_at = game.heard()
            looks = []
            while game.heard() < shown_at + 3:
                looks.append(notice_shown(game.snap(window)))
                time.sleep(0.05)
        finally:
            game.key_up("p")
        # Were each repeat a press, about half of the looks would find the game running.
        check(len(looks) >= 6 and all(looks), f"while P was held the pause notice showed {looks}")
        check(notice_shown(game.look(window)), "P held and let go: the game is not paused")
        key_down_up(game, "p")
        wait_for(lambda: game.look(window), lambda screen: not notice_shown(screen), DEADLINE, "the pause notice gone")


def fullscreen_and_back(play, window_manager, switch):
    with play(window_manager=window_manager) as game:
        window = game.find_window()
        start_playing(game, window)
        game.x("xdotool", "windowsize", str(window), "320", "480")
        saved = wait_for(lambda: SETTINGS_FILE in game.files() and game.settings(),
                         lambda text: text and text.startswith("320\n480\n"), DEADLINE, "the window's size saved")
        windowed = wait_for(lambda: game.geometry(window), lambda g: g[2:] == (320, 480), DEADLINE,
                            "the window's size")

        def hud_and_no_notice(screen, field):
            """The HUD's cyan along the bottom of the field drawn in `field` (x, y, width, height), and no pause
            notice: a game that lost the focus in the switch would hold still under it."""
            x, y, width, height = field
            scale = height / field_size()[1]

            def cyan_in(box):
                left, top, right, bottom = (round(v * scale) for v in box)
                return len(screen.points((x + left, y + top, x + right, y + bottom),
                                         lambda r, g, b: cyan_ink(r, g, b) > 200))

            return cyan_in(hud_band()) > 50 and cyan_in(pause_notice_box()) < 100

        # SFML makes the window anew for fullscreen, and again for the way back.
        game.focus(window)
        switch(game)
        full = wait_for(lambda: game.geometry(game.find_window()), lambda g: g == (0, 0, 1920, 1080), DEADLINE,
                        "a window that covers the screen")
        # The field 625 x 1000 in the middle, framed all round, the floor carrying on beyond the frame (29 pixels
        # wide, its shadow 10 more) in shade, darker than the field's edges, and darker still towards the
        # screen's edges.
        screen = wait_for(lambda: game.look(game.find_window()),
                          lambda s: hud_and_no_notice(s, (647, 40, 625, 1000)), DEADLINE,
                          "the running game, fitted to the screen's height with room for its frame")

        def brightness(left, right):
            """The median brightness between two columns (a pixel's channels added up)."""
            pixels = sorted(sum(screen.rgb(x, y)) for y in range(0, 1080, 4) for x in range(left, right, 2))
            return pixels[len(pixels) // 2]

        field = brightness(650, 680), brightness(1238, 1268)
        beside = brightness(560, 590), brightness(1320, 1350)
        edges = brightness(0, 40), brightness(1880, 1920)
        check(all(8 < e < b < 0.75 * f for f, b, e in zip(field, beside, edges)),
              f"the field's edges are {field} bright, the floor beyond its frame {beside}, at the screen's edges"
              f" {edges}: not the floor carried on in shade round a frame")
        print(f"fullscreen: {full}")

        window = game.find_window()
        game.focus(window)
        switch(game)
        back = wait_for(lambda: game.geometry(game.find_window()), lambda g: g == windowed, DEADLINE,
                        f"the window back at {windowed}")
        window = game.find_window()
        wait_for(lambda: game.look(window), lambda s: hud_and_no_notice(s, (0, 0, 320, 480)), DEADLINE,
                 "the running game, stretched over the window again")
        # That each window made anew is paced again is Fullscreen.EachWindowMadeAnewIsPacedAgain's to check, and
        # what the game costs the bench's (bench/README.md).
        print(f"back at {back}")
        check(game.settings() == saved, f"the record file holds {game.settings()!r}, not {saved!r}")


def f11(game):
    key_down_up(game, "F11")


def alt_enter(game):
    game.key_down("Alt_L")
    try:
        key_down_up(game, "Return")
    finally:
        game.key_up("Alt_L")


def case_fullscreen_and_back(play):
    """F11 in a game: the field fills the screen's height but for its frame all round, the floor carries on in shade
    beyond it and the game runs on; F11 again: the window as it was, and the record file keeps its size."""
    fullscreen_and_back(play, None, f11)


def case_fullscreen_and_back_under_a_window_manager(play):
    """The same with Alt+Enter, under a window manager, which places, frames and focuses windows itself."""
    fullscreen_and_back(play, "openbox", alt_enter)


def case_no_display(play):
    """Started without any display, the game says so in one line and ends with 1."""
    command, resources = play.args
    with tempfile.TemporaryDirectory() as folder:
        shutil.copytree(resources, os.path.join(folder, "resources"))
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run(command, cwd=folder, env=env, capture_output=True, timeout=30)
        said = result.stderr.decode().strip().splitlines()
        check(result.returncode == 1, f"exit code {result.returncode}")
        check(len(said) == 1 and "display" in said[0], f"it said {said}")
        check(os.listdir(folder) == ["resources"], f"it left {os.listdir(folder)}")


if __name__ == "__main__":
    sys.exit(run_case(globals(), lambda binary, resources: [functools.partial(Game, launch(binary), resources)]))
