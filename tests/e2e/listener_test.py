"""The play tests' listener, on recordings made up here from the game's own sound files: each must be heard as
the cues it was made of, each where it began (to a couple of samples: a cue sounding with it sways where it is
placed), and as nothing else.

Usage: listener_test.py
"""

import array
import os
import tempfile
import unittest

from player import SOURCE_DIR, SoundServer, Listener

RATE = SoundServer.RATE


def sounding(cue, at, heard=None, silent=()):
    """A cue as the game plays it into a recording: begun at `at` seconds (a few samples past a block, as a mixer
    starts it anywhere), cut off after `heard` seconds of it, and held silent for `silent[1]` seconds after
    `silent[0]` seconds of it, as a pause holds it before its rest plays on. The seconds it must be found at,
    and the pieces of its sound that reach the recording: (sample of the recording, first sample, end)."""
    start = round(at * RATE) + 7

    def pieces(length):
        end = length if heard is None else round(heard * RATE)
        if not silent:
            return [(start, 0, end)]
        held, rest = round(silent[0] * RATE), round(silent[1] * RATE)
        return [(start, 0, held), (start + held + rest, held, end)]

    return cue, start / RATE, pieces


# Each row: what it is, and the cues sounding in a recording of so many seconds.
ROWS = [(f"{cue} whole", 2.0, [sounding(cue, 0.3)]) for cue in ("start-up", "step", "pass", "hit", "zapp", "catch")]
ROWS += [
    ("start-up cut just after its start", 2.0, [sounding("start-up", 0.3, heard=0.03)]),
    ("start-up cut in its middle", 2.0, [sounding("start-up", 0.3, heard=0.32)]),
    ("start-up cut near its end", 2.0, [sounding("start-up", 0.3, heard=1.1)]),
    ("zapp cut just after its start", 1.5, [sounding("zapp", 0.3, heard=0.03)]),
    ("pass cut in its middle", 1.5, [sounding("pass", 0.3, heard=0.2)]),
    ("catch cut near its end", 1.5, [sounding("catch", 0.3, heard=0.5)]),
    ("pass begun while start-up sounds", 2.0, [sounding("start-up", 0.3), sounding("pass", 0.6)]),
    ("step begun while hit sounds", 1.5, [sounding("hit", 0.3), sounding("step", 0.34)]),
    ("start-up cut, pass a frame after", 2.0, [sounding("start-up", 0.3, heard=0.32), sounding("pass", 0.637)]),
    ("catch cut, step a frame after", 1.5, [sounding("catch", 0.3, heard=0.2), sounding("step", 0.517)]),
    ("start-up held silent in its middle", 3.0, [sounding("start-up", 0.3, silent=(0.4, 1.0))]),
    ("pass held silent just after its start", 2.0, [sounding("pass", 0.3, silent=(0.05, 0.6))]),
    ("start-up held silent, step as it plays on", 3.0,
     [sounding("start-up", 0.3, silent=(0.4, 1.0)), sounding("step", 1.71)]),
    ("start-up still sounding as the recording ends", 0.8, [sounding("start-up", 0.3)]),
    ("silence only", 2.0, []),
]


class Recordings(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.listener = Listener(os.path.join(SOURCE_DIR, "resources"))
        cls.folder = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def record(self, seconds, cues):
        """A sound server's raw recording of so many seconds with the cues' pieces added in, as far as it goes."""
        samples = array.array("f", bytes(4 * round(seconds * RATE)))
        for cue, _, pieces in cues:
            sound = self.listener.sounds[cue]
            for at, first, end in pieces(len(sound)):
                for i in range(first, min(end, first + len(samples) - at)):
                    samples[at + i - first] += sound[i]
        path = os.path.join(self.folder.name, "recording.raw")
        with open(path, "wb") as f:
            samples.tofile(f)
        return path

    def test_each_cue_is_found_once_where_it_began_and_nothing_else(self):
        for what, seconds, cues in ROWS:
            with self.subTest(what):
                found = self.listener.cues(self.record(seconds, cues))
                expected = sorted((at, cue) for cue, at, _ in cues)
                self.assertEqual([name for _, name in found], [name for _, name in expected], f"heard {found}")
                for (heard_at, _), (began, _) in zip(found, expected):
                    self.assertAlmostEqual(heard_at, began, delta=2 / RATE, msg=f"heard {found}")


if __name__ == "__main__":
    unittest.main()
