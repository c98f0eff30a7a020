"""What a player does to the shipped game and what they see and hear of it.

Each Game runs the real binary in a fresh folder of its own, on an X server
of its own (xserver.py) and with a sound server of its own (PulseAudio)
that records everything the game plays into a file. The player presses real keys
(xdotool), looks at the window (xwininfo, xprop, ImageMagick's import, OCR
with tesseract) and listens to the recording, in which the game's cues are
found by their sound.
"""

import array
import collections
import contextlib
import ctypes
import ctypes.util
import difflib
import functools
import json
import math
import operator
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from xserver import XServer, end_with_parent

SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# What the tests expect of the game, written once for these and the GoogleTest suites alike, never taken from
# the game: its window's title and its settings file's name (the harness finds the window and the file by them,
# and so checks them too), the tint palette, the lines after the window's size and the record in the settings
# file, the game's texts, and the sound each cue plays.
with open(os.path.join(SOURCE_DIR, "tests", "support", "expected.json")) as expected:
    EXPECTED = json.load(expected)
TITLE = EXPECTED["windowTitle"]
SETTINGS_FILE = EXPECTED["settingsFile"]
SETTINGS_NOTICE = "".join(line + "\n" for line in EXPECTED["settingsNotice"])
# The game's texts: the help's lines that have words, the missing-files notice, the missing-font box's text and the
# pause notice's lines.
HELP_LINES = [line for line in EXPECTED["helpLines"] if line]
MISSING_FILES_TEXT = "\n".join(EXPECTED["missingFilesLines"])
MISSING_FONT_TEXT = "\n".join(EXPECTED["missingFilesLines"] + [EXPECTED["missingFontLine"]])
PAUSE_LINES = EXPECTED["pauseLines"]
# The cues, by the sound file each one plays, in the resources folder.
CUE_SOUNDS = EXPECTED["cueSounds"]


# --- where the game draws what it shows, as its own tables say -------------


@functools.cache
def game_facts():
    """What the build wrote of the game's own tables for the harness (tests/e2e/facts.cpp): the files the game
    loads, and where it draws what it shows in pixels of its field. CTest names the file in KWEL_FACTS."""
    path = os.environ.get("KWEL_FACTS", "")
    check(os.path.isfile(path), f"KWEL_FACTS names no facts file ({path!r}): run this case through CTest")
    with open(path) as f:
        return json.load(f)


def read_asset_table():
    """The game's asset files by the names of its table, each relative to the resources folder:
    {"startSound": "sound/KWELGSND1.wav", ...}."""
    return {name: os.path.relpath(path, "./resources") for name, path in game_facts()["assets"].items()}


def field_size():
    field = game_facts()["field"]
    return field["width"], field["height"]


def start_sprite(name):
    """(left, top, width, height) of a sprite of the start screen ("foot", "rightBarb", "targetOrthotic"...)."""
    sprite = game_facts()["startScreen"][name]
    return sprite["left"], sprite["top"], sprite["width"], sprite["height"]


def start_gap():
    """The x of the centre of the barrier's gap on the start screen."""
    return game_facts()["startScreen"]["gap"]["x"]


# The boxes a player reads the texts in: each as many line heights deep as the text has lines, a line height
# being 1.4 times the text's size (the font's spacing and some), with 5 pixels to spare above.
LINE_HEIGHT = 1.4


def hud_top():
    """The top of the HUD's texts, along the bottom of the field."""
    return game_facts()["texts"]["lives"]["y"]


def hud_box(label):
    """The box a HUD text ("Lives", "Score" or "Record") is read in: the HUD's row split between its texts, each
    from 3 pixels left of it (the first from the field's left edge) to where the next one's begins."""
    texts = game_facts()["texts"]
    width, height = field_size()
    row = sorted(("Lives", "Score", "Record"), key=lambda name: texts[name.lower()]["x"])
    lefts = [0] + [int(texts[name.lower()]["x"] - 3) for name in row[1:]] + [width]
    i = row.index(label)
    return lefts[i], int(hud_top() - 5), lefts[i + 1], height


def hud_band():
    """The HUD's row across the whole field, with room above its texts."""
    width, height = field_size()
    return 0, int(hud_top() - 10), width, height


def above_hud():
    """The field above the HUD's row, where the foot and the barrier are to be seen without its letters."""
    return 0, 0, field_size()[0], int(hud_top() - 10)


def text_box(name):
    """The box a text of the game's ("help", "missingFiles") is read in: from 10 pixels left of it to the field's
    right edge."""
    text = game_facts()["texts"][name]
    top, depth = text["y"] - 5, text["lines"] * text["size"] * LINE_HEIGHT + 5
    return int(text["x"] - 10), int(top), field_size()[0], int(top + depth)


def pause_notice_box():
    """The box the pause notice is read in: its lines stand centred across the field around its middle, so
    60 pixels in from either edge, with 5 pixels to spare above and below."""
    notice = game_facts()["texts"]["pauseNotice"]
    half = (notice["lines"] * notice["size"] * LINE_HEIGHT + 10) / 2
    width = field_size()[0]
    return 60, int(notice["middle"] - half), width - 60, int(notice["middle"] + half)


def launch(binary):
    """The command that starts the game: through KWEL_LAUNCHER when the build wants one (a sanitizer check)."""
    launcher = os.environ.get("KWEL_LAUNCHER")
    return [launcher, binary] if launcher else [binary]


class Failure(AssertionError):
    pass


class NotHeard(Failure):
    """A failed check of what a game's recording holds (Game.check_heard, Game.wait_to_hear): the cues found in
    it, its sound. Where that recording has gaps, the sound the game played there is lost, and the case cannot
    tell whether the game did right."""

    def __init__(self, message, recording):
        super().__init__(message)
        self.recording = recording


class MissingTool(Exception):
    """A program or library that the harness uses is not installed: the case fails with one line that names it and
    the set-up that installs it."""

    def __init__(self, tool, setup="linux"):
        super().__init__(f"missing tool: {tool} (install it with ./scripts/setup.sh {setup})")


def missing_tool(error):
    """The MissingTool that an error stands for, or None: a program run by its name alone that is in no folder of
    PATH."""
    if isinstance(error, MissingTool):
        return error
    program = isinstance(error, FileNotFoundError) and error.filename
    if program and os.sep not in str(program) and not shutil.which(program):
        return MissingTool(program)
    return None


def load_library(name):
    """A C library by its name without lib ("Xtst"), loaded."""
    path = ctypes.util.find_library(name)
    if not path:
        raise MissingTool(f"lib{name}")
    return ctypes.CDLL(path)


class Undetermined(Exception):
    """A case that could not tell here whether the game did right: the machine was too slow for what the case
    needs of it. The case says so, and CTest shows it as skipped, not passed."""


