#!/usr/bin/env python3
"""Writes a zip with exactly the entries asked for, crafted names and links included.

Usage: makezip.py OUT.zip < entries.json, where entries.json is a list of objects with
"name" and one of "data" (text of a regular file), "dir": true, or "symlink" (link target);
"mode" (octal permission bits) is optional.
"""
import json
import stat
import sys
import zipfile


def main():
    out = sys.argv[1]
    entries = json.load(sys.stdin)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as zf:
        for e in entries:
            info = zipfile.ZipInfo(e["name"])
            info.create_system = 3  # Unix, so the mode bits below are read
            mode = e.get("mode", 0o644)
            if "symlink" in e:
                info.external_attr = (stat.S_IFLNK | 0o777) << 16
                zf.writestr(info, e["symlink"])
            elif e.get("dir"):
                info.external_attr = ((stat.S_IFDIR | 0o755) << 16) | 0x10
                zf.writestr(info, b"")
            else:
                info.external_attr = (stat.S_IFREG | mode) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                zf.writestr(info, e["data"])


if __name__ == "__main__":
    main()
