#!/usr/bin/env python3
"""The demo launcher on data/demo/peers.json: every peer starts on loopback and says READY,
the studio's environment is handed over, and none is left running after the stop."""

import json
import os
import re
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
        elif word == "ENV":
            key, _, value = rest.partition("=")
            env[key] = value
        elif word == "READY":
            break
    proc.stdout.close()
    return proc, peers, env


class DemoPeers(unittest.TestCase):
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
            proc.stdin.write("quit\n")
            proc.stdin.flush()
            self.assertEqual(proc.wait(timeout=10), 0)
            proc.stdin.close()
            proc.stderr.close()
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and any(alive(pid) for pid, _ in peers.values()):
            time.sleep(0.05)
        self.assertFalse([n for n, (pid, _) in peers.items() if alive(pid)])
        self.assertFalse(any(os.path.exists(p) for p in ports))

    def test_outside_loopback_is_refused_and_nothing_left(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "peers.json")
            with open(path, "w") as f:
                json.dump({"peers": [
                    {"name": "ok", "program": "fakereader.py", "args": ["--tcp", "127.0.0.46:0"]},
                    {"name": "bad", "program": "fakereader.py", "args": ["--tcp", "10.1.2.3:0"]}]}, f)
            before = subprocess.run(["pgrep", "-f", "127.0.0.46"], capture_output=True, text=True).stdout
            proc, peers, _ = hold(path)
            self.assertEqual(proc.wait(timeout=10), 1)
            self.assertIn("127.0.0.0/8", proc.stderr.read())
            proc.stderr.close()
            self.assertEqual(peers, {})
            # Refused before anything started.
            after = subprocess.run(["pgrep", "-f", "127.0.0.46"], capture_output=True, text=True).stdout
            self.assertEqual(after, before)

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


if __name__ == "__main__":
    unittest.main()
