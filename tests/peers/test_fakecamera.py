#!/usr/bin/env python3
"""Checks the fake smart camera over loopback as the studio's vision services use it:
length frames with JSON and key/value payloads, the solution store, runs with pushed results
between replies, image grabs, resource groups, refusals, slow answers and a reboot; a link
that drops mid-run and asks for a new login, documents it cannot hand over whole, and the
documents saved to it read back byte for byte."""

import base64
import json
import os
import re
import socket
import struct
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

from peerio import Peer, once_back

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE = os.path.join(HERE, "fakecamera.py")
TYPED = os.path.join(HERE, "models", "typed-solutions")
DOC_A = '<?xml version="1.0"?>\n<Solution VXVision="1.0"><Workflows>' \
        '<Workflow Uuid="w1" TriggerId="1"/><Workflow Uuid="w2" TriggerId="2"/></Workflows></Solution>\n'
DOC_B = '<?xml version="1.0"?>\n<Solution VXVision="1.0"><Workflows/></Solution>\n'


def request(name, payload=b""):
    body = b"@" + name.encode() + payload + b";\x03"
    return b"\x7e\x07" + len(body).to_bytes(4, "little") + body


def fields(pairs):
    out = b""
    for k, v in pairs:
        v = v if isinstance(v, bytes) else v.encode()
        out += bytes([len(k)]) + k.encode() + len(v).to_bytes(4, "little") + v
    return out


def parse_fields(data):
    out, pos = {}, 0
    while pos < len(data):
        n = data[pos]
        size = int.from_bytes(data[pos + 1 + n:pos + 5 + n], "little")
        out[data[pos + 1:pos + 1 + n].decode()] = data[pos + 5 + n:pos + 5 + n + size]
        pos += 5 + n + size
    return out


