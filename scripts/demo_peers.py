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
        stdin. "SETTING K=V" lines give the settings a studio would be handed.

An entry names a program under tests/peers/ and its arguments; every address in them must
be in 127.0.0.0/8. "{root}" is the source tree; "{pty}" makes a socat pty pair whose other
end is handed to the studio in VX_EXTRA_SERIAL_PORTS. An entry with "announce" is answered
in discovery: the announcements form the scenario of one fakedevice_udp.py, its
"Tcp Port Number" and "Log Port" taken from the peer's READY line ("tcp HOST:PORT",
"log HOST:PORT") unless the entry gives them. It listens on VX_DISCOVERY_PORT when that is
set, or on --discovery-port; otherwise it takes a free port and hands it to the studio in
VX_DISCOVERY_PORT. Every peer listens on a free port too and names it in its READY line; a
value "{NAME.WORD}" in "settings" or "env" is the "HOST:PORT" after WORD in peer NAME's
READY line. So two demos, or a demo and the test suite, run side by side.

Every peer's output, stdout and stderr, is read all along (a peer blocks on a full pipe
otherwise) into <name>.log in the demo's temporary folder, which past 4 MiB becomes
<name>.1.log and starts again (the announcer's records without the hex of packets it
understood), which the studio is told in VX_DEMO_PEER_LOGS. A
studio that writes a folder into the file "keep-in" there (its data folder's
"log/demo-peers") gets the logs of the last run moved into that folder at the stop.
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
PLACEHOLDER = re.compile(r"\{([\w-]+)\.(\w+)\}")
KEEP_FOLDER_NAME = "demo-peers"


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
    """The peer's READY line, and what it said before it (kept for its log)."""
    deadline = time.monotonic() + timeout
    line = b""
    before = []
    while time.monotonic() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(proc.stdout.fileno(), 1)
        if not chunk:
            raise DemoError("%s ended before it was ready%s" % (name, "".join(": " + b for b in before[-1:])))
        line += chunk
        if chunk == b"\n":
            text = line.decode("utf-8", "replace").rstrip("\n")
            line = b""
            if text.startswith("READY"):
                return text.strip(), before
            before.append(text)
    raise DemoError("%s is not ready after %.0f s" % (name, timeout))


def compact_announcement(line):
    """The discovery peer's record without the packet's hex when the packet was understood:
    who asked, what, and who answered stay, and a discovery round takes a few hundred bytes,
    not kilobytes. A packet it could not read keeps its bytes."""
    try:
        record = json.loads(line)
    except ValueError:
        return line
    if not isinstance(record, dict) or "hex" not in record or not record.get("cmd") \
            or record.get("valid") is False:
        return line
    record["bytes"] = len(record.pop("hex")) // 2
    return (json.dumps(record, ensure_ascii=False) + "\n").encode("utf-8")


class BoundedLog:
    """A peer's log of about 2 x LIMIT bytes at most: past LIMIT the file becomes
    NAME.1.log (replacing the one before) and NAME.log starts again. Lines stay whole."""

    LIMIT = 4 << 20

    def __init__(self, path, compact=None):
        self.path = path
        self.older = path[:-len(".log")] + ".1.log"
        self.compact = compact
        self.file = open(path, "ab")
        self.pending = b""

    def write_lines(self, data):
        self.pending += data
        *lines, self.pending = self.pending.split(b"\n")
        for line in lines:
            self.write(line + b"\n")

    def write(self, line):
        if self.compact:
            line = self.compact(line)
        self.file.write(line)
        self.file.flush()
        if self.file.tell() > self.LIMIT:
            self.file.close()
            os.replace(self.path, self.older)
            self.file = open(self.path, "ab")

    def close(self):
        if self.pending:
            self.write(self.pending + b"\n")
            self.pending = b""
        self.file.close()


def drain(stream, log, first):
    # Runs as long as the peer: its output goes on into the log, never back up the pipe.
    try:
        for text in first:
            log.write(text.encode("utf-8") + b"\n")
        while True:
            try:
                chunk = os.read(stream.fileno(), 65536)
            except OSError:
                break
            if not chunk:
                break
            log.write_lines(chunk)
    finally:
        log.close()


