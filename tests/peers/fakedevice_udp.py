#!/usr/bin/env python3
"""A fake set of network readers that answer UDP discovery and settings requests.

It listens on 127.0.0.1:36510 (or --port; 0 picks a free port) and answers every
request the way readers on a network do, each device from a socket bound to its own
"Ip Address" (127.0.0.N), to the sender's address at the "Answer Port" the request
names.

Packet: "VXSCAN", group 0x10, command, 4-byte big-endian body length, body of
key=value pairs each ended by ";". Texts travel in the readers' 8-bit code page (GBK).

Requests and answers:
    0x30 scan          -> 0x31 (or the device's "_command", 0x32 for a base station),
                          then a 0x3A answer when the device has "_merge" pairs
    0x10 network       -> 0x11 with "Serial Number", "MAC Address" and the result
    0x40 network group -> 0x41 with "Ret"
    0x50 blink         -> no answer
    0x60 alias         -> 0x61 with the result
The network, blink and alias requests address a device by "Serial Number" and
"MAC Address"; a group request without them addresses every device. A device applies
the new values only when it answers success, as readers do: result "0" for the IP
settings and "P Alias", "Ret=1" (the default) for the "Gr ..." keys; any other scripted
value answers without applying. After a new loopback address it answers from there.
A value written to a "Gr ..." key whose stored value announces its range ("1<1-48>") keeps
announcing that range after the new value ("5<1-48>"), as readers report their limits.

Group writes, one reader at a time: a device with a list of group answers ("_groupAnswers"
or the control "group-answers") answers its next group write with the next entry, and the
last entry again once the list is used up:
    "1"     "Ret=1": the reader takes the group settings
    "0"     (or any other number) "Ret=0": refused, nothing applied
    "none"  an answer without "Ret", nothing applied
    "-"     the write is lost: no answer, nothing applied
Without a list the "group" result below applies. Every group write a device hears is logged
as a "group" event naming the device, what it answered and whether it applied the pairs.

Scenario (--scenario FILE, JSON):
    {"devices": [{"Product Name": "X1", "Serial Number": "S1",
                  "MAC Address": "00:11:22:33:44:55", "Ip Address": "127.0.0.2",
                  "_command": "0x32",            # scan answer command (default 0x31)
                  "_merge": {"Gr En": "1"},      # a 0x3A answer after the scan answer
                  "_result": {"network": "0",    # value, or {"key": "Ret", "value": "3"},
                              "alias": null,     # or null for an answer without result
                              "group": "1"},
                  "_groupAnswers": ["-", "0", "1"],  # answers of the next group writes
                  "_resultMac": "..",            # answer results with another MAC
                  "_resultSerial": "..",         # ... or another serial number
                  "_source": "127.0.0.9",        # answer from another address (spoof)
                  "_silent": false,
                  "_delayMs": 0}]}
Other keys are the device's pairs, sent in order. A base station without "Ip Address"
answers from its "Base Ip Address".

Stdin control lines (each answered "OK <word>" or "ERR ..."):
    silent [IP]            stop answering (one device or all)
    speak [IP]             answer again
    spoof IP SOURCE|off    answers of device IP come from SOURCE
    set IP KEY=VALUE       change one pair of a device
    result IP KIND VALUE   script a result (KIND network|alias|group; VALUE "none" for
                           an answer without result key, KEY=VALUE for another key)
    result-mac IP MAC|off  results carry another MAC address
    group-answers IP A,B,..|off
                           answers of the next group writes (1, 0, none, -; see above)
    repeat N               every answer is sent N times at once
    generate N             N more devices (127.0.0.2 upward, free addresses) answer scans
    malformed [PORT]       send the malformed-datagram set to the last answer address
    send IP PORT CMD BODY  send one datagram from IP (PORT "last": last answer address;
                           CMD two hex digits, e.g. 11)
    quit

Stdout: "READY udp HOST:PORT" once bound, then one JSON line per event:
    {"event": "request", "from": "127.0.0.1:40000", "hex": "...", "cmd": "1030",
     "length": 27, "pairs": {...}, "t": <monotonic ns>}
    {"event": "answer", "from": "127.0.0.2", "to": "127.0.0.1:36511", "cmd": "1031",
     "hex": "...", "t": ...}
    {"event": "group", "device": "127.0.0.2", "serial": "S1", "mac": "...",
     "ret": "1" (or "0", or null: no "Ret"), "lost": false, "applied": true,
     "pairs": {"Gr En": "1", ...}, "t": ...}
--log FILE writes the same JSON lines to a file as well.

CTest tests that use the fixed ports (36510, answers on 36511...36600) share the
RESOURCE_LOCK "vx_udp_discovery"; tests/peers/fakedeviceudp.h starts the fake from Qt.
"""

