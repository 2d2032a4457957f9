#!/usr/bin/env python3
"""A reader's application firmware and boot loader, for firmware update tests.

    bootloader_sim.py (--pty PATH | --tcp 127.0.0.N:PORT) [--scenario JSON] [--log FILE]
                      [--images DIR] [--vanish PATH]

Prints "READY pty PATH" or "READY tcp HOST:PORT" once it listens (any 127.0.0.0/8 address;
port 0 picks one). Ends at the stdin line "quit" (or at the scenario's exit). Application mode answers "?" with "!",
device queries (0x7E 0x01 "0000#CODE;" 0x03, or "@CODE") from the scenario's "queries" (the
answer echoes the request's "#" or "@"), and the three
switch commands with 0x06; boot mode answers "?" with "<", parameter frames
(0x02 0x05, big-endian length, text, big-endian CRC-32) with a reply frame whose first
payload byte is the result, data frames (0x02, F bytes, CRC-32) with "*", and reports
the end of a block with "^". Every frame is logged, one line each (names and lengths,
never image bytes); each finished image is written to DIR/image<N>.bin.

Scenario keys (all optional):
  mode: "app" | "boot"          first mode (default "app")
  queries: {CODE: value}        answered queries; "INTERF*" included
  switch: {"upDate"|"upGrade"|"upBlock": "ack"|"silent"|"nak"}
  never_back: true              after a switch the boot loader never answers "?"
  refuse: [text prefix]         parameters answered "1"
  bad_reply_crc: [text prefix]  replies with a broken CRC
  start: ["0"|"2"|"3"|"4", ...] answers to ">Start", one per block (last repeats)
  bang_at_frame: n              answer data frame n with "!" (0-based)
  finish: "^" | "!" | "silent" | "busy"   after the last data frame of a block
  silent_after_frames: n        stop answering after n data frames
  exit_after_finish: true       quit after the last block (the peer vanishes); the --vanish
                                path (the client's end of the pty pair) is removed before the
                                block's end is answered, so no reopen can find the reader
  next_ack: true                answer "@Next..." with 0x06 instead of a reply frame
  delay_ms: n                   wait before each answer
  gate: DIR                     a block's first data frame is answered once DIR/seen-<block>-2
                                exists and its end ("^") once DIR/seen-<block>-3 does (at
                                most 10 s each), so a test sees every short phase whatever the
                                machine's load
  late_probe_answers: n         n more "<" for the first boot-mode probe, sent ahead of the
                                next parameter reply (answers to probes that a slow link
                                delivers after the client stopped waiting for them)
  raw_queries: {CODE: hex}      the query CODE is answered with exactly these bytes (a short,
                                mis-echoed or unacknowledged answer); wins over "queries"
  reboot_on_close: true         a reader whose host closes the link while its boot loader runs
                                restarts into its application (as after "@Exit"), so the next
                                connection finds the application again
  preset: NAME                  a reader with one of the behaviours below; the scenario's own
                                keys win, its "queries" are added to the preset's

Presets (what the reader does, and the code the transport library's update gives it):
  refuse-product     application answers "PRNQRY" with "VXS-OTHER" and "INTERF*", not
                     "CPNQRY": its pre-check refuses any package not made for VXS-OTHER, and
                     every ".pak"/".pk2" (18); without the pre-check the transfer succeeds
  refuse-cpu         also answers "CPNQRY": the pre-check refuses old package kinds (17)
  no-interface       answers "PRNQRY" with "VXS-OTHER" but not "INTERF*" (11 in the pre-check)
  refuse-images      its "FWULUA" script refuses every image, so none is left to send (14)
  write-error        reports "!" instead of "^" when a block is written (13)
  lost-after-switch  takes "~upDate~" but its boot loader never answers "?" (11)
"""

import argparse
import ipaddress
import json
import os
import selectors
import socket
import struct
import sys
import termios
import time
import tty
import zlib

# Lua that refuses every image: the reader's answer to "FWULUA" is its hex text.
REFUSE_ALL_LUA = "function FirmwareValidation(kind, image, length)\n  return 0\nend\n"