def fill_in(text, readies):
    """Replaces every "{NAME.WORD}" by the endpoint peer NAME's READY line gives after WORD."""
    def endpoint(match):
        name, word = match.groups()
        if name not in readies:
            raise DemoError("%s names peer %s, which is not started before it" % (text, name))
        found = re.search(r"\b%s (\S+:\d+)" % re.escape(word), readies[name])
        if not found:
            raise DemoError("peer %s says no \"%s HOST:PORT\" in %r" % (name, word, readies[name]))
        return found.group(1)
    return PLACEHOLDER.sub(endpoint, text)


def keep_logs(tmp):
    """Moves the peers' logs where the studio asked (its data folder), replacing the last run's."""
    try:
        with open(os.path.join(tmp, "keep-in"), encoding="utf-8") as f:
            target = f.read().strip()
    except OSError:
        return None
    # Only a folder of that one name is ever replaced, whatever the file says.
    if not os.path.isabs(target) or os.path.basename(os.path.normpath(target)) != KEEP_FOLDER_NAME:
        print("demo_peers: not keeping the logs in %r" % target, file=sys.stderr)
        return None
    target = os.path.normpath(target)
    try:
        if os.path.isdir(target) and not os.path.islink(target):
            shutil.rmtree(target)
        os.makedirs(target)
        for name in os.listdir(tmp):
            if name.endswith(".log"):
                shutil.move(os.path.join(tmp, name), os.path.join(target, name))
    except OSError as e:
        print("demo_peers: the logs stay unkept: %s" % e, file=sys.stderr)
        return None
    return target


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
        self.kept = None  # where the logs went at the stop, if the studio asked
        self.env = {"VX_BROADCAST_ADDRESS": "127.0.0.1", "VX_DEMO_PEER_LOGS": self.tmp}
        self.settings = dict(self.config.get("settings", {}))
        self.env.update(self.config.get("env", {}))

    def spawn(self, name, argv, need_ready=True, env=None, compact=None):
        full_env = dict(os.environ)
        full_env.update(env or {})
        # What a peer says on stderr (a boot loader's traffic, a traceback) joins its log.
        proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, env=full_env, start_new_session=True)
        self.procs.append((name, proc))
        ready, before = await_ready(proc, name) if need_ready else ("", [])
        # READY stays the log's first line; what the peer said before it follows.
        log = BoundedLog(os.path.join(self.tmp, name + ".log"), compact)
        reader = threading.Thread(target=drain, args=(proc.stdout, log, ([ready] if ready else []) + before),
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
        readies = {}
        for entry in self.config.get("peers", []):
            name = entry["name"]
            path = program_path(entry["program"])
            args = [str(a) for a in entry.get("args", [])]
            if any("{pty}" in a for a in args):
                peer = self.make_pty(name)
                args = [a.replace("{pty}", peer) for a in args]
            args = [fill_in(a.replace("{root}", ROOT), readies) for a in args]
            announce = dict(entry.get("announce", {}))
            env = {k: fill_in(str(v), readies) for k, v in entry.get("env", {}).items()}
            ready = self.spawn(name, [sys.executable, path] + args, env=env)
            started.append((name, ready))
            readies[name] = ready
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
                port = self.env.get("VX_DISCOVERY_PORT") or os.environ.get("VX_DISCOVERY_PORT") or 0
            argv = [sys.executable, program_path("fakedevice_udp.py"), "--scenario", path,
                    "--port", str(port)]
            ready = self.spawn("announcer", argv, compact=compact_announcement)
            started.append(("announcer", ready))
            bound = re.search(r"\budp \S+:(\d+)", ready)
            if bound:
                self.env["VX_DISCOVERY_PORT"] = bound.group(1)
        if self.extra_ports:
            self.env["VX_EXTRA_SERIAL_PORTS"] = ";".join(self.extra_ports)
        self.settings = {k: fill_in(str(v), readies) for k, v in self.settings.items()}
        for key, value in list(self.env.items()):
            self.env[key] = fill_in(str(value), readies)
        check_loopback(list(self.settings.values()) + list(self.env.values()))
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
        self.kept = keep_logs(self.tmp)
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
            for key, value in sorted(demo.settings.items()):
                print("SETTING %s=%s" % (key, value), flush=True)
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
