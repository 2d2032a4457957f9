#!/usr/bin/env python3
"""Runs a command that writes pictures, then holds every reference picture against the one
the run wrote under the same name: ImageMagick's count of differing pixels (AE, 5% fuzz, so
anti-aliasing passes) must stay within the limit.

shotcompare.py [--limit N] [--update] REFERENCE_DIR SHOT_DIR -- COMMAND...
--update copies the new pictures over the references instead (after a deliberate change of look).
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys


def differing_pixels(reference, shot):
    """AE count, or None when ImageMagick cannot compare them (a size change, a broken file)."""
    run = subprocess.run(["compare", "-metric", "AE", "-fuzz", "5%", reference, shot, "null:"],
                         capture_output=True, text=True, timeout=60)
    # compare prints the metric on stderr and exits 0 (alike), 1 (different) or 2 (error).
    if run.returncode == 2:
        return None
    try:
        return int(float(run.stderr.split()[0]))
    except (IndexError, ValueError):
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--limit", type=int, default=16)
    parser.add_argument("--update", action="store_true")
    parser.add_argument("reference")
    parser.add_argument("shots")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    status = subprocess.run(command).returncode if command else 0
    if status != 0:
        print("command failed with exit code %d" % status)
        return status
    names = sorted(n for n in os.listdir(args.reference) if n.endswith(".png"))
    if args.update:
        for name in sorted(os.listdir(args.shots)):
            if name.endswith(".png"):
                shutil.copyfile(os.path.join(args.shots, name), os.path.join(args.reference, name))
        return 0
    if not names:
        print("no reference pictures in %s" % args.reference)
        return 1
    def compare(name):
        shot = os.path.join(args.shots, name)
        if not os.path.exists(shot):
            return False, None
        return True, differing_pixels(os.path.join(args.reference, name), shot)

    # One ImageMagick process per picture, several at once.
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        results = list(pool.map(compare, names))
    failures = 0
    for name, (written, ae) in zip(names, results):
        if not written:
            print("%s: not written" % name)
            failures += 1
            continue
        if ae is None or ae > args.limit:
            print("%s: %s pixels differ (limit %d)" % (name, "size or format" if ae is None else ae, args.limit))
            failures += 1
        elif ae:
            print("%s: %d pixels differ" % (name, ae))
    print("%d pictures compared, %d differ" % (len(names), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
