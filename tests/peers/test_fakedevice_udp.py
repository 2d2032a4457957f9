#!/usr/bin/env python3
"""Checks the fake network readers: answers, sources, applied settings and controls."""

import json
import os
import socket
import struct
import tempfile
import unittest

from peerio import Peer

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE = os.path.join(HERE, "fakedevice_udp.py")

SCENARIO = {"devices": [
    {"Product Name": "X1", "Serial Number": "S1", "MAC Address": "00:11:22:33:44:01",
     "Ip Address": "127.0.0.2", "Use DHCP": "0", "Tcp Port Number": "6000",
     "_merge": {"Gr En": "1"}},
    {"Base Product Name": "B1", "Base Serial Number": "S2", "Base MAC Address": "00:11:22:33:44:02",
     "Base Ip Address": "127.0.0.3", "Base Som": "1", "Gun Serial Number": "G1",
     "_command": "0x32", "_result": {"alias": {"key": "Ret", "value": "5"}}},
]}


def packet(command, body):
    body = body.encode("gbk")
    return b"VXSCAN" + bytes((0x10, command)) + struct.pack(">I", len(body)) + body


def parse(data):
    length = struct.unpack(">I", data[8:12])[0]
    pairs = {}
    for part in data[12:12 + length].decode("gbk").split(";"):
        if part.count("=") == 1:
            k, v = part.split("=")
            pairs[k] = v
    return data[7], pairs


