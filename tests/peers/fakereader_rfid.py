"""The UHF RFID reader of the fake reader (fakereader.py): tag inventories, antennas, adaptive
power and tag access, with the tag reports pushed raw on the command link.

It is on when --rfid-tags is given or the table holds a URF* command. The tags come from a
JSON file (tests/peers/models/rfidtags.json):
    {"reader": {"antennas": 4, "connected": [1, 2, 3, 4], "level": 1},
     "tags": [{"epc": HEX, "tid": HEX, "user": HEX, "kill": 8 HEX, "access": 8 HEX,
               "rssi": -48, "antenna": 1, "data": HEX, "extra": HEX}]}
Only "epc" is needed; "data" and "extra" are sent as report elements 0x0F and 0xA1.

Commands (the answer value comes before the status byte):
  URFDCH        any form: ACK (the reader is an RFID reader)
  URFISY<ms>    inventory for ms at the set rate, then an end record; NAK while one runs
  URFIST1/0     inventory until stopped / stop (no end record after a stop)
  URFAED<n>A    "0R<records>D": per frequency of URFFHP 6 digits kHz and 3 digits of return
                loss in 0.1 dB (an antenna that is not connected gives a low loss); "1R" for
                an antenna the reader does not have
  URFAEQ        "1AA0AB...": 1 for a connected port, 0 for one that is not (ports of the reader)
  URFAES<sel>   takes a selection of ports ("1AA0AB"), answers the one it keeps (its own ports);
                NAK when no port stays on; bare or "*" answers the selection. A bare one
                (an empty selection) is also written to stderr as a warning and to rfid-log;
                with empty-ports off (or --empty-ports off) it switches every antenna off,
                keeps and stores that (0AA0AB...) and answers it: no tag is read after it
  URFAQY        "1A0B...": connected antennas 1 to the reader's count
  URFGIN        a set is NAKed; the query answers the table's value (the level)
  URFAUP<power> starts the adaptive power (NAK outside 0..33 or not a number)
  URFQAP        "<state>A", with "<power>B" once the state is 0; the states come from
                adaptive-states (default 1,0; the last one repeats)
  URFQPR        records of 7 digits: power point, label count, read count
  URFAPW        a plain setting; a finished adaptive run stores its result there
  URFTKL, URFTLK, URFTRD, URFTWR with a tag access string (tags G-Z, value first). The
  tag is picked by M (1 EPC bank, 2 TID bank), P (bit address), L (bits), V (hex) on
  antenna N; L 0 takes the first tag on the antenna. Result codes: "0R" done (a read
  adds the words in hex), "1R" no tag, "2R" bad parameters or outside the bank,
  "3R" wrong password, "4R" memory locked. Passwords as an EPC Gen2 tag checks them:
  W (or K) not zero must equal the tag's; with W zero a tag that has an access password
  stays open: it reads and writes unlocked memory but takes no lock. A kill needs the
  tag's kill password, which must not be zero (a tag without one cannot be killed: "3R",
  and it stays); a killed tag is gone. With tag-op-delay MS (or --tag-op-delay MS) these
  four are answered MS milliseconds after they came, the tag worked on at once; what
  follows on the link waits behind that answer. With tag-op-delay silent they are never
  answered and nothing is done to a tag; the next commands are answered as usual.
  Lock: X 0 EPC, 1 User, 2 access password, 3 kill password; Y 0 lock, 1 unlock,
  2 lock for ever, 3 unlock for ever. Locked memory is written only with the password;
  locked passwords are neither read nor written without it; for ever is for ever.
  Banks of X for read and write: 0 passwords (kill, access), 1 EPC (CRC, PC, EPC),
  2 TID, 3 User. An EPC write recomputes PC and CRC.

Tag report (big-endian): AA 55 BB CC, body length (2 bytes), elements, XOR of all bytes
before. Elements: 04 EPC, 05 TID (first 12 bytes), 09 RSSI, 0A antenna, 0B frequency
kHz (3 bytes), 0C milliseconds since the inventory began (4 bytes), 0D the PC word,
0E reads (1), then 0F and A1 when the tag has them. End record: element EE 02 00 00.
A read goes to the tags in the field in turn: not killed, on a connected antenna whose
port the URFAES selection has on.

Held-back tag answers: "tag-drop CMD [N] [done]" (CMD one of the four or "*" for any of them):
the next N (default 1) requests of CMD are never answered and nothing is done to a tag, as with
tag-op-delay silent, or with "done" the tag is worked on and only the answer is lost; "tag-late CMD MS [K]": the K-th next request (default 1: the next) of CMD
is answered MS milliseconds late, the tag worked on at once. Each line adds to the plan of CMD's
next requests, in order (a command's own plan before the plan of "*"); the requests the plans
do not reach are answered as tag-op-delay says; "tag-plan -" forgets every plan. A read answer
carries the words read ("0R" and the hex), so a client tells a late answer by what it read.
A tag entry may start with locked memory: "locks": {"user": "perma-locked", ...} (areas epc,
user, access, kill; states open, locked, perma-locked, perma-open).

A link drop mid-inventory: "link-down-during-inventory MS SECONDS" (or the option of that name):
once, MS milliseconds after the next inventory starts, every TCP link closes and the ports stay
closed for SECONDS ("link-down SECONDS" of fakereader.py); the inventory goes on meanwhile, its
reports lost while no client is there, and a client that connects again gets its reports without
a new start (a reader keeps inventorying until told to stop).

Controls: inventory-rate N, no-end [0], adaptive-states LIST, tags (TAGS <json>, no
passwords), tag-stats (TAGSTATS <json>: reports sent per EPC, reads, ends),
rfid-seen (RFIDSEEN <json>: every URF command with its parameters; K and W values are
written as <n>, their length), tag-op-delay MS|silent (0 answers at once again),
empty-ports query|off, rfid-log [clear] (RFIDLOG <json>: in order, every command that came,
answered or not, as {"arrived": CMD, "prefix": "@" | "#" | "", "value": TEXT}, every
stored value it changed as {"stored": CMD, "value": TEXT}, right after the command, and
{"warning": TEXT} for an empty port selection, {"dropped": CMD} ({"dropped": CMD, "done": ANSWER}
when it was done) and {"late": CMD, "ms": MS} for a held-back tag answer; an empty value is "", a whole-store query
comes as {"arrived": "*", "value": ""}; K and W of the tag
commands and password settings show their length only, as in rfid-seen; "clear" empties it).
"""

