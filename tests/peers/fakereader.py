#!/usr/bin/env python3
"""A fake barcode reader that speaks the framed command language.

It serves a table of settings over TCP (loopback only) or over a pty, answers short
(0x7E 0x01) and length (0x7E 0x07) request frames the way a reader does, and takes
control lines on stdin so a test can make it push data, split or delay its replies,
stay silent or drop its clients.

Stdout carries "READY ..." once it listens, then one line per request:
    RX <kind> <commands> <length> <monotonic_ns>
Values never appear there, and a password setting (Password="1") shows only its length.

Beyond plain settings: fakereader_device.py (formats, scripts, counters, images),
fakereader_runs.py (tool runs), fakereader_firmware.py (firmware, image decoding),
fakereader_log.py (the log port: live log, stored log), fakereader_sync.py (the clock and
the stored records), fakereader_rfid.py (an RFID reader,
with --rfid-tags or a table of URF* commands), fakereader_commands.py (the command log with
values, links and times: --command-log; text settings with a length range and a code page:
--text-commands, --code-page; announced ranges: --check-ranges); fakecamera.py builds a
smart camera on it.

--answer-queries makes every command answer its "*", "^" and "&" from its table entry (a query
never starts an action or a tag operation); "link-down SECONDS" takes the TCP links and ports
away for a while with the device running on.
"""

import argparse
import bisect
import errno
import ipaddress
import itertools
import json
import os
import random
import selectors
import socket
import struct
import sys
import termios
import time
import tty
import xml.etree.ElementTree as ET

from fakereader_commands import WORDS as COMMAND_LOG_WORDS, CommandLog, codec_arg, text_commands_arg
from fakereader_device import DeviceState
from fakereader_firmware import ImageDecoder, firmware_answer
from fakereader_log import LogPort
from fakereader_rfid import RfidState
from fakereader_runs import RunState
from fakereader_sync import SyncStore
from peerio import StdinControl, out

ACK, ENQ, NAK = b"\x06", b"\x05", b"\x15"
SHORT_HEAD = b"\x7e\x01" + b"0000"
LENGTH_HEAD = b"\x7e\x07"
END = b";\x03"
LOG_HEAD_LEN = 21
MAX_REQUEST = 64 * 1024 * 1024
LINK_NUMBERS = itertools.count(1)  # every link the reader opens, TCP, log or pty


class Setting:
    def __init__(self, value="", minimum="", maximum="", lst="", default=None, query=False):
        self.query = query  # a bare command reads the value instead of clearing it
        self.value = value
        self.minimum = minimum
        self.maximum = maximum
        self.list = lst
        self.default = value if default is None else default

    def accepts(self, value):
        if self.minimum == "" or self.maximum == "":
            return True
        try:
            low, high, v = float(self.minimum), float(self.maximum), float(value)
        except ValueError:
            return False
        return low <= v <= high


def load_table(path):
    table = {}
    if path.endswith(".json"):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        for name, entry in data.get("commands", {}).items():
            table[name] = Setting(str(entry.get("value", "")), str(entry.get("min", "")),
                                  str(entry.get("max", "")), str(entry.get("list", "")),
                                  entry.get("default"), bool(entry.get("query", False)))
            if "length" in entry:
                table[name].length = str(entry["length"])  # a text setting's length range
        return table
    root = ET.parse(path).getroot()
    if root.tag != "DeviceConfiguration":
        raise SystemExit("fakereader: %s is no DeviceConfiguration" % path)
    for entry in root:
        fields = {child.tag: (child.text or "").strip() for child in entry}
        name = fields.get("CommandName", "")
        if len(name) != 6:
            continue
        default = fields.get("Default", "")
        table[name] = Setting(default, fields.get("Minimum", ""), fields.get("Maximum", ""),
                              fields.get("SettingsList", ""), default)
    return table


class Reader:
    """The device: its settings and how it answers one request body."""

    def __init__(self, table):
        self.table = table
        self.kepalv = 0

    def whole_store(self, marker):
        parts, tag = [], None
        for name in sorted(self.table):
            s = self.table[name]
            value = {"*": s.value, "^": s.list, "&": s.default}[marker]
            if tag == name[:3]:
                parts.append("," + name[3:6] + value + "\x06")
            else:
                parts.append((";" if parts else "") + name + value + "\x06")
                tag = name[:3]
        return "".join(parts) + ";"

    def answer_one(self, command):
        name, value = command[:6], command[6:]
        firmware = firmware_answer(self, name, value)
        if firmware is not None:
            return firmware
        if name == "KEPALV":
            self.kepalv += 1
            return "\x06"
        setting = self.table.get(name)
        if setting is None:
            return "\x05"
        if value == "*" or (value == "" and setting.query):
            return setting.value + "\x06"
        if value == "^":
            return setting.list + "\x06"
        if value == "&":
            return setting.default + "\x06"
        if not setting.accepts(value):
            return value + "\x15"
        setting.value = value
        return value + "\x06"

    def answer(self, commands):
        text, tag = "", None
        composed = {n for n, a in getattr(self, "attrs", {}).items() if a.get("Composed") == "1"}
        for command in commands:
            name = command[:6]
            if tag is not None and name[:3] == tag and name not in composed:
                text += "," + name[3:6]
            else:
                text += (";" if text else "") + name
                tag = name[:3]
            text += self.answer_one(command)
            if name in composed:
                tag = None  # its value runs to the ";"
        return text


def split_short_body(body, composed=()):
    """Commands of a short-frame body; a command named in composed takes the rest of its
    ";" group, "," included, as its value."""
    commands = []
    for group in body.split(";"):
        pieces = [p for p in group.split(",") if p]
        for i, piece in enumerate(pieces):
            command = piece if i == 0 else pieces[0][:3] + piece
            if command[:6] in composed:
                commands.append(",".join([command] + pieces[i + 1:]))
                break
            commands.append(command)
    return commands


