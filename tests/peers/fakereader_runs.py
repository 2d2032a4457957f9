"""Tool runs of the fake reader (fakereader.py): monitor, read tests, trigger test, focus and
self-learning, with the results pushed in the result-stream form the studio reads.

Monitor: "SCNMTR1"/"SCNMTR0" switch it; "SCNMTG*" answers 1 or 0; control "monitor-off"
leaves it as a reader does on its own.
Tests: "TESLIB" stores its library text; "TESSEN1" pushes one test result after read-ms,
"TESSEN2" one every read-ms until "TESSEN0" (as a barcode set: symbology, PPM, time, length). "TESSRN...<n>C" sets up a counted run that the
next "TESSEN1" starts: n results, one every read-ms; "TESQST*" answers 1 until they are out. "SCNITG1" answers trigger-ms and pushes
`codes` records and an end record per trigger; "SCNITG0" stops. "noread N": the next N reads
push nothing. "grades SET v,..." adds grade tags (SET: ISO15415, ISO15416 or ISO29158). A read decodes the
demo picture's codes in turn (PICTURE_CODES), with symbology, PPM and matching level.
Focus: "FOCAUT1" or "FOCPOT<x>X<y>Y" focus for focus-ms: "FOCQAT*" answers 1, then 0;
"FOCPOS*" the new position (7 on, inside the FOCPOS range). "focus-stuck" keeps focusing for ever.
Self-learning: "ATLSTP<params>" NAKs a value outside its range text, else starts; "ATLQPR"
goes 0 to 100 over learn-ms; "ATLQLS" answers 0 while learning, then learn-result (2);
"ATLSOP" stops; "ATLQLP" answers "<found>A<user>B" of "learn-counts U F".
Every pushed result counts in the read counters (DBGCNT).
Control lines: "runs KEY VALUE" sets read-ms, trigger-ms, focus-ms, learn-ms, codes,
learn-result; "runs-state" prints RUNS <json> of what the runs saw.
"""

import json
import re
import time

ACK, NAK = "\x06", "\x15"
RUN_COMMANDS = ("SCNMTR", "SCNMTG", "TESLIB", "TESSEN", "TESSRN", "TESQST", "SCNITG", "FOCAUT",
                "FOCPOT", "FOCQAT", "FOCPOS", "ATLSTP", "ATLQPR", "ATLQLS", "ATLSOP", "ATLQLP")
GRADE_FIELDS = {
    "ISO15415": ["cALL", "cDEC", "cSC", "cMOD", "cRM", "cFPD", "cFID", "cVID", "cAN", "cGN", "cUEC",
                 "cPGH", "cPGV"],
    "ISO15416": ["cALL", "cDEC", "cEDGE", "cSC", "cMINR", "cMINE", "cMOD", "cQZ", "cDCE", "cDEF"],
    "ISO29158": ["cALL", "cDEC", "cCC", "cCM", "cRM", "cFPD", "cFID", "cVID", "cAN", "cGN", "cUEC",
                 "cPGH", "cPGV", "cMR"],
}
# What the reader decodes in the demo picture (data/samples/images/demo-reader.pgm.gz, listed
# in data/samples/barcode-results/imggli.json): symbology id, data, PPM (in 1/16), decode time,
# matching level. A read decodes them in turn.
PICTURE_CODES = [
    (20, b"QUORBIX DEMO READER", 96, 12, 92.5),
    (1, b"VX-1280-960", 40, 8, 88.0),
]
PARAM = re.compile(r"(\d*)([A-Za-z]+)")
RANGE = re.compile(r"(\d+)-(\d+)([A-Za-z]+)")


def result_frame(payload, kind=0xFF01):
    """One result-stream record: "VXSCAN", its type, 32-bit length, the payload: the JSON
    text of a test result (0xFF01) or the data of a plain decode (0x1020)."""
    data = payload.encode("utf-8") if isinstance(payload, str) else payload
    return b"VXSCAN" + kind.to_bytes(2, "big") + len(data).to_bytes(4, "big") + data


def barcode_set(codes):
    """One barcode-set record stream (0x1021): the joined data, then per code a record text of
    "key=value;" pairs ending in "Barcode Data=" with its bytes and a closing byte."""
    joined = b"".join(data for _, data, _, _, _ in codes)
    payload = b"Total Barcode Length=%d;Total Barcode Data=" % len(joined) + joined + b";"
    for type_id, data, ppm, ms, _ in codes:
        text = (b"Barcode Symbology ID=%d;Barcode PPM=%d;Barcode Time=%d;Barcode Length=%d;CfgLibId=0;"
                % (type_id, ppm, ms, len(data)) + b"Barcode Data=" + data + b";")
        payload += b"\x10\x21\x00" + len(text).to_bytes(2, "big") + text
    return result_frame(payload, 0x1021)


