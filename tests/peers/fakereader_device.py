"""Device behaviour of the fake reader (fakereader.py) beyond plain settings.

Data formats and scripts: DFMADD merges its value into DFMQCU's four format lines (an
empty DFMQCU counts as four empty lines) and DFMCAL empties them again. DFMQCU keeps the
table's value until then: format lines hold ";", which a whole-store answer cannot carry. LUAADD carries "<total>A<index>S<offset>O<length>L
<crc32, 8 hex>C" and then that many bytes of script; pieces must come in order, and a
header that does not fit or a finished script whose check sum differs is answered NAK
(the partial script is then dropped). DLPCLR sets DLPSET to "0000". The last good piece makes the script LUAQRY's
value; an empty LUAADD or LUACLR empties it.

Read counters: a bare or "*" DBGCNT answers "<reads>N<good>M<decode ms>T"; DBGCNC
clears them. Every pushed result frame counts as a good read. With --count-rate N they also
grow by N reads a second (one in 25 a failed read, 30 ms decode time per good one).

Images: IMGGET, IMGTGT and IMGBGT with parameters answer the echo, the header the
parameters call for, 8 hex digits of length and a generated grey ramp of the IMGGWH size
(halved for 1R, quartered for 2R; YUV420 frames when IMGFMT says so).
With a picture (--image, a binary PGM, gzip allowed) the frames are cut from it or padded
with black to the IMGGWH size, then taken every second or fourth pixel for 1R/2R; YUV420
frames carry it as their Y plane with neutral chroma. "result-text TEXT" makes TEXT the
extension text of IMGTGT answers (the reader's decode result).

Decode results by reply form: "result-text KIND TEXT" (KIND 2-5) is the result text of IMGTGT
answers of that kind: 2 and 3 one text ending in the four corners, 4 and 5 "nN" and n
records. "result-json JGT|GLI PATH" is the JSON document of IMGJGT answers (8 hex digits of
length, then the document) and of IMGGLI answers (8 zero bytes, 8 hex digits, the document);
without one they carry "{}". --demo-results loads all six from data/samples/barcode-results/.
"""

import gzip
import os
import re
import time
import zlib

ACK, NAK = "\x06", "\x15"
EMPTY_FORMATS = "".join("Data Format %d:;\r\n" % n for n in range(4))
FORMAT_LABEL_LENGTH = len("Data Format 0:;") - 1
LUA_HEADER = re.compile(r"(\d+)A(\d+)S(\d+)O(\d+)L([0-9A-Fa-f]{8})C")
IMAGE_COMMANDS = ("IMGGET", "IMGTGT", "IMGBGT", "IMGJGT", "IMGGLI")
# -- decode results --
RESULT_KINDS = ("2", "3", "4", "5")
RESULT_FILES = {"2": "imgtgt-2.txt", "3": "imgtgt-3.txt", "4": "imgtgt-4.txt", "5": "imgtgt-5.txt",
                "JGT": "imgjgt.json", "GLI": "imggli.json"}
# -- end decode results --


