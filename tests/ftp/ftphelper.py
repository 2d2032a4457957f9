"""Starts the FTP test host (ftphost) for the client suites and reads the image index."""
import os
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import unittest

HOST = os.environ.get("FTPHOST", "ftphost")
USER = "quorbix"
PASSWORD = "tovek"

# One data folder per run keeps the generated TLS identity, so suites do not pay for an
# RSA key each; suites that test the identity itself make their own.
_shared_data = None


def shared_data_dir():
    global _shared_data
    if _shared_data is None:
        _shared_data = tempfile.mkdtemp(prefix="ftpdata-")
    return _shared_data


class FtpHost:
    def __init__(self, root, data_dir=None, args=(), env=None):
        self.root = root
        self.data_dir = data_dir or shared_data_dir()
        e = dict(os.environ)
        e["VX_DATA_PATH"] = self.data_dir
        e["HOME"] = self.data_dir
        e.setdefault("QT_QPA_PLATFORM", "offscreen")
        if env:
            e.update(env)
        cmd = [HOST, "--listen", "127.0.0.1", "--root", root, "--user", USER,
               "--password", PASSWORD] + list(args)
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=e, text=True)
        line = self.proc.stdout.readline().strip()
        if not line.startswith("PORT "):
            self.stop()
            raise RuntimeError("ftphost did not start: %r" % line)
        self.port = int(line.split()[1])

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except Exception:
                pass

    @property
    def db_path(self):
        return os.path.join(self.data_dir, "ftphost", "database", "imageFileList.db")

    def ftp_rows(self):
        if not os.path.exists(self.db_path):
            return []
        con = sqlite3.connect(self.db_path)
        try:
            return con.execute("select imageName, createDateTime from FtpFilesTable").fetchall()
        finally:
            con.close()


def keep_identity(data_dir):
    """Offers the TLS identity a host generated in data_dir to the later tests of the run."""
    shared = os.path.join(shared_data_dir(), "ftphost", "ssl")
    if not os.path.isdir(shared) and os.path.isdir(os.path.join(data_dir, "ftphost", "ssl")):
        shutil.copytree(os.path.join(data_dir, "ftphost", "ssl"), shared)


class HostTestCase(unittest.TestCase):
    """A fresh root folder and host per test; extra host arguments from host_args."""

    host_args = ()

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="ftptest-")
        self.root = os.path.join(self.tmp, "root")
        os.makedirs(self.root)
        self.data = os.path.join(self.tmp, "data")
        os.makedirs(self.data)
        shared = shared_data_dir()
        # Reuse the generated identity; every test still gets its own index.
        if os.path.isdir(os.path.join(shared, "ftphost", "ssl")):
            shutil.copytree(os.path.join(shared, "ftphost", "ssl"), os.path.join(self.data, "ftphost", "ssl"))
        self.host = self.start_host()

    def start_host(self, args=None, data_dir=None):
        return FtpHost(self.root, data_dir or self.data, list(self.host_args) + list(args or []))

    def restart_host(self, args=None):
        self.host.stop()
        self.host = self.start_host(args)

    def tearDown(self):
        self.host.stop()
        keep_identity(self.data)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def connect(self, tls=False, login=True, source=None):
        import ftplib
        cls = ftplib.FTP_TLS if tls else ftplib.FTP
        kw = {}
        if tls:
            import ssl
            ctx = ssl.create_default_context()
            ctx.check_hostname = False
            ctx.verify_mode = ssl.CERT_NONE
            kw["context"] = ctx
        ftp = cls(timeout=10, **kw)
        ftp.connect("127.0.0.1", self.host.port, source_address=(source, 0) if source else None)
        if login:
            ftp.login(USER, PASSWORD)
        self.addCleanup(_close, ftp)
        return ftp

    def raw(self, source=None):
        """A plain socket on the control port, for byte-exact exchanges."""
        import socket
        s = socket.create_connection(("127.0.0.1", self.host.port), timeout=10,
                                     source_address=(source, 0) if source else None)
        self.addCleanup(s.close)
        f = s.makefile("rb")
        self.addCleanup(f.close)
        greeting = f.readline()
        self.assertTrue(greeting.startswith(b"220"), greeting)
        return s, f

    def curl(self, *args, check=True):
        cmd = ["curl", "-sS", "--max-time", "20", "--user", "%s:%s" % (USER, PASSWORD)] + list(args)
        r = subprocess.run(cmd, capture_output=True, timeout=30)
        if check and r.returncode != 0:
            self.fail("curl %s failed (%d): %s" % (args, r.returncode, r.stderr.decode()))
        return r

    def url(self, path=""):
        return "ftp://127.0.0.1:%d/%s" % (self.host.port, path)

    def root_files(self, sub=""):
        return sorted(os.listdir(os.path.join(self.root, sub)))


def _close(ftp):
    try:
        ftp.close()
    except Exception:
        pass


def send(sock, f, line):
    """Sends one command line and returns the reply line."""
    if isinstance(line, str):
        line = line.encode()
    sock.sendall(line + b"\r\n")
    return f.readline().decode(errors="replace").rstrip("\r\n")


def login(sock, f):
    assert send(sock, f, "USER " + USER).startswith("331")
    assert send(sock, f, "PASS " + PASSWORD).startswith("230")