def within_range(params, ranges):
    """True when every value of params lies inside the range text's entry of its code."""
    limits = {code: (int(a), int(b)) for a, b, code in RANGE.findall(ranges)}
    for value, code in PARAM.findall(params):
        if code not in limits or value == "":
            return False
        low, high = limits[code]
        if not low <= int(value) <= high:
            return False
    return True


class RunState:
    def __init__(self, table, counters):
        self.table = table
        self.counters = counters  # DeviceState.count_reads
        self.settings = {"read-ms": 30, "trigger-ms": 200, "focus-ms": 100, "learn-ms": 300,
                         "codes": 1, "learn-result": 2}
        self.monitor = False
        self.library = ""
        self.continuous_until = None  # TESSEN2 runs while not None
        self.next_read = 0.0
        self.batch_end = 0.0          # a counted run goes on until then
        self.batch_armed = None       # TESSRN's count, started by TESSEN1
        self.noread = 0
        self.grades = {}
        self.focus_until = None
        self.focus_stuck = False
        self.learn_start = None
        self.learn_stopped = False
        self.learn_counts = (0, 0)
        self.seen = {"TESSRN": [], "TESLIB": [], "FOCPOT": [], "ATLSTP": [], "reads": 0}
        self.serial = 0

    def ms(self, key):
        return self.settings[key] / 1000.0

    # -- pushes ---------------------------------------------------------------------------
    def result(self, good=True, end=False):
        self.serial += 1
        record = {"result": 1 if good else 0, "endFlag": 1 if end else 0,
                  "CodeQualitySt": {k: dict(zip(GRADE_FIELDS[k], v)) for k, v in self.grades.items()}}
        if good and not end:
            type_id, data, ppm, ms, level = self.picture_code()
            record["list"] = [{"len": len(data), "c_q": 80, "d_t": ms, "c_id": type_id, "code": data.hex().upper(),
                               "l_id": 1, "ppm": ppm, "i_s": level}]
        return result_frame(json.dumps(record))

    def picture_code(self):
        return PICTURE_CODES[(self.serial - 1) % len(PICTURE_CODES)]

    def read_pushes(self, plain=False):
        """What one read pushes: one good result (a plain decode for "TESSEN", a test result
        for "TESSRN"), or nothing while noread counts down."""
        self.seen["reads"] += 1
        if self.noread > 0:
            self.noread -= 1
            self.counters(0, 1, 0)
            return []
        self.counters(1, 0, 12)
        if plain:
            self.serial += 1
            return [barcode_set([self.picture_code()])]
        return [self.result()]

    def trigger_pushes(self):
        self.seen["reads"] += 1
        if self.noread > 0:
            self.noread -= 1
            self.counters(0, 1, 0)
            return [self.result(good=False, end=True)]
        self.counters(self.settings["codes"], 0, 12 * self.settings["codes"])
        return [self.result() for _ in range(self.settings["codes"])] + [self.result(good=False, end=True)]

    # -- commands -------------------------------------------------------------------------
    def answer(self, name, value, now, schedule):
        """The answer text, or None when the command is not a run's. schedule(delay, frames)
        pushes frames to every command client after delay seconds."""
        if name not in RUN_COMMANDS or name not in self.table:
            return None
        if name == "SCNMTR" and value in ("0", "1"):
            self.monitor = value == "1"
            return value + ACK
        if name == "SCNMTG" and value == "*":
            return ("1" if self.monitor else "0") + ACK
        if name == "TESLIB" and value not in ("*", ""):
            self.library = value
            self.seen["TESLIB"].append(value)
            return value + ACK
        if name == "TESSEN" and value in ("0", "1", "2"):
            if value == "1" and self.batch_armed is not None:
                # The counted run set up by TESSRN starts.
                step = self.ms("read-ms")
                for i in range(self.batch_armed):
                    schedule(step * (i + 1), self.read_pushes())
                self.batch_end = now + step * self.batch_armed
                self.batch_armed = None
            elif value == "1":
                schedule(self.ms("read-ms"), self.read_pushes(plain=True))
            elif value == "2":
                self.continuous_until = float("inf")
                self.next_read = now + self.ms("read-ms")
            elif value == "0":
                self.continuous_until = None
                self.batch_end = 0.0
                self.batch_armed = None
            return value + ACK
        if name == "TESSRN" and value not in ("*", ""):
            m = re.search(r"(\d+)C$", value)
            if m is None:
                return value + NAK
            self.seen["TESSRN"].append(value)
            self.batch_armed = int(m.group(1))
            return value + ACK
        if name == "TESQST" and value == "*":
            return ("1" if self.batch_armed is not None or now < self.batch_end else "0") + ACK
        if name == "SCNITG" and value in ("0", "1"):
            if value == "1":
                schedule(self.ms("read-ms"), self.trigger_pushes())
                return str(self.settings["trigger-ms"]) + ACK
            return value + ACK
        if name in ("FOCAUT", "FOCPOT") and value not in ("*", ""):
            if name == "FOCPOT":
                if not re.fullmatch(r"\d+X\d+Y", value):
                    return value + NAK
                self.seen["FOCPOT"].append(value)
            self.focus_until = now + self.ms("focus-ms")
            return value + ACK
        if name == "FOCQAT" and value == "*":
            busy = self.focus_until is not None and (self.focus_stuck or now < self.focus_until)
            if self.focus_until is not None and not busy:
                self.focus_until = None
                self.table["FOCPOS"].value = str(self.next_focus_position())
            return ("1" if busy else "0") + ACK
        if name == "FOCPOS" and value == "*":
            return self.table["FOCPOS"].value + ACK
        if name == "ATLSTP" and value not in ("*", "^", "&", ""):
            if not within_range(value, self.table[name].list):
                return value + NAK
            self.table[name].value = value
            self.seen["ATLSTP"].append(value)
            self.learn_start = now
            self.learn_stopped = False
            return value + ACK
        if name == "ATLQPR" and value in ("", "*"):
            return str(self.progress(now)) + ACK
        if name == "ATLQLS" and value in ("", "*"):
            done = self.learn_start is not None and self.progress(now) >= 100
            return (str(self.settings["learn-result"]) if done else "0") + ACK
        if name == "ATLSOP" and value not in ("*", "^", "&"):
            self.learn_stopped = True
            self.learn_start = None
            return value + ACK
        if name == "ATLQLP" and value in ("", "*"):
            user, found = self.learn_counts
            return "%dA%dB" % (found, user) + ACK
        return None

    def next_focus_position(self):
        """The lens lands 7 steps on from where it was, inside the reader's own FOCPOS range
        (its "low-high" list), wrapping to the low end."""
        setting = self.table["FOCPOS"]
        m = re.fullmatch(r"(\d+)-(\d+)", setting.list or "")
        low, high = (int(m.group(1)), int(m.group(2))) if m else (0, 1000)
        try:
            position = int(setting.value) + 7
        except ValueError:
            position = low
        return position if low <= position <= high else low + (position - low) % (high - low + 1)

    def progress(self, now):
        if self.learn_start is None:
            return 0
        learn = max(self.ms("learn-ms"), 0.001)
        return min(100, int((now - self.learn_start) * 100 / learn))

    def tick(self, now, schedule):
        """Continuous reads ("TESSEN2"), scheduled a little ahead so the loop wakes for them."""
        step = max(self.ms("read-ms"), 0.001)
        while self.continuous_until is not None and self.next_read <= now + 0.2:
            schedule(max(0.0, self.next_read - now), self.read_pushes(plain=True))
            self.next_read += step

    # -- control --------------------------------------------------------------------------
    def control(self, word, arg):
        """True when the control line was a run's."""
        if word == "monitor-off":
            self.monitor = False
        elif word == "noread":
            self.noread = int(arg or 1)
        elif word == "grades":
            kind, _, values = arg.partition(" ")
            if kind not in GRADE_FIELDS:
                raise ValueError("grades: unknown set " + kind)
            self.grades[kind] = [int(v) for v in values.split(",") if v != ""]
        elif word == "focus-stuck":
            self.focus_stuck = arg != "0"
        elif word == "learn-result":
            self.settings["learn-result"] = int(arg)
        elif word == "learn-counts":
            user, found = (arg.split() + ["0", "0"])[:2]
            self.learn_counts = (int(user), int(found))
        elif word == "codes":
            self.settings["codes"] = int(arg)
        elif word == "runs":
            key, _, value = arg.partition(" ")
            if key not in self.settings:
                raise ValueError("runs: unknown setting " + key)
            self.settings[key] = int(value)
        else:
            return False
        return True
