"""What windows/sources.txt pins and what a zip's SOURCES.txt records, read alike by the Windows tests."""

import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from player import SOURCE_DIR, check  # noqa: E402


def pinned_sources():
    """[(package, version)] as windows/sources.txt pins them."""
    with open(os.path.join(SOURCE_DIR, "windows", "sources.txt")) as f:
        return re.findall(r"^([a-z][\w+.-]*) (\S+) \S+$", f.read(), re.MULTILINE)


def recorded(record, package):
    """(version, the rest of its line, {file: sha256}) of a package in a SOURCES.txt, whatever its line ends."""
    found = re.search(rf"^{re.escape(package)} (\S+)(.*)\r?\n((?:    [0-9a-f]{{64}}  \S+\r?\n)+)", record or "",
                      re.MULTILINE)
    check(found, f"SOURCES.txt records no {package}, or not with the SHA-256 of each file: {record!r}")
    return found[1], found[2], dict(reversed(line.split()) for line in found[3].splitlines())


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()
