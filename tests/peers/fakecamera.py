#!/usr/bin/env python3
"""A fake vision smart camera: the fake reader's server, framing, RX lines and controls
(fakereader.py), with a camera behind its length-frame commands.

    fakecamera.py --tcp 127.0.0.N:0 [--table visioncamera.xml] [--solutions DIR]
                  [--frame-image FILE ...] [--result FILE ...] [--login FILE] [--push-hz N]
                  [--drop-after-results N] [--require-login] [--garbled-solution KIND[:SOLID] ...]
                  [--saved-dir DIR]

Commands come as 0x7E 0x07 frames, "@" + six letters + payload; a payload is compact JSON or
key/value fields (1 byte key length, key, 4 bytes little-endian value length, value). Answers
carry their value and the status byte 0x06, or 0x15 (NAK) when the camera refuses:
  USRLGI              the login JSON (fakereader.py's "login JSON" control changes it)
  ZQIENA              "1" (the camera speaks the vision commands)
  SOLLST              {"curUsed", "list": [{"createTime", "modifyTime", "solId", "solName"}]}
  SOLNEW {"solName"}  {"solId"}: an empty Solution document; NAK without a name or when
                      maxSolutions are stored
  SOLDEL, SOLUSE, SOLDAT {"solId"}, SOLRNM {"solId", "solName"}: NAK for an unknown id;
                      SOLUSE also NAKs while running; SOLDAT answers key/value solId, solData
  SOLSAV key/value solId, solData: stores the document (NAK for an unknown id or no data)
  SOLCUR              {"solId": the one in use, "" when none}
  RUNONE [{"triggerId"}], RUNSTX {"triggerId"}: NAK without a solution in use or for a
                      trigger its document does not have; RUNONE pushes one result,
                      RUNSTX one every 1/push-rate s until RUNSTP
  RUNSTP, RUNRST      stop; counters back to 0
  RUNQTR {"cameraSettings", "imgType"}: key/value imgData, imgType (the frame images in turn)
  TSTONE, TSTSTX, TSTSTP with a one-workflow Solution document: as RUNONE, RUNSTX, RUNSTP
                      (NAK for an empty document)
  AMOLST/BMILST, AMONGR/BMINGR, AMODGR/BMIDGR, AMODEL, AMOLOD/OSTLOD, BMILOD, BMIGTH/BMIGOR,
  BMIDEL: model and template groups kept in memory, in the resource list form
                      {"TopLevelNodes": [{"UUID", "Name", "SecondLevelNodes": [{"UUID",
                      "Name", "Path", "Operator"}]}]}; unknown uuids are NAKed.
  @FOCAUT "1", @FOCPOT "<x>X<y>Y": start a focus run (NAK for any other payload);
  FOCQAT "*"          while a run is on, counts down from the "focus N" start value to 0
                      (then stays 0); "0" without a run
  @FOCPOS "*"         the "focus" position text (default "512"), as given, numeric or not
  RUNTPL {"TopLevelNodes-UUID", "SecondLevelNodes-UUID", ...}: the bytes of the --runtpl
                      archive (NAK without one, or for a payload that is no JSON object)
Pushed results: 0x02 0x08, length, "@RUNDAT", key/value JsonResult (the --result document
with its "CountMsg" set: CurStat, TotalOK, TotalNG, CurTime, AlgTime, ToolTime, RefTime),
OutputImg, imgType, OutputPos ({"position": ...} of the document when it has one),
OutputSettings {"ImgSave": "0", "ImgType": "BMP"}, then 0x06 ";" 0x03. Every third result
is NG.

--solutions DIR: DIR/solutions.json {"curUsed": ID, "list": [{"solId", "solName",
"createTime", "modifyTime", "file"}]} with each document in DIR/<file> (default
<solId>.zq); without solutions.json every *.zq file is a solution named after it.
DIR/resources.json {"models": [...], "templates": [...]} (the list form) seeds the groups;
--resources FILE does the same from any file and wins over DIR's. A template entry may name
its image with "Image" (a path relative to FILE), else FILE's folder's templates/<UUID>.png
(the offline camera's layout) when it is there: its bytes answer BMIGTH and BMIGOR.

Controls (besides fakereader's, "reply CMD TEXT" and "reply-hex CMD HEX" among them):
push-rate HZ, push N (N results now, 1/push-rate apart),
camera-state (CAMERA <json>: solutions, the one in use, running, counters, pushes sent,
groups, the run and test commands seen), focus N POS (the next runs count down from N and
end at POS), runtpl ZIP (the RUNTPL archive; "runtpl -" drops it), tool-state (TOOLS <json>:
the focus and RUNTPL requests seen with their payloads; tool-reset forgets them), dump DIR (from now on each SOL*/RUN*/TST*/AMO*/
BMI*/OST* payload goes to DIR/<nnnn>-<CMD>.bin, and each key/value field of an AMOLOD, OSTLOD
or BMILOD upload also to DIR/<nnnn>-<CMD>.<key>; "dump -" stops).

Logins and link drops. The camera asks for no login until its link drops (or with
--require-login); from then on each connection is a session of its own: every command but
USRLGI is refused, NAK with no value and nothing done (short frames too, one NAK per command),
until an USRLGI of that connection is acknowledged; USRLGO ends that login again. A restart
forgets every login.
  --drop-after-results N  once the Nth result has gone out on the link, the run stops (no
                          further result), and when the last bytes are out the camera closes
                          every command connection, forgets their logins, keeps listening and
                          from then on wants a login on each new connection; once
  --require-login         the same login rule from the start
Controls: "drop-after-results N" (arms it again, N counted from now; "-" disarms),
"drop-link" (the same drop at once, for the links open then), "require-login [off]",
"sessions" (SESSIONS <json>: loginRequired, drops, dropAt and per connection conn, open,
loggedIn, commands and refused, the command names in order). Connections are numbered from 1
as the camera takes them in. Once a drop is armed or a login required, stdout carries, besides
the RX line of each request:
    SESSION <conn> <commands> served|refused     each request, before its RX line
    LOGIN <conn> ok|refused                      each USRLGI's outcome
    DROP <conn,...|-> <results sent>             the drop, with the results gone out so far

Coming back changed (as if other clients or a service had been at the camera while the link was
down): --on-return WHAT[:ARG] (repeat) or the control "on-return WHAT [ARG]" plans what the
camera comes back with after its next drop (drop-link, drop-after-results) or restart (reboot),
once: "solution SOLID" (SOLCUR and SOLLST's curUsed answer SOLID; "-" none), "resid ID [ZIP]"
(the login answer's resId is ID, RESDAT answers ZIP's bytes), "login nak" (every login is
refused with NAK, as with the control "login nak"; "login JSON" answers JSON again), "off" (the
ports close and never listen again: POWER off, and after a restart "REBOOT off" when it would
have been back); "on-return -" forgets the plan. Each change
prints "RETURN <what> ..." as it takes effect. "use-solution SOLID|-" changes the solution in
use at once, whether a client is connected or not.

Solutions it cannot hand over whole: --garbled-solution KIND[:SOLID] (repeat; no SOLID: every
solution; a named solution's kind wins): SOLDAT still answers ACK with the solId, but solData
is "truncated" (the first half of the document's bytes, whole UTF-8 characters), "binary"
(bytes that are no text) or "text" (a line of plain text, no XML). Control
"garbled-solution KIND[:SOLID]" adds one, "garbled-solution -" forgets them all.

Saved documents read back: --saved-dir DIR (control "saved-dir DIR", "-" stops) writes each
accepted SOLSAV document to DIR/<solId>.zq byte for byte as it came (replaced whole, never seen
half written); control "saved-doc [SOLID]" prints SAVED <solId> <base64 of those bytes> of
the last document saved (of that solution), or "SAVED <solId|-> -" when none was.
tests/peers/models/typed-solutions (written by mkvisionsample.py --typed) is a solution folder
whose every parameter carries its Type: <Param Type="int" Id="exposure">500</Param>.
"""