class Link:
    """Splits what the camera sends into replies (kind 7) and pushes (kind 8)."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.buf, self.replies, self.pushes, self.order = b"", [], [], []
        self.closed = False

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.sock.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                chunk = self.sock.recv(1 << 20)
            except socket.timeout:
                return
            except ConnectionResetError:
                chunk = b""
            if not chunk:
                self.closed = True
                return
            self.buf += chunk
            while len(self.buf) >= 6:
                kind, size = self.buf[:2], int.from_bytes(self.buf[2:6], "little")
                if kind not in (b"\x02\x07", b"\x02\x08"):
                    raise AssertionError("stray bytes %r" % self.buf[:12])
                if len(self.buf) < 6 + size:
                    break
                frame, self.buf = self.buf[6:6 + size], self.buf[6 + size:]
                assert frame.startswith(b"@") and frame.endswith(b";\x03"), frame[:20]
                name, value, status = frame[1:7].decode(), frame[7:-3], frame[-3:-2]
                (self.replies if kind == b"\x02\x07" else self.pushes).append((name, value, status))
                self.order.append("reply" if kind == b"\x02\x07" else "push")

    def ask(self, name, payload=b"", timeout=3.0):
        self.sock.sendall(request(name, payload))
        deadline = time.monotonic() + timeout
        while not self.replies and time.monotonic() < deadline:
            self.pump(0.05)
        got, value, status = self.replies.pop(0)
        assert got == name, (got, name)
        return value, status

    def json(self, name, obj=None):
        value, status = self.ask(name, json.dumps(obj, separators=(",", ":")).encode() if obj else b"")
        return (json.loads(value) if value else None), status


class FakeCameraTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        sols = os.path.join(self.tmp.name, "solutions")
        os.makedirs(sols)
        for name, doc in (("a.zq", DOC_A), ("b.zq", DOC_B)):
            with open(os.path.join(sols, name), "w") as f:
                f.write(doc)
        with open(os.path.join(sols, "solutions.json"), "w") as f:
            json.dump({"curUsed": "A1", "list": [
                {"solId": "A1", "solName": "检测 A", "createTime": "100", "modifyTime": "200", "file": "a.zq"},
                {"solId": "B2", "solName": "B", "createTime": "300", "modifyTime": "400", "file": "b.zq"}]}, f)
        self.frame = os.path.join(self.tmp.name, "frame.png")
        with open(self.frame, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + b"not really a picture")
        results = []
        for n, text in enumerate(("first", "second")):
            results.append(os.path.join(self.tmp.name, "r%d.json" % n))
            with open(results[-1], "w") as f:
                json.dump({"ResultText": text, "position": [{"elements": [{"id": "m%d" % n, "type": "circle"}]}]}, f)
        self.fake = Peer(FAKE, ["--tcp", "127.0.0.1:0", "--solutions", sols, "--frame-image", self.frame,
                                "--push-hz", "50", "--reboot-ms", "200", "--result", results[0],
                                "--result", results[1]])
        self.assertEqual(self.fake.ready[:2], ["READY", "tcp"])
        self.port = int(self.fake.ready[2].rsplit(":", 1)[1])
        self.link = Link(self.port)

    def tearDown(self):
        self.link.sock.close()
        self.fake.control("quit")
        self.fake.proc.wait(5)
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def state(self):
        return json.loads(self.fake.ask("camera-state", "CAMERA"))

    def test_solution_store(self):
        login, status = self.link.json("USRLGI", {"user": "admin"})
        self.assertEqual((login["resId"], login["maxSolutions"], status), ("VXS-VC200", 8, b"\x06"))
        listing, _ = self.link.json("SOLLST")
        self.assertEqual(listing["curUsed"], "A1")
        self.assertEqual([(s["solId"], s["solName"], s["modifyTime"]) for s in listing["list"]],
                         [("A1", "检测 A", "200"), ("B2", "B", "400")])
        # Compact, keys sorted: the form the studio writes and expects.
        raw, _ = self.link.ask("SOLCUR")
        self.assertEqual(raw, b'{"solId":"A1"}')
        raw, status = self.link.ask("SOLDAT", b'{"solId":"A1"}')
        self.assertEqual(parse_fields(raw), {"solId": b"A1", "solData": DOC_A.encode()})
        # Two requests in one segment are both answered, in order.
        self.link.sock.sendall(request("SOLUSE", b'{"solId":"B2"}') + request("SOLCUR"))
        self.link.pump(0.3)
        self.assertEqual(self.link.replies[:2], [("SOLUSE", b"", b"\x06"), ("SOLCUR", b'{"solId":"B2"}', b"\x06")])
        self.link.replies.clear()
        new, status = self.link.json("SOLNEW", {"solName": "neu"})
        self.assertEqual(status, b"\x06")
        saved = "<Solution VXVision=\"1.0\">\u00e9\u4e2d\u00ff" + "x" * 300 + "</Solution>"
        self.assertEqual(self.link.ask("SOLSAV", fields([("solId", new["solId"]), ("solData", saved)])),
                         (b"", b"\x06"))
        raw, _ = self.link.ask("SOLDAT", json.dumps({"solId": new["solId"]}).encode())
        self.assertEqual(parse_fields(raw)["solData"].decode(), saved)
        self.assertEqual(self.link.json("SOLRNM", {"solId": new["solId"], "solName": "renamed"})[1], b"\x06")
        self.assertEqual(self.link.json("SOLDEL", {"solId": "B2"})[1], b"\x06")
        self.assertEqual(self.link.json("SOLCUR")[0], {"solId": ""})
        for name, obj in (("SOLDAT", {"solId": "B2"}), ("SOLUSE", {"solId": "nope"}), ("SOLNEW", {}),
                          ("SOLRNM", {"solId": "A1"})):
            with self.subTest(name=name):
                self.assertEqual(self.link.json(name, obj)[1], b"\x15")
        self.assertEqual(self.link.ask("SOLSAV", fields([("solId", "A1")]))[1], b"\x15")
        # Canned answers, once each, in order: an empty object, then another id's document.
        self.fake.control("reply SOLLST {}")
        self.fake.control("reply-hex SOLDAT " + fields([("solId", "B2"), ("solData", "<x/>")]).hex())
        self.assertEqual(self.link.ask("SOLLST"), (b"{}", b"\x06"))
        self.assertEqual(parse_fields(self.link.ask("SOLDAT", b'{"solId":"A1"}')[0])["solId"], b"B2")
        self.assertEqual(self.link.json("SOLLST")[0]["curUsed"], "")
        names = [s["solName"] for s in self.state()["solutions"]]
        self.assertEqual(names, ["检测 A", "renamed"])
        self.assertIn("RX 7 SOLSAV", "".join(self.fake.transcript))

    def test_run_pushes_results_between_replies(self):
        self.assertEqual(self.link.json("RUNSTX", {"triggerId": "9"})[1], b"\x15")
        self.assertEqual(self.link.json("RUNSTX", {"triggerId": "1"})[1], b"\x06")
        self.link.pump(0.3)
        value, status = self.link.ask("SOLCUR")
        self.link.pump(0.3)
        self.assertEqual(self.link.json("RUNSTP")[1], b"\x06")
        self.link.pump(0.2)
        sent = len(self.link.pushes)
        self.link.pump(0.3)
        self.assertEqual(len(self.link.pushes), sent, "pushes after RUNSTP")
        self.assertTrue(20 <= sent <= 40, sent)
        self.assertIn("push", self.link.order[self.link.order.index("reply", 1) + 1:])
        totals = []
        for name, value, status in self.link.pushes:
            self.assertEqual((name, status), ("RUNDAT", b"\x06"))
            f = parse_fields(value)
            result = json.loads(f["JsonResult"])
            counts = result["CountMsg"]
            totals.append(counts["TotalOK"] + counts["TotalNG"])
            # The result documents in turn, each with its marks.
            self.assertEqual(result["ResultText"], ("first", "second")[(totals[-1] - 1) % 2])
            self.assertEqual(json.loads(f["OutputPos"]), {"position": result["position"]})
            self.assertEqual(counts["CurStat"], 0 if totals[-1] % 3 == 0 else 1)
            self.assertEqual(f["imgType"], b"png")
            self.assertTrue(f["OutputImg"].startswith(b"\x89PNG"))
            self.assertEqual(json.loads(f["OutputSettings"]), {"ImgSave": "0", "ImgType": "BMP"})
        self.assertEqual(totals, list(range(1, sent + 1)))
        state = self.state()
        self.assertEqual(state["counters"]["TotalOK"] + state["counters"]["TotalNG"], sent)
        self.assertEqual(state["lastPush"], json.loads(parse_fields(self.link.pushes[-1][1])["JsonResult"])["CountMsg"])
        self.assertEqual(state["pushesSent"], sent)
        self.assertEqual(state["commands"][1], {"cmd": "RUNSTX", "payload": '{"triggerId":"1"}'})
        # One result for RUNONE, after its answer; RUNRST starts the counts again.
        self.assertEqual(self.link.json("RUNRST")[1], b"\x06")
        self.link.pushes.clear()
        self.link.order.clear()
        self.assertEqual(self.link.ask("RUNONE")[1], b"\x06")
        self.link.pump(0.3)
        self.assertEqual(self.link.order, ["reply", "push"])
        counts = json.loads(parse_fields(self.link.pushes[0][1])["JsonResult"])["CountMsg"]
        self.assertEqual(counts["TotalOK"] + counts["TotalNG"], 1)
        # The image grab answers the frame image.
        raw, status = self.link.ask("RUNQTR", b'{"cameraSettings":{},"imgType":"bmp"}')
        with open(self.frame, "rb") as f:
            self.assertEqual(parse_fields(raw), {"imgData": f.read(), "imgType": b"png"})

    def test_refusals_slow_answers_dump_and_reboot(self):
        dump = os.path.join(self.tmp.name, "dump")
        self.fake.control("dump " + dump)
        self.fake.control("script RUNSTX nak")
        self.assertEqual(self.link.json("RUNSTX", {"triggerId": "1"})[1], b"\x15")
        self.link.pump(0.2)
        self.assertEqual(self.link.pushes, [])
        self.fake.control("script SOLLST delay:300")
        started = time.monotonic()
        self.assertEqual(self.link.json("SOLLST")[1], b"\x06")
        self.assertGreater(time.monotonic() - started, 0.28)
        self.assertEqual(sorted(os.listdir(dump)), ["0001-RUNSTX.bin", "0002-SOLLST.bin"])
        with open(os.path.join(dump, "0001-RUNSTX.bin"), "rb") as f:
            self.assertEqual(f.read(), b'{"triggerId":"1"}')
        self.fake.control("dump -")
        self.assertEqual(self.link.json("TSTSTX")[1], b"\x15")  # no document
        self.assertEqual(self.link.ask("TSTSTX", DOC_A.encode())[1], b"\x06")
        self.link.pump(0.2)
        self.assertTrue(self.link.pushes)
        self.fake.control("reboot")
        self.link.pump(0.5)
        self.link.sock.close()
        self.link = once_back(lambda: Link(self.port))
        self.link.pump(0.3)
        self.assertEqual(self.link.pushes, [], "still running after the reboot")
        self.assertFalse(self.state()["running"])
        self.assertEqual(len(os.listdir(dump)), 2)

    def test_resource_groups(self):
        for kind, new, lod, lst, get, dele in (("template", "BMINGR", "BMILOD", "BMILST", "BMIGOR", "BMIDEL"),
                                               ("model", "AMONGR", "AMOLOD", "AMOLST", None, "AMODEL")):
            with self.subTest(kind=kind):
                group, status = self.link.json(new, {"TopLevelNodes-Name": "G " + kind})
                self.assertEqual(group["TopLevelNodes-Name"], "G " + kind)
                gid = group["TopLevelNodes-UUID"]
                key = "ImgJsonInfo" if lod == "BMILOD" else "ModelJsonInfo"
                info = {"Operator": "zqAIBD", "SecondLevelNodes-Name": "r1", "TopLevelNodes-UUID": gid}
                raw, status = self.link.ask(lod, fields([(key, json.dumps(info)), ("data", b"\x00\x01data")]))
                self.assertEqual(status, b"\x06")
                stored = json.loads(parse_fields(raw)[key])
                rid = stored["SecondLevelNodes-UUID"]
                listing, _ = self.link.json(lst)
                [g] = listing["TopLevelNodes"]
                self.assertEqual((g["UUID"], g["Name"]), (gid, "G " + kind))
                self.assertEqual([(r["UUID"], r["Name"], r["Operator"]) for r in g["SecondLevelNodes"]],
                                 [(rid, "r1", "zqAIBD")])
                ref = {"SecondLevelNodes-UUID": rid, "TopLevelNodes-UUID": gid}
                if get:
                    raw, status = self.link.ask(get, json.dumps(dict(ref, ImgType="BMP")).encode())
                    got = parse_fields(raw)
                    self.assertEqual(got["data"], b"\x00\x01data")
                    self.assertEqual(json.loads(got["ImgJsonInfo"])["SecondLevelNodes-UUID"], rid)
                self.assertEqual(self.link.json(dele, ref)[1], b"\x06")
                self.assertEqual(self.link.json(dele, ref)[1], b"\x15")
                if get:
                    self.assertEqual(self.link.json(get, ref)[1], b"\x15")
        # Uploads into a group that is not there are refused.
        info = {"SecondLevelNodes-Name": "x", "TopLevelNodes-UUID": "nope"}
        self.assertEqual(self.link.ask("AMOLOD", fields([("ModelJsonInfo", json.dumps(info)), ("data", b"d")]))[1],
                         b"\x15")


class FocusAndTemplatesTest(unittest.TestCase):
    """Focus runs over short frames and the OCR template archive over a length frame."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.zip = os.path.join(self.tmp.name, "tpl.zip")
        import zipfile
        with zipfile.ZipFile(self.zip, "w") as z:
            z.writestr("temp.json", '{"templates":[],"unprocesseds":[]}')
        self.fake = Peer(FAKE, ["--tcp", "127.0.0.1:0", "--runtpl", self.zip])
        self.port = int(self.fake.ready[2].rsplit(":", 1)[1])
        self.sock = socket.create_connection(("127.0.0.1", self.port), timeout=5)

    def tearDown(self):
        self.sock.close()
        self.fake.control("quit")
        self.fake.proc.wait(5)
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def short(self, text):
        """One short request; the answer's text up to its final ";" ETX."""
        self.sock.sendall(b"\x7e\x01" + b"0000" + text + b";\x03")
        data = b""
        while not data.endswith(b";\x03"):
            chunk = self.sock.recv(65536)
            if not chunk:
                break
            data += chunk
        return data

    def test_focus_counts_down_then_reports_the_position(self):
        self.fake.control("focus 2 12a")
        self.assertIn(b"\x06", self.short(b"@FOCPOT640X480Y"))
        answers = [self.short(b"FOCQAT*") for _ in range(4)]
        self.assertEqual([a.split(b"FOCQAT", 1)[1][:1] for a in answers], [b"2", b"1", b"0", b"0"])
        self.assertIn(b"FOCPOS12a\x06", self.short(b"@FOCPOS*"))
        # A point without its letters is refused.
        self.assertIn(b"\x15", self.short(b"@FOCPOT640,480"))
        seen = json.loads(self.fake.ask("tool-state", "TOOLS"))["requests"]
        self.assertEqual(seen[0], {"cmd": "FOCPOT", "payload": "640X480Y"})

    def test_runtpl_answers_the_archive(self):
        link = Link(self.port)
        value, status = link.ask("RUNTPL", b'{"SecondLevelNodes-UUID":"m1"}')
        with open(self.zip, "rb") as f:
            self.assertEqual((value, status), (f.read(), b"\x06"))
        self.assertEqual(link.ask("RUNTPL", b"not json")[1], b"\x15")
        self.fake.control("runtpl -")
        self.assertEqual(link.ask("RUNTPL", b"{}")[1], b"\x15")
        link.sock.close()


