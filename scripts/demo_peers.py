#!/usr/bin/env python3
"""Starts the loopback peers of a demo (data/demo/peers.json) and stops them again.

    demo_peers.py [--peers FILE] -- PROGRAM [ARGS...]
        starts every peer, each awaited by its READY line, runs PROGRAM with
        VX_BROADCAST_ADDRESS=127.0.0.1, the entries' environment and their settings as
        "--setting KEY=VALUE", and stops every peer by PID when PROGRAM ends. A studio
        that starts itself again (a new language) writes the new one's PID to the file
        VX_RESTART_PID_FILE names; the peers then stay until that one ends too.
    demo_peers.py [--peers FILE] --hold
        starts the peers, prints "PEER <name> <pid> <READY text>" per peer, "ENV K=V" per
        variable for the studio and "READY <count>", then stops them at "quit" or the end of
        stdin.

An entry names a program under tests/peers/ and its arguments; every address in them must
be in 127.0.0.0/8. "{root}" is the source tree; "{pty}" makes a socat pty pair whose other
end is handed to the studio in VX_EXTRA_SERIAL_PORTS. An entry with "announce" is answered
in discovery: the announcements form the scenario of one fakedevice_udp.py, its
"Tcp Port Number" and "Log Port" taken from the peer's READY line ("tcp HOST:PORT",
"log HOST:PORT") unless the entry gives them. It listens on the studio's discovery
port: VX_DISCOVERY_PORT when set, 36510 otherwise; --discovery-port 0 takes a free one and
hands it to the studio in VX_DISCOVERY_PORT, so two demos or test runs never meet.

Every peer's output is read all along (a peer blocks on a full pipe otherwise) into
<name>.log in the demo's temporary folder, which the studio is told in VX_DEMO_PEER_LOGS and
names in its log.
"""

import argparse
import ipaddress
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEERS_DIR = os.path.join(ROOT, "tests", "peers")
READY_TIMEOUT = 10.0
ADDRESS = re.compile(r"\b(\d{1,3}(?:\.\d{1,3}){3})\b")


class DemoError(Exception):
    pass


def check_loopback(texts):
    for text in texts:
        for found in ADDRESS.findall(str(text)):
            try:
                address = ipaddress.ip_address(found)
            except ValueError:
                continue
            if address not in ipaddress.ip_network("127.0.0.0/8"):
                raise DemoError("address outside 127.0.0.0/8: %s" % found)


def program_path(name):
    path = os.path.realpath(os.path.join(PEERS_DIR, name))
    if os.path.dirname(path) != os.path.realpath(PEERS_DIR) or not os.path.isfile(path):
        raise DemoError("not a program of tests/peers: %s" % name)
    return path


def await_ready(proc, name, timeout=READY_TIMEOUT):
    deadline = time.monotonic() + timeout
    line = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(proc.stdout.fileno(), 1)
        if not chunk:
            raise DemoError("%s ended before it was ready" % name)
        line += chunk
        if chunk == b"\n":
            text = line.decode("utf-8", "replace").strip()
            line = b""
            if text.startswith("READY"):
                return text
    raise DemoError("%s is not ready after %.0f s" % (name, timeout))


def drain(stream, path, first):
    # Runs as long as the peer: its output goes on into the log, never back up the pipe.
    with open(path, "ab") as log:
        if first:
            log.write(first.encode("utf-8") + b"\n")
            log.flush()
        while True:
            try:
                chunk = os.read(stream.fileno(), 65536)
            except OSError:
                break
            if not chunk:
                break
            log.write(chunk)
            log.flush()


def wait_for_pid(pid):
    """Waits for a process that is not our child (a studio started again detached)."""
    try:
        fd = os.pidfd_open(pid)
    except (ProcessLookupError, OSError):
        return
    try:
        select.select([fd], [], [])
    finally:
        os.close(fd)


