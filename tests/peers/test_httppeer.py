#!/usr/bin/env python3
"""Checks the HTTP peer as the studio's update check uses it: the READY line, the scripted
check replies in order, the package it serves and the JSON line of each request."""

import hashlib
import io
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, "httppeer.py")
CHECK = "/quorbix/v1.0.0/checkUpdate"

SCENARIO = {"replies": [
    {"Version": "V2.04.001.1", "md5": "upper"},
    {"AppName": "quorbix", "md5": "missing", "size": False},
    {"status": 500, "body": "broken"},
    {"delay_ms": 2000, "body": "not json"},
    {"Version": "../x", "extra": {"note": "n"}, "omit": ["code"]},
]}


class HttpPeerTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        path = os.path.join(self.tmp.name, "update.json")
        with open(path, "w") as f:
            json.dump(SCENARIO, f)
        self.proc = subprocess.Popen([sys.executable, PEER, "--host", "127.0.0.9", "--update", path],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        word, kind, where = self.proc.stdout.readline().split()
        self.assertEqual((word, kind), ("READY", "http"))
        self.assertTrue(where.startswith("127.0.0.9:"))
        self.base = "http://" + where
        self.assertEqual(self.proc.stdout.readline().split()[0], "PORT")
        self.assertEqual(self.proc.stdout.readline().split()[0], "OTHER")

    def tearDown(self):
        self.proc.stdin.write("quit\n")
        self.proc.stdin.flush()
        self.assertEqual(self.proc.wait(5), 0)
        self.proc.stdin.close()
        self.proc.stdout.close()
        self.tmp.cleanup()

    def check(self, timeout=5):
        request = urllib.request.Request(self.base + CHECK, method="POST",
                                         data=b'{"AppName":"Quorbix","Version":"V2.03.006.4"}',
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as r:
                return r.status, r.read()
        except urllib.error.HTTPError as e:
            return e.code, e.read()

    def line(self):
        return json.loads(self.proc.stdout.readline())

    def test_scripted_replies_and_package(self):
        status, body = self.check()
        self.assertEqual(status, 200)
        reply = json.loads(body)
        self.assertEqual((reply["code"], reply["AppName"], reply["Version"]), ("0000", "Quorbix", "V2.04.001.1"))
        self.assertEqual(self.line(), {"method": "POST", "path": CHECK, "status": 200,
                                       "body": {"AppName": "Quorbix", "Version": "V2.03.006.4"}})
        with urllib.request.urlopen(reply["Url"], timeout=5) as r:
            package = r.read()
        self.assertEqual(reply["md5"], hashlib.md5(package).hexdigest().upper())
        self.assertEqual(reply["size"], len(package))
        with zipfile.ZipFile(io.BytesIO(package)) as z:
            self.assertEqual(z.namelist(), ["Quorbix/UPDATE-DEMO.txt"])
        self.assertEqual(self.line()["path"], "/pkg/Quorbix_V2.04.001.1.zip")
        with self.assertRaises(urllib.error.HTTPError):
            urllib.request.urlopen(self.base + "/pkg/other.zip", timeout=5)
        self.assertEqual(self.line()["status"], 404)

        reply = json.loads(self.check()[1])
        self.assertEqual(reply["AppName"], "quorbix")
        self.assertNotIn("md5", reply)
        self.assertNotIn("size", reply)
        self.line()
        self.assertEqual(self.check(), (500, b"broken"))
        self.line()
        # Silence first: a client with a shorter time-out gives up.
        started = time.monotonic()
        with self.assertRaises(Exception):
            self.check(timeout=0.2)
        self.assertLess(time.monotonic() - started, 1.0)
        self.line()
        reply = json.loads(self.check()[1])
        self.assertEqual((reply["Version"], reply["note"]), ("../x", "n"))
        self.assertNotIn("code", reply)
        # The last reply repeats.
        self.assertEqual(json.loads(self.check()[1])["Version"], "../x")


class UpdateFaultsTest(unittest.TestCase):
    """Check replies that are no JSON object, and packages that a client must refuse."""

    def serve(self, scenario):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        path = os.path.join(tmp.name, "update.json")
        with open(path, "w") as f:
            json.dump(scenario, f)
        proc = subprocess.Popen([sys.executable, PEER, "--update", path],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (proc.stdin.close(), proc.wait(5), proc.stdout.close()))
        base = "http://" + proc.stdout.readline().split()[2]
        proc.stdout.readline(), proc.stdout.readline()
        return base

    def post(self, base):
        request = urllib.request.Request(base + CHECK, method="POST", data=b'{"AppName":"Quorbix"}',
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=5) as r:
            return r.status, r.headers["Content-Type"], r.read()

    def test_check_replies_that_are_no_json_object(self):
        bodies = ["[]", '"x"', "{", "", "null"]
        base = self.serve({"replies": [{"body": b} for b in bodies]})
        for body in bodies:
            with self.subTest(body=body):
                self.assertEqual(self.post(base), (200, "application/json", body.encode()))

    def test_packages_a_client_must_refuse(self):
        for fault in ("truncated", "garbage", "badcrc"):
            with self.subTest(fault=fault):
                base = self.serve({"package_fault": fault})
                reply = json.loads(self.post(base)[2])
                with urllib.request.urlopen(reply["Url"], timeout=5) as r:
                    package = r.read()
                # Digest and size fit the bytes served: only unpacking finds the fault.
                self.assertEqual((reply["md5"], reply["size"]), (hashlib.md5(package).hexdigest(), len(package)))
                try:
                    with zipfile.ZipFile(io.BytesIO(package)) as z:
                        self.assertIsNotNone(z.testzip())
                except (zipfile.BadZipFile, zlib.error):
                    pass
        # A sound package under a digest that is not its own.
        base = self.serve({"reply": {"md5": "wrong"}})
        reply = json.loads(self.post(base)[2])
        with urllib.request.urlopen(reply["Url"], timeout=5) as r:
            package = r.read()
        self.assertNotEqual(reply["md5"], hashlib.md5(package).hexdigest())
        with zipfile.ZipFile(io.BytesIO(package)) as z:
            self.assertIsNone(z.testzip())

    def test_packages_with_dos_attributes_only_or_unix_modes(self):
        files = {"Quorbix/Quorbix.exe": "program", "Quorbix/lang/zh.qm": "texts", "readme.txt": "r"}
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        listing = os.path.join(tmp.name, "files.json")
        with open(listing, "w") as f:
            json.dump(files, f)
        mkpackage = os.path.join(os.path.dirname(PEER), "mkpackage.py")
        cases = [  # attributes, system made on, mode of a file, of a folder, low bits of a file
            ("dos", 0, 0, 0, 0x20),
            ("unix", 3, 0o100644, 0o40755, 0),
        ]
        for attributes, system, file_mode, folder_mode, low in cases:
            with self.subTest(attributes=attributes):
                base = self.serve({"files": files, "package_attributes": attributes})
                reply = json.loads(self.post(base)[2])
                with urllib.request.urlopen(reply["Url"], timeout=5) as r:
                    package = r.read()
                with zipfile.ZipFile(io.BytesIO(package)) as z:
                    self.assertIsNone(z.testzip())
                    infos = {i.filename: i for i in z.infolist()}
                    self.assertEqual(sorted(infos), ["Quorbix/", "Quorbix/Quorbix.exe", "Quorbix/lang/",
                                                     "Quorbix/lang/zh.qm", "readme.txt"])
                    self.assertEqual(z.read("Quorbix/lang/zh.qm"), b"texts")
                for name, info in infos.items():
                    folder = name.endswith("/")
                    self.assertEqual(info.create_system, system, name)
                    self.assertEqual(info.external_attr >> 16, folder_mode if folder else file_mode, name)
                    self.assertEqual(info.external_attr & 0xFFFF, 0x10 if folder else low, name)
                # The command line writes the same package.
                out = os.path.join(tmp.name, attributes + ".zip")
                made = subprocess.run([sys.executable, mkpackage, "--update-zip", listing, out, attributes],
                                      capture_output=True, text=True, check=True)
                with open(out, "rb") as f:
                    self.assertEqual(f.read(), package)
                self.assertEqual(json.loads(made.stdout)["md5"], reply["md5"])


if __name__ == "__main__":
    unittest.main()
