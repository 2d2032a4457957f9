"""Path mapping: every FTP path stays inside the root, symbolic links included."""
import io
import os
import unittest

from ftphelper import HostTestCase, login, send

UNAVAILABLE = "550 Requested action not taken; file unavailable."
DONE = "250 Requested file action okay, completed."


class PathTest(HostTestCase):
    def setUp(self):
        super().setUp()
        os.makedirs(os.path.join(self.root, "a", "b"))
        with open(os.path.join(self.root, "a", "f.txt"), "wb") as fh:
            fh.write(b"inside")
        self.outside = os.path.join(self.tmp, "outside")
        os.makedirs(self.outside)
        with open(os.path.join(self.outside, "secret.txt"), "wb") as fh:
            fh.write(b"secret")
        os.symlink(self.outside, os.path.join(self.root, "outdir"))
        os.symlink(os.path.join(self.outside, "secret.txt"), os.path.join(self.root, "outfile"))
        os.symlink(os.path.join(self.outside, "nothing.txt"), os.path.join(self.root, "dangling"))
        os.symlink(os.path.join(self.root, "a"), os.path.join(self.root, "inlink"))
        self.outside_before = self.snapshot(self.outside)

    def snapshot(self, folder):
        out = {}
        for dirpath, dirs, files in os.walk(folder):
            for n in dirs + files:
                p = os.path.join(dirpath, n)
                out[p] = os.path.getsize(p) if os.path.isfile(p) else None
        return out

    def tearDown(self):
        self.assertEqual(self.snapshot(self.outside), self.outside_before, "outside changed")
        super().tearDown()

    def session(self):
        s, f = self.raw()
        login(s, f)
        return s, f

    def test_cwd_and_pwd(self):
        s, f = self.session()
        for line, reply, pwd in [
            ("CWD a", DONE, "/a"),
            ("CWD b", DONE, "/a/b"),
            ("CWD ../..", DONE, "/"),
            ("CWD ../../..", DONE, "/"),          # more ".." than folders stays at the root
            ("CWD a\\b", DONE, "/a/b"),            # backslashes separate like slashes
            ("CWD /../../a", DONE, "/a"),
            ("CDUP", DONE, "/"),
            ("CWD missing", UNAVAILABLE, "/"),
            ("CWD a/f.txt", UNAVAILABLE, "/"),     # a file is no folder
            ("CWD outdir", UNAVAILABLE, "/"),      # link to a folder outside
            ("CWD inlink", DONE, "/inlink"),       # link inside the root is fine
        ]:
            with self.subTest(line=line):
                self.assertEqual(send(s, f, line), reply)
                self.assertEqual(send(s, f, "PWD"), '257 "%s"' % pwd)

    def test_mapped_paths_never_leave_root(self):
        ftp = self.connect()
        self.assertEqual(ftp.sendcmd("SIZE ../../../a/f.txt"), "213 6")
        self.assertEqual(ftp.sendcmd("SIZE \\a\\f.txt"), "213 6")
        self.assertEqual(ftp.sendcmd("SIZE /../../a/f.txt"), "213 6")
        out = io.BytesIO()
        ftp.retrbinary("RETR ../../../../a/f.txt", out.write)
        self.assertEqual(out.getvalue(), b"inside")

    def test_every_command_refuses_links_out(self):
        s, f = self.session()
        refusals = [
            ("CWD outdir", UNAVAILABLE), ("SIZE outfile", UNAVAILABLE), ("SIZE outdir/secret.txt", UNAVAILABLE),
            ("MKD outdir/new", UNAVAILABLE), ("RMD outdir", UNAVAILABLE), ("DELE outfile", UNAVAILABLE),
            ("DELE outdir/secret.txt", UNAVAILABLE), ("RNFR outdir/secret.txt", UNAVAILABLE),
            ("RNFR a/f.txt", "350 Requested file action pending further information."),
            ("RNTO outdir/moved.txt", UNAVAILABLE), ("STOR outdir/x.jpg", UNAVAILABLE),
            ("APPE outfile", UNAVAILABLE), ("APPE dangling", UNAVAILABLE),
        ]
        for line, reply in refusals:
            with self.subTest(line=line):
                self.assertEqual(send(s, f, line), reply)
        self.assertTrue(os.path.islink(os.path.join(self.root, "outfile")))

    def test_transfers_refuse_links_out(self):
        import ftplib
        ftp = self.connect()
        with self.assertRaises(ftplib.error_perm) as e:
            ftp.retrbinary("RETR outfile", lambda b: None)
        self.assertTrue(str(e.exception).startswith("550"))
        with self.assertRaises(ftplib.error_temp) as e:
            ftp.retrlines("LIST outdir", lambda l: None)
        self.assertTrue(str(e.exception).startswith("425"))
        with self.assertRaises(ftplib.error_temp):
            ftp.retrlines("NLST outdir", lambda l: None)
        with self.assertRaises(ftplib.error_perm):
            ftp.storbinary("APPE outdir/new.txt", io.BytesIO(b"x"))

    def test_control_characters_in_paths(self):
        s, f = self.session()
        for line in [b"SIZE a/f\x01.txt", b"MKD x\x00y", b"CWD a\x7f", b"DELE a/f.txt\x1b"]:
            with self.subTest(line=line):
                self.assertEqual(send(s, f, line), UNAVAILABLE)
        self.assertTrue(os.path.exists(os.path.join(self.root, "a", "f.txt")))

    def test_mkd_rmd_dele_rename(self):
        s, f = self.session()
        self.assertEqual(send(s, f, "MKD new"), '257 "/new" created.')
        self.assertEqual(send(s, f, "CWD a"), DONE)
        self.assertEqual(send(s, f, "MKD ../x\\y"), UNAVAILABLE)  # one level only
        self.assertEqual(send(s, f, "MKD c"), '257 "/a/c" created.')
        self.assertEqual(send(s, f, "MKD c"), UNAVAILABLE)
        self.assertEqual(send(s, f, "RMD c"), DONE)
        self.assertEqual(send(s, f, "RMD b/../../a"), UNAVAILABLE)  # not empty
        self.assertEqual(send(s, f, "RNTO x"), UNAVAILABLE)          # without RNFR
        self.assertEqual(send(s, f, "RNFR f.txt")[:3], "350")
        self.assertEqual(send(s, f, "RNTO /new/g.txt"), DONE)
        self.assertTrue(os.path.exists(os.path.join(self.root, "new", "g.txt")))
        self.assertEqual(send(s, f, "SIZE /new/g.txt"), "213 6")
        self.assertEqual(send(s, f, "SIZE /new"), UNAVAILABLE)
        self.assertEqual(send(s, f, "SIZE nothing"), UNAVAILABLE)
        self.assertEqual(send(s, f, "DELE /new/g.txt"), DONE)
        self.assertEqual(send(s, f, "DELE /new/g.txt"), UNAVAILABLE)
        self.assertEqual(send(s, f, "RMD /"), UNAVAILABLE)


if __name__ == "__main__":
    unittest.main()
