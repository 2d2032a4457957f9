#!/usr/bin/env python3
"""Only the device kit loads the transport library: no studio library and not the studio
program names libVXDataStream among the libraries it needs (readelf -d)."""
import glob
import os
import re
import subprocess
import sys

TRANSPORT = "libVXDataStream.so"


def needed(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)


def main():
    bindir = sys.argv[1]
    binaries = sorted(glob.glob(os.path.join(bindir, "libstudio_*.so")))
    binaries.append(os.path.join(bindir, "Quorbix"))
    kit = os.path.join(bindir, "libVXDeviceKit.so")
    if not os.path.exists(kit) or TRANSPORT not in needed(kit):
        print("the device kit does not link the transport library: the check would see nothing")
        return 1
    bad = [os.path.basename(b) for b in binaries if TRANSPORT in needed(b)]
    for b in bad:
        print(f"{b} links {TRANSPORT}: only the device kit may")
    print(f"{len(binaries)} studio binaries checked")
    return 1 if bad or len(binaries) < 10 else 0


if __name__ == "__main__":
    sys.exit(main())