import argparse
import ipaddress
import json
import selectors
import socket
import struct
import sys
import time

from peerio import StdinControl, out

MAGIC = b"VXSCAN"
GROUP = 0x10
CODEC = "gbk"
MAX_DATAGRAM = 65535

SCAN, SCAN_ANSWER, BASE_ANSWER, MERGE_ANSWER = 0x30, 0x31, 0x32, 0x3A
NETWORK, NETWORK_RESULT = 0x10, 0x11
GROUP_REQ, GROUP_RESULT = 0x40, 0x41
BLINK = 0x50
ALIAS, ALIAS_RESULT = 0x60, 0x61

RESULT_KINDS = {NETWORK: ("network", NETWORK_RESULT, "Setting Result"),
                GROUP_REQ: ("group", GROUP_RESULT, "Ret"),
                ALIAS: ("alias", ALIAS_RESULT, "Setting Result")}
# The result a device answers unless scripted, which is also the one that applies the values.
SUCCESS = {"network": "0", "alias": "0", "group": "1"}

# Request key -> device key of a network-settings request.
NETWORK_KEYS = (("Device Use DHCP", "Use DHCP"), ("Device IP Address", "Ip Address"),
                ("Device SubNetmask", "SubNetmask"), ("Device Gateway Address", "Gateway Address"))


def packet(command, body):
    if isinstance(body, str):
        body = body.encode(CODEC, "replace")
    return MAGIC + bytes((GROUP, command)) + struct.pack(">I", len(body)) + body


def pairs_text(pairs):
    return "".join("%s=%s;" % (k, v) for k, v in pairs.items())


def split_pairs(text):
    pairs = {}
    for part in text.split(";"):
        pieces = part.split("=")
        if len(pieces) == 2:
            pairs[pieces[0]] = pieces[1]
    return pairs


def parse_request(data):
    """(command, pairs) of a well-formed request, else None."""
    if len(data) < 12 or data[:6].upper() != MAGIC or data[6] != GROUP:
        return None
    length = struct.unpack(">I", data[8:12])[0]
    if 12 + length > len(data):
        return None
    return data[7], split_pairs(data[12:12 + length].decode(CODEC, "replace"))


def is_loopback(text):
    try:
        return ipaddress.IPv4Address(text) in ipaddress.IPv4Network("127.0.0.0/8")
    except ValueError:
        return False


def command_number(value, default):
    if value is None:
        return default
    if isinstance(value, int):
        return value
    return int(str(value), 0)


