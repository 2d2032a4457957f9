#!/usr/bin/env python3
"""Names the tests a ctest run with --repeat until-pass ran more than once.

ctest prints one status line per attempt ("3/9 Test #3: name ....   Passed  0.1 sec", the
progress prefix only on the first), so a name with two status lines failed its first try.
Prints the names in the order of their first failure, or "none".
Usage: retried.py <ctest output file>
"""
import re
import sys

STATUS = re.compile(r"^\s*(?:\d+/\d+\s+)?Test\s+#\d+: (\S+) \.+.*\s[\d.]+ sec\s*$")


def retried(lines):
    attempts = {}
    for line in lines:
        match = STATUS.match(line)
        if match:
            name = match.group(1)
            attempts[name] = attempts.get(name, 0) + 1
    return [name for name, count in attempts.items() if count > 1]


def main(argv):
    with open(argv[1], encoding="utf-8", errors="replace") as log:
        names = retried(log)
    print(" ".join(names) if names else "none")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
