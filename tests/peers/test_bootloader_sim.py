#!/usr/bin/env python3
"""Checks how the boot-loader simulator starts and ends, as batch upgrades and the studio's
tests run it: any loopback address, the READY forms, a query and a switch over TCP, "quit"."""

import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SIM = os.path.join(HERE, "bootloader_sim.py")
UPBLOCK = bytes.fromhex("7E0000097E7570426C6F636B7EBA")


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


class BootSimStartTest(unittest.TestCase):
    def finish(self, proc):
        proc.stdin.write("quit\n")
        proc.stdin.flush()
        self.assertEqual(proc.wait(timeout=5), 0)
        for f in (proc.stdin, proc.stdout, proc.stderr):
            f.close()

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


if __name__ == "__main__":
    unittest.main()