def stop(fake):
    fake.control("quit")
    fake.proc.wait(5)
    fake.proc.stdin.close()
    fake.proc.stdout.close()


class SessionsTest(unittest.TestCase):
    """A link that drops while a run pushes results: the camera then wants a login first on
    every new connection."""

    def start(self, *extra):
        self.fake = Peer(FAKE, ["--tcp", "127.0.0.1:0", "--solutions", TYPED, "--push-hz", "50", *extra])
        self.addCleanup(stop, self.fake)
        self.port = int(self.fake.ready[2].rsplit(":", 1)[1])

    def link(self):
        link = Link(self.port)
        self.addCleanup(link.sock.close)
        return link

    def sessions(self):
        return json.loads(self.fake.ask("sessions", "SESSIONS"))

    def test_drop_mid_run_then_login_before_anything_else(self):
        self.start("--drop-after-results", "5")
        first = self.link()
        # No login asked for before the drop, as ever.
        self.assertEqual(first.ask("SOLCUR"), (b'{"solId":"solT001"}', b"\x06"))
        self.assertEqual(first.json("USRLGI", {"usrName": "admin", "usrPwd": "x"})[1], b"\x06")
        self.assertEqual(first.json("RUNSTX", {"triggerId": "1"})[1], b"\x06")
        first.pump(3.0)
        self.assertTrue(first.closed, "the link stayed up")
        counts = [json.loads(parse_fields(v)["JsonResult"])["CountMsg"] for _, v, _ in first.pushes]
        self.assertEqual([c["TotalOK"] + c["TotalNG"] for c in counts], [1, 2, 3, 4, 5])
        state = json.loads(self.fake.ask("camera-state", "CAMERA"))
        self.assertEqual((state["running"], state["pushesSent"]), (False, 5))

        second = self.link()
        # Refused, with no value, and nothing done: no solution made, no run started.
        for name, payload in (("SOLLST", b""), ("SOLNEW", b'{"solName":"n"}'), ("RUNSTX", b'{"triggerId":"1"}'),
                              ("SOLDAT", b'{"solId":"solT001"}')):
            with self.subTest(name=name):
                self.assertEqual(second.ask(name, payload), (b"", b"\x15"))
        second.pump(0.2)
        self.assertEqual(second.pushes, [])
        state = json.loads(self.fake.ask("camera-state", "CAMERA"))
        self.assertEqual(([x["solId"] for x in state["solutions"]], state["running"]), (["solT001"], False))
        self.fake.control("login nak")
        self.assertEqual(second.json("USRLGI", {"usrName": "admin"})[1], b"\x15")
        self.assertEqual(second.ask("SOLCUR")[1], b"\x15", "served after a refused login")
        self.fake.control("login " + json.dumps({"resId": "VXS-VC200"}, separators=(",", ":")))
        self.assertEqual(second.json("USRLGI", {"usrName": "admin"}), ({"resId": "VXS-VC200"}, b"\x06"))
        self.assertEqual(second.ask("SOLCUR"), (b'{"solId":"solT001"}', b"\x06"))

        # Each connection logs in for itself, short frames too; a logout ends the login.
        third = self.link()
        third.sock.sendall(b"\x7e\x01" + b"0000" + b"FOCQAT*;\x03")
        time.sleep(0.2)
        self.assertIn(b"FOCQAT\x15;\x03", third.sock.recv(4096))
        self.assertEqual(second.ask("USRLGO")[1], b"\x06")
        self.assertEqual(second.ask("SOLCUR")[1], b"\x15")

        report = self.sessions()
        self.assertEqual((report["loginRequired"], report["drops"]), (True, 1))
        conns = {c["conn"]: c for c in report["connections"]}
        self.assertEqual(conns[1]["commands"], ["SOLCUR", "USRLGI", "RUNSTX"])
        self.assertEqual((conns[1]["open"], conns[1]["refused"]), (False, []))
        self.assertEqual(conns[2]["commands"], ["SOLLST", "SOLNEW", "RUNSTX", "SOLDAT", "USRLGI", "SOLCUR",
                                                "USRLGI", "SOLCUR", "USRLGO", "SOLCUR"])
        self.assertEqual(conns[2]["refused"], ["SOLLST", "SOLNEW", "RUNSTX", "SOLDAT", "SOLCUR", "SOLCUR"])
        self.assertEqual((conns[3]["commands"], conns[3]["refused"], conns[3]["loggedIn"]),
                         (["FOCQAT"], ["FOCQAT"], False))
        # The stdout log a test reads: every command with its connection, the logins, the drop.
        lines = [l.split() for l in self.fake.transcript
                 if re.match(r"(SESSION|LOGIN|DROP) ", l)]
        self.assertIn(["DROP", "1", "5"], lines)
        after = lines[lines.index(["DROP", "1", "5"]) + 1:]
        self.assertEqual(after[:6], [["SESSION", "2", "SOLLST", "refused"], ["SESSION", "2", "SOLNEW", "refused"],
                                     ["SESSION", "2", "RUNSTX", "refused"], ["SESSION", "2", "SOLDAT", "refused"],
                                     ["SESSION", "2", "USRLGI", "served"], ["LOGIN", "2", "refused"]])
        self.assertIn(["LOGIN", "2", "ok"], after)
        self.assertIn(["SESSION", "3", "FOCQAT", "refused"], after)

    def test_controls_drop_and_require_login(self):
        self.start("--require-login")
        link = self.link()
        self.assertEqual(link.ask("SOLLST"), (b"", b"\x15"))
        for count, run in ((3, "RUNSTX"), (None, "RUNONE"), (2, "RUNSTX")):
            with self.subTest(count=count, run=run):
                if link.closed:
                    link = self.link()
                link.pushes.clear()
                self.assertEqual(link.json("USRLGI", {"usrName": "admin"})[1], b"\x06")
                if count:
                    self.fake.control("drop-after-results %d" % count)   # counted from now
                self.assertEqual(link.json(run, {"triggerId": "2"})[1], b"\x06")
                link.pump(3.0 if count else 0.3)
                self.assertEqual((link.closed, len(link.pushes)), (bool(count), count or 1))
        link = self.link()
        self.assertEqual(link.ask("SOLCUR")[1], b"\x15")   # taken in: a link the camera knows
        self.fake.control("drop-link")
        link.pump(1.0)
        self.assertTrue(link.closed)
        self.assertEqual(self.fake.control("drop-after-results many"), "ERR unknown control drop-after-results")
        self.fake.control("require-login off")
        self.assertEqual(self.link().ask("SOLCUR")[1], b"\x06")
        self.assertEqual(self.sessions()["drops"], 3)


