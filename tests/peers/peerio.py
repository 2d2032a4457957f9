"""What the Python fakes and their checks share: stdout lines, stdin control lines, and
starting a fake as a child that says READY."""

import os
import selectors
import subprocess
import sys
import time


def out(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def once_back(connect, timeout=3.0):
    """connect() once a fake that restarts listens again (it raises OSError until then)."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            return connect()
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


class Push(bytes):
    """A frame a fake pushes on its own; fakereader.py calls sent() once it went out, which
    calls its hook (set by whoever made it) when it has one."""

    def sent(self):
        hook = getattr(self, "hook", None)
        if hook is not None:
            hook()


class StdinControl:
    """Reads control lines from a non-blocking stdin and hands each to self.control();
    end of input clears self.running."""

    def watch_stdin(self, sel, data):
        os.set_blocking(sys.stdin.fileno(), False)
        self.stdin_buf = b""
        sel.register(sys.stdin.fileno(), selectors.EVENT_READ, data)

    def read_stdin(self):
        try:
            chunk = os.read(sys.stdin.fileno(), 65536)
        except BlockingIOError:
            return
        if not chunk:
            self.running = False
            return
        self.stdin_buf += chunk
        while b"\n" in self.stdin_buf:
            line, self.stdin_buf = self.stdin_buf.split(b"\n", 1)
            self.control(line.decode("utf-8", "replace"))


class Peer:
    """A fake run as a child with piped text stdin/stdout; self.ready holds the words of
    its first line."""

    def __init__(self, script, args):
        self.proc = subprocess.Popen([sys.executable, script, *args],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.transcript = []  # every line read after READY
        self.ready = self.proc.stdout.readline().split()

    def control(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        while True:
            reply = self.proc.stdout.readline()
            self.transcript.append(reply)
            if reply.startswith(("OK", "ERR")) or not reply:
                return reply.strip()

    def ask(self, line, word):
        """Sends a control line; the rest of the first output line that starts with word."""
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        found = None
        while True:
            reply = self.proc.stdout.readline()
            self.transcript.append(reply)
            if reply.startswith(word + " ") and found is None:
                found = reply[len(word) + 1:].strip()
            if reply.startswith(("OK", "ERR")) or not reply:
                return found
