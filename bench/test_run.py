#!/usr/bin/env python3
"""The runner's verdicts on stub programs: what counts as met, missed or failed, and the
exit status that CI sees."""
import json
import os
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
}


class RunnerVerdicts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        for name, (status, rows) in STUBS.items():
            path = os.path.join(cls.dir.name, name)
            with open(path, "w") as fh:
                fh.write("#!%s\nimport json, sys\n" % sys.executable)
                fh.write("assert '--benchmark_out_format=json' in sys.argv and '--extra=1' in sys.argv\n")
                if rows is not None:
                    fh.write("out = [a.split('=', 1)[1] for a in sys.argv if a.startswith('--benchmark_out=')][0]\n")
                    fh.write("open(out, 'w').write(%r)\n" % json.dumps({'benchmarks': rows}))
                fh.write("print('anything on stdout')\nsys.exit(%d)\n" % status)
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def run_runner(self, *names):
        p = subprocess.run([sys.executable, RUN, "--bindir", self.dir.name, "--no-build", "--extra=1"] + list(names),
                           capture_output=True, text=True, timeout=60)
        rows = {}
        for line in p.stdout.splitlines():
            words = line.split()
            if words and words[0] in STUBS:
                rows[(words[0], words[1])] = line
        return p.returncode, rows

    def test_failed_programs(self):
        for name, why in (("bench_crash", "exit status 3"), ("bench_nofile", "no result file"),
                          ("bench_nogoal", "no row with goal counters"), ("bench_error", "BM_X: no fake reader")):
            with self.subTest(name):
                code, rows = self.run_runner(name)
                self.assertEqual(code, 1)
                self.assertIn("FAILED: " + why, rows[(name, "(program)")])

    def test_verdicts(self):
        code, rows = self.run_runner("bench_lower", "bench_higher", "bench_bound")
        self.assertEqual(code, 0, "a missed goal is reported, not fatal")
        expected = {("bench_lower", "BM_Met"): "met", ("bench_lower", "BM_Missed"): "MISSED",
                    ("bench_higher", "BM_Met"): "met", ("bench_higher", "BM_Missed"): "MISSED",
                    ("bench_bound", "BM_InTime"): "met", ("bench_bound", "BM_Late"): "MISSED",
                    ("bench_bound", "BM_Shown"): "info"}
        for key, verdict in expected.items():
            with self.subTest(key):
                self.assertTrue(rows[key].endswith(verdict), rows[key])
        self.assertNotIn(("bench_lower", "BM_Base"), rows, "baselines are not listed")

    def test_one_failure_fails_the_run(self):
        code, rows = self.run_runner("bench_lower", "bench_crash")
        self.assertEqual(code, 1)
        self.assertIn(("bench_lower", "BM_Met"), rows)

    def test_unknown_name(self):
        code, _ = self.run_runner("bench_missing")
        self.assertEqual(code, 2)


if __name__ == "__main__":
    unittest.main()
