#!/usr/bin/env python3
"""The demo launcher on data/demo/peers.json: every peer starts on loopback and says READY,
the studio's environment is handed over, the peers answer however much they have said, a
studio that starts itself again keeps them, and none is left running after the stop."""

import json
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAUNCHER = os.path.join(ROOT, "scripts", "demo_peers.py")
PEERS = os.path.join(ROOT, "data", "demo", "peers.json")


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A zombie is gone for our purpose.
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def hold(peers_file):
    # A discovery port of its own: the default one is shared with every other run here.
    proc = subprocess.Popen([sys.executable, LAUNCHER, "--peers", peers_file, "--hold",
                             "--discovery-port", "0"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    peers, env = {}, {}
    for line in proc.stdout:
        word, _, rest = line.strip().partition(" ")
        if word == "PEER":
            name, pid, ready = rest.split(" ", 2)
            peers[name] = (int(pid), ready)
        elif word in ("ENV", "SETTING"):
            key, _, value = rest.partition("=")
            env[key if word == "ENV" else "setting " + key] = value
        elif word == "READY":
            break
    proc.stdout.close()
    return proc, peers, env


def children(pid, program):
    """The launcher's own running peers of one program: never another run's on this machine."""
    found = subprocess.run(["pgrep", "-P", str(pid), "-f", program], capture_output=True, text=True)
    return found.stdout.split()


def release(proc):
    """Ends a held launcher the way a user does; its exit code."""
    proc.stdin.write("quit\n")
    proc.stdin.flush()
    rc = proc.wait(timeout=10)
    proc.stdin.close()
    proc.stderr.close()
    return rc


def scan(port, answers, expected, timeout=3.0):
    """One discovery scan to the announcer; the serial numbers of the answers that came."""
    body = ("Answer Port=%d;" % answers.getsockname()[1]).encode()
    answers.sendto(b"VXSCAN\x10\x30" + struct.pack(">I", len(body)) + body, ("127.0.0.1", port))
    seen = set()
    deadline = time.monotonic() + timeout
    while len(seen) < expected and time.monotonic() < deadline:
        ready, _, _ = select.select([answers], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        data = answers.recv(65536)
        found = re.search(rb"Serial Number=([^;]*);", data)
        if found:
            seen.add(found.group(1).decode())
    return seen


def exchange7(sock, command, payload=b""):
    """One length-prefixed (0x7E 0x07) request; the answer's value for the command, status
    byte included."""
    body = b"#" + command.encode() + payload + b";"
    sock.sendall(b"\x7e\x07" + struct.pack("<I", len(body) + 1) + body + b"\x03")
    reply = b""
    while len(reply) < 6 or len(reply) < 6 + struct.unpack("<I", reply[2:6])[0]:
        chunk = sock.recv(65536)
        if not chunk:
            break
        reply += chunk
    text = reply[6:6 + struct.unpack("<I", reply[2:6])[0]]
    start = text.index(b"@" + command.encode()) + 7
    return text[start:].rstrip(b"\x03").rstrip(b";")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


class Answers:
    """The short answers on one connection, one frame at a time: a read may end inside a
    frame, or hold the end of one answer and the whole of the next."""

    def __init__(self, sock):
        self.sock = sock
        self.buf = b""

    def frame(self):
        start = 0
        while True:
            end = self.buf.find(b"\x03", start)
            if end >= 0:
                frame, self.buf = self.buf[:end + 1], self.buf[end + 1:]
                return frame
            start = len(self.buf)
            chunk = self.sock.recv(65536)
            if not chunk:
                frame, self.buf = self.buf, b""
                return frame
            self.buf += chunk


def query(answers):
    """One QRYSYS on the connection; its own answer."""
    answers.sock.sendall(b"\x7e\x010000@QRYSYS;\x03")
    return answers.frame()


class DemoPeers(unittest.TestCase):
    def test_announced_readers_carry_what_the_information_panel_lists(self):
        # A discovery answer carries the device's versions and its interface (the keys of the
        # answer text); the home page's information rows show the versions.
        with open(PEERS) as f:
            peers = json.load(f)["peers"]
        announced = [p for p in peers if "announce" in p]
        self.assertTrue(announced)
        for p in announced:
            a = p["announce"]
            for key in ("Product Name", "Serial Number", "Firmware Version", "Hardware Version",
                        "Decoder Version", "kernel Version", "MAC Address", "Ip Address",
                        "SubNetmask", "Gateway Address", "Use DHCP"):
                self.assertTrue(a.get(key), "%s announces no %s" % (p["name"], key))

    def test_every_peer_ready_on_loopback_and_gone_after_stop(self):
        with open(PEERS, encoding="utf-8") as f:
            config = json.load(f)
        proc, peers, env = hold(PEERS)
        try:
            names = {e["name"] for e in config["peers"]}
            self.assertEqual(set(peers), names | {"announcer"})
            for name, (pid, ready) in peers.items():
                self.assertTrue(ready.startswith("READY"), name)
                self.assertTrue(alive(pid), name)
                for address in re.findall(r"(\d+\.\d+\.\d+\.\d+)", ready):
                    self.assertTrue(address.startswith("127."), (name, address))
            self.assertEqual(env["VX_BROADCAST_ADDRESS"], "127.0.0.1")
            # The studio is told the announcer's own port.
            self.assertIn("udp 127.0.0.1:%s" % env["VX_DISCOVERY_PORT"], peers["announcer"][1])
            ports = env["VX_EXTRA_SERIAL_PORTS"].split(";")
            self.assertTrue(all(os.path.exists(p) for p in ports), ports)
            # The network peers take a request on the port their announcement names.
            reader = peers["line-a-master"][1]
            host, port = re.search(r"tcp (\S+):(\d+)", reader).groups()
            import socket
            with socket.create_connection((host, int(port)), timeout=3) as s:
                s.sendall(b"\x7e\x010000@QRYSYS;\x03")
                s.settimeout(3)
                self.assertTrue(s.recv(4096).startswith(b"\x02\x01"))
        finally:
            self.assertEqual(release(proc), 0)
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and any(alive(pid) for pid, _ in peers.values()):
            time.sleep(0.05)
        self.assertFalse([n for n, (pid, _) in peers.items() if alive(pid)])
        self.assertFalse(any(os.path.exists(p) for p in ports))

    def test_peers_answer_after_more_output_than_a_pipe_holds(self):
        # Every scan and every request is a line of the peer's output: far more than the
        # 64 KiB a pipe holds. A peer whose output nobody reads stops at a full pipe.
        with open(PEERS, encoding="utf-8") as f:
            config = json.load(f)
        announced = {e["announce"]["Serial Number"] for e in config["peers"] if "announce" in e}
        proc, peers, env = hold(PEERS)
        try:
            port = int(env["VX_DISCOVERY_PORT"])
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as answers:
                answers.bind(("127.0.0.1", 0))
                for _ in range(60):
                    self.assertEqual(scan(port, answers, len(announced)), announced)
            host, tcp = re.search(r"tcp (\S+):(\d+)", peers["spare-reader-2"][1]).groups()
            with socket.create_connection((host, int(tcp)), timeout=3) as s:
                answers = Answers(s)
                for _ in range(4000):
                    self.assertTrue(query(answers).startswith(b"\x02\x01"))
            # Still listed and answering, and what they said is in their logs.
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as answers:
                answers.bind(("127.0.0.1", 0))
                self.assertEqual(scan(port, answers, len(announced)), announced)
            with socket.create_connection((host, int(tcp)), timeout=3) as s:
                self.assertTrue(query(Answers(s)).startswith(b"\x02\x01"))
            logs = env["VX_DEMO_PEER_LOGS"]
            for name, size in (("announcer", 64 * 1024), ("spare-reader-2", 64 * 1024)):
                path = os.path.join(logs, name + ".log")
                deadline = time.monotonic() + 5
                while time.monotonic() < deadline and os.path.getsize(path) <= size:
                    time.sleep(0.05)
                self.assertGreater(os.path.getsize(path), size, name)
            with open(os.path.join(logs, "spare-reader-2.log"), encoding="utf-8", errors="replace") as f:
                self.assertTrue(f.readline().startswith("READY"))
        finally:
            self.assertEqual(release(proc), 0)
        self.assertFalse(os.path.exists(logs))

    def test_peer_that_printed_a_mebibyte_after_ready_still_answers(self):
        # One request of 150,000 commands: its request line alone is over 1 MiB.
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "peers.json")
            with open(path, "w") as f:
                json.dump({"peers": [{"name": "big", "program": "fakereader.py",
                                      "args": ["--tcp", "127.0.0.49:0"]}]}, f)
            proc, peers, env = hold(path)
            try:
                host, port = re.search(r"tcp (\S+):(\d+)", peers["big"][1]).groups()
                with socket.create_connection((host, int(port)), timeout=10) as s:
                    answers = Answers(s)
                    s.sendall(b"\x7e\x010000@" + b";".join([b"QRYSYS"] * 150000) + b";\x03")
                    # Its answer is read as one frame of its own: the next answer is then the
                    # next request's, however the reads fall.
                    big = answers.frame()
                    self.assertTrue(big.startswith(b"\x02\x01"))
                    self.assertEqual(big.count(b"\x05"), 150000)
                    log = os.path.join(env["VX_DEMO_PEER_LOGS"], "big.log")
                    deadline = time.monotonic() + 10
                    while time.monotonic() < deadline and os.path.getsize(log) <= 1 << 20:
                        time.sleep(0.05)
                    self.assertGreater(os.path.getsize(log), 1 << 20)
                    # The answer to the request after it: short, and still the peer's own.
                    self.assertEqual(query(answers), b"\x02\x010000@QRYSYS\x05;\x03")
            finally:
                self.assertEqual(release(proc), 0)

    def test_announced_log_port_comes_from_ready(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "peers.json")
            with open(path, "w") as f:
                json.dump({"peers": [{"name": "logged", "program": "fakereader.py",
                                      "args": ["--tcp", "127.0.0.50:0", "--log-port", "0"],
                                      "announce": {"Product Name": "VXS-FR100", "Serial Number": "DEMO-LOG",
                                                   "Ip Address": "127.0.0.50"}}]}, f)
            proc, peers, env = hold(path)
            try:
                log_port = re.search(r"log 127.0.0.50:(\d+)", peers["logged"][1]).group(1)
                with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as answers:
                    answers.bind(("127.0.0.1", 0))
                    body = ("Answer Port=%d;" % answers.getsockname()[1]).encode()
                    answers.sendto(b"VXSCAN\x10\x30" + struct.pack(">I", len(body)) + body,
                                   ("127.0.0.1", int(env["VX_DISCOVERY_PORT"])))
                    answers.settimeout(3)
                    data = answers.recv(65536)
                self.assertIn(b"Log Port=%s;" % log_port.encode(), data)
                with socket.create_connection(("127.0.0.50", int(log_port)), timeout=3) as s:
                    s.sendall(b"\x7e\x010000@LOGQRY;\x03")
                    self.assertTrue(s.recv(4096).startswith(b"\x02\x010000@LOGQRY"))
            finally:
                self.assertEqual(release(proc), 0)

    def test_demo_camera_offers_the_offline_cameras_models_and_templates(self):
        # The model manager and the OCR template picker list what the camera answers: the
        # demo camera has the groups of the offline camera, and its template pictures.
        offline = os.path.join(ROOT, "data", "models", "barcodesetting", "offline", "VXS-VC200")
        with open(os.path.join(offline, "resources.json"), encoding="utf-8") as f:
            expected = json.load(f)
        proc, peers, env = hold(PEERS)
        try:
            host, port = re.search(r"tcp (\S+):(\d+)", peers["camera"][1]).groups()
            with socket.create_connection((host, int(port)), timeout=5) as s:
                s.settimeout(5)
                for command, kind in (("AMOLST", "models"), ("BMILST", "templates")):
                    value = exchange7(s, command)
                    self.assertTrue(value.endswith(b"\x06"), (command, value[-20:]))
                    listed = json.loads(value[:-1].decode("utf-8"))["TopLevelNodes"]
                    self.assertTrue(listed, command)
                    self.assertEqual([g["UUID"] for g in listed], [g["UUID"] for g in expected[kind]])
                    self.assertEqual([[r["UUID"] for r in g["SecondLevelNodes"]] for g in listed],
                                     [[r["UUID"] for r in g["SecondLevelNodes"]] for g in expected[kind]])
                group = expected["templates"][0]
                for item in group["SecondLevelNodes"]:
                    request = json.dumps({"ImgType": "BMP", "SecondLevelNodes-UUID": item["UUID"],
                                          "TopLevelNodes-UUID": group["UUID"]}, separators=(",", ":"))
                    value = exchange7(s, "BMIGOR", request.encode())
                    with open(os.path.join(offline, "templates", item["UUID"] + ".png"), "rb") as f:
                        self.assertIn(f.read(), value, item["UUID"])
        finally:
            self.assertEqual(release(proc), 0)

    def test_studio_started_again_keeps_the_peers_to_its_end(self):
        # A stand-in studio with the restart of a new language: it starts a detached copy of
        # itself, writes the copy's PID where the launcher said, and ends; the copy checks
        # the peer still answers, waits for the word to end, and ends.
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "peers.json")
            with open(path, "w") as f:
                json.dump({"peers": [{"name": "r", "program": "fakereader.py", "args": ["--tcp", "127.0.0.48:0"]}]}, f)
            studio = os.path.join(tmp, "studio.py")
            seen = os.path.join(tmp, "seen")
            go = os.path.join(tmp, "go")
            with open(studio, "w") as f:
                f.write(STAND_IN)
            launcher = subprocess.Popen([sys.executable, LAUNCHER, "--peers", path, "--", sys.executable, studio,
                                         seen, go], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            try:
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline and not os.path.exists(seen):
                    time.sleep(0.05)
                with open(seen) as f:
                    first, again, answered = f.read().split()
                self.assertNotEqual(first, again)
                self.assertEqual(answered, "answered")
                # The first studio is gone; the launcher and its peer wait for the second.
                self.assertFalse(alive(int(first)))
                self.assertIsNone(launcher.poll())
                peer = children(launcher.pid, "fakereader.py")
                self.assertTrue(peer)
                open(go, "w").close()
                self.assertEqual(launcher.wait(timeout=10), 0, launcher.stderr.read())
            finally:
                if launcher.poll() is None:
                    launcher.kill()
                    launcher.wait()
                launcher.stderr.close()
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline and any(alive(int(p)) for p in peer):
                time.sleep(0.05)
            self.assertFalse([p for p in peer if alive(int(p))])

    def test_outside_loopback_is_refused_and_nothing_left(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "peers.json")
            # This run's own table: a peer started from it is this run's, whoever else runs a demo.
            table = os.path.join(tmp, "table.xml")
            shutil.copy(os.path.join(ROOT, "data", "models", "barcodesetting", "offline", "VXSample.xml"), table)
            with open(path, "w") as f:
                json.dump({"peers": [
                    {"name": "ok", "program": "fakereader.py", "args": ["--tcp", "127.0.0.46:0", "--table", table]},
                    {"name": "bad", "program": "fakereader.py", "args": ["--tcp", "10.1.2.3:0"]}]}, f)
            proc, peers, _ = hold(path)
            self.assertEqual(proc.wait(timeout=10), 1)
            self.assertIn("127.0.0.0/8", proc.stderr.read())
            proc.stderr.close()
            self.assertEqual(peers, {})
            # Refused before anything started.
            started = subprocess.run(["pgrep", "-f", table], capture_output=True, text=True).stdout
            self.assertEqual(started, "")

    def test_two_demos_side_by_side(self):
        # Two demos at once (or a demo and the test suite): each has its own discovery port and
        # announces only its own peers' ports, and the studio's settings name its own servers.
        first = hold(PEERS)
        try:
            second = hold(PEERS)
            try:
                runs = [first, second]
                for proc, peers, env in runs:
                    self.assertIn("announcer", peers, proc.stderr.read() if proc.poll() is not None else "")
                ports = [int(env["VX_DISCOVERY_PORT"]) for _, _, env in runs]
                self.assertNotEqual(ports[0], ports[1])
                endpoints = []
                for (proc, peers, env), port in zip(runs, ports):
                    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as answers:
                        answers.bind(("127.0.0.1", 0))
                        body = ("Answer Port=%d;" % answers.getsockname()[1]).encode()
                        answers.sendto(b"VXSCAN\x10\x30" + struct.pack(">I", len(body)) + body, ("127.0.0.1", port))
                        answers.settimeout(3)
                        tcp = set()
                        deadline = time.monotonic() + 3
                        while len(tcp) < 9 and time.monotonic() < deadline:
                            data = answers.recv(65536)
                            fields = dict(re.findall(rb"([^;=]+)=([^;]*);", data[12:]))
                            if b"Tcp Port Number" in fields:
                                tcp.add("%s:%s" % (fields[b"Ip Address"].decode(), fields[b"Tcp Port Number"].decode()))
                    own = {re.search(r"tcp (\S+:\d+)", ready).group(1)
                           for name, (_, ready) in peers.items() if re.search(r"tcp \S+:\d+", ready)}
                    self.assertTrue(tcp, "no answer on %d" % port)
                    self.assertLessEqual(tcp, own)
                    endpoints.append(own)
                    # The servers the studio is pointed at are this run's, and they answer.
                    update = env["setting update/server"]
                    self.assertIn("READY http %s" % update, peers["update-server"][1])
                    self.assertEqual(env["setting training/url"],
                                     "http://" + re.search(r"http (\S+)", peers["training-server"][1]).group(1))
                    host, http = update.rsplit(":", 1)
                    with socket.create_connection((host, int(http)), timeout=3) as s:
                        s.sendall(b"GET / HTTP/1.0\r\n\r\n")
                        s.settimeout(3)
                        self.assertTrue(s.recv(4096).startswith(b"HTTP/1."))
                self.assertFalse(endpoints[0] & endpoints[1])
                self.assertNotEqual(first[2]["setting update/server"], second[2]["setting update/server"])
            finally:
                self.assertEqual(release(second[0]), 0)
        finally:
            self.assertEqual(release(first[0]), 0)

    def test_logs_kept_only_where_a_studio_may_ask(self):
        # A stand-in studio writes the folder it wants the logs in; the launcher moves them
        # there at its stop, but never replaces a folder of another name.
        cases = [("log/demo-peers", True), ("log/other", False), ("log/demo-peers/..", False)]
        for sub, kept in cases:
            with self.subTest(sub), tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "peers.json")
                with open(path, "w") as f:
                    json.dump({"peers": [{"name": "r", "program": "fakereader.py", "args": ["--tcp", "127.0.0.1:0"]}]}, f)
                target = os.path.join(tmp, "data", sub)
                os.makedirs(target, exist_ok=True)
                with open(os.path.join(target, "mine.txt"), "w") as f:
                    f.write("kept")
                code = ("import os,sys; open(os.path.join(os.environ['VX_DEMO_PEER_LOGS'],'keep-in'),'w')"
                        ".write(sys.argv[1])")
                launcher = subprocess.run([sys.executable, LAUNCHER, "--peers", path, "--", sys.executable, "-c",
                                           code, target], timeout=20, capture_output=True, text=True)
                self.assertEqual(launcher.returncode, 0, launcher.stderr)
                if kept:
                    self.assertEqual(os.listdir(target), ["r.log"])
                    with open(os.path.join(target, "r.log")) as f:
                        self.assertTrue(f.readline().startswith("READY tcp 127.0.0.1:"))
                else:
                    self.assertNotIn("r.log", os.listdir(os.path.normpath(target)))
                    self.assertTrue(os.path.exists(os.path.join(target, "mine.txt")))
                    self.assertIn("not keeping the logs", launcher.stderr)

    def test_peer_logs_hold_stderr_and_the_announcer_stays_small(self):
        # The boot loader notes its traffic on stderr: that is its log, not only READY. The
        # announcer's records keep who asked and who answered, a few hundred bytes an answer.
        with open(PEERS, encoding="utf-8") as f:
            config = json.load(f)
        boot = [e for e in config["peers"] if e["name"] == "bootloader"][0]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "peers.json")
            with open(path, "w") as f:
                json.dump({"peers": [dict(boot, args=[a.replace("127.0.0.49", "127.0.0.51") for a in boot["args"]],
                                          announce=dict(boot["announce"], **{"Ip Address": "127.0.0.51"}))]}, f)
            proc, peers, env = hold(path)
            try:
                host, tcp = re.search(r"tcp (\S+):(\d+)", peers["bootloader"][1]).groups()
                with socket.create_connection((host, int(tcp)), timeout=3) as s:
                    s.sendall(b"?")
                    self.assertEqual(s.recv(1), b"!")
                port = int(env["VX_DISCOVERY_PORT"])
                with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as answers:
                    answers.bind(("127.0.0.1", 0))
                    for _ in range(20):
                        self.assertEqual(scan(port, answers, 1), {"DEMO-BOOT1"})
                logs = env["VX_DEMO_PEER_LOGS"]
                boot_log = os.path.join(logs, "bootloader.log")
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and "RX probe app" not in read(boot_log):
                    time.sleep(0.05)
                with open(boot_log) as f:
                    lines = f.read().splitlines()
                self.assertTrue(lines[0].startswith("READY tcp 127.0.0.51:"), lines[:1])
                self.assertIn("RX probe app", lines)
                records = []
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and len([r for r in records if r.get("event") == "answer"]) < 20:
                    time.sleep(0.05)
                    with open(os.path.join(logs, "announcer.log")) as f:
                        records = [json.loads(l) for l in f.read().splitlines()[1:]]
                requests = [r for r in records if r.get("event") == "request"]
                answered = [r for r in records if r.get("event") == "answer"]
                self.assertEqual((len(requests), len(answered)), (20, 20))
                self.assertTrue(all("hex" not in r and r["bytes"] > 0 and r["cmd"] for r in requests + answered))
                self.assertTrue(all(r["from"].startswith("127.0.0.1:") for r in requests))
                self.assertLess(os.path.getsize(os.path.join(logs, "announcer.log")), 20 * 600)
            finally:
                self.assertEqual(release(proc), 0)

    def test_peer_log_bounded_with_lines_whole(self):
        # A peer that goes on talking keeps two files of about the limit, the newest lines
        # whole, and a record the announcer could not read keeps its bytes.
        sys.path.insert(0, os.path.dirname(LAUNCHER))
        import demo_peers
        sys.path.pop(0)
        cases = [
            (b'{"event": "request", "cmd": "1030", "hex": "0a0b", "from": "127.0.0.1:5"}\n',
             {"event": "request", "cmd": "1030", "bytes": 2, "from": "127.0.0.1:5"}),
            (b'{"event": "request", "valid": false, "hex": "0a0b"}\n', {"event": "request", "valid": False, "hex": "0a0b"}),
            (b'{"event": "note", "text": "x"}\n', {"event": "note", "text": "x"}),
            (b"not json\n", None),
        ]
        for line, want in cases:
            with self.subTest(line):
                got = demo_peers.compact_announcement(line)
                self.assertEqual(json.loads(got) if want is not None else got, want if want is not None else line)
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "p.log")
            log = demo_peers.BoundedLog(path)
            log.LIMIT = 4096
            line = b"x" * 90
            for i in range(1000):
                # Split across reads as a pipe hands them over.
                text = b"%04d %s\n" % (i, line)
                log.write_lines(text[:7])
                log.write_lines(text[7:])
            log.write_lines(b"tail without newline")
            log.close()
            older = os.path.join(tmp, "p.1.log")
            self.assertEqual(sorted(os.listdir(tmp)), ["p.1.log", "p.log"])
            for name in (path, older):
                self.assertLessEqual(os.path.getsize(name), 4096 + 100)
            with open(older, "rb") as f:
                kept = f.read().splitlines()
            with open(path, "rb") as f:
                kept += f.read().splitlines()
            self.assertEqual(kept[-1], b"tail without newline")
            numbers = [int(l.split()[0]) for l in kept[:-1]]
            self.assertEqual(numbers, list(range(numbers[0], 1000)))
            self.assertTrue(all(l.endswith(line) for l in kept[:-1]))

    def test_program_outside_peers_folder_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "peers.json")
            with open(path, "w") as f:
                json.dump({"peers": [{"name": "x", "program": "../../scripts/run"}]}, f)
            proc, _, _ = hold(path)
            self.assertEqual(proc.wait(timeout=10), 1)
            self.assertIn("tests/peers", proc.stderr.read())
            proc.stderr.close()

    def test_program_mode_hands_over_environment_and_stops_peers(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "peers.json")
            out = os.path.join(tmp, "seen")
            with open(path, "w") as f:
                json.dump({"peers": [{"name": "r", "program": "fakereader.py", "args": ["--tcp", "127.0.0.47:0"]}],
                           "settings": {"deviceAliveTimes": "9"}}, f)
            code = ("import os,sys; open(sys.argv[1],'w').write(os.environ['VX_BROADCAST_ADDRESS']+' '"
                    "+' '.join(sys.argv[2:]))")
            rc = subprocess.call([sys.executable, LAUNCHER, "--peers", path, "--", sys.executable, "-c", code, out],
                                 timeout=20)
            self.assertEqual(rc, 0)
            with open(out) as f:
                self.assertEqual(f.read(), "127.0.0.1 --setting deviceAliveTimes=9")