PRESETS = {
    "refuse-product": {"queries": {"PRNQRY": "VXS-OTHER", "INTERF*": "0"}},
    "refuse-cpu": {"queries": {"PRNQRY": "VXS-OTHER", "CPNQRY": "CPU-Z9", "INTERF*": "0"}},
    "no-interface": {"queries": {"PRNQRY": "VXS-OTHER"}},
    "refuse-images": {"queries": {"FWULUA": REFUSE_ALL_LUA.encode().hex().upper()}},
    "write-error": {"finish": "!"},
    "lost-after-switch": {"never_back": True},
}


def with_preset(scenario):
    name = scenario.get("preset")
    if name is None:
        return scenario
    if name not in PRESETS:
        raise SystemExit("bootloader_sim: unknown preset %s (%s)" % (name, ", ".join(sorted(PRESETS))))
    merged = dict(PRESETS[name])
    merged.update(scenario)
    merged["queries"] = dict(PRESETS[name].get("queries", {}), **scenario.get("queries", {}))
    return merged


SWITCH = {
    bytes.fromhex("7E0000097E7570426C6F636B7EBA"): "upBlock",
    bytes.fromhex("7E0000097E75704772616465 7EA6".replace(" ", "")): "upGrade",
    bytes.fromhex("7E0000087E7570446174657EC6"): "upDate",
}


