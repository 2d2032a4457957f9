"""Everyday clients against the server: curl and lftp."""
import os
import re
import shutil
import subprocess
import unittest

from ftphelper import HostTestCase, PASSWORD, USER

STAMP = r"\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d-\d{3}"


class CurlTest(HostTestCase):
    def make(self, name, data):
        path = os.path.join(self.tmp, name)
        with open(path, "wb") as fh:
            fh.write(data)
        return path

    def test_upload_list_download(self):
        src = self.make("pic.jpg", os.urandom(5000))
        self.curl("-T", src, self.url())
        [name] = self.root_files()
        self.assertRegex(name, "^" + STAMP + r"_pic\.jpg$")
        self.assertEqual(self.curl("-l", self.url()).stdout.decode().split(), [".", "..", name])
        with open(src, "rb") as fh:
            self.assertEqual(self.curl(self.url(name)).stdout, fh.read())
        [(path, stamp)] = self.host.ftp_rows()
        self.assertEqual(path, os.path.join(self.root, name))

    def test_active_mode(self):
        src = self.make("a.bmp", b"A" * 3000)
        self.curl("-P", "127.0.0.1", "-T", src, self.url())
        [name] = self.root_files()
        self.assertEqual(self.curl("-P", "127.0.0.1", self.url(name)).stdout, b"A" * 3000)

    def test_resume_download_with_rest(self):
        data = os.urandom(100000)
        with open(os.path.join(self.root, "r.bin"), "wb") as fh:
            fh.write(data)
        part = self.make("r.bin", data[:40000])
        self.curl("-C", "-", "-o", part, self.url("r.bin"))
        with open(part, "rb") as fh:
            self.assertEqual(fh.read(), data)

    def test_resume_upload_with_size_and_appe(self):
        data = os.urandom(100000)
        with open(os.path.join(self.root, "u.bin"), "wb") as fh:
            fh.write(data[:30000])
        src = self.make("u.bin", data)
        self.curl("-C", "-", "-T", src, self.url("u.bin"))
        with open(os.path.join(self.root, "u.bin"), "rb") as fh:
            self.assertEqual(fh.read(), data)
        self.assertEqual(self.host.ftp_rows(), [])  # APPE onto an existing file: no new row


@unittest.skipUnless(shutil.which("lftp"), "lftp not installed")
class LftpTest(HostTestCase):
    def lftp(self, commands, tls=False):
        settings = "set net:max-retries 1; set net:timeout 10; set ftp:passive-mode true; "
        if tls:
            settings += "set ftp:ssl-force true; set ftp:ssl-protect-data true; set ssl:verify-certificate false; "
        else:
            settings += "set ftp:ssl-allow false; "
        script = settings + "open -u %s,%s ftp://127.0.0.1:%d; %s" % (USER, PASSWORD, self.host.port, commands)
        r = subprocess.run(["lftp", "-c", script], capture_output=True, text=True, timeout=30,
                           env=dict(os.environ, HOME=self.tmp))
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout

    def test_cls_reads_names_sizes_and_dates(self):
        with open(os.path.join(self.root, "img1.jpg"), "wb") as fh:
            fh.write(b"x" * 1234)
        os.makedirs(os.path.join(self.root, "sub"))
        out = self.lftp("cls -l --sort=name")
        line = [l for l in out.splitlines() if "img1.jpg" in l][0]
        self.assertRegex(line, r"1234 +\w{3} +\d+ +\d\d:\d\d +img1\.jpg")
        self.assertTrue(any(l.startswith("d") and l.rstrip().endswith("sub/") or l.rstrip().endswith("sub")
                            for l in out.splitlines()), out)

    def test_forced_tls_transfers_without_stall(self):
        src = os.path.join(self.tmp, "t.jpg")
        with open(src, "wb") as fh:
            fh.write(os.urandom(200000))
        self.lftp("put %s; cls -1" % src, tls=True)
        [name] = self.root_files()
        self.assertRegex(name, "^" + STAMP + r"_t\.jpg$")
        dst = os.path.join(self.tmp, "back.jpg")
        self.lftp("get %s -o %s" % (name, dst), tls=True)
        with open(src, "rb") as a, open(dst, "rb") as b:
            self.assertEqual(a.read(), b.read())


if __name__ == "__main__":
    unittest.main()
