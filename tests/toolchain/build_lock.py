#!/usr/bin/env python3
"""Two scripts/build started at once in one build folder run one after the other.

A tiny fixture project is configured into a temporary build folder; two scripts/build runs
are started together on it. Both must succeed, and the fixture's one step, which tries the
folder's build lock itself, must find it held by its own run each time.

Usage: build_lock.py SOURCE_DIR
"""

import os
import subprocess
import sys
import tempfile


def main():
    source = os.path.realpath(sys.argv[1])
    fixture = os.path.join(source, "tests", "toolchain", "build_lock_fixture")
    with tempfile.TemporaryDirectory(prefix="vx-buildlock-") as build:
        subprocess.run(["cmake", "-S", fixture, "-B", build, "-G", "Ninja"], check=True,
                       stdout=subprocess.DEVNULL)
        env = dict(os.environ, VX_BUILD_DIR=build, VX_JOBS="1")
        runs = [subprocess.Popen(["bash", os.path.join(source, "scripts", "build")], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                for _ in range(2)]
        failures = []
        for run in runs:
            out, _ = run.communicate(timeout=120)
            if run.returncode != 0:
                failures.append("a build failed (%d):\n%s" % (run.returncode, out))
        with open(os.path.join(build, "probe.txt"), encoding="utf-8") as f:
            probes = f.read().split()
        if probes != ["held", "held"]:
            failures.append("the build step ran with the lock %s, not held in both runs" % probes)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