import base64
import hashlib
import json
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fakereader  # noqa: E402
from peerio import Push, out  # noqa: E402

ACK, NAK = "\x06", "\x15"
DEFAULT_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "models", "visioncamera.xml")
LOGIN = {"imgHeight": 960, "imgWidht": 1280, "maxSolutions": 8, "maxTemplates": 20, "maxTools": 16,
         "maxWorkflows": 8, "resId": "VXS-VC200"}
EMPTY_SOLUTION = '<?xml version="1.0" encoding="UTF-8"?>\n<Solution VXVision="1.0"/>\n'
DUMPED = ("SOL", "RUN", "TST", "AMO", "BMI", "OST")


def compact(obj):
    return json.dumps(obj, sort_keys=True, separators=(",", ":"), ensure_ascii=False)


def fields_bytes(pairs):
    out = b""
    for key, value in pairs:
        k = key.encode("utf-8")
        v = value if isinstance(value, bytes) else value.encode("utf-8")
        out += bytes([len(k)]) + k + len(v).to_bytes(4, "little") + v
    return out


def parse_fields(data):
    fields, pos = {}, 0
    while pos < len(data):
        n = data[pos]
        if n == 0 or pos + 1 + n + 4 > len(data):
            break
        key = data[pos + 1:pos + 1 + n].decode("utf-8", "replace")
        size = int.from_bytes(data[pos + 1 + n:pos + 5 + n], "little")
        if size < 1 or pos + 5 + n + size > len(data):
            break
        fields[key] = data[pos + 5 + n:pos + 5 + n + size]
        pos += 5 + n + size
    return fields


def grey_bmp(width, height, shift):
    """An 8-bit grey BMP (palette of 256 greys) with a diagonal ramp."""
    row = bytes((x + shift) & 0xFF for x in range(width + height))
    pixels = b"".join(row[y:y + width] for y in range(height - 1, -1, -1))  # bottom-up
    palette = b"".join(bytes([g, g, g, 0]) for g in range(256))
    offset = 14 + 40 + len(palette)
    header = b"BM" + (offset + len(pixels)).to_bytes(4, "little") + bytes(4) + offset.to_bytes(4, "little")
    info = (40).to_bytes(4, "little") + width.to_bytes(4, "little") + height.to_bytes(4, "little") \
        + (1).to_bytes(2, "little") + (8).to_bytes(2, "little") + bytes(4) \
        + len(pixels).to_bytes(4, "little") + (2835).to_bytes(4, "little") * 2 \
        + (256).to_bytes(4, "little") + bytes(4)
    return header + info + palette + pixels


GARBLES = ("truncated", "binary", "text")


def garble(doc, kind):
    """The bytes a camera that cannot hand a document over whole sends in its place."""
    if kind == "truncated":
        cut = len(doc) // 2
        while cut and (doc[cut] & 0xC0) == 0x80:   # whole characters: still UTF-8 text
            cut -= 1
        return doc[:cut]
    if kind == "binary":
        return b"\x00\x9c\xff\x01" + hashlib.sha256(doc).digest() + bytes(range(256))[::-1]
    return b"storage error 0x2f: solution record unreadable\r\n"