class Fake(Peer):
    def __init__(self, scenario):
        self.dir = tempfile.TemporaryDirectory()
        path = os.path.join(self.dir.name, "scenario.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(scenario, f)
        self.log = os.path.join(self.dir.name, "log.jsonl")
        super().__init__(FAKE, ["--scenario", path, "--port", "0", "--log", self.log])
        ready = self.ready
        assert ready[:2] == ["READY", "udp"], ready
        self.port = int(ready[2].rsplit(":", 1)[1])
        self.pc = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.pc.bind(("127.0.0.1", 0))
        self.pc.settimeout(2)
        self.answer_port = self.pc.getsockname()[1]

    def request(self, command, body):
        self.pc.sendto(packet(command, body), ("127.0.0.1", self.port))

    def scan(self):
        self.request(0x30, "Answer Port=%d;SyncTime=2025-02-03 09:05:07;" % self.answer_port)

    def answers(self, count):
        got = []
        for _ in range(count):
            data, sender = self.pc.recvfrom(65535)
            got.append((sender[0], data))
        return got

    def quiet(self):
        self.pc.settimeout(0.3)
        try:
            return self.pc.recvfrom(65535)
        except socket.timeout:
            return None
        finally:
            self.pc.settimeout(2)

    def close(self):
        self.control("quit")
        self.proc.wait(5)
        self.proc.stdin.close()
        self.proc.stdout.close()
        self.pc.close()
        self.dir.cleanup()


class FakeDeviceTest(unittest.TestCase):
    def setUp(self):
        self.fake = Fake(SCENARIO)

    def tearDown(self):
        self.fake.close()

    def scan_map(self):
        self.fake.scan()
        return {src: parse(data) for src, data in self.fake.answers(3)}

    def test_scan_answers_from_each_address(self):
        got = self.scan_map()
        self.assertEqual(got["127.0.0.2"][0], 0x3A)   # merge follows the scan answer
        self.assertEqual(got["127.0.0.3"][0], 0x32)
        self.assertEqual(got["127.0.0.3"][1]["Base Som"], "1")
        with open(self.fake.log, encoding="utf-8") as f:
            first = json.loads(f.readline())
        self.assertEqual(first["event"], "request")
        self.assertEqual(first["cmd"], "1030")
        self.assertEqual(bytes.fromhex(first["hex"])[12:].decode(),
                         "Answer Port=%d;SyncTime=2025-02-03 09:05:07;" % self.fake.answer_port)

    def test_settings_requests(self):
        port = self.fake.answer_port
        cases = [  # command, body, answer source, answer command, expected pairs
            (0x10, "Serial Number=S1;MAC Address=00:11:22:33:44:01;Device Use DHCP=0;"
                   "Device IP Address=127.0.0.12;Device SubNetmask=255.0.0.0;"
                   "Device Gateway Address=127.0.0.1;Answer Port=%d" % port,
             "127.0.0.2", 0x11, {"Serial Number": "S1", "Setting Result": "0"}),
            (0x60, "Serial Number=S2;MAC Address=00:11:22:33:44:02;P Alias=别名;Answer Port=%d"
             % port, "127.0.0.3", 0x61, {"Serial Number": "S2", "Ret": "5"}),
            (0x40, "Gr En=1;Gr Name=A;Answer Port=%d;" % port, None, 0x41, {"Ret": "1"}),
        ]
        for command, body, source, answer, expected in cases:
            with self.subTest(command=command):
                self.fake.request(command, body)
                got = self.fake.answers(2 if source is None else 1)
                for src, data in got:
                    if source is not None:
                        self.assertEqual(src, source)
                    cmd, pairs = parse(data)
                    self.assertEqual(cmd, answer)
                    self.assertEqual({k: pairs.get(k) for k in expected}, expected)
        self.assertIsNone(self.fake.quiet())
        # The network change moved device 1; the group reached both; the alias was refused.
        got = self.scan_map()
        self.assertIn("127.0.0.12", got)
        self.fake.scan()
        maps = {parse(d)[1].get("Serial Number", parse(d)[1].get("Base Serial Number")): parse(d)[1]
                for _, d in self.fake.answers(3) if parse(d)[0] != 0x3A}
        self.assertEqual(maps["S1"]["Ip Address"], "127.0.0.12")
        self.assertEqual(maps["S1"]["Gr Name"], "A")
        self.assertNotIn("P Alias", maps["S2"])

    def test_refused_group_applies_nothing(self):
        # A reader that answers other than "Ret=1" keeps its group settings.
        f = self.fake
        f.control("result 127.0.0.2 group 0")
        f.request(0x40, "Serial Number=S1;MAC Address=00:11:22:33:44:01;Gr En=1;Gr Name=B;"
                        "Answer Port=%d;" % f.answer_port)
        cmd, pairs = parse(f.answers(1)[0][1])
        self.assertEqual((cmd, pairs.get("Ret")), (0x41, "0"))
        self.assertIsNone(f.quiet())
        f.scan()
        maps = {parse(d)[1].get("Serial Number"): parse(d)[1] for _, d in f.answers(3)
                if parse(d)[0] == 0x31}
        self.assertNotIn("Gr Name", maps["S1"])

    def group_events(self):
        with open(self.fake.log, encoding="utf-8") as f:
            return [e for e in map(json.loads, f) if e["event"] == "group"]

    def test_group_answers_per_reader(self):
        # Two readers written in one save: S1 takes it at the third try (its first write is
        # lost, its second refused), S2 refuses every time; only S1's settings change.
        f = self.fake
        f.control("set 127.0.0.2 Gr sync min=1<1-48>")
        self.assertEqual(f.control("group-answers 127.0.0.2 -,0,1"), "OK group-answers")
        f.control("group-answers 127.0.0.3 0")
        texts = {"S1": "Gr ID=1;Serial Number=S1;MAC Address=00:11:22:33:44:01;Gr En=1;"
                       "Gr Role=1;Gr Name=L;Gr sync min=5;Gr slave=;",
                 "S2": "Gr ID=2;Serial Number=S2;MAC Address=00:11:22:33:44:02;Gr En=1;"
                       "Gr Role=2;Gr Name=L;Gr sync min=5;"}
        answers = []
        for attempt in range(3):
            for text in texts.values():
                f.request(0x40, text + "Answer Port=%d;" % f.answer_port)
            answers.append(sorted((p.get("Serial Number"), p.get("MAC Address"), p.get("Ret"))
                                  for cmd, p in (parse(d) for _, d in f.answers(
                                      1 if attempt == 0 else 2))
                                  if cmd == 0x41))
        self.assertIsNone(f.quiet())
        self.assertEqual(answers, [[("S2", "00:11:22:33:44:02", "0")],
                                   [("S1", "00:11:22:33:44:01", "0"), ("S2", "00:11:22:33:44:02", "0")],
                                   [("S1", "00:11:22:33:44:01", "1"), ("S2", "00:11:22:33:44:02", "0")]])
        events = [(e["serial"], e["ret"], e["lost"], e["applied"]) for e in self.group_events()]
        self.assertEqual(events, [("S1", None, True, False), ("S2", "0", False, False),
                                  ("S1", "0", False, False), ("S2", "0", False, False),
                                  ("S1", "1", False, True), ("S2", "0", False, False)])
        self.assertEqual(self.group_events()[4]["pairs"]["Gr Name"], "L")
        maps = {}
        f.scan()
        for _, d in f.answers(3):
            cmd, pairs = parse(d)
            if cmd != 0x3A:
                maps[pairs.get("Serial Number", pairs.get("Base Serial Number"))] = pairs
        # The taken value keeps the range the reader announces; the refusing reader is as before.
        self.assertEqual((maps["S1"]["Gr Name"], maps["S1"]["Gr sync min"]), ("L", "5<1-48>"))
        self.assertNotIn("Gr Name", maps["S2"])
        # "off" goes back to the scripted result (Ret=1 unless scripted otherwise).
        f.control("group-answers 127.0.0.3 off")
        f.request(0x40, texts["S2"] + "Answer Port=%d;" % f.answer_port)
        self.assertEqual(parse(f.answers(1)[0][1])[1].get("Ret"), "1")

    def test_group_answers_from_the_scenario(self):
        scenario = {"devices": [dict(SCENARIO["devices"][0], _groupAnswers=["none", "1"])]}
        self.fake.close()
        self.fake = Fake(scenario)
        f = self.fake
        rets = []
        for _ in range(2):
            f.request(0x40, "Gr En=1;Gr Name=N;Answer Port=%d;" % f.answer_port)
            rets.append(parse(f.answers(1)[0][1])[1].get("Ret", "missing"))
        self.assertEqual(rets, ["missing", "1"])
        self.assertEqual([e["applied"] for e in self.group_events()], [False, True])

    def test_other_device_and_blink_get_no_answer(self):
        port = self.fake.answer_port
        self.fake.request(0x60, "Serial Number=S1;MAC Address=ff;P Alias=x;Answer Port=%d" % port)
        self.fake.request(0x50, "Serial Number=S1;MAC Address=00:11:22:33:44:01;"
                                "Blink Status=1;Answer Port=%d" % port)
        self.assertIsNone(self.fake.quiet())

    def test_controls(self):
        f = self.fake
        self.assertEqual(f.control("silent 127.0.0.3"), "OK silent")
        self.assertEqual(f.control("spoof 127.0.0.2 127.0.0.9"), "OK spoof")
        f.scan()
        self.assertEqual({s for s, _ in f.answers(2)}, {"127.0.0.9"})
        self.assertIsNone(f.quiet())
        f.control("speak")
        f.control("spoof 127.0.0.2 off")
        f.control("result-mac 127.0.0.2 00:00:00:00:00:99")
        f.control("result 127.0.0.2 network none")
        f.request(0x10, "Serial Number=S1;MAC Address=00:11:22:33:44:01;Answer Port=%d"
                  % f.answer_port)
        cmd, pairs = parse(f.answers(1)[0][1])
        self.assertEqual((cmd, pairs), (0x11, {"Serial Number": "S1",
                                               "MAC Address": "00:00:00:00:00:99"}))
        f.control("repeat 3")
        f.control("generate 5")
        f.scan()
        self.assertEqual(len(f.answers(3 * 8)), 24)
        self.assertIsNone(f.quiet())
        f.control("repeat 1")
        self.assertEqual(f.control("malformed"), "OK malformed")
        self.assertEqual(len(f.answers(8)), 8)       # the empty datagram arrives too
        self.assertEqual(f.control("send 127.0.0.5 last 61 Serial Number=X;Ret=1"), "OK send")
        src, data = f.answers(1)[0]
        self.assertEqual((src, parse(data)), ("127.0.0.5", (0x61, {"Serial Number": "X",
                                                                    "Ret": "1"})))
        self.assertTrue(f.control("set 127.0.0.77 a=b").startswith("ERR"))


if __name__ == "__main__":
    unittest.main()
