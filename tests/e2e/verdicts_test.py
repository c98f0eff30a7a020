"""What a case of the harness comes to (player.run_case), with the line it says so in: passed, failed, or
undetermined where the machine kept it from telling. A gap in a game's recording makes only a check of what that
recording holds undetermined; any other check that fails fails the case.

Usage: verdicts_test.py
"""

import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest
import unittest.mock

import player
from player import SETTINGS_FILE, SETTINGS_NOTICE, Game, SoundServer, Undetermined, check, check_hud, run_case


@contextlib.contextmanager
def game_with_gaps(underruns):
    """A game as a case has it in its `with` block, never started, whose sound server's log tells of its stream
    running dry so many times: the harness finds the gaps in its recording as it does after a real game."""
    game = Game(["true"])
    server = object.__new__(SoundServer)
    server.server = server.recorder = None
    server.log = os.path.join(game.rig, "pulse.log")
    with open(server.log, "w") as log:
        log.write("(   4.020|   0.001) D: [pulseaudio] protocol-native.c: Implicit underrun of 'KWEL Pebblor'\n"
                  * underruns)
    game.sound_server = server
    try:
        yield game
    except BaseException as error:
        game.__exit__(type(error), error, None)
        raise
    else:
        game.__exit__(None, None, None)
    finally:
        shutil.rmtree(game.top, ignore_errors=True)


class Screen:
    """A screenshot whose HUD reads as given."""

    def __init__(self, hud):
        self.readings = hud

    def hud(self, label):
        return self.readings[label]


SCREEN = Screen({"Lives": "Lives:4", "Score": "Score:0", "Record": "Record:0"})


def passes():
    """Nothing wrong."""
    with game_with_gaps(3):
        check_hud(SCREEN, lives=4)


def wrong_hud():
    """A HUD text that is not the one expected, in a game whose recording has gaps."""
    with game_with_gaps(3):
        check_hud(SCREEN, lives=5)


def wrong_record_file():
    """A record file that does not hold what it should, in a game whose recording has gaps."""
    with game_with_gaps(3) as game:
        with open(os.path.join(game.folder, SETTINGS_FILE), "w") as f:
            f.write("500\n800\n60\n" + SETTINGS_NOTICE)
        check(game.settings().startswith("500\n800\n100\n"), f"the record file holds {game.settings()[:11]!r}")


def not_heard_in(game):
    game.check_heard(False, "heard [(0.30, 'start-up')]: no step")


def unheard_with_gaps():
    """A cue not heard, in a game whose recording has gaps."""
    with game_with_gaps(3) as game:
        not_heard_in(game)


def unheard_without_gaps():
    """A cue not heard, in a game whose recording has none."""
    with game_with_gaps(0) as game:
        not_heard_in(game)


def never_heard():
    """A cue waited for that never came, in a game whose recording has gaps."""
    with game_with_gaps(2) as game:
        game.wait_to_hear(lambda: [], bool, 0.05, "a step of the barrier")


def unheard_in_another_game():
    """A cue not heard in one game, while the recording of another game of the case has gaps."""
    with game_with_gaps(0) as game:
        with game_with_gaps(3):
            pass
        not_heard_in(game)


def too_late():
    """A moment the harness came too late for."""
    raise Undetermined("M came too late to tell a cut from the jingle's end")


def game_without_programs():
    """A game started where none of the programs the harness runs is installed."""
    os.environ["PATH"] = os.path.join(tempfile.gettempdir(), "kwel-no-such-folder")
    with Game(["true"]):
        pass


def library_missing():
    """A library that the harness loads is not installed."""
    player.load_library("kwel-no-such-library")


# Each row: the case, the exit code it must end with, what its last line must say, and whether it says nothing
# else after the case's own description.
ROWS = [
    (passes, 0, r"passed in \d+\.\d s", True),
    (wrong_hud, 1, r"FAILED after \d+\.\d s: the HUD shows 'Lives:4', not Lives:5", False),
    (wrong_record_file, 1, r"FAILED after \d+\.\d s: the record file holds '500\\n800\\n60\\n'", False),
    (unheard_with_gaps, player.UNDETERMINED,
     r"a_case UNDETERMINED after \d+\.\d s: the game's sound came too late for its sound server 3 times, so its"
     r" recording has gaps; a check of what it heard could not tell: heard \[\(0.30, 'start-up'\)\]: no step", False),
    (never_heard, player.UNDETERMINED,
     r"a_case UNDETERMINED after \d+\.\d s: the game's sound came too late for its sound server 2 times, so its"
     r" recording has gaps; a check of what it heard could not tell: a step of the barrier: after 0.05 s still \[\]",
     False),
    (unheard_without_gaps, 1, r"FAILED after \d+\.\d s: heard \[\(0.30, 'start-up'\)\]: no step", False),
    (unheard_in_another_game, 1, r"FAILED after \d+\.\d s: heard \[\(0.30, 'start-up'\)\]: no step", False),
    (too_late, player.UNDETERMINED,
     r"a_case UNDETERMINED after \d+\.\d s: M came too late to tell a cut from the jingle's end", True),
    (game_without_programs, 1, r"missing tool: Xvfb \(install it with \./scripts/setup\.sh linux\)", True),
    (library_missing, 1, r"missing tool: libkwel-no-such-library \(install it with \./scripts/setup\.sh linux\)",
     True),
]


class Verdicts(unittest.TestCase):
    def run_alone(self, case):
        """(exit code, lines said) of run_case running the case as a test's command line names it, with the
        games' folders in a temporary folder of its own, which must be empty after it, and the environment as it
        was after it."""
        player.GAPS_IN_RECORDINGS.clear()
        said = io.StringIO()
        with tempfile.TemporaryDirectory() as games:
            with contextlib.redirect_stdout(said), unittest.mock.patch.object(sys, "argv", ["a_test.py", "a_case"]), \
                    unittest.mock.patch.object(tempfile, "tempdir", games), unittest.mock.patch.dict(os.environ):
                code = run_case({"case_a_case": case})
            self.assertEqual(os.listdir(games), [], "the case left its game's folder")
        return code, said.getvalue().splitlines()

    def test_each_case_ends_as_its_checks_allow_and_says_why(self):
        for case, code, last_line, alone in ROWS:
            with self.subTest(case.__doc__):
                ended, said = self.run_alone(case)
                self.assertEqual(ended, code, said)
                self.assertRegex(said[-1], "^" + last_line + "$", said)
                if alone:
                    self.assertEqual(len(said), 2, said)

    def test_a_file_missing_is_no_missing_tool(self):
        def case():
            """A file that the harness reads is not there."""
            open(os.path.join(tempfile.gettempdir(), "kwel-no-such-folder", "facts.json"))

        with self.assertRaises(FileNotFoundError):
            self.run_alone(case)


if __name__ == "__main__":
    unittest.main()
