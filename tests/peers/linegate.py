#!/usr/bin/env python3
"""A fake device on a serial line that answers only at chosen line settings.

It serves the far end of a socat pty pair and reads the line settings from the near end
(the one the code under test opens), which it opens first and never reads from. Baud rate
and stop bits come from the tty itself (TCGETS2); a pty drops character size and parity,
so those come from the shadow file that tests/peers/ttyshadow.c writes when
VX_TTY_SHADOW_DIR names a folder (without one: 8 bits, no parity).

Answers: "?" -> "!" (--ping), the frame probe "@___?" -> its enquiry answer (--frame) or an
old-protocol "!" / 0x15 "!" (--old-frame, --old-frame-nak), the old probe "3H040" -> a
4-byte head and its body (--old). Each option takes settings "baud:bits:stop:parity"
joined by ",", any field may be "*".

Stdin: "set <options>" replaces every answer option at once; "mark" prints "MARK" (so a
test knows everything before it has been logged); end of input ends the fake.
Stdout: "READY" once serving, then per probe "RX <ping|frame|old> <baud> <bits> <stop>
<parity> <answered 0|1>".
"""

import argparse
import fcntl
import os
import select
import struct
import sys
import termios

TCGETS2 = 0x802C542A
TERMIOS2_SIZE = 44
CBAUD, BOTHER = 0o010017, 0o010000
CSIZE, CSTOPB, PARENB, PARODD, CMSPAR = 0o60, 0o100, 0o400, 0o1000, 0o10000000000
SIZES = {0o0: 5, 0o20: 6, 0o40: 7, 0o60: 8}
SPEEDS = {getattr(termios, "B%d" % b): b for b in
          (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400)}

FRAME_PROBE = b"\x7e\x010000@___?;\x03"
FRAME_ANSWER = b"\x02\x010000@___?\x05;\x03"
OLD_PROBE = bytes([0x7E, 0x00, 0x00, 0x05]) + b"3H040" + bytes([0xB5])
OLD_ANSWER = bytes([0x02, 0x00, 0x00, 0x03]) + b"OLD!"


class LineGate:
    """The line settings the code under test set on its end of the pair."""

    def __init__(self, dut, shadow_dir=None):
        self.fd = os.open(dut, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        self.real = os.path.realpath(dut)
        self.shadow_dir = shadow_dir if shadow_dir is not None else os.environ.get(
            "VX_TTY_SHADOW_DIR", "")

    def settings(self):
        buf = fcntl.ioctl(self.fd, TCGETS2, bytes(TERMIOS2_SIZE))
        cflag = struct.unpack_from("4I", buf)[2]
        ospeed = struct.unpack_from("2I", buf, 36)[1]
        baud = ospeed if (cflag & CBAUD) == BOTHER else SPEEDS.get(cflag & CBAUD, 0)
        bits = SIZES[cflag & CSIZE]
        parity = 0
        if cflag & PARENB:
            odd = bool(cflag & PARODD)
            parity = (3 if odd else 4) if cflag & CMSPAR else (1 if odd else 2)
        if self.shadow_dir:
            name = os.path.join(self.shadow_dir, self.real.replace("/", "_"))
            try:
                with open(name) as f:
                    bits, parity = (int(x) for x in f.read().split()[:2])
            except (OSError, ValueError):
                pass
        return (baud, bits, 2 if cflag & CSTOPB else 0, parity)


def parse_specs(text):
    specs = []
    for item in (text or "").split(","):
        if not item:
            continue
        fields = item.split(":")
        if len(fields) != 4:
            raise SystemExit("linegate: bad settings %r" % item)
        specs.append(tuple(None if f == "*" else int(f) for f in fields))
    return specs


def matches(specs, settings):
    return any(all(s is None or s == v for s, v in zip(spec, settings)) for spec in specs)


class Answers:
    """Probe answers by line settings; fakereader.py uses it for its pty clients too."""

    def __init__(self, ping="", frame="", old_frame="", old_frame_nak="", old=""):
        self.ping = parse_specs(ping)
        self.frame = parse_specs(frame)
        self.old_frame = parse_specs(old_frame)
        self.old_frame_nak = parse_specs(old_frame_nak)
        self.old = parse_specs(old)

    def take(self, buf, settings):
        """(bytes consumed, reply or None, kind or None) for the head of buf; consumed 0
        means: wait for more."""
        if buf[:1] == b"?":
            return 1, b"!" if matches(self.ping, settings) else None, "ping"
        if buf[:2] == FRAME_PROBE[:2] and FRAME_PROBE.startswith(buf[:len(FRAME_PROBE)]):
            if len(buf) < len(FRAME_PROBE):
                return 0, None, None
            if matches(self.frame, settings):
                reply = FRAME_ANSWER
            elif matches(self.old_frame, settings):
                reply = b"!"
            elif matches(self.old_frame_nak, settings):
                reply = b"\x15!"
            else:
                reply = None
            return len(FRAME_PROBE), reply, "frame"
        if buf[:4] == OLD_PROBE[:4] and OLD_PROBE.startswith(buf[:len(OLD_PROBE)]):
            if len(buf) < len(OLD_PROBE):
                return 0, None, None
            return len(OLD_PROBE), OLD_ANSWER if matches(self.old, settings) else None, "old"
        return -1, None, None  # not a probe


def answer_options(p):
    for name in ("ping", "frame", "old-frame", "old-frame-nak", "old"):
        p.add_argument("--" + name, default="")


def answers_from(a):
    return Answers(a.ping, a.frame, a.old_frame, a.old_frame_nak, a.old)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--pty", required=True, help="the fake's end of the pair")
    p.add_argument("--dut", required=True, help="the end the code under test opens")
    answer_options(p)
    a = p.parse_args()
    gate = LineGate(a.dut)
    answers = answers_from(a)
    setter = argparse.ArgumentParser(prog="set")
    answer_options(setter)
    fd = os.open(a.pty, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    attrs = termios.tcgetattr(fd)
    attrs[0] = attrs[1] = attrs[3] = 0
    attrs[2] = termios.CS8 | termios.CREAD | termios.CLOCAL
    termios.tcsetattr(fd, termios.TCSANOW, attrs)
    print("READY", flush=True)
    buf = b""
    control = b""
    while True:
        ready, _, _ = select.select([fd, sys.stdin], [], [])
        if sys.stdin in ready:
            # raw reads: a buffered readline would hide a second line from select()
            chunk = os.read(sys.stdin.fileno(), 4096)
            if not chunk:
                return
            control += chunk
            while b"\n" in control:
                line, control = control.split(b"\n", 1)
                words = line.decode().split()
                if words[:1] == ["set"]:
                    answers = answers_from(setter.parse_args(words[1:]))
                elif words[:1] == ["mark"]:
                    print("MARK", flush=True)
        if fd not in ready:
            continue
        try:
            data = os.read(fd, 4096)
        except OSError:
            continue
        buf += data
        while buf:
            s = gate.settings()
            consumed, reply, kind = answers.take(buf, s)
            if consumed == 0:
                break
            if consumed < 0:
                buf = buf[1:]
                continue
            buf = buf[consumed:]
            if reply:
                os.write(fd, reply)
            print("RX %s %d %d %d %d %d" % (kind, s[0], s[1], s[2], s[3], 1 if reply else 0),
                  flush=True)


if __name__ == "__main__":
    main()
