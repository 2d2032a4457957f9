#!/usr/bin/env python3
"""A program's rounds, on a probe whose speed changes between runs: each round's subject is set
against the baseline that ran beside it, goals with their own round count keep it, asides run
once, and a filter gives the library's plain run back.

usage: test_rounds.py path/to/rounds_probe"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

PROBE = None


def run_probe(*flags):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.json")
        p = subprocess.run([PROBE, "--benchmark_out=" + out, "--benchmark_out_format=json"] + list(flags),
                           capture_output=True, text=True, timeout=60)
        with open(out) as fh:
            rows = [b for b in json.load(fh)["benchmarks"] if b.get("run_type") == "iteration"]
    return p, rows


class Rounds(unittest.TestCase):
    def test_each_round_against_its_own_baseline(self):
        for reps in (1, 3, 4):
            with self.subTest(repetitions=reps):
                p, rows = run_probe("--benchmark_repetitions=%d" % reps,
                                    "--benchmark_enable_random_interleaving=true")
                self.assertEqual(p.returncode, 0, p.stderr)
                subject = [b for b in rows if b["name"].startswith("BM_Subject")]
                self.assertEqual(len(subject), reps)
                for b in subject:
                    self.assertAlmostEqual(b["ratio"], 1.5, places=6)
                    self.assertEqual(b["goal"], 2.0)
                self.assertEqual(len([b for b in rows if b["name"].startswith("BM_Baseline")]), reps)
                # Asides are listed once; a goal with its own count keeps it.
                self.assertEqual(len([b for b in rows if b["name"].startswith("BM_Aside")]), 1)
                self.assertIn("aside runs: 1", p.stdout)
                once = [b for b in rows if b["name"].startswith("BM_Once")]
                self.assertEqual([b.get("ratio") for b in once], [0.5])

    def test_filter_runs_as_the_library_does(self):
        p, rows = run_probe("--benchmark_filter=BM_(Subject|Baseline)", "--benchmark_repetitions=2")
        self.assertEqual(p.returncode, 0, p.stderr)
        self.assertEqual(sorted(b["name"].split("/")[0] for b in rows), ["BM_Baseline"] * 2 + ["BM_Subject"] * 2)
        self.assertTrue(all("ratio" in b for b in rows if b["name"].startswith("BM_Subject")))


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