class Demo:
    def __init__(self, peers_file, discovery_port=None):
        self.discovery_port = discovery_port
        with open(peers_file, encoding="utf-8") as f:
            self.config = json.load(f)
        self.procs = []  # (name, Popen)
        self.drains = []
        self.restarted = None  # the PID of a studio started again, while it runs
        self.tmp = tempfile.mkdtemp(prefix="vxdemo-")
        self.extra_ports = []
        self.env = {"VX_BROADCAST_ADDRESS": "127.0.0.1", "VX_DEMO_PEER_LOGS": self.tmp}
        self.settings = dict(self.config.get("settings", {}))
        self.env.update(self.config.get("env", {}))

    def spawn(self, name, argv, need_ready=True, env=None):
        full_env = dict(os.environ)
        full_env.update(env or {})
        proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, env=full_env, start_new_session=True)
        self.procs.append((name, proc))
        ready = await_ready(proc, name) if need_ready else ""
        reader = threading.Thread(target=drain, args=(proc.stdout, os.path.join(self.tmp, name + ".log"), ready),
                                  name="drain-" + name, daemon=True)
        reader.start()
        self.drains.append(reader)
        return ready

    def make_pty(self, name):
        if not shutil.which("socat"):
            raise DemoError("socat is needed for %s" % name)
        dut = os.path.join(self.tmp, name + "-dut")
        peer = os.path.join(self.tmp, name + "-peer")
        proc = subprocess.Popen(["socat", "pty,raw,echo=0,link=" + dut, "pty,raw,echo=0,link=" + peer],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        self.procs.append((name + "-socat", proc))
        deadline = time.monotonic() + READY_TIMEOUT
        while not (os.path.exists(dut) and os.path.exists(peer)):
            if proc.poll() is not None or time.monotonic() > deadline:
                raise DemoError("the pty pair of %s did not come up" % name)
            time.sleep(0.02)
        self.extra_ports.append(dut)
        return peer

    def validate(self):
        # Every entry is checked before any peer starts.
        for entry in self.config.get("peers", []):
            program_path(entry["program"])
            announce = entry.get("announce", {})
            # Every endpoint stays on loopback (a netmask is no endpoint).
            check_loopback([str(a) for a in entry.get("args", [])]
                           + [v for k, v in announce.items() if k.endswith("Address")]
                           + list(entry.get("env", {}).values()))
        check_loopback(self.env.values())

    def start(self):
        self.validate()
        scenario = []
        started = []
        for entry in self.config.get("peers", []):
            name = entry["name"]
            path = program_path(entry["program"])
            args = [str(a) for a in entry.get("args", [])]
            if any("{pty}" in a for a in args):
                peer = self.make_pty(name)
                args = [a.replace("{pty}", peer) for a in args]
            args = [a.replace("{root}", ROOT) for a in args]
            announce = dict(entry.get("announce", {}))
            ready = self.spawn(name, [sys.executable, path] + args, env=entry.get("env"))
            started.append((name, ready))
            self.settings.update(entry.get("settings", {}))
            if announce:
                tcp = re.search(r"\btcp (\S+):(\d+)", ready)
                if tcp:
                    announce.setdefault("Tcp Port Number", tcp.group(2))
                log = re.search(r"\blog (\S+):(\d+)", ready)
                if log:
                    announce.setdefault("Log Port", log.group(2))
                scenario.append(announce)
        if scenario:
            path = os.path.join(self.tmp, "scenario.json")
            with open(path, "w", encoding="utf-8") as f:
                json.dump({"devices": scenario}, f)
            port = self.discovery_port
            if port is None:
                port = self.env.get("VX_DISCOVERY_PORT") or os.environ.get("VX_DISCOVERY_PORT")
            argv = [sys.executable, program_path("fakedevice_udp.py"), "--scenario", path]
            if port is not None:
                argv += ["--port", str(port)]
            ready = self.spawn("announcer", argv)
            started.append(("announcer", ready))
            bound = re.search(r"\budp \S+:(\d+)", ready)
            if port is not None and bound:
                self.env["VX_DISCOVERY_PORT"] = bound.group(1)
        if self.extra_ports:
            self.env["VX_EXTRA_SERIAL_PORTS"] = ";".join(self.extra_ports)
        return started

    def pids(self):
        return [p.pid for _, p in self.procs]

    def stop(self):
        for _, proc in reversed(self.procs):
            if proc.poll() is None:
                try:
                    if proc.stdin:
                        proc.stdin.write(b"quit\n")
                        proc.stdin.flush()
                except OSError:
                    pass
        deadline = time.monotonic() + 2.0
        for _, proc in reversed(self.procs):
            try:
                proc.wait(timeout=max(0.05, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=1.0)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.procs = []
        for reader in self.drains:
            reader.join(timeout=1.0)
        self.drains = []
        shutil.rmtree(self.tmp, ignore_errors=True)

    def run(self, command):
        """Runs the studio, and each studio it starts again, to the last one's end."""
        env = dict(os.environ)
        env.update(self.env)
        pid_file = os.path.join(self.tmp, "restart.pid")
        env["VX_RESTART_PID_FILE"] = pid_file
        extra = []
        for key, value in self.settings.items():
            extra += ["--setting", "%s=%s" % (key, value)]
        rc = subprocess.call(command + extra, env=env)
        while True:
            # Taken by a rename: a studio that restarts again writes a new file meanwhile.
            taken = pid_file + ".taken"
            try:
                os.rename(pid_file, taken)
            except FileNotFoundError:
                return rc
            with open(taken, encoding="ascii", errors="replace") as f:
                text = f.read().strip()
            os.unlink(taken)
            if not text.isdigit() or int(text) <= 1:
                return rc
            self.restarted = int(text)
            wait_for_pid(self.restarted)
            self.restarted = None
            rc = 0

    def end_restarted(self):
        # Interrupted while a restarted studio runs: it closes as at a log-out.
        if self.restarted:
            try:
                os.kill(self.restarted, signal.SIGTERM)
            except ProcessLookupError:
                pass


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--peers", default=os.path.join(ROOT, "data", "demo", "peers.json"))
    p.add_argument("--hold", action="store_true")
    p.add_argument("--discovery-port", type=int, help="the announcer's port (0: a free one)")
    p.add_argument("command", nargs=argparse.REMAINDER)
    args = p.parse_args(argv)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not args.hold and not command:
        p.error("a program to run, or --hold")
    demo = Demo(args.peers, args.discovery_port)
    # The peers go with this script whichever way it is ended.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        try:
            started = demo.start()
        except DemoError as e:
            print("demo_peers: %s" % e, file=sys.stderr)
            return 1
        if args.hold:
            by_name = {name: proc.pid for name, proc in demo.procs}
            for name, ready in started:
                print("PEER %s %d %s" % (name, by_name[name], ready), flush=True)
            for key, value in sorted(demo.env.items()):
                print("ENV %s=%s" % (key, value), flush=True)
            print("READY %d" % len(started), flush=True)
            for line in sys.stdin:
                if line.strip() == "quit":
                    break
            return 0
        return demo.run(command)
    except KeyboardInterrupt:
        demo.end_restarted()
        return 130
    except SystemExit:
        demo.end_restarted()
        raise
    finally:
        demo.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