# The studio's restart as the launcher sees it: a detached new process, its PID in the file
# of VX_RESTART_PID_FILE, then the old one ends.
STAND_IN = r"""
import os, re, socket, sys, time
seen, go = sys.argv[1], sys.argv[2]
if not os.environ.get("STAND_IN_AGAIN"):
    os.environ["STAND_IN_AGAIN"] = str(os.getpid())
    if os.fork() == 0:
        os.setsid()
        pid = os.fork()
        if pid:
            tmp = os.environ["VX_RESTART_PID_FILE"] + ".new"
            with open(tmp, "w") as f:
                f.write(str(pid))
            os.rename(tmp, os.environ["VX_RESTART_PID_FILE"])
            os._exit(0)
        os.execv(sys.executable, [sys.executable] + sys.argv)
    os.wait()
    sys.exit(0)
deadline = time.monotonic() + 10
while os.path.exists(os.environ["VX_RESTART_PID_FILE"]) and time.monotonic() < deadline:
    time.sleep(0.02)
log = os.path.join(os.environ["VX_DEMO_PEER_LOGS"], "r.log")
port = re.search(r"tcp 127.0.0.48:(\d+)", open(log).readline()).group(1)
with socket.create_connection(("127.0.0.48", int(port)), timeout=3) as s:
    s.sendall(b"\x7e\x010000@QRYSYS;\x03")
    answered = "answered" if s.recv(4096).startswith(b"\x02\x01") else "silent"
with open(seen + ".new", "w") as f:
    f.write("%s %d %s" % (os.environ["STAND_IN_AGAIN"], os.getpid(), answered))
os.rename(seen + ".new", seen)
deadline = time.monotonic() + 30
while not os.path.exists(go) and time.monotonic() < deadline:
    time.sleep(0.02)
"""


if __name__ == "__main__":
    unittest.main()