def image_type(data, path=""):
    if data[:2] == b"BM":
        return "bmp"
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return "png"
    if data[:2] == b"\xff\xd8":
        return "jpg"
    return os.path.splitext(path)[1].lstrip(".").lower() or "bmp"


class Camera:
    def __init__(self, args, reader):
        self.reader = reader
        self.solutions = {}   # id -> {"solName", "createTime", "modifyTime", "doc"}
        self.order = []
        self.cur = ""
        self.models, self.templates = [], []   # groups in the resource list form
        self.template_data = {}                # template uuid -> image bytes
        self.serial = 0
        if args.solutions:
            self.load(args.solutions)
        if args.resources:
            self.load_resources(args.resources)
        self.images = []
        for path in args.frame_image or []:
            with open(path, "rb") as f:
                data = f.read()
            self.images.append((data, image_type(data, path)))
        if not self.images:
            self.images = [(grey_bmp(1280, 960, s), "bmp") for s in (0, 64)]
        self.image_turn = 0
        self.results = []
        for path in args.result or []:
            with open(path, encoding="utf-8") as f:
                self.results.append(json.load(f))
        self.results = self.results or [{"ResultText": "OK"}]
        self.rate = max(0.1, float(args.push_hz))
        self.running = None   # ("RUN"|"TST", trigger id) while pushing
        self.next_push = 0.0
        self.burst = 0        # results still owed to "push N"
        self.total_ok = self.total_ng = 0
        self.pushes = 0
        self.last_counts = None
        self.commands = []
        self.dump_dir = None
        self.dumped = 0
        self.sent_hooks = []   # called with the pushes sent so far, after each one went out
        self.init_tools(args)
        self.init_store_faults(args)
        login = dict(LOGIN)
        if args.login:
            with open(args.login, encoding="utf-8") as f:
                doc = json.load(f)
            login = doc.get("login", doc) if isinstance(doc.get("login"), dict) else doc
        self.login = login
        reader.login_reply = compact(login) + ACK
        self.max_solutions = int(login.get("maxSolutions", LOGIN["maxSolutions"]))

    # -- store ----------------------------------------------------------------------------
    def load(self, folder):
        listing = os.path.join(folder, "solutions.json")
        if os.path.exists(listing):
            with open(listing, encoding="utf-8") as f:
                doc = json.load(f)
            entries = doc.get("list", [])
            self.cur = str(doc.get("curUsed", ""))
        else:
            entries = [{"solId": os.path.splitext(n)[0], "solName": os.path.splitext(n)[0], "file": n}
                       for n in sorted(os.listdir(folder)) if n.endswith(".zq")]
        for e in entries:
            sid = str(e["solId"])
            path = os.path.join(folder, e.get("file", sid + ".zq"))
            with open(path, encoding="utf-8") as f:
                text = f.read()
            stamp = str(int(os.path.getmtime(path)))
            self.add(sid, str(e.get("solName", sid)), str(e.get("createTime", stamp)),
                     str(e.get("modifyTime", stamp)), text)
        resources = os.path.join(folder, "resources.json")
        if os.path.exists(resources):
            with open(resources, encoding="utf-8") as f:
                doc = json.load(f)
            self.models, self.templates = doc.get("models", []), doc.get("templates", [])

    def load_resources(self, path):
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        self.models, self.templates = doc.get("models", []), doc.get("templates", [])
        base = os.path.dirname(os.path.abspath(path))
        for group in self.templates:
            for item in group.get("SecondLevelNodes", []):
                image = item.pop("Image", None)
                # The offline camera's folder layout: templates/<UUID>.png beside the list.
                uuid = str(item.get("UUID", ""))
                default = os.path.join("templates", uuid + ".png")
                if not image and uuid and os.path.basename(uuid) == uuid and ".." not in uuid \
                        and os.path.isfile(os.path.join(base, default)):
                    image = default
                if image:
                    with open(os.path.join(base, image), "rb") as f:
                        self.template_data[str(item["UUID"])] = f.read()

    def add(self, sid, name, created, modified, doc):
        self.solutions[sid] = {"solName": name, "createTime": created, "modifyTime": modified, "doc": doc}
        self.order.append(sid)

    def new_id(self, prefix):
        self.serial += 1
        return "%s%04d%s" % (prefix, self.serial, hashlib.md5(str(time.time()).encode()).hexdigest()[:4])

    def triggers(self, sid):
        return re.findall(r'\bTriggerId="([^"]*)"', self.solutions[sid]["doc"])

    # -- commands -------------------------------------------------------------------------
    def answer(self, name, value, now, schedule):
        if name not in COMMANDS:
            return None
        answer = COMMANDS[name](self, self.split(self.reader.raw_body or b"")[1], now)
        if isinstance(answer, bytes):
            return answer.decode("latin-1") + ACK
        return NAK if answer is None else answer.encode("utf-8").decode("latin-1") + ACK

    @staticmethod
    def split(raw):
        """Command name and payload bytes of a request body."""
        raw = raw[1:] if raw[:1] in (b"@", b"#") else raw
        return raw[:6].decode("latin-1"), raw[6:]

    def request(self, raw):
        """Every request, refused or not: the run commands seen, the dump."""
        name, payload = self.split(raw)
        self.seen(name, payload)
        if name[:3] in ("RUN", "TST"):
            entry = {"cmd": name}
            if len(payload) <= 200:
                entry["payload"] = payload.decode("utf-8", "replace")
            else:
                entry["bytes"] = len(payload)
            self.commands.append(entry)
        if self.dump_dir and name[:3] in DUMPED:
            self.dumped += 1
            stem = os.path.join(self.dump_dir, "%04d-%s" % (self.dumped, name))
            with open(stem + ".bin", "wb") as f:
                f.write(payload)
            if name in ("AMOLOD", "OSTLOD", "BMILOD"):
                for key, value in parse_fields(payload).items():
                    # The key comes from the request: only letters, digits and "_" in a name.
                    with open(stem + "." + re.sub(r"[^A-Za-z0-9_]", "_", key), "wb") as f:
                        f.write(value)

    def json_of(self, payload):
        try:
            doc = json.loads(payload.decode("utf-8")) if payload else {}
        except ValueError:
            return None
        return doc if isinstance(doc, dict) else None

    def sol_lst(self, payload, now):
        items = [{"createTime": s["createTime"], "modifyTime": s["modifyTime"], "solId": sid,
                  "solName": s["solName"]} for sid in self.order for s in [self.solutions[sid]]]
        return compact({"curUsed": self.cur, "list": items})

    def sol_new(self, payload, now):
        doc = self.json_of(payload) or {}
        name = str(doc.get("solName", ""))
        if not name or len(self.solutions) >= self.max_solutions:
            return None
        sid = self.new_id("sol")
        stamp = str(int(time.time()))
        self.add(sid, name, stamp, stamp, EMPTY_SOLUTION)
        return compact({"solId": sid})

    def known(self, payload):
        doc = self.json_of(payload) or {}
        sid = str(doc.get("solId", ""))
        return (sid, doc) if sid in self.solutions else (None, doc)

    def sol_del(self, payload, now):
        sid, _ = self.known(payload)
        if sid is None:
            return None
        del self.solutions[sid]
        self.order.remove(sid)
        if self.cur == sid:
            self.cur = ""
        return ""

    def sol_rnm(self, payload, now):
        sid, doc = self.known(payload)
        if sid is None or not doc.get("solName"):
            return None
        self.solutions[sid]["solName"] = str(doc["solName"])
        self.solutions[sid]["modifyTime"] = str(int(time.time()))
        return ""

    def sol_use(self, payload, now):
        sid, _ = self.known(payload)
        if sid is None or self.running:
            return None
        self.cur = sid
        return ""

    def sol_cur(self, payload, now):
        return compact({"solId": self.cur})

    def sol_dat(self, payload, now):
        sid, _ = self.known(payload)
        if sid is None:
            return None
        doc = self.solutions[sid]["doc"]
        kind = self.garbled.get(sid, self.garbled.get("*"))
        data = garble(doc.encode("utf-8"), kind) if kind else doc
        return fields_bytes([("solId", sid), ("solData", data)])

    def sol_sav(self, payload, now):
        f = parse_fields(payload)
        sid = f.get("solId", b"").decode("utf-8", "replace")
        if sid not in self.solutions or not f.get("solData"):
            return None
        self.solutions[sid]["doc"] = f["solData"].decode("utf-8", "replace")
        self.solutions[sid]["modifyTime"] = str(int(time.time()))
        self.keep_saved(sid, f["solData"])
        return ""

    # -- store faults and read-back ---------------------------------------------------
    def init_store_faults(self, args):
        self.garbled = {}         # solution id, or "*" for all -> how SOLDAT spoils the document
        for spec in getattr(args, "garbled_solution", None) or []:
            self.set_garbled(spec)
        self.saved_dir = None
        self.last_saved = None    # (solution id, the solData bytes as they came)
        self.saved = {}
        if getattr(args, "saved_dir", None):
            self.set_saved_dir(args.saved_dir)

    def set_garbled(self, spec):
        if spec in ("", "-"):
            self.garbled.clear()
            return True
        kind, _, sid = spec.partition(":")
        if kind not in GARBLES:
            return False
        self.garbled[sid or "*"] = kind
        return True

    def set_saved_dir(self, path):
        if path in ("", "-"):
            self.saved_dir = None
            return
        os.makedirs(path, exist_ok=True)
        self.saved_dir = path

    def keep_saved(self, sid, data):
        self.last_saved = (sid, data)
        self.saved[sid] = data
        if self.saved_dir:
            # Ids come from the store, but a stored list may name anything: a plain file name.
            path = os.path.join(self.saved_dir, re.sub(r"[^A-Za-z0-9_.-]", "_", sid) + ".zq")
            with open(path + ".part", "wb") as f:
                f.write(data)
            os.replace(path + ".part", path)   # a reader never sees half a document

    def store_control(self, word, arg, out):
        if word == "garbled-solution":
            # A kind it does not know is no control of it: the fake answers ERR.
            return self.set_garbled(arg)
        if word == "saved-dir":
            self.set_saved_dir(arg)
        elif word == "saved-doc":
            sid, got = (arg, self.saved.get(arg)) if arg else (self.last_saved or ("-", None))
            out("SAVED %s %s" % (sid, base64.b64encode(got).decode() if got is not None else "-"))
        else:
            return False
        return True

    def run(self, kind, op, payload, now):
        if op == "STP":
            self.running = None
            return ""
        if kind == "RUN":
            if not self.cur:
                return None
            trigger = str((self.json_of(payload) or {}).get("triggerId", ""))
            known = self.triggers(self.cur)
            if trigger and known and trigger not in known:
                return None
        else:
            if not payload.strip():
                return None
            trigger = (re.findall(r'\bTriggerId="([^"]*)"', payload.decode("utf-8", "replace")) or [""])[0]
        if op == "ONE":
            self.burst += 1
            self.next_push = now + 0.001 if not self.running else self.next_push
        else:
            self.running = (kind, trigger)
            self.next_push = now + 1.0 / self.rate
        return ""

    def run_rst(self, payload, now):
        self.total_ok = self.total_ng = 0
        self.last_counts = None
        return ""

    def run_qtr(self, payload, now):
        data, kind = self.next_image()
        return fields_bytes([("imgData", data), ("imgType", kind)])

    def next_image(self):
        data, kind = self.images[self.image_turn % len(self.images)]
        self.image_turn += 1
        return data, kind

    # -- resources ------------------------------------------------------------------------
    def groups(self, name):
        return self.models if name[:3] in ("AMO", "OST") else self.templates

    def res_lst(self, payload, now, name):
        return compact({"TopLevelNodes": self.groups(name)})

    def res_ngr(self, payload, now, name):
        doc = self.json_of(payload) or {}
        title = str(doc.get("TopLevelNodes-Name", ""))
        if not title:
            return None
        uuid = self.new_id("grp")
        self.groups(name).append({"UUID": uuid, "Name": title, "SecondLevelNodes": []})
        return compact({"TopLevelNodes-Name": title, "TopLevelNodes-UUID": uuid})

    def group(self, name, uuid):
        return next((g for g in self.groups(name) if g["UUID"] == uuid), None)

    def res_dgr(self, payload, now, name):
        doc = self.json_of(payload) or {}
        g = self.group(name, str(doc.get("TopLevelNodes-UUID", "")))
        if g is None:
            return None
        self.groups(name).remove(g)
        return ""

    def res_del(self, payload, now, name):
        doc = self.json_of(payload) or {}
        g = self.group(name, str(doc.get("TopLevelNodes-UUID", "")))
        uuid = str(doc.get("SecondLevelNodes-UUID", ""))
        item = next((r for r in g["SecondLevelNodes"] if r["UUID"] == uuid), None) if g else None
        if item is None:
            return None
        g["SecondLevelNodes"].remove(item)
        self.template_data.pop(uuid, None)
        return ""

    def res_lod(self, payload, now, name):
        f = parse_fields(payload)
        key = {"AMOLOD": "ModelJsonInfo", "OSTLOD": "OCRJsonInfo", "BMILOD": "ImgJsonInfo"}[name]
        info = self.json_of(f.get(key, b""))
        if info is None or not f.get("data"):
            return None
        g = self.group(name, str(info.get("TopLevelNodes-UUID", "")))
        title = str(info.get("SecondLevelNodes-Name", ""))
        if g is None or not title:
            return None
        uuid = str(info.get("SecondLevelNodes-UUID", "")) or self.new_id("res")
        path = "/userdata/%s/%s/%s" % ("templates" if name == "BMILOD" else "models", g["UUID"], uuid)
        g["SecondLevelNodes"] = [r for r in g["SecondLevelNodes"] if r["UUID"] != uuid]
        g["SecondLevelNodes"].append({"UUID": uuid, "Name": title, "Path": path,
                                      "Operator": str(info.get("Operator", ""))})
        answer = dict(info, **{"SecondLevelNodes-UUID": uuid, "Path": path})
        if name == "BMILOD":
            self.template_data[uuid] = f["data"]
            return fields_bytes([(key, compact(answer)), ("data", f["data"])])
        return fields_bytes([(key, compact(answer))])

    def res_get(self, payload, now, name):
        doc = self.json_of(payload) or {}
        uuid = str(doc.get("SecondLevelNodes-UUID", ""))
        g = self.group(name, str(doc.get("TopLevelNodes-UUID", "")))
        if g is None or uuid not in self.template_data:
            return None
        info = {"ImgType": str(doc.get("ImgType", "BMP")), "SecondLevelNodes-UUID": uuid,
                "TopLevelNodes-UUID": g["UUID"]}
        return fields_bytes([("ImgJsonInfo", compact(info)), ("data", self.template_data[uuid])])

    # -- focus and OCR templates ---------------------------------------------------------
    def init_tools(self, args):
        self.focus_start, self.focus_position = 3, "512"
        self.focus_left = None      # FOCQAT answers still to count down, None without a run
        self.tool_requests = []
        self.runtpl_data = None
        if getattr(args, "runtpl", None):
            self.set_runtpl(args.runtpl)

    def set_runtpl(self, path):
        if path in ("", "-"):
            self.runtpl_data = None
            return
        with open(path, "rb") as f:
            self.runtpl_data = f.read()

    def seen(self, name, payload):
        """Every focus and template request, answered or refused, canned answers too."""
        if name in ("FOCAUT", "FOCPOT", "FOCQAT", "FOCPOS", "RUNTPL"):
            self.tool_requests.append({"cmd": name, "payload": payload.decode("latin-1")[:200]})

    def foc_start(self, payload, name):
        text = payload.decode("latin-1")
        ok = text == "1" if name == "FOCAUT" else re.fullmatch(r"\d+X\d+Y", text) is not None
        if not ok:
            return None
        self.focus_left = self.focus_start
        return ""

    def foc_query(self, payload, now):
        if self.focus_left is None:
            return "0"
        left = self.focus_left
        self.focus_left = max(0, left - 1)
        return str(left)

    def foc_position(self, payload, now):
        self.focus_left = None
        return self.focus_position

    def run_tpl(self, payload, now):
        if self.runtpl_data is None or self.json_of(payload) is None or not payload:
            return None
        return self.runtpl_data

    def tool_control(self, word, arg, out):
        if word == "focus":
            parts = arg.split()
            self.focus_start = int(parts[0]) if parts else 3
            self.focus_position = parts[1] if len(parts) > 1 else "512"
        elif word == "runtpl":
            self.set_runtpl(arg.strip())
        elif word == "tool-reset":
            self.tool_requests, self.focus_left = [], None
        elif word == "tool-state":
            out("TOOLS " + compact({"requests": self.tool_requests, "focusLeft": self.focus_left}))
        else:
            return False
        return True

    # -- pushes ---------------------------------------------------------------------------
    def rundat(self):
        self.pushes += 1
        ng = self.pushes % 3 == 0
        if ng:
            self.total_ng += 1
        else:
            self.total_ok += 1
        counts = {"AlgTime": 8.25, "CurStat": 0 if ng else 1, "CurTime": 12.5, "RefTime": 0,
                  "ToolTime": 3.125, "TotalNG": self.total_ng, "TotalOK": self.total_ok}
        self.last_counts = counts
        result = self.results[(self.pushes - 1) % len(self.results)]
        doc = dict(result, CountMsg=counts)
        data, kind = self.next_image()
        pairs = [("JsonResult", compact(doc)), ("OutputImg", data), ("imgType", kind)]
        if "position" in result:
            pairs.append(("OutputPos", compact({"position": result["position"]})))
        pairs.append(("OutputSettings", compact({"ImgSave": "0", "ImgType": "BMP"})))
        frame = Push(fakereader.push_frame(fields_bytes(pairs) + b"\x06"))
        frame.hook = self.count_sent
        return frame

    def count_sent(self):
        self.sent = getattr(self, "sent", 0) + 1
        for hook in self.sent_hooks:
            hook(self.sent)

    def tick(self, now, schedule):
        """The next result when it is due; the seconds until the one after, or None."""
        if not self.running and not self.burst:
            return None
        if now >= self.next_push:
            schedule(now, [self.rundat()])
            if self.burst:
                self.burst -= 1
            self.next_push = max(self.next_push + 1.0 / self.rate, now)
            if not self.running and not self.burst:
                return None
        return max(0.0, self.next_push - now)

    def stop_all(self):
        self.running = None
        self.burst = 0

    def control(self, word, arg, out):
        if self.tool_control(word, arg, out):
            return True
        if self.store_control(word, arg, out):
            return True
        if word == "push-rate":
            self.rate = max(0.1, float(arg))
        elif word == "push":
            self.burst += int(arg or 1)
            if not self.running:
                self.next_push = time.monotonic()
        elif word == "camera-state":
            out("CAMERA " + compact({
                "curUsed": self.cur, "running": self.running is not None,
                "trigger": self.running[1] if self.running else None, "pushRate": self.rate,
                "counters": {"TotalNG": self.total_ng, "TotalOK": self.total_ok},
                "lastPush": self.last_counts, "pushesSent": getattr(self, "sent", 0),
                "solutions": [{"solId": sid, "solName": self.solutions[sid]["solName"],
                               "createTime": self.solutions[sid]["createTime"],
                               "modifyTime": self.solutions[sid]["modifyTime"],
                               "size": len(self.solutions[sid]["doc"].encode("utf-8"))}
                              for sid in self.order],
                "models": self.models, "templates": self.templates, "commands": self.commands}))
        elif word == "dump":
            if arg in ("", "-"):
                self.dump_dir = None
            else:
                os.makedirs(arg, exist_ok=True)
                self.dump_dir = arg
        else:
            return False
        return True


