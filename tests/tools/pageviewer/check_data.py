#!/usr/bin/env python3
"""Runs the page viewer over every page XML file under a folder: each must load, render
and give the same structure as the independent reader; item types must be registered
unless another library of the studio registers them."""
import concurrent.futures
import os
import subprocess
import sys

# Keys registered only where the viewer does not reach (the data-format editors' own dialogs).
REGISTERED_ELSEWHERE = {"DATAFORMAT", "LICENSECODE"}


def main(viewer, data_dir, peer, shots):
    sys.path.insert(0, os.path.dirname(peer))
    import pagexml_dump
    os.makedirs(shots, exist_ok=True)
    pages = []
    for top, _, files in os.walk(data_dir):
        for name in sorted(files):
            if not name.endswith(".xml"):
                continue
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                if b"<Pages" in f.read():
                    pages.append(path)

    def check(path):
        problems = []
        shot = os.path.join(shots, os.path.relpath(path, data_dir).replace(os.sep, "_") + ".png")
        run = subprocess.run([viewer, "--check", "--dump", "--screenshot", shot, "--raw", path],
                             capture_output=True, text=True, timeout=60)
        lines = run.stdout.splitlines(keepends=True)
        dump = "".join(l for l in lines if not l.startswith("unregistered "))
        unregistered = [l.split()[-1] for l in lines if l.startswith("unregistered ")]
        foreign = [t for t in unregistered if t not in REGISTERED_ELSEWHERE]
        if run.returncode not in (0, 1) or not os.path.exists(shot):
            problems.append("%s: viewer exit %d %s" % (path, run.returncode, run.stderr.strip()))
        if foreign:
            problems.append("%s: unregistered control types %s" % (path, ", ".join(sorted(set(foreign)))))
        expected = pagexml_dump.dump(path)
        if dump != expected:
            problems.append("%s: structure differs\n--- viewer\n%s--- reader\n%s" % (path, dump, expected))
        return problems

    # One viewer process per file, several at once: each is mostly its own start-up.
    count = len(pages)
    failures = []
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for problems in pool.map(check, pages):
            failures.extend(problems)
    # A broken file: one "file:line:column: message" line and exit code 2.
    broken = os.path.join(shots, "broken.xml")
    with open(broken, "w") as f:
        f.write("<r>\n<Pages>\n</r>\n")
    run = subprocess.run([viewer, "--dump", broken], capture_output=True, text=True, timeout=60)
    first = run.stderr.strip().splitlines()[-1] if run.stderr.strip() else ""
    if run.returncode != 2 or not first.startswith(broken + ":3:"):
        failures.append("broken file: exit %d, %r" % (run.returncode, run.stderr))
    print("%d page files checked" % count)
    for f in failures:
        print(f)
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