class DeviceState:
    def __init__(self, table):
        self.table = table
        self.counters = [0, 0, 0]
        self.count_rate = 0    # --count-rate: reads a second, counted when DBGCNT asks
        self.rate_start = time.monotonic()
        self.rate_done = 0
        self.lua = b""         # script pieces taken so far
        self.lua_index = 0
        self.picture = None    # (width, height, grey bytes) of --image
        self.frames = {}       # (width, height, shift, yuv) -> frame bytes cut from it
        self.result_text = None
        # -- decode results --
        self.result_texts = {}  # IMGTGT kind -> result text
        self.result_json = {}   # "JGT" / "GLI" -> document bytes
        # -- end decode results --

    # -- data formats -------------------------------------------------------------------
    def add_data_format(self, value):
        target = self.table.get("DFMQCU")
        if target is None:
            return
        end = self.format_line_end()
        lines = [p for p in re.split(r";?\r\n", target.value or EMPTY_FORMATS) if p]
        for part in value.split("|"):
            index = int(part[0]) if part[:1].isdigit() else 0
            if index < len(lines):
                if len(lines[index]) > FORMAT_LABEL_LENGTH:
                    lines[index] += "|"
                lines[index] += part
        target.value = "".join(line + end for line in lines)

    def format_line_end(self):
        """Lines end as the table's own do: a table written without the ";" (which a
        short-frame answer cannot carry) keeps them out."""
        target = self.table.get("DFMQCU")
        value = target.value if target is not None else ""
        return ";\r\n" if not value or ";\r\n" in value or value.endswith(";") else "\r\n"

    def clear_data_formats(self):
        end = self.format_line_end()
        self.table["DFMQCU"].value = "".join("Data Format %d:%s" % (n, end) for n in range(4))

    # -- scripts ------------------------------------------------------------------------
    def set_script(self, text):
        s = self.table.get("LUAQRY")
        if s is not None:
            s.value = text
        self.lua, self.lua_index = b"", 0

    def lua_add(self, value):
        """True when the piece was taken."""
        if value == "":
            self.set_script("")
            return True
        m = LUA_HEADER.match(value)
        if m is None:
            self.lua, self.lua_index = b"", 0
            return False
        total, index, offset, length = (int(m.group(i)) for i in range(1, 5))
        chunk = value[m.end():].encode("utf-8", "replace")
        if index == 0:
            self.lua, self.lua_index = b"", 0
        if (len(chunk) != length or index != self.lua_index or offset != len(self.lua)
                or offset + length > total):
            self.lua, self.lua_index = b"", 0
            return False
        self.lua += chunk
        self.lua_index += 1
        if len(self.lua) == total:
            if zlib.crc32(self.lua) & 0xFFFFFFFF != int(m.group(5), 16):
                self.lua, self.lua_index = b"", 0
                return False
            self.set_script(self.lua.decode("utf-8", "replace"))
        return True

    # -- images -------------------------------------------------------------------------
    def load_picture(self, path):
        """A binary (P5) PGM of 8-bit grey, optionally gzipped."""
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] == b"\x1f\x8b":
            data = gzip.decompress(data)
        fields, pos = [], 0
        while len(fields) < 4:
            m = re.compile(rb"\s*(#[^\n]*\n\s*)*(\S+)").match(data, pos)
            if not m:
                raise SystemExit("fakereader: %s is no binary PGM" % path)
            fields.append(m.group(2))
            pos = m.end()
        if fields[0] != b"P5" or int(fields[3]) > 255:
            raise SystemExit("fakereader: %s is no 8-bit binary PGM" % path)
        width, height = int(fields[1]), int(fields[2])
        pixels = data[pos + 1:pos + 1 + width * height]
        if len(pixels) != width * height:
            raise SystemExit("fakereader: %s is short" % path)
        self.picture = (width, height, pixels)
        self.frames = {}

    def picture_frame(self, width, height, shift, yuv):
        key = (width, height, shift, yuv)
        if key not in self.frames:
            pw, ph, pixels = self.picture
            rows = []
            for y in range(0, height, 1 << shift):
                row = pixels[y * pw:y * pw + min(pw, width)] if y < ph else b""
                row = row + bytes(width - len(row))
                rows.append(row[::1 << shift])
            grey = b"".join(rows)
            w, h = width >> shift, height >> shift
            grey = grey[:w * h]
            self.frames[key] = grey + bytes([128]) * (h // 2 * w) if yuv else grey
        return self.frames[key]

    def image_size(self, params):
        s = self.table.get("IMGGWH")
        m = re.match(r"(\d+)W(\d+)H", s.value if s is not None else "")
        width, height = (int(m.group(1)), int(m.group(2))) if m else (640, 480)
        r = re.search(r"(\d+)R", params)
        shift = {"1": 1, "2": 2}.get(r.group(1) if r else "0", 0)
        return width, height, shift

    def image_reply(self, name, params):
        width, height, shift = self.image_size(params)
        header = ""
        t = re.match(r"(\d+)T", params)
        t = t.group(1) if t else ""
        sizes = "|".join("%dW%dH" % (width >> k, height >> k) for k in range(4))
        if name == "IMGBGT":
            header = "%dW%dH" % (width, height)
            shift = 0
        elif name == "IMGGET" and "2T" in params:
            header = sizes
        elif name == "IMGTGT" and t in ("2", "3"):
            header = sizes
        elif name == "IMGTGT" and t in ("4", "5"):
            header = "1N" + sizes
        if name == "IMGTGT" and self.result_text is not None:
            header = self.result_text
        # -- decode results --
        if name == "IMGTGT" and t in self.result_texts:
            header = self.result_texts[t]
        elif name in ("IMGJGT", "IMGGLI"):
            header = self.json_header(name)
            shift = 0 if "R" not in params else shift
        # -- end decode results --
        w, h = width >> shift, height >> shift
        fmt = self.table.get("IMGFMT")
        yuv = fmt is not None and fmt.value in ("YUV420", "1")
        if self.picture is not None:
            data = self.picture_frame(width, height, shift, yuv)
            return params + header + "%08X" % len(data) + data.decode("latin-1") + ACK
        rows = h // 2 * 3 if yuv else h
        data = bytes((x + 3 * y) & 0xFF for y in range(rows) for x in range(w))
        return params + header + "%08X" % len(data) + data.decode("latin-1") + ACK

    # -- decode results -----------------------------------------------------------------
    def json_header(self, name):
        doc = self.result_json.get(name[3:], b"{}")
        lead = "\x00" * 8 if name == "IMGGLI" else ""
        return lead + "%08X" % len(doc) + doc.decode("latin-1")

    def set_result_text(self, kind, text):
        """kind 2-5; text None drops it."""
        if text is None:
            self.result_texts.pop(kind, None)
        else:
            self.result_texts[kind] = text

    def set_result_json(self, which, path):
        """which "JGT" or "GLI"; path None drops it. The bytes are sent as they are."""
        if path is None:
            self.result_json.pop(which, None)
            return
        with open(path, "rb") as f:
            self.result_json[which] = f.read().strip()

    def load_demo_results(self, folder):
        for key, name in RESULT_FILES.items():
            path = os.path.join(folder, name)
            if key in RESULT_KINDS:
                with open(path, encoding="ascii") as f:
                    self.set_result_text(key, f.read().strip())
            else:
                self.set_result_json(key, path)

    # -- one command --------------------------------------------------------------------
    def answer(self, name, value, plain):
        """The answer text of one command, or None to answer it as a setting; plain(value)
        answers it as a setting."""
        if name in IMAGE_COMMANDS and value not in ("", "*", "^", "&") and name in self.table:
            return self.image_reply(name, value)
        if name == "SCNTRG" and name in self.table and value not in ("", "*", "^", "&"):
            # A software trigger: acknowledged, nothing stored.
            return value + ACK
        if name == "DBGCNT" and value in ("", "*"):
            self.advance(time.monotonic())
            return "%dN%dM%dT" % tuple(self.counters) + ACK
        if name == "DBGCNC":
            self.counters = [0, 0, 0]
            return ACK
        if name == "LUACLR":
            self.set_script("")
            return (value if name in self.table else "") + ACK
        if name == "LUAADD" and name in self.table and value not in ("*", "^", "&"):
            return value + (ACK if self.lua_add(value) else NAK)
        if name == "DLPCLR" and name in self.table:
            # Clearing the driving-licence fields leaves the reader's cleared mark.
            if "DLPSET" in self.table:
                self.table["DLPSET"].value = "0000"
            return ACK
        if name in ("DFMADD", "DFMCAL") and name in self.table:
            answer = plain(value)
            if name == "DFMADD":
                self.add_data_format(self.table[name].value)
            elif "DFMQCU" in self.table:
                self.clear_data_formats()
            return answer
        return None

    def advance(self, now):
        """The reads of --count-rate since the last look: one in 25 fails, a good one takes
        30 ms to decode (so 1250 reads give 1250N1200M36000T)."""
        if self.count_rate <= 0:
            return
        due = int((now - self.rate_start) * self.count_rate)
        done, self.rate_done = self.rate_done, due
        bad = (due + 1) // 25 - (done + 1) // 25
        good = due - done - bad
        self.count_reads(good, bad, 30 * good)

    def count_reads(self, good, bad=0, ms=0):
        self.counters[0] += good + bad
        self.counters[1] += good
        self.counters[2] += ms