def parse_request(buf):
    """Finds the first request frame in buf.

    Returns (consumed, kind, body) with kind 1 or 7, or (skip, None, None) when bytes
    before a lead-in can be dropped, or (0, None, None) when more bytes are needed.
    """
    starts = [p for p in (buf.find(SHORT_HEAD), buf.find(LENGTH_HEAD)) if p >= 0]
    if not starts:
        # Keep a possible partial lead-in at the end.
        last = buf.rfind(b"\x7e")
        return (last if last >= 0 and len(buf) - last < 6 else len(buf)), None, None
    start = min(starts)
    if start > 0:
        return start, None, None
    if buf.startswith(SHORT_HEAD):
        end = buf.find(END, 6)
        if end < 0:
            return 0, None, None
        return end + 2, 1, buf[6:end]
    if len(buf) < 6:
        return 0, None, None
    length = int.from_bytes(buf[2:6], "little")
    if length < 3 or length > MAX_REQUEST:
        return 2, None, None
    # L is n + 2, or n + 3 for a text that ended in ";": then the frame ends a byte early.
    full, short = 6 + length, 6 + length - 1
    if len(buf) >= short and buf[short - 2:short] == END and (
            len(buf) < full or buf[full - 2:full] != END):
        return short, 7, buf[6:short - 2]
    if len(buf) >= full and buf[full - 2:full] == END:
        return full, 7, buf[6:full - 2]
    if len(buf) >= full:
        return 2, None, None
    return 0, None, None


def short_reply(text):
    return b"\x02\x01" + b"0000@" + text.encode("latin-1", "replace") + END


def length_reply(text):
    payload = b"@" + text.encode("latin-1", "replace") + END
    return b"\x02\x07" + len(payload).to_bytes(4, "little") + payload


def push_frame(data):
    payload = b"@RUNDAT" + data + END
    return b"\x02\x08" + len(payload).to_bytes(4, "little") + payload


SO_TIMESTAMPNS = getattr(socket, "SO_TIMESTAMPNS", 35)  # Linux; the module may not name it


def kernel_stamp(ancillary):
    """The monotonic ns of a receive time in recvmsg's ancillary data (CLOCK_REALTIME), or None."""
    for level, kind, data in ancillary:
        if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(data) >= 16:
            seconds, nanos = struct.unpack("qq", data[:16])
            return seconds * 1000000000 + nanos - (time.time_ns() - time.monotonic_ns())
    return None


class Client:
    def __init__(self, rfile, wfile=None, is_log=False, sock=None):
        self.rfd = rfile
        self.wfd = wfile if wfile is not None else rfile
        self.sock = sock
        self.is_log = is_log
        self.number = next(LINK_NUMBERS)
        self.buf = b""
        self.pending = []  # (due time, bytes)
        self.rx_stamp = None  # with --kernel-rx-stamps: when the last bytes read reached the socket

    def fileno(self):
        return self.rfd