class Device:
    def __init__(self, spec, fallback_ip):
        self.pairs = {k: str(v) for k, v in spec.items() if not k.startswith("_")}
        self.command = command_number(spec.get("_command"), SCAN_ANSWER)
        self.merge = {k: str(v) for k, v in (spec.get("_merge") or {}).items()}
        self.results = dict(spec.get("_result") or {})
        self.group_answers = [str(a) for a in spec.get("_groupAnswers") or []]
        self.result_mac = spec.get("_resultMac")
        self.result_serial = spec.get("_resultSerial")
        self.source = spec.get("_source")
        self.silent = bool(spec.get("_silent", False))
        self.delay = float(spec.get("_delayMs", 0)) / 1000.0
        self.home = self.key("Ip Address") or fallback_ip

    def key(self, name):
        """A plain key, or the base station's own value of it."""
        return self.pairs.get(name) or self.pairs.get("Base " + name, "")

    def address(self):
        return self.source or self.home

    def matches(self, request):
        return (request.get("Serial Number") == self.key("Serial Number")
                and request.get("MAC Address") == self.key("MAC Address"))

    def next_group_answer(self):
        """The next entry of the group answers; None without a list."""
        if not self.group_answers:
            return None
        return self.group_answers.pop(0) if len(self.group_answers) > 1 else self.group_answers[0]

    def result_pair(self, kind, default_key):
        """(key, value) of the scripted result; None for an answer without one."""
        scripted = self.results.get(kind, SUCCESS[kind])
        if scripted is None:
            return None
        if isinstance(scripted, dict):
            return str(scripted.get("key", default_key)), str(scripted.get("value", "0"))
        return default_key, str(scripted)

    def set_pair(self, name, value):
        base = "Base " + name
        if name not in self.pairs and base in self.pairs:
            self.pairs[base] = value
        else:
            self.pairs[name] = value
        if name == "Ip Address":
            if is_loopback(value):
                self.home = value
            else:
                log_event({"event": "note", "device": self.home,
                           "text": "new address %s is not loopback; answers stay at %s"
                                   % (value, self.home)})


LOG_FILE = None


def log_event(record):
    record.setdefault("t", time.monotonic_ns())
    line = json.dumps(record, ensure_ascii=False)
    sys.stdout.write(line + "\n")
    sys.stdout.flush()
    if LOG_FILE is not None:
        LOG_FILE.write(line + "\n")
        LOG_FILE.flush()


