#!/usr/bin/env python3
"""An X server of one's own: Xvfb, 1920 x 1080, on a display it picks free itself, so that servers
started side by side never collide and no window or key press reaches a desktop.

Usage: xserver.py COMMAND [ARGUMENTS...]
runs the command with DISPLAY on a server of its own, and ends the server after it.
"""

import ctypes
import os
import select
import signal
import subprocess
import sys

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


def main():
    with XServer() as server:
        return subprocess.call(
            sys.argv[1:], env=dict(os.environ, DISPLAY=server.display), preexec_fn=end_with_parent(signal.SIGTERM)
        )


if __name__ == "__main__":
    sys.exit(main())
