"""Who may connect: the first-peer rule, the passive port's peer check and PORT targets."""
import io
import os
import re
import socket
import unittest

from ftphelper import HostTestCase, login, send


def pasv_port(reply):
    nums = [int(x) for x in re.search(r"\((\d+(?:,\d+){5})\)", reply).group(1).split(",")]
    return ".".join(map(str, nums[:4])), nums[4] * 256 + nums[5]


class FirstPeerTest(HostTestCase):
    host_args = ["--only-first-peer"]

    def test_second_address_is_refused_without_greeting(self):
        a1 = self.raw()            # the first address seen
        a2 = self.raw()            # the same address may open more connections
        login(*a2)
        s = socket.create_connection(("127.0.0.1", self.host.port), timeout=5,
                                     source_address=("127.0.0.2", 0))
        self.addCleanup(s.close)
        self.assertEqual(s.recv(100), b"")  # closed, no 220
        self.assertEqual(send(*a1, "NOOP"), "530 You must log in first.")


class PeerTest(HostTestCase):
    def test_other_addresses_allowed_without_first_peer_rule(self):
        s, f = self.raw(source="127.0.0.2")
        login(s, f)

    def test_passive_port_accepts_only_the_control_peer(self):
        with open(os.path.join(self.root, "f.txt"), "wb") as fh:
            fh.write(b"payload")
        s, f = self.raw()
        login(s, f)
        host, port = pasv_port(send(s, f, "PASV"))
        self.assertEqual(host, "127.0.0.1")
        rogue = socket.create_connection(("127.0.0.1", port), timeout=5, source_address=("127.0.0.2", 0))
        self.addCleanup(rogue.close)
        self.assertEqual(rogue.recv(10), b"")  # closed by the server
        data = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.addCleanup(data.close)
        self.assertEqual(send(s, f, "RETR f.txt")[:3], "150")
        got = b""
        while True:
            chunk = data.recv(100)
            if not chunk:
                break
            got += chunk
        self.assertEqual(got, b"payload")
        self.assertEqual(f.readline().decode().strip(), "226 Closing data connection.")

    def test_port_must_name_the_control_peer(self):
        s, f = self.raw()
        login(s, f)
        self.assertEqual(send(s, f, "PORT 127,0,0,2,4,1"), "502 Command not implemented.")
        self.assertEqual(send(s, f, "PORT 10,1,2,3,4,1"), "502 Command not implemented.")
        self.assertEqual(send(s, f, "PORT garbage"), "502 Command not implemented.")
        self.assertEqual(send(s, f, "PORT 127,0,0,1,4,1"), "200 Command okay.")

    def test_active_mode_from_second_address(self):
        ftp = self.connect(source="127.0.0.2")
        ftp.set_pasv(False)
        ftp.storbinary("STOR act.jpg", io.BytesIO(b"active"))
        [name] = self.root_files()
        out = io.BytesIO()
        ftp.retrbinary("RETR " + name, out.write)
        self.assertEqual(out.getvalue(), b"active")


if __name__ == "__main__":
    unittest.main()