class ComingBackTest(unittest.TestCase):
    """A camera that comes back from a drop or a restart changed: another solution in use,
    another resource package, a refused login, or not at all."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.sols = os.path.join(self.tmp.name, "solutions")
        os.makedirs(self.sols)
        for name, doc in (("a.zq", DOC_A), ("b.zq", DOC_B)):
            with open(os.path.join(self.sols, name), "w") as f:
                f.write(doc)
        with open(os.path.join(self.sols, "solutions.json"), "w") as f:
            json.dump({"curUsed": "A1", "list": [{"solId": "A1", "solName": "A", "file": "a.zq"},
                                                  {"solId": "B2", "solName": "B", "file": "b.zq"}]}, f)
        self.package = os.path.join(self.tmp.name, "other.zip")
        with open(self.package, "wb") as f:
            f.write(b"PK\x05\x06" + bytes(18))   # an empty zip archive

    def start(self, *extra):
        fake = Peer(FAKE, ["--tcp", "127.0.0.1:0", "--solutions", self.sols, "--reboot-ms", "200", *extra])
        self.addCleanup(stop, fake)
        return fake, int(fake.ready[2].rsplit(":", 1)[1])

    @staticmethod
    def wait_line(fake, word):
        """The first line starting with word, among those read already or the next ones."""
        for line in fake.transcript:
            if line.startswith(word):
                return line.strip()
        while True:
            line = fake.proc.stdout.readline()
            if not line or line.startswith(word):
                return line.strip()

    def test_back_changed_after_a_drop_or_a_restart(self):
        cases = [  # how it is planned, how the camera goes, what a new client finds
            (["--on-return", "solution:B2"], None, "drop-link", "solution"),
            ([], "on-return resid VXS-VC300 %s" % self.package, "reboot", "resid"),
            (["--on-return", "login:nak"], None, "drop-link", "refused"),
            ([], "on-return off", "drop-link", "off"),
            (["--on-return", "off"], None, "reboot", "off"),
        ]
        for options, control, going, found in cases:
            with self.subTest(options=options, control=control, going=going):
                fake, port = self.start(*options)
                first = Link(port)
                self.assertEqual(first.json("USRLGI", {"usrName": "admin"})[0]["resId"], "VXS-VC200")
                self.assertEqual(first.json("SOLCUR")[0], {"solId": "A1"})
                if control:
                    self.assertEqual(fake.control(control), "OK on-return")
                fake.control(going)
                first.pump(1.0)
                self.assertTrue(first.closed)
                first.sock.close()
                if found == "off":
                    self.assertEqual(self.wait_line(fake, "POWER"), "POWER off")
                    if going == "reboot":   # the moment it would have been back
                        self.assertEqual(self.wait_line(fake, "REBOOT off"), "REBOOT off")
                    with self.assertRaises(ConnectionRefusedError):
                        socket.create_connection(("127.0.0.1", port), timeout=1).close()
                    continue
                link = once_back(lambda: Link(port))
                self.addCleanup(link.sock.close)
                login, status = link.json("USRLGI", {"usrName": "admin"})
                if found == "refused":
                    self.assertEqual((login, status), (None, b"\x15"))
                    self.assertEqual(link.ask("SOLCUR"), (b"", b"\x15"))
                    continue
                self.assertEqual(status, b"\x06")
                if found == "solution":
                    self.assertEqual(link.json("SOLCUR")[0], {"solId": "B2"})
                    self.assertEqual(link.json("SOLLST")[0]["curUsed"], "B2")
                else:
                    self.assertEqual(login["resId"], "VXS-VC300")
                    with open(self.package, "rb") as f:
                        self.assertEqual(link.ask("RESDAT"), (f.read(), b"\x06"))

    def test_solution_changed_while_no_client_is_there(self):
        fake, port = self.start()
        link = Link(port)
        self.assertEqual(link.json("SOLCUR")[0], {"solId": "A1"})
        link.sock.close()
        self.assertEqual(fake.control("use-solution B2"), "OK use-solution")
        link = Link(port)
        self.addCleanup(link.sock.close)
        self.assertEqual(link.json("SOLCUR")[0], {"solId": "B2"})
        self.assertTrue(fake.control("use-solution C3").startswith("ERR use-solution"))
        self.assertTrue(fake.control("on-return solution C3").startswith("ERR on-return"))
        self.assertEqual(fake.control("use-solution -"), "OK use-solution")
        self.assertEqual(link.json("SOLCUR")[0], {"solId": ""})


class StoreFaultsTest(unittest.TestCase):
    """Documents the camera cannot hand over whole, and the documents saved to it."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.saved = os.path.join(self.tmp.name, "saved")
        self.fake = Peer(FAKE, ["--tcp", "127.0.0.1:0", "--solutions", TYPED, "--saved-dir", self.saved,
                                "--garbled-solution", "truncated:solT001"])
        self.addCleanup(stop, self.fake)
        self.link = Link(int(self.fake.ready[2].rsplit(":", 1)[1]))
        self.addCleanup(self.link.sock.close)
        with open(os.path.join(TYPED, "typed.zq"), "rb") as f:
            self.typed = f.read()

    def soldat(self, sid):
        raw, status = self.link.ask("SOLDAT", json.dumps({"solId": sid}).encode())
        self.assertEqual(status, b"\x06")
        got = parse_fields(raw)
        self.assertEqual(got["solId"], sid.encode())
        return got["solData"]

    def test_garbled_documents(self):
        other = self.link.json("SOLNEW", {"solName": "other"})[0]["solId"]
        for kind, spec in (("truncated", None), ("binary", "binary:solT001"), ("text", "text:solT001"),
                           ("binary", "binary")):
            with self.subTest(kind=kind, spec=spec):
                if spec:
                    self.assertEqual(self.fake.control("garbled-solution -"), "OK garbled-solution")
                    self.fake.control("garbled-solution " + spec)
                data = self.soldat("solT001")
                self.assertTrue(data)
                with self.assertRaises(ET.ParseError):
                    ET.fromstring(data)
                if kind == "truncated":
                    self.assertTrue(self.typed.startswith(data) and len(data) < len(self.typed))
                    data.decode("utf-8")
                elif kind == "binary":
                    self.assertRaises(UnicodeDecodeError, data.decode, "utf-8")
                else:
                    self.assertNotIn(b"<", data)
                # Only the named solution, unless none was named.
                whole = self.soldat(other)
                self.assertEqual(whole.startswith(b"<?xml"), spec != "binary", whole[:20])
        self.assertEqual(self.fake.control("garbled-solution torn"), "ERR unknown control garbled-solution")
        self.fake.control("garbled-solution -")
        self.assertEqual(self.soldat("solT001"), self.typed)

    def test_typed_document_reads_back_as_saved(self):
        self.fake.control("garbled-solution -")
        doc = self.soldat("solT001")
        self.assertEqual(doc, self.typed)
        params = list(ET.fromstring(doc).iter("Param"))
        self.assertTrue(params)
        self.assertEqual({p.get("Type") for p in params}, {"int", "float", "double", "string", "bool", "JSON"})
        self.assertEqual(self.fake.ask("saved-doc", "SAVED"), "- -")
        # As sent, not as text: bytes that are no UTF-8 come back unchanged too.
        for data in (doc, doc.replace(b">500<", b">650<"), doc + b"\xff\xfe"):
            with self.subTest(size=len(data)):
                self.assertEqual(self.link.ask("SOLSAV", fields([("solId", "solT001"), ("solData", data)])),
                                 (b"", b"\x06"))
                with open(os.path.join(self.saved, "solT001.zq"), "rb") as f:
                    self.assertEqual(f.read(), data)
                for line in ("saved-doc", "saved-doc solT001"):
                    sid, text = self.fake.ask(line, "SAVED").split()
                    self.assertEqual((sid, base64.b64decode(text)), ("solT001", data))
        self.assertEqual(self.link.ask("SOLSAV", fields([("solId", "nope"), ("solData", "<x/>")]))[1], b"\x15")
        self.assertEqual(sorted(os.listdir(self.saved)), ["solT001.zq"])
        self.assertEqual(self.fake.ask("saved-doc nope", "SAVED"), "nope -")


if __name__ == "__main__":
    unittest.main()
