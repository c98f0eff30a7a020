"""The Windows zip is the same, byte for byte, made twice by scripts/windows.sh from two clones of this
repository's HEAD in different folders, with the same cached libraries. This proves the game's build and
its packing; the libraries are what their key in the cache says they are.

Usage: reproducible_test.py CASE
(CASE is the name of a case_ function below without its prefix.)
"""

import glob
import os
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from player import SOURCE_DIR, Failure, check, run_case  # noqa: E402
from source_records import sha256  # noqa: E402

# What describes an entry of a zip besides its contents.
ENTRY_FIELDS = ("date_time", "compress_type", "create_system", "create_version", "extract_version", "flag_bits",
                "internal_attr", "external_attr", "extra", "comment")


def git(*arguments, cwd=SOURCE_DIR):
    return subprocess.run(["git", *arguments], cwd=cwd, check=True, capture_output=True, text=True).stdout.strip()


def zip_from_clone(folder, commit):
    """Clones the repository at `commit` into `folder`, makes the zip there and returns its path."""
    git("clone", "--quiet", "--no-checkout", SOURCE_DIR, folder)
    git("checkout", "--quiet", commit, cwd=folder)
    # Each clone compiles the game itself: an object from the compiler cache would hide a folder's name in it.
    env = {k: v for k, v in os.environ.items() if not k.startswith("KWEL_WINDOWS_")}
    env["CCACHE_DISABLE"] = "true"
    done = subprocess.run([os.path.join(folder, "scripts", "windows.sh")], env=env, capture_output=True,
                          text=True, timeout=3000)
    check(done.returncode == 0, f"windows.sh failed in {folder}:\n{done.stdout[-3000:]}{done.stderr[-3000:]}")
    print(done.stdout.splitlines()[-1])
    zips = glob.glob(os.path.join(folder, "build", "windows", "kwel-pebblor-*-win64.zip"))
    check(len(zips) == 1, f"windows.sh made {zips} in {folder}")
    return zips[0]


def differences(first, second):
    """What differs between two zips, member by member: one a line."""
    with zipfile.ZipFile(first) as a, zipfile.ZipFile(second) as b:
        entries_a = {entry.filename: entry for entry in a.infolist()}
        entries_b = {entry.filename: entry for entry in b.infolist()}
        found = [f"{name}: only in the first zip" for name in sorted(entries_a.keys() - entries_b.keys())]
        found += [f"{name}: only in the second zip" for name in sorted(entries_b.keys() - entries_a.keys())]
        for name in sorted(entries_a.keys() & entries_b.keys()):
            if a.read(name) != b.read(name):
                found.append(f"{name}: its contents differ")
            for field in ENTRY_FIELDS:
                if getattr(entries_a[name], field) != getattr(entries_b[name], field):
                    found.append(f"{name}: its {field} differs: {getattr(entries_a[name], field)!r} and "
                                 f"{getattr(entries_b[name], field)!r}")
        if [e.filename for e in a.infolist()] != [e.filename for e in b.infolist()]:
            found.append("the members are in another order")
    return found or ["every member is the same: the zip's own bytes differ"]


def case_same_zip():
    """Two clones in different folders make the same zip."""
    commit = git("rev-parse", "HEAD")
    if git("status", "--porcelain", "--untracked-files=no"):
        print(f"(changes not committed are left out: this is commit {commit})")
    with tempfile.TemporaryDirectory(prefix="kwel-reproducible-") as top:
        first = zip_from_clone(os.path.join(top, "one"), commit)
        second = zip_from_clone(os.path.join(top, "somewhere", "else", "two"), commit)
        hashes = sha256(first), sha256(second)
        print(f"SHA-256 {hashes[0]} and {hashes[1]}")
        if hashes[0] != hashes[1]:
            raise Failure("the zips differ:\n  " + "\n  ".join(differences(first, second)))


if __name__ == "__main__":
    sys.exit(run_case(globals()))