class Sessions:
    """The camera's logins per connection. Until a link drop (or with --require-login) no
    login is asked for, as before; from then on every connection is refused each command
    (NAK, no value) until its USRLGI is acknowledged, and USRLGO ends that login again.

    A device part of the fake reader (answer, tick, stop_all, control); it sees each request
    first by standing in for the server's handle_request."""

    def __init__(self, server, camera, args):
        self.server, self.camera, self.reader = server, camera, server.reader
        self.records = []          # per connection: {"conn", "client", "loggedIn", "commands", "refused"}
        self.by_client = {}
        self.login_required = bool(getattr(args, "require_login", False))
        self.logging = self.login_required
        self.drops = 0
        self.drop_at = None        # pushes sent at which the link drops, None when not armed
        self.drop_pending = False  # the run stopped; the link drops once the last push is out
        if getattr(args, "drop_after_results", None) is not None:
            self.arm(args.drop_after_results)
        self.on_return = []        # what the camera comes back with after its next drop or restart
        for spec in getattr(args, "on_return", None) or []:
            error = self.plan_return(spec.replace(":", " ", 2 if spec.startswith("resid:") else 1))
            if error:
                raise SystemExit("fakecamera: --on-return %s: %s" % (spec, error))
        camera.sent_hooks.append(self.result_sent)
        self.plain_handle_request = server.handle_request
        server.handle_request = self.handle_request

    # -- connections ------------------------------------------------------------------
    def record(self, client):
        rec = self.by_client.get(id(client))
        if rec is None or rec["client"] is not client:
            rec = {"conn": len(self.records) + 1, "client": client, "loggedIn": False, "commands": [],
                   "refused": []}
            self.records.append(rec)
            self.by_client[id(client)] = rec
        return rec

    def number_new(self):
        # Numbered as accepted: a connection gets its number before its first request is read.
        for c in self.server.command_clients():
            self.record(c)

    def handle_request(self, client, kind, body, length):
        if client.is_log:
            return self.plain_handle_request(client, kind, body, length)
        rec = self.record(client)
        text = body.decode("utf-8", "replace")
        bare = text[1:] if text[:1] in ("@", "#") else text
        if kind == 1:
            names = [c[:6] for c in fakereader.split_short_body(bare)] if bare not in ("*", "^", "&") else []
        else:
            names = [bare[:6]] if bare else []
        shown = ",".join(names) or bare[:1] or "-"
        refused = self.login_required and not rec["loggedIn"] and names[:1] != ["USRLGI"]
        rec["commands"].extend(names or [shown])
        if refused:
            rec["refused"].extend(names or [shown])
        if self.logging:
            out("SESSION %d %s %s" % (rec["conn"], shown, "refused" if refused else "served"))
        if not refused:
            return self.serve(client, rec, kind, body, length, names)
        # Refused before the camera looks at it: nothing runs, nothing is stored.
        out("RX %d %s %d %d" % (kind, shown, length, time.monotonic_ns()))
        self.camera.request(body)
        if any(n in self.server.muted for n in names):
            return
        if kind == 1:
            reply = fakereader.short_reply(";".join(n + NAK for n in names) if names else NAK)
        else:
            reply = fakereader.length_reply(shown + NAK)
        self.server.send(client, reply, time.monotonic() + self.server.delay_ms / 1000.0)

    def serve(self, client, rec, kind, body, length, names):
        if names[:1] not in (["USRLGI"], ["USRLGO"]):
            return self.plain_handle_request(client, kind, body, length)
        sent = []
        plain_send = self.server.send

        def keep(c, data, at=None):
            sent.append(data)
            plain_send(c, data, at)
        self.server.send = keep    # the answer as it leaves, scripts and canned replies included
        try:
            self.plain_handle_request(client, kind, body, length)
        finally:
            del self.server.send
        if names[0] == "USRLGO":
            rec["loggedIn"] = False
            return
        rec["loggedIn"] = any(self.acknowledged(d, "USRLGI") for d in sent) and client in self.server.clients
        if self.logging:
            out("LOGIN %d %s" % (rec["conn"], "ok" if rec["loggedIn"] else "refused"))

    @staticmethod
    def acknowledged(data, name):
        """Whether the bytes hold an answer frame of name with the status byte ACK."""
        for head in (b"\x02\x07", b"\x02\x01"):
            at = data.find(head)
            while at >= 0:
                if head == b"\x02\x07":
                    size = int.from_bytes(data[at + 2:at + 6], "little")
                    frame = data[at + 6:at + 6 + size]
                else:
                    end = data.find(b";\x03", at)
                    frame = data[at + 6:end + 2] if end >= 0 else b""
                if frame[1:7] == name.encode() and frame.endswith(b"\x06;\x03"):
                    return True
                at = data.find(head, at + 2)
        return False

    # -- the drop -----------------------------------------------------------------------
    def arm(self, arg):
        """False for a count that is no number."""
        if str(arg).strip() in ("", "-"):
            self.drop_at = None
            return True
        try:
            count = max(1, int(arg))
        except ValueError:
            return False
        self.drop_at = getattr(self.camera, "sent", 0) + count
        self.logging = True
        return True

    def result_sent(self, sent):
        if self.drop_at is not None and sent >= self.drop_at:
            # The run ends with the session that ran it; no later result is made.
            self.drop_at = None
            self.camera.stop_all()
            self.reader.cancel_pushes()
            self.drop_pending = True

    def drop(self):
        links = [c for c in self.server.command_clients() if c.sock is not None]
        conns = [self.record(c)["conn"] for c in links]
        for c in links:
            self.server.close_client(c)
        for rec in self.records:
            rec["loggedIn"] = False
        self.camera.stop_all()
        self.reader.cancel_pushes()
        self.login_required = self.logging = True
        self.drops += 1
        out("DROP %s %d" % (",".join(map(str, conns)) or "-", getattr(self.camera, "sent", 0)))
        self.come_back()

    # -- what changed while the link was down --------------------------------------------
    def plan_return(self, text):
        """"solution SOLID", "resid ID [ZIP]", "login nak|enq|JSON", "off" or "-" (forget);
        an error text, or None when planned."""
        what, _, arg = text.strip().partition(" ")
        arg = arg.strip()
        if what == "-":
            self.on_return = []
        elif what == "solution" and arg and (arg == "-" or arg in self.camera.solutions):
            self.on_return.append((what, arg))
        elif what == "resid" and arg:
            rid, _, zip_path = arg.partition(" ")
            data = None
            if zip_path.strip():
                with open(zip_path.strip(), "rb") as f:
                    data = f.read()
            self.on_return.append((what, (rid, data)))
        elif what == "login" and arg:
            self.on_return.append((what, arg))
        elif what == "off" and not arg:
            self.on_return.append((what, None))
        else:
            return "solution SOLID|-, resid ID [ZIP], login nak|enq|JSON, off or -"
        return None

    def come_back(self):
        """Applies what was planned, once: the camera's state as the next client finds it."""
        planned, self.on_return = self.on_return, []
        for what, arg in planned:
            if what == "solution":
                self.camera.cur = "" if arg == "-" else arg
                out("RETURN solution %s" % (arg,))
            elif what == "resid":
                rid, data = arg
                self.camera.login["resId"] = rid
                self.reader.login_reply = compact(self.camera.login) + ACK
                if data is not None:
                    self.reader.resdat = data
                out("RETURN resid %s" % rid)
            elif what == "login":
                self.reader.login_reply = (fakereader.STATUS_BYTES[arg] if arg in fakereader.STATUS_BYTES
                                           else arg + ACK)
                out("RETURN login %s" % ("refused" if arg in fakereader.STATUS_BYTES else "json"))
            elif what == "off":
                out("RETURN off")
                fakereader._power_off(self.server)

    # -- device part ----------------------------------------------------------------------
    def answer(self, name, value, now, schedule):
        return None

    def tick(self, now, schedule):
        self.number_new()
        if not self.drop_pending:
            return None
        if any(c.pending for c in self.server.command_clients()):
            return 0.002
        self.drop_pending = False
        self.drop()
        return None

    def stop_all(self):
        # A restart forgets every login; its links are closed by then.
        for rec in self.records:
            rec["loggedIn"] = False
        self.drop_pending = False
        self.restart_back()

    def restart_back(self):
        # A restart comes back with what was planned; one that stays off keeps its ports shut.
        off = any(what == "off" for what, _ in self.on_return)
        self.on_return = [(w, a) for w, a in self.on_return if w != "off"]
        self.come_back()
        if off:
            self.server.powered_off = True  # the restart closes the ports; they stay closed
            out("RETURN off")
            out("POWER off")

    def control(self, word, arg, out):
        if word == "drop-after-results":
            return self.arm(arg)   # ERR for a count that is no number
        if word == "drop-link":
            self.drop()
        elif word == "on-return":
            error = self.plan_return(arg)
            if error:
                raise ValueError("on-return " + error)
        elif word == "use-solution":
            # Another client applies a solution, connected or not: it is in use from now on.
            if arg != "-" and arg not in self.camera.solutions:
                raise ValueError("use-solution SOLID|-")
            self.camera.cur = "" if arg == "-" else arg
        elif word == "require-login":
            self.login_required = arg != "off"
            self.logging = self.logging or self.login_required
        elif word == "sessions":
            out("SESSIONS " + compact({
                "loginRequired": self.login_required, "drops": self.drops, "dropAt": self.drop_at,
                "connections": [{"conn": r["conn"], "open": r["client"] in self.server.clients,
                                 "loggedIn": r["loggedIn"], "commands": r["commands"][-500:],
                                 "refused": r["refused"][-500:]} for r in self.records]}))
        else:
            return False
        return True


