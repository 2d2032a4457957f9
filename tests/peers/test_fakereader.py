#!/usr/bin/env python3
"""Checks the fake reader against the frame grammar's worked examples."""

import json
import os
import socket
import tempfile
import time
import unittest

from peerio import Peer

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE = os.path.join(HERE, "fakereader.py")
SAMPLE = os.path.join(HERE, "..", "..", "data", "models", "barcodesetting", "offline",
                      "VXSample.xml")


def short(text):
    return b"\x7e\x01" + b"0000" + text + b";\x03"


def length_frame(text, declared):
    return b"\x7e\x07" + declared.to_bytes(4, "little") + text + b";\x03"


class Fake(Peer):
    def __init__(self, table, extra=()):
        super().__init__(FAKE, ["--table", table, "--tcp", "127.0.0.1:0", *extra])
        ready = self.ready
        assert ready[0] == "READY", ready
        self.ports = {ready[i]: int(ready[i + 1].rsplit(":", 1)[1])
                      for i in range(1, len(ready), 2)}

    def connect(self, which="tcp"):
        s = socket.create_connection(("127.0.0.1", self.ports[which]), timeout=5)
        return s

    def rx(self):
        return self.proc.stdout.readline().split()

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
            self.proc.wait(5)
        except Exception:
            self.proc.kill()


def read_until(s, end=b";\x03", size=None):
    data = b""
    while (size is None and not data.endswith(end)) or (size is not None and len(data) < size):
        chunk = s.recv(65536)
        if not chunk:
            break
        data += chunk
    return data


class FakeReaderTest(unittest.TestCase):
    def setUp(self):
        cls = self
        cls.tmp = tempfile.TemporaryDirectory()
        table = os.path.join(cls.tmp.name, "t.json")
        with open(table, "w") as f:
            json.dump({"commands": {
                "AAA111": {"value": "1"}, "AAA222": {"value": "2"}, "BBB333": {"value": "x"},
                "INTERF": {"value": "3", "min": "0", "max": "5", "list": "0-5"}}}, f)
        cls.fake = Fake(table, ["--log-port", "0"])

    def tearDown(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def test_probe(self):
        with self.fake.connect() as s:
            frame = short(b"#INTERF*")
            self.assertEqual(len(frame), 16)
            s.sendall(frame)
            self.assertEqual(read_until(s), b"\x02\x010000@INTERF3\x06;\x03")
            rx = self.fake.rx()
            self.assertEqual(rx[:4], ["RX", "1", "INTERF", "16"])
            self.assertTrue(abs(int(rx[4]) - time.monotonic_ns()) < 5e9)

    def test_keepalive_both_lengths(self):
        with self.fake.connect() as s:
            for declared in (9, 10):
                s.sendall(length_frame(b"#KEPALV", declared))
                reply = read_until(s)
                self.assertEqual(reply, b"\x02\x07\x0a\x00\x00\x00@KEPALV\x06;\x03")
                self.assertEqual(self.fake.rx()[:4], ["RX", "7", "KEPALV", "15"])

    def test_whole_store_and_groups(self):
        with self.fake.connect() as s:
            s.sendall(b"junk" + short(b"#*"))
            self.assertEqual(read_until(s), b"\x02\x010000@AAA1111\x06,2222\x06;BBB333x\x06;"
                                            b"INTERF3\x06;;\x03")
            self.fake.rx()
            s.sendall(short(b"#AAA111*;BBB333*;AAA222*"))
            self.assertEqual(read_until(s),
                             b"\x02\x010000@AAA1111\x06;BBB333x\x06;AAA2222\x06;\x03")
            self.assertEqual(self.fake.rx()[2], "AAA111,BBB333,AAA222")
            s.sendall(short(b"#INTERF9,ZZZ") + short(b"#ZZZ999*"))
            self.assertEqual(read_until(s, size=36), b"\x02\x010000@INTERF9\x15,ZZZ\x05;\x03"
                                                     b"\x02\x010000@ZZZ999\x05;\x03")

    def test_controls(self):
        with self.fake.connect() as s:
            self.fake.control("push-before-reply 41")
            self.fake.control("push-after-reply " + (b"\x02\x08\x0a\x00\x00\x00@RUNDATz;\x03").hex())
            s.sendall(short(b"#AAA111*"))
            data = read_until(s, size=len(b"A\x02\x010000@AAA1111\x06;\x03") + 16)
            self.assertTrue(data.startswith(b"A\x02\x010000@AAA1111"))
            self.assertTrue(data.endswith(b"@RUNDATz;\x03"))
            self.fake.rx()
            self.fake.control("push-rundat 0102")
            self.assertEqual(read_until(s), b"\x02\x08\x0b\x00\x00\x00@RUNDAT\x01\x02;\x03")
            self.fake.control("mute AAA111")
            s.sendall(short(b"#AAA111*"))
            self.fake.rx()
            s.settimeout(0.2)
            with self.assertRaises(socket.timeout):
                s.recv(10)
            self.fake.control("unmute AAA111")

    def test_logqry(self):
        with self.fake.connect("log") as s:
            s.sendall(b"\x7e\x010000@LOGQRY;\x03")
            data = read_until(s)
            self.assertEqual(data[:13], b"\x02\x010000@LOGQRY")
            self.assertEqual(int(data[13:21], 16), len(data))


class SampleTableTest(unittest.TestCase):
    def test_xml_table(self):
        fake = Fake(SAMPLE)
        try:
            with fake.connect() as s:
                s.sendall(short(b"#IMGEXP*,EXP20000"))
                self.assertEqual(read_until(s), b"\x02\x010000@IMGEXP400\x06,EXP20000\x15;\x03")
        finally:
            fake.close()
            fake.proc.stdin.close()
            fake.proc.stdout.close()


if __name__ == "__main__":
    unittest.main()
