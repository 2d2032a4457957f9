"""Explicit TLS: the per-installation identity, AUTH TLS and protected data channels."""
import concurrent.futures
import io
import os
import socket
import ssl
import stat
import subprocess
import tempfile
import unittest

from ftphelper import FtpHost, HostTestCase, PASSWORD, USER, keep_identity, send


def no_verify():
    ctx = ssl.create_default_context()
    ctx.check_hostname = False
    ctx.verify_mode = ssl.CERT_NONE
    return ctx


def fingerprint_of_file(path):
    out = subprocess.run(["openssl", "x509", "-in", path, "-noout", "-fingerprint", "-sha256"],
                         capture_output=True, text=True, check=True).stdout
    return out.strip().split("=", 1)[1]


def served_fingerprint(port):
    # A ceiling, not a wait: the first AUTH TLS waits for the key, seconds on a loaded machine.
    r = subprocess.run(["openssl", "s_client", "-starttls", "ftp", "-connect", "127.0.0.1:%d" % port],
                       input="", capture_output=True, text=True, timeout=60)
    pem = r.stdout[r.stdout.index("-----BEGIN CERTIFICATE-----"):r.stdout.index("-----END CERTIFICATE-----") + 25]
    fp = subprocess.run(["openssl", "x509", "-noout", "-fingerprint", "-sha256", "-subject"],
                        input=pem, capture_output=True, text=True, check=True).stdout
    lines = fp.strip().splitlines()
    return lines[0].split("=", 1)[1], lines[1]


class IdentityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # One key pair of the user's own for the tests that hand the host PEM files.
        cls.own = tempfile.mkdtemp(prefix="ftptls-own-")
        cls.own_key = os.path.join(cls.own, "own-key.pem")
        cls.own_cert = os.path.join(cls.own, "own-cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", cls.own_key,
                        "-out", cls.own_cert, "-days", "1", "-subj", "/CN=own.example"],
                       capture_output=True, check=True)

    @classmethod
    def tearDownClass(cls):
        import shutil
        shutil.rmtree(cls.own, ignore_errors=True)

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="ftptls-")
        self.root = os.path.join(self.tmp, "root")
        os.makedirs(self.root)

    def tearDown(self):
        import shutil
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_generated_pair_is_private_kept_and_per_installation(self):
        # Two installations generate their pairs side by side: each generation is seconds.
        def first_start(name):
            data = os.path.join(self.tmp, name)
            host = FtpHost(self.root, data)
            try:
                return data, served_fingerprint(host.port)
            finally:
                host.stop()
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            started = list(pool.map(first_start, ("one", "two")))
        prints = []
        for data, (fp, subject) in started:
            ssl_dir = os.path.join(data, "ftphost", "ssl")
            key = os.path.join(ssl_dir, "ftp-key.pem")
            cert = os.path.join(ssl_dir, "ftp-cert.pem")
            self.assertEqual(stat.S_IMODE(os.stat(ssl_dir).st_mode), 0o700)
            self.assertEqual(stat.S_IMODE(os.stat(key).st_mode), 0o600)
            self.assertEqual(stat.S_IMODE(os.stat(cert).st_mode), 0o600)
            with open(key) as fh:
                self.assertIn("ENCRYPTED PRIVATE KEY", fh.read())
            self.assertIn("CN = localhost", subject)
            self.assertEqual(fp, fingerprint_of_file(cert))
            text = subprocess.run(["openssl", "x509", "-in", cert, "-noout", "-text"],
                                  capture_output=True, text=True).stdout
            self.assertIn("DNS:localhost", text)
            self.assertIn("IP Address:127.0.0.1", text)
            self.assertIn("Public-Key: (3072 bit)", text)
            # A restart keeps the pair.
            host = FtpHost(self.root, data)
            try:
                self.assertEqual(served_fingerprint(host.port)[0], fp)
            finally:
                host.stop()
            prints.append(fp)
        self.assertNotEqual(prints[0], prints[1])
        # The session tests below serve this pair instead of generating one more.
        keep_identity(started[0][0])

    def test_unusable_key_refuses_auth_tls(self):
        bad_key = os.path.join(self.tmp, "bad-key.pem")
        with open(bad_key, "w") as fh:
            fh.write("-----BEGIN PRIVATE KEY-----\nnot a key\n-----END PRIVATE KEY-----\n")
        cert = self.own_cert
        host = FtpHost(self.root, os.path.join(self.tmp, "data"), ["--tls-key", bad_key, "--tls-cert", cert])
        try:
            s = socket.create_connection(("127.0.0.1", host.port), timeout=10)
            f = s.makefile("rb")
            f.readline()
            self.assertEqual(send(s, f, "AUTH TLS"), "431 Unable to accept security mechanism.")
            # The connection stays plain and usable.
            self.assertEqual(send(s, f, "USER " + USER)[:3], "331")
            self.assertEqual(send(s, f, "PASS " + PASSWORD)[:3], "230")
            s.close()
        finally:
            host.stop()

    def test_users_own_pem_files(self):
        key, cert = self.own_key, self.own_cert
        data = os.path.join(self.tmp, "data")
        host = FtpHost(self.root, data, ["--tls-key", key, "--tls-cert", cert])
        try:
            fp, subject = served_fingerprint(host.port)
        finally:
            host.stop()
        self.assertEqual(fp, fingerprint_of_file(cert))
        self.assertIn("own.example", subject)
        self.assertFalse(os.path.exists(os.path.join(data, "ftphost", "ssl", "ftp-key.pem")))


