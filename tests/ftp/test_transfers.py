"""Listings, downloads and uploads: naming, the space guard and the index rows."""
import ftplib
import io
import os
import re
import socket
import subprocess
import threading
import time
import unittest

from ftphelper import HostTestCase, login, send

STAMP = r"\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d-\d{3}"


class TransferTest(HostTestCase):
    def test_stored_names(self):
        ftp = self.connect()
        for name, pattern in [("pic.jpg", STAMP + r"_pic\.jpg"), ("a.b.c.jpg", STAMP + r"_a\.jpg"),
                              ("noext", STAMP + r"_noext\.")]:
            with self.subTest(name=name):
                before = set(self.root_files())
                self.assertTrue(ftp.storbinary("STOR " + name, io.BytesIO(b"data")).startswith("226"))
                new = set(self.root_files()) - before
                self.assertEqual(len(new), 1)
                self.assertRegex(new.pop(), "^" + pattern + "$")
        rows = self.host.ftp_rows()
        self.assertEqual(len(rows), 3)
        for path, stamp in rows:
            self.assertTrue(path.startswith(self.root + "/"), path)
            self.assertTrue(os.path.exists(path))
            self.assertRegex(stamp, r"^\d{14}$")

    def test_stor_into_subfolder_and_missing_folder(self):
        os.makedirs(os.path.join(self.root, "cam"))
        ftp = self.connect()
        ftp.cwd("cam")
        ftp.storbinary("STOR x.bmp", io.BytesIO(b"1"))
        self.assertEqual(len(self.root_files("cam")), 1)
        with self.assertRaises(ftplib.error_temp) as e:
            ftp.storbinary("STOR nosuch/x.bmp", io.BytesIO(b"1"))
        self.assertTrue(str(e.exception).startswith("451 Requested action aborted: local error"))
        self.assertEqual(len(self.host.ftp_rows()), 1)  # the failed open left no row

    def test_parallel_stors_of_one_name_keep_every_file(self):
        def upload():
            f = ftplib.FTP()
            f.connect("127.0.0.1", self.host.port, timeout=20)
            f.login("quorbix", "tovek")
            f.storbinary("STOR same.jpg", io.BytesIO(b"x" * 1000))
            f.quit()
        threads = [threading.Thread(target=upload) for _ in range(20)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(len(self.root_files()), 20)
        rows = self.host.ftp_rows()
        self.assertEqual(len(rows), 20)
        self.assertEqual(len({r[0] for r in rows}), 20)

    def test_transfer_without_data_connection(self):
        s, f = self.raw()
        login(s, f)
        for line in ["LIST", "NLST", "RETR x", "STOR y.jpg", "APPE z"]:
            with self.subTest(line=line):
                self.assertEqual(send(s, f, line), "425 Can't open data connection.")
        self.assertEqual(self.root_files(), [])
        self.assertEqual(self.host.ftp_rows(), [])

    def test_second_transfer_after_one_pasv(self):
        with open(os.path.join(self.root, "f.txt"), "wb") as fh:
            fh.write(b"abc")
        ftp = self.connect()
        ftp.sendcmd("TYPE I")
        conn = ftp.transfercmd("RETR f.txt")
        self.assertEqual(conn.recv(10), b"abc")
        conn.close()
        self.assertTrue(ftp.voidresp().startswith("226"))
        self.assertEqual(ftp.sendcmd("NOOP")[:3], "200")
        with self.assertRaises(ftplib.error_temp) as e:
            ftp.sendcmd("RETR f.txt")
        self.assertEqual(str(e.exception), "425 Can't open data connection.")

    def test_small_transfer_reply_does_not_wait_for_delayed_ack(self):
        # The 226 follows the 150 within a millisecond for a small file; held back behind the
        # unacknowledged 150, it waits for the client's delayed ACK (40 ms) on every transfer.
        with open(os.path.join(self.root, "small.bin"), "wb") as fh:
            fh.write(b"abc")
        ftp = self.connect()
        ftp.sendcmd("TYPE I")
        for name, transfer in [("RETR", lambda: ftp.retrbinary("RETR small.bin", lambda b: None)),
                               ("STOR", lambda: ftp.storbinary("STOR up.jpg", io.BytesIO(b"abc")))]:
            with self.subTest(command=name):
                times = []
                for _ in range(10):
                    t = time.perf_counter()
                    self.assertTrue(transfer().startswith("226"))
                    times.append(time.perf_counter() - t)
                # The quickest of ten: a busy machine slows some, the held reply slows all.
                self.assertLess(min(times), 0.030, ["%.1f ms" % (x * 1000) for x in times])

    def test_large_download_whole_and_in_order(self):
        # Larger than any socket buffer, so the sender waits for the reader many times; random
        # bytes without a period, so a skipped or repeated piece shows.
        data = os.urandom(6 * 1024 * 1024 + 5)
        with open(os.path.join(self.root, "large.bin"), "wb") as fh:
            fh.write(data)
        ftp = self.connect()
        for rest in (0, 123457):
            with self.subTest(rest=rest):
                out = io.BytesIO()
                reply = ftp.retrbinary("RETR large.bin", out.write, blocksize=7919, rest=rest or None)
                self.assertTrue(reply.startswith("226"), reply)
                self.assertEqual(out.getvalue(), data[rest:])

    def test_large_upload_whole_and_in_order(self):
        # Many times the server's read block, sent in odd pieces: the server stops and resumes
        # reading the socket many times, and a lost, repeated or reordered piece shows.
        data = os.urandom(6 * 1024 * 1024 + 5)
        ftp = self.connect()
        reply = ftp.storbinary("STOR large.jpg", io.BytesIO(data), blocksize=7919)
        self.assertTrue(reply.startswith("226"), reply)
        stored = [n for n in self.root_files() if n.endswith("large.jpg")]
        self.assertEqual(len(stored), 1, self.root_files())
        with open(os.path.join(self.root, stored[0]), "rb") as fh:
            self.assertEqual(fh.read(), data)

    def test_rest_offsets(self):
        data = bytes(range(256)) * 20
        with open(os.path.join(self.root, "blob.bin"), "wb") as fh:
            fh.write(data)
        ftp = self.connect()
        out = io.BytesIO()
        ftp.retrbinary("RETR blob.bin", out.write, rest=1000)
        self.assertEqual(out.getvalue(), data[1000:])
        # REST, a refused command, then RETR: the refused line is not the last line.
        s, f = self.raw()
        self.assertEqual(send(s, f, "USER quorbix")[:3], "331")
        self.assertEqual(send(s, f, "PASS tovek")[:3], "230")
        # STOR after REST would start a new file behind a hole: refused, nothing written.
        self.assertEqual(send(s, f, "PASV")[:3], "227")
        self.assertEqual(send(s, f, "REST 1000")[:3], "350")
        self.assertEqual(send(s, f, "STOR new.jpg"), "550 Requested action not taken; file unavailable.")
        self.assertEqual(self.root_files(), ["blob.bin"])

    def test_appe_appends_and_indexes_the_created_file(self):
        ftp = self.connect()
        ftp.storbinary("APPE log.txt", io.BytesIO(b"one,"))
        ftp.storbinary("APPE log.txt", io.BytesIO(b"two"))
        with open(os.path.join(self.root, "log.txt"), "rb") as fh:
            self.assertEqual(fh.read(), b"one,two")
        rows = self.host.ftp_rows()
        self.assertEqual([r[0] for r in rows], [os.path.join(self.root, "log.txt")])

    def test_listing_lines(self):
        path = os.path.join(self.root, "f1234.bin")
        with open(path, "wb") as fh:
            fh.write(b"z" * 1234)
        old = os.path.join(self.root, "old.txt")
        open(old, "wb").close()
        os.utime(old, (time.mktime((2001, 3, 4, 5, 6, 7, 0, 0, -1)),) * 2)
        os.makedirs(os.path.join(self.root, "Dir"))
        ftp = self.connect()
        lines = []
        ftp.retrlines("LIST", lines.append)
        names = [l.split()[-1] for l in lines]
        self.assertEqual(names, [".", "..", "Dir", "f1234.bin", "old.txt"])
        line = [l for l in lines if l.endswith("f1234.bin")][0]
        self.assertRegex(line, r"^-rw-r--r-- +\S+ +\S+ +1234 [A-Z][a-z]{2} \d\d \d\d:\d\d f1234\.bin$")
        self.assertEqual(line[32:47], " " + "1234".rjust(14))
        self.assertIn("Mar 04  2001 old.txt", [l for l in lines if l.endswith("old.txt")][0])
        self.assertTrue([l for l in lines if l.endswith("Dir")][0].startswith("d"))
        lines = []
        ftp.retrlines("LIST f1234.bin", lines.append)
        self.assertEqual(len(lines), 1)
        lines = []
        ftp.retrlines("LIST -L", lines.append)
        self.assertEqual(len(lines), 5)
        self.assertEqual(sorted(ftp.nlst()), [".", "..", "Dir", "f1234.bin", "old.txt"])
        with self.assertRaises(ftplib.error_temp) as e:
            ftp.retrlines("LIST -la", lines.append)
        self.assertTrue(str(e.exception).startswith("425 File or directory is not readable"))

    def test_large_listing_in_batches(self):
        for i in range(250):
            open(os.path.join(self.root, "f%03d" % i), "wb").close()
        ftp = self.connect()
        self.assertEqual(len(ftp.nlst()), 252)

    def test_pasv_cuts_running_download(self):
        with open(os.path.join(self.root, "big.bin"), "wb") as fh:
            fh.write(b"\0" * (32 * 1024 * 1024))
        ftp = self.connect()
        ftp.sendcmd("TYPE I")
        conn = ftp.transfercmd("RETR big.bin")
        conn.recv(1000)
        ftp.putcmd("PASV")
        with self.assertRaises(ftplib.error_perm) as e:  # the cut transfer answers first
            ftp.getresp()
        self.assertEqual(str(e.exception), "550 Requested action not taken; file unavailable.")
        self.assertTrue(ftp.getresp().startswith("227"))
        conn.close()

    def test_space_guard(self):
        for strategy, refused in [("0", True), ("1", False)]:
            with self.subTest(strategy=strategy):
                self.restart_host(["--free-bytes", str(512 * 1024 * 1024), "--reserve-choice", "0",
                                   "--image-strategy", strategy])
                ftp = self.connect()
                before = self.root_files()
                if refused:
                    for cmd in ("STOR g.jpg", "APPE g.jpg"):
                        with self.assertRaises(ftplib.error_perm) as e:
                            ftp.storbinary(cmd, io.BytesIO(b"x"))
                        self.assertEqual(str(e.exception), "550 Insufficient disk space; cannot write files.")
                    self.assertEqual(self.root_files(), before)
                else:
                    ftp.storbinary("STOR g.jpg", io.BytesIO(b"x"))
                    self.assertEqual(len(self.root_files()), len(before) + 1)

    def test_write_failure_gives_451_and_no_row(self):
        self.restart_host(["--fsize-limit", str(64 * 1024)])
        ftp = self.connect()
        before = self.root_files()
        ftp.sendcmd("TYPE I")
        conn = ftp.transfercmd("STOR big.jpg")
        try:
            conn.sendall(b"y" * (1024 * 1024))
        except OSError:
            pass  # the server drops the data connection once a write failed
        conn.close()
        with self.assertRaises(ftplib.error_temp) as e:
            ftp.getresp()
        self.assertEqual(str(e.exception), "451 Requested action aborted. Could not write data to file.")
        self.assertEqual(ftp.sendcmd("NOOP")[:3], "200")
        self.assertEqual(self.host.ftp_rows(), [])
        # Nor is the part written left as if it were the camera's image.
        self.assertEqual(self.root_files(), before)

    def test_rows_survive_kill_after_226(self):
        # Rows of a burst share a transaction; each is committed before its 226, so a host
        # killed outright right after the last 226 has lost none: one client in sequence,
        # then eight at once.
        ftp = self.connect()
        for i in range(10):
            self.assertTrue(ftp.storbinary("STOR seq%d.jpg" % i, io.BytesIO(b"s" * 100)).startswith("226"))
        answers = []

        def upload(n):
            f = ftplib.FTP()
            f.connect("127.0.0.1", self.host.port, timeout=20)
            f.login("quorbix", "tovek")
            for i in range(5):
                answers.append(f.storbinary("STOR burst%d_%d.jpg" % (n, i), io.BytesIO(b"b" * 1000)))
            f.quit()
        threads = [threading.Thread(target=upload, args=(n,)) for n in range(8)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(len(answers), 40)
        self.assertTrue(all(a.startswith("226") for a in answers), answers)
        # The next command is answered only after the upload's row is in.
        self.assertEqual(ftp.sendcmd("NOOP")[:3], "200")
        self.host.proc.kill()
        self.host.proc.wait()
        ftp.close()
        names = sorted(os.path.basename(path) for path, _ in self.host.ftp_rows())
        self.assertEqual(len(names), 50)
        self.assertEqual(len([n for n in names if "_seq" in n]), 10)
        self.assertEqual(len([n for n in names if "_burst" in n]), 40)
        check = subprocess.run(["sqlite3", self.host.db_path, "PRAGMA integrity_check"],
                               capture_output=True, text=True).stdout
        self.assertEqual(check.strip(), "ok")

    def test_index_schema_with_sqlite3_cli(self):
        ftp = self.connect()
        ftp.storbinary("STOR a.jpg", io.BytesIO(b"1"))
        db = self.host.db_path
        schema = subprocess.run(["sqlite3", db, ".schema"], capture_output=True, text=True).stdout
        self.assertIn("CREATE TABLE ImageFilesTable (imageName TEXT NOT NULL,createDateTime TEXT NOT NULL);", schema)
        self.assertIn("CREATE TABLE FtpFilesTable (imageName TEXT NOT NULL,createDateTime TEXT NOT NULL);", schema)
        check = subprocess.run(["sqlite3", db, "PRAGMA integrity_check"], capture_output=True, text=True).stdout
        self.assertEqual(check.strip(), "ok")
        mode = subprocess.run(["sqlite3", db, "PRAGMA journal_mode"], capture_output=True, text=True).stdout
        self.assertEqual(mode.strip(), "wal")
        rows = subprocess.run(["sqlite3", db, "select imageName from FtpFilesTable"],
                              capture_output=True, text=True).stdout.split()
        self.assertEqual(len(rows), 1)
        self.assertRegex(os.path.basename(rows[0]), "^" + STAMP + r"_a\.jpg$")


if __name__ == "__main__":
    unittest.main()
