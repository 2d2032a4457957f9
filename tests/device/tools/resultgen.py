#!/usr/bin/env python3
"""Writes a reader's result stream to a file: noise, then barcode frames ("VXSCAN", type
2 bytes and length 4 bytes big-endian, payload), with frames of a type nobody reads mixed
in. The payloads a client must deliver, in order, go to a JSON list."""

import argparse
import json
import random
import string
import struct

BARCODE, UNREAD = 0x1020, 0x7777


def frame(kind, payload):
    return b"VXSCAN" + struct.pack(">HI", kind, len(payload)) + payload


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--out", required=True)
    p.add_argument("--json", required=True)
    p.add_argument("--count", type=int, default=100)
    p.add_argument("--seed", type=int, default=1)
    args = p.parse_args()
    rng = random.Random(args.seed)
    stream, wanted = bytearray(b"boot noise\r\n"), []
    for i in range(args.count):
        text = "".join(rng.choice(string.ascii_uppercase + string.digits)
                       for _ in range(rng.randint(1, 48)))
        stream += frame(BARCODE, text.encode("ascii"))
        wanted.append(text)
        if i % 17 == 5:
            stream += frame(UNREAD, b"ignored")
    with open(args.out, "wb") as f:
        f.write(stream)
    with open(args.json, "w", encoding="utf-8") as f:
        json.dump(wanted, f)


if __name__ == "__main__":
    main()
