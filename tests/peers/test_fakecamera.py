#!/usr/bin/env python3
"""Checks the fake smart camera over loopback as the studio's vision services use it:
length frames with JSON and key/value payloads, the solution store, runs with pushed results
between replies, image grabs, resource groups, refusals, slow answers and a reboot."""

import json
import os
import socket
import struct
import tempfile
import time
import unittest

from peerio import Peer, once_back

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE = os.path.join(HERE, "fakecamera.py")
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

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.sock.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                chunk = self.sock.recv(1 << 20)
            except socket.timeout:
                return
            if not chunk:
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


if __name__ == "__main__":
    unittest.main()