import json
import re
import sys

from peerio import Push as Report

ACK, NAK = "\x06", "\x15"
TAG_MARK = b"\xaa\x55\xbb\xcc"
ACCESS = re.compile(r"([^G-Zg-z]*)([G-Zg-z]+)")
PORT_TAG = re.compile(r"([^A-Za-z]*)([A-Za-z]+)")
DEFAULT_FREQUENCIES = [920625 + 500 * k for k in range(8)]
LOOK_AHEAD = 0.05
TAG_OPS = ("URFTKL", "URFTLK", "URFTRD", "URFTWR")


def xor(data):
    check = 0
    for b in data:
        check ^= b
    return check


def tag_frame(body):
    head = TAG_MARK + len(body).to_bytes(2, "big")
    return head + body + bytes([xor(head + body)])


def element(kind, data):
    return bytes([kind, len(data)]) + data


def split_tags(text, pattern):
    """Value-then-tag pairs; a later value of a tag replaces an earlier one."""
    fields = {}
    for value, tag in pattern.findall(text):
        fields[tag.upper()] = value
    return fields


def port_tag(n):
    return "ABCD"[(n - 1) // 8] + "ABCDEFGH"[(n - 1) % 8]


def crc16(data):
    """CRC-16 of EPC Gen2 (polynomial 0x1021, preset 0xFFFF, complemented)."""
    crc = 0xFFFF
    for b in data:
        crc ^= b << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc ^ 0xFFFF


def warn(text):
    """A line for whoever reads the fake's stderr (stdout is the tests' protocol)."""
    sys.stderr.write("fakereader RFID %s\n" % text)
    sys.stderr.flush()


def masked(name, params):
    """The command as rfid-seen shows it: K and W values become their length."""
    out, pos = [], 0
    for m in ACCESS.finditer(params):
        value, tag = m.group(1), m.group(2)
        if tag[-1:].upper() in ("K", "W") and name in TAG_OPS:
            value = "<%d>" % len(value)
        out.append(value + tag)
        pos = m.end()
    return name + "".join(out) + params[pos:]


class Tag:
    def __init__(self, entry):
        self.epc = bytes.fromhex(entry["epc"])
        self.tid = bytes.fromhex(entry.get("tid", ""))
        self.user = bytearray.fromhex(entry.get("user", "0000" * 8))
        self.kill = bytes.fromhex(entry.get("kill", "00000000"))
        self.access = bytes.fromhex(entry.get("access", "00000000"))
        self.rssi = int(entry.get("rssi", -50))
        self.antenna = int(entry.get("antenna", 1))
        self.data = bytes.fromhex(entry.get("data", ""))
        self.extra = bytes.fromhex(entry.get("extra", ""))
        # area -> "open", "locked", "perma-locked", "perma-open"
        self.locks = {"epc": "open", "user": "open", "access": "open", "kill": "open"}
        self.locks.update(entry.get("locks", {}))

    def pc(self):
        return ((len(self.epc) // 2) << 11).to_bytes(2, "big")

    def bank(self, x):
        if x == 0:
            return bytearray(self.kill + self.access)
        if x == 1:
            body = self.pc() + self.epc
            return bytearray(crc16(body).to_bytes(2, "big") + body)
        if x == 2:
            return bytearray(self.tid)
        if x == 3:
            return self.user
        return None

    def store_bank(self, x, data):
        if x == 0:
            self.kill, self.access = bytes(data[:4]), bytes(data[4:8])
        elif x == 1:
            # The EPC follows CRC and PC; a written PC length is taken as the reader does.
            words = (int.from_bytes(bytes(data[2:4]), "big") >> 11) & 0x1F
            self.epc = bytes(data[4:4 + 2 * words]) if 4 + 2 * words <= len(data) else bytes(data[4:])
        elif x == 3:
            self.user = bytearray(data)

    def dump(self):
        return {"epc": self.epc.hex().upper(), "tid": self.tid.hex().upper(),
                "user": self.user.hex().upper(), "rssi": self.rssi, "antenna": self.antenna,
                "locks": dict(self.locks)}


class RfidState:
    def __init__(self, table, tags_path=None, rate=200):
        self.table = table
        self.enabled = bool(tags_path) or any(n.startswith("URF") for n in table)
        self.stored = {}  # the stored values of the device model (fakereader.py sets it)
        self.rate = rate
        self.antennas, self.connected = 4, {1, 2, 3, 4}
        self.tags = []
        if tags_path:
            with open(tags_path, encoding="utf-8") as f:
                doc = json.load(f)
            reader = doc.get("reader", {})
            self.antennas = int(reader.get("antennas", 4))
            self.connected = set(reader.get("connected", range(1, self.antennas + 1)))
            if "level" in reader and "URFGIN" in table:
                table["URFGIN"].value = str(reader["level"])
            self.tags = [Tag(t) for t in doc.get("tags", [])]
        self.selection = {n: n <= self.antennas for n in range(1, 33)}
        if "URFAES" in table and table["URFAES"].value:
            self.take_selection(table["URFAES"].value)
        self.no_end = False
        self.adaptive_states = [1, 0]
        self.adaptive = None      # polls answered so far, or None before a start
        self.adaptive_power = 0
        self.records = ""
        self.sync_until = None    # end of a synchronous inventory
        self.async_on = False
        self.started = 0.0
        self.next_read = 0.0
        self.turn = 0
        self.seen = []
        self.stats = {"reads": 0, "ends": 0, "tags": {}}
        self.log = []             # rfid-log: arrived commands, stored changes, warnings
        self.unanswered = []      # arrivals of the request being answered
        self.answering = None     # the arrival of the command being answered
        self.tag_op_delay = 0     # milliseconds; None: tag operations are never answered
        self.tag_plan = {}        # tag command or "*" -> fates of its next requests (tag-drop, tag-late)
        self.empty_ports = "query"
        self.link_down_plan = None  # (ms after an inventory start, seconds down), once
        self.link_down_at = None
        self.link_down = lambda seconds: None  # set by the device model (fakereader.py)
        # Set by the device model (fakereader.py): how a value is shown, holding an answer
        # back, keeping it to itself.
        self.shown = lambda name, value: value
        self.hold = lambda ms: None
        self.silence = lambda: None

    def set_tag_op_delay(self, text):
        if text == "silent":
            self.tag_op_delay = None
        elif text.isdigit():
            self.tag_op_delay = int(text)
        else:
            raise ValueError("tag-op-delay: give MS or silent")

    def next_fate(self, name):
        """What becomes of this request of a tag command: None (as usual), "drop" or the
        milliseconds it is answered late; the command's own plan first, then the plan of all four."""
        for key in (name, "*"):
            plan = self.tag_plan.get(key)
            if plan:
                return plan.pop(0)
        return None

    def plan_tag_ops(self, word, arg):
        words = arg.split()
        if word == "tag-plan":
            if words != ["-"]:
                raise ValueError("tag-plan: give - to forget the plans")
            self.tag_plan = {}
            return
        if not words or (words[0] not in TAG_OPS and words[0] != "*"):
            raise ValueError("%s: give URFTKL, URFTLK, URFTRD, URFTWR or *" % word)
        plan = self.tag_plan.setdefault(words[0], [])
        if word == "tag-drop":
            if words[2:] not in ([], ["done"]):
                raise ValueError("tag-drop CMD [N] [done]")
            plan.extend(["drop-done" if words[2:] else "drop"] * int(words[1] if len(words) > 1 else 1))
        else:
            later = int(words[2]) if len(words) > 2 else 1
            plan.extend([None] * (max(1, later) - 1) + [int(words[1])])

    def show(self, name, value):
        return masked(name, value)[len(name):] if name in TAG_OPS else self.shown(name, value)

    def arrived(self, prefix, commands):
        self.unanswered = []
        for c in commands:
            entry = {"arrived": c[:6], "prefix": prefix, "value": self.show(c[:6], c[6:])}
            self.log.append(entry)
            self.unanswered.append(entry)

    def take_arrival(self, name):
        """The arrival of the command now answered (commands are answered in order)."""
        for k, arrival in enumerate(self.unanswered):
            if arrival["arrived"] == name:
                del self.unanswered[:k + 1]
                return arrival
        return None

    def note(self, entry):
        """Logs entry after the arrival of the command being answered and what it did."""
        arrival = self.answering
        if arrival is None or not any(e is arrival for e in self.log):
            self.log.append(entry)
            return
        at = next(i for i, e in enumerate(self.log) if e is arrival) + 1
        while at < len(self.log) and "arrived" not in self.log[at]:
            at += 1
        self.log.insert(at, entry)

    def on_store(self, name, value):
        self.note({"stored": name, "value": self.show(name, value)})

    # -- inventories ----------------------------------------------------------------------
    def in_field(self):
        return [t for t in self.tags if t.antenna in self.connected and self.selection.get(t.antenna)]

    def frequencies(self):
        setting = self.table.get("URFFHP")
        found = []
        for text in (setting.value if setting else "").split("|"):
            try:
                found.append(int(round(float(text) * 1000)))
            except ValueError:
                continue
        return [f for f in found if 0 < f < 1000000] or DEFAULT_FREQUENCIES

    def report(self, tag, at):
        freqs = self.frequencies()
        body = element(0x04, tag.epc)
        if tag.tid:
            body += element(0x05, tag.tid[:12])
        ms = int((at - self.started) * 1000)
        body += bytes([0x09, 1, tag.rssi & 0xFF, 0x0A, 1, tag.antenna & 0xFF])
        body += bytes([0x0B, 3]) + freqs[self.turn % len(freqs)].to_bytes(3, "big")
        body += bytes([0x0C, 4]) + (ms & 0xFFFFFFFF).to_bytes(4, "big")
        body += bytes([0x0D, 2]) + tag.pc() + bytes([0x0E, 1, 1])
        if tag.data:
            body += element(0x0F, tag.data[:255])
        if tag.extra:
            body += element(0xA1, tag.extra[:255])
        frame = Report(tag_frame(body))
        epc = tag.epc.hex().upper()
        frame.hook = lambda: self.count(epc)
        return frame

    def end_frame(self):
        frame = Report(tag_frame(b"\xee\x02\x00\x00"))
        frame.hook = self.count_end
        return frame

    def count(self, epc):
        self.stats["reads"] += 1
        self.stats["tags"][epc] = self.stats["tags"].get(epc, 0) + 1

    def count_end(self):
        self.stats["ends"] += 1

    def start(self, at):
        self.started = at
        self.next_read = at + 1.0 / max(self.rate, 1)
        if self.link_down_plan is not None:
            self.link_down_at = at + self.link_down_plan[0] / 1000.0

    def plan_link_down(self, ms, seconds):
        """Once: ms after the next inventory starts, the links go down for seconds."""
        self.link_down_plan = (float(ms), float(seconds))
        self.link_down_at = None

    def tick(self, now, schedule):
        """Reads of a running inventory, scheduled a little ahead so the loop wakes for them."""
        if self.link_down_at is not None and now >= self.link_down_at:
            seconds = self.link_down_plan[1]
            self.link_down_at = self.link_down_plan = None
            self.link_down(seconds)
        wake = None if self.link_down_at is None else max(0.0, self.link_down_at - now)
        if self.sync_until is None and not self.async_on:
            return wake
        step = 1.0 / max(self.rate, 1)
        while self.next_read <= now + LOOK_AHEAD:
            at = self.next_read
            if self.sync_until is not None and at > self.sync_until + 1e-6:
                self.sync_until = None
                break
            field = self.in_field()
            if field:
                tag = field[self.turn % len(field)]
                schedule(at, [self.report(tag, at)])
                self.turn += 1
            self.next_read += step
        return wake

    def stop_all(self):
        self.sync_until = None
        self.async_on = False

    # -- commands -------------------------------------------------------------------------
    def answer(self, name, value, now, schedule):
        """The answer text, or None when the command is none of the reader's. now is when
        the answer leaves; schedule(at, frames) pushes frames at the monotonic time at."""
        if not self.enabled:
            return None
        self.answering = self.take_arrival(name)
        if not name.startswith("URF"):
            return None
        self.seen.append(masked(name, value))
        if name == "URFDCH":
            return (value if value not in ("*", "") else "1") + ACK
        if name == "URFISY":
            if value in ("", "*", "^", "&"):
                return None
            if not value.isdigit() or int(value) <= 0 or self.busy(now):
                return value + NAK
            self.start(now)
            self.sync_until = now + int(value) / 1000.0
            if not self.no_end:
                schedule(self.sync_until + 0.001, [self.end_frame()])
            return value + ACK
        if name == "URFIST":
            if value == "1":
                if self.sync_until is not None and self.sync_until > now:
                    return value + NAK
                if not self.async_on:
                    self.start(now)
                    self.async_on = True
                return value + ACK
            if value == "0":
                self.async_on = False
                return value + ACK
            return None if value in ("", "*") else value + NAK
        if name == "URFAED":
            return self.return_loss(value)
        if name == "URFAEQ":
            return "".join(("1" if n in self.connected else "0") + port_tag(n)
                           for n in range(1, self.antennas + 1)) + ACK
        if name == "URFAES":
            if value == "":
                return self.empty_selection()
            if value == "*":
                return self.selection_text() + ACK
            if value in ("^", "&"):
                return None
            if not self.take_selection(value):
                return value + NAK
            self.keep("URFAES", self.selection_text())
            return self.selection_text() + ACK
        if name == "URFAQY":
            return "".join(("1" if n in self.connected else "0") + "ABCDEFGH"[n - 1]
                           for n in range(1, min(self.antennas, 8) + 1)) + ACK
        if name == "URFGIN":
            return None if value in ("", "*") else value + NAK
        if name == "URFAUP":
            return self.adaptive_start(value)
        if name == "URFQAP":
            return self.adaptive_poll() + ACK
        if name == "URFQPR":
            return self.records + ACK
        if name in TAG_OPS:
            fate = self.next_fate(name)
            if fate == "drop-done":
                # Done to the tag, but the answer is lost.
                self.note({"dropped": name, "done": self.tag_access(name, value)})
                self.silence()
                return value + NAK
            if self.tag_op_delay is None or fate == "drop":
                if fate == "drop":
                    self.note({"dropped": name})
                self.silence()  # busy for ever with the tag: no answer, nothing done
                return value + NAK
            if fate is not None:
                self.note({"late": name, "ms": fate})
            self.hold(self.tag_op_delay if fate is None else fate)
            return self.tag_access(name, value) + ACK
        return None

    def empty_selection(self):
        if self.empty_ports == "off":
            text = "URFAES with an empty port selection: every antenna is off, no tag is read"
            self.selection = {n: False for n in range(1, 33)}
            self.note({"warning": text})
            warn("WARNING " + text)
            self.keep("URFAES", self.selection_text())
            return self.selection_text() + ACK
        text = "URFAES with an empty port selection: answered as a query, antennas unchanged"
        self.note({"warning": text})
        warn("WARNING " + text)
        return self.selection_text() + ACK

    def keep(self, name, value):
        """A setting the reader changed itself: in use and stored."""
        if name in self.table:
            self.table[name].value = value
            self.stored[name] = value
            self.on_store(name, value)

    def busy(self, now):
        return self.async_on or (self.sync_until is not None and self.sync_until > now)

    def return_loss(self, value):
        m = re.fullmatch(r"(\d+)A", value)
        if m is None:
            return value + NAK
        n = int(m.group(1))
        if not 1 <= n <= self.antennas:
            return "1R" + ACK
        records = []
        for k, f in enumerate(self.frequencies()):
            loss = (150 + 13 * n + 7 * (k % 5)) if n in self.connected else (12 + 3 * (k % 4))
            records.append("%06d%03d" % (f % 1000000, min(loss, 999)))
        return "0R" + "".join(records) + "D" + ACK

    def selection_text(self):
        return "".join(("1" if self.selection.get(n) else "0") + port_tag(n)
                       for n in range(1, self.antennas + 1))

    def take_selection(self, text):
        fields = split_tags(text, PORT_TAG)
        ports = {port_tag(n): n for n in range(1, 33)}
        if not fields or any(t not in ports for t in fields):
            return False
        chosen = dict(self.selection)
        for t, v in fields.items():
            if ports[t] <= self.antennas:
                chosen[ports[t]] = v == "1"
        if not any(chosen.get(n) for n in range(1, self.antennas + 1)):
            return False
        self.selection = chosen
        return True

    # -- adaptive power -------------------------------------------------------------------
    def adaptive_start(self, value):
        if value in ("", "*", "^", "&"):
            return None
        if not value.isdigit() or int(value) > 33:
            return value + NAK
        self.adaptive = 0
        self.adaptive_power = int(value)
        self.records = ""
        return value + ACK

    def adaptive_poll(self):
        if self.adaptive is None:
            return "0A"
        state = self.adaptive_states[min(self.adaptive, len(self.adaptive_states) - 1)]
        self.adaptive += 1
        if state != 0:
            return "%dA" % state
        best = self.finish_adaptive()
        return "0A%dB" % best

    def finish_adaptive(self):
        field = len(self.in_field())
        top = max(self.adaptive_power, 5)
        points = list(range(5, top + 1, 5)) or [top]
        rows, best, best_labels = [], points[-1], -1
        for p in points:
            labels = min(99, (field * p + top - 1) // top)
            reads = min(999, labels * (3 + p // 5))
            rows.append("%02d%02d%03d" % (p, labels, reads))
            if labels > best_labels:
                best, best_labels = p, labels
        self.records = "".join(rows)
        self.keep("URFAPW", str(best))
        return best

    # -- tag access -----------------------------------------------------------------------
    def tag_access(self, name, params):
        f = split_tags(params, ACCESS)
        try:
            bank = int(f.get("M", "1") or "1")
            pointer = int(f.get("P", "0") or "0")
            bits = int(f.get("L", "0") or "0")
            antenna = int(f.get("N", "1") or "0")
            match = bytes.fromhex(f.get("V", ""))
            password = bytes.fromhex(f.get("K" if name == "URFTKL" else "W", "") or "00000000")
        except ValueError:
            return "2R"
        if bank not in (1, 2) or bits > 8 * len(match) or len(password) != 4:
            return "2R"
        tag = self.find(bank, pointer, bits, match, antenna)
        if tag is None:
            return "1R"
        if name == "URFTKL":
            if password != tag.kill or tag.kill == bytes(4):
                return "3R"
            self.tags.remove(tag)
            return "0R"
        secured = password == tag.access
        if password != bytes(4) and not secured:
            return "3R"
        if name == "URFTLK":
            return self.lock(tag, f, secured)
        try:
            x = int(f.get("X", ""))
            start = int(f.get("Y", ""))
        except ValueError:
            return "2R"
        memory = tag.bank(x)
        if memory is None:
            return "2R"
        area = self.area_of(x)
        if name == "URFTRD":
            try:
                words = int(f.get("Z", ""))
            except ValueError:
                return "2R"
            if x == 0 and not self.may_read_passwords(tag, start, words, secured):
                return "4R"
            end = len(memory) if words == 0 else 2 * (start + words)
            if 2 * start > len(memory) or end > len(memory):
                return "2R"
            return "0R" + bytes(memory[2 * start:end]).hex().upper()
        data_hex = f.get("Z", "")
        if not data_hex or len(data_hex) % 4 or not re.fullmatch(r"[0-9A-Fa-f]+", data_hex):
            return "2R"
        data = bytes.fromhex(data_hex)
        if x == 2:
            return "4R"  # the TID bank is written at the factory only
        if 2 * start + len(data) > len(memory):
            return "2R"
        for a in self.areas_written(x, start, len(data) // 2) if x == 0 else [area]:
            state = tag.locks[a]
            if state == "perma-locked" or (state == "locked" and not secured):
                return "4R"
        memory[2 * start:2 * start + len(data)] = data
        tag.store_bank(x, memory)
        return "0R"

    def find(self, bank, pointer, bits, match, antenna):
        for tag in self.tags:
            if tag.antenna != antenna or tag.antenna not in self.connected:
                continue
            memory = tag.bank(bank)
            if bits == 0:
                return tag
            if pointer + bits > 8 * len(memory):
                continue
            have = int.from_bytes(bytes(memory), "big") >> (8 * len(memory) - pointer - bits)
            want = int.from_bytes(match, "big") >> (8 * len(match) - bits)
            if have & ((1 << bits) - 1) == want:
                return tag
        return None

    @staticmethod
    def area_of(x):
        return {1: "epc", 3: "user"}.get(x, "")

    @staticmethod
    def areas_written(x, start, words):
        areas = []
        for w in range(start, start + words):
            areas.append("kill" if w < 2 else "access")
        return sorted(set(areas))

    def may_read_passwords(self, tag, start, words, secured):
        last = 3 if words == 0 else start + words - 1
        for a in self.areas_written(0, start, last - start + 1):
            state = tag.locks[a]
            if state == "perma-locked" or (state == "locked" and not secured):
                return False
        return True

    def lock(self, tag, f, secured):
        area = {"0": "epc", "1": "user", "2": "access", "3": "kill"}.get(f.get("X", ""))
        action = {"0": "locked", "1": "open", "2": "perma-locked", "3": "perma-open"}.get(f.get("Y", ""))
        if area is None or action is None:
            return "2R"
        if not secured:
            return "3R"
        if tag.locks[area].startswith("perma") and tag.locks[area] != action:
            return "4R"
        tag.locks[area] = action
        return "0R"

    # -- control --------------------------------------------------------------------------
    def control(self, word, arg, out):
        """True when the control line was the RFID reader's."""
        if word == "inventory-rate":
            self.rate = max(1, int(arg))
        elif word == "no-end":
            self.no_end = arg != "0"
        elif word == "adaptive-states":
            states = [int(v) for v in re.split(r"[,\s]+", arg) if v]
            if not states:
                raise ValueError("adaptive-states: give at least one state")
            self.adaptive_states = states
        elif word == "tags":
            out("TAGS " + json.dumps([t.dump() for t in self.tags]))
        elif word == "tag-stats":
            out("TAGSTATS " + json.dumps(self.stats, sort_keys=True))
        elif word == "rfid-seen":
            out("RFIDSEEN " + json.dumps(self.seen))
        elif word == "tag-op-delay":
            self.set_tag_op_delay(arg)
        elif word == "link-down-during-inventory":
            ms, seconds = (float(v) for v in arg.split())
            self.plan_link_down(ms, seconds)
        elif word in ("tag-drop", "tag-late", "tag-plan"):
            self.plan_tag_ops(word, arg)
        elif word == "empty-ports":
            if arg not in ("query", "off"):
                raise ValueError("empty-ports: give query or off")
            self.empty_ports = arg
        elif word == "rfid-log":
            if arg == "clear":
                self.log = []
            else:
                out("RFIDLOG " + json.dumps(self.log))
        else:
            return False
        return True
