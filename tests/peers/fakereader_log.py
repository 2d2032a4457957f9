"""The log port of the fake reader (fakereader.py --log-port): the live log and the stored log.

Live log: "LOGACT1" switches the reader's log output on, "LOGACT0" off (the reader answers
ACK on whichever link it came; the switch is the device's, not the link's, and a reboot turns
it off). While it is on, every log client gets the reader's log as frames
    "VXSCAN" 0x10 0x35, payload length (4 bytes, big-endian), payload
with the payload "Log Lvl=<level>;Log Data=<text>\\n;" in UTF-8.

--log-stream N: N lines a second while the log is on ("Stream line <n>", levels 0, 1, 2, 3
in turn), at a steady pace (a line whenever its time has come, not in bursts);
--log-stream-count M: the reader stops streaming after M lines (0, the default: no end).

Stored log: a LOGQRY on a log client answers the 21-byte header (0x02 0x01, "0000@LOGQRY",
the total length as 8 hex digits) and then the log; "logqry-size BYTES SEED" makes the next
answers carry BYTES bytes of seeded log text (no frame end follows them) and prints
"LOGQRY sha256 <hex> bytes <n>" of those bytes, which are what a client stores; the option
--logqry-size BYTES[:SEED] of fakereader.py does the same from the start. The header's total
counts the 21 header bytes too, so a client knows from it how many bytes are still to come.

Controls:
  log-frames N LEVEL TEXT  N frames of TEXT ("{n}" becomes 1..N) at LEVEL to the log clients;
                           while the log is off they wait and go out when it is switched on
  log-split SEED [MAX]     from now on log frames leave in seeded pieces of 1..MAX bytes
                           (default 16), a millisecond apart; "log-split off" ends it
  log-drop                 closes the log clients only (the data links stay)
  log-stream RATE [COUNT]  from now on RATE stream lines a second while the log is on, COUNT
                           more of them (none or 0: no end); the numbering goes on;
                           "log-stream off" stops the stream
  log-state                LOG {"live": 0|1, "clients": n, "frames": sent, "acts": ["1", "0", ...],
                           "streamed": stream lines sent}
"""

import hashlib
import json
import random
import time

HEAD = b"VXSCAN\x10\x35"
ACK = "\x06"
LOG_HEAD_LEN = 21


def log_frame(level, text):
    payload = ("Log Lvl=%d;Log Data=%s\n;" % (level, text)).encode("utf-8")
    return HEAD + len(payload).to_bytes(4, "big") + payload


def log_bytes(size, seed):
    """size bytes of printable log lines, the same for the same seed."""
    table = bytes((32 + i % 95) if i % 40 else 10 for i in range(256))
    return random.Random(seed).randbytes(size).translate(table)


class LogPort:
    def __init__(self, server, stream_rate=0, stream_count=0):
        self.server = server
        self.stream_rate = stream_rate
        self.stream_limit = stream_count or 0  # the line number the stream ends at, 0 none
        self.live = False
        self.acts = []
        self.held = []
        self.frames = 0
        self.split_rng = None
        self.split_max = 16
        self.stream_next = 0.0
        self.stream_count = 0
        self.logqry_body = None

    # -- requests -------------------------------------------------------------------------
    def logact(self, value):
        if value not in ("0", "1"):
            return value + "\x15"
        self.acts.append(value)
        self.live = value == "1"
        if self.live:
            self.stream_next = time.monotonic()
        return value + ACK

    def logqry(self, client):
        """The stored-log answer for a LOGQRY, or None for the fake's own (--log-text)."""
        if self.logqry_body is None:
            return None
        body = self.logqry_body
        head = b"\x02\x01" + b"0000@LOGQRY" + b"%08X" % ((LOG_HEAD_LEN + len(body)) & 0xFFFFFFFF)
        return head + body

    # -- output ---------------------------------------------------------------------------
    def send(self, frames):
        if not frames:
            return
        clients = self.server.log_clients()
        data = b"".join(frames)
        self.frames += len(frames)
        if self.split_rng is None:
            for c in clients:
                self.server.send(c, data)
            return
        at, i = time.monotonic(), 0
        while i < len(data):
            n = self.split_rng.randint(1, self.split_max)
            for c in clients:
                self.server.send(c, data[i:i + n], at)
            i += n
            at += 0.001

    def tick(self, now):
        """Runs after the answers of the pass are queued, so the log follows the LOGACT1
        answer. The seconds until the next stream line, or None."""
        if self.live and self.held:
            held, self.held = self.held, []
            self.send(held)
        if not self.live or self.stream_rate <= 0 or self.stream_done():
            return None
        step = 1.0 / self.stream_rate
        frames = []
        while self.stream_next <= now and not self.stream_done():
            self.stream_count += 1
            frames.append(log_frame((self.stream_count - 1) % 4, "Stream line %d" % self.stream_count))
            self.stream_next += step
        self.send(frames)
        if self.stream_done():
            return None
        return max(0.0, self.stream_next - now)

    def stream_done(self):
        return self.stream_limit > 0 and self.stream_count >= self.stream_limit

    def reboot(self):
        self.live = False

    # -- control --------------------------------------------------------------------------
    def control(self, word, arg, out):
        if word == "log-frames":
            parts = arg.split(" ", 2)
            if len(parts) < 2:
                raise ValueError("log-frames N LEVEL [TEXT]")
            count, level = int(parts[0]), int(parts[1])
            text = parts[2] if len(parts) > 2 else ""
            frames = [log_frame(level, text.replace("{n}", str(i + 1))) for i in range(count)]
            if self.live:
                self.send(frames)
            else:
                self.held += frames
        elif word == "log-split":
            words = arg.split()
            if not words or words[0] == "off":
                self.split_rng = None
            else:
                self.split_rng = random.Random(int(words[0]))
                self.split_max = int(words[1]) if len(words) > 1 else 16
        elif word == "log-stream":
            words = arg.split()
            if not words or words[0] == "off":
                self.stream_rate = 0
            else:
                count = int(words[1]) if len(words) > 1 else 0
                self.stream_rate = int(words[0])
                self.stream_limit = self.stream_count + count if count > 0 else 0
                self.stream_next = time.monotonic()
        elif word == "log-drop":
            for c in list(self.server.log_clients()):
                self.server.close_client(c)
        elif word == "log-state":
            out("LOG " + json.dumps({"live": int(self.live), "clients": len(self.server.log_clients()),
                                     "frames": self.frames, "acts": self.acts,
                                     "streamed": self.stream_count}))
        elif word == "logqry-size":
            words = arg.split()
            size, seed = int(words[0]), int(words[1]) if len(words) > 1 else 0
            self.logqry_body = log_bytes(size, seed)
            out("LOGQRY sha256 %s bytes %d" % (hashlib.sha256(self.logqry_body).hexdigest(), size))
        else:
            return False
        return True
