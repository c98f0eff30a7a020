"""The Windows build's sources once Debian has moved on: scripts/windows.sh --fetch-only against a Debian
source repository that the test makes itself, which only that run's own apt setup trusts.

Usage: sources_test.py WORK CASE
(CASE is the name of a case_ function below without its prefix.)

case_debian_source fetches libogg's pinned source from Debian, as the build does, into WORK, and makes
newer versions of it there (the same source with a changelog entry more); each other case serves some of
them from a repository of its own, in WORK/<case>, and fetches through it.
"""

import glob
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))

from player import SOURCE_DIR, check, run_case  # noqa: E402
from source_records import pinned_sources, recorded, sha256  # noqa: E402

WINDOWS_SH = os.path.join(SOURCE_DIR, "scripts", "windows.sh")
PACKAGE = "libogg"


PINNED = dict(pinned_sources())[PACKAGE]


def raised(n):
    return f"{PINNED}+kwel{n}"


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=300, **options)


def fetch(work, *packages, sources_list=None):
    """windows.sh --fetch-only PACKAGES with its build folder in WORK/out: (exit code, stderr, record)."""
    out = os.path.join(work, "out")
    env = dict(os.environ, KWEL_WINDOWS_OUT=out)
    if sources_list:
        env["KWEL_WINDOWS_APT_SOURCES"] = sources_list
    done = subprocess.run([WINDOWS_SH, "--fetch-only", *packages], env=env, capture_output=True, text=True,
                          timeout=300)
    print(done.stdout + done.stderr)
    try:
        with open(os.path.join(out, "SOURCES.txt")) as f:
            record = f.read()
    except FileNotFoundError:
        record = None
    return done.returncode, done.stderr, record


def sums(folder):
    """{file: sha256} of the source files in a folder."""
    return {os.path.basename(path): sha256(path) for path in glob.glob(os.path.join(folder, f"{PACKAGE}_*"))}


def versions_folder(work):
    return os.path.join(os.path.dirname(work), "versions")


def repository(work, suites, spoil=None):
    """A Debian source repository in WORK/repo serving, in each suite, the versions named (a folder of
    WORK/../versions each), and the sources list that trusts it. `spoil` names a file changed once indexed."""
    check(shutil.which("apt-ftparchive"), "apt-ftparchive is missing: install it with ./scripts/setup.sh test")
    repo = os.path.join(work, "repo")
    lines = []
    for suite, served in suites.items():
        pool = os.path.join(repo, "pool", suite)
        os.makedirs(pool)
        for version in served:
            for path in glob.glob(os.path.join(versions_folder(work), version, "*")):
                shutil.copy(path, pool)
        index = os.path.join(repo, "dists", suite, "main", "source")
        os.makedirs(index)
        with open(os.path.join(index, "Sources"), "w") as f:
            f.write(run(["apt-ftparchive", "sources", f"pool/{suite}"], cwd=repo).stdout)
        release = run(["apt-ftparchive", "-o", f"APT::FTPArchive::Release::Suite={suite}",
                       "-o", f"APT::FTPArchive::Release::Codename={suite}",
                       "-o", "APT::FTPArchive::Release::Components=main",
                       "release", os.path.join(repo, "dists", suite)]).stdout
        with open(os.path.join(repo, "dists", suite, "Release"), "w") as f:
            f.write(release)
        lines.append(f"deb-src [trusted=yes] file:{repo} {suite} main\n")
    if spoil:
        for path in glob.glob(os.path.join(repo, "pool", "*", spoil)):
            with open(path, "ab") as f:
                f.write(b"\0")
    sources_list = os.path.join(work, "sources.list")
    with open(sources_list, "w") as f:
        f.writelines(lines)
    return sources_list


