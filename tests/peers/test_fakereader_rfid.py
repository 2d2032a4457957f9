#!/usr/bin/env python3
"""Checks the fake RFID reader (fakereader.py --rfid-tags) over loopback as the studio talks
to it: replies and raw tag reports on one link, inventories, antennas, adaptive power and tag
access with passwords, refusals, slow answers and a reboot."""

import json
import os
import socket
import tempfile
import time
import unittest

from peerio import Peer, once_back

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE = os.path.join(HERE, "fakereader.py")
TABLE = os.path.join(HERE, "models", "rfidreader.xml")
TAGS = os.path.join(HERE, "models", "rfidtags.json")
MARK = b"\xaa\x55\xbb\xcc"

with open(TAGS, encoding="utf-8") as f:
    TAG_DOC = json.load(f)
TAG1 = TAG_DOC["tags"][0]


def short(text):
    return b"\x7e\x010000" + text.encode() + b";\x03"


def parse_report(frame):
    """Element type -> bytes, as the studio's tag parser reads a report body."""
    body, pos, fields = frame[6:-1], 0, {}
    while pos < len(body):
        kind, n = body[pos], body[pos + 1]
        fields[kind] = body[pos + 2:pos + 2 + n]
        pos += 2 + n
        if kind == 0xEE:
            break
    return fields


class Link:
    """One client connection; splits what arrives into reply frames and tag reports."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.buf = b""
        self.replies, self.reports, self.order = [], [], []

    def send(self, *texts):
        # Several requests in one write: the reader must answer each.
        self.sock.sendall(b"".join(short(t) for t in texts))

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.sock.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                break
            if not chunk:
                break
            self.buf += chunk
            self.cut()

    def cut(self):
        while self.buf:
            if self.buf.startswith(MARK):
                if len(self.buf) < 6:
                    return
                size = int.from_bytes(self.buf[4:6], "big") + 7
                if len(self.buf) < size:
                    return
                frame, self.buf = self.buf[:size], self.buf[size:]
                check = 0
                for b in frame[:-1]:
                    check ^= b
                assert check == frame[-1], "bad check byte"
                self.reports.append(frame)
                self.order.append(("tag", time.monotonic()))
            elif self.buf.startswith(b"\x02\x01"):
                end = self.buf.find(b";\x03")
                if end < 0:
                    return
                frame, self.buf = self.buf[:end + 2], self.buf[end + 2:]
                self.replies.append(frame[7:-2].decode("latin-1"))
                self.order.append(("reply", time.monotonic()))
            else:
                raise AssertionError("stray bytes %r" % self.buf[:16])

    def reply(self, timeout=3.0):
        deadline = time.monotonic() + timeout
        while not self.replies and time.monotonic() < deadline:
            self.pump(0.05)
        return self.replies.pop(0)

    def ask(self, text):
        self.send(text)
        return self.reply()

    def tags(self):
        return [r for r in self.reports if 0xEE not in parse_report(r)]

    def ends(self):
        return [r for r in self.reports if 0xEE in parse_report(r)]

    def close(self):
        self.sock.close()


def access(cmd, password, epc, rest, tag="W"):
    return "%s%s%s1M32P%dL%sV%s1000T%dN" % (cmd, password, tag, 4 * len(epc), epc, rest,
                                            TAG1["antenna"])


class RfidCase(unittest.TestCase):
    """The reader of rfidtags.json on a loopback port, with one client link."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.fake = Peer(FAKE, ["--table", TABLE, "--tcp", "127.0.0.1:0", "--rfid-tags", TAGS,
                                "--reboot-ms", "200"])
        self.assertEqual(self.fake.ready[:2], ["READY", "tcp"])
        self.port = int(self.fake.ready[2].rsplit(":", 1)[1])
        self.link = Link(self.port)

    def tearDown(self):
        self.link.close()
        self.fake.control("quit")
        self.fake.proc.wait(5)
        self.fake.proc.stdin.close()
        rest = self.fake.proc.stdout.read()
        self.fake.proc.stdout.close()
        printed = "".join(self.fake.transcript) + rest
        # No password of the tags, nor the one stored in TAGPWD, is ever printed.
        secrets = [t[k] for t in TAG_DOC["tags"] for k in ("access", "kill") if k in t] + ["C0FFEE42"]
        for secret in secrets:
            self.assertNotIn(secret, printed.upper())
        self.tmp.cleanup()

    def stats(self):
        return json.loads(self.fake.ask("tag-stats", "TAGSTATS"))


