#!/usr/bin/env python3
"""Discovery across two network namespaces joined by a veth pair, with the broadcast
target unset: the engine sends the directed broadcast of its subnet, the fake reader in the
other namespace answers. Both namespaces are made here and deleted at the end; exit 77
(skipped) where namespaces cannot be made."""
import json
import os
import subprocess
import sys
import tempfile

probe, fake = sys.argv[1], sys.argv[2]
tag = str(os.getpid())
ns_a, ns_b = "vxdisc-a-" + tag, "vxdisc-b-" + tag
veth_a, veth_b = "vxa" + tag[-8:], "vxb" + tag[-8:]
PC, DEVICE, BROADCAST = "192.0.2.1", "192.0.2.2", "192.0.2.255"  # documentation range


def ip(*args, ns=None):
    cmd = (["ip", "netns", "exec", ns] if ns else []) + ["ip"] + list(args)
    return subprocess.run(cmd, capture_output=True, text=True)


def main():
    if subprocess.run(["ip", "netns", "add", ns_a], capture_output=True).returncode != 0:
        print("ip netns add refused; skipped")
        return 77
    try:
        for step in (["netns", "add", ns_b],
                     ["link", "add", veth_a, "type", "veth", "peer", "name", veth_b],
                     ["link", "set", veth_a, "netns", ns_a],
                     ["link", "set", veth_b, "netns", ns_b]):
            r = ip(*step)
            if r.returncode != 0:
                print("setup failed:", step, r.stderr)
                return 77
        for ns, dev, addr in ((ns_a, veth_a, PC), (ns_b, veth_b, DEVICE)):
            ip("addr", "add", addr + "/24", "brd", BROADCAST, "dev", dev, ns=ns)
            ip("link", "set", dev, "up", ns=ns)
            ip("link", "set", "lo", "up", ns=ns)
        with tempfile.TemporaryDirectory() as tmp:
            scenario = os.path.join(tmp, "scenario.json")
            with open(scenario, "w") as f:
                json.dump({"devices": [{"Product Name": "NS1", "Serial Number": "NSSN",
                                        "MAC Address": "02:00:00:00:00:09",
                                        "Ip Address": DEVICE}]}, f)
            fake_proc = subprocess.Popen(
                ["ip", "netns", "exec", ns_b, sys.executable, fake, "--bind", "0.0.0.0",
                 "--scenario", scenario], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            try:
                if not fake_proc.stdout.readline().startswith("READY"):
                    print("fake did not start")
                    return 1
                env = dict(os.environ)
                env.pop("VX_BROADCAST_ADDRESS", None)
                r = subprocess.run(["ip", "netns", "exec", ns_a, probe, DEVICE], env=env,
                                   capture_output=True, text=True, timeout=30)
                print(r.stdout)
                targets = [l.split()[1] for l in r.stdout.splitlines() if l.startswith("TARGET")]
                if targets != [BROADCAST]:
                    print("targets:", targets)
                    return 1
                if r.returncode != 0 or "FOUND 02:00:00:00:00:09" not in r.stdout:
                    print("not found", r.returncode, r.stderr[-2000:])
                    return 1
            finally:
                fake_proc.stdin.write("quit\n")
                fake_proc.stdin.flush()
                try:
                    fake_proc.wait(5)
                except subprocess.TimeoutExpired:
                    fake_proc.kill()
        print("1 passed, 0 failed")
        return 0
    finally:
        subprocess.run(["ip", "netns", "del", ns_a], capture_output=True)
        subprocess.run(["ip", "netns", "del", ns_b], capture_output=True)


sys.exit(main())