class Sim:
    def __init__(self, scenario, log, images, vanish=None):
        self.sc = scenario
        self.vanish = vanish
        self.mode = scenario.get("mode", "app")
        self.log = log
        self.images = images
        self.buf = b""
        self.frame_size = 512
        self.data_len = 0
        self.frames = 0
        self.in_data = False
        self.image = bytearray()
        self.frame_index = 0
        self.total_frames_seen = 0
        self.block = 0
        self.silent = False
        self.quit = False
        self.switched = False
        self.late_probes = None  # "<" still owed, None until the first boot-mode probe
        self.held_tail = None    # (gate file, bytes) sent once the gate file exists

    def note(self, text):
        self.log.write(text + "\n")
        self.log.flush()

    def reply_frame(self, result, text=""):
        payload = result.encode() + text.encode()
        head = b"\x02\x05" + struct.pack(">H", len(payload))
        crc = zlib.crc32(head + payload)
        return head + payload + struct.pack(">I", crc)

    def feed(self, data):
        self.buf += data
        out = b""
        while self.buf and not self.silent:
            n, answer = self.step()
            if n == 0:
                break
            self.buf = self.buf[n:]
            out += answer
        if self.silent:
            self.buf = b""
        return out

    def param_at_head(self):
        b = self.buf
        if len(b) < 4 or b[0] != 2 or b[1] != 5:
            return None
        length = struct.unpack(">H", b[2:4])[0]
        if len(b) < 4 + length + 4:
            return -1
        body = b[:4 + length]
        if struct.unpack(">I", b[4 + length:8 + length])[0] != zlib.crc32(body):
            return None
        return 8 + length, b[4:4 + length].decode("latin-1")

    def step(self):
        b = self.buf
        if self.mode == "app":
            for cmd, name in SWITCH.items():
                if b.startswith(cmd):
                    return len(cmd), self.switch(name)
                if cmd.startswith(b):
                    return 0, b""
            if b[0:1] == b"?":
                self.note("RX probe app")
                return 1, b"!"
            if b[0:1] == b"\x7e" and b[1:2] == b"\x01":
                end = b.find(b";\x03")
                if end < 0:
                    return 0, b""
                return end + 2, self.query(b[:end + 2])
            if b[0:2] == b"\x02\x05":
                p = self.param_at_head()
                if p == -1:
                    return 0, b""
                if p:
                    self.note("RX param-in-app " + p[1])
                    return p[0], b""
            self.note("RX stray %d" % len(b))
            return len(b), b""
        # boot mode: a switch command is swallowed without an answer
        for cmd, name in SWITCH.items():
            if b.startswith(cmd):
                self.note("RX switch-in-boot " + name)
                return len(cmd), b""
            if cmd.startswith(b):
                return 0, b""
        p = self.param_at_head()
        if p == -1:
            return 0, b""
        if p:
            return p[0], self.param(p[1])
        if self.in_data and b[0:1] == b"\x02":
            need = 1 + self.frame_size + 4
            if len(b) < need:
                return 0, b""
            return need, self.data(b[:need])
        if b[0:1] == b"?":
            self.note("RX probe boot")
            if self.sc.get("never_back") and self.switched:
                return 1, b""
            if self.late_probes is None:
                self.late_probes = self.sc.get("late_probe_answers", 0)
            return 1, b"<"
        if b[0:1] == b"*":
            self.note("RX baud-star")
            return 1, b"*"
        if b[0:2] == b"\x02\x05" and len(b) < 8:
            return 0, b""
        self.note("RX stray 1")
        return 1, b""

    def switch(self, name):
        how = self.sc.get("switch", {}).get(name, "ack")
        self.note("RX switch " + name + " " + how)
        if how == "silent":
            return b""
        if how == "nak":
            return b"\x15"
        self.mode = "boot"
        self.switched = True
        return b"\x06"

    def query(self, frame):
        code = frame[7:-2].decode("latin-1")
        self.note("RX query " + code)
        raw = self.sc.get("raw_queries", {}).get(code)
        if raw is not None:
            return bytes.fromhex(raw)
        value = self.sc.get("queries", {}).get(code)
        if value is None:
            return b""
        # The answer echoes the request's prefix ("#" or "@") and its six letters.
        return b"\x02\x01" + b"0000" + frame[6:7] + code[:6].encode() + value.encode("latin-1") + b"\x06;\x03"

    def closed(self):
        """The host closed the link."""
        if self.mode == "boot" and self.sc.get("reboot_on_close"):
            self.note("REBOOT app")
            self.mode = "app"
            self.in_data = False
            self.switched = False
            self.buf = b""

    def matches(self, key, text):
        return any(text.startswith(p) for p in self.sc.get(key, []))

    def param(self, text):
        self.note("RX param " + text)
        result = "1" if self.matches("refuse", text) else "0"
        extra = b""
        if text.startswith("!DataLens:"):
            self.data_len = int(text.split(":")[1])
        elif text.startswith("!FrameSize:"):
            self.frame_size = int(text.split(":")[1])
        elif text.startswith("!Frames:"):
            self.frames = int(text.split(":")[1])
        elif text == ">Start" and result == "0":
            answers = self.sc.get("start", ["0"])
            result = answers[min(self.block, len(answers) - 1)]
            if result == "0":
                self.begin_data()
        elif text == ">Erase" and result == "0":
            if self.sc.get("start", ["0"])[min(self.block, len(self.sc.get("start", ["0"])) - 1)] == "4":
                extra = b"...;"
            self.begin_data()
        elif text == ">Retry" and result == "0":
            self.begin_data()
        elif text == "@Exit":
            self.in_data = False
            self.mode = "app"
        elif text.startswith("@Next") and result == "0" and self.sc.get("next_ack"):
            return b"\x06"
        frame = self.reply_frame(result)
        if self.matches("bad_reply_crc", text):
            frame = frame[:-1] + bytes([frame[-1] ^ 0xFF])
        late = b"<" * (self.late_probes or 0)
        self.late_probes = 0
        return late + frame + extra

    def wait_gate(self, phase, block=None):
        gate = self.sc.get("gate")
        if not gate:
            return
        path = os.path.join(gate, "seen-%d-%d" % (self.block if block is None else block, phase))
        end = time.monotonic() + 10
        while not os.path.exists(path) and time.monotonic() < end:
            time.sleep(0.001)

    def begin_data(self):
        self.in_data = True
        self.image = bytearray()
        self.frame_index = 0

    def data(self, frame):
        body, crc = frame[:-4], struct.unpack(">I", frame[-4:])[0]
        ok = zlib.crc32(body) == crc
        self.note("RX data %d %s" % (len(body) - 1, "ok" if ok else "badcrc"))
        self.total_frames_seen += 1
        if "silent_after_frames" in self.sc and self.total_frames_seen > self.sc["silent_after_frames"]:
            self.silent = True
            return b""
        if not ok:
            return b"\x15"
        if self.frame_index == 0:
            self.wait_gate(2)
        if self.sc.get("bang_at_frame") == self.frame_index:
            self.frame_index += 1
            return b"!"
        self.image += body[1:]
        self.frame_index += 1
        if self.frame_index < self.frames:
            return b"*"
        # the last frame: one more "*", then the block's end
        self.in_data = False
        image = bytes(self.image[:self.data_len])
        if self.images:
            with open(os.path.join(self.images, "image%d.bin" % self.block), "wb") as f:
                f.write(image)
        self.note("IMAGE %d %d" % (self.block, len(image)))
        self.block += 1
        finish = self.sc.get("finish", "^")
        tail = {"^": b"^", "!": b"!", "silent": b"", "busy": b"*^"}[finish]
        if self.sc.get("gate"):
            self.held_tail = (self.block - 1, tail)
            tail = b""
        if self.sc.get("exit_after_finish"):
            self.quit = True
            if self.vanish and os.path.lexists(self.vanish):
                os.unlink(self.vanish)
                self.note("VANISHED")
        return b"**" + tail


