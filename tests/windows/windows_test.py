"""The Windows zip, as a player gets it: what it holds, and the game played under Wine.

Usage: windows_test.py ZIP WINE_PREFIX CASE
(CASE is the name of a case_ function below without its prefix.)

The zip is unpacked into a fresh folder for each case. The game runs in
Debian's Wine, in the Wine prefix that case_wine_prefix makes once per test
run, on an X server of each case's own, as player.py (the Linux play tests'
toolkit) runs the Linux build. Wine is set up with no sound driver, so OpenAL
finds no device, as on a computer without sound, and the game must play on
silently; the cases that listen to the game are the Linux play tests' own,
and record its sound with OpenAL Soft's wave writer, as those do on Linux.
held_record needs hold_file.exe, named by KWEL_HOLD_FILE, and missing_font
read_box.exe, named by KWEL_READ_BOX (CTest builds both).
"""

import contextlib
import functools
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from player import DEADLINE, SETTINGS_FILE, SETTINGS_NOTICE, SOURCE_DIR, TITLE, Failure, Game, MissingTool  # noqa
from player import Undetermined  # noqa: E402
from player import check, check_hud, cyan_ink, dark_ink, read_asset_table, reads_as, run_case  # noqa
from player import MISSING_FILES_TEXT, MISSING_FONT_TEXT, start_playing, start_screen, text_box, wait_for  # noqa: E402
import play_test  # noqa: E402
from source_records import pinned_sources, recorded  # noqa: E402

EXE = "kwel-pebblor.exe"
OBJDUMP = "x86_64-w64-mingw32-objdump"
# What OpenAL Soft logs when it finds no sound device.
NO_SOUND_DEVICE = "Failed to open playback device"

# DLLs that every 64-bit Windows has in its system folder.
WINDOWS_DLLS = {
    "advapi32.dll", "avrt.dll", "comdlg32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "ole32.dll", "oleaut32.dll", "opengl32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll",
    "winmm.dll", "ws2_32.dll",
}
LIBRARY_LICENCES = ["FLAC", "FreeType", "KWEL Pebblor", "MinGW-w64", "OpenAL Soft", "SFML", "libogg", "libvorbis"]


def require(*tools):
    for tool in tools:
        if not shutil.which(tool):
            raise MissingTool(tool, "test")


def unpack(zip_path):
    """A fresh folder with the zip unpacked in it."""
    folder = tempfile.mkdtemp(prefix="kwel-windows-")
    with zipfile.ZipFile(zip_path) as archive:
        archive.extractall(folder)
    return folder