class Server(StdinControl):
    def __init__(self, args):
        self.sel = selectors.DefaultSelector()
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        self.listener.bind((args.bind, args.port))
        self.sel.register(self.listener, selectors.EVENT_READ, "request")
        self.sockets = {}
        self.devices = []
        self.repeat = 1
        self.last_target = None
        self.pending = []          # (due, source, data, target, cmd)
        self.running = True
        if args.scenario:
            with open(args.scenario, encoding="utf-8") as f:
                scenario = json.load(f)
            for i, spec in enumerate(scenario.get("devices", [])):
                self.devices.append(Device(spec, "127.0.0.%d" % (2 + i)))
        self.watch_stdin(self.sel, "stdin")

    def socket_for(self, address):
        sock = self.sockets.get(address)
        if sock is None:
            sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 20)
            sock.bind((address, 0))
            self.sockets[address] = sock
        return sock

    def queue(self, source, data, target, delay=0.0, what="answer"):
        for _ in range(self.repeat):
            self.pending.append((time.monotonic() + delay, source, data, target, what))

    def flush(self):
        now = time.monotonic()
        due = [p for p in self.pending if p[0] <= now]
        self.pending = [p for p in self.pending if p[0] > now]
        for _, source, data, target, what in due:
            try:
                self.socket_for(source).sendto(data, target)
            except OSError as e:
                log_event({"event": "error", "from": source, "text": str(e)})
                continue
            log_event({"event": what, "from": source, "to": "%s:%d" % target,
                       "cmd": data[6:8].hex() if len(data) >= 8 else "", "hex": data.hex()})

    def find(self, ip):
        for d in self.devices:
            if d.home == ip or d.key("Ip Address") == ip:
                return d
        return None

    # ---- requests ----

    def on_request(self, data, sender):
        parsed = parse_request(data)
        record = {"event": "request", "from": "%s:%d" % sender, "hex": data.hex()}
        if parsed is None:
            record["valid"] = False
            log_event(record)
            return
        command, pairs = parsed
        record.update({"cmd": "%02x%02x" % (GROUP, command),
                       "length": struct.unpack(">I", data[8:12])[0], "pairs": pairs})
        log_event(record)
        try:
            port = int(pairs.get("Answer Port", ""))
        except ValueError:
            return
        if not 0 < port < 65536:
            return
        target = (sender[0], port)
        self.last_target = target
        if command == SCAN:
            for d in self.devices:
                if d.silent:
                    continue
                self.queue(d.address(), packet(d.command, pairs_text(d.pairs)), target, d.delay)
                if d.merge:
                    self.queue(d.address(), packet(MERGE_ANSWER, pairs_text(d.merge)), target,
                               d.delay)
        elif command in RESULT_KINDS:
            self.on_settings(command, pairs, target)

    def on_settings(self, command, pairs, target):
        kind, answer, default_key = RESULT_KINDS[command]
        addressed = "Serial Number" in pairs or "MAC Address" in pairs
        for d in self.devices:
            if d.silent or (addressed or command != GROUP_REQ) and not d.matches(pairs):
                continue
            result = d.result_pair(kind, default_key)
            lost = False
            if command == GROUP_REQ:
                listed = d.next_group_answer()
                if listed is not None:
                    lost = listed == "-"
                    result = None if listed in ("-", "none") else (default_key, listed)
                applies = result is not None and result[1] == SUCCESS[kind]
                log_event({"event": "group", "device": d.home, "serial": d.key("Serial Number"),
                           "mac": d.key("MAC Address"), "ret": None if result is None else result[1],
                           "lost": lost, "applied": applies,
                           "pairs": {k: v for k, v in pairs.items() if k.startswith("Gr ")}})
                if lost:
                    continue
            body = {"Serial Number": d.result_serial if d.result_serial is not None
                    else d.key("Serial Number"),
                    "MAC Address": d.result_mac if d.result_mac is not None
                    else d.key("MAC Address")}
            if result is not None:
                body[result[0]] = result[1]
            self.queue(d.address(), packet(answer, pairs_text(body)), target, d.delay)
            if result is not None and result[1] == SUCCESS[kind]:
                self.apply(d, command, pairs)

    @staticmethod
    def apply(device, command, pairs):
        if command == NETWORK:
            for request_key, device_key in NETWORK_KEYS:
                if request_key in pairs:
                    device.set_pair(device_key, pairs[request_key])
        elif command == ALIAS:
            device.pairs["P Alias"] = pairs.get("P Alias", "")
        elif command == GROUP_REQ:
            for k, v in pairs.items():
                if k.startswith("Gr "):
                    announced = device.pairs.get(k, "")
                    if "<" in announced and "<" not in v:
                        v += announced[announced.index("<"):]
                    device.pairs[k] = v

    # ---- control ----

    def malformed_set(self):
        good = packet(SCAN_ANSWER, "Serial Number=M0;MAC Address=00:00:00:00:00:00;")
        return [
            good[:11],                                           # shorter than a header
            b"VXSCAM" + good[6:],                                # wrong magic
            MAGIC + bytes((GROUP, SCAN_ANSWER)) + struct.pack(">I", 19) + b"a" * 19,
            MAGIC + bytes((GROUP, SCAN_ANSWER)) + struct.pack(">I", 4000) + good[12:],
            packet(SCAN_ANSWER, ";;;;;;;;;;;;;;;;;;;;;;;;"),      # no pair at all
            packet(SCAN_ANSWER, "Product Name=nobody;Ip Address=127.0.0.1;"),  # no id
            MAGIC + bytes((GROUP, SCAN_ANSWER)) + struct.pack(">I", 0xFFFFFFFF),
            b"",
        ]

    def control(self, line):
        words = line.strip().split(" ")
        word, args = words[0], words[1:]
        try:
            if word in ("silent", "speak"):
                for d in self.devices if not args else [self.device(args[0])]:
                    d.silent = word == "silent"
            elif word == "spoof":
                self.device(args[0]).source = None if args[1] == "off" else args[1]
            elif word == "set":
                key, _, value = " ".join(args[1:]).partition("=")
                self.device(args[0]).set_pair(key, value)
            elif word == "result":
                d, kind, value = self.device(args[0]), args[1], " ".join(args[2:])
                if value == "none":
                    d.results[kind] = None
                elif "=" in value:
                    key, _, v = value.partition("=")
                    d.results[kind] = {"key": key, "value": v}
                else:
                    d.results[kind] = value
            elif word == "group-answers":
                d = self.device(args[0])
                d.group_answers = [] if args[1] == "off" else args[1].split(",")
            elif word == "result-mac":
                self.device(args[0]).result_mac = None if args[1] == "off" else args[1]
            elif word == "repeat":
                self.repeat = max(1, int(args[0]))
            elif word == "generate":
                self.generate(int(args[0]))
            elif word == "malformed":
                target = self.target(args[0] if args else "last")
                source = self.devices[0].address() if self.devices else "127.0.0.1"
                for data in self.malformed_set():
                    self.pending.append((0.0, source, data, target, "malformed"))
            elif word == "send":
                target = self.target(args[1])
                data = packet(int(args[2], 16), " ".join(args[3:]))
                self.pending.append((0.0, args[0], data, target, "sent"))
            elif word == "quit":
                self.running = False
            elif word:
                out("ERR unknown control %s" % word)
                return
        except (IndexError, ValueError, KeyError) as e:
            out("ERR %s %s" % (word, e))
            return
        self.flush()
        out("OK %s" % word)

    def device(self, ip):
        d = self.find(ip)
        if d is None:
            raise KeyError("no device at %s" % ip)
        return d

    def target(self, port):
        if port == "last":
            if self.last_target is None:
                raise ValueError("no request seen yet")
            return self.last_target
        host = self.last_target[0] if self.last_target else "127.0.0.1"
        return host, int(port)

    def generate(self, count):
        taken = {d.home for d in self.devices} | {d.address() for d in self.devices}
        host = 1
        made = 0
        while made < count:
            ip = "127.0.%d.%d" % (host // 254, host % 254 + 1)
            host += 1
            if ip in taken:
                continue
            n = len(self.devices)
            self.devices.append(Device({
                "Product Name": "Generated", "Serial Number": "GEN%05d" % n,
                "MAC Address": "02:00:00:%02X:%02X:%02X" % (n >> 16 & 255, n >> 8 & 255, n & 255),
                "Ip Address": ip, "SubNetmask": "255.0.0.0", "Gateway Address": "127.0.0.1",
                "Use DHCP": "0", "Tcp Port Number": "6000"}, ip))
            made += 1

    # ---- loop ----

    def run(self):
        host, port = self.listener.getsockname()
        out("READY udp %s:%d" % (host, port))
        while self.running:
            due = [p[0] for p in self.pending]
            timeout = max(0.0, min(due) - time.monotonic()) if due else 0.5
            for key, _ in self.sel.select(timeout):
                if key.data == "stdin":
                    self.read_stdin()
                else:
                    try:
                        data, sender = self.listener.recvfrom(MAX_DATAGRAM)
                    except BlockingIOError:
                        continue
                    self.on_request(data, sender)
            self.flush()


def main():
    global LOG_FILE
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--scenario", help="JSON file listing the devices")
    p.add_argument("--port", type=int, default=36510, help="UDP port (0 picks one)")
    p.add_argument("--bind", default="127.0.0.1",
                   help="address to listen on (0.0.0.0 inside a test's own namespace)")
    p.add_argument("--log", help="also write the JSON lines to this file")
    p.add_argument("port_arg", nargs="?", type=int, help="UDP port, as --port")
    args = p.parse_args()
    if args.port_arg is not None:
        args.port = args.port_arg
    if args.bind != "0.0.0.0" and not is_loopback(args.bind):
        p.error("--bind must be a loopback address or 0.0.0.0")
    if args.log:
        LOG_FILE = open(args.log, "a", encoding="utf-8")
    Server(args).run()


if __name__ == "__main__":
    main()
