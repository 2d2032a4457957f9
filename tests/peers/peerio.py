"""What the Python fakes and their checks share: stdout lines, stdin control lines, and
starting a fake as a child that says READY."""

import os
import selectors
import subprocess
import sys


def out(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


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
