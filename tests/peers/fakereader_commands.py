"""The command log and the text commands of the fake reader (fakereader.py); both opt-in.

Command log (--command-log [FILE]): every command the reader receives, on any of its links,
is reported as it arrives, one line each, on stdout or appended to FILE:
    CMD <link> <ms> <kind> <text>
<link> numbers the reader's links from 1 in the order they opened (a pty reopened, or a
new TCP client, gets the next number); <ms> is CLOCK_MONOTONIC in whole milliseconds (the
clock QElapsedTimer reads on Linux); <kind> is the frame kind, 1 or 7; <text> is the frame's
prefix followed by the command and its value as received, for example "#SCNTMO7000"; a
whole-device query is "#*". Bytes other than printable ASCII, and "\\", are written \\xHH (a
blank is \\x20), so <text> is one word. The value of a password setting (Password="1") and
of the user commands (USRLGI, the login, and every other USR* sub-tag) shows only its length,
as "<n>"; a value over 256 bytes shows its first 64 bytes and "...<n>". Links are reported too:
    CONN <link> <ms> open tcp|log|pty
    CONN <link> <ms> closed
The control "commands" prints "COMMANDS <json>": a list of [link, ms, kind, text] of every
command logged so far.

Text commands (--text-commands CMD[=LO-HI],..., the table's "length" (JSON) or length
attribute (XML Command element), or the control "text-length CMD LO-HI|-"): a text setting
such as a prefix answers "^" with its length range "LO-HI" and refuses a value whose length
is outside it with the value and NAK, storing nothing; the refusal is reported as
    REFUSED <link> <ms> <CMD> length <n> range <LO>-<HI>
The length is the number of bytes the reader keeps: the value's bytes written in the reader's
code page (--code-page NAME, a Python codec such as gbk), or the bytes received when none is
given. The reader reads received text as UTF-8; with a code page, a value of a text command
that is not UTF-8, or that the code page cannot hold, is reported with the bytes received:
    CODEPAGE <link> <ms> <CMD> <code page> <hex>
(a password setting shows "<n>" in place of the hex) and then kept as received (its length
counted in bytes received). A bad range or code page ends the start with a message; a bad
"text-length" line is answered "ERR text-length ...".

Announced ranges (--check-ranges, or the control "check-ranges on|off"): a setting whose "^"
answer announces numbers only, ranges "LO-HI" and options "N:text" (or "text:N") joined by "|",
refuses a value that is no whole number or that no range and no option holds, with the value
and NAK; the value in use and the stored one stay. A list with any other piece (a literal, a
lettered range such as "1-4A") announces no numbers and is not checked, nor is a text command
(its range is a length) or a query ("*", "^", "&", or the bare command). The refusal is
reported as
    REFUSED <link> <ms> <CMD> value <value> range <list>
"""

import json
import time

from peerio import out

MASKED_TAGS = ("USR",)
WORDS = ("commands", "text-length", "check-ranges")
LONG_VALUE, SHOWN_PART = 256, 64


def escape(data):
    return "".join(chr(b) if 0x21 <= b <= 0x7E and b != 0x5C else "\\x%02X" % b for b in data)


def parse_range(text):
    """(low, high) of "LO-HI"; None for a text command without a length range."""
    text = (text or "").strip()
    if not text:
        return None
    low, sep, high = text.partition("-")
    if not sep:
        raise ValueError("length range %r is not LO-HI" % text)
    return int(low), int(high)


def codec_arg(text):
    """--code-page: a codec Python knows."""
    import argparse
    try:
        "".encode(text)
    except LookupError:
        raise argparse.ArgumentTypeError("unknown code page %r" % text)
    return text


def text_commands_arg(text):
    """--text-commands: CMD[=LO-HI],... with ranges that read."""
    import argparse
    try:
        for item in text.split(","):
            parse_range(item.partition("=")[2])
    except ValueError as e:
        raise argparse.ArgumentTypeError(str(e))
    return text


def announced_numbers(text):
    """The (low, high) ranges a settings list announces, an option as (n, n); None when the
    list is empty or holds a piece that is no number, range or numbered option."""
    ranges = []
    for part in (p.strip() for p in (text or "").split("|")):
        if not part:
            continue
        if ":" in part:
            left, _, right = part.partition(":")
            number = left.strip() if whole(left.strip()) else right.strip()
            if not whole(number):
                return None
            ranges.append((int(number), int(number)))
            continue
        low, sep, high = part[1:].partition("-")
        low = part[:1] + low
        if sep and whole(low) and whole(high):
            ranges.append((int(low), int(high)))
        elif whole(part):
            ranges.append((int(part), int(part)))
        else:
            return None
    return ranges or None


def whole(text):
    return text.lstrip("-").isdigit() and text.count("-") <= 1 and not text.endswith("-")


def stamp_ms():
    return time.monotonic_ns() // 1000000


