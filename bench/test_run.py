#!/usr/bin/env python3
"""The runner's verdicts on stub programs: what counts as met, missed or failed, and the
exit status that CI sees."""
import concurrent.futures
import json
import os
import shlex
import stat
import subprocess
import sys
import tempfile
import unittest

RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run.py")

# name -> (exit status, rows written to --benchmark_out, or None for no file)
STUBS = {
    "bench_crash": (3, []),
    "bench_nofile": (0, None),
    "bench_nogoal": (0, [{"name": "BM_Base", "run_type": "iteration"}]),
    "bench_error": (0, [{"name": "BM_X", "run_type": "iteration", "error_occurred": True,
                         "error_message": "no fake reader"}]),
    "bench_lower": (0, [{"name": "BM_Met", "run_type": "iteration", "ratio": 2.0, "goal": 3.0},
                        {"name": "BM_Missed", "run_type": "iteration", "ratio": 3.5, "goal": 3.0},
                        {"name": "BM_Base", "run_type": "iteration"}]),
    "bench_higher": (0, [{"name": "BM_Met", "run_type": "iteration", "ratio": 0.6, "goal": 0.5,
                          "higher_is_better": 1},
                         {"name": "BM_Missed", "run_type": "iteration", "ratio": 0.4, "goal": 0.5,
                          "higher_is_better": 1}]),
    "bench_bound": (0, [{"name": "BM_InTime", "run_type": "iteration", "ratio": 1.0, "goal": 2.0,
                         "value_ms": 90.0, "bound_ms": 100.0},
                        {"name": "BM_Late", "run_type": "iteration", "ratio": 1.0, "goal": 2.0,
                         "value_ms": 120.0, "bound_ms": 100.0},
                        {"name": "BM_Shown", "run_type": "iteration", "ratio": 0.3}]),
    # Three repetitions each: the median decides, whatever the last one says.
    "bench_repeated": (0, [{"name": "BM_Steady", "run_type": "iteration", "ratio": 2.0, "goal": 3.0,
                            "value_ms": 95.0, "bound_ms": 100.0},
                           {"name": "BM_Slow", "run_type": "iteration", "ratio": 3.6, "goal": 3.0},
                           {"name": "BM_Steady", "run_type": "iteration", "ratio": 2.5, "goal": 3.0,
                            "value_ms": 90.0, "bound_ms": 100.0},
                           {"name": "BM_Slow", "run_type": "iteration", "ratio": 2.0, "goal": 3.0},
                           {"name": "BM_Steady", "run_type": "iteration", "ratio": 3.5, "goal": 3.0,
                            "value_ms": 120.0, "bound_ms": 100.0},
                           {"name": "BM_Slow", "run_type": "iteration", "ratio": 3.5, "goal": 3.0},
                           {"name": "BM_Steady_median", "run_type": "aggregate", "ratio": 9.0,
                            "goal": 3.0}]),
}

FAILED = (("bench_crash", "exit status 3"), ("bench_nofile", "no result file"),
          ("bench_nogoal", "no row with goal counters"), ("bench_error", "BM_X: no fake reader"))
# The program lists the tests hand to the runner, one runner each.
RUNS = [(name,) for name, _ in FAILED] + [
    ("bench_lower", "bench_higher", "bench_bound"), ("bench_lower", "bench_crash"), ("bench_missing",),
    ("bench_repeated",)]