def case_debian_source(work):
    """Debian's own pinned libogg is fetched, checked and recorded without a warning; three newer ones made."""
    shutil.rmtree(versions_folder(work), ignore_errors=True)
    code, said, record = fetch(work, PACKAGE)
    check(code == 0, f"fetching {PACKAGE} from Debian failed")
    check("warning" not in said, f"a warning for the pinned version: {said!r}")
    version, _, files = recorded(record, PACKAGE)
    sources = os.path.join(work, "out", "sources")
    check(version == PINNED and files == sums(sources), f"SOURCES.txt records {version} {files}")

    dsc = os.path.join(sources, f"{PACKAGE}_{PINNED}.dsc")
    pinned_folder = os.path.join(versions_folder(work), PINNED)
    os.makedirs(pinned_folder)
    for name in files:
        shutil.copy(os.path.join(sources, name), pinned_folder)
    for n in (1, 2, 3):
        folder = os.path.join(versions_folder(work), raised(n))
        tree = os.path.join(folder, "tree")
        os.makedirs(folder)
        run(["dpkg-source", "--no-check", "-x", dsc, tree])
        for orig in glob.glob(os.path.join(sources, f"{PACKAGE}_*.orig.tar.*")):
            shutil.copy(orig, folder)
        changelog = os.path.join(tree, "debian", "changelog")
        with open(changelog) as f:
            history = f.read()
        with open(changelog, "w") as f:
            f.write(f"{PACKAGE} ({raised(n)}) bookworm-security; urgency=medium\n\n"
                    "  * A newer version for KWEL Pebblor's tests.\n\n"
                    " -- KWEL Pebblor tests <tests@kwel-pebblor.invalid>  Thu, 01 Jan 2026 00:00:00 +0000\n\n"
                    + history)
        run(["dpkg-source", "-b", "tree"], cwd=folder)
        shutil.rmtree(tree)
    print(f"made {', '.join(raised(n) for n in (1, 2, 3))} beside {PINNED}")


def case_security_update(work):
    """Without the pin, the newest of its release and that release's security updates is taken (not the next
    release's), checked, warned of in one line and recorded."""
    sources_list = repository(work, {"bookworm": [raised(1)], "bookworm-security": [raised(2)],
                                     "trixie": [raised(3)]})
    code, said, record = fetch(work, PACKAGE, sources_list=sources_list)
    check(code == 0, f"exit code {code}")
    warnings = [line for line in said.splitlines() if "warning" in line]
    check(len(warnings) == 1 and all(word in warnings[0] for word in (PACKAGE, PINNED + " ", raised(2))),
          f"the warnings: {warnings}")
    version, _, files = recorded(record, PACKAGE)
    expected = sums(os.path.join(versions_folder(work), raised(2)))
    check(version == raised(2) and files == expected, f"SOURCES.txt records {version} {files}, not {expected}")


def case_pinned_preferred(work):
    """Served beside a newer one, the pinned version is taken, without a warning."""
    sources_list = repository(work, {"bookworm": [PINNED, raised(1)]})
    code, said, record = fetch(work, PACKAGE, sources_list=sources_list)
    check(code == 0 and "warning" not in said, f"exit code {code}, said {said!r}")
    version, _, files = recorded(record, PACKAGE)
    expected = sums(os.path.join(versions_folder(work), PINNED))
    check(version == PINNED and files == expected, f"SOURCES.txt records {version} {files}, not {expected}")


def case_not_served(work):
    """A source that its release serves in no version stops the fetch, with a message naming it."""
    sources_list = repository(work, {"trixie": [raised(3)]})
    code, said, record = fetch(work, PACKAGE, sources_list=sources_list)
    check(code != 0 and record is None, f"exit code {code}, record {record!r}")
    check(f"serves no source of {PACKAGE}" in said, f"the message: {said!r}")


def case_spoiled_file(work):
    """A file of the newer version that differs from the repository's index stops the fetch, naming it."""
    spoiled = f"{PACKAGE}_{raised(1)}.debian.tar.xz"
    sources_list = repository(work, {"bookworm": [raised(1)]}, spoil=spoiled)
    code, said, record = fetch(work, PACKAGE, sources_list=sources_list)
    check(code != 0 and record is None, f"exit code {code}, record {record!r}")
    check(f"sources of {PACKAGE} {raised(1)} are missing or differ" in said and spoiled in said,
          f"the message: {said!r}")


def arguments(work, case):
    folder = os.path.join(work, case)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return (folder,)


if __name__ == "__main__":
    sys.exit(run_case(globals(), lambda work: arguments(work, sys.argv[-1])))