class CommandLog:
    def __init__(self, reader, attrs, args, split_short):
        self.reader = reader
        self.attrs = attrs
        self.split_short = split_short
        self.enabled = getattr(args, "command_log", None) is not None
        target = getattr(args, "command_log", None)
        self.file = open(target, "a", encoding="utf-8") if target not in (None, "-") else None
        self.code_page = getattr(args, "code_page", None)
        self.logged = []
        self.lengths = {}  # text command -> (low, high) or None
        try:
            if self.code_page:
                "".encode(self.code_page)
            for name, a in attrs.items():
                if "length" in a:
                    self.set_text(name, a["length"])
            for name, setting in list(reader.table.items()):
                if getattr(setting, "length", None) is not None:
                    self.set_text(name, setting.length)
            for item in (getattr(args, "text_commands", None) or "").split(","):
                name, _, rng = item.strip().partition("=")
                if name:
                    self.set_text(name, rng)
        except (LookupError, ValueError) as e:
            raise SystemExit("fakereader: %s" % e)
        self.link_of_request = None
        self.received = {}  # command -> raw values of the request being answered
        self.check_ranges = bool(getattr(args, "check_ranges", False))

    def line(self, text):
        if self.file is not None:
            self.file.write(text + "\n")
            self.file.flush()
        else:
            out(text)

    def set_text(self, name, rng):
        limits = parse_range(rng)
        self.lengths[name] = limits
        setting = self.reader.table.get(name)
        if setting is not None and limits is not None:
            setting.list = "%d-%d" % limits

    def control(self, word, arg):
        """One of WORDS; an error text, or None when done."""
        if word == "commands":
            out("COMMANDS " + json.dumps(self.logged))
            return None
        if word == "check-ranges":
            if arg not in ("on", "off"):
                return "check-ranges on|off"
            self.check_ranges = arg == "on"
            return None
        name, _, rng = arg.partition(" ")
        if len(name) != 6:
            return "text-length CMD LO-HI|-"
        if rng.strip() == "-":
            self.lengths.pop(name, None)
            return None
        try:
            self.set_text(name, rng)
        except ValueError as e:
            return "text-length %s" % e
        return None

    # -- links --------------------------------------------------------------------------
    def link(self, client, what):
        if not self.enabled:
            return
        if what == "open":
            what = "open " + ("log" if client.is_log else "pty" if client.sock is None else "tcp")
        self.line("CONN %d %d %s" % (client.number, stamp_ms(), what))

    # -- requests -----------------------------------------------------------------------
    def request(self, client, kind, body, composed):
        """Every request as it arrives, before it is answered (or muted)."""
        self.link_of_request = client.number
        self.received = {}
        text = body.decode("latin-1")  # one character a byte: the values keep their bytes
        prefix = text[:1] if text[:1] in ("@", "#") else ""
        rest = text[len(prefix):]
        if kind == 1 and rest in ("*", "^", "&"):
            commands = [rest]
        elif kind == 1:
            commands = self.split_short(rest, composed)
        else:
            commands = [rest] if rest else []
        ms = stamp_ms()
        for command in commands:
            name, raw = command[:6], command[6:].encode("latin-1")
            self.received.setdefault(name, []).append(raw)
            if self.enabled:
                shown = prefix.encode() + name.encode("latin-1") + self.shown(name, raw)
                entry = [client.number, ms, kind, escape(shown)]
                self.logged.append(entry)
                self.line("CMD %d %d %d %s" % tuple(entry))

    def masked(self, name):
        return name[:3] in MASKED_TAGS or self.attrs.get(name, {}).get("Password") == "1"

    def shown(self, name, raw):
        if self.masked(name):
            return b"<%d>" % len(raw)
        if len(raw) > LONG_VALUE:
            return raw[:SHOWN_PART] + b"...<%d>" % len(raw)
        return raw

    def refusal(self, name, value):
        """The answer of a text command whose value the reader does not take, else None."""
        values = self.received.get(name)
        raw = values.pop(0) if values else value.encode("utf-8")
        if value in ("*", "^", "&", ""):
            return None
        if name not in self.lengths:
            return self.range_refusal(name, value)
        held = raw
        if self.code_page:
            try:
                held = raw.decode("utf-8").encode(self.code_page)
            except (UnicodeDecodeError, UnicodeEncodeError):
                self.line("CODEPAGE %d %d %s %s %s" % (
                    self.link_of_request or 0, stamp_ms(), name, self.code_page,
                    "<%d>" % len(raw) if self.masked(name) else raw.hex()))
                held = raw
        limits = self.lengths[name]
        if limits is not None and not limits[0] <= len(held) <= limits[1]:
            self.line("REFUSED %d %d %s length %d range %d-%d" % (
                self.link_of_request or 0, stamp_ms(), name, len(held), limits[0], limits[1]))
            return value + "\x15"
        return None

    def range_refusal(self, name, value):
        """NAK for a value outside the numbers the setting's "^" answer announces."""
        setting = self.reader.table.get(name)
        if not self.check_ranges or setting is None:
            return None
        ranges = announced_numbers(setting.list)
        if ranges is None:
            return None
        if whole(value) and any(low <= int(value) <= high for low, high in ranges):
            return None
        self.line("REFUSED %d %d %s value %s range %s" % (
            self.link_of_request or 0, stamp_ms(), name, escape(value.encode("utf-8")), setting.list))
        return value + "\x15"
