#!/usr/bin/env python3
"""Checks the fake reader against the frame grammar's worked examples."""

import json
import re
import os
import signal
import socket
import tempfile
import time
import unittest
import zlib

from peerio import Peer, once_back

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


class KernelRxStampTest(unittest.TestCase):
    """--kernel-rx-stamps: the RX stamp is when the request reached the socket, not when the
    fake got round to reading it (here: after it was held stopped for 300 ms)."""

    def test_stamp_is_arrival_not_read(self):
        with tempfile.TemporaryDirectory() as tmp:
            table = os.path.join(tmp, "t.json")
            with open(table, "w") as f:
                json.dump({"commands": {"INTERF": {"value": "3"}}}, f)
            for extra, late in (([], True), (["--kernel-rx-stamps"], False)):
                with self.subTest(extra=extra):
                    fake = Fake(table, extra)
                    try:
                        with fake.connect() as s:
                            # One answered request first: the fake has taken the link.
                            s.sendall(short(b"#INTERF*"))
                            read_until(s)
                            fake.rx()
                            os.kill(fake.proc.pid, signal.SIGSTOP)
                            sent = time.monotonic_ns()
                            s.sendall(short(b"#INTERF*"))
                            time.sleep(0.3)
                            os.kill(fake.proc.pid, signal.SIGCONT)
                            self.assertEqual(read_until(s), b"\x02\x010000@INTERF3\x06;\x03")
                            rx = fake.rx()
                            self.assertEqual(rx[:3], ["RX", "1", "INTERF"])
                            waited_ms = (int(rx[4]) - sent) / 1e6
                            if late:
                                self.assertGreater(waited_ms, 250)
                            else:
                                self.assertGreaterEqual(waited_ms, 0)
                                self.assertLess(waited_ms, 100)
                    finally:
                        os.kill(fake.proc.pid, signal.SIGCONT)
                        fake.close()
                        fake.proc.stdin.close()
                        fake.proc.stdout.close()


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


class CommandLogTest(unittest.TestCase):
    """Every command as it arrived: link, monotonic ms, kind and the value."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        table = os.path.join(self.tmp.name, "t.json")
        with open(table, "w") as f:
            json.dump({"commands": {"SCNTMO": {"value": "3000"}, "SCNMOD": {"value": "0"},
                                    "BEPVOL": {"value": "1"}}}, f)
        self.fake = Fake(table, ["--command-log"])

    def tearDown(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def lines(self, word):
        """The fake's stdout lines starting with word, up to a control's answer."""
        self.fake.control("clients")
        found = [l.split() for l in self.fake.transcript if l.startswith(word + " ")]
        self.conns = [l.split() for l in self.fake.transcript if l.startswith("CONN ")]
        self.fake.transcript.clear()
        return found

    def test_commands_with_links_and_times(self):
        before = time.monotonic_ns() // 1000000
        a, b = self.fake.connect(), self.fake.connect()
        with a, b:
            a.sendall(short(b"#SCNTMO7000"))
            self.assertEqual(read_until(a), b"\x02\x010000@SCNTMO7000\x06;\x03")
            self.fake.control("mute BEPVOL")  # a dropped request is still received
            b.sendall(short(b"@SCNMOD2,TMO*;BEPVOL2") + length_frame(b"#KEPALV", 9))
            read_until(b, b"@KEPALV\x06;\x03")  # b's frames are in (the muted one has no answer)
            time.sleep(0.2)
            login = b"#USRLGIadmin,pw 1"
            a.sendall(length_frame(login, len(login) + 2) + short(b"#SCNMOD\xe6\x9d\xa1 x\\")
                      + short(b"#USRLGIadmin,secret"))  # the short frame splits at ","
            replies = b""
            while replies.count(b";\x03") < 3:  # the two logins' answers and SCNMOD's
                replies += a.recv(65536)
        after = time.monotonic_ns() // 1000000
        deadline = time.monotonic() + 10
        while (sum(l.split()[3:4] == ["closed"] for l in self.fake.transcript if l.startswith("CONN ")) < 2
               and time.monotonic() < deadline):
            self.fake.control("clients")  # both links closed
        cmds = self.lines("CMD")
        texts = [(int(c[1]), int(c[3]), c[4]) for c in cmds]
        self.assertEqual(texts[0][2], "#SCNTMO7000")
        link_a, link_b = texts[0][0], texts[1][0]
        self.assertNotEqual(link_a, link_b)
        self.assertEqual(texts, [
            (link_a, 1, "#SCNTMO7000"), (link_b, 1, "@SCNMOD2"), (link_b, 1, "@SCNTMO*"),
            (link_b, 1, "@BEPVOL2"), (link_b, 7, "#KEPALV"),
            (link_a, 7, "#USRLGI<10>"),
            (link_a, 1, "#SCNMOD\\xE6\\x9D\\xA1\\x20x\\x5C"), (link_a, 1, "#USRLGI<5>"),
            (link_a, 1, "#USRsec<3>")])
        stamps = [int(c[2]) for c in cmds]
        self.assertEqual(stamps, sorted(stamps))
        self.assertTrue(before <= stamps[0] <= stamps[-1] <= after)
        self.assertGreaterEqual(stamps[5] - stamps[4], 150)  # the 0.2 s pause between them
        # What a studio test asks: the value it meant arrived once, the other one never.
        self.assertEqual(sum(c[4] == "#SCNTMO7000" for c in cmds), 1)
        self.assertFalse(any(c[4].startswith("#SCNTMO6000") for c in cmds))
        logged = json.loads(self.fake.ask("commands", "COMMANDS"))
        self.assertEqual([(e[0], e[2], e[3]) for e in logged], texts)
        # Both links opened and closed, in that order, numbered as in the CMD lines.
        conns = [(int(c[1]), c[3]) for c in self.conns]
        self.assertEqual(sorted(conns), sorted([(link_a, "open"), (link_b, "open"),
                                                (link_a, "closed"), (link_b, "closed")]))
        self.assertLess(conns.index((link_a, "open")), conns.index((link_a, "closed")))

    def test_new_link_gets_new_number(self):
        numbers = []
        for _ in range(2):
            with self.fake.connect() as s:
                s.sendall(short(b"#BEPVOL*"))
                read_until(s)
            numbers.append(int(self.lines("CMD")[0][1]))
        self.assertEqual(numbers[1], numbers[0] + 1)


TEXT_TABLE = """<DeviceConfiguration>
<Command length="0-10"><CommandName>PRESTR</CommandName><Default>AB</Default></Command>
<Command><CommandName>SUFSTR</CommandName><Default>0D0A</Default></Command>
<Command Password="1"><CommandName>ATLPAS</CommandName><Default>x</Default></Command>
<Command><CommandName>BEPVOL</CommandName><SettingsList>0-2</SettingsList><Default>1</Default>
<Minimum>0</Minimum><Maximum>2</Maximum></Command>
</DeviceConfiguration>
"""


class TextCommandTest(unittest.TestCase):
    """Text settings answer their length range and refuse a longer value."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.table = os.path.join(self.tmp.name, "t.xml")
        with open(self.table, "w") as f:
            f.write(TEXT_TABLE)
        self.log = os.path.join(self.tmp.name, "commands.log")
        self.fakes = []

    def tearDown(self):
        for fake in self.fakes:
            fake.close()
            fake.proc.stdin.close()
            fake.proc.stdout.close()
        self.tmp.cleanup()

    def start(self, table, extra):
        fake = Fake(table, extra)
        self.fakes.append(fake)
        return fake

    def log_lines(self, fake, word):
        fake.control("clients")  # every request before it is answered, and logged
        with open(self.log, encoding="utf-8") as f:
            return [l.split() for l in f if l.startswith(word + " ")]

    @staticmethod
    def status(reply):
        return reply[-3:-2]

    def test_length_range_and_code_page(self):
        fake = self.start(self.table, ["--text-commands", "SUFSTR=0-4,ATLPAS=1-3",
                                       "--code-page", "gbk", "--command-log", self.log])
        with fake.connect() as s:
            s.sendall(short(b"#PRESTR^;SUFSTR^;BEPVOL^"))
            self.assertEqual(read_until(s), b"\x02\x010000@PRESTR0-10\x06;SUFSTR0-4\x06;"
                                            b"BEPVOL0-2\x06;\x03")
            s.sendall(short(b"#^"))
            self.assertIn(b"PRESTR0-10\x06", read_until(s))
            cases = [  # command, value bytes, status, value kept afterwards
                ("PRESTR", b"0123456789", b"\x06", "0123456789"),
                ("PRESTR", b"0123456789A", b"\x15", "0123456789"),
                ("PRESTR", b"", b"\x06", "0123456789"),           # a bare command asks
                ("SUFSTR", "条码".encode(), b"\x06", "条码"),       # 4 bytes in GBK
                ("SUFSTR", "条码条".encode(), b"\x15", "条码"),     # 6 bytes in GBK
                ("ATLPAS", b"abcd", b"\x15", "<1>"),
                ("BEPVOL", b"2", b"\x06", "2"),                   # not a text setting
            ]
            for name, value, status, kept in cases:
                with self.subTest(name=name, value=value):
                    s.sendall(short(b"@" + name.encode() + value))
                    self.assertEqual(self.status(read_until(s)), status)
                    self.assertEqual(json.loads(fake.ask("value " + name, "VALUE")), kept)
            # Not GBK, then not UTF-8 at all: reported with the bytes, kept as received.
            for value in ("😀".encode(), "你".encode("gbk")):
                s.sendall(short(b"#SUFSTR" + value))
                self.assertEqual(self.status(read_until(s)), b"\x06")
        refused = self.log_lines(fake, "REFUSED")
        self.assertEqual([(r[3], r[5], r[7]) for r in refused],
                         [("PRESTR", "11", "0-10"), ("SUFSTR", "6", "0-4"), ("ATLPAS", "4", "1-3")])
        pages = self.log_lines(fake, "CODEPAGE")
        self.assertEqual([(p[3], p[4], p[5]) for p in pages],
                         [("SUFSTR", "gbk", "f09f9880"), ("SUFSTR", "gbk", "c4e3")])
        cmds = {c[4] for c in self.log_lines(fake, "CMD")}
        self.assertIn("@ATLPAS<4>", cmds)
        self.assertNotIn("@ATLPASabcd", cmds)
        # Refused values of the stored (permanent) set are not stored either.
        state = json.loads(fake.ask("state", "STATE"))
        self.assertEqual((state["PRESTR"], state["SUFSTR"]), ("0123456789", "条码"))
        # The range changes from stdin, and goes.
        with fake.connect() as s:
            self.assertTrue(fake.control("text-length PRESTR 2").startswith("ERR text-length"))
            self.assertEqual(fake.control("text-length PRESTR 1-2"), "OK text-length")
            s.sendall(short(b"#PRESTR^;PRESTRabc"))
            self.assertEqual(read_until(s), b"\x02\x010000@PRESTR1-2\x06,STRabc\x15;\x03")
            fake.control("text-length PRESTR -")
            s.sendall(short(b"#PRESTR" + b"x" * 40))
            self.assertEqual(self.status(read_until(s)), b"\x06")

    def test_json_length_counts_bytes_received(self):
        table = os.path.join(self.tmp.name, "t.json")
        with open(table, "w") as f:
            json.dump({"commands": {"PRESTR": {"value": "", "length": "0-4"}}}, f)
        fake = self.start(table, [])
        with fake.connect() as s:
            s.sendall(short(b"#PRESTR^"))
            self.assertEqual(read_until(s), b"\x02\x010000@PRESTR0-4\x06;\x03")
            s.sendall(short("#PRESTR条码".encode()))  # 6 bytes as UTF-8, without a code page
            self.assertEqual(self.status(read_until(s)), b"\x15")
        self.assertEqual(json.loads(fake.ask("value PRESTR", "VALUE")), "")
        # Without --command-log the refusal still shows, on stdout.
        self.assertTrue(any(l.startswith("REFUSED ") and " PRESTR length 6 range 0-4" in l
                            for l in fake.transcript))


