#!/usr/bin/env python3
"""Checks how the boot-loader simulator starts and ends, as batch upgrades and the studio's
tests run it: any loopback address, the READY forms, a query and a switch over TCP, "quit"."""

import json
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIM = os.path.join(HERE, "bootloader_sim.py")
UPBLOCK = bytes.fromhex("7E0000097E7570426C6F636B7EBA")
UPDATE = bytes.fromhex("7E0000087E7570446174657EC6")
ROOT = os.path.dirname(os.path.dirname(HERE))


def start(*args, scenario='{"queries": {"QRYSYS": "VX-BOOT"}}'):
    return subprocess.Popen([sys.executable, SIM, "--scenario", scenario, *args], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def recv_some(s, n=1, timeout=3.0):
    s.settimeout(timeout)
    data = b""
    while len(data) < n:
        chunk = s.recv(4096)
        if not chunk:
            break
        data += chunk
    return data


def ready_tcp(proc):
    word, kind, where = proc.stdout.readline().split()
    assert (word, kind) == ("READY", "tcp"), (word, kind)
    host, port = where.rsplit(":", 1)
    return host, int(port)


def quiet(s, seconds=0.3):
    """What s brings within the time given (b"" when it stays silent)."""
    s.settimeout(seconds)
    try:
        return s.recv(4096)
    except socket.timeout:
        return b""


def query(s, code, prefix=b"#"):
    """The device's answer to one query, b"" when none comes."""
    s.sendall(b"\x7e\x010000" + prefix + code.encode() + b";\x03")
    data = b""
    while not data.endswith(b";\x03"):
        chunk = quiet(s)
        if not chunk:
            break
        data += chunk
    return data


def param(s, text):
    """Sends one parameter request as the update driver frames it; the result character."""
    head = b"\x02\x05" + struct.pack(">H", len(text)) + text.encode()
    s.sendall(head + struct.pack(">I", zlib.crc32(head)))
    reply = recv_some(s, 4)
    length = struct.unpack(">H", reply[2:4])[0]
    reply += recv_some(s, 4 + length + 4 - len(reply))
    assert reply[:2] == b"\x02\x05", reply
    assert struct.unpack(">I", reply[-4:])[0] == zlib.crc32(reply[:-4]), reply
    return reply[4:5].decode()


def send_block(s, kind, image, frame=512):
    """One block as the update driver sends it after "<"; the bytes that end it."""
    frames = -(-len(image) // frame)
    for text in ("!DataLens:%d" % len(image), "!FileType:" + kind, "!FrameSize:%d" % frame,
                 "!Frames:%d" % frames, ">Start"):
        assert param(s, text) == "0", text
    for i in range(frames):
        body = b"\x02" + image[i * frame:(i + 1) * frame].ljust(frame, b"\0")
        s.sendall(body + struct.pack(">I", zlib.crc32(body)))
        if i < frames - 1:
            assert recv_some(s) == b"*", i
    # The last frame: its "*", one more "*", then the end of the block.
    tail = b""
    while not tail.endswith((b"^", b"!")):
        chunk = recv_some(s)
        if not chunk:
            break
        tail += chunk
    return tail


def pak_blocks(package):
    """(kind code, image) of each block of a ".pak" package, read from its header."""
    magic, size, crc = struct.unpack("<III", package[:12])
    assert (magic, size, crc) == (0x89ABCDEF, len(package), zlib.crc32(package[12:]))
    blocks = []
    for code, present_at, len_at, off_at in (("boot", 12, 16, 20), ("kern", 92, 96, 100),
                                             ("flah", 204, 212, 216)):
        present, length, offset = (struct.unpack("<I", package[at:at + 4])[0]
                                   for at in (present_at, len_at, off_at))
        if present and length:
            blocks.append((code, package[offset:offset + length]))
    return blocks


class SimCase(unittest.TestCase):
    def finish(self, proc):
        proc.stdin.write("quit\n")
        proc.stdin.flush()
        self.assertEqual(proc.wait(timeout=5), 0)
        for f in (proc.stdin, proc.stdout, proc.stderr):
            f.close()


class BootSimStartTest(SimCase):
    def test_tcp_on_any_loopback_address_and_quit(self):
        with tempfile.TemporaryDirectory() as tmp:
            log = os.path.join(tmp, "sim.log")
            proc = start("--tcp", "127.0.0.7:0", "--log", log)
            word, kind, where = proc.stdout.readline().split()
            self.assertEqual((word, kind), ("READY", "tcp"))
            host, port = where.rsplit(":", 1)
            self.assertEqual(host, "127.0.0.7")
            with socket.create_connection((host, int(port)), timeout=3) as s:
                # A probe and a query in one segment: both answered, in order.
                s.sendall(b"?" + b"\x7e\x010000#QRYSYS;\x03")
                data = b""
                while b";\x03" not in data:
                    data += recv_some(s)
                self.assertTrue(data.startswith(b"!\x02\x01"), data)
                self.assertIn(b"VX-BOOT", data)
                s.sendall(UPBLOCK)
                self.assertEqual(recv_some(s), b"\x06")
                time.sleep(0.2)
                s.sendall(b"?")
                self.assertEqual(recv_some(s), b"<")  # the boot loader now
            self.finish(proc)
            with open(log) as f:
                lines = f.read()
            self.assertIn("CONNECT", lines)
            self.assertIn("QUIT", lines)

    def test_outside_loopback_refused(self):
        proc = start("--tcp", "10.9.8.7:0")
        out, err = proc.communicate(timeout=5)
        proc.stdin.close()
        self.assertNotEqual(proc.returncode, 0)
        self.assertNotIn("READY", out)
        self.assertIn("127.0.0.0/8", err)

    def test_pty_ready_form(self):
        master, slave = os.openpty()
        try:
            path = os.ttyname(slave)
            proc = start("--pty", path)
            self.assertEqual(proc.stdout.readline().split(), ["READY", "pty", path])
            os.write(master, b"?")
            deadline, got = time.monotonic() + 3, b""
            while not got and time.monotonic() < deadline:
                try:
                    os.set_blocking(master, False)
                    got = os.read(master, 16)
                except BlockingIOError:
                    time.sleep(0.02)
            self.assertEqual(got, b"!")
            self.finish(proc)
        finally:
            os.close(master)
            os.close(slave)


class BootSimPackageTest(SimCase):
    """The demo reader and the presets, talked to the way the update driver talks to them."""

    def run_sim(self, scenario, *args):
        proc = start("--tcp", "127.0.0.1:0", *args, scenario=scenario)
        self.addCleanup(self.finish, proc)
        return ready_tcp(proc)

    def test_demo_reader_takes_the_demo_package(self):
        folder = os.path.join(ROOT, "data", "samples", "firmware")
        with tempfile.TemporaryDirectory() as tmp:
            built = os.path.join(tmp, "demo.pak")
            subprocess.run([sys.executable, os.path.join(HERE, "mkpackage.py"),
                            os.path.join(folder, "demo.json"), built], check=True, stdout=subprocess.DEVNULL)
            with open(built, "rb") as f, open(os.path.join(folder, "demo.pak"), "rb") as g:
                package = f.read()
                self.assertEqual(package, g.read(), "demo.pak is not what mkpackage.py makes of demo.json")
            blocks = pak_blocks(package)
            self.assertEqual([code for code, _ in blocks], ["kern", "flah"])
            with open(os.path.join(ROOT, "data", "demo", "peers.json"), encoding="utf-8") as f:
                demo = [p for p in json.load(f)["peers"] if p["program"] == "bootloader_sim.py"][0]
            scenario = demo["args"][demo["args"].index("--scenario") + 1]
            images = os.path.join(tmp, "images")
            os.mkdir(images)
            where = self.run_sim(scenario, "--images", images)
            with socket.create_connection(where, timeout=3) as s:
                # The pre-check: the application, no CPU model, its product, its interface.
                s.sendall(b"?")
                self.assertEqual(recv_some(s), b"!")
                self.assertEqual(query(s, "CPNQRY"), b"")
                self.assertEqual(query(s, "PRNQRY"), b"\x02\x010000#PRNQRYVXS-FR100\x06;\x03")
                self.assertGreater(len(query(s, "INTERF*")), 16)
                # The retry without the check: switch, boot loader, both images.
                s.sendall(b"?")
                self.assertEqual(recv_some(s), b"!")
                s.sendall(UPDATE)
                self.assertEqual(recv_some(s), b"\x06")
                for code, image in blocks:
                    s.sendall(b"?")
                    self.assertEqual(recv_some(s), b"<")
                    self.assertEqual(send_block(s, code, image), b"**^")
            for n, (code, image) in enumerate(blocks):
                with open(os.path.join(images, "image%d.bin" % n), "rb") as f:
                    self.assertEqual(f.read(), image, code)
            # Back in its application for the next connection.
            time.sleep(0.2)
            with socket.create_connection(where, timeout=3) as s:
                s.sendall(b"?")
                self.assertEqual(recv_some(s), b"!")

    def test_presets(self):
        # preset, query -> its answer (None: no answer), and how a transfer ends
        cases = [
            ("refuse-product", {"PRNQRY": b"VXS-OTHER", "INTERF*": b"0", "CPNQRY": None}, b"**^"),
            ("refuse-cpu", {"CPNQRY": b"CPU-Z9", "INTERF*": b"0"}, b"**^"),
            ("no-interface", {"PRNQRY": b"VXS-OTHER", "INTERF*": None}, b"**^"),
            ("write-error", {"PRNQRY": None}, b"**!"),
            ("refuse-images", {}, b"**^"),
            ("lost-after-switch", {}, None),
        ]
        for preset, answers, end in cases:
            with self.subTest(preset=preset):
                where = self.run_sim(json.dumps({"preset": preset}))
                with socket.create_connection(where, timeout=3) as s:
                    for code, value in answers.items():
                        got = query(s, code)
                        if value is None:
                            self.assertEqual(got, b"", code)
                        else:
                            self.assertEqual(got, b"\x02\x010000#" + code[:6].encode() + value + b"\x06;\x03")
                    s.sendall(b"?")
                    self.assertEqual(recv_some(s), b"!")
                    s.sendall(UPDATE)
                    self.assertEqual(recv_some(s), b"\x06")
                    s.sendall(b"?")
                    if end is None:
                        self.assertEqual(quiet(s, 0.5), b"")
                        continue
                    self.assertEqual(recv_some(s), b"<")
                    self.assertEqual(send_block(s, "kern", bytes(range(256)) * 5), end)
        # The script the refusing reader hands over: hex text of Lua that returns 0.
        where = self.run_sim('{"preset": "refuse-images"}')
        with socket.create_connection(where, timeout=3) as s:
            answer = query(s, "FWULUA")
        script = bytes.fromhex(answer[13:-3].decode()).decode()
        self.assertIn("function FirmwareValidation(", script)
        self.assertIn("return 0", script)

    def test_raw_answers_prefix_echo_and_unknown_preset(self):
        where = self.run_sim(json.dumps({"preset": "refuse-product", "queries": {"QRYSYS": "VX"},
                                         "raw_queries": {"PRNQRY": "02013030303023505201"}}))
        with socket.create_connection(where, timeout=3) as s:
            self.assertEqual(query(s, "PRNQRY"), bytes.fromhex("02013030303023505201"))
            self.assertEqual(query(s, "QRYSYS", b"@"), b"\x02\x010000@QRYSYSVX\x06;\x03")
            # The preset's own answers stay beside the scenario's.
            self.assertEqual(query(s, "INTERF*"), b"\x02\x010000#INTERF0\x06;\x03")
        proc = start("--tcp", "127.0.0.1:0", scenario='{"preset": "no-such"}')
        out, err = proc.communicate(timeout=5)
        self.assertNotEqual(proc.returncode, 0)
        self.assertIn("refuse-product", err)

    def test_reboot_on_close_only_when_asked(self):
        for scenario, after in (('{"reboot_on_close": true}', b"!"), ("{}", b"<")):
            with self.subTest(scenario=scenario):
                where = self.run_sim(scenario)
                with socket.create_connection(where, timeout=3) as s:
                    s.sendall(UPDATE)
                    self.assertEqual(recv_some(s), b"\x06")
                time.sleep(0.2)
                with socket.create_connection(where, timeout=3) as s:
                    s.sendall(b"?")
                    self.assertEqual(recv_some(s), after)


if __name__ == "__main__":
    unittest.main()