class Server(StdinControl):
    def __init__(self, args):
        self.args = args
        self.reader = Reader(load_table(args.table) if args.table else {})
        self.decoder = ImageDecoder()
        # select() waits to the microsecond; epoll rounds every wait up to a whole
        # millisecond, which would add up to 1 ms to each paced reply.
        self.sel = selectors.SelectSelector()
        self.clients = []
        self.listeners = {}
        self.split = 0
        self.delay_ms = 0
        self.muted = set()
        self.before_reply = b""
        self.after_reply = b""
        self.logqry_total = None
        self.logqry_reply = None
        self.log_text = args.log_text.encode()
        self.pty_path = args.pty
        self.running = True
        self.watch_stdin(self.sel, ("stdin", None))
        ready = []
        if args.tcp:
            host, port = self.listen(args.tcp, False)
            ready.append("tcp %s:%d" % (host, port))
        if args.log_port is not None:
            host = args.tcp.rsplit(":", 1)[0] if args.tcp else "127.0.0.1"
            host, port = self.listen("%s:%d" % (host, args.log_port), True)
            ready.append("log %s:%d" % (host, port))
        self.open_gate()
        if args.pty:
            self.open_pty()
            ready.append("pty %s" % args.pty)
        out("READY " + " ".join(ready))

    def listen(self, spec, is_log):
        host, _, port = spec.rpartition(":")
        if ipaddress.ip_address(host) not in ipaddress.ip_network("127.0.0.0/8"):
            raise SystemExit("fakereader: only 127.0.0.0/8 may be used")
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind((host, int(port)))
        s.listen(16)
        s.setblocking(False)
        self.sel.register(s, selectors.EVENT_READ, ("listen", is_log))
        self.listeners[s] = is_log
        return s.getsockname()

    def open_gate(self):
        """--answer-only-at SPECS on --dut PATH: the DUT's end of the pty pair, opened before
        the DUT; the line settings it runs at decide whether a request is answered (specs
        and settings as tests/peers/linegate.py reads them)."""
        self.gate = None
        if not self.args.answer_only_at:
            return
        if not self.args.dut:
            raise SystemExit("fakereader: --answer-only-at needs --dut")
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import linegate
        self.gate = (linegate.LineGate(self.args.dut), linegate.parse_specs(self.args.answer_only_at),
                     linegate.matches)

    def line_matches(self):
        if self.gate is None:
            return True
        gate, specs, matches = self.gate
        return matches(specs, gate.settings())

    def open_pty(self):
        fd = os.open(self.pty_path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            tty.setraw(fd, termios.TCSANOW)
            attrs = termios.tcgetattr(fd)
            attrs[3] &= ~termios.ECHO
            termios.tcsetattr(fd, termios.TCSANOW, attrs)
        except termios.error:
            pass
        client = Client(fd)
        self.clients.append(client)
        self.sel.register(fd, selectors.EVENT_READ, ("client", client))
        self.link_event(client, "open")

    def link_event(self, client, what):
        log = getattr(self, "commands", None)
        if log is not None:
            log.link(client, what)

    # -- output -------------------------------------------------------------------------
    def send(self, client, data, at=None):
        if not data:
            return
        due = time.monotonic() if at is None else at
        if self.split > 0:
            for i in range(0, len(data), self.split):
                client.pending.append((due + (i // self.split) * 0.005, data[i:i + self.split]))
        else:
            client.pending.append((due, data))

    def flush(self, client):
        now = time.monotonic()
        while client.pending and client.pending[0][0] <= now:
            _, data = client.pending.pop(0)
            try:
                if client.sock is not None:
                    client.sock.setblocking(True)
                    client.sock.sendall(data)
                    client.sock.setblocking(False)
                else:
                    view = memoryview(data)
                    while view:
                        try:
                            n = os.write(client.wfd, view)
                            view = view[n:]
                        except BlockingIOError:
                            time.sleep(0.001)
            except OSError:
                self.close_client(client)
                return

    def command_clients(self):
        return [c for c in self.clients if not c.is_log]

    def log_clients(self):
        return [c for c in self.clients if c.is_log]

    # -- requests -----------------------------------------------------------------------
    def handle_request(self, client, kind, body, length):
        stamp = client.rx_stamp or time.monotonic_ns()
        text = body.decode("utf-8", "replace")
        prefix_less = text[1:] if text[:1] in ("@", "#") else text
        commands = self.request_commands(kind, prefix_less)
        names = ",".join(c[:6] for c in commands) if commands else (prefix_less[:1] or "-")
        out("RX %d %s %d %d" % (kind, names, length, stamp))
        if any(c[:6] in self.muted for c in commands):
            return
        if not self.line_matches():
            return
        if client.is_log and commands and commands[0][:6] == "LOGQRY":
            self.answer_logqry(client)
            return
        if kind == 1 and prefix_less in ("*", "^", "&"):
            reply = short_reply(self.reader.whole_store(prefix_less))
        elif kind == 1:
            reply = short_reply(self.reader.answer(commands))
        else:
            reply = length_reply(self.reader.answer(commands[:1]))
        data = self.before_reply + reply + self.after_reply
        self.before_reply = self.after_reply = b""
        self.send(client, data, time.monotonic() + self.delay_ms / 1000.0)

    def request_commands(self, kind, prefix_less):
        """The commands of a request body without its prefix."""
        if kind == 1:
            composed = {n for n, a in getattr(self.reader, "attrs", {}).items() if a.get("Composed") == "1"}
            return split_short_body(prefix_less, composed) if prefix_less not in ("*", "^", "&") else []
        return [prefix_less] if prefix_less else []

    def answer_logqry(self, client):
        if self.logqry_reply is not None:
            data, self.logqry_reply = self.logqry_reply, None
            self.send(client, data)
            return
        logport = getattr(self, "logport", None)
        stored = logport.logqry_body if logport is not None else None
        body = self.log_text + END if stored is None else stored
        total = LOG_HEAD_LEN + len(body)
        announced = total if self.logqry_total is None else self.logqry_total
        head = b"\x02\x01" + b"0000@LOGQRY" + b"%08X" % (announced & 0xFFFFFFFF)
        # head and body queued apart: a large body is not copied once more before it goes
        self.send(client, head)
        self.send(client, body)

    def on_data(self, client, data):
        if self.args.answer_ping and not client.buf and data == b"?":
            # the line detection's ping, alone between frames
            self.send(client, b"!")
            return
        client.buf += data
        while client.buf:
            if self.decoder.wants(client.buf):
                consumed, answer = self.decoder.feed(client.buf, time.monotonic_ns())
                if consumed == 0:
                    break
                client.buf = client.buf[consumed:]
                self.send(client, answer, time.monotonic() + self.decoder.lateness())
                continue
            consumed, kind, body = parse_request(client.buf)
            if consumed == 0:
                break
            frame_len = consumed
            client.buf = client.buf[consumed:]
            if kind is not None:
                self.handle_request(client, kind, body, frame_len)

    # -- control ------------------------------------------------------------------------
    def control(self, line):
        word, _, arg = line.strip().partition(" ")
        arg = arg.strip()
        if word == "push-rundat":
            for c in self.command_clients():
                self.send(c, push_frame(bytes.fromhex(arg)))
        elif word == "push-raw":
            for c in self.command_clients():
                self.send(c, bytes.fromhex(arg))
        elif word == "push-log":
            for c in self.log_clients():
                self.send(c, bytes.fromhex(arg))
        elif word == "push-before-reply":
            self.before_reply += bytes.fromhex(arg)
        elif word == "push-after-reply":
            self.after_reply += bytes.fromhex(arg)
        elif word == "split":
            self.split = int(arg or 0)
        elif word == "delay":
            self.delay_ms = int(arg or 0)
        elif word == "mute":
            self.muted.add(arg)
        elif word == "unmute":
            self.muted.discard(arg)
        elif word == "drop":
            for c in list(self.clients):
                if c.sock is not None:
                    self.close_client(c)
        elif word == "logqry-total":
            self.logqry_total = int(arg) if int(arg) >= 0 else None
        elif word == "logqry-reply":
            self.logqry_reply = bytes.fromhex(arg)
        elif word == "kepalv-count":
            out("KEPALV %d" % self.reader.kepalv)
        elif word == "clients":
            # Command connections open now: a test sees a client close its connection.
            out("CLIENTS %d" % len(self.command_clients()))
        elif self.decoder.control(word, arg):
            pass
        elif word == "quit":
            self.running = False
        elif word:
            out("ERR unknown control %s" % word)
            return
        out("OK %s" % word)

    def close_client(self, client):
        if client in self.clients:
            self.clients.remove(client)
            self.link_event(client, "closed")
            try:
                self.sel.unregister(client.rfd if client.sock is None else client.sock)
            except (KeyError, ValueError):
                pass
            try:
                if client.sock is not None:
                    client.sock.close()
                else:
                    os.close(client.rfd)
            except OSError:
                pass

    def run(self):
        while self.running:
            due = [t for c in self.clients for t, _ in c.pending[:1]]
            timeout = max(0.0, min(due) - time.monotonic()) if due else 0.5
            if self.pty_path and not any(c.sock is None for c in self.clients):
                timeout = min(timeout, 0.05)
            if getattr(self, "reboot_pending", False) or getattr(self, "down_until", None):
                timeout = min(timeout, 0.01)
            if getattr(self, "run_pushes", None):
                timeout = min(timeout, max(0.0, self.run_pushes[0][0] - time.monotonic()))
            if getattr(self, "tick_wake", None) is not None:
                timeout = min(timeout, self.tick_wake)
            for key, _ in self.sel.select(timeout):
                what, obj = key.data
                if what == "stdin":
                    self.read_stdin()
                elif what == "listen":
                    conn, _ = key.fileobj.accept()
                    conn.setblocking(False)
                    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    if self.args.kernel_rx_stamps:
                        conn.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
                    client = Client(conn.fileno(), is_log=obj, sock=conn)
                    self.clients.append(client)
                    self.sel.register(conn, selectors.EVENT_READ, ("client", client))
                    self.link_event(client, "open")
                else:
                    self.read_client(obj)
            for c in list(self.clients):
                self.flush(c)
            self.tick()
            if self.pty_path and not any(c.sock is None for c in self.clients):
                try:
                    self.open_pty()
                except OSError:
                    pass

    def tick(self):
        pass

    def read_client(self, client):
        try:
            if client.sock is not None and self.args.kernel_rx_stamps:
                data, ancillary, _, _ = client.sock.recvmsg(65536, 64)
                client.rx_stamp = kernel_stamp(ancillary)
            elif client.sock is not None:
                data = client.sock.recv(65536)
            else:
                data = os.read(client.rfd, 65536)
        except BlockingIOError:
            return
        except OSError as e:
            if e.errno in (errno.EIO, errno.ECONNRESET, errno.EBADF):
                data = b""
            else:
                raise
        if not data:
            self.close_client(client)
            return
        self.on_data(client, data)



# -- device model: stored and temporary values, scripted replies, pacing ---------------
# A "#" set changes the value in use, an "@" set also stores it; "state" prints the stored
# values. "empty-store LIST" answers that whole list with nothing; "login JSON" or
# "login nak" answers the vision login. "set CMD LIST VALUE STATUS" rewrites one answer list (LIST * ^ or &, STATUS ack,
# enq or nak); "script CMD REPLIES" queues replies for the next requests naming CMD (ack,
# nak, enq, malformed, close, delay:MS); "rtt MS" and "rate BPS" pace every reply;
# "current [CMD ...]" prints the values in use; "reply CMD TEXT" / "reply-hex CMD HEX" answer the
# next CMD with that value (acknowledged) instead of the device's own; "stats" prints the bytes and frames answered;
# "value CMD" prints the value in use as JSON; "sethex CMD LIST HEX" sets a value given as hex;
# "counters N M T" sets the read counters;
# "push-results PATH SEED [MAX]" sends a file's bytes in seeded random chunks. Data
# formats, scripts, counters and images: fakereader_device.py.

STATUS_BYTES = {"ack": "\x06", "enq": "\x05", "nak": "\x15"}


def _shown(reader, name, value):
    """A value as the fake prints it: a password setting (Password="1") shows only its
    length, as "<n>"."""
    if reader.attrs.get(name, {}).get("Password") == "1":
        return "<%d>" % len(value)
    return value


def _model_attributes(path):
    attrs = {}
    if not path or path.endswith(".json"):
        return attrs
    for entry in ET.parse(path).getroot():
        fields = {child.tag: (child.text or "").strip() for child in entry}
        name = fields.get("CommandName", "")
        if len(name) == 6:
            attrs[name] = dict(entry.attrib)
    return attrs


def _model_init(reader, attrs):
    reader.prefix = "#"
    reader.stored = {n: s.value for n, s in reader.table.items()}
    reader.status = {}  # (list, name) -> status byte
    reader.scripts = {}  # name -> list of replies
    reader.canned = {}  # name -> answer values queued by "reply" / "reply-hex"
    reader.attrs = attrs
    reader.wanted_close = False
    reader.wanted_delay = 0
    reader.wanted_silence = False
    reader.malformed = False
    reader.logins = 0
    reader.empty_stores = set()
    reader.resdat = None
    reader.login_reply = '{"resId":"VXS-VC200","maxSolutions":8}\x06'
    reader.wanted_reboot = False
    for name, a in attrs.items():
        if "current" in a and name in reader.table:
            reader.table[name].value = a["current"]
            reader.stored[name] = a["current"]
        if "status" in a:
            reader.status[("*", name)] = STATUS_BYTES.get(a["status"], "\x06")
    reader.device = DeviceState(reader.table)
    reader.runs = RunState(reader.table, reader.device.count_reads)
    reader.schedule = lambda delay, frames: None
    reader.stored.update({n: s.value for n, s in reader.table.items()})


_plain_answer_one = Reader.answer_one
_plain_whole_store = Reader.whole_store


def _model_answer_one(self, command):
    name = command[:6]
    if not hasattr(self, "stored"):
        return _plain_answer_one(self, command)
    if name == "USRLGI":
        self.logins += 1
        return self.login_reply
    if name == "USRLGO":
        return "\x06"
    if name == "LOGACT" and getattr(self, "logport", None) is not None:
        return self.logport.logact(command[6:])
    if name == "RESDAT":
        if self.resdat is None:
            return "\x15"
        return self.resdat.decode("latin-1") + "\x06"
    if name == "CLIENA" and command[6:] == "1":
        # The command-line mode: the link carries plain lines until "exit".
        self.cli_enter = True
        return "1\x06"
    if name == "ATLSTA" and (self.scripts.get(name) or [""])[0].startswith("delay:"):
        # The learning run: started at once, answered when done (a scripted delay); other
        # scripted steps (a refusal) are played below like any command's.
        self.wanted_delay = max(self.wanted_delay, int(self.scripts[name].pop(0)[6:]))
        return "\x06"
    script = self.scripts.get(name)
    if script:
        step = script.pop(0)
        if step.startswith("delay:"):
            self.wanted_delay = max(self.wanted_delay, int(step[6:]))
        elif step == "close":
            self.wanted_close = True
        elif step == "malformed":
            self.malformed = True
        elif step in STATUS_BYTES:
            return command[6:] + STATUS_BYTES[step]
    value = command[6:]
    canned = self.canned.get(name)
    if canned:
        # "reply CMD TEXT": this answer value instead of the device's own, once.
        return canned.pop(0).decode("latin-1") + "\x06"
    if getattr(self, "answer_queries", False) and name in self.table and value in ("*", "^", "&"):
        # --answer-queries: a query of any command, an action or a tag operation included,
        # answers what the whole-store answer lists for it and starts nothing.
        s = self.table[name]
        return {"*": s.value, "^": s.list, "&": s.default}[value] + "\x06"
    # The device parts (RFID reader, camera) work from the moment their answer leaves.
    lag = self.wanted_delay / 1000.0 + getattr(self, "reply_lag", lambda: 0.0)()
    for part in getattr(self, "parts", []):
        answer = part.answer(name, value, time.monotonic() + lag, self.schedule_at)
        if answer is not None:
            return answer
    defaults = _default_command(self, name)
    if defaults is not None:
        return defaults
    if self.attrs.get(name, {}).get("action") == "1":
        # An action (a beep, a test): done, nothing stored.
        return value + "\x06"
    run = self.runs.answer(name, value, time.monotonic(), self.schedule)
    if run is not None:
        if (name, value) in (("TESSEN", "0"), ("SCNITG", "0")):
            self.cancel_pushes()
        return run
    special = self.device.answer(name, value, lambda v: _plain_answer_one(self, name + v))
    if special is not None:
        return special
    if name in self.table and value == "":
        # A bare command asks for its value, as a reader answers it.
        return self.table[name].value + "\x06"
    if name in self.table and value not in ("*", "^", "&", ""):
        forced = self.status.get(("*", name))
        if forced is not None and forced != "\x06":
            return value + forced
    answer = _plain_answer_one(self, command)
    if name in self.table and value not in ("*", "^", "&") and answer.endswith("\x06"):
        if self.prefix == "@":
            self.stored[name] = self.table[name].value
            for part in getattr(self, "parts", []):
                if hasattr(part, "on_store"):
                    part.on_store(name, self.stored[name])
            if self.attrs.get(name, {}).get("reboot") == "1":
                self.wanted_reboot = True
    return answer


def _default_command(reader, name):
    """The default commands: "FACDEF" puts every value in use and every stored value back
    to its default, "CUSSAV" keeps the values in use as the custom set, "CUSDEF" loads that
    set (NAK while there is none); "INCFMC", "INCFCM" and "INCFOT" are acknowledged. None
    for any other command."""
    if name == "FACDEF":
        for n, s in reader.table.items():
            s.value = s.default
            reader.stored[n] = s.default
        return "\x06"
    if name == "CUSSAV":
        reader.custom = {n: s.value for n, s in reader.table.items()}
        return "\x06"
    if name == "CUSDEF":
        custom = getattr(reader, "custom", None)
        if custom is None:
            return "\x15"
        for n, v in custom.items():
            if n in reader.table:
                reader.table[n].value = v
                reader.stored[n] = v
        return "\x06"
    if name in ("INCFMC", "INCFCM", "INCFOT"):
        return "\x06"
    return None


def _model_whole_store(self, marker):
    if not hasattr(self, "status"):
        return _plain_whole_store(self, marker)
    if marker in self.empty_stores:
        return ";"
    parts, tag = [], None
    for name in sorted(self.table):
        s = self.table[name]
        value = {"*": s.value, "^": s.list, "&": s.default}[marker]
        status = self.status.get((marker, name), "\x06")
        if tag == name[:3]:
            parts.append("," + name[3:6] + value + status)
        else:
            parts.append((";" if parts else "") + name + value + status)
            tag = name[:3]
    return "".join(parts) + ";"


Reader.answer_one = _model_answer_one
Reader.whole_store = _model_whole_store

_plain_server_init = Server.__init__
_plain_handle_request = Server.handle_request
_plain_send = Server.send
_plain_control = Server.control


def _model_server_init(self, args):
    self.rtt_ms = 0
    self.rate_bps = 0
    self.bytes_out = 0
    self.frames_out = 0
    self.paced_until = 0.0
    _plain_server_init(self, args)
    # "--without CMD,...": a reader that lacks those commands.
    for name in (getattr(args, "without", None) or "").split(","):
        self.reader.table.pop(name.strip(), None)
    _model_init(self.reader, _model_attributes(args.table))
    self.commands = CommandLog(self.reader, self.reader.attrs, args, split_short_body)
    self.reader.commands = self.commands
    self.reader.answer_queries = bool(getattr(args, "answer_queries", False))
    for c in self.clients:  # the pty, opened before the log existed
        self.commands.link(c, "open")
    if getattr(args, "image", None):
        self.reader.device.load_picture(args.image)
    # Device parts beyond the settings: each answers its commands (answer), runs its pushes
    # (tick, returning the seconds to its next event or None), stops at a reboot (stop_all)
    # and takes its control lines (control).
    self.reader.parts = []
    rfid = RfidState(self.reader.table, getattr(args, "rfid_tags", None),
                     getattr(args, "inventory_rate", 200))
    if rfid.enabled:
        rfid.stored = self.reader.stored
        rfid.shown = lambda name, value: _shown(self.reader, name, value)
        rfid.hold = lambda ms: setattr(self.reader, "wanted_delay", max(self.reader.wanted_delay, ms))
        rfid.silence = lambda: setattr(self.reader, "wanted_silence", True)
        rfid.set_tag_op_delay(getattr(args, "tag_op_delay", None) or "0")
        rfid.empty_ports = getattr(args, "empty_ports", None) or "query"
        rfid.link_down = lambda seconds: _link_down(self, seconds)
        if getattr(args, "link_down_during_inventory", None):
            rfid.plan_link_down(*args.link_down_during_inventory)
        self.reader.parts.append(rfid)
    sync = SyncStore(self.reader.table, getattr(args, "store_records", None),
                     getattr(args, "store_batch", None))
    if sync.enabled:
        self.reader.parts.append(sync)
    self.reader.reply_lag = lambda: (self.delay_ms + self.rtt_ms) / 1000.0
    self.logport = LogPort(self, getattr(args, "log_stream", 0), getattr(args, "log_stream_count", 0))
    self.reader.logport = self.logport
    if getattr(args, "logqry_size", None):
        size, _, seed = args.logqry_size.partition(":")
        self.logport.control("logqry-size", "%s %s" % (size, seed or "0"), out)
    self.reader.device.count_rate = getattr(args, "count_rate", 0)
    # -- decode results --
    if getattr(args, "demo_results", False):
        _demo_results(self)
    # -- end decode results --
    self.reader.schedule = lambda delay, frames: _schedule_pushes(self, delay, frames)
    self.reader.schedule_at = lambda at, frames: _schedule_at(self, at, frames)
    self.reader.cancel_pushes = lambda: _cancel_pushes(self)


# The demo image reader (--demo-results, or the control "demo-results"): decode images carry
# the sample results; it offers AI images (its IMGLIE answers 1 among the value descriptions,
# which is how a reader announces IMGGLI); a software trigger decodes the picture's first code,
# whose text follows the trigger's reply.
def _demo_results(server):
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "samples",
                          "barcode-results")
    server.reader.device.load_demo_results(folder)
    if "IMGLIE" in server.reader.table:
        server.reader.table["IMGLIE"].list = "1"
    with open(os.path.join(folder, "imggli.json"), encoding="utf-8") as f:
        first = json.load(f)["decode_info"]["decode_list"][0]["data"]
    server.trigger_result = (bytes.fromhex(first) + b"\r\n", b"", 0.0)


# Result pushes of the runs: raw result-stream records to every command client, due later.
# They wait in a queue of their own, so a reply is never held behind a later push.
def _schedule_pushes(self, delay, frames):
    _schedule_at(self, time.monotonic() + delay, frames)


def _schedule_at(self, at, frames):
    # In time order; pushes due at the same moment keep the order they were scheduled in.
    pushes = self.__dict__.setdefault("run_pushes", [])
    for f in frames:
        bisect.insort_right(pushes, (at, f), key=lambda p: p[0])


def _cancel_pushes(self):
    self.run_pushes = []


def _send_due_pushes(self, now):
    pushes = getattr(self, "run_pushes", [])
    while pushes and pushes[0][0] <= now:
        _, frame = pushes.pop(0)
        clients = self.command_clients()
        for c in clients:
            _plain_send(self, c, frame)
        if clients and hasattr(frame, "sent"):
            frame.sent()


# "trigger-result HEX [SECONDS HEX]": a reader that decodes on a software trigger. The
# decoded text follows the trigger's reply frame in the same write; the second text comes
# SECONDS later as a push of its own, without a frame. "trigger-result -" stops it.
def _trigger_results(self, kind, text):
    form = getattr(self, "trigger_result", None)
    command = text[1:] if text[:1] in ("@", "#") else text
    if not form or kind != 1 or command[:6] != "SCNTRG" or command[6:] in ("", "0", "*", "^", "&"):
        return
    now, later, seconds = form
    self.after_reply += now
    if later:
        self.reader.schedule(seconds, [later])


def _model_handle_request(self, client, kind, body, length):
    text = body.decode("utf-8", "replace")
    reader = self.reader
    reader.prefix = text[:1] if text[:1] in ("@", "#") else "#"
    reader.wanted_close = False
    reader.wanted_delay = 0
    reader.malformed = False
    reader.wanted_reboot = False
    reader.cli_enter = False
    reader.wanted_silence = False
    reader.raw_body = body  # the request as it came, for parts whose payloads are binary
    for part in getattr(reader, "parts", []):
        if hasattr(part, "request"):
            part.request(body)  # every request as it came, answered or not
    arrived = [p for p in getattr(reader, "parts", []) if hasattr(p, "arrived")]
    if arrived:
        # The commands as they came, each with the prefix of its request, answered or not;
        # a whole-store query ("*" alone) comes as itself.
        prefix = text[:1] if text[:1] in ("@", "#") else ""
        prefix_less = text[len(prefix):]
        commands = self.request_commands(kind, prefix_less) or ([prefix_less] if prefix_less else [])
        for part in arrived:
            part.arrived(prefix, commands)
    saved_delay = self.delay_ms
    self.delay_ms = saved_delay + reader.wanted_delay
    self._model_client = client
    _trigger_results(self, kind, text)
    _plain_handle_request(self, client, kind, body, length)
    self.delay_ms = saved_delay
    self._model_client = None
    if reader.cli_enter:
        client.cli = True
    if reader.wanted_reboot:
        self.reboot_pending = True


# A permanent set of a command marked reboot="1" restarts the device once its answer is
# out: the links and listeners close for --reboot-ms, and the values in use fall back to
# the stored ones.

def _model_tick(self):
    now = time.monotonic()
    self.reader.runs.tick(now, self.reader.schedule)
    wakes = [part.tick(now, self.reader.schedule_at) for part in self.reader.parts]
    _send_due_pushes(self, now)
    wakes.append(self.logport.tick(now))
    wakes.append(_link_tick(self, now))
    self.tick_wake = min((w for w in wakes if w is not None), default=None)
    if getattr(self, "reboot_pending", False) and not any(c.pending for c in self.clients):
        self.reboot_pending = False
        self.logport.reboot()
        for part in self.reader.parts:
            part.stop_all()
        self.down_until = now + self.args.reboot_ms / 1000.0
        self.down_listeners = _close_ports(self)
        reader = self.reader
        for name, s in reader.table.items():
            if name in reader.stored:
                s.value = reader.stored[name]
        out("REBOOT down")
    elif getattr(self, "down_until", None) and now >= self.down_until and getattr(self, "powered_off", False):
        self.down_until = None  # it stays off: the ports never listen again
        out("REBOOT off")
    elif getattr(self, "down_until", None) and now >= self.down_until:
        self.down_until = None
        for (host, port), is_log in self.down_listeners:
            self.listen("%s:%d" % (host, port), is_log)
        out("REBOOT up")


# "link-down SECONDS": the network goes, the device stays: every TCP link (command and log)
# closes and the ports refuse connections for SECONDS, while the device runs on as it was (an
# inventory or a run goes on, values in use stay); then the ports listen again. stdout says
# "LINK down" and "LINK up".
def _close_ports(self):
    """Closes the listeners first (a client that sees its link end finds the port closed),
    then the TCP links; the (address, is_log) of each listener closed."""
    closed = []
    for s, is_log in list(self.listeners.items()):
        closed.append((s.getsockname(), is_log))
        self.sel.unregister(s)
        s.close()
    self.listeners.clear()
    for c in list(self.clients):
        if c.sock is not None:
            self.close_client(c)
    return closed


def _link_down(self, seconds):
    if getattr(self, "link_up_at", None) is None:
        self.link_listeners = _close_ports(self)
        out("LINK down")
    self.link_up_at = time.monotonic() + seconds


def _power_off(self):
    """The device goes off for good: its links close and its ports never listen again."""
    self.powered_off = True
    _close_ports(self)
    out("POWER off")


def _link_tick(self, now):
    """Brings the ports back once the link's time is up; the seconds until then, or None."""
    up = getattr(self, "link_up_at", None)
    if up is None:
        return None
    if now < up:
        return up - now
    self.link_up_at = None
    for (host, port), is_log in self.link_listeners:
        self.listen("%s:%d" % (host, port), is_log)
    out("LINK up")
    return None


def _push_results(self, arg):
    # "push-results PATH SEED [MAX]": the file's bytes to every command client, cut in
    # chunks of 1..MAX bytes (seeded) that leave a millisecond apart.
    words = arg.split()
    path, seed = words[0], int(words[1]) if len(words) > 1 else 0
    largest = int(words[2]) if len(words) > 2 else 64
    with open(path, "rb") as f:
        data = f.read()
    rng = random.Random(seed)
    at, i = time.monotonic(), 0
    while i < len(data):
        n = rng.randint(1, largest)
        for c in self.command_clients():
            _plain_send(self, c, data[i:i + n], at)
        i += n
        at += 0.001
    self.reader.device.count_reads(data.count(b"VXSCAN"))


def _model_send(self, client, data, at=None):
    reader = self.reader
    if getattr(self, "_model_client", None) is client:
        if reader.wanted_close:
            self.close_client(client)
            return
        if reader.wanted_silence:
            return  # a device part keeps this answer to itself
        if reader.malformed:
            data = short_reply("%%%")
        delay = reader.wanted_delay / 1000.0
        now = time.monotonic()
        due = (now if at is None else at) + delay + self.rtt_ms / 1000.0
        if self.rate_bps > 0:
            start = max(due, self.paced_until)
            due = start + len(data) / float(self.rate_bps)
            self.paced_until = due
        self.bytes_out += len(data)
        self.frames_out += 1
        at = due
    _plain_send(self, client, data, at)


def _model_control(self, line):
    word, _, arg = line.strip().partition(" ")
    arg = arg.strip()
    reader = self.reader
    if word == "set":
        cmd, lst, value, status = (arg.split(" ", 3) + ["", "", "", "ack"])[:4]
        setting = reader.table.get(cmd)
        if setting is None:
            setting = reader.table[cmd] = Setting()
        if value == "-":
            value = ""
        if lst == "*":
            setting.value = value
            reader.stored[cmd] = value
        elif lst == "^":
            setting.list = value
        elif lst == "&":
            setting.default = value
        reader.status[(lst, cmd)] = STATUS_BYTES.get(status or "ack", "\x06")
    elif word == "sethex":
        # "sethex CMD LIST HEX": as "set", for values with blanks, ";" or CR LF.
        cmd, lst, hexv = (arg.split(" ", 2) + ["", "", ""])[:3]
        value = bytes.fromhex(hexv).decode("latin-1")
        setting = reader.table.setdefault(cmd, Setting())
        if lst == "*":
            setting.value = value
            reader.stored[cmd] = value
        elif lst == "^":
            setting.list = value
        elif lst == "&":
            setting.default = value
        reader.status[(lst, cmd)] = "\x06"
    elif word == "value":
        # "value CMD": the value in use (a "#" set changes it, "state" shows only "@" sets).
        setting = reader.table.get(arg)
        out("VALUE " + json.dumps(_shown(reader, arg, setting.value) if setting else None))
    elif word == "script":
        cmd, _, replies = arg.partition(" ")
        reader.scripts[cmd] = replies.split()
    elif word in ("reply", "reply-hex"):
        # "reply CMD TEXT" / "reply-hex CMD HEX": the next answer of CMD carries this value,
        # acknowledged, in place of the device's own; queued, each used once.
        cmd, _, text = arg.partition(" ")
        value = bytes.fromhex(text) if word == "reply-hex" else text.encode("utf-8")
        reader.canned.setdefault(cmd, []).append(value)
    elif word == "login":
        # "login JSON" answers the vision login with JSON; "login nak" refuses it.
        reader.login_reply = STATUS_BYTES[arg] if arg in STATUS_BYTES else arg + "\x06"
    elif word == "resdat":
        # "resdat PATH" answers the resource request with that file's bytes.
        with open(arg, "rb") as f:
            reader.resdat = f.read()
    elif word == "empty-store":
        # "empty-store ^" answers that whole-device list with nothing.
        reader.empty_stores.add(arg)
    elif word == "push-results":
        _push_results(self, arg)
    elif word == "counters":
        reader.device.counters = [int(v) for v in (arg.split() + ["0"] * 3)[:3]]
    elif word == "rtt":
        self.rtt_ms = int(arg or 0)
    elif word == "rate":
        self.rate_bps = int(arg or 0)
    elif word == "state":
        out("STATE " + json.dumps({n: _shown(reader, n, v) for n, v in reader.stored.items()},
                                  sort_keys=True))
    elif word == "current":
        # "current [CMD ...]": the values in use, temporary ones included.
        names = arg.split() or sorted(reader.table)
        out("CURRENT " + json.dumps({n: _shown(reader, n, reader.table[n].value)
                                     for n in names if n in reader.table}, sort_keys=True))
    elif word == "stats":
        out("STATS %d %d" % (self.bytes_out, self.frames_out))
    elif word == "image":
        # "image PATH": image answers are cut from this PGM[.gz] from now on.
        reader.device.load_picture(arg)
    elif word == "result-text" and arg[:2] in ("2 ", "3 ", "4 ", "5 "):
        # "result-text KIND TEXT": the result text of IMGTGT answers of that kind; "-" drops it.
        text = arg[2:].strip()
        reader.device.set_result_text(arg[0], None if text == "-" else text)
    elif word == "result-text":
        # "result-text TEXT": the decode-result text IMGTGT answers carry; "-" drops it.
        reader.device.result_text = None if arg == "-" else arg
    elif word == "result-json":
        # "result-json JGT|GLI PATH": the document of IMGJGT / IMGGLI answers; "-" drops it.
        which, _, path = arg.partition(" ")
        if which not in ("JGT", "GLI") or not path.strip():
            out("ERR result-json JGT|GLI PATH")
            return
        try:
            reader.device.set_result_json(which, None if path.strip() == "-" else path.strip())
        except OSError as e:
            out("ERR result-json " + str(e))
            return
    elif word == "demo-results":
        _demo_results(self)
    elif word == "trigger-result":
        parts = arg.split()
        if parts in ([], ["-"]):
            self.trigger_result = None
        else:
            later = bytes.fromhex(parts[2]) if len(parts) > 2 else b""
            self.trigger_result = (bytes.fromhex(parts[0]), later, float(parts[1]) if later else 0.0)
    elif word == "link-down":
        _link_down(self, float(arg or 0))
    elif word == "reboot":
        # "reboot": the device restarts by itself (power cut, watchdog), as after a set of a
        # reboot command: away for --reboot-ms, back with its stored values in use.
        self.reboot_pending = True
    elif word == "runs-state":
        out("RUNS " + json.dumps(reader.runs.seen, sort_keys=True))
    elif reader.runs.control(word, arg):
        pass
    elif _part_control(reader, word, arg):
        pass
    elif self.logport.control(word, arg, out):
        pass
    elif word in COMMAND_LOG_WORDS:
        error = self.commands.control(word, arg)
        if error:
            out("ERR " + error)
            return
    else:
        return _plain_control(self, line)
    out("OK %s" % word)


class _ControlError(Exception):
    pass


def _part_control(reader, word, arg):
    """Whether a device part took the control line; a line it cannot read is answered ERR."""
    try:
        return any(part.control(word, arg, out) for part in reader.parts)
    except ValueError as e:
        raise _ControlError(str(e))


_plain_on_data = Server.on_data


def _cli_on_data(self, client, data):
    # In the command-line mode every CR- or LF-ended line is logged as
    # "RX cli <first word> <length>"; "exit" goes back to frames.
    if not getattr(client, "cli", False):
        return _plain_on_data(self, client, data)
    client.cli_buf = getattr(client, "cli_buf", b"") + data
    while getattr(client, "cli", False):
        ends = [p for p in (client.cli_buf.find(b"\r"), client.cli_buf.find(b"\n")) if p >= 0]
        if not ends:
            return
        end = min(ends)
        line, client.cli_buf = client.cli_buf[:end], client.cli_buf[end + 1:]
        if not line:
            continue
        words = line.decode("utf-8", "replace").split()
        first = words[0] if words else "-"
        out("RX cli %s %d" % (first, len(line)))
        if first == "exit":
            client.cli = False
    rest, client.cli_buf = client.cli_buf, b""
    rest = rest.lstrip(b"\r\n")
    if rest:
        _plain_on_data(self, client, rest)


Server.on_data = _cli_on_data


# The command log and the text settings (fakereader_commands.py): each request is logged as
# it arrives, before a mute or the line gate can drop it; a text setting's length is checked
# before any scripted or canned answer.
def _logged_handle_request(self, client, kind, body, length):
    composed = {n for n, a in self.reader.attrs.items() if a.get("Composed") == "1"}
    self.commands.request(client, kind, body, composed)
    _model_handle_request(self, client, kind, body, length)


_unchecked_answer_one = Reader.answer_one


def _checked_answer_one(self, command):
    log = getattr(self, "commands", None)
    refusal = log.refusal(command[:6], command[6:]) if log is not None else None
    return refusal if refusal is not None else _unchecked_answer_one(self, command)


Reader.answer_one = _checked_answer_one
Server.__init__ = _model_server_init
Server.handle_request = _logged_handle_request
Server.send = _model_send
def _guarded_control(self, line):
    try:
        return _model_control(self, line)
    except _ControlError as e:
        out("ERR %s" % e)


Server.control = _guarded_control
Server.tick = _model_tick


def make_parser(description=None):
    """The fake reader's options; a fake built on it (fakecamera.py) adds its own."""
    p = argparse.ArgumentParser(description=description or __doc__.splitlines()[0])
    p.add_argument("--table", help="JSON table or DeviceConfiguration XML")
    p.add_argument("--tcp", help="HOST:PORT to listen on (127.0.0.0/8; port 0 picks one)")
    p.add_argument("--log-port", type=int, help="also listen for log clients (0 picks one)")
    p.add_argument("--pty", help="serve this pty (for example a socat link)")
    p.add_argument("--answer-only-at", help="answer only while the DUT line runs at one of "
                   "these BAUD:BITS:STOP:PARITY settings, '*' for any (needs --dut)")
    p.add_argument("--dut", help="the DUT's end of the pty pair, for --answer-only-at")
    p.add_argument("--kernel-rx-stamps", action="store_true",
                   help="RX lines of TCP requests carry the moment the request reached the "
                        "socket (the kernel's receive time) instead of the moment the fake read "
                        "it: a latency measured with it leaves out the fake's own wake-up")
    p.add_argument("--answer-ping", action="store_true",
                   help='answer a lone "?" with "!", as readers answer the line detection')
    p.add_argument("--reboot-ms", type=int, default=300,
                   help="how long the device stays away after a set of a reboot command")
    p.add_argument("--without", default="",
                   help="CMD,...: leave these commands out of the table (a reader without them)")
    p.add_argument("--log-stream", type=int, default=0,
                   help="live log lines a second while a client has the log on (LOGACT1)")
    p.add_argument("--log-stream-count", type=int, default=0,
                   help="the live log stream ends after this many lines (0: no end)")
    p.add_argument("--count-rate", type=int, default=0,
                   help="reads a second that the read counters (DBGCNT) count up by")
    p.add_argument("--logqry-size", metavar="BYTES[:SEED]",
                   help="the stored log a LOGQRY answers is BYTES bytes of seeded log text, as "
                        "the control logqry-size makes it (prints LOGQRY sha256 ... bytes ...)")
    p.add_argument("--log-text", default="2024-01-01 00:00:00 [INFO] boot\r\n",
                   help="text of the LOGQRY answer")
    p.add_argument("--image", help="PGM[.gz]: image answers are cut from this grey picture")
    p.add_argument("--rfid-tags", help="JSON of the tags in the field of an RFID reader "
                   "(fakereader_rfid.py); makes the fake an RFID reader")
    p.add_argument("--inventory-rate", type=int, default=200,
                   help="tag reads per second of an RFID inventory")
    p.add_argument("--tag-op-delay", metavar="MS|silent", default="0",
                   help="RFID tag read, write, lock and kill answer MS milliseconds late, or "
                        "never with 'silent' (fakereader_rfid.py)")
    p.add_argument("--link-down-during-inventory", nargs=2, type=float, metavar=("MS", "SECONDS"),
                   help="once: MS milliseconds after an RFID inventory started, every TCP link "
                        "closes and the ports stay closed for SECONDS while the inventory goes on "
                        "(control link-down SECONDS does it at once)")
    p.add_argument("--empty-ports", choices=("query", "off"), default="query",
                   help="what an RFID URFAES with an empty port selection does: answer the "
                        "selection (query) or switch every antenna off (off)")
    p.add_argument("--store-records", help="FILE: the reader's stored records, one a line "
                   "(fakereader_sync.py)")
    p.add_argument("--store-batch", nargs=2, metavar=("N", "MS"),
                   help="stored records pushed N a batch, MS milliseconds apart")
    p.add_argument("--command-log", nargs="?", const="-", metavar="FILE",
                   help='log every command received with its value, link and monotonic ms '
                        '("CMD ..." lines, fakereader_commands.py) on stdout or to FILE')
    p.add_argument("--text-commands", metavar="CMD[=LO-HI],...", type=text_commands_arg,
                   help="text settings: '^' answers the length range, a value outside it is "
                        "refused with NAK (fakereader_commands.py)")
    p.add_argument("--answer-queries", action="store_true",
                   help="every command of the table answers its *, ^ and & queries with its "
                        "value, settings list and default, as the whole-store answers list "
                        "them: a query never starts an action, an inventory or a tag operation")
    p.add_argument("--check-ranges", action="store_true",
                   help="a setting whose '^' answer announces numbers (ranges LO-HI, options "
                        "N:text) refuses any other value with NAK and keeps its value "
                        "(fakereader_commands.py)")
    p.add_argument("--code-page", metavar="CODEC", type=codec_arg,
                   help="the reader's code page (a Python codec, e.g. gbk): text setting values "
                        "it cannot hold are reported with their bytes")
    p.add_argument("--demo-results", action="store_true",
                   help="the demo image reader: decode images carry the results of "
                        "data/samples/barcode-results/")
    return p


def main():
    p = make_parser()
    args = p.parse_args()
    if not args.tcp and not args.pty:
        p.error("give --tcp or --pty")
    Server(args).run()


if __name__ == "__main__":
    main()
