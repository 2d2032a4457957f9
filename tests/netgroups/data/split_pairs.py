#!/usr/bin/env python3
"""Splits group texts (one per line on stdin) with the fake reader's own parser and prints the
pairs of each as one JSON object per line, so a test can compare them with what the studio
meant to write."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "peers"))
from fakedevice_udp import split_pairs  # noqa: E402

for line in sys.stdin.read().splitlines():
    print(json.dumps(split_pairs(line), ensure_ascii=False))
