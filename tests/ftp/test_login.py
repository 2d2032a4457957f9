"""Login, the gates before it and the control-line rules."""
import socket
import unittest

from ftphelper import HostTestCase, PASSWORD, USER, login, send


class LoginTest(HostTestCase):
    def test_login_sequences(self):
        cases = [
            # (lines, expected reply code of the last line)
            (["USER " + USER, "PASS " + PASSWORD], "230"),
            (["PASS " + PASSWORD], "530"),                       # PASS first
            (["USER " + USER.upper(), "PASS " + PASSWORD], "530"),  # user name is case-sensitive
            (["USER " + USER, "PASS " + PASSWORD.upper()], "530"),  # password too
            (["user " + USER, "pass " + PASSWORD], "230"),       # command words are not
            (["UsEr " + USER, "PaSs " + PASSWORD], "230"),
            (["USER " + USER, "XPWD", "PASS " + PASSWORD], "530"),  # XPWD ran (502) and became last
        ]
        for lines, code in cases:
            with self.subTest(lines=lines):
                s, f = self.raw()
                for line in lines:
                    r = send(s, f, line)
                self.assertTrue(r.startswith(code), (lines, r))

    def test_refused_command_does_not_become_last_line(self):
        # NOOP before login is refused by the gate and so does not sit between USER and PASS.
        s, f = self.raw()
        self.assertEqual(send(s, f, "USER " + USER)[:3], "331")
        self.assertEqual(send(s, f, "NOOP"), "530 You must log in first.")
        self.assertEqual(send(s, f, "PASS " + PASSWORD), "230 You are logged in.")

    def test_gates_before_login(self):
        s, f = self.raw()
        for word in ["PWD", "CWD /", "TYPE I", "PASV", "LIST", "RETR x", "REST 5", "NLST", "SIZE x",
                     "SYST", "PROT P", "CDUP", "OPTS UTF8 ON", "PBSZ 0", "NOOP", "STOR x", "MKD x",
                     "RMD x", "DELE x", "RNFR x", "RNTO x", "APPE x", "PORT 127,0,0,1,4,1"]:
            with self.subTest(word=word):
                self.assertEqual(send(s, f, word), "530 You must log in first.")
        self.assertEqual(send(s, f, "XPWD"), "502 Command not implemented.")
        self.assertEqual(send(s, f, ""), "502 Command not implemented.")

    def test_after_login(self):
        s, f = self.raw()
        login(s, f)
        for line, reply in [("SYST", "215 UNIX"), ("NOOP", "200 Command okay."),
                            ("PWD", '257 "/"'), ("TYPE A", "200 Command okay."),
                            ("OPTS UTF8 ON", "200 Command okay."), ("OPTS MLST x", "502 Command not implemented."),
                            ("PBSZ 0", "200 Command okay."), ("PBSZ 5", "502 Command not implemented."),
                            ("PROT C", "200 Command okay."), ("PROT S", "502 Command not implemented."),
                            ("XPWD", "502 Command not implemented."), ("", "502 Command not implemented."),
                            ("AUTH SSL", "502 Command not implemented."),
                            ("CDUP", "250 Requested file action okay, completed."),
                            ("PWD", '257 "/"')]:
            with self.subTest(line=line):
                self.assertEqual(send(s, f, line), reply)

    def test_feat_lists_tls(self):
        s, f = self.raw()
        s.sendall(b"FEAT\r\n")
        lines = [f.readline() for _ in range(6)]
        self.assertEqual(lines, [b"211-Features:\r\n", b" UTF8\r\n", b" AUTH TLS\r\n", b" PBSZ\r\n",
                                 b" PROT\r\n", b"211 End\r\n"])

    def test_line_over_8k_closes(self):
        s, f = self.raw()
        s.sendall(b"USER " + b"u" * (9 * 1024) + b"\r\n")
        self.assertEqual(f.readline(), b"500 Command line too long.\r\n")
        self.assertEqual(f.readline(), b"")  # closed

    def test_line_of_8k_is_accepted(self):
        s, f = self.raw()
        self.assertEqual(send(s, f, "NOOP " + "x" * (8192 - 5)), "530 You must log in first.")

    def test_pipelined_lines_all_answered_in_order(self):
        s, f = self.raw()
        s.sendall(("USER %s\r\nPASS %s\r\n" % (USER, PASSWORD) + "NOOP\r\n" * 50 + "PWD\r\n").encode())
        replies = [f.readline() for _ in range(53)]
        self.assertTrue(replies[1].startswith(b"230"))
        self.assertEqual(replies[2:52], [b"200 Command okay.\r\n"] * 50)
        self.assertEqual(replies[52], b'257 "/"\r\n')

    def test_quit(self):
        s, f = self.raw()
        self.assertEqual(send(s, f, "QUIT"), "221 Quitting...")
        self.assertEqual(f.readline(), b"")


class ReadOnlyTest(HostTestCase):
    host_args = ["--read-only"]

    def test_changes_refused(self):
        s, f = self.raw()
        login(s, f)
        for line in ["STOR a", "MKD a", "RMD a", "DELE a", "RNFR a", "RNTO b", "APPE a"]:
            with self.subTest(line=line):
                self.assertEqual(send(s, f, line), "550 Can't do that in read-only mode.")
        self.assertEqual(self.root_files(), [])


if __name__ == "__main__":
    unittest.main()