RANGE_TABLE = """<DeviceConfiguration>
<Command length="0-10"><CommandName>PRESTR</CommandName><Default>AB</Default></Command>
<Command><CommandName>SCNTMO</CommandName><SettingsList>100-60000</SettingsList><Default>5000</Default></Command>
<Command><CommandName>INTERF</CommandName><SettingsList>0:USB|1:RS232|3:TCP</SettingsList><Default>3</Default></Command>
<Command><CommandName>IMGEXP</CommandName><SettingsList>-3-3|10</SettingsList><Default>0</Default></Command>
<Command><CommandName>ANTSEL</CommandName><SettingsList>1AA1AB1AC1AD</SettingsList><Default>1AA1AB1AC1AD</Default></Command>
<Command><CommandName>ANTRLS</CommandName><SettingsList>1-4A</SettingsList><Default></Default></Command>
</DeviceConfiguration>
"""


class AnnouncedRangeTest(unittest.TestCase):
    """With --check-ranges a setting refuses what its "^" answer does not announce."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.table = os.path.join(self.tmp.name, "t.xml")
        with open(self.table, "w") as f:
            f.write(RANGE_TABLE)
        self.fake = Fake(self.table, ["--check-ranges"])

    def tearDown(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def test_values_outside_the_announced_numbers_are_refused_and_the_value_stays(self):
        cases = [  # command, value, status, value in use afterwards
            ("SCNTMO", "100", b"\x06", "100"),
            ("SCNTMO", "60000", b"\x06", "60000"),
            ("SCNTMO", "99", b"\x15", "60000"),
            ("SCNTMO", "60001", b"\x15", "60000"),
            ("SCNTMO", "7000.5", b"\x15", "60000"),
            ("SCNTMO", "abc", b"\x15", "60000"),
            ("SCNTMO", "", b"\x06", "60000"),        # bare: a query
            ("INTERF", "1", b"\x06", "1"),
            ("INTERF", "2", b"\x15", "1"),          # between the options
            ("INTERF", "TCP", b"\x15", "1"),        # a display text is no value
            ("IMGEXP", "-3", b"\x06", "-3"),
            ("IMGEXP", "10", b"\x06", "10"),
            ("IMGEXP", "4", b"\x15", "10"),
            ("ANTSEL", "1AA0AB", b"\x06", "1AA0AB"),  # a literal list announces no numbers
            ("ANTRLS", "7A", b"\x06", "7A"),          # a lettered range neither
            ("PRESTR", "12345", b"\x06", "12345"),    # a text: its range is a length
            ("PRESTR", "0123456789A", b"\x15", "12345"),
        ]
        with self.fake.connect() as s:
            for name, value, status, kept in cases:
                with self.subTest(name=name, value=value):
                    s.sendall(short(b"@" + name.encode() + value.encode()))
                    reply = read_until(s)
                    self.assertEqual(reply, b"\x02\x010000@" + name.encode()
                                     + (kept if value == "" else value).encode() + status + b";\x03")
                    self.assertEqual(json.loads(self.fake.ask("value " + name, "VALUE")), kept)
            state = json.loads(self.fake.ask("state", "STATE"))
            self.assertEqual((state["SCNTMO"], state["INTERF"], state["IMGEXP"]), ("60000", "1", "10"))
            refused = [l.split() for l in self.fake.transcript if l.startswith("REFUSED ")]
            self.assertEqual([(r[3], r[4], r[5]) for r in refused[:3]],
                             [("SCNTMO", "value", "99"), ("SCNTMO", "value", "60001"),
                              ("SCNTMO", "value", "7000.5")])
            # Off again: the reader takes what comes, as before.
            self.assertEqual(self.fake.control("check-ranges off"), "OK check-ranges")
            s.sendall(short(b"#SCNTMO99"))
            self.assertEqual(read_until(s), b"\x02\x010000@SCNTMO99\x06;\x03")
            self.assertTrue(self.fake.control("check-ranges maybe").startswith("ERR check-ranges"))


REBOOT_TABLE = """<DeviceConfiguration>
<Command reboot="1"><CommandName>COMBAU</CommandName><Default>5</Default></Command>
<Command><CommandName>BEPVOL</CommandName><Default>1</Default></Command>
<Command><CommandName>LUAADD</CommandName></Command>
<Command><CommandName>LUAQRY</CommandName></Command>
<Command><CommandName>IMGGET</CommandName><Default>0T0R0F</Default></Command>
<Command><CommandName>IMGBGT</CommandName><Default>0F</Default></Command>
<Command><CommandName>IMGGWH</CommandName><Default>6W4H</Default></Command>
<Command><CommandName>DBGCNT</CommandName></Command>
<Command action="1"><CommandName>BEPTST</CommandName><Default>0</Default></Command>
<Command><CommandName>DLPSET</CommandName><Default>00045d005e00</Default></Command>
<Command><CommandName>DLPCLR</CommandName></Command>
</DeviceConfiguration>
"""


def lua_piece(script, index, offset, chunk, crc=None):
    crc = zlib.crc32(script) if crc is None else crc
    return b"#LUAADD%dA%dS%dO%dL%08xC" % (len(script), index, offset, len(chunk), crc) + chunk


class DeviceBehaviourTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        table = os.path.join(self.tmp.name, "t.xml")
        with open(table, "w") as f:
            f.write(REBOOT_TABLE)
        self.fake = Fake(table, ["--reboot-ms", "300"])

    def tearDown(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def ask(self, s, text):
        s.sendall(short(text))
        return read_until(s)

    def test_licence_clear(self):
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"@DLPSET10045d015e00"), b"\x02\x010000@DLPSET10045d015e00\x06;\x03")
            self.assertEqual(self.ask(s, b"@DLPCLR"), b"\x02\x010000@DLPCLR\x06;\x03")
            self.assertEqual(self.ask(s, b"@DLPSET*"), b"\x02\x010000@DLPSET0000\x06;\x03")

    def test_reboot_after_permanent_set(self):
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"#BEPVOL2"), b"\x02\x010000@BEPVOL2\x06;\x03")
            # A temporary set of the reboot command restarts nothing.
            self.assertEqual(self.ask(s, b"#COMBAU7"), b"\x02\x010000@COMBAU7\x06;\x03")
            self.assertEqual(self.ask(s, b"@COMBAU6"), b"\x02\x010000@COMBAU6\x06;\x03")
            s.settimeout(2)
            self.assertEqual(s.recv(10), b"")  # the link drops after the answer
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.fake.ports["tcp"]), timeout=1).close()
        with self.connect_when_back() as s:
            self.assertEqual(self.ask(s, b"#COMBAU*;BEPVOL*"),
                             b"\x02\x010000@COMBAU6\x06;BEPVOL1\x06;\x03")

    def connect_when_back(self, seconds=3):
        """A connection once the restarted fake listens again."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                return self.fake.connect()
            except ConnectionRefusedError:
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.05)

    def test_reboot_on_control(self):
        # A restart nobody asked for: the link drops, the values in use fall back to the
        # stored ones; a link dropped without a restart keeps them.
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"#BEPVOL2"), b"\x02\x010000@BEPVOL2\x06;\x03")
            self.control("drop")
            s.settimeout(2)
            self.assertEqual(s.recv(10), b"")
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"#BEPVOL*"), b"\x02\x010000@BEPVOL2\x06;\x03")
            self.control("reboot")
            s.settimeout(2)
            self.assertEqual(s.recv(10), b"")
        with self.connect_when_back() as s:
            self.assertEqual(self.ask(s, b"#BEPVOL*"), b"\x02\x010000@BEPVOL1\x06;\x03")

    def control(self, line):
        self.fake.proc.stdin.write(line + "\n")
        self.fake.proc.stdin.flush()
        while True:
            words = self.fake.rx()
            if words and words[0] == "OK":
                return

    def test_command_line_mode(self):
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"@CLIENA1"), b"\x02\x010000@CLIENA1\x06;\x03")
            self.assertEqual(self.fake.rx()[:3], ["RX", "1", "CLIENA"])
            # Lines end with CR or LF, in any cut; empty lines are not lines.
            s.sendall(b"show ver")
            s.sendall(b"sion\r\nls -l\n\r")
            self.assertEqual(self.fake.rx(), ["RX", "cli", "show", "12"])
            self.assertEqual(self.fake.rx(), ["RX", "cli", "ls", "5"])
            s.sendall(b"exit\r\n" + short(b"@BEPVOL*"))
            self.assertEqual(self.fake.rx(), ["RX", "cli", "exit", "4"])
            # Frames again after "exit", also in the same write.
            self.assertEqual(read_until(s), b"\x02\x010000@BEPVOL1\x06;\x03")
            self.assertEqual(self.fake.rx()[:3], ["RX", "1", "BEPVOL"])

    def test_learning_start_delayed(self):
        self.control("script ATLSTA delay:2000")
        with self.fake.connect() as s:
            start = time.monotonic()
            self.assertEqual(self.ask(s, b"@ATLSTA"), b"\x02\x010000@ATLSTA\x06;\x03")
            self.assertGreaterEqual(time.monotonic() - start, 2.0)
            start = time.monotonic()
            # The script is used up: answered at once, from the table like any command.
            self.assertTrue(self.ask(s, b"@ATLSTA").startswith(b"\x02\x010000@ATLSTA"))
            self.assertLess(time.monotonic() - start, 1.0)

    def ask_value(self, cmd):
        self.fake.proc.stdin.write("value %s\n" % cmd)
        self.fake.proc.stdin.flush()
        while True:
            line = self.fake.proc.stdout.readline()
            if line.startswith("VALUE "):
                value = json.loads(line[6:])
            elif line.startswith("OK value"):
                return value

    def test_value_and_sethex(self):
        text = "0:ABC,12;\r\n1:D E;"
        self.control("sethex DFMQFA * " + text.encode("latin-1").hex())
        self.assertEqual(self.ask_value("DFMQFA"), text)
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"#DFMQFA*"), b"\x02\x010000@DFMQFA" + text.encode() + b"\x06;\x03")
            # A "#" set changes the value in use but stores nothing.
            self.assertEqual(self.ask(s, b"#BEPVOL3"), b"\x02\x010000@BEPVOL3\x06;\x03")
        self.assertEqual(self.ask_value("BEPVOL"), "3")
        self.assertIsNone(self.ask_value("NOSUCH"))

    def test_learning_refusal_is_scripted(self):
        self.control("script ATLSTA nak")
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"@ATLSTA"), b"\x02\x010000@ATLSTA\x15;\x03")

    def test_lua_pieces(self):
        script = b"print('x')\nreturn 1\n"
        cases = [  # (pieces, answers, script afterwards)
            ([lua_piece(script, 0, 0, script[:8]), lua_piece(script, 1, 8, script[8:])],
             [b"\x06", b"\x06"], script),
            ([lua_piece(script, 0, 0, script, crc=1)], [b"\x15"], b""),
            ([lua_piece(script, 0, 0, script[:8]), lua_piece(script, 2, 8, script[8:])],
             [b"\x06", b"\x15"], b""),
            ([b"#LUAADD12A0S0Oprint"], [b"\x15"], b""),
            ([lua_piece(script, 0, 0, script[:-1])[:-2] + script[-3:]], [b"\x15"], b""),
        ]
        with self.fake.connect() as s:
            for pieces, answers, after in cases:
                self.ask(s, b"#LUACLR")
                for piece, status in zip(pieces, answers):
                    self.assertEqual(self.ask(s, piece)[-3:-2], status, piece)
                self.assertEqual(self.ask(s, b"#LUAQRY*"), b"\x02\x010000@LUAQRY" + after + b"\x06;\x03")

    def test_counters_and_images(self):
        with self.fake.connect() as s:
            self.fake.control("counters 10 7 300")
            self.assertEqual(self.ask(s, b"@DBGCNT"), b"\x02\x010000@DBGCNT10N7M300T\x06;\x03")
            self.ask(s, b"@DBGCNC")
            self.assertEqual(self.ask(s, b"@DBGCNT"), b"\x02\x010000@DBGCNT0N0M0T\x06;\x03")
            ramp = bytes((x + 3 * y) & 0xFF for y in range(4) for x in range(6))
            for request, head, data in [
                    (b"@IMGGET0T0R0F", b"IMGGET0T0R0F", ramp),
                    (b"@IMGGET2T1R0F", b"IMGGET2T1R0F6W4H|3W2H|1W1H|0W0H",
                     bytes((x + 3 * y) & 0xFF for y in range(2) for x in range(3))),
                    (b"@IMGBGT0F", b"IMGBGT0F6W4H", ramp)]:
                s.sendall(short(request))
                want = b"\x02\x010000@" + head + b"%08X" % len(data) + data + b"\x06;\x03"
                self.assertEqual(read_until(s, size=len(want)), want)

    def query(self, line, word):
        self.fake.proc.stdin.write(line + "\n")
        self.fake.proc.stdin.flush()
        while True:
            words = self.fake.proc.stdout.readline().split(" ", 1)
            if words[0] == word:
                return json.loads(words[1])

    def test_current_and_default_commands(self):
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"@CUSDEF"), b"\x02\x010000@CUSDEF\x15;\x03")
            self.ask(s, b"#BEPVOL3")
            # A temporary value is in use but not stored.
            self.assertEqual(self.query("current BEPVOL COMBAU", "CURRENT"),
                             {"BEPVOL": "3", "COMBAU": "5"})
            self.assertEqual(self.query("state", "STATE")["BEPVOL"], "1")
            self.assertEqual(self.ask(s, b"@CUSSAV"), b"\x02\x010000@CUSSAV\x06;\x03")
            self.ask(s, b"@FACDEF")
            self.assertEqual(self.query("current BEPVOL", "CURRENT"), {"BEPVOL": "1"})
            self.assertEqual(self.ask(s, b"@CUSDEF"), b"\x02\x010000@CUSDEF\x06;\x03")
            self.assertEqual(self.query("current BEPVOL", "CURRENT"), {"BEPVOL": "3"})
            self.assertEqual(self.query("state", "STATE")["BEPVOL"], "3")
            for inc in (b"INCFMC", b"INCFCM", b"INCFOT"):
                self.assertEqual(self.ask(s, b"@" + inc), b"\x02\x010000@" + inc + b"\x06;\x03")
            self.assertEqual(self.ask(s, b"@NOSUCH"), b"\x02\x010000@NOSUCH\x05;\x03")

    def test_action_entries_store_nothing(self):
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"@BEPTST2"), b"\x02\x010000@BEPTST2\x06;\x03")
            self.assertEqual(self.query("current BEPTST", "CURRENT"), {"BEPTST": "0"})
            self.assertEqual(self.query("state", "STATE")["BEPTST"], "0")
            self.control("script BEPTST nak")
            self.assertEqual(self.ask(s, b"@BEPTST1"), b"\x02\x010000@BEPTST1\x15;\x03")

    def test_push_results_in_chunks(self):
        path = os.path.join(self.tmp.name, "results.bin")
        data = bytes(range(256)) * 8
        with open(path, "wb") as f:
            f.write(data)
        with self.fake.connect() as s:
            self.ask(s, b"#BEPVOL*")  # the fake has taken the client in
            self.fake.control("push-results %s 7 16" % path)
            self.assertEqual(read_until(s, size=len(data)), data)


