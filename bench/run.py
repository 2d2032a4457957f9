#!/usr/bin/env python3
"""Runs every benchmark executable and prints each benchmark's ratio to its in-run baseline.

Convention: in each executable, benchmarks whose name contains "Baseline" are baselines;
every other benchmark is compared with the baseline of the same executable whose name
shares the longest prefix. Throughput counters (bytes_per_second, items_per_second) are
compared when both sides have them, wall time otherwise. A ratio above 1 means faster
than the baseline.
"""
import json
import os
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
bindir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "bench", "bin")


def common_prefix(a, b):
    n = 0
    while n < min(len(a), len(b)) and a[n] == b[n]:
        n += 1
    return n


def ratio(bench, base):
    for key in ("bytes_per_second", "items_per_second"):
        if key in bench and key in base and base[key]:
            return bench[key] / base[key], key
    return base["real_time"] / bench["real_time"], "time"


status = 0
for exe in sorted(os.listdir(bindir)) if os.path.isdir(bindir) else []:
    path = os.path.join(bindir, exe)
    if not os.access(path, os.X_OK):
        continue
    out = subprocess.run([path, "--benchmark_format=json", "--benchmark_min_time=0.2"],
                         capture_output=True, text=True)
    if out.returncode != 0:
        print(f"{exe}: failed\n{out.stderr}")
        status = 1
        continue
    rows = [b for b in json.loads(out.stdout)["benchmarks"] if b.get("run_type") != "aggregate"]
    bases = [b for b in rows if "Baseline" in b["name"]]
    print(exe)
    for b in rows:
        if b in bases:
            continue
        if not bases:
            print(f"  {b['name']}: no baseline")
            continue
        base = max(bases, key=lambda x: common_prefix(x["name"], b["name"]))
        r, what = ratio(b, base)
        print(f"  {b['name']}: {r:.4f}x {base['name']} ({what})")
sys.exit(status)