COMMANDS = {
    "ZQIENA": lambda c, p, n: "1",
    "SOLLST": Camera.sol_lst, "SOLNEW": Camera.sol_new, "SOLDEL": Camera.sol_del,
    "SOLRNM": Camera.sol_rnm, "SOLUSE": Camera.sol_use, "SOLCUR": Camera.sol_cur,
    "SOLDAT": Camera.sol_dat, "SOLSAV": Camera.sol_sav, "RUNRST": Camera.run_rst,
    "RUNQTR": Camera.run_qtr,
    "FOCAUT": lambda c, p, n: c.foc_start(p, "FOCAUT"), "FOCPOT": lambda c, p, n: c.foc_start(p, "FOCPOT"),
    "FOCQAT": Camera.foc_query, "FOCPOS": Camera.foc_position, "RUNTPL": Camera.run_tpl,
}
for _kind in ("RUN", "TST"):
    for _op in ("ONE", "STX", "STP"):
        COMMANDS[_kind + _op] = (lambda k, o: lambda c, p, n: c.run(k, o, p, n))(_kind, _op)
for _names, _method in ((("AMOLST", "BMILST"), Camera.res_lst), (("AMONGR", "BMINGR"), Camera.res_ngr),
                        (("AMODGR", "BMIDGR"), Camera.res_dgr), (("AMODEL", "BMIDEL"), Camera.res_del),
                        (("AMOLOD", "OSTLOD", "BMILOD"), Camera.res_lod),
                        (("BMIGTH", "BMIGOR"), Camera.res_get)):
    for _name in _names:
        COMMANDS[_name] = (lambda m, nm: lambda c, p, n: m(c, p, n, nm))(_method, _name)