RUN_TABLE = {name: {"value": ""} for name in (
    "SCNMTR", "SCNMTG", "TESLIB", "TESSEN", "TESSRN", "TESQST", "SCNITG", "FOCAUT", "FOCPOT",
    "FOCQAT", "ATLQPR", "ATLQLS", "ATLSOP", "ATLQLP", "DBGCNT", "DBGCNC")}
RUN_TABLE["FOCPOS"] = {"value": "100"}
RUN_TABLE["ATLSTP"] = {"value": "0AN1AM", "list": "0-2AN0-3AM"}


def records(data):
    """The JSON texts of the result-stream records in data."""
    out = []
    while data.startswith(b"VXSCAN") and len(data) >= 12:
        n = int.from_bytes(data[8:12], "big")
        if len(data) < 12 + n:
            break
        body = data[12:12 + n]
        out.append(json.loads(body) if data[6:8] == b"\xff\x01" else body)
        data = data[12 + n:]
    return out, data


class FakeReaderRunsTest(unittest.TestCase):
    """The tool runs: answers, result pushes and what the control channel tells."""

    def start(self, extra=()):
        self.tmp = tempfile.TemporaryDirectory()
        table = os.path.join(self.tmp.name, "runs.json")
        with open(table, "w") as f:
            json.dump({"commands": RUN_TABLE}, f)
        self.fake = Fake(table, list(extra))
        self.addCleanup(self.stop)
        self.sock = self.fake.connect()
        self.addCleanup(self.sock.close)

    def stop(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def control(self, line):
        self.assertTrue(self.fake.control(line).startswith("OK"), line)

    def ask(self, text):
        """The answer value of one command (status byte kept), results pushed before it kept aside."""
        self.sock.sendall(short(text.encode("latin-1")))
        data = self.pushed
        while True:
            at = data.find(b"\x02\x010000@")
            if at >= 0 and data.endswith(b";\x03"):
                break
            data += self.sock.recv(65536)
        self.pushed = data[:at]
        reply = data[at + 7:-2]
        return reply[6:].decode("latin-1")

    def collect(self, count, timeout=3.0):
        deadline = time.monotonic() + timeout
        self.sock.settimeout(0.05)
        got = []
        while len(got) < count and time.monotonic() < deadline:
            try:
                self.pushed += self.sock.recv(65536)
            except socket.timeout:
                pass
            found, self.pushed = records(self.pushed)
            got += found
        self.sock.settimeout(5)
        return got

    def setUp(self):
        self.pushed = b""

    def test_monitor(self):
        self.start()
        self.assertEqual(self.ask("@SCNMTG*"), "0\x06")
        self.assertEqual(self.ask("@SCNMTR1"), "1\x06")
        self.assertEqual(self.ask("@SCNMTG*"), "1\x06")
        self.control("monitor-off")
        self.assertEqual(self.ask("@SCNMTG*"), "0\x06")

    def test_reads_and_counters(self):
        self.start()
        self.control("runs read-ms 10")
        self.control("grades ISO15415 2,3,2")
        self.assertEqual(self.ask("@TESLIB1A4B"), "1A4B\x06")
        self.ask("@TESSEN1")
        first = self.collect(1)
        # A plain read: a barcode set whose record names symbology, PPM, time and length of
        # the picture's first code.
        self.assertEqual(len(first), 1)
        self.assertTrue(first[0].startswith(b"Total Barcode Length=19;Total Barcode Data=QUORBIX DEMO READER;"))
        record = first[0][first[0].index(b"\x10\x21") + 5:]
        self.assertEqual(record, b"Barcode Symbology ID=20;Barcode PPM=96;Barcode Time=12;Barcode Length=19;"
                                 b"CfgLibId=0;Barcode Data=QUORBIX DEMO READER;")
        self.assertEqual(int.from_bytes(first[0][first[0].index(b"\x10\x21") + 3:][:2], "big"), len(record))
        self.ask("@TESSRN1A0B1C")
        self.ask("@TESSEN1")
        batch = self.collect(1)
        self.assertEqual(batch[0]["result"], 1)
        self.assertEqual(batch[0]["CodeQualitySt"]["ISO15415"], {"cALL": 2, "cDEC": 3, "cSC": 2})
        code = batch[0]["list"][0]
        self.assertEqual(bytes.fromhex(code["code"]), b"VX-1280-960")
        self.assertEqual((code["c_id"], code["len"], code["ppm"], code["i_s"]), (1, 11, 40, 88.0))
        # A no-read pushes nothing but counts.
        self.control("noread 1")
        self.ask("@TESSEN1")
        self.assertEqual(self.collect(1, timeout=0.3), [])
        self.assertEqual(self.ask("@DBGCNT*"), "3N2M24T\x06")
        # Continuous reads until TESSEN0.
        self.ask("@TESSEN2")
        self.assertGreaterEqual(len(self.collect(3)), 3)
        self.ask("@TESSEN0")
        self.collect(100, timeout=0.1)
        self.assertEqual(self.collect(1, timeout=0.3), [])

    def test_batch_and_trigger(self):
        self.start()
        self.control("runs read-ms 20")
        self.assertEqual(self.ask("@TESSRN0A3B5C"), "0A3B5C\x06")
        self.assertEqual(self.ask("@TESQST*"), "1\x06")
        self.ask("@TESSEN1")
        self.assertEqual(len(self.collect(5)), 5)
        self.assertEqual(self.ask("@TESQST*"), "0\x06")
        self.control("codes 2")
        self.control("runs trigger-ms 150")
        self.assertEqual(self.ask("@SCNITG1"), "150\x06")
        cycle = self.collect(3)
        self.assertEqual([r["endFlag"] for r in cycle], [0, 0, 1])
        self.control("runs-state")

    def test_focus(self):
        self.start()
        self.control("runs focus-ms 1500")
        self.assertEqual(self.ask("@FOCPOT640X480Y"), "640X480Y\x06")
        self.assertEqual(self.ask("@FOCPOTx"), "x\x15")
        self.assertEqual(self.ask("@FOCQAT*"), "1\x06")
        time.sleep(1.6)
        self.assertEqual(self.ask("@FOCQAT*"), "0\x06")
        self.assertEqual(self.ask("@FOCPOS*"), "107\x06")
        self.control("focus-stuck")
        self.ask("@FOCAUT1")
        time.sleep(1.6)
        self.assertEqual(self.ask("@FOCQAT*"), "1\x06")

    def test_learning(self):
        self.start()
        self.control("runs learn-ms 1500")
        self.control("learn-counts 2 1")
        self.control("learn-result 3")
        # A value outside its range text is refused.
        self.assertEqual(self.ask("@ATLSTP5AN1AM"), "5AN1AM\x15")
        self.assertEqual(self.ask("@ATLSTP1AN2AM"), "1AN2AM\x06")
        self.assertEqual(self.ask("@ATLQLS"), "0\x06")
        time.sleep(1.6)
        self.assertEqual(self.ask("@ATLQPR"), "100\x06")
        self.assertEqual(self.ask("@ATLQLS"), "3\x06")
        self.assertEqual(self.ask("@ATLQLP"), "1A2B\x06")
        self.ask("@ATLSOP")
        self.assertEqual(self.ask("@ATLQPR"), "0\x06")

    def test_without(self):
        self.start(["--without", "TESSRN,SCNITG"])
        self.assertEqual(self.ask("@TESSRN0A0B5C")[-1:], "\x05")
        self.assertEqual(self.ask("@TESLIB0A0B"), "0A0B\x06")


class PictureTest(unittest.TestCase):
    """Image answers cut from a picture (--image, gzip allowed), the result text of IMGTGT
    answers and the software trigger."""

    def setUp(self):
        import gzip
        self.tmp = tempfile.TemporaryDirectory()
        table = os.path.join(self.tmp.name, "t.json")
        with open(table, "w") as f:
            json.dump({"commands": {
                "IMGGET": {"value": "0T0R0F", "list": "0-3T0-1R0-2F"}, "IMGTGT": {"value": "2T0R0F", "list": "1-5T"},
                "IMGGWH": {"value": "6W4H", "list": "6W4H"}, "IMGFMT": {"value": "MONO"},
                "SCNTRG": {"value": "0", "min": "0", "max": "1"}}}, f)
        self.pixels = bytes(range(10, 22))  # 4 x 3
        picture = os.path.join(self.tmp.name, "p.pgm.gz")
        with gzip.open(picture, "wb") as f:
            f.write(b"P5\n# ours\n4 3\n255\n" + self.pixels)
        self.fake = Fake(table, ["--image", picture])

    def tearDown(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def answer(self, s, request, head, size):
        s.sendall(short(request))
        data = read_until(s, size=len(b"\x02\x010000@") + len(head) + 8 + size + 3)
        prefix = b"\x02\x010000@" + head + b"%08X" % size
        self.assertTrue(data.startswith(prefix), data[:40])
        return data[len(prefix):len(prefix) + size]

    def control(self, line):
        self.fake.proc.stdin.write(line + "\n")
        self.fake.proc.stdin.flush()
        while not self.fake.proc.stdout.readline().startswith("OK"):
            pass

    def test_frames_cut_from_the_picture(self):
        p = self.pixels
        full = b"".join(p[4 * y:4 * y + 4] + bytes(2) for y in range(3)) + bytes(6)
        with self.fake.connect() as s:
            # Cut to the 6 x 4 device size: the picture at the top left, black padding.
            self.assertEqual(self.answer(s, b"@IMGGET0T0R0F", b"IMGGET0T0R0F", 24), full)
            # 1R: every second pixel of every second row.
            self.assertEqual(self.answer(s, b"@IMGGET0T1R0F", b"IMGGET0T1R0F", 6),
                             full[0:6][::2] + full[12:18][::2])
            # YUV420: the picture as the Y plane, neutral chroma.
            self.control("set IMGFMT * YUV420")
            self.assertEqual(self.answer(s, b"@IMGGET0T0R0F", b"IMGGET0T0R0F", 36), full + bytes([128]) * 12)
            self.control("set IMGFMT * MONO")
            # The decode-result text of the last image rides in IMGTGT answers.
            self.control("result-text 1N0M0S")
            self.assertEqual(self.answer(s, b"@IMGTGT2T0R0F", b"IMGTGT2T0R0F1N0M0S", 24), full)
            s.sendall(short(b"@SCNTRG1"))
            self.assertEqual(read_until(s), b"\x02\x010000@SCNTRG1\x06;\x03")

    def test_trigger_results(self):
        reply = b"\x02\x010000@SCNTRG1\x06;\x03"
        self.control("trigger-result " + b"CODE-TEXT\r\n".hex() + " 0.4 " + b"LATER\r\n".hex())
        with self.fake.connect() as s:
            s.sendall(short(b"@SCNTRG1"))
            sent = time.monotonic()
            # One write: the reply frame, then the decoded text without a frame.
            self.assertEqual(s.recv(65536), reply + b"CODE-TEXT\r\n")
            self.assertEqual(read_until(s, b"\r\n"), b"LATER\r\n")
            self.assertGreaterEqual(time.monotonic() - sent, 0.4)
            # Stopping the trigger decodes nothing; so does a trigger once the form is off.
            s.sendall(short(b"@SCNTRG0"))
            self.assertEqual(read_until(s), b"\x02\x010000@SCNTRG0\x06;\x03")
            self.control("trigger-result -")
            s.sendall(short(b"@SCNTRG1"))
            self.assertEqual(read_until(s), reply)
            s.settimeout(0.6)
            self.assertRaises(socket.timeout, s.recv, 1)


class DecodeResultTest(unittest.TestCase):
    """Decode results in every reply form: IMGTGT result texts by kind, the IMGJGT and IMGGLI
    JSON headers, and the demo results."""

    ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

    def start(self, extra=()):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        table = os.path.join(self.tmp.name, "t.json")
        with open(table, "w") as f:
            json.dump({"commands": {
                "IMGTGT": {"value": "2T0R0F", "list": "1-5T"}, "IMGJGT": {"value": "1T0R0F", "list": "1T"},
                "IMGGLI": {"value": "0T", "list": "0-1T"}, "IMGGWH": {"value": "4W2H", "list": "4W2H"},
                "IMGFMT": {"value": "MONO"}, "IMGLIE": {"value": "0", "list": "0:Off|1:On"},
                "SCNTRG": {"value": "0", "min": "0", "max": "1"}}}, f)
        self.fake = Fake(table, list(extra))
        self.addCleanup(self.stop)

    def stop(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()

    def control(self, line):
        self.fake.proc.stdin.write(line + "\n")
        self.fake.proc.stdin.flush()
        while True:
            reply = self.fake.proc.stdout.readline()
            if reply.startswith(("OK", "ERR")):
                return reply.strip()

    def header(self, request):
        """The bytes between the echo and the image length of an 8-pixel image answer."""
        with self.fake.connect() as s:
            s.sendall(short(request))
            data = read_until(s)
        head = b"\x02\x010000" + request
        self.assertTrue(data.startswith(head), data[:40])
        body = data[len(head):]
        self.assertEqual(body[-19:-11], b"00000008")
        self.assertEqual(body[-3:], b"\x06;\x03")
        return body[:-19]

    def test_result_text_by_kind(self):
        self.start()
        texts = {"2": "1250M20S1W2H|3W2H|1W4H|3W4H", "3": "1M1S64P2L41G1W2H|3W2H|1W4H|3W4H",
                 "4": "2N1M1S0P2L41G1W1H|2W1H|1W2H|2W2H2M1S0P2L42G1W1H|2W1H|1W2H|2W2H",
                 "5": "1N0C0X0D0A85Q1M1S0P2L41G1W1H|2W1H|1W2H|2W2H"}
        for kind, text in texts.items():
            self.assertEqual(self.control("result-text %s %s" % (kind, text)), "OK result-text")
        for kind, text in texts.items():
            self.assertEqual(self.header(b"@IMGTGT%sT0R0F" % kind.encode()), text.encode())
        # A dropped kind falls back to the plain answer; the other kinds stay.
        self.control("result-text 3 -")
        self.assertEqual(self.header(b"@IMGTGT3T0R0F"), b"4W2H|2W1H|1W0H|0W0H")
        self.assertEqual(self.header(b"@IMGTGT2T0R0F"), texts["2"].encode())
        # The one-argument form still sets every kind's text that has none of its own.
        self.control("result-text 9N")
        self.assertEqual(self.header(b"@IMGTGT3T0R0F"), b"9N")
        self.assertEqual(self.header(b"@IMGTGT4T0R0F"), texts["4"].encode())

    def test_json_headers(self):
        self.start()
        # Without a document both carry an empty object.
        self.assertEqual(self.header(b"@IMGJGT1T0R0F"), b"00000002{}")
        self.assertEqual(self.header(b"@IMGGLI0T0R0F"), b"\x00" * 8 + b"00000002{}")
        doc = os.path.join(self.tmp.name, "d.json")
        with open(doc, "wb") as f:
            f.write(b'{"gyroscope":{"x":1}}\n')
        self.assertEqual(self.control("result-json JGT " + doc), "OK result-json")
        self.assertEqual(self.control("result-json GLI " + doc), "OK result-json")
        self.assertEqual(self.header(b"@IMGJGT1T0R0F"), b'00000015{"gyroscope":{"x":1}}')
        self.assertEqual(self.header(b"@IMGGLI0T0R0F"), b"\x00" * 8 + b'00000015{"gyroscope":{"x":1}}')
        self.control("result-json GLI -")
        self.assertEqual(self.header(b"@IMGGLI0T0R0F"), b"\x00" * 8 + b"00000002{}")
        self.assertTrue(self.control("result-json XYZ " + doc).startswith("ERR"))
        self.assertTrue(self.control("result-json JGT /nonexistent/x.json").startswith("ERR"))
        # Settings reads stay settings reads.
        with self.fake.connect() as s:
            s.sendall(short(b"@IMGGLI*"))
            self.assertEqual(read_until(s), b"\x02\x010000@IMGGLI0T\x06;\x03")

    def test_demo_results(self):
        self.start(["--demo-results"])
        folder = os.path.join(self.ROOT, "data", "samples", "barcode-results")
        for kind in "2345":
            with open(os.path.join(folder, "imgtgt-%s.txt" % kind)) as f:
                self.assertEqual(self.header(b"@IMGTGT%sT0R0F" % kind.encode()), f.read().strip().encode())
        kind5 = self.header(b"@IMGTGT5T0R0F").decode()
        self.assertTrue(kind5.startswith("2N"))
        self.assertEqual(len(re.findall(r"-?\d+W-?\d+H\|-?\d+W-?\d+H\|-?\d+W-?\d+H\|-?\d+W-?\d+H", kind5)), 2)
        self.assertIn("85Q", kind5)
        learn = self.header(b"@IMGJGT1T0R0F")
        self.assertEqual(int(learn[:8], 16), len(learn) - 8)
        self.assertIn("gyroscope", json.loads(learn[8:]))
        decode = self.header(b"@IMGGLI0T0R0F")
        self.assertEqual(decode[:8], b"\x00" * 8)
        self.assertEqual(int(decode[8:16], 16), len(decode) - 16)
        doc = json.loads(decode[16:])
        self.assertEqual(len(doc["decode_info"]["decode_list"]), 2)
        self.assertEqual(len(doc["box_info"]["box_list"]), 2)
        # It announces AI images among its value descriptions.
        with self.fake.connect() as s:
            s.sendall(short(b"@IMGLIE^"))
            self.assertEqual(read_until(s), b"\x02\x010000@IMGLIE1\x06;\x03")
            # A trigger decodes the picture's QR code: its text follows the reply.
            s.sendall(short(b"@SCNTRG1"))
            self.assertEqual(read_until(s, b"\r\n"), b"\x02\x010000@SCNTRG1\x06;\x03QUORBIX DEMO READER\r\n")


def log_frames(data):
    """(level, text) of each whole log frame in data, and the bytes after the last one."""
    out = []
    while len(data) >= 12 and data[:8] == b"VXSCAN\x10\x35":
        n = int.from_bytes(data[8:12], "big")
        if len(data) < 12 + n:
            break
        pairs = dict(p.split("=", 1) for p in data[12:12 + n].decode("utf-8").split(";") if "=" in p)
        text = pairs["Log Data"]
        out.append((int(pairs["Log Lvl"]), text[:-1] if text.endswith("\n") else text))
        data = data[12 + n:]
    return out, data


def read_for(s, seconds):
    """Everything s brings in the time given, and the number of reads it took."""
    data, reads = b"", 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        s.settimeout(max(0.01, deadline - time.monotonic()))
        try:
            chunk = s.recv(1 << 20)
        except socket.timeout:
            break
        if not chunk:
            break
        data += chunk
        reads += 1
    return data, reads


class LogPortTest(unittest.TestCase):
    """The log port as the studio's live log and download use it."""

    def start(self, *extra):
        self.fake = Fake(SAMPLE, ["--log-port", "0", *extra])
        self.assertIn("log", self.fake.ports)

    def tearDown(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()

    def test_live_log_frames_follow_logact(self):
        self.start()
        with self.fake.connect("log") as log:
            # Asked for before the log is on: held until LOGACT1.
            self.fake.control("log-frames 2 1 early {n}")
            self.assertEqual(read_for(log, 0.2)[0], b"")
            log.sendall(short(b"LOGACT1"))
            data, _ = read_for(log, 0.3)
            self.assertTrue(data.startswith(b"\x02\x010000@LOGACT1\x06;\x03"), data[:30])
            frames, rest = log_frames(data[len(b"\x02\x010000@LOGACT1\x06;\x03"):])
            self.assertEqual((frames, rest), ([(1, "early 1"), (1, "early 2")], b""))
            self.fake.control("log-frames 3 3 日志行 {n}; x")
            frames, rest = log_frames(read_for(log, 0.3)[0])
            self.assertEqual(frames, [(3, "日志行 %d" % n) for n in (1, 2, 3)])
            # Split: the same bytes, in many pieces.
            self.fake.control("log-split 7 5")
            self.fake.control("log-frames 20 2 piece {n}")
            data, reads = read_for(log, 0.6)
            self.assertEqual(log_frames(data)[0], [(2, "piece %d" % n) for n in range(1, 21)])
            self.assertGreater(reads, 20)
            log.sendall(short(b"LOGACT0"))
            read_for(log, 0.2)
            self.fake.control("log-frames 1 0 late")
            self.assertEqual(read_for(log, 0.2)[0], b"")
            state = json.loads(self.fake_line("log-state", "LOG"))
            self.assertEqual((state["live"], state["acts"], state["clients"]), (0, ["1", "0"], 1))

    def fake_line(self, control, word):
        self.fake.proc.stdin.write(control + "\n")
        self.fake.proc.stdin.flush()
        found = None
        while True:
            line = self.fake.proc.stdout.readline()
            if line.startswith(word + " "):
                found = line[len(word) + 1:].strip()
            if line.startswith(("OK", "ERR")):
                return found

    def test_stream_counters_and_drops(self):
        self.start("--log-stream", "50", "--count-rate", "1000")
        with self.fake.connect("log") as log, self.fake.connect() as data:
            log.sendall(short(b"LOGACT1"))
            got, _ = read_for(log, 0.5)
            frames, _ = log_frames(got[len(b"\x02\x010000@LOGACT1\x06;\x03"):])
            self.assertTrue(15 <= len(frames) <= 35, len(frames))
            self.assertEqual(frames[0], (0, "Stream line 1"))
            self.assertEqual([f[0] for f in frames[:5]], [0, 1, 2, 3, 0])
            data.sendall(short(b"@DBGCNT"))
            m = re.match(rb"\x02\x010000@DBGCNT(\d+)N(\d+)M(\d+)T\x06", read_until(data))
            reads, good, ms = (int(v) for v in m.groups())
            self.assertGreater(reads, 300)
            self.assertEqual(good, reads - (reads + 1) // 25)
            self.assertEqual(ms, 30 * good)
            self.assertEqual(self.ask(data, b"@DBGCNC"), b"\x02\x010000@DBGCNC\x06;\x03")
            # The log link alone goes; the data link stays and answers.
            self.fake.control("log-drop")
            log.settimeout(1)
            while log.recv(65536):
                pass
            self.assertTrue(self.ask(data, b"@QRYSYS").startswith(b"\x02\x010000@QRYSYS"))
        with self.fake.connect("log") as log, self.fake.connect() as data:
            # The log stays on across a new log link; "drop" ends both links.
            self.assertTrue(read_for(log, 0.2)[0].startswith(b"VXSCAN\x10\x35"))
            self.fake.control("drop")
            for s in (log, data):
                s.settimeout(1)
                while s.recv(65536):
                    pass

    def ask(self, s, text):
        s.sendall(short(text))
        return read_until(s)

    def test_stream_at_a_steady_rate_ends_after_its_count(self):
        # 40 lines a second, 30 of them: about 0.75 s, a line every 25 ms, then silence.
        self.start("--log-stream", "40", "--log-stream-count", "30")
        with self.fake.connect("log") as log:
            log.sendall(short(b"LOGACT1"))
            started, arrivals, data = time.monotonic(), [], b""
            log.settimeout(0.05)
            while time.monotonic() - started < 3 and (not arrivals or arrivals[-1][1] < 30):
                try:
                    chunk = log.recv(65536)
                except socket.timeout:
                    continue
                data += chunk
                arrivals.append((time.monotonic() - started, len(log_frames(
                    data[len(b"\x02\x010000@LOGACT1\x06;\x03"):])[0])))
            data += read_for(log, 0.3)[0]  # nothing after the last one
            frames, rest = log_frames(data[len(b"\x02\x010000@LOGACT1\x06;\x03"):])
            self.assertEqual(([f[1] for f in frames], rest), (["Stream line %d" % n for n in range(1, 31)], b""))
            # Steady, not in one burst: half of the lines are out only after about half the time.
            half = min(t for t, n in arrivals if n >= 15)
            last = min(t for t, n in arrivals if n >= 30)
            self.assertGreater(half, 0.25)
            self.assertGreater(last, 0.6)
            state = json.loads(self.fake_line("log-state", "LOG"))
            self.assertEqual(state["streamed"], 30)
            # A new stream at run time: more lines, numbered on; then off.
            self.fake.control("log-stream 200 5")
            frames, _ = log_frames(read_for(log, 0.4)[0])
            self.assertEqual([f[1] for f in frames], ["Stream line %d" % n for n in range(31, 36)])
            self.fake.control("log-stream 200")
            self.assertTrue(log_frames(read_for(log, 0.2)[0])[0])
            self.fake.control("log-stream off")
            read_for(log, 0.1)
            self.assertEqual(read_for(log, 0.2)[0], b"")

    def test_reboot_turns_the_live_log_off(self):
        self.start("--log-stream", "100", "--reboot-ms", "150")
        with self.fake.connect("log") as log:
            log.sendall(short(b"LOGACT1"))
            self.assertIn(b"Stream line 1", read_for(log, 0.2)[0])
            self.fake.control("reboot")
            log.settimeout(2)
            while log.recv(65536):
                pass
        log = once_back(lambda: self.fake.connect("log"))
        with log:
            self.assertEqual(read_for(log, 0.3)[0], b"")
            self.assertEqual(json.loads(self.fake_line("log-state", "LOG"))["live"], 0)

    def test_stored_log_of_a_given_size(self):
        self.start()
        line = self.fake_line("logqry-size 200000 9", "LOGQRY")
        digest, size = re.fullmatch(r"sha256 ([0-9a-f]{64}) bytes (\d+)", line).groups()
        with self.fake.connect("log") as log:
            log.sendall(b"\x7e\x010000@LOGQRY;\x03")
            data = read_until(log, size=21 + int(size))
        self.assertEqual(data[:13], b"\x02\x010000@LOGQRY")
        self.assertEqual(int(data[13:21], 16), 21 + 200000)
        import hashlib
        self.assertEqual(hashlib.sha256(data[21:]).hexdigest(), digest)
        # The same seed gives the same log; the log is text lines.
        self.assertEqual(self.fake_line("logqry-size 200000 9", "LOGQRY"), line)
        self.assertIn(b"\n", data[21:200])

    def test_stored_log_size_from_the_start_exact_and_nothing_after_it(self):
        self.start("--logqry-size", "600123:4")
        line = self.fake.proc.stdout.readline().split()
        self.assertEqual((line[0], line[1], line[3:]), ("LOGQRY", "sha256", ["bytes", "600123"]))
        import hashlib
        with self.fake.connect("log") as log:
            log.sendall(b"\x7e\x010000@LOGQRY;\x03")
            data = read_until(log, size=21 + 600123)
            self.assertEqual(int(data[13:21], 16), 21 + 600123)
            self.assertEqual((len(data), hashlib.sha256(data[21:]).hexdigest()), (21 + 600123, line[2]))
            log.settimeout(0.3)
            with self.assertRaises(socket.timeout):
                log.recv(1)   # the announced total is all there is


if __name__ == "__main__":
    unittest.main()


class SyncStoreTest(unittest.TestCase):
    """The clock and the record store, as a client of the command link sees them."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        table = os.path.join(self.tmp.name, "t.json")
        with open(table, "w") as f:
            json.dump({"commands": {"WLSBAT": {"value": "1"}, "TSUSET": {"value": "0D0A"}}}, f)
        self.records = os.path.join(self.tmp.name, "records.txt")
        with open(self.records, "w", encoding="utf-8") as f:
            f.write("".join("2024/01/31,23:59:%02d,CODE-%d\n" % (i, i) for i in range(7)))
            f.write("2024/02/01,00:00:00,\u6761\u7801\n")
        self.fake = Fake(table, ["--store-records", self.records, "--store-batch", "3", "30"])

    def tearDown(self):
        self.fake.close()
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.tmp.cleanup()

    def ask(self, s, text):
        s.sendall(short(text))
        return read_until(s)

    def test_clock_and_format(self):
        with self.fake.connect() as s:
            answer = self.ask(s, b"@WLSTMQ")
            self.assertRegex(answer, rb"^\x02\x010000@WLSTMQ\d{14}\r\n\x06;\x03$")
            self.assertEqual(self.ask(s, b"@WLSTMS20240131235959"), b"\x02\x010000@WLSTMS20240131235959\x06;\x03")
            clock = self.ask(s, b"@WLSTMQ")[len(b"\x02\x010000@WLSTMQ"):][:14]
            self.assertTrue(clock.startswith(b"2024013123595") or clock.startswith(b"20240201000000"), clock)
            for bad in (b"@WLSTMS20241345000000", b"@WLSTMS2024", b"@WLSTMS"):
                self.assertTrue(self.ask(s, bad).endswith(b"\x15;\x03"), bad)
            self.assertEqual(self.ask(s, b"@WLSTSF1"), b"\x02\x010000@WLSTSF1\x06;\x03")
            self.assertEqual(self.ask(s, b"@WLSTSF*"), b"\x02\x010000@WLSTSF1\x06;\x03")
            self.assertTrue(self.ask(s, b"@WLSTSF3").endswith(b"\x15;\x03"))
        seen = json.loads(self.fake.ask("wls-seen", "WLSSEEN"))
        self.assertEqual(seen[:3], ["WLSTMQ", "WLSTMS20240131235959", "WLSTMQ"])
        self.assertIn("WLSTSF1", seen)

    def test_fetch_pushes_batches_then_clear(self):
        with self.fake.connect() as s:
            self.assertEqual(self.ask(s, b"@WLSBAT*"), b"\x02\x010000@WLSBAT1\x06;\x03")
            self.assertEqual(self.ask(s, b"@WLSBAT2"), b"\x02\x010000@WLSBAT2\x06;\x03")
            self.assertTrue(self.ask(s, b"@WLSBATx").endswith(b"\x15;\x03"))
            s.sendall(short(b"@WLSSBT"))
            reply = read_until(s)
            self.assertEqual(reply, b"\x02\x010000@WLSSBT\x06;\x03")
            # Eight records, three a batch: three pushes 30 ms apart, each record ended by CR LF.
            data = b""
            s.settimeout(1.0)
            start = time.monotonic()
            while data.count(b"\r\n") < 8:
                data += s.recv(65536)
            self.assertGreaterEqual(time.monotonic() - start, 0.05)
            text = data.decode("utf-8")
            self.assertTrue(text.endswith("\r\n"))
            self.assertEqual(text.split("\r\n")[0], "2024/01/31,23:59:00,CODE-0")
            self.assertEqual(text.split("\r\n")[-2], "2024/02/01,00:00:00,\u6761\u7801")
            self.assertEqual(self.ask(s, b"@WLSCLF"), b"\x02\x010000@WLSCLF\x06;\x03")
            s.sendall(short(b"@WLSSBT"))
            self.assertEqual(read_until(s), b"\x02\x010000@WLSSBT\x06;\x03")
            s.settimeout(0.3)
            with self.assertRaises(socket.timeout):
                s.recv(65536)  # nothing stored, nothing pushed
        # New records and batches from stdin.
        self.assertEqual(self.fake.control("store-records " + self.records), "OK store-records")
        self.assertEqual(self.fake.control("store-batch 100 10"), "OK store-batch")
        with self.fake.connect() as s:
            s.sendall(short(b"@WLSSBT"))
            read_until(s)
            s.settimeout(2.0)
            data = read_until(s, end="\u6761\u7801\r\n".encode("utf-8"))
            self.assertEqual(data.count(b"\r\n"), 8)
        seen = json.loads(self.fake.ask("wls-seen", "WLSSEEN"))
        self.assertEqual(seen[:4], ["WLSBAT*", "WLSBAT2", "WLSBATx", "WLSSBT"])
