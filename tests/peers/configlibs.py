#!/usr/bin/env python3
"""Configuration-library values ("MPCADD") for the fake reader, as a small JSON list.

Each library is one block of upper-case hexadecimal text, blocks joined by "|":
  id (2 bytes, little-endian), retry count (1 byte), enable ("0"/"1"), name (32 bytes,
  zero-padded), payload length (4 bytes, little-endian), image group and task number
  (2 bytes each, little-endian, or "99" each when absent), "9999", then the payload
  (the library's commands, such as "BEPVOL2;ILLENA0;").

  configlibs.py write '[{"id": 0, "name": "Line A", "enable": 1, "commands": "BEPVOL2;"}]'
  configlibs.py read  '0000031...|0100...'
The first prints the MPCADD text (for the fake's "set MPCADD * <text>"), the second the JSON.
Standard library only.
"""
import json
import struct
import sys

HEAD = 48


def block(lib):
    name = lib.get("name", "").encode("utf-8")[:32]
    payload = lib.get("commands", "").encode("latin-1")
    head = struct.pack("<hB", int(lib.get("id", 0)), int(lib.get("retry", 3)) & 0xFF)
    head += b"1" if int(lib.get("enable", 0)) else b"0"
    head += name.ljust(32, b"\0")
    head += struct.pack("<I", len(payload))
    for key in ("imageGroup", "task"):
        head += struct.pack("<H", int(lib[key])) if key in lib else b"99"
    head += b"9999"
    assert len(head) == HEAD
    return (head + payload).hex().upper()


def write(libs):
    return "|".join(block(lib) for lib in libs)


def read(text):
    libs = []
    for part in text.split("|") if text else []:
        raw = bytes.fromhex(part)
        if len(raw) < HEAD:
            raise ValueError("block shorter than its head")
        lib_id, retry = struct.unpack_from("<hB", raw, 0)
        (length,) = struct.unpack_from("<I", raw, 36)
        payload = raw[HEAD:]
        if len(payload) != length:
            raise ValueError("payload length does not match its head")
        lib = {"id": lib_id, "retry": retry, "enable": 1 if raw[3:4] == b"1" else 0,
               "name": raw[4:36].split(b"\0", 1)[0].decode("utf-8", "replace"),
               "commands": payload.decode("latin-1")}
        for key, at in (("imageGroup", 40), ("task", 42)):
            if raw[at:at + 2] != b"99":
                (lib[key],) = struct.unpack_from("<H", raw, at)
        libs.append(lib)
    return libs


def main(argv):
    if len(argv) != 3 or argv[1] not in ("write", "read"):
        sys.stderr.write(__doc__)
        return 2
    if argv[1] == "write":
        print(write(json.loads(argv[2])))
    else:
        print(json.dumps(read(argv[2])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