# The exit code of a case that could not tell (CTest's SKIP_RETURN_CODE).
UNDETERMINED = 77

# What the games of this case lost of their sound on the way to their recordings, by recording: why a check
# of what one of them holds could not tell.
GAPS_IN_RECORDINGS = {}

# How long a case waits for something the game is to do before it fails: long enough for a game on a machine
# busy with other tests, short enough that a game that never does it fails in a while.
DEADLINE = 30


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(observe, accept, timeout, what, pause=0.1, failure=Failure):
    """Observes until accept(observation) holds; returns that observation. Raises failure(message) if it does not
    within the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        seen = observe()
        if accept(seen):
            return seen
        if time.monotonic() > deadline:
            raise failure(f"{what}: after {timeout} s still {seen!r}")
        time.sleep(pause)


def run_case(cases, arguments=lambda *given: given):
    """A test file's main: runs the case named last on the command line (a case_ function of `cases`,
    without its prefix) with what `arguments` makes of the arguments before it. 0 if it passed."""
    *given, name = sys.argv[1:]
    case = cases[f"case_{name}"]
    print(f"{name}: {case.__doc__}")
    began = time.monotonic()
    try:
        case(*arguments(*given))
    except Failure as failure:
        # Only a check of what a recording holds can owe its failure to a gap in that recording.
        gaps = GAPS_IN_RECORDINGS.get(failure.recording) if isinstance(failure, NotHeard) else None
        if gaps:
            print(f"{name} UNDETERMINED after {time.monotonic() - began:.1f} s: {gaps}; a check of what it heard"
                  f" could not tell: {failure}")
            return UNDETERMINED
        print(f"FAILED after {time.monotonic() - began:.1f} s: {failure}")
        return 1
    except Undetermined as reason:
        print(f"{name} UNDETERMINED after {time.monotonic() - began:.1f} s: {reason}")
        return UNDETERMINED
    except (MissingTool, FileNotFoundError) as error:
        missing = missing_tool(error)
        if not missing:
            raise
        print(missing)
        return 1
    print(f"passed in {time.monotonic() - began:.1f} s")
    return 0


# --- the colours of the pictures, as their sources in art/ give them ---------


def art_colour(picture, part):
    """(r, g, b) of the fill of the part of a picture's source (art/PICTURE.svg) with the id given."""
    source = os.path.join(SOURCE_DIR, "art", picture + ".svg")
    element = next((e for e in ElementTree.parse(source).iter() if e.get("id") == part), None)
    check(element is not None, f"{source} has no part with the id {part!r}")
    fill = element.get("fill", "")
    check(re.fullmatch(r"#[0-9a-fA-F]{6}", fill), f"the {part!r} of {source} is filled with {fill!r}, not #rrggbb")
    return tuple(int(fill[i : i + 2], 16) for i in (1, 3, 5))


def colour_range(colour, below, above):
    """(least, most): the channel values from `below` under each of colour's to `above` over it, within 0..255."""
    return (tuple(max(0, c - d) for c, d in zip(colour, below)), tuple(min(255, c + d) for c, d in zip(colour, above)))