class RunnerVerdicts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        # Shell stubs: an interpreter start per stub would cost more than the runner's work.
        for name, (status, rows) in STUBS.items():
            path = os.path.join(cls.dir.name, name)
            with open(path, "w") as fh:
                fh.write("#!/bin/sh\nout= fmt= extra= reps=\n")
                fh.write("for a in \"$@\"; do case \"$a\" in\n"
                         "  --benchmark_out=*) out=${a#--benchmark_out=} ;;\n"
                         "  --benchmark_out_format=json) fmt=1 ;;\n"
                         "  --extra=1) extra=1 ;;\n"
                         "  --benchmark_repetitions=3) reps=1 ;;\n"
                         "esac; done\n")
                fh.write("[ -n \"$fmt\" ] && [ -n \"$extra\" ] && [ -n \"$reps\" ] || { echo 'flags missing' >&2; exit 99; }\n")
                # The build above --bindir reaches the programs, for the peers they start.
                build = os.path.dirname(os.path.dirname(os.path.abspath(cls.dir.name)))
                fh.write("[ \"$VX_BUILD_DIR\" = %s ] || { echo 'no build' >&2; exit 98; }\n" % shlex.quote(build))
                if rows is not None:
                    fh.write("printf '%%s' %s > \"$out\"\n" % shlex.quote(json.dumps({'benchmarks': rows})))
                fh.write("echo 'anything on stdout'\nexit %d\n" % status)
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        # Every runner start the tests look at, side by side: each is its own process with
        # its own exit status, and the interpreter's start is most of a run's time.
        with concurrent.futures.ThreadPoolExecutor(len(RUNS)) as pool:
            results = pool.map(lambda names: cls.start_runner(cls.dir.name, names), RUNS)
        cls.runs = dict(zip(RUNS, results))

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    @classmethod
    def outcome(cls, *names):
        return cls.runs[names]

    @staticmethod
    def start_runner(bindir, names):
        p = subprocess.run([sys.executable, RUN, "--bindir", bindir, "--no-build", "--extra=1"] + list(names),
                           capture_output=True, text=True, timeout=60)
        rows = {}
        rows["lines"] = p.stdout.splitlines()
        if p.returncode != 2:
            rows["load"] = [line for line in p.stdout.splitlines() if line.startswith("load average")]
        for line in p.stdout.splitlines():
            words = line.split()
            if words and words[0] in STUBS:
                rows[(words[0], words[1])] = line
        return p.returncode, rows

    def test_failed_programs(self):
        for name, why in FAILED:
            with self.subTest(name):
                code, rows = self.outcome(name)
                self.assertEqual(code, 1)
                self.assertIn("FAILED: " + why, rows[(name, "(program)")])

    def test_verdicts(self):
        code, rows = self.outcome("bench_lower", "bench_higher", "bench_bound")
        self.assertEqual(code, 0, "a missed goal is reported, not fatal")
        expected = {("bench_lower", "BM_Met"): "met", ("bench_lower", "BM_Missed"): "MISSED",
                    ("bench_higher", "BM_Met"): "met", ("bench_higher", "BM_Missed"): "MISSED",
                    ("bench_bound", "BM_InTime"): "met", ("bench_bound", "BM_Late"): "MISSED",
                    ("bench_bound", "BM_Shown"): "info"}
        for key, verdict in expected.items():
            with self.subTest(key):
                self.assertTrue(rows[key].endswith(verdict), rows[key])
        self.assertNotIn(("bench_lower", "BM_Base"), rows, "baselines are not listed")
        self.assertRegex(rows["load"][0], r"^load average .*: [\d.]+ [\d.]+ [\d.]+ at start, [\d.]+ [\d.]+ [\d.]+ at end")

    def test_one_failure_fails_the_run(self):
        code, rows = self.outcome("bench_lower", "bench_crash")
        self.assertEqual(code, 1)
        self.assertIn(("bench_lower", "BM_Met"), rows)

    def test_repetitions_fold_into_their_median(self):
        code, rows = self.outcome("bench_repeated")
        self.assertEqual(code, 0)
        self.assertRegex(rows[("bench_repeated", "BM_Steady")], r"\b2\.5\b.*\b95 ms\b.*met$")
        self.assertRegex(rows[("bench_repeated", "BM_Slow")], r"\b3\.5\b.*MISSED$")
        listed = [line for line in rows["lines"] if line.startswith("bench_repeated")]
        self.assertEqual(len(listed), 2, "one row per benchmark, aggregates left out")

    def test_unknown_name(self):
        code, _ = self.outcome("bench_missing")
        self.assertEqual(code, 2)


if __name__ == "__main__":
    unittest.main()
