#!/usr/bin/env python3
"""Writes a reader's result stream to a file: noise, then barcode frames ("VXSCAN", type
2 bytes and length 4 bytes big-endian, payload), with frames of a type nobody reads mixed
in. The payloads a client must deliver, in order, go to a JSON list. With --test the frames
are test results (type 0xFF01, the reader's test-result JSON: "result", "endFlag", "CodeQualitySt", "list" of
codes with hex "code", "len", "d_t", "c_id", "c_q", "l_id"); every fifth one is a failed read
without codes, and the JSON list holds each record's code texts ([] for a failed read)."""

import argparse
import json
import random
import string
import struct

BARCODE, TEST, UNREAD = 0x1020, 0xFF01, 0x7777


def frame(kind, payload):
    return b"VXSCAN" + struct.pack(">HI", kind, len(payload)) + payload


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--out", required=True)
    p.add_argument("--json", required=True)
    p.add_argument("--count", type=int, default=100)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--test", action="store_true", help="test-result frames instead of plain decodes")
    args = p.parse_args()
    rng = random.Random(args.seed)
    stream, wanted = bytearray(b"boot noise\r\n"), []
    for i in range(args.count):
        if args.test:
            good = i % 5 != 4
            codes = ["".join(rng.choice(string.ascii_uppercase + string.digits)
                             for _ in range(rng.randint(1, 32))) for _ in range(rng.randint(1, 3))] if good else []
            record = {"result": 1 if good else 0, "endFlag": 0, "CodeQualitySt": {},
                      "list": [{"code": c.encode("ascii").hex().upper(), "len": len(c),
                                "d_t": round(rng.uniform(5, 40), 1), "c_id": 3, "c_q": 80, "l_id": 1}
                               for c in codes]}
            stream += frame(TEST, json.dumps(record).encode("utf-8"))
            wanted.append(codes)
        else:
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