def wine_settings(prefix):
    # No Mono or Gecko installer pops up while the prefix is made.
    return dict(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")


def wine_environment(prefix):
    """This test's environment for a Windows program of its own, with nothing of OpenAL's."""
    env = {k: v for k, v in os.environ.items() if k not in ("ALSOFT_DRIVERS", "ALSOFT_CONF", "XAUTHORITY")}
    return dict(env, **wine_settings(prefix))


class WindowsGame(Game):
    """The game unpacked from the zip into a folder of its own and started there under Wine. sound: "wave"
    records what it plays, as OpenAL Soft's wave writer is in OpenAL32.dll too; None leaves OpenAL to find
    what sound there is (none, in this Wine prefix)."""

    def __init__(self, zip_path, prefix, settings=None, without=(), sound=None):
        self.unpacked = unpack(zip_path)
        super().__init__(["wine", EXE], os.path.join(self.unpacked, "resources"), settings, without, sound)
        self.programs = sorted(name for name in os.listdir(self.unpacked) if name.lower().endswith((".exe", ".dll")))
        for name in self.programs:
            shutil.copy(os.path.join(self.unpacked, name), self.folder)
        self.prefix = prefix
        # The game's own stderr does not reach here (it is a windowed
        # program), but OpenAL Soft's log tells what became of the sound.
        self.sound_log = os.path.join(self.top, "rig", "openal.log")
        self.env.update(wine_settings(prefix), ALSOFT_LOGLEVEL="2", ALSOFT_LOGFILE=self.path_for_game(self.sound_log))

    def path_for_game(self, path):
        # Wine's drive Z: is this machine's root.
        return "Z:" + path

    def find_window(self, title=TITLE, timeout=60):
        # Wine takes a while to start a program, the more so on a busy machine.
        return super().find_window(title, timeout)

    def __exit__(self, kind, error, trace):
        super().__exit__(kind, error, trace)
        # Whatever Wine still runs for the game goes with it.
        subprocess.run(["wineserver", "-k"], env=wine_environment(self.prefix), capture_output=True, timeout=30)
        shutil.rmtree(self.unpacked)

    def sound_said(self):
        try:
            with open(self.sound_log, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def settings_bytes(self):
        with open(os.path.join(self.folder, SETTINGS_FILE), "rb") as f:
            return f.read()


def quit_with_escape(game, window):
    code = game.quit_with_escape(window)
    check(code == 0, f"exit code {code} after ESC")


def saved_bytes(width, height, record):
    """The record file as the Windows game writes it, with CR LF line ends."""
    return f"{width}\n{height}\n{record}\n{SETTINGS_NOTICE}".replace("\n", "\r\n").encode()


def leftovers(game):
    """The new files of saves beside the record file."""
    return [name for name in game.files() if name.startswith(SETTINGS_FILE + ".")]


@contextlib.contextmanager
def held(game):
    """The record file held open by another program, as a virus scanner holds a file it looks at, until the
    block ends."""
    check("KWEL_HOLD_FILE" in os.environ, "KWEL_HOLD_FILE names no hold_file.exe: run this case through CTest")
    holder = subprocess.Popen(["wine", os.environ["KWEL_HOLD_FILE"], SETTINGS_FILE], cwd=game.folder,
                              env=game.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        said = holder.stdout.readline().strip()
        check(said == "holding", f"hold_file said {said!r}, not that it holds the record")
        yield
    finally:
        holder.communicate("\n", timeout=30)
    check(holder.returncode == 0, f"hold_file ended with {holder.returncode}")


def save_waiting(game):
    """Waits for a save to wait beside the held record file. Returns when it began, by the file system's clock:
    when its new file was made."""
    waiting = wait_for(lambda: leftovers(game), bool, DEADLINE, "a save waiting for the held record", pause=0.02)
    return os.stat(os.path.join(game.folder, waiting[0])).st_mtime


def gave_up_after(game, began):
    """How long a save that began to wait at `began` (the file system's clock) waited before it gave up, by the
    folder's time, which its new file's removal set."""
    return os.stat(game.folder).st_mtime - began


def let_go_while_waiting(game, began, held):
    """Waits until a save that began to wait at `began` (the file system's clock) has waited `held` seconds, and
    makes sure it still waits: a harness that came later than the second a save waits could not tell."""
    time.sleep(max(0.0, began + held - time.time()))
    if not leftovers(game):
        waited = gave_up_after(game, began)
        check(waited > 0.95, f"the save gave up {waited:.2f} s after it began to wait")
        raise Undetermined(f"the save had given up, {waited:.2f} s after it began to wait, when the harness came"
                           f" to let go of the record {time.time() - began:.2f} s after")


# --- the executable's insides ----------------------------------------------


class PortableExecutable:
    """The parts of a Windows program's file that the tests look at."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        check(self.data[pe : pe + 4] == b"PE\0\0", f"{path} is not a Windows program")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, pe + 6)
        optional = pe + 24
        check(struct.unpack_from("<H", self.data, optional)[0] == 0x20B, f"{path} is not a 64-bit program")
        self.subsystem = struct.unpack_from("<H", self.data, optional + 68)[0]
        self.resource_rva = struct.unpack_from("<I", self.data, optional + 112 + 2 * 8)[0]
        self.sections = [
            struct.unpack_from("<8xIII I", self.data, optional + optional_size + 40 * i) for i in range(sections)
        ]

    def offset(self, rva):
        for size, address, raw_size, raw_offset in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw_offset + rva - address
        raise Failure(f"no section holds address {rva:#x}")

    def resources(self):
        """{(type, id): bytes} of every resource, of the first language each has."""
        base = self.offset(self.resource_rva)

        def entries(directory):
            named, numbered = struct.unpack_from("<12xHH", self.data, base + directory)
            for i in range(named + numbered):
                yield struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)

        found = {}
        for kind, kind_dir in entries(0):
            for ident, ident_dir in entries(kind_dir & 0x7FFFFFFF):
                _, leaf = next(entries(ident_dir & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                found[(kind, ident)] = self.data[self.offset(rva) : self.offset(rva) + size]
        return found


def icon_pixels():
    """The window icon's RGBA bytes, as src/generated/IconPixels.cpp holds them."""
    with open(os.path.join(SOURCE_DIR, "src", "generated", "IconPixels.cpp")) as f:
        text = f.read()
    return bytes(int(n) for n in re.findall(r"\d+", text[text.index("= {") :]))


def imported_dlls(path):
    require(OBJDUMP)
    dump = subprocess.run([OBJDUMP, "-p", path], capture_output=True, text=True, check=True).stdout
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}


# --- the cases ---------------------------------------------------------------


def case_zip_contents(zip_path, prefix):
    """The zip holds the game, its resources as in the repository, a README for players, the record of the
    libraries' sources and every licence."""
    with zipfile.ZipFile(zip_path) as archive:
        entries = archive.infolist()
        names = [entry.filename for entry in entries]
        check(EXE in names, f"no {EXE} in the zip: {names}")
        check(names == sorted(names), "the zip's entries are not in sorted order")
        dates = {entry.date_time for entry in entries}
        check(len(dates) == 1, f"the zip's entries carry {len(dates)} different dates")

        resources = os.path.join(SOURCE_DIR, "resources")
        for folder, _, files in os.walk(resources):
            for name in files:
                path = os.path.join(folder, name)
                entry = "resources/" + os.path.relpath(path, resources)
                check(entry in names, f"{entry} is not in the zip")
                with open(path, "rb") as f:
                    check(archive.read(entry) == f.read(), f"{entry} in the zip differs from the repository's")

        readme = archive.read("README.txt").decode()
        check("\r\n" in readme and "\n" not in readme.replace("\r\n", ""), "README.txt lines do not end in CR LF")
        for phrase in ("Unzip", "Double-click kwel-pebblor.exe", SETTINGS_FILE):
            check(phrase in readme, f"README.txt does not say {phrase!r}")

        check("SOURCES.txt" in names, "the record of the libraries' sources, SOURCES.txt, is not in the zip")
        sources = archive.read("SOURCES.txt").decode()
        check("\r\n" in sources and "\n" not in sources.replace("\r\n", ""), "SOURCES.txt lines do not end in CR LF")
        for package, version in pinned_sources():
            used, note, _ = recorded(sources, package)
            check(used == version or f"the pinned {version})" in note,
                  f"SOURCES.txt does not record {package} {version}, nor what replaced it: {sources!r}")

        licensed = {name.split("/")[1] for name in names if name.startswith("licences/")}
        check(licensed == set(LIBRARY_LICENCES), f"licences for {sorted(licensed)}, not {LIBRARY_LICENCES}")
        check("resources/font/LICENSE" in names, "the font's licence is not in the zip")


def case_imports(zip_path, prefix):
    """The program is a windowed 64-bit one and needs no DLL that is neither in the zip nor in Windows."""
    folder = unpack(zip_path)
    try:
        shipped = {name.lower() for name in os.listdir(folder) if name.lower().endswith(".dll")}
        programs = [os.path.join(folder, name) for name in sorted(os.listdir(folder))
                    if name.lower().endswith((".exe", ".dll"))]
        for program in programs:
            unknown = imported_dlls(program) - shipped - WINDOWS_DLLS
            check(not unknown, f"{os.path.basename(program)} needs {sorted(unknown)}, which the zip lacks")
        check(PortableExecutable(os.path.join(folder, EXE)).subsystem == 2,
              f"{EXE} is not a windowed (GUI subsystem) program: it would open a console")
    finally:
        shutil.rmtree(folder)


def case_resource_icon(zip_path, prefix):
    """The program's icon, as Explorer shows it, is the window icon's 128 x 128 pixels."""
    with zipfile.ZipFile(zip_path) as archive:
        with tempfile.TemporaryDirectory() as folder:
            exe = archive.extract(EXE, folder)
            resources = PortableExecutable(exe).resources()
    groups = [data for (kind, _), data in resources.items() if kind == 14]
    check(groups, "the program has no icon")
    count = struct.unpack_from("<H", groups[0], 4)[0]
    sizes = {}
    for i in range(count):
        width, height, _, _, _, bits, _, ident = struct.unpack_from("<BBBBHHIH", groups[0], 6 + 14 * i)
        sizes[(width or 256, height or 256, bits)] = ident
    check((128, 128, 32) in sizes, f"the program's icon has no 128 x 128 picture in 32 bits: {sorted(sizes)}")

    image = resources[(3, sizes[(128, 128, 32)])]
    header_size, width, height = struct.unpack_from("<Iii", image)
    check((width, height) == (128, 256), f"the 128 px picture's bitmap is {width} x {height}")
    rows = image[header_size : header_size + 128 * 128 * 4]
    rgba = bytearray()
    for row in range(127, -1, -1):
        for x in range(128):
            b, g, r, a = rows[(row * 128 + x) * 4 : (row * 128 + x) * 4 + 4]
            rgba += bytes((r, g, b, a))
    expected = icon_pixels()
    differing = sum(1 for i in range(0, len(expected), 4) if rgba[i : i + 4] != expected[i : i + 4])
    check(differing == 0, f"{differing} of the icon's pixels differ from src/generated/IconPixels.cpp")


def case_wine_prefix(zip_path, prefix):
    """Makes the Wine prefix the other cases play in: a fresh one, without a sound driver."""
    require("wine", "wineserver")
    shutil.rmtree(prefix, ignore_errors=True)
    env = wine_environment(prefix)
    env.pop("DISPLAY", None)
    began = time.monotonic()
    subprocess.run(["wine", "wineboot", "--init"], env=env, capture_output=True, timeout=300, check=True)
    # An empty audio driver list: Windows as on a computer without sound.
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Drivers", "/v", "Audio", "/d", "", "/f"],
                   env=env, capture_output=True, timeout=120, check=True)
    subprocess.run(["wineserver", "-w"], env=env, timeout=120, check=True)
    check(os.path.isdir(os.path.join(prefix, "drive_c", "windows")), f"wineboot made no Windows in {prefix}")
    print(f"made the Wine prefix in {time.monotonic() - began:.1f} s")


def case_plays(zip_path, prefix):
    """A 500 x 800 window "KWEL Pebblor" with the start screen; SPACE starts, arrows move, ESC ends with 0."""
    require("wine", "Xvfb", "xdotool", "import", "tesseract")
    with WindowsGame(zip_path, prefix) as game:
        window = game.find_window()
        check(game.title(window) == TITLE, f"the title is {game.title(window)!r}")
        size = game.geometry(window)[2:]
        check(size == (500, 800), f"the window is {size[0]} x {size[1]}")
        home = start_screen(game, window)
        # Until the game sets its own, Wine gives the window the program's 32 px icon.
        _, _, argb = wait_for(lambda: game.icon(window), lambda icon: icon and icon[:2] == (128, 128), DEADLINE,
                              "the window's icon 128 x 128")
        rgba = icon_pixels()
        expected = [int.from_bytes(rgba[i + 3 : i + 4] + rgba[i : i + 3], "big") for i in range(0, len(rgba), 4)]
        differing = sum(1 for seen, wanted in zip(argb, expected) if seen != wanted)
        check(differing == 0, f"{differing} of the window icon's pixels differ from src/generated/IconPixels.cpp")
        play_test.check_help_text(home)
        check_hud(home, lives=5, score=0, record=0)

        first = start_playing(game, window).screen
        check(home.foot(), "no foot on the start screen")
        game.hold_until("Down", lambda: game.snap(window).foot(), lambda foot: foot and foot[1] - home.foot()[1] > 30,
                        "Down moving the foot 30 pixels")
        later = wait_for(lambda: game.look(window), lambda s: s.barrier_row() <= first.barrier_row() - 2 * 21,
                         DEADLINE, "the barrier rising two steps")
        print(f"the barrier rose from y {first.barrier_row()} to {later.barrier_row()}")

        quit_with_escape(game, window)
        check(NO_SOUND_DEVICE in game.sound_said(), f"OpenAL found a sound device: {game.sound_said()!r}")
        check(game.files() == sorted(game.programs + ["resources"]), f"the game's folder holds {game.files()}")


def case_record_survives(zip_path, prefix):
    """A record of 1234 in an LF file shows; a resize writes it back with CR LF; the next start shows it again."""
    require("wine", "Xvfb", "xdotool", "import", "tesseract")
    with WindowsGame(zip_path, prefix, settings="500\n800\n1234\n" + SETTINGS_NOTICE) as game:
        window = game.find_window()
        check_hud(start_screen(game, window), lives=5, score=0, record=1234)
        start_playing(game, window)
        game.hold("Down", 0.3)
        game.x("xdotool", "windowsize", str(window), "640", "960")
        saved = wait_for(game.settings_bytes, lambda data: data.startswith(b"640\r\n"), DEADLINE,
                         "the settings rewritten")
        expected = saved_bytes(640, 960, 1234)
        check(saved == expected, f"the settings file holds {saved!r}, not {expected!r}")
        quit_with_escape(game, window)
        saved_settings = saved

    with WindowsGame(zip_path, prefix, settings=saved_settings.decode()) as again:
        window = again.find_window()
        check_hud(start_screen(again, window), lives=5, score=0, record=1234)
        quit_with_escape(again, window)


def case_read_only_record(zip_path, prefix):
    """A record the player made read-only (mode 0444, which Wine run as root would replace all the same) is left
    as it is: a resize, and ESC after it, save nothing and leave no file beside it, and the game plays on."""
    require("wine", "Xvfb", "xdotool", "import", "tesseract")
    with WindowsGame(zip_path, prefix, settings="500\n800\n1234\n" + SETTINGS_NOTICE) as game:
        window = game.find_window()
        start_playing(game, window)
        # A save first, which shows that this game saves a resize.
        game.x("xdotool", "windowsize", str(window), "640", "960")
        record = wait_for(game.settings_bytes, lambda data: data == saved_bytes(640, 960, 1234), DEADLINE,
                          "the record saved")
        path = os.path.join(game.folder, SETTINGS_FILE)
        os.chmod(path, 0o444)

        game.x("xdotool", "windowsize", str(window), "600", "900")
        barrier = wait_for(lambda: game.look(window).barrier_row(), bool, DEADLINE, "the barrier")
        wait_for(lambda: game.look(window).barrier_row(), lambda row: row and row < barrier, DEADLINE,
                 "the barrier rising")
        check(game.settings_bytes() == record, f"the read-only record became {game.settings_bytes()!r}")
        # ESC saves a size not saved yet, so a save has tried by the time the game has ended.
        quit_with_escape(game, window)
        check(game.settings_bytes() == record, f"the read-only record became {game.settings_bytes()!r}")
        check(os.stat(path).st_mode & 0o777 == 0o444, f"the record's mode became {os.stat(path).st_mode:o}")
        check(not leftovers(game), f"the save left {leftovers(game)}")


def case_held_record(zip_path, prefix):
    """A record held open by another program: the save waits while the game plays on, and is made when the record
    is let go of half a second later; held past a second, the save gives up, leaves no file behind and the next
    one saves; ESC with a save waiting quits once it is made."""
    require("wine", "Xvfb", "xdotool", "import", "tesseract")
    with WindowsGame(zip_path, prefix, settings=saved_bytes(500, 800, 1234).decode()) as game:
        window = game.find_window()
        start_playing(game, window)
        with held(game):
            game.x("xdotool", "windowsize", str(window), "640", "960")
            let_go_while_waiting(game, save_waiting(game), 0.5)
        wait_for(game.settings_bytes, lambda data: data == saved_bytes(640, 960, 1234), DEADLINE,
                 "the record once let go of")
        check(not leftovers(game), f"the save left {leftovers(game)}")

        # Held past the time a save waits, which the game plays through: the foot follows the arrow held. The
        # wait is timed by the file system's clock, from the new file made to its removal (the folder's time).
        with held(game):
            game.x("xdotool", "windowsize", str(window), "560", "880")
            began = save_waiting(game)
            game.key_down("Right")
            pictures = set()
            while leftovers(game) and time.time() < began + DEADLINE:
                pictures.add(hash(game.snap(window).pixels))
            game.key_up("Right")
            waited = gave_up_after(game, began)
        print(f"held on, the save gave up {waited:.2f} s after it began to wait; {len(pictures)} pictures meanwhile")
        check(not leftovers(game), f"the save still waits {DEADLINE} s on")
        check(0.95 < waited < 3, f"the save gave up {waited:.2f} s after it began to wait")
        check(len(pictures) > 2, f"the game showed {len(pictures)} different pictures while its save waited")
        check(game.settings_bytes() == saved_bytes(640, 960, 1234), "the save that gave up changed the record")
        game.x("xdotool", "windowsize", str(window), "600", "900")
        wait_for(game.settings_bytes, lambda data: data == saved_bytes(600, 900, 1234), DEADLINE, "the next save")

        # ESC while a save waits: the game ends once it is made. ESC is a press the game takes from its events.
        with held(game):
            game.x("xdotool", "windowsize", str(window), "520", "840")
            began = save_waiting(game)
            game.focus(window)
            game.hold("Escape", 0.2)
            let_go_while_waiting(game, began, 0.5)
            check(game.running(), "the game quit while its save waited")
        code = game.wait_exit(DEADLINE)
        check(code == 0, f"exit code {code} after ESC")
        check(game.settings_bytes() == saved_bytes(520, 840, 1234), f"ESC left {game.settings_bytes()!r}")
        check(not leftovers(game), f"the save left {leftovers(game)}")


def read_box(game, title):
    """The message of the box with this title, as Windows holds it (read_box.exe), once it has one."""
    check("KWEL_READ_BOX" in os.environ, "KWEL_READ_BOX names no read_box.exe: run this case through CTest")

    def read():
        result = subprocess.run(["wine", os.environ["KWEL_READ_BOX"], title], env=game.env, capture_output=True,
                                timeout=DEADLINE)
        return result.stdout.decode() if result.returncode == 0 else None

    return wait_for(read, lambda message: message is not None, DEADLINE, f"the message of the box {title!r}")


def case_missing_font(zip_path, prefix):
    """Without the font a box titled "Error" gives the whole message, as the game's own words have it, and shows
    it; Return closes it and the game ends with 0."""
    require("wine", "Xvfb", "xdotool", "import")
    font = read_asset_table()["font"]
    with WindowsGame(zip_path, prefix, without=[font]) as game:
        box = game.find_window("Error")
        message = read_box(game, "Error")
        check(message == MISSING_FONT_TEXT, f"the box says {message!r}, not {MISSING_FONT_TEXT!r}")
        # Its lines are drawn: they leave some 1400 pixels of dark ink on it, where a message of one letter
        # leaves some 200 (the icon's outline and the button's word).
        inked = wait_for(lambda: len(game.look(box).points((0, 0) + game.geometry(box)[2:],
                                                           lambda r, g, b: dark_ink(r, g, b) > 128)),
                         lambda count: count > 600, DEADLINE, "the box's message drawn")
        print(f"the box's message read through Windows; {inked} pixels of ink on the box")
        game.dismiss_warning_box(box, within=5)


def case_missing_picture(zip_path, prefix):
    """Without a picture the missing-files screen shows once, for about 5 seconds, then the game ends with 0."""
    require("wine", "Xvfb", "xdotool", "import", "tesseract")
    with WindowsGame(zip_path, prefix, without=[read_asset_table()["barb"]]) as game:
        window = game.find_window()
        shown = time.monotonic()

        def notice():
            try:
                return game.look(window).read(text_box("missingFiles"), cyan_ink, lines=3)
            except (subprocess.CalledProcessError, Failure):
                return None  # the window has closed

        seen = wait_for(notice, lambda text: text is None or reads_as(MISSING_FILES_TEXT, text), DEADLINE,
                        "the missing-files notice")
        check(seen is not None, "the window closed before the missing-files notice was read")
        code = game.wait_exit(DEADLINE)
        check(code == 0, f"exit code {code}")
        check(3.5 < game.ended - shown < 9, f"the notice stood {game.ended - shown:.1f} s")


# --- the Linux play cases that listen, played by the Windows game -------------


def sounding(zip_path, prefix):
    """What a Linux play case starts its games with: here the Windows game, its sound recorded."""
    return functools.partial(WindowsGame, zip_path, prefix, sound="wave")


def case_space_starts_a_game(zip_path, prefix):
    """play.space_starts_a_game: the start-up jingle, then after SPACE the barrier rises with a tick a second."""
    play_test.case_space_starts_a_game(sounding(zip_path, prefix))


def case_p_pauses_and_p_or_a_click_plays_on(zip_path, prefix):
    """play.p_pauses_and_p_or_a_click_plays_on: P holds the picture and the sound still, P or a click plays on."""
    play_test.case_p_pauses_and_p_or_a_click_plays_on(sounding(zip_path, prefix))


def case_m_mutes_the_sound(zip_path, prefix):
    """play.m_mutes_the_sound: M silences every cue while the game plays on; M again brings them back."""
    play_test.case_m_mutes_the_sound(sounding(zip_path, prefix))


def case_catch(zip_path, prefix):
    """play.catch: steered to a catch, the pass and catch cues sound and the new record shows and is saved."""
    play_test.case_catch(sounding(zip_path, prefix))


def arguments(zip_path, prefix):
    check(os.path.isfile(zip_path), f"no zip at {zip_path}: make it with ./scripts/windows.sh")
    return zip_path, prefix


if __name__ == "__main__":
    sys.exit(run_case(globals(), arguments))
