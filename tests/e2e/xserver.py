#!/usr/bin/env python3
"""An X server of one's own: Xvfb, 1920 x 1080, on a display it picks free itself, so that servers
started side by side never collide and no window or key press reaches a desktop.

Usage: xserver.py COMMAND [ARGUMENTS...]
runs the command with DISPLAY on a server of its own, and ends the server after it.

   or: xserver.py --up STATE_FILE  /  xserver.py --down STATE_FILE
starts a server that stays up after this ends, writing its display into the file, and ends it again: CTest's
fixture for the unit tests, which read the file (tests/support/Main.cpp). A server left up ends by itself once
the process that started it (CTest) has ended.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import time

SCREEN = (1920, 1080)


def end_with_parent(signal_number):
    """For a child's preexec_fn: the child gets this signal when the test that started it dies, even by
    SIGKILL (a CTest timeout), so that no server or game outlives its test."""

    def arrange():
        PR_SET_PDEATHSIG = 1
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal_number)

    return arrange


class XServer:
    """Starts at once; ends with close() or at the end of a with block, and with the process that started it."""

    def __init__(self):
        ready, tell = os.pipe()
        # -noreset: X clients come and go one after another, and a server that resets whenever its last
        # client leaves may refuse the next.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(tell), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=(tell,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            preexec_fn=end_with_parent(signal.SIGTERM),
        )
        os.close(tell)
        answer = b""
        try:
            while not answer.endswith(b"\n"):
                readable, _, _ = select.select([ready], [], [], 20)
                chunk = os.read(ready, 16) if readable else b""
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                answer += chunk
        except BaseException:
            self.close()
            raise
        finally:
            os.close(ready)
        self.display = ":" + answer.decode().strip()

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *error):
        self.close()


def running(pid):
    """Whether a process runs: one that has ended but is not yet reaped does not."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def up(state):
    """Starts a keeper process of its own that holds a server until the state file is removed or the process that
    ran this ends; returns once the server is up and the file written."""
    watched = os.getppid()
    ready, tell = os.pipe()
    if os.fork() == 0:
        os.close(ready)
        os.setsid()
        # CTest waits for the test's output to close: the keeper lets go of it.
        quiet = os.open(os.devnull, os.O_RDWR)
        for stream in (0, 1, 2):
            os.dup2(quiet, stream)
        try:
            with XServer() as server:
                with open(state + ".new", "w") as f:
                    f.write(f"{server.display} {os.getpid()}\n")
                os.rename(state + ".new", state)
                os.write(tell, b"up")
                os.close(tell)
                while os.path.exists(state) and running(watched):
                    time.sleep(0.5)
        finally:
            os._exit(0)
    os.close(tell)
    said = os.read(ready, 2)
    os.close(ready)
    if said != b"up":
        print("Xvfb did not start", file=sys.stderr)
        return 1
    with open(state) as f:
        print(f"X server {f.read().split()[0]} up for the tests")
    return 0


def down(state):
    """Ends the server that up() started, and its keeper."""
    try:
        with open(state) as f:
            keeper = int(f.read().split()[1])
    except FileNotFoundError:
        return 0
    os.remove(state)
    deadline = time.monotonic() + 15
    while running(keeper) and time.monotonic() < deadline:
        time.sleep(0.1)
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--down":
        return down(os.path.abspath(sys.argv[2]))
    if not shutil.which("Xvfb"):
        print("missing tool: Xvfb (install it with ./scripts/setup.sh dev)", file=sys.stderr)
        return 1
    if len(sys.argv) == 3 and sys.argv[1] == "--up":
        return up(os.path.abspath(sys.argv[2]))
    with XServer() as server:
        return subprocess.call(
            sys.argv[1:], env=dict(os.environ, DISPLAY=server.display), preexec_fn=end_with_parent(signal.SIGTERM)
        )


if __name__ == "__main__":
    sys.exit(main())