def main():
    p = fakereader.make_parser(__doc__.splitlines()[0])
    p.add_argument("--solutions", help="folder of the stored solutions (solutions.json, *.zq)")
    p.add_argument("--frame-image", action="append",
                   help="image file of RUNQTR answers and pushed results (repeat: in turn)")
    p.add_argument("--result", action="append",
                   help="JSON document of the pushed results (JsonResult; repeat: in turn)")
    p.add_argument("--login", help="JSON of the login answer (or of an object with a \"login\" member)")
    p.add_argument("--push-hz", type=float, default=5.0, help="results a second while running")
    p.add_argument("--resources", help="JSON of the model and template groups (list form)")
    p.add_argument("--runtpl", help="zip archive answered to RUNTPL (the OCR template data)")
    p.add_argument("--drop-after-results", type=int, metavar="N",
                   help="once N results went out, end the run, close the links and ask every "
                        "connection for a new login")
    p.add_argument("--require-login", action="store_true",
                   help="refuse every command of a connection until its USRLGI is acknowledged")
    p.add_argument("--on-return", action="append", metavar="WHAT[:ARG]",
                   help="after the next link drop or restart the camera comes back changed: "
                        "solution:SOLID (another solution in use), resid:ID[:ZIP] (another "
                        "resource package), login:nak (the new login refused), off (it stays "
                        "away); repeat for several")
    p.add_argument("--garbled-solution", action="append", metavar="KIND[:SOLID]",
                   help="SOLDAT answers success with a spoiled document: truncated, binary or text "
                        "(of that solution, or of all; repeat)")
    p.add_argument("--saved-dir", metavar="DIR",
                   help="each accepted SOLSAV document also goes to DIR/<solId>.zq, byte for byte")
    p.set_defaults(table=DEFAULT_TABLE)
    args = p.parse_args()
    if not args.tcp and not args.pty:
        p.error("give --tcp or --pty")
    for spec in args.garbled_solution or []:
        if spec.partition(":")[0] not in GARBLES:
            p.error("--garbled-solution %s: KIND[:SOLID], KIND one of %s" % (spec, ", ".join(GARBLES)))
    server = fakereader.Server(args)
    camera = Camera(args, server.reader)
    server.reader.parts.append(camera)
    server.reader.parts.append(Sessions(server, camera, args))
    server.run()


if __name__ == "__main__":
    main()