def open_pty(path):
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    attrs = termios.tcgetattr(fd)
    attrs[3] &= ~termios.ECHO
    termios.tcsetattr(fd, termios.TCSANOW, attrs)
    return fd


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--pty")
    ap.add_argument("--tcp")
    ap.add_argument("--scenario", default="{}")
    ap.add_argument("--log")
    ap.add_argument("--images")
    ap.add_argument("--vanish")
    args = ap.parse_args()
    scenario = json.loads(args.scenario) if args.scenario.lstrip().startswith("{") \
        else json.load(open(args.scenario))
    scenario = with_preset(scenario)
    log = open(args.log, "a") if args.log else sys.stderr
    sim = Sim(scenario, log, args.images, args.vanish)
    delay = scenario.get("delay_ms", 0) / 1000.0
    sel = selectors.DefaultSelector()
    # "quit" on stdin ends it; a stdin that ends (or none at all) changes nothing.
    try:
        os.set_blocking(sys.stdin.fileno(), False)
        sel.register(sys.stdin.fileno(), selectors.EVENT_READ, "stdin")
    except (OSError, ValueError):
        pass
    stdin_buf = b""
    if args.pty:
        fd = open_pty(args.pty)
        sel.register(fd, selectors.EVENT_READ, "pty")
        print("READY pty " + args.pty, flush=True)
        writer = lambda data: os.write(fd, data)
    else:
        host, port = args.tcp.rsplit(":", 1)
        if ipaddress.ip_address(host) not in ipaddress.ip_network("127.0.0.0/8"):
            raise SystemExit("bootloader_sim: only 127.0.0.0/8 may be used")
        server = socket.socket()
        server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        server.bind((host, int(port)))
        server.listen(4)
        sel.register(server, selectors.EVENT_READ, "listen")
        print("READY tcp %s:%d" % server.getsockname(), flush=True)
        client = [None]
        writer = lambda data: client[0].sendall(data) if client[0] else None
    while not sim.quit:
        for key, _ in sel.select(timeout=1.0):
            if key.data == "stdin":
                try:
                    chunk = os.read(key.fd, 4096)
                except BlockingIOError:
                    continue
                if not chunk:
                    sel.unregister(key.fd)
                    continue
                stdin_buf += chunk
                while b"\n" in stdin_buf:
                    line, stdin_buf = stdin_buf.split(b"\n", 1)
                    if line.strip() == b"quit":
                        sim.quit = True
                continue
            if key.data == "listen":
                conn, _ = server.accept()
                if client[0]:
                    sel.unregister(client[0])
                    client[0].close()
                    sim.closed()
                client[0] = conn
                sim.note("CONNECT")
                sel.register(conn, selectors.EVENT_READ, "client")
                continue
            try:
                data = os.read(key.fd, 65536) if key.data == "pty" else key.fileobj.recv(65536)
            except OSError:
                data = b""
            if not data:
                if key.data == "pty":
                    time.sleep(0.01)
                    continue
                sel.unregister(key.fileobj)
                key.fileobj.close()
                client[0] = None
                sim.note("DISCONNECT")
                sim.closed()
                continue
            answer = sim.feed(data)
            if answer:
                if delay:
                    time.sleep(delay)
                try:
                    writer(answer)
                    if sim.held_tail:
                        block, tail = sim.held_tail
                        sim.held_tail = None
                        sim.wait_gate(3, block)
                        writer(tail)
                except OSError:
                    pass
    sim.note("QUIT")


if __name__ == "__main__":
    main()
