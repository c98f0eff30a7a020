"""The shipped binary, started as a player starts it: its window, its quitting, damaged assets, a session under
valgrind's memcheck, and the installed game started through its launcher.

Usage: binary_test.py GAME_BINARY RESOURCES_FOLDER CASE
       binary_test.py INSTALLED_LAUNCHER installed_launcher
(CASE is the name of a case_ function below without its prefix.)
"""

import glob
import os
import sys
import time

from player import DEADLINE, SETTINGS_FILE, Failure, Game, check, launch, read_asset_table, run_case, start_playing
from player import MISSING_FONT_TEXT, wait_for


def case_opens_window_and_quits_on_escape(binary, resources):
    """A 500 x 800 window titled "KWEL Pebblor"; ESC quits with exit code 0. In the sanitized build this is the
    real binary's run under the sanitizers."""
    with Game(launch(binary), resources, sound="null") as game:
        window = game.find_window(timeout=30)
        size = game.geometry(window)[2:]
        check(size == (500, 800), f"the window is {size[0]} x {size[1]}, not 500 x 800")
        code = game.quit_with_escape(window)
        check(code == 0, f"exit code {code}, not 0")


# --- damaged assets: the right notice, one wait at most, exit code 0 --------


def cut_in_half(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[: len(data) // 2])


def as_text(path):
    with open(path, "w") as f:
        f.write("Some text saved under the name of an asset.\n")


def empty(path):
    open(path, "w").close()


# How each of the eleven sounds and pictures is spoilt.
SPOILT = {
    "startSound": os.remove, "zapp": os.remove,
    "stepSound": empty, "background": empty,
    "passSound": cut_in_half, "hitSound": cut_in_half, "foot": cut_in_half,
    "zappSound": as_text, "catchSound": as_text, "orthotic": as_text, "barb": as_text,
}


def damaged_game(binary, resources, font=None, sounds_and_pictures=False):
    """The game with its font spoilt by `font` and, if asked, every sound and picture spoilt."""
    assets = read_asset_table()
    check(set(SPOILT) == set(assets) - {"font"}, f"the damaged assets are {sorted(SPOILT)}, not all but the font")
    game = Game(launch(binary), resources, sound="null")
    spoil = dict(SPOILT if sounds_and_pictures else {}, **({"font": font} if font else {}))
    for name, how in spoil.items():
        how(os.path.join(game.folder, "resources", assets[name]))
    return game


def warning_box_then_end(game):
    """The warning box stays up until it is dismissed; then the game ends at once, with exit code 0."""
    with game:
        game.dismiss_warning_box(game.find_window("Error", timeout=DEADLINE), within=3)
        with open(game.output, errors="replace") as f:
            said = f.read()
        check(MISSING_FONT_TEXT in said, f"the box's text is not on stderr: {said!r}")


def case_font_cut_in_half(binary, resources):
    """The font cut in half: the warning box; once it is dismissed the game ends at once."""
    warning_box_then_end(damaged_game(binary, resources, font=cut_in_half))


def case_everything_damaged(binary, resources):
    """All twelve assets damaged: the warning box, and no wait after it."""
    warning_box_then_end(damaged_game(binary, resources, font=as_text, sounds_and_pictures=True))


def case_sounds_and_pictures_damaged(binary, resources):
    """All eleven sounds and pictures spoilt in four ways: the missing-files screen shows once, for 5 seconds,
    and the game ends with exit code 0."""
    with damaged_game(binary, resources, sounds_and_pictures=True) as game:
        # The notice shows in the game's window as soon as it is made, so it stands from a while before the
        # window is seen to the end.
        shown = game.find_window(timeout=DEADLINE)
        seen = time.monotonic()
        code = game.wait_exit(DEADLINE)
        check(code == 0, f"exit code {code}, not 0")
        took, stood = game.ended - game.started, game.ended - seen
        # One 5-second notice, not one for each of the eleven files.
        check(took >= 4.9 and stood < 10, f"ended {took:.1f} s after it started and {stood:.1f} s after window"
                                           f" {shown} was seen, not after one 5-second notice")
        print(f"missing-files screen once, ended after {took:.1f} s with exit code 0")


# --- under valgrind ---------------------------------------------------------


def case_under_memcheck(binary, resources):
    """A short real session under valgrind's memcheck: the start screen, SPACE, a resize, a few seconds of play
    holding Down, ESC. Any invalid read or write, use of uninitialised memory or definitely lost block fails it."""
    game = Game(["valgrind"], resources, sound="null")
    report = os.path.join(game.top, "valgrind.log")
    game.command += ["--tool=memcheck", "--error-exitcode=99", "--leak-check=full", "--show-leak-kinds=definite",
                     "--errors-for-leak-kinds=definite", "--num-callers=40", f"--log-file={report}", binary]
    # Mesa unloads its GL driver when the game's window closes, before the leak check at exit; the blocks the
    # driver still holds then look definitely lost, from code that is no longer there to name. Preloading the
    # driver keeps it mapped, so those blocks are seen as the driver's and only real leaks are reported.
    # Nothing is suppressed.
    drivers = glob.glob("/usr/lib/*/dri/swrast_dri.so") + glob.glob("/usr/lib*/dri/swrast_dri.so")
    game.env["LD_PRELOAD"] = ":".join(drivers[:1] + [os.environ.get("LD_PRELOAD", "")]).strip(":")
    try:
        with game:
            play_under_memcheck(game)
            with open(report, errors="replace") as f:
                said = f.read()
            check("ERROR SUMMARY: 0 errors" in said, "memcheck found errors")
    except Failure as failure:
        with open(report, errors="replace") as f:
            raise Failure(f"{failure}\n--- valgrind's report:\n{f.read()}") from None
    for line in said.splitlines():
        if "definitely lost" in line or "ERROR SUMMARY" in line:
            print(line.partition("== ")[2].strip())


def play_under_memcheck(game):
    # Under valgrind the game starts in about ten seconds on an idle machine, and took 82 seconds on two cores
    # shared by sixteen busy processes; a game that hangs fails in a few minutes, not in a quarter of an hour.
    window = game.find_window(timeout=180)
    print(f"window after {time.monotonic() - game.started:.0f} s")

    # Frames are slow under valgrind: SPACE and ESC are held until the game has seen them.
    start_playing(game, window, timeout=180)

    # A resize is saved in the frame that handles it: the file shows that the frame loop runs.
    resized = time.monotonic()
    game.x("xdotool", "windowsize", str(window), "400", "640")
    wait_for(saved_size(game.folder), lambda size: size == ["400", "640"], 60, "the resize to 400 x 640 saved",
             pause=0.25)
    print(f"resize saved after {time.monotonic() - resized:.0f} s")

    game.hold("Down", 6)
    code = game.quit_with_escape(window, timeout=180)
    check(code != 99, "memcheck found errors")
    check(code == 0, f"exit code {code}, not 0")


def saved_size(folder):
    """What the settings file in the folder says of the window's size: [width, height], or None while there is
    no file."""

    def read():
        try:
            with open(os.path.join(folder, SETTINGS_FILE)) as f:
                return f.read().split("\n")[:2]
        except FileNotFoundError:
            return None

    return read


# --- installed ----------------------------------------------------------------


def case_installed_launcher(launcher):
    """The installed game started through its launcher from another folder, as a player with a home of their
    own: the launcher gives way to the game, which runs in the player's folder with the resources linked in,
    saves its record there and quits on ESC."""
    usr = os.path.dirname(os.path.dirname(launcher))
    data = os.path.realpath(os.path.join(usr, "share", "games", "kwel-pebblor"))
    game = Game([launcher], sound="null")
    game.env["XDG_DATA_HOME"] = os.path.join(game.home, "data")
    folder = os.path.join(game.home, "data", "kwel-pebblor")
    with game:
        window = game.find_window()
        pid = game.process.pid
        check(os.readlink(f"/proc/{pid}/exe") == os.path.join(usr, "libexec", "kwel-pebblor", "kwel-pebblor"),
              "the launcher did not exec the installed game")
        check(os.readlink(f"/proc/{pid}/cwd") == folder, f"the game runs in {os.readlink(f'/proc/{pid}/cwd')}")
        check(os.readlink(os.path.join(folder, "resources")) == data, f"resources does not link to {data}")

        # A resize makes the game save its settings and record, beginning with the new width: they must land
        # in the player's folder, not in the one the game was started from.
        game.x("xdotool", "windowsize", str(window), "600", "960")
        wait_for(saved_size(folder), lambda size: size and size[0] == "600", DEADLINE,
                 f"the record file saved in {folder}")
        check(not os.path.exists(os.path.join(game.folder, SETTINGS_FILE)),
              "the record went into the folder the game was started from")

        code = game.quit_with_escape(window)
        check(code == 0, f"exit code {code}, not 0")


if __name__ == "__main__":
    sys.exit(run_case(globals()))