class RfidReaderTest(RfidCase):
    def test_sync_inventory_reports_then_end_record(self):
        self.assertEqual(self.link.ask("@URFISY500"), "URFISY500\x06")
        self.link.pump(0.9)
        tags, ends = self.link.tags(), self.link.ends()
        # 200 reads/s for 500 ms, every tag in turn, then exactly one end record, last.
        self.assertEqual(len(tags), 100)
        self.assertEqual(len(ends), 1)
        self.assertIs(self.link.reports[-1], ends[0])
        epcs = {parse_report(r)[0x04].hex().upper() for r in tags}
        self.assertEqual(epcs, {t["epc"] for t in TAG_DOC["tags"]})
        first = parse_report(tags[0])
        self.assertEqual(first[0x04].hex().upper(), TAG1["epc"])
        self.assertEqual(first[0x05].hex().upper(), TAG1["tid"][:24])
        self.assertEqual(int.from_bytes(first[0x09], "big", signed=True), TAG1["rssi"])
        self.assertEqual(first[0x0A][0], TAG1["antenna"])
        self.assertEqual(int.from_bytes(first[0x0B], "big"), 920625)
        self.assertEqual((first[0x0E], len(first[0x0C]), len(first[0x0D])), (b"\x01", 4, 2))
        stats = self.stats()
        self.assertEqual((stats["reads"], stats["ends"]), (100, 1))
        self.assertEqual(sum(stats["tags"].values()), 100)
        # The request line names the command, never its parameters.
        self.assertIn("RX 1 URFISY 18 ", "".join(self.fake.transcript))

    def test_replies_between_raw_reports_and_two_requests_in_one_segment(self):
        self.fake.control("inventory-rate 1000")
        self.assertEqual(self.link.ask("@URFIST1"), "URFIST1\x06")
        self.link.pump(0.1)
        self.link.send("@URFAQY", "@URFAEQ")
        self.link.pump(0.2)
        self.assertEqual(self.link.replies, ["URFAQY1A1B1C0D\x06", "URFAEQ1AA1AB1AC0AD\x06"])
        kinds = [k for k, _ in self.link.order]
        self.assertEqual(kinds[0], "reply")
        self.assertIn("tag", kinds[kinds.index("reply", 1) + 1:])
        # A synchronous start is refused while the asynchronous one runs.
        self.link.replies.clear()
        self.assertEqual(self.link.ask("@URFISY100"), "URFISY100\x15")
        self.assertEqual(self.link.ask("@URFIST0"), "URFIST0\x06")
        self.link.pump(0.15)
        before = len(self.link.reports)
        self.link.pump(0.3)
        self.assertEqual(len(self.link.reports), before, "reports after the stop")
        self.assertEqual(self.link.ends(), [])
        self.assertGreater(before, 100)
        self.assertEqual(self.stats()["reads"], before)

    def test_refusals_no_end_and_slow_answers(self):
        self.fake.control("script URFISY nak")
        self.assertEqual(self.link.ask("@URFISY200"), "URFISY200\x15")
        self.link.pump(0.3)
        self.assertEqual(self.link.reports, [])
        self.assertEqual(self.link.ask("@URFISYabc"), "URFISYabc\x15")
        self.fake.control("no-end")
        self.assertEqual(self.link.ask("@URFISY200"), "URFISY200\x06")
        self.link.pump(0.4)
        self.assertEqual(len(self.link.tags()), 40)
        self.assertEqual(self.link.ends(), [])
        # A slow answer: the inventory starts when the answer leaves, so it comes first.
        self.fake.control("no-end 0")
        self.fake.control("script URFISY delay:300")
        self.link.reports.clear()
        self.link.order.clear()
        sent = time.monotonic()
        self.link.send("@URFISY100")
        self.link.pump(0.7)
        kinds = [k for k, _ in self.link.order]
        self.assertEqual(kinds[0], "reply")
        self.assertGreaterEqual(self.link.order[0][1] - sent, 0.28)
        self.assertEqual((len(self.link.tags()), len(self.link.ends())), (20, 1))

    def test_tag_access_with_passwords(self):
        epc, ok, pw = TAG1["epc"], TAG1["access"], TAG1["kill"]
        words = TAG1["user"][:16]
        cases = [
            # (request, answer)
            (access("URFTRD", ok, epc, "3X0Y4Z"), "0R" + words),
            (access("URFTRD", "00000000", epc, "3X0Y4Z"), "0R" + words),   # open tag, unlocked
            (access("URFTRD", "DEADBEEF", epc, "3X0Y4Z"), "3R"),
            (access("URFTRD", ok, "E2FFFF", "3X0Y4Z"), "1R"),
            (access("URFTRD", ok, epc, "3X30Y4Z"), "2R"),                  # past the bank
            (access("URFTRD", ok, epc, "0X2Y2Z"), "0R" + ok),              # access password
            (access("URFTRD", ok, epc, "1X2Y6Z"), "0R" + epc),             # EPC after CRC, PC
            (access("URFTRD", ok, TAG1["tid"], "2X0Y2Z").replace("1M32P", "2M0P"),
             "0R" + TAG1["tid"][:8]),                                      # matched by TID
            (access("URFTWR", "DEADBEEF", epc, "3X0YCAFEZ"), "3R"),
            (access("URFTWR", ok, epc, "3X0YCAFEZ"), "0R"),
            (access("URFTRD", ok, epc, "3X0Y1Z"), "0RCAFE"),
            (access("URFTWR", ok, epc, "3X0YCAFZ"), "2R"),                 # not whole words
            (access("URFTLK", "00000000", epc, "1X0Y"), "3R"),             # lock needs it
            (access("URFTLK", ok, epc, "1X0Y"), "0R"),
            (access("URFTWR", "00000000", epc, "3X0YBEEFZ"), "4R"),        # locked now
            (access("URFTLK", ok, epc, "1X2Y"), "0R"),                     # for ever
            (access("URFTLK", ok, epc, "1X1Y"), "4R"),
            (access("URFTWR", ok, epc, "3X0YBEEFZ"), "4R"),
            (access("URFTKL", "00000000", epc, "", "K"), "3R"),
            (access("URFTKL", pw, epc, "", "K"), "0R"),
            (access("URFTRD", ok, epc, "3X0Y1Z"), "1R"),                   # killed: gone
        ]
        for request, answer in cases:
            with self.subTest(request=request[:6] + request[-14:]):
                self.assertEqual(self.link.ask("@" + request), request[:6] + answer + "\x06")
        dump = json.loads(self.fake.ask("tags", "TAGS"))
        self.assertEqual(len(dump), len(TAG_DOC["tags"]) - 1)
        self.assertNotIn(epc, [t["epc"] for t in dump])
        self.assertNotIn("access", dump[0])
        # The killed tag is gone from the next inventory.
        self.assertEqual(self.link.ask("@URFISY200"), "URFISY200\x06")
        self.link.pump(0.4)
        self.assertNotIn(epc, {parse_report(r)[0x04].hex().upper() for r in self.link.tags()})
        # What the reader saw, passwords by their length only.
        seen = json.loads(self.fake.ask("rfid-seen", "RFIDSEEN"))
        self.assertIn("URFTWR<8>W1M32P96L%sV3X0YCAFEZ1000T1N" % epc, seen)
        self.assertIn("URFTKL<8>K1M32P96L%sV1000T1N" % epc, seen)
        # A write of the EPC bank changes the EPC the inventory reports.
        second = TAG_DOC["tags"][1]
        new = "ABCD" + second["epc"][4:]
        self.assertEqual(self.link.ask("@" + access("URFTWR", second["access"], second["epc"],
                                                    "1X2Y%sZ" % new)), "URFTWR0R\x06")
        self.assertIn(new, [t["epc"] for t in json.loads(self.fake.ask("tags", "TAGS"))])

    def test_antennas_and_adaptive_power(self):
        loss = self.link.ask("@URFAED1A")
        self.assertTrue(loss.startswith("URFAED0R") and loss.endswith("D\x06"), loss)
        records = loss[8:-2]
        self.assertEqual(len(records) % 9, 0)
        self.assertEqual(len(records) // 9, 4)  # one per frequency of URFFHP
        self.assertEqual(records[:6], "920625")
        self.assertEqual(self.link.ask("@URFAED9A"), "URFAED1R\x06")
        self.assertEqual(self.link.ask("@URFAES*"), "URFAES1AA1AB1AC1AD\x06")
        self.assertEqual(self.link.ask("@URFAES0AA0AB0AC0AD"), "URFAES0AA0AB0AC0AD\x15")
        self.assertEqual(self.link.ask("@URFAES0AA1AB1AC1AD1BA"), "URFAES0AA1AB1AC1AD\x06")
        self.assertIn('"URFAES": "0AA1AB1AC1AD"', self.fake.ask("state", "STATE"))
        # Port 1 off: the tags of antenna 1 are no longer read.
        self.assertEqual(self.link.ask("@URFISY200"), "URFISY200\x06")
        self.link.pump(0.4)
        self.assertEqual({parse_report(r)[0x0A][0] for r in self.link.tags()}, {2, 3})
        self.assertEqual(self.link.ask("@URFGIN"), "URFGIN1\x06")
        # A garbled answer, once, then the reader's own again.
        self.fake.control("reply URFAED 0R12345678D")
        self.assertEqual(self.link.ask("@URFAED1A"), "URFAED0R12345678D\x06")
        self.assertTrue(self.link.ask("@URFAED1A").startswith("URFAED0R920625"))
        self.assertEqual(self.link.ask("@URFGIN5"), "URFGIN5\x15")
        # Adaptive power: running, running, done with the best power point.
        self.fake.control("adaptive-states 1,1,0")
        self.assertEqual(self.link.ask("@URFAUP20"), "URFAUP20\x06")
        self.assertEqual([self.link.ask("@URFQAP") for _ in range(2)], ["URFQAP1A\x06"] * 2)
        done = self.link.ask("@URFQAP")
        self.assertRegex(done, r"^URFQAP0A\d+B\x06$")
        best = done[8:done.index("B")]
        records = self.link.ask("@URFQPR")[6:-1]
        self.assertEqual(len(records) % 7, 0)
        self.assertEqual([records[i:i + 2] for i in range(0, len(records), 7)], ["05", "10", "15", "20"])
        self.assertEqual(self.link.ask("@URFAPW*"), "URFAPW%s\x06" % best)
        self.fake.control("adaptive-states 2")
        self.link.ask("@URFAUP20")
        self.assertEqual(self.link.ask("@URFQAP"), "URFQAP2A\x06")
        self.assertEqual(self.link.ask("@URFAUP99"), "URFAUP99\x15")

    def link_closed(self):
        try:
            return self.link.sock.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b""
        except BlockingIOError:
            return False

    def wait_line(self, word):
        while True:
            line = self.fake.proc.stdout.readline()
            self.assertTrue(line, "the fake ended")
            if line.split()[:2] == word.split():
                return

    def test_link_drop_mid_inventory_and_back_with_the_inventory_still_on(self):
        self.assertEqual(self.fake.control("link-down-during-inventory 300 2.0"),
                         "OK link-down-during-inventory")
        self.assertEqual(self.link.ask("#URFAPW20"), "URFAPW20\x06")   # in use, not stored
        self.assertEqual(self.link.ask("@URFIST1"), "URFIST1\x06")
        self.link.pump(2.0)                                             # ends with the link
        self.assertTrue(self.link.tags(), "no reads before the drop")
        self.wait_line("LINK down")
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
        self.wait_line("LINK up")
        self.link.close()
        self.link = Link(self.port)
        self.link.pump(0.3)
        self.assertTrue(self.link.tags(), "the inventory stopped with the link")
        self.assertEqual(self.link.ask("@URFAPW*"), "URFAPW20\x06")
        self.assertEqual(self.link.ask("@URFIST0"), "URFIST0\x06")
        self.link.pump(0.1)
        self.link.reports.clear()
        self.link.pump(0.3)
        self.assertEqual(self.link.reports, [])
        # Once only: the next inventory keeps its link; "link-down" drops it at once.
        self.assertEqual(self.link.ask("@URFISY400"), "URFISY400\x06")
        deadline = time.monotonic() + 5
        while not self.link.ends() and not self.link_closed() and time.monotonic() < deadline:
            self.link.pump(0.05)
        self.assertTrue(self.link.ends())
        self.assertEqual(self.fake.control("link-down 0.2"), "OK link-down")
        self.link.close()
        self.link = once_back(lambda: Link(self.port))
        self.assertEqual(self.link.ask("@URFDCH*"), "URFDCH1\x06")

    def test_reboot_ends_the_inventory_and_password_setting_is_masked(self):
        self.assertEqual(self.link.ask("@TAGPWDC0FFEE42"), "TAGPWDC0FFEE42\x06")
        self.assertEqual(json.loads(self.fake.ask("current TAGPWD", "CURRENT")), {"TAGPWD": "<8>"})
        self.assertEqual(self.link.ask("@URFIST1"), "URFIST1\x06")
        self.link.pump(0.1)
        self.fake.control("reboot")
        self.link.pump(0.4)
        self.link.close()
        self.link = once_back(lambda: Link(self.port))
        self.link.pump(0.3)
        self.assertEqual(self.link.reports, [], "the reader came back inventorying")
        self.assertEqual(self.link.ask("@URFDCH*"), "URFDCH1\x06")


class RfidTimingAndLogTest(RfidCase):
    """Late and missing tag answers, the record of what came and was stored, and the answer
    codes of kill and lock."""

    def restart(self, *extra):
        self.link.close()
        self.fake.control("quit")
        self.fake.proc.wait(5)
        self.fake.proc.stdin.close()
        self.fake.proc.stdout.close()
        self.fake = Peer(FAKE, ["--table", TABLE, "--tcp", "127.0.0.1:0", "--rfid-tags", TAGS,
                                *extra])
        self.port = int(self.fake.ready[2].rsplit(":", 1)[1])
        self.link = Link(self.port)

    def timed(self, request):
        sent = time.monotonic()
        answer = self.link.ask("@" + request)
        return answer, time.monotonic() - sent

    def log(self):
        return json.loads(self.fake.ask("rfid-log", "RFIDLOG"))

    def test_tag_operations_answer_late_then_at_once_again(self):
        epc, ok, kill = TAG1["epc"], TAG1["access"], TAG1["kill"]
        self.fake.control("tag-op-delay 600")
        cases = [
            (access("URFTRD", ok, epc, "3X0Y4Z"), "0R" + TAG1["user"][:16]),
            (access("URFTRD", "DEADBEEF", epc, "3X0Y4Z"), "3R"),   # a refusal is late too
            (access("URFTWR", ok, epc, "3X0YCAFEZ"), "0R"),
            (access("URFTLK", ok, epc, "1X0Y"), "0R"),
            (access("URFTKL", kill, epc, "", "K"), "0R"),
        ]
        for request, answer in cases:
            with self.subTest(request=request[:6] + request[-14:]):
                got, took = self.timed(request)
                self.assertEqual(got, request[:6] + answer + "\x06")
                self.assertGreaterEqual(took, 0.58)
        # Other commands are not held back; one behind a tag operation waits for it.
        self.assertLess(self.timed("URFAQY")[1], 0.3)
        sent = time.monotonic()
        self.link.send("@" + access("URFTRD", "00000000", TAG_DOC["tags"][1]["epc"], "3X0Y1Z"), "@URFAQY")
        self.link.pump(0.4)
        self.assertEqual(self.link.replies, [])
        self.link.pump(0.5)
        self.assertEqual(self.link.replies, ["URFTRD0R5155\x06", "URFAQY1A1B1C0D\x06"])
        self.assertGreaterEqual(self.link.order[-1][1] - sent, 0.58)
        self.link.replies.clear()
        self.fake.control("tag-op-delay 0")
        got, took = self.timed(access("URFTRD", "00000000", TAG_DOC["tags"][1]["epc"], "3X0Y1Z"))
        self.assertEqual(got, "URFTRD0R5155\x06")
        self.assertLess(took, 0.3)

    def test_silent_tag_operations_are_never_answered_nor_done(self):
        second = TAG_DOC["tags"][1]
        self.fake.control("tag-op-delay silent")
        for request in (access("URFTKL", second["kill"], second["epc"], "", "K"),
                        access("URFTWR", second["access"], second["epc"], "3X0YCAFEZ"),
                        access("URFTLK", second["access"], second["epc"], "1X0Y"),
                        access("URFTRD", second["access"], second["epc"], "3X0Y1Z")):
            self.link.send("@" + request)
        self.link.pump(1.0)
        self.assertEqual(self.link.replies, [])
        # The link stays up and the other commands are answered.
        self.assertEqual(self.link.ask("@URFAQY"), "URFAQY1A1B1C0D\x06")
        self.fake.control("tag-op-delay 0")
        # Nothing was done: the tag is there, unlocked, its User memory unchanged.
        self.assertEqual(self.link.ask("@" + access("URFTRD", "00000000", second["epc"], "3X0Y1Z")),
                         "URFTRD0R5155\x06")
        self.assertEqual(self.link.ask("@" + access("URFTWR", "00000000", second["epc"], "3X0YBEEFZ")),
                         "URFTWR0R\x06")
        seen = json.loads(self.fake.ask("rfid-seen", "RFIDSEEN"))
        self.assertEqual([c[:6] for c in seen], ["URFTKL", "URFTWR", "URFTLK", "URFTRD", "URFAQY",
                                                 "URFTRD", "URFTWR"])

    def test_dropped_then_late_then_prompt_tag_answers_tell_their_request(self):
        # Late is 1.5 s, prompt under 1 s: apart even on a busy machine.
        first, second = TAG1, TAG_DOC["tags"][1]
        read_user = access("URFTRD", first["access"], first["epc"], "3X0Y2Z")
        read_epc = access("URFTRD", first["access"], first["epc"], "1X2Y6Z")
        read_other = "URFTRD00000000W1M32P96L%sV3X0Y1Z1000T%dN" % (second["epc"], second["antenna"])
        for line in ("tag-drop URFTRD 2", "tag-late URFTRD 1500", "tag-drop URFTWR"):
            self.assertEqual(self.fake.control(line), "OK " + line.split()[0])
        self.link.send("@" + read_user, "@" + read_other)
        self.link.send("@" + access("URFTWR", first["access"], first["epc"], "3X0YCAFEZ"))
        self.link.pump(0.6)
        self.assertEqual(self.link.replies, [], "a dropped request was answered")
        sent = time.monotonic()
        self.link.send("@" + read_epc, "@" + read_user)
        self.link.pump(0.5)
        self.assertEqual(self.link.replies, [])        # the late one holds the next one back
        deadline = time.monotonic() + 5
        while len(self.link.replies) < 2 and time.monotonic() < deadline:
            self.link.pump(0.05)
        self.assertEqual(self.link.replies, ["URFTRD0R" + first["epc"] + "\x06",
                                             "URFTRD0R" + first["user"][:8] + "\x06"])
        self.assertGreaterEqual(self.link.order[-2][1] - sent, 1.48)
        self.link.replies.clear()
        # The dropped write did nothing; the plan is used up, so the next requests are prompt.
        got, took = self.timed(read_user)
        self.assertEqual((got, took < 1.0), ("URFTRD0R" + first["user"][:8] + "\x06", True))
        self.assertEqual(self.link.ask("@" + access("URFTWR", first["access"], first["epc"],
                                                    "3X0YCAFEZ")), "URFTWR0R\x06")
        # "*" plans any tag command; K picks a later request.
        self.fake.control("tag-drop *")
        self.fake.control("tag-late URFTRD 1500 2")
        self.link.send("@" + access("URFTLK", second["access"], second["epc"], "1X0Y"))
        got, took = self.timed(read_other)               # the lock before it was dropped
        self.assertEqual((got, took < 1.0), ("URFTRD0R5155\x06", True))
        got, took = self.timed(read_other)
        self.assertEqual((got, took >= 1.48), ("URFTRD0R5155\x06", True))
        self.assertIn({"dropped": "URFTLK"}, self.log())
        self.assertIn({"late": "URFTRD", "ms": 1500}, self.log())
        # An answer lost after the work was done: the write took, the client never heard.
        self.fake.control("tag-drop URFTWR 1 done")
        self.link.send("@" + access("URFTWR", first["access"], first["epc"], "3X0YBEEFZ"))
        got, took = self.timed(read_user)
        self.assertEqual(got, "URFTRD0RBEEF" + first["user"][4:8] + "\x06")
        self.assertIn({"dropped": "URFTWR", "done": "0R"}, self.log())
        self.assertTrue(self.fake.control("tag-drop URFISY 1").startswith("ERR tag-drop"))
        self.assertTrue(self.fake.control("tag-drop URFTWR 1 later").startswith("ERR tag-drop"))
        self.assertTrue(self.fake.control("tag-late URFTRD soon").startswith("ERR"))
        self.assertEqual(self.fake.control("tag-plan -"), "OK tag-plan")

    def test_a_bank_locked_for_ever_from_the_start(self):
        tags = os.path.join(self.tmp.name, "tags.json")
        entry = dict(TAG1, locks={"user": "perma-locked", "epc": "perma-open"})
        with open(tags, "w", encoding="utf-8") as f:
            json.dump({"reader": TAG_DOC["reader"], "tags": [entry]}, f)
        self.restart("--rfid-tags", tags)
        epc, ok = TAG1["epc"], TAG1["access"]
        cases = [
            (access("URFTRD", ok, epc, "3X0Y2Z"), "0R" + TAG1["user"][:8]),   # still reads
            (access("URFTWR", ok, epc, "3X0YCAFEZ"), "4R"),                   # password or not
            (access("URFTWR", "00000000", epc, "3X0YCAFEZ"), "4R"),
            (access("URFTLK", ok, epc, "1X1Y"), "4R"),                        # no unlock
            (access("URFTLK", ok, epc, "0X0Y"), "4R"),                        # open for ever
            (access("URFTWR", "00000000", epc, "1X2Y%sZ" % epc), "0R"),
        ]
        for request, answer in cases:
            with self.subTest(request=request[:6] + request[-14:]):
                self.assertEqual(self.link.ask("@" + request), request[:6] + answer + "\x06")

    def test_log_shows_ports_then_frequencies_and_every_stored_change(self):
        self.link.send("@URFAES1AA0AB1AC1AD", "@URFFHP920.625|921.625")
        self.link.pump(0.3)
        self.assertEqual(self.link.replies, ["URFAES1AA0AB1AC1AD\x06", "URFFHP920.625|921.625\x06"])
        self.link.replies.clear()
        self.assertEqual(self.link.ask("#URFFHP922.125"), "URFFHP922.125\x06")     # in use only
        self.assertEqual(self.link.ask("@URFAES*"), "URFAES1AA0AB1AC1AD\x06")
        self.assertEqual(self.link.ask("@URFFHP"), "URFFHP922.125\x06")            # bare: a query
        self.assertEqual(self.link.ask("@URFAES"), "URFAES1AA0AB1AC1AD\x06")       # empty selection
        self.assertEqual(self.link.ask("@TAGPWDC0FFEE42"), "TAGPWDC0FFEE42\x06")
        self.assertEqual(self.link.ask("@URFTKL%sK1M32P0L0V1000T1N" % TAG1["kill"])[:6], "URFTKL")
        # Two commands of one request, in their order.
        self.assertEqual(self.link.ask("@URFFHP921.125;URFAES0AA1AB"),
                         "URFFHP921.125\x06,AES0AA1AB1AC1AD\x06")
        warning = "URFAES with an empty port selection: answered as a query, antennas unchanged"
        self.assertEqual(self.log(), [
            {"arrived": "URFAES", "prefix": "@", "value": "1AA0AB1AC1AD"},
            {"stored": "URFAES", "value": "1AA0AB1AC1AD"},
            {"arrived": "URFFHP", "prefix": "@", "value": "920.625|921.625"},
            {"stored": "URFFHP", "value": "920.625|921.625"},
            {"arrived": "URFFHP", "prefix": "#", "value": "922.125"},
            {"arrived": "URFAES", "prefix": "@", "value": "*"},
            {"arrived": "URFFHP", "prefix": "@", "value": ""},
            {"arrived": "URFAES", "prefix": "@", "value": ""},
            {"warning": warning},
            {"arrived": "TAGPWD", "prefix": "@", "value": "<8>"},
            {"stored": "TAGPWD", "value": "<8>"},
            {"arrived": "URFTKL", "prefix": "@", "value": "<8>K1M32P0L0V1000T1N"},
            {"arrived": "URFFHP", "prefix": "@", "value": "921.125"},
            {"stored": "URFFHP", "value": "921.125"},
            {"arrived": "URFAES", "prefix": "@", "value": "0AA1AB"},
            {"stored": "URFAES", "value": "0AA1AB1AC1AD"},
        ])
        # A command the reader is told to keep silent about still shows as arrived.
        self.fake.control("rfid-log clear")
        self.fake.control("mute URFAQY")
        self.link.send("@URFAQY", "#*")
        self.link.pump(0.3)
        self.assertEqual(len(self.link.replies), 1)  # the whole-store answer only
        self.link.replies.clear()
        self.assertEqual(self.log(), [{"arrived": "URFAQY", "prefix": "@", "value": ""},
                                      {"arrived": "*", "prefix": "#", "value": ""}])
        # The empty selection taken as every antenna off: stored, and nothing is read.
        self.fake.control("empty-ports off")
        self.assertEqual(self.link.ask("@URFAES"), "URFAES0AA0AB0AC0AD\x06")
        self.assertEqual(self.log()[-2:], [
            {"warning": "URFAES with an empty port selection: every antenna is off, no tag is read"},
            {"stored": "URFAES", "value": "0AA0AB0AC0AD"}])
        self.assertIn('"URFAES": "0AA0AB0AC0AD"', self.fake.ask("state", "STATE"))
        self.assertEqual(self.link.ask("@URFISY200"), "URFISY200\x06")
        self.link.pump(0.4)
        self.assertEqual((len(self.link.tags()), len(self.link.ends())), (0, 1))

    def test_options_for_late_tag_answers_and_empty_port_selection(self):
        self.restart("--tag-op-delay", "400", "--empty-ports", "off")
        got, took = self.timed(access("URFTRD", TAG1["access"], TAG1["epc"], "3X0Y1Z"))
        self.assertEqual(got, "URFTRD0R5155\x06")
        self.assertGreaterEqual(took, 0.38)
        self.assertEqual(self.link.ask("@URFAES"), "URFAES0AA0AB0AC0AD\x06")
        self.restart("--tag-op-delay", "silent")
        self.link.send("@" + access("URFTRD", TAG1["access"], TAG1["epc"], "3X0Y1Z"))
        self.link.pump(0.6)
        self.assertEqual(self.link.replies, [])
        self.assertEqual(self.link.ask("@URFAES"), "URFAES1AA1AB1AC1AD\x06")   # the default: a query

    def test_kill_and_lock_answer_codes(self):
        second, plain = TAG_DOC["tags"][1], TAG_DOC["tags"][5]   # plain: no passwords set
        self.assertNotIn("kill", plain)
        cases = [
            # (request, answer)
            (access("URFTKL", "00000000", plain["epc"], "", "K"), "3R"),  # no kill password: unkillable
            (access("URFTKL", "12345678", plain["epc"], "", "K"), "3R"),
            (access("URFTKL", "DEADBEEF", second["epc"], "", "K"), "3R"),
            (access("URFTKL", second["kill"], "E2FFFF", "", "K"), "1R"),
            (access("URFTKL", "5E6F70", second["epc"], "", "K"), "2R"),   # not 4 bytes
            (access("URFTLK", "DEADBEEF", second["epc"], "1X0Y"), "3R"),
            (access("URFTLK", second["access"], "E2FFFF", "1X0Y"), "1R"),
            (access("URFTLK", second["access"], second["epc"], "5X0Y"), "2R"),
            (access("URFTLK", second["access"], second["epc"], "1X7Y"), "2R"),
            (access("URFTLK", second["access"], second["epc"], "3X2Y"), "0R"),  # kill password for ever
            (access("URFTRD", "00000000", second["epc"], "0X0Y2Z"), "4R"),
            (access("URFTLK", second["access"], second["epc"], "3X3Y"), "4R"),
            (access("URFTLK", "00000000", plain["epc"], "1X0Y"), "0R"),   # open tag: always secured
            (access("URFTKL", second["kill"], second["epc"], "", "K"), "0R"),  # a lock does not stop it
        ]
        for request, answer in cases:
            with self.subTest(request=request[:6] + request[-14:]):
                self.assertEqual(self.link.ask("@" + request), request[:6] + answer + "\x06")
        epcs = [t["epc"] for t in json.loads(self.fake.ask("tags", "TAGS"))]
        self.assertIn(plain["epc"], epcs)
        self.assertNotIn(second["epc"], epcs)


def whole_store(text):
    """Six-letter command -> value of a whole-store answer (status bytes dropped)."""
    found = {}
    for group in text.split(";"):
        pieces = [p for p in group.split(",") if p]
        for i, piece in enumerate(pieces):
            name = piece[:6] if i == 0 else pieces[0][:3] + piece[:3]
            found[name] = (piece[6:] if i == 0 else piece[3:])[:-1]
    return found


class AnswerQueriesTest(RfidCase):
    """--answer-queries: every command answers its queries from the table, and a query of an
    action or a tag operation does nothing to the reader."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.fake = Peer(FAKE, ["--table", TABLE, "--tcp", "127.0.0.1:0", "--rfid-tags", TAGS,
                                "--answer-queries"])
        self.port = int(self.fake.ready[2].rsplit(":", 1)[1])
        self.link = Link(self.port)

    def test_every_command_answers_its_queries_and_none_starts_anything(self):
        import xml.etree.ElementTree as ET
        table = {e.findtext("CommandName"): e for e in ET.parse(TABLE).getroot()}
        rfid = sorted(n for n in table if n.startswith("URF"))
        self.assertEqual(self.link.ask("@URFAES1AA0AB1AC1AD"), "URFAES1AA0AB1AC1AD\x06")
        whole = whole_store(self.link.ask("@*"))
        self.assertEqual(sorted(n for n in whole if n.startswith("URF")), rfid)
        tags_before = self.fake.ask("tags", "TAGS")
        for name in rfid:
            entry = table[name]
            expected = {"*": whole[name], "^": entry.findtext("SettingsList") or "",
                        "&": entry.findtext("Default") or ""}
            for marker, value in expected.items():
                with self.subTest(name=name, marker=marker):
                    self.assertEqual(self.link.ask("@" + name + marker), name + value + "\x06")
        self.assertEqual(whole["URFAES"], "1AA0AB1AC1AD")
        self.link.pump(0.3)
        self.assertEqual(self.link.reports, [], "a query started an inventory")
        self.assertEqual(self.fake.ask("tags", "TAGS"), tags_before)
        self.assertEqual(self.link.ask("@URFQAP"), "URFQAP0A\x06")   # no adaptive run began
        # Requests with parameters still act.
        self.assertEqual(self.link.ask("@URFISY200"), "URFISY200\x06")
        deadline = time.monotonic() + 5
        while not self.link.ends() and time.monotonic() < deadline:
            self.link.pump(0.05)
        self.assertTrue(self.link.tags() and self.link.ends())


class NotRfidTest(unittest.TestCase):
    def test_barcode_reader_does_not_know_the_rfid_commands(self):
        sample = os.path.join(HERE, "..", "..", "data", "models", "barcodesetting", "offline", "VXSample.xml")
        fake = Peer(FAKE, ["--table", sample, "--tcp", "127.0.0.1:0"])
        try:
            link = Link(int(fake.ready[2].rsplit(":", 1)[1]))
            self.assertEqual(link.ask("@URFDCH*"), "URFDCH\x05")
            link.close()
        finally:
            fake.control("quit")
            fake.proc.wait(5)
            fake.proc.stdin.close()
            fake.proc.stdout.close()


if __name__ == "__main__":
    unittest.main()