def tinted(colour, tint):
    """A colour as the game draws it tinted: each channel multiplied."""
    return tuple(c * t // 255 for c, t in zip(colour, tint))


# The foot's skin, shaded darker at its sides and lighter along its ridge.
SKIN = colour_range(art_colour("foot", "skin-colour"), (24, 33, 31), (0, 30, 52))
# The steel rail along the upper edge of each barb's beam, and the yellow of the hazard stripes beside it.
RAIL = colour_range(art_colour("barb", "rail"), (20, 20, 20), (20, 20, 20))
STRIPE = colour_range(art_colour("barb", "stripe"), (43, 43, 43), (43, 43, 43))


def target_colours(caught):
    """The colours of the target orthotic after so many catches in a game: its surface in the tint of the
    palette, from three fifths of it (its shading) to 70 over it (the grey of its outline and stitching)."""
    palette = EXPECTED["palette"]
    surface = tinted(art_colour("orthotic", "surface"), palette[caught % len(palette)])
    return colour_range(surface, tuple(c * 2 // 5 for c in surface), (70, 70, 70))


# --- inks: how strongly a pixel belongs to a text of some colour, 0 to 255 ---


def cyan_ink(r, g, b):
    return (min(g, b) - r) * 2


def red_ink(r, g, b):
    return (r - max(g, b)) * 2


def white_ink(r, g, b):
    return (min(r, g, b) - 90) * 255 // 165


def dark_ink(r, g, b):
    return 255 - max(r, g, b)


def alphanumeric(text):
    return "".join(c for c in text.lower() if c.isalnum())


# How alike a text read by OCR must be to the words expected. OCR slips on a letter now and then, the more so
# in a font a machine has that another lacks; words that are not the ones expected stay far below this.
LIKENESS = 0.85


def likeness(expected, text):
    """How alike the words expected are to the part of a text read by OCR that is most like them, 0 to 1:
    letters and digits alone, case aside (OCR's spaces and marks vary most)."""
    wanted, read = alphanumeric(expected), alphanumeric(text)
    spans = {read[i : i + n] for n in range(max(1, len(wanted) - 2), len(wanted) + 3)
             for i in range(max(1, len(read) - n + 1))}
    return max(difflib.SequenceMatcher(None, wanted, span, autojunk=False).ratio() for span in spans)


def reads_as(expected, text):
    """Whether a text read by OCR holds the words expected, allowing its usual slips."""
    return likeness(expected, text) >= LIKENESS


def hud_reading(label, text):
    """"Lives:5" when `text` (no spaces) is the HUD text `label` with a number, allowing OCR's usual slips
    with this font: the colon before a narrow digit read as nothing or as one or two other marks, O for 0;
    None when it is not."""
    number = re.fullmatch(re.escape(label) + r"[:;.'‘’]{0,2}(-?[\dO]+)", text)
    return f"{label}:{number[1].replace('O', '0')}" if number else None


def ocr(image, *options):
    """What tesseract reads in a PGM or PPM image, lines as it found them."""
    # One OCR thread: on a busy two-core machine its spinning threads only slow it down.
    result = subprocess.run(
        ["tesseract", "stdin", "stdout", *options],
        input=image,
        capture_output=True,
        timeout=60,
        env=dict(os.environ, OMP_THREAD_LIMIT="1"),
        check=True,
    )
    return result.stdout.decode()


class Picture:
    """A screenshot: 8-bit RGB rows."""

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        check(header, "the screenshot is not an 8-bit PPM")
        self.width, self.height = int(header[1]), int(header[2])
        self.pixels = ppm[header.end() :]

    def __repr__(self):
        return f"<screenshot {self.width} x {self.height}>"

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i : i + 3])

    def points(self, box, accept):
        x0, y0, x1, y1 = box
        return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if accept(*self.rgb(x, y))]

    def region(self, box):
        x0, y0, x1, y1 = box
        return b"".join(self.pixels[(y * self.width + x0) * 3 : (y * self.width + x1) * 3] for y in range(y0, y1))

    def within(self, box, low, high):
        """The points of box whose red, green and blue each lie within low..high (inclusive).

        Quick enough to steer by: the test of each channel is a byte translation
        and the three are joined as one big integer, all of it done in C.
        """
        x0, y0, x1, y1 = box
        region = self.region(box)
        inside = -1
        for channel in range(3):
            table = bytes(int(low[channel] <= value <= high[channel]) for value in range(256))
            inside &= int.from_bytes(region[channel::3].translate(table), "little")
        mask = inside.to_bytes(len(region) // 3, "little")
        width, found = x1 - x0, []
        at = mask.find(1)
        while at != -1:
            found.append((x0 + at % width, y0 + at // width))
            at = mask.find(1, at + 1)
        return found

    def read(self, box, ink, lines=1, scale=3):
        """The text drawn in box, read by OCR from the pixels of the given ink."""
        pad = 12
        x0, y0, x1, y1 = box
        width = (x1 - x0) * scale + 2 * pad
        blank = b"\xff" * width
        rows = [blank] * pad
        for y in range(y0, y1):
            row = bytearray(b"\xff" * pad)
            for x in range(x0, x1):
                row += bytes([255 - max(0, min(255, ink(*self.rgb(x, y))))]) * scale
            row += b"\xff" * pad
            rows += [bytes(row)] * scale
        rows += [blank] * pad
        pgm = b"P5\n%d %d\n255\n" % (width, len(rows)) + b"".join(rows)
        return " ".join(ocr(pgm, "--psm", "7" if lines == 1 else "6").split())

    def read_all(self):
        """Every line of text in the whole picture as it is, read by OCR as a person would try it first:
        no box cut out, no ink picked, tesseract finding the lines itself."""
        ppm = b"P6\n%d %d\n255\n" % (self.width, self.height) + self.pixels
        return [line for line in ocr(ppm).splitlines() if line.strip()]

    def hud(self, label, ink=None):
        """What a HUD text says, without spaces: "Lives:5". The ink is cyan unless given."""
        # A small text may be misread at one size and read well at another.
        for scale in (3, 4, 2):
            text = self.read(hud_box(label), ink or cyan_ink, scale=scale).replace(" ", "")
            reading = hud_reading(label, text)
            if reading:
                return reading
        return text

    def help_text_shown(self):
        # The help text is the only white in its box; a thousand pixels is a fraction of one line.
        return len(self.within(text_box("help"), (245, 245, 245), (255, 255, 255))) > 1000

    def foot(self):
        """The centre of the foot's skin, or None."""
        skin = self.within(above_hud(), *SKIN)
        if len(skin) < 200:
            return None
        return (sum(x for x, _ in skin) / len(skin), sum(y for _, y in skin) / len(skin))

    def barrier_row(self):
        """The row where the barbs' yellow hazard stripe begins, or None."""
        yellow = collections.Counter(y for _, y in self.within(above_hud(), *STRIPE))
        return min((y for y, count in yellow.items() if count >= 20), default=None)


# --- the recording -------------------------------------------------------


def read_wave(path):
    """(rate, samples as floats) of a mono float or 16-bit WAV file; a file still being written reads to its end."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:4] == b"RIFF" and data[8:12] == b"WAVE", f"{path} is not a WAV file")
    position, rate, bits = 12, None, None
    while position + 8 <= len(data):
        kind, size = data[position : position + 4], struct.unpack("<I", data[position + 4 : position + 8])[0]
        body = data[position + 8 :]
        if kind == b"fmt ":
            _, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            check(channels == 1, f"{path} has {channels} channels, not one")
        elif kind == b"data":
            # Until the writer closes the file its sizes are placeholders.
            body = body if size == 0xFFFFFFFF else body[:size]
            samples = array.array("f" if bits == 32 else "h")
            samples.frombytes(body[: len(body) // samples.itemsize * samples.itemsize])
            if bits != 32:
                samples = array.array("f", (s / 32768 for s in samples))
            return rate, samples
        position += 8 + size + (size & 1)
    raise Failure(f"{path} has no sound data")


def read_recording(path):
    """(rate, samples as floats) of a recording: a WAV file, or a sound server's raw one (mono float at the
    server's rate); a file still being written reads to its end."""
    if not path.endswith(".raw"):
        return read_wave(path)
    with open(path, "rb") as f:
        data = f.read()
    samples = array.array("f")
    samples.frombytes(data[: len(data) // samples.itemsize * samples.itemsize])
    return SoundServer.RATE, samples


def dot(a, b):
    """The sum of the products of two sequences' numbers, pair by pair: of the same length, as math.sumprod has
    them."""
    if len(a) != len(b):
        raise ValueError(f"a dot product of {len(a)} numbers with {len(b)}")
    return sum(map(operator.mul, a, b))


if hasattr(math, "sumprod"):  # Python 3.12 and later, in C
    dot = math.sumprod  # noqa: F811


class Listener:
    """Finds the game's cues in a recording by matching its onsets against the cues' own sounds.

    The game's sound is set up (see Game) so that a cue reaches the recording
    nearly sample for sample, though at whatever sample the mixer and the
    sound server happen to start it, and overlapping cues add up. At each
    onset every cue is placed by its own first loud sample on the onset's,
    then moved to where it matches best within a few dozen samples either
    side. Each cue found is taken out of the recording, at the gain it was
    heard at, before looking further: a cue that starts with another or while
    another still sounds is found too. A cue is taken out only as far as the
    recording follows it: M cuts a cue off, and a pause (or a gap in the
    recording) holds it and plays its rest later. The rest of a cue cut off
    is tried at every later onset, as the cues are, and where it sounds it is
    taken out there, and is no new cue.
    """

    BLOCK = 32  # samples per energy block
    LOUD = 0.01**2  # least mean square of a block that can begin a cue
    RISE = 16  # an onset block is this many times louder than the 256 samples before it
    SPAN = 4  # blocks from the one before an onset in which its first loud sample is looked for
    EDGE = 0.02  # the least sample that counts as heard where a cue begins
    SLACK = 48  # samples either side of the first loud sample's placement that are tried
    # And for the first cue of a recording, every cue tried: the stream that starts with it may lose its first
    # few dozen samples.
    FIRST_SLACK = 256
    LIKELY = 3  # cues tried at each later onset, those likeliest there
    GLANCE = 512  # samples compared to place a cue
    SWAY = 4  # samples either side of the glance's placement that are tried over the window
    WINDOW = 2048  # samples compared to name it
    MATCH = 0.6  # least correlation of a cue with what sounds where it is placed, over the window
    CLOSE = 0.95  # or over a glance, when another cue begins within the window
    FULL = 0.25  # a cue heard this near its own gain is taken out at its own gain
    # A cue heard at less than this gain is what a cue taken out a sample from where it began leaves: taken out
    # too, but no cue.
    FAINT = 0.5
    # Samples past the point where taking a cue out has taken the most away that tell whether the recording
    # stopped following it there: over fewer, another cue sounding with it sways the sums as much as a cut.
    STRETCH = 512
    # Silence put before the recording: OpenAL's wave writer opens its file for the game's first sound, so a cue
    # may begin with the file, and an onset needs quiet blocks before it.
    LEAD_IN = 1024

    # A cue's sound, or the rest of one that the recording stopped following, with its first loud sample.
    Part = collections.namedtuple("Part", "name sound lead")

    def __init__(self, resources):
        self.sounds = {cue: read_wave(os.path.join(resources, file))[1] for cue, file in CUE_SOUNDS.items()}
        self.whole = [self._part(name, sound) for name, sound in self.sounds.items()]

    def _part(self, name, sound):
        """The Part of a sound, or None when none of it is loud enough to be found."""
        lead = next((i for i, s in enumerate(sound) if abs(s) > self.EDGE), None)
        return None if lead is None else self.Part(name, sound, lead)

    def cues(self, path):
        """[(seconds, name)] of every cue in the recording, in order."""
        rate, heard = read_recording(path)
        self.residual = array.array("f", bytes(4 * self.LEAD_IN)) + array.array("f", heard)
        self.energy = [self._energy(b) for b in range(len(self.residual) // self.BLOCK)]
        self.rests = []
        found = []
        block = 8
        while (block := self._onset(block)) is not None:
            edge = self._first_loud(block)
            placed = self._place(edge, first=not found) if edge is not None else None
            if placed is None:
                block += 1
                continue
            part, start = placed
            heard, gain = self._heard(part.sound, start)
            if not heard:
                block += 1
                continue
            self._take_out(part.sound, start, heard, gain)
            block = max(8, start // self.BLOCK)
            if gain < self.FAINT:
                continue
            if any(part is rest for rest in self.rests):
                self.rests = [rest for rest in self.rests if rest is not part]
            else:
                found.append(((start - self.LEAD_IN) / rate, part.name))
            # The recording stopped following it before its end: its rest may sound later.
            if start + heard < len(self.residual):
                rest = self._part(part.name, part.sound[heard:])
                if rest:
                    self.rests.append(rest)
        return sorted(found)

    def _energy(self, block):
        part = self.residual[block * self.BLOCK : (block + 1) * self.BLOCK]
        return dot(part, part) / self.BLOCK

    def _onset(self, block):
        energy = self.energy
        for b in range(block, len(energy)):
            if energy[b] > self.LOUD and energy[b] > self.RISE * sum(energy[b - 8 : b]) / 8:
                return b
        return None

    def _first_loud(self, block):
        """The first sample as loud as a cue's beginning, from the block before the onset block to the few after it
        (the rest of a cue held in a pause may play on from a quiet moment and grow)."""
        begin = (block - 1) * self.BLOCK
        part = self.residual[begin : begin + self.SPAN * self.BLOCK]
        return next((begin + i for i, s in enumerate(part) if abs(s) > self.EDGE), None)

    def _place(self, edge, first):
        """(part, start) of the cue, or of the rest of one cut off, that begins where the onset's first loud
        sample is, or None: the likeliest cues there (every cue, for the recording's first) and every rest, each
        placed by its own first loud sample, are moved to where they fit best near there (a cue's tone repeats
        every few dozen samples, so every sample is tried), and the best taken if it matches over the window, or
        nearly sample for sample over a glance."""
        slack = self.FIRST_SLACK if first else self.SLACK

        def likeliness(part):
            guess = edge - part.lead
            return max(self._correlation(part.sound, start, self.GLANCE)
                       for start in range(guess - self.SWAY, guess + self.SWAY + 1))

        likely = sorted(self.whole, key=likeliness, reverse=True)
        best = None
        for part in (likely if first else likely[: self.LIKELY]) + self.rests:
            guess = edge - part.lead
            glances = sorted(((self._correlation(part.sound, start, self.GLANCE), start)
                              for start in range(guess - slack, guess + slack + 1)), reverse=True)
            glance = glances[0][0]
            # Another cue beginning with this one sways the glance, the window less: the window decides among
            # the glance's best few placements and those a few samples from them.
            nearby = {start + d for _, start in glances[:3] for d in range(-self.SWAY, self.SWAY + 1)}
            window, start = max((self._correlation(part.sound, start, self.WINDOW), start) for start in nearby)
            if window >= self.MATCH:
                fit = (window, start)
            elif glance >= self.CLOSE:
                fit = (glance, start)
            else:
                continue
            if best is None or fit > best[0]:
                best = (fit, part)
        return best and (best[1], best[0][1])

    def _correlation(self, sound, start, length):
        n = min(length, len(sound), len(self.residual) - start)
        if start < 0 or n < length // 4:
            return -1.0
        heard, expected = self.residual[start : start + n], sound[:n]
        energy = dot(heard, heard) * dot(expected, expected)
        return dot(heard, expected) / energy**0.5 if energy > 0 else -1.0

    def _heard(self, sound, start):
        """(samples, gain): how much of a sound placed at `start` the recording follows, and the gain it is heard
        at over its first window, or as much of that as the recording follows."""
        n = min(len(sound), len(self.residual) - start)
        gain = self._gain(sound, start, min(n, self.WINDOW))
        heard = self._followed(sound, start, n, gain)
        measured = self._gain(sound, start, min(heard, self.WINDOW))
        if measured != gain:
            gain, heard = measured, self._followed(sound, start, n, measured)
        return heard, gain

    def _gain(self, sound, start, n):
        """The gain a sound placed at `start` is heard at over its first n samples: cues are played at full gain,
        and what sounds with a cue sways its measure of it."""
        expected = sound[:n]
        energy = dot(expected, expected)
        gain = max(0.0, dot(self.residual[start : start + n], expected) / energy) if energy > 0 else 0.0
        return 1.0 if abs(gain - 1) < self.FULL else gain

    def _followed(self, sound, start, n, gain):
        """How many of the first n samples of a sound placed at `start` the recording follows at this gain. While
        it follows, taking the sound out takes away more than it adds; once it has stopped, it only adds. Where a
        stretch after the most taken away adds more than half of what it takes, the recording stopped: looking
        further, a cue that comes after with the same notes would seem to follow. To a block first, then to the
        sample within a block either side."""
        taken = most = since = 0.0
        heard = 0
        for i in range(0, n, self.BLOCK):
            end = min(i + self.BLOCK, n)
            part, expected = self.residual[start + i : start + end], sound[i:end]
            added = gain * gain * dot(expected, expected)
            taken += 2 * gain * dot(part, expected) - added
            since += added
            if taken > most:
                most, heard, since = taken, end, 0.0
            elif i + self.BLOCK - heard >= self.STRETCH and most - taken > since / 2:
                break
        taken = most = 0.0
        cut = low = max(0, heard - self.BLOCK)
        for i in range(low, min(n, heard + self.BLOCK)):
            expected = gain * sound[i]
            taken += expected * (2 * self.residual[start + i] - expected)
            if taken > most:
                most, cut = taken, i + 1
        return cut

    def _take_out(self, sound, start, heard, gain):
        """Takes the first `heard` samples of a sound placed at `start` out of the residual, at this gain."""
        for i in range(heard):
            self.residual[start + i] -= gain * sound[i]
        for b in range(start // self.BLOCK, min(len(self.energy), (start + heard) // self.BLOCK + 1)):
            self.energy[b] = self._energy(b)


# --- the game, its X server and its sound --------------------------------


class SoundServer:
    """A sound server of one game's own, as it has an X server of its own: PulseAudio with one sink that plays
    into nothing (a null sink) in the format the Listener compares, mono float at 44100 samples a second, and
    a recording of all that sink plays (its monitor), written to a raw file in real time from the moment the
    server is up. It runs as whoever runs the tests, root too, with no session bus and no home but the folder
    given, and ends with close() or with the process that started it."""

    RATE = 44100

    def __init__(self, folder, recording):
        self.socket = os.path.join(folder, "pulse.socket")
        self.server = self.recorder = None
        # The sink starts suspended and plays on once the recording listens: a sink that plays with no one
        # listening takes two seconds at a time, and the first recording would begin only after them.
        script = os.path.join(folder, "pulse.pa")
        with open(script, "w") as f:
            f.write(f"load-module module-null-sink sink_name=game format=float32le rate={self.RATE} channels=1\n"
                    "set-default-sink game\nsuspend-sink game 1\n"
                    f"load-module module-native-protocol-unix socket={self.socket} auth-anonymous=1\n")
        # No display either: a server that finds one starts a session bus there, which takes seconds.
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "PULSE_")) and k != "DISPLAY"}
        self.env.update(HOME=folder, PULSE_RUNTIME_PATH=os.path.join(folder, "pulse-runtime"),
                        PULSE_STATE_PATH=os.path.join(folder, "pulse-state"))
        self.log = os.path.join(folder, "pulse.log")
        try:
            with open(self.log, "wb") as log:
                # Its own script alone (-n), never ending by itself, never stopped as a CPU hog on a busy
                # machine, all sound through its socket (no shared memory: none of it is needed), and a log
                # that notes, with the time, each stream that runs dry.
                self.server = subprocess.Popen(
                    ["pulseaudio", "-n", "-F", script, "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                     "--disallow-exit", "--no-cpu-limit", "--disable-shm", "--log-target=stderr", "--log-level=debug",
                     "--log-time"],
                    env=self.env, stdout=log, stderr=log, preexec_fn=end_with_parent(signal.SIGTERM))

                def listening():
                    check(self.server.poll() is None, f"pulseaudio ended with {self.server.returncode}: see {log.name}")
                    return os.path.exists(self.socket)

                wait_for(listening, bool, 20, "pulseaudio listening", pause=0.02)
            with open(recording, "wb") as out:
                # A short latency: the recording keeps up with the sink within a few hundredths of a second.
                self.recorder = subprocess.Popen(
                    ["parec", f"--server={self.server_name()}", "--device=game.monitor", "--raw", "--format=float32le",
                     f"--rate={self.RATE}", "--channels=1", "--latency-msec=10"],
                    env=self.env, stdout=out, stderr=subprocess.DEVNULL, preexec_fn=end_with_parent(signal.SIGTERM))

            def recorder_connected():
                check(self.recorder.poll() is None, f"parec ended with {self.recorder.returncode}")
                return self._control("list", "short", "source-outputs").strip()

            wait_for(recorder_connected, bool, 20, "the recording connected", pause=0.02)
            self._control("suspend-sink", "game", "0")
            wait_for(lambda: os.path.getsize(recording), bool, 20, "the recording begun", pause=0.01)
        except BaseException:
            self.close()
            raise

    def _control(self, *command):
        return subprocess.run(["pactl", f"--server={self.server_name()}", *command], env=self.env,
                              capture_output=True, timeout=20, check=True).stdout.decode()

    def server_name(self):
        return "unix:" + self.socket

    def underruns(self):
        """How many times a stream ran dry, its sound coming too late for the server (a game held up too long
        by a busy machine): the recording then has silence in place of what the game played late."""
        with open(self.log, errors="replace") as f:
            return sum("underrun of" in line for line in f)

    def close(self):
        for process in (self.recorder, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class Game:
    """A command that starts the game as a player does, run in a fresh folder of its own (with a copy of the
    resources when given, and the settings file when given), with a fresh home, on an X server of its own.
    It starts at `with`; until then a test may still change its command, its environment and its folder.

    sound: "server" plays into a sound server of the game's own (SoundServer) and records all it plays, "wave"
    records it with OpenAL Soft's own wave writer instead (the Windows zip's OpenAL32.dll has it too), "null"
    sends it nowhere, None leaves OpenAL to find what it finds. window_manager: a program that manages the X
    server's windows before the game starts (openbox, say), or None. Once started, files_at_start lists what
    its folder held.
    """

    def __init__(self, command, resources=None, settings=None, without=(), sound="server", window_manager=None):
        self.top = os.path.realpath(tempfile.mkdtemp(prefix="kwel-play-"))
        self.folder = os.path.join(self.top, "game")
        self.home = os.path.join(self.top, "home")
        self.rig = os.path.join(self.top, "rig")
        for folder in (self.folder, self.home, self.rig):
            os.makedirs(folder)
        if resources:
            shutil.copytree(resources, os.path.join(self.folder, "resources"))
        for relative in without:
            os.remove(os.path.join(self.folder, "resources", relative))
        if settings is not None:
            with open(os.path.join(self.folder, SETTINGS_FILE), "w") as f:
                f.write(settings)
        self.resources = resources
        self.command = command
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("ALSOFT_DRIVERS", "ALSOFT_CONF", "XAUTHORITY")
                    and not k.startswith(("XDG_", "PULSE_"))}
        self.env["HOME"] = self.home
        self.sound = sound
        self.sound_server = None
        self.recording = os.path.join(self.rig, "sound.wav" if sound == "wave" else "sound.raw")
        if sound in ("server", "wave"):
            # Mono float at the cues' own rate and no limiter: every cue lands
            # in the recording as it is (the mixer only smooths its first and
            # last samples), so the listener can recognise it sample for
            # sample. Played into the server, eight periods of 2048 samples
            # (0.37 s) ahead: a game held up that long by a busy machine still
            # reaches the server in time. (A mixer at a real-time priority,
            # rt-prio, came late far more often.) A game that does not play
            # through OpenAL finds the server by PULSE_SERVER alone.
            output = (f"period_size = 1024\n[wave]\nfile = {self.path_for_game(self.recording)}\n" if sound == "wave"
                      else "period_size = 2048\nperiods = 8\n"
                           "[pulse]\nspawn-server = false\nallow-moves = false\nfix-rate = true\n")
            sound_config = os.path.join(self.rig, "alsoft.conf")
            with open(sound_config, "w") as f:
                f.write(f"[general]\ndrivers = {'wave' if sound == 'wave' else 'pulse'}\nchannels = mono\n"
                        "sample-type = float32\nfrequency = 44100\noutput-limiter = false\n" + output)
            self.env["ALSOFT_CONF"] = self.path_for_game(sound_config)
        elif sound:
            self.env["ALSOFT_DRIVERS"] = sound
        self.output = os.path.join(self.rig, "game.log")
        self.xserver = None
        self.process = None
        self.xclient = None
        self.window_manager = window_manager
        self.manager = None

    def __enter__(self):
        try:
            self.xserver = XServer()
            self.display = self.env["DISPLAY"] = self.xserver.display
            if self.window_manager:
                self._start_window_manager()
            if self.sound == "server":
                self.sound_server = SoundServer(self.rig, self.recording)
                self.env["PULSE_SERVER"] = self.sound_server.server_name()
                # A fifth of a second of sound held in the game's stream, whatever plays it: SFML 3's miniaudio
                # asks the server for a few milliseconds, which a busy machine cannot keep fed (hundreds of gaps
                # in a few seconds), and OpenAL Soft for about as much as this.
                self.env["PULSE_LATENCY_MSEC"] = "200"
            self.files_at_start = self.files()
            with open(self.output, "wb") as log:
                self.process = subprocess.Popen(
                    self.command,
                    cwd=self.folder,
                    env=self.env,
                    stdout=log,
                    stderr=log,
                    start_new_session=True,
                    preexec_fn=end_with_parent(signal.SIGKILL),
                )
            self.started = time.monotonic()
            return self
        except BaseException as error:
            self.__exit__(type(error), error, None)
            raise

    def __exit__(self, kind, error, trace):
        if self.xclient:
            self.xclient.close()
        if self.process and self.process.poll() is None:
            # The game and whatever box it opened are one process group.
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        if self.manager:
            self.manager.terminate()
            self.manager.wait()
        if self.sound_server:
            self.sound_server.close()
            underruns = self.sound_server.underruns()
            if underruns:
                GAPS_IN_RECORDINGS[self.recording] = (f"the game's sound came too late for its sound server"
                                                      f" {underruns} times, so its recording has gaps")
        if self.xserver:
            self.xserver.close()
        # A game that a missing tool kept from playing leaves nothing to look at.
        if kind is None or missing_tool(error):
            shutil.rmtree(self.top)
        else:
            print(f"kept for a look: {self.top}")

    def _start_window_manager(self):
        """The window manager, running before the game starts: one that came while the game's window was being
        shown could leave it unshown."""
        self.manager = subprocess.Popen([self.window_manager], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, preexec_fn=end_with_parent(signal.SIGKILL))

        def managing():
            check(self.manager.poll() is None, f"{self.window_manager} ended with {self.manager.returncode}")
            return "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")

        wait_for(managing, bool, 20, f"{self.window_manager} managing the screen")

    def path_for_game(self, path):
        """A path of this machine's as the game names it."""
        return path

    # -- X tools --

    def x(self, *command, timeout=20):
        return subprocess.run(command, env=self.env, capture_output=True, timeout=timeout, check=True).stdout.decode()

    def find_window(self, title=TITLE, timeout=20):
        """The id of the visible window with this title, once there is one."""

        def search():
            if self.process.poll() is not None:
                raise Failure(f"the game ended with exit code {self.process.returncode} before a window titled "
                              f"{title!r} appeared")
            try:
                found = self.x("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()
            except subprocess.CalledProcessError:
                return None
            return int(found[0]) if found else None

        return wait_for(search, lambda w: w is not None, timeout, f"a window titled {title!r}")

    def shown(self, window):
        """Whether the window is still there and shown."""
        try:
            return "IsViewable" in self.x("xwininfo", "-id", str(window))
        except subprocess.CalledProcessError:
            return False

    def geometry(self, window):
        """(x, y, width, height) of the window on the screen."""
        info = {}
        for line in self.x("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return tuple(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def property(self, window, name):
        """What xprop says of one property of the window, after its name."""
        return self.x("xprop", "-notype", "-id", str(window), name)[len(name) :].strip(" :=\n")

    def title(self, window):
        return self.x("xprop", "-notype", "-id", str(window), "8s", "WM_NAME").partition("=")[2].strip().strip('"')

    def icon(self, window):
        """(width, height, ARGB pixels) of the icon the window offers, or None while it offers none."""
        numbers = self.x("xprop", "-notype", "-id", str(window), "32c", "_NET_WM_ICON").partition("=")[2]
        if not numbers.strip():
            return None
        width, height, *pixels = (int(n) for n in numbers.split(","))
        return width, height, pixels

    def look(self, window):
        """A screenshot of the whole window."""

        def screenshot():
            ppm = subprocess.run(
                ["import", "-silent", "-window", str(window), "-depth", "8", "ppm:-"],
                env=self.env,
                capture_output=True,
                timeout=20,
                check=True,
            ).stdout
            return Picture(ppm)

        # A screenshot shows only what is on the screen, and a new window
        # may stand partly below it for a moment before the game centres it.
        def whole(picture):
            size = self.geometry(window)[2:]
            return (picture.width, picture.height) == size and len(picture.pixels) == size[0] * size[1] * 3

        return wait_for(screenshot, whole, 10, "a screenshot of the whole window")

    def snap(self, window):
        """A screenshot of the whole window, taken over the player's own X connection: a look
        quick enough to steer by."""
        return self._xclient().snapshot(window)

    def hold_for(self, key, seconds):
        """Holds a key down for a while and returns how long it was down at most, as the X
        server saw it."""
        return self._xclient().hold(key, seconds)

    def counting_frames(self, window):
        """A block in which snap() gives a screenshot of the window and the frames the game drew since the
        previous one (XClient.counting_frames)."""
        return self._xclient().counting_frames(window)

    def key_down(self, key):
        """Puts a key down; it is down once this returns."""
        self._xclient().press(key)

    def key_up(self, key):
        self._xclient().release(key)

    def hold_until(self, key, observe, accept, what, timeout=DEADLINE):
        """Holds a key down until accept(observe()) holds, then lets go; returns that observation."""
        self.key_down(key)
        try:
            return wait_for(observe, accept, timeout, what, pause=0.02)
        finally:
            self.key_up(key)

    def tap(self, key):
        """A tap as a player's finger makes it, down for a tenth of a second. Returns the recording's time
        just before the key went down and just after."""
        before = self.heard()
        self.key_down(key)
        after = self.heard()
        time.sleep(0.1)
        self.key_up(key)
        return before, after

    def _xclient(self):
        if not self.xclient:
            self.xclient = XClient(self.display)
        return self.xclient

    def focus(self, window):
        self.x("xdotool", "windowfocus", "--sync", str(window))

    def hold(self, key, seconds):
        """Holds a key down for a while, as a player does."""
        self.x("xdotool", "keydown", key, "sleep", str(seconds), "keyup", key)

    def quit_with_escape(self, window, timeout=DEADLINE):
        """Gives the window the focus and holds ESC down until the game has ended. Returns the exit code."""
        self.focus(window)
        self.hold_until("Escape", self.running, lambda running: not running, "the game ended by ESC", timeout)
        return self.wait_exit(timeout)

    def dismiss_warning_box(self, box, within):
        """Checks that the game waits while its warning box is up, dismisses the box with Return, held until
        the box is gone, and checks that the game then ends within so many seconds, with exit code 0."""
        time.sleep(1)
        check(self.running(), "the game ended while the warning box was still up")
        self.focus(box)
        self.hold_until("Return", lambda: self.shown(box), lambda shown: not shown, "the warning box gone")
        dismissed = time.monotonic()
        code = self.wait_exit(within)
        check(code == 0, f"exit code {code}, not 0")
        print(f"the game ended {self.ended - dismissed:.1f} s after its warning box was dismissed, with exit code 0")

    def request_close(self, window):
        send_close_request(self.display, window)

    # -- the process --

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout):
        """The exit code, once the game has ended."""
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the game still runs {timeout} s later") from None
        self.ended = time.monotonic()
        return code

    def files(self):
        return sorted(os.listdir(self.folder))

    def settings(self):
        with open(os.path.join(self.folder, SETTINGS_FILE)) as f:
            return f.read()

    # -- the sound --

    def heard(self):
        """The recording's time: seconds of sound recorded so far. A WAV file's header is not sound: counted as
        sound, it would put the end of the recording a few samples after a cue that begins there."""
        try:
            size = os.path.getsize(self.recording) - self._header_size()
        except FileNotFoundError:
            return 0.0
        return max(0, size) / 4 / SoundServer.RATE

    def _header_size(self):
        """Bytes before the sound data: none in a raw recording; in a WAV file, up to its data chunk's body, or
        the whole file while its writer has not written that far."""
        if self.recording.endswith(".raw"):
            return 0
        with open(self.recording, "rb") as f:
            start = f.read(256)
        data = start.find(b"data")
        return data + 8 if data >= 0 else len(start)

    def cues(self):
        """[(seconds, name)] of the cues in the recording so far."""
        if not os.path.exists(self.recording):
            return []
        return Listener(self.resources).cues(self.recording)

    def recorded(self):
        """(rate, samples) of the recording so far."""
        return read_recording(self.recording)

    def check_heard(self, condition, message):
        """check() of what the recording holds, which a gap in it may fail."""
        if not condition:
            raise NotHeard(message, self.recording)

    def wait_to_hear(self, observe, accept, timeout, what, pause=0.1):
        """wait_for() of what the recording holds, which a gap in it may keep from coming."""
        return wait_for(observe, accept, timeout, what, pause, functools.partial(NotHeard, recording=self.recording))


# --- what a player does first ------------------------------------------


def start_screen(game, window, timeout=DEADLINE):
    """Waits for the first frames to be drawn and returns what they show."""
    return wait_for(lambda: game.look(window), lambda screen: screen.help_text_shown(), timeout, "the start screen")


# How long after the game plays a cue the cue shows in the recording, at most: the mixer's periods, the sound
# server's and the recording's buffers (measured at 0.15 to 0.23 s on the sound server), with room to spare.
SOUND_LATENCY = 0.3

Start = collections.namedtuple("Start", "pressed_at screen response")


def start_playing(game, window, timeout=DEADLINE):
    """SPACE on the start screen, held down until the help text is gone (the game reads SPACE as held, once a
    frame, however late a busy machine's frame comes). Returns the recording's time as SPACE went down, the
    screen without the help text, and the game's response: how long, in the recording's time, the game took to
    show that it had seen the key, at least two frames."""
    start_screen(game, window, timeout)
    game.focus(window)
    pressed_at = game.heard()
    screen = game.hold_until("space", lambda: game.snap(window), lambda s: not s.help_text_shown(),
                             "the help text gone", timeout)
    return Start(pressed_at, screen, max(game.heard() - pressed_at, 2 / 60))


def check_hud(screen, **expected):
    for label, value in expected.items():
        seen = screen.hud(label.capitalize())
        check(seen == f"{label.capitalize()}:{value}", f"the HUD shows {seen!r}, not {label.capitalize()}:{value}")


class XClient:
    """A connection of the player's own to the X server: screenshots (XGetImage) and key
    presses (the XTEST extension, as xdotool sends them) without starting a program for each,
    and the game's frames counted as the X server sees them drawn (the DAMAGE extension)."""

    class DamageNotify(ctypes.Structure):
        _fields_ = [
            ("type", ctypes.c_int),
            ("serial", ctypes.c_ulong),
            ("send_event", ctypes.c_int),
            ("display", ctypes.c_void_p),
            ("drawable", ctypes.c_ulong),
            ("damage", ctypes.c_ulong),
            ("level", ctypes.c_int),
            ("more", ctypes.c_int),
            ("timestamp", ctypes.c_ulong),
            ("x", ctypes.c_short),
            ("y", ctypes.c_short),
            ("width", ctypes.c_ushort),
            ("height", ctypes.c_ushort),
        ]

    class Image(ctypes.Structure):
        _fields_ = [
            ("width", ctypes.c_int),
            ("height", ctypes.c_int),
            ("xoffset", ctypes.c_int),
            ("format", ctypes.c_int),
            ("data", ctypes.c_void_p),
            ("byte_order", ctypes.c_int),
            ("bitmap_unit", ctypes.c_int),
            ("bitmap_bit_order", ctypes.c_int),
            ("bitmap_pad", ctypes.c_int),
            ("depth", ctypes.c_int),
            ("bytes_per_line", ctypes.c_int),
            ("bits_per_pixel", ctypes.c_int),
            ("red_mask", ctypes.c_ulong),
            ("green_mask", ctypes.c_ulong),
            ("blue_mask", ctypes.c_ulong),
        ]

    def __init__(self, display_name):
        self.xlib = load_library("X11")
        self.xtst = load_library("Xtst")
        x, t = self.xlib, self.xtst
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XCloseDisplay.argtypes = x.XFlush.argtypes = [ctypes.c_void_p]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XGetImage.restype = ctypes.POINTER(XClient.Image)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2
        x.XGetImage.argtypes += [ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(XClient.Image)]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.display = x.XOpenDisplay(display_name.encode())
        check(self.display, f"cannot open display {display_name}")
        self.xdamage = None

    def close(self):
        self.xlib.XCloseDisplay(self.display)

    def snapshot(self, window):
        """The window's pixels as a Picture (it must stand wholly on the screen)."""
        attributes = (ctypes.c_int * 64)()  # an XWindowAttributes begins with x, y, width, height
        self.xlib.XGetWindowAttributes(ctypes.c_void_p(self.display), ctypes.c_ulong(window), attributes)
        width, height = attributes[2], attributes[3]
        image = self.xlib.XGetImage(self.display, window, 0, 0, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        check(image, "XGetImage failed")
        try:
            data = image.contents
            check(data.bits_per_pixel == 32 and data.byte_order == 0, "not a 32-bit LSB-first image")
            check(data.red_mask == 0xFF0000 and data.blue_mask == 0xFF, "not an 8-bit RGB image")
            bgrx = ctypes.string_at(data.data, data.bytes_per_line * height)
            rows = [bgrx[y * data.bytes_per_line : y * data.bytes_per_line + width * 4] for y in range(height)]
        finally:
            self.xlib.XDestroyImage(image)
        bgrx = b"".join(rows)
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
        return Picture(b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb))

    def hold(self, key, seconds):
        """Holds a key down; returns how long it was down at most."""
        began = time.monotonic()
        self.press(key)
        time.sleep(seconds)
        self.release(key)
        return time.monotonic() - began

    @contextlib.contextmanager
    def counting_frames(self, window):
        """A block in which snap() returns a screenshot of the window and how many frames were drawn in it
        between the last screenshot and this one, as the X server took them in (the DAMAGE extension)."""
        damage = self._damage()
        watch = damage.XDamageCreate(self.display, window, 0)  # every drawing, as it comes (raw rectangles)
        try:
            self._frames(window)

            class Frames:
                @staticmethod
                def snap():
                    # The screenshot's reply comes after the reports of all drawn before it.
                    picture = self.snapshot(window)
                    return picture, self._frames(window)

            yield Frames()
        finally:
            damage.XDamageDestroy(self.display, watch)
            self.xlib.XSync(self.display, 0)

    def _damage(self):
        if not self.xdamage:
            damage = load_library("Xdamage")
            damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 2
            damage.XDamageCreate.restype = ctypes.c_ulong
            damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
            damage.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
            events, errors = ctypes.c_int(), ctypes.c_int()
            check(damage.XDamageQueryExtension(self.display, ctypes.byref(events), ctypes.byref(errors)),
                  "the X server has no DAMAGE extension")
            self.damage_event = events.value  # XDamageNotify is the extension's first event
            self.xdamage = damage
        return self.xdamage

    def _frames(self, window):
        """The frames drawn in the window since the last call: each frame draws the whole window, in one piece
        or in several (a busy server may take a large picture in parts)."""
        self.xlib.XSync(self.display, 0)
        attributes = (ctypes.c_int * 64)()  # an XWindowAttributes begins with x, y, width, height
        self.xlib.XGetWindowAttributes(ctypes.c_void_p(self.display), ctypes.c_ulong(window), attributes)
        event = (ctypes.c_long * 24)()
        drawn = 0
        while self.xlib.XPending(self.display):
            self.xlib.XNextEvent(self.display, event)
            notice = ctypes.cast(event, ctypes.POINTER(XClient.DamageNotify)).contents
            if notice.type == self.damage_event and notice.drawable == window:
                drawn += notice.width * notice.height
        return round(drawn / (attributes[2] * attributes[3]))

    def press(self, key):
        self.xtst.XTestFakeKeyEvent(self.display, self._keycode(key), 1, 0)
        self.xlib.XSync(self.display, 0)

    def release(self, key):
        self.xtst.XTestFakeKeyEvent(self.display, self._keycode(key), 0, 0)
        self.xlib.XSync(self.display, 0)

    def _keycode(self, key):
        code = self.xlib.XKeysymToKeycode(self.display, self.xlib.XStringToKeysym(key.encode()))
        check(code, f"no key {key!r}")
        return code


def send_close_request(display_name, window):
    """Asks the window to close the way a window manager does when its close button is clicked.

    ICCCM 4.2.8.1: the window manager sends the client a ClientMessage of
    type WM_PROTOCOLS whose first datum is WM_DELETE_WINDOW (for a window that
    lists WM_DELETE_WINDOW in its WM_PROTOCOLS), and the client decides what
    to do. xdotool's windowclose destroys the window and windowquit and xkill
    kill the client's connection: neither is a request. There is no window
    manager here, so this sends what one would.
    """

    class ClientMessage(ctypes.Structure):
        _fields_ = [
            ("type", ctypes.c_int),
            ("serial", ctypes.c_ulong),
            ("send_event", ctypes.c_int),
            ("display", ctypes.c_void_p),
            ("window", ctypes.c_ulong),
            ("message_type", ctypes.c_ulong),
            ("format", ctypes.c_int),
            ("data", ctypes.c_long * 5),
        ]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("size", ctypes.c_long * 24)]

    xlib = load_library("X11")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
    xlib.XFlush.argtypes = xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    display = xlib.XOpenDisplay(display_name.encode())
    check(display, f"cannot open display {display_name}")
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.client.format = 32
    event.client.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event.client.data[1] = 0  # CurrentTime
    check(xlib.XSendEvent(display, window, False, 0, ctypes.byref(event)), "XSendEvent failed")
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)
