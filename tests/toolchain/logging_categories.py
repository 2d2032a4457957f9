#!/usr/bin/env python3
"""Every log line of the product goes under a category of its own library: each category
name starts with "vx." and names one library (no two definitions share a name), and no
source logs through the default category (a bare qDebug(), qInfo(), qWarning() or
qCritical()), which no "vx." rule can switch."""
import os
import re
import sys

FOLDERS = ["studio", "devicekit", "platform", "updater", "crashreporter", "paramkit", "augment", "transport"]
CATEGORY = re.compile(r'\bQ_LOGGING_CATEGORY\(\s*(\w+)\s*,\s*"([^"]*)"')
BARE = re.compile(r'\bq(Debug|Info|Warning|Critical)\(\)')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def main():
    root = sys.argv[1]
    names = {}
    faults = []
    for folder in FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for f in files:
                if not f.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(base, f)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as fh:
                    text = COMMENT.sub("", fh.read())
                for m in CATEGORY.finditer(text):
                    name = m.group(2)
                    if not name.startswith("vx."):
                        faults.append(f'{rel}: category "{name}" is not under "vx."')
                    names.setdefault(name, []).append(rel)
                for m in BARE.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    faults.append(f"{rel}:{line}: q{m.group(1)}() logs under the default category")
    for name, where in sorted(names.items()):
        if len(where) > 1:
            faults.append(f'category "{name}" defined {len(where)} times: {", ".join(where)}')
    for fault in faults:
        print(fault)
    print(f"{len(names)} categories")
    return 1 if faults or not names else 0


if __name__ == "__main__":
    sys.exit(main())