class TlsSessionTest(HostTestCase):
    def test_protected_transfers_both_modes(self):
        ftp = self.connect(tls=True)
        ftp.prot_p()
        # Larger than the server's read block: an upload is taken in several pieces.
        payload = os.urandom(3 * 1024 * 1024 + 7)
        for passive in (True, False):
            with self.subTest(passive=passive):
                ftp.set_pasv(passive)
                self.assertTrue(ftp.storbinary("STOR p.bin", io.BytesIO(payload)).startswith("226"))
                name = sorted(n for n in ftp.nlst() if n.endswith("_p.bin"))[-1]
                out = io.BytesIO()
                self.assertTrue(ftp.retrbinary("RETR " + name, out.write).startswith("226"))
                self.assertEqual(out.getvalue(), payload)
                lines = []
                ftp.retrlines("LIST", lines.append)
                self.assertTrue(any(l.endswith(name) for l in lines))
        ftp.prot_c()
        self.assertEqual(len(ftp.nlst()), 4)
        self.assertEqual(len(self.host.ftp_rows()), 2)

    def test_plain_still_works(self):
        ftp = self.connect()
        ftp.storbinary("STOR plain.jpg", io.BytesIO(b"p"))
        self.assertEqual(len(self.root_files()), 1)

    def test_curl_ssl_reqd(self):
        src = os.path.join(self.tmp, "pic.jpg")
        with open(src, "wb") as fh:
            fh.write(os.urandom(70000))
        self.curl("--ssl-reqd", "-k", "-T", src, self.url())
        [name] = self.root_files()
        out = self.curl("--ssl-reqd", "-k", self.url(name)).stdout
        with open(src, "rb") as fh:
            self.assertEqual(out, fh.read())
        listing = self.curl("--ssl-reqd", "-k", "-l", self.url()).stdout.decode().split()
        self.assertIn(name, listing)

    def test_plaintext_after_auth_tls_is_dropped(self):
        s, f = self.raw()
        s.sendall(b"AUTH TLS\r\nUSER " + USER.encode() + b"\r\n")
        self.assertEqual(f.readline(), b"234 Initializing SSL connection.\r\n")
        t = no_verify().wrap_socket(s)
        tf = t.makefile("rb")
        # The injected USER never counted: PASS has no USER before it.
        self.assertEqual(send(t, tf, "PASS " + PASSWORD), "530 User name or password was incorrect.")
        self.assertEqual(send(t, tf, "USER " + USER)[:3], "331")
        self.assertEqual(send(t, tf, "PASS " + PASSWORD), "230 You are logged in.")
        tf.close()
        t.close()

    def test_auth_arguments(self):
        s, f = self.raw()
        self.assertEqual(send(s, f, "AUTH SSL"), "502 Command not implemented.")
        self.assertEqual(send(s, f, "auth tls"), "234 Initializing SSL connection.")
        t = no_verify().wrap_socket(s)
        tf = t.makefile("rb")
        self.assertEqual(send(t, tf, "NOOP"), "530 You must log in first.")
        tf.close()
        t.close()


if __name__ == "__main__":
    unittest.main()
