#!/usr/bin/env python3
"""scripts/retried.py against the output of a real ctest run with --repeat until-pass:2.

A throw-away project holds a test that fails once and then passes, one that always fails
and one that passes; the run is parallel, so attempts interleave as they do in CI. The
flaky test's output looks like a status line, as a test's own log may.
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PROJECT = """cmake_minimum_required(VERSION 3.20)
project(retried NONE)
enable_testing()
add_test(NAME once_flaky COMMAND sh -c "if [ -e {mark} ]; then exit 0; fi; touch {mark}; echo 'Test #9: fake ... Failed'; echo 'Test #9: fake ... Failed'; exit 1")
add_test(NAME always_fails COMMAND false)
add_test(NAME passes COMMAND true)
"""


def retried(build, *ctest_args):
    log = os.path.join(build, "ctest.log")
    with open(log, "w", encoding="utf-8") as out:
        subprocess.run(["ctest", "--test-dir", build, "--output-on-failure", "-j3",
                        "--repeat", "until-pass:2", *ctest_args], stdout=out,
                       stderr=subprocess.STDOUT)
    return subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "retried.py"), log],
                          capture_output=True, text=True, check=True).stdout.split()


def main():
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src")
        build = os.path.join(tmp, "build")
        os.mkdir(src)
        with open(os.path.join(src, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(PROJECT.format(mark=os.path.join(tmp, "mark")))
        subprocess.run(["cmake", "-S", src, "-B", build], check=True, capture_output=True)
        failures = []
        cases = [
            ((), ["always_fails", "once_flaky"]),
            (("-R", "passes"), ["none"]),
        ]
        for args, expected in cases:
            got = sorted(retried(build, *args))
            if got != expected:
                failures.append("ctest %s: retried %s, expected %s" % (" ".join(args), got, expected))
        for failure in failures:
            print(failure)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
