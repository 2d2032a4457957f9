"""Firmware and image-decoding answers of the fake reader (fakereader.py).

Firmware queries: "QRYSYS", "BASQSY", "IFPCHK" and "FWULUA" sent with an empty value
answer the table's value (a reader without the command answers ENQ); "BUFQRY*" answers
the table's buffer size; "IFPCFG<text>" keeps the configuration (its request line shows
the length).

Image decoding, raw bytes without a frame:
    1B 99 00                      start       -> the start answer (default 06)
    1B 99 01 n(4 LE) w(2) h(2)    header      -> 06; then n image bytes (one per pixel)
                                                 -> 06 once all have come
    1B 99 02                      decode      -> 06
    06                            acknowledge -> the result text
    1B 99 04                      count       -> the count, 4 bytes little-endian
The default result is "CRC<crc32 of the image, 8 hex digits>" with count 1, so a test sees
the image arrive whole. Stdout gets "RX 0 IMG <bytes so far> <monotonic ns>" for every
piece of image that arrives and "RX 0 DECODE.<step> 0 <monotonic ns>" for each command
(step start, header, decode, ack, count), in the form of the fake's request lines.

Control lines: decode-start HEX (start answer; 00000000 refuses), decode-result HEX,
decode-count N, decode-count-raw HEX (count bytes as they are), decode-mute STEP
(no answer to start|header|image|decode|ack|count), decode-late STEP MS (that answer sent
MS later, as from a reader that fell behind).
"""

import zlib

ACK = b"\x06"
ENQ = b"\x05"
LEAD = b"\x1b\x99"
QUERIES = ("QRYSYS", "BASQSY", "IFPCHK", "FWULUA")
STEPS = {0x00: "start", 0x01: "header", 0x02: "decode", 0x04: "count"}


def firmware_answer(reader, name, value):
    """The answer text of one firmware command, or None for every other command."""
    if name in QUERIES and value == "":
        setting = reader.table.get(name)
        return "\x05" if setting is None else setting.value + "\x06"
    if name == "BUFQRY" and value == "*":
        setting = reader.table.get(name)
        return "\x05" if setting is None else setting.value + "\x06"
    if name == "IFPCFG":
        reader.ifpcfg = value
        return value + "\x06"
    return None


class ImageDecoder:
    """The decoding dialogue of one client."""

    def __init__(self):
        self.start_answer = ACK
        self.result = None
        self.count = None
        self.count_raw = None
        self.muted = set()
        self.late = {}        # step -> ms its answer is held back
        self.last_step = None
        self.reset()

    def reset(self):
        self.expect = 0       # image bytes still to come
        self.image = b""
        self.decoded = False

    def control(self, word, arg):
        """True when the control line was one of ours."""
        if word == "decode-start":
            self.start_answer = bytes.fromhex(arg)
        elif word == "decode-result":
            self.result = bytes.fromhex(arg)
        elif word == "decode-count":
            self.count = int(arg)
        elif word == "decode-count-raw":
            self.count_raw = bytes.fromhex(arg)
        elif word == "decode-mute":
            self.muted.add(arg)
        elif word == "decode-late":
            step, _, ms = arg.partition(" ")
            self.late[step] = int(ms)
        else:
            return False
        return True

    def wants(self, buf):
        """True when buf starts with bytes of the dialogue."""
        return self.expect > 0 or buf.startswith(LEAD) or (self.decoded and buf[:1] == ACK) \
            or buf == LEAD[:1]

    def feed(self, buf, now_ns):
        """(consumed, answer) for the head of buf; consumed 0 waits for more bytes."""
        self.last_step = None
        if self.expect > 0:
            piece = buf[:self.expect]
            self.image += piece
            self.expect -= len(piece)
            print("RX 0 IMG %d %d" % (len(self.image), now_ns), flush=True)
            return len(piece), (self.answer("image", ACK) if self.expect == 0 else b"")
        if self.decoded and buf[:1] == ACK:
            self.decoded = False
            result = self.result if self.result is not None \
                else b"CRC%08X" % (zlib.crc32(self.image) & 0xFFFFFFFF)
            print("RX 0 DECODE.ack 0 %d" % now_ns, flush=True)
            return 1, self.answer("ack", result)
        if len(buf) < 3:
            return 0, b""
        step = STEPS.get(buf[2])
        if step is None:
            return 2, b""
        print("RX 0 DECODE.%s 0 %d" % (step, now_ns), flush=True)
        if step == "start":
            self.reset()
            return 3, self.answer(step, self.start_answer)
        if step == "header":
            if len(buf) < 11:
                return 0, b""
            self.reset()
            if step in self.muted:  # a header the reader did not take: no image follows
                return 11, b""
            self.expect = int.from_bytes(buf[3:7], "little")
            return 11, ACK
        if step == "decode":
            self.decoded = True
            return 3, self.answer(step, ACK)
        count = self.count_raw if self.count_raw is not None \
            else (1 if self.count is None else self.count).to_bytes(4, "little")
        return 3, self.answer(step, count)

    def answer(self, step, data):
        self.last_step = step
        return b"" if step in self.muted else data

    def lateness(self):
        """Seconds the answer of the step just fed is held back."""
        return self.late.get(self.last_step, 0) / 1000.0
