#!/usr/bin/env python3
"""Runs the benchmarks and prints one table of their goals.

usage: run.py [--bindir DIR] [--no-build] [NAME ...] [--benchmark_... flags and other flags for the programs]

The benchmarks are not part of the default build: unless --no-build is given, the runner first
builds the target `benchmarks` in the build folder above --bindir (build/ by default). Every
program gets that folder in VX_BUILD_DIR, so the peers a script starts come from the same build.
After the table the runner prints the load average at start and end.

Every executable in the bench folder of the build (and every bench/*/bench_*.py script) is
started with --benchmark_out=<file> --benchmark_out_format=json plus the extra flags; it may
print what it likes, only the file is read. NAMEs keep just those programs.

Counter convention (each subject row of the JSON; bench/common/benchgoals.h writes them):
  ratio             subject over its in-run baseline, in the measure its goal names
  goal              the bound on ratio; with higher_is_better 1 the goal is met when
                    ratio >= goal, with 0 (or absent) when ratio <= goal
  value_ms/bound_ms an absolute figure and its bound, met when value_ms <= bound_ms
A row without ratio or bound_ms is a baseline or an aside and is not listed.
Unless told otherwise every program runs its benchmarks three times (--benchmark_repetitions=3,
and --benchmark_enable_random_interleaving=true for a program that runs the library's plain
way), and a row's ratio and value are the medians over its repetitions: on a shared machine one
run of the same work can be a third slower than the next. A program that runs through
vxbench::run takes the repetitions as rounds, each round a subject beside its baseline
(bench/common/benchgoals.h).

Exit status: non-zero only when a program crashes or writes no result (no file, no row with
goal counters, or a benchmark that ended in an error). A missed goal is reported, not fatal.
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import statistics
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def programs(bindir):
    found = []
    if os.path.isdir(bindir):
        for name in sorted(os.listdir(bindir)):
            path = os.path.join(bindir, name)
            if os.path.isfile(path) and os.access(path, os.X_OK):
                found.append((name, [path]))
    for path in sorted(glob.glob(os.path.join(root, "bench", "*", "bench_*.py"))):
        found.append((os.path.splitext(os.path.basename(path))[0], [sys.executable, path]))
    return found


def fmt(x):
    if x is None:
        return "-"
    return "%.3g" % x if abs(x) < 1000 else "%.0f" % x


def judge(row):
    """(ratio text, goal text, value text, bound text, status) of one JSON row."""
    c = row
    ratio, goal = c.get("ratio"), c.get("goal")
    higher = c.get("higher_is_better", 0) >= 0.5
    value, bound = c.get("value_ms"), c.get("bound_ms")
    checks = []
    if goal:
        checks.append(None if ratio is None else (ratio >= goal if higher else ratio <= goal))
    if bound:
        checks.append(None if value is None else value <= bound)
    if not checks:
        status = "info"
    elif None in checks:
        status = "no baseline"
    else:
        status = "met" if all(checks) else "MISSED"
    goal_text = ("%s %s" % (">=" if higher else "<=", fmt(goal))) if goal else "-"
    value_text = ("%s ms" % fmt(value)) if value is not None else "-"
    bound_text = ("<= %s ms" % fmt(bound)) if bound else "-"
    return fmt(ratio), goal_text, value_text, bound_text, status


def merged(benchmarks):
    """One row per benchmark name: repetitions fold into their medians, in first-seen order."""
    groups = {}
    for b in benchmarks:
        if b.get("run_type") == "aggregate":
            continue
        groups.setdefault(b.get("name", "?"), []).append(b)
    out = []
    for runs in groups.values():
        failed = [b for b in runs if b.get("error_occurred")]
        if failed:
            out.append(failed[0])
            continue
        row = dict(runs[-1])
        for field in ("ratio", "value_ms"):
            values = [b[field] for b in runs if field in b]
            if values:
                row[field] = statistics.median(values)
        row["repetitions_merged"] = len(runs)
        out.append(row)
    return out


def run_one(name, command, extra, timeout, build):
    """Table rows of one program, and an error text or None."""
    # VX_BUILD_DIR tells a script which build its peers come from (the one of --bindir).
    env = dict(os.environ, VX_BUILD_DIR=build)
    with tempfile.TemporaryDirectory(prefix="vxbench-") as tmp:
        out = os.path.join(tmp, "out.json")
        try:
            proc = subprocess.run(command + ["--benchmark_out=" + out, "--benchmark_out_format=json"] + extra,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                  errors="replace", timeout=timeout, env=env)
        except subprocess.TimeoutExpired:
            return [], "timed out after %d s" % timeout, ""
        log = proc.stdout
        if proc.returncode != 0:
            return [], "exit status %d" % proc.returncode, log
        try:
            with open(out) as fh:
                doc = json.load(fh)
        except (OSError, ValueError) as e:
            return [], "no result file (%s)" % e, log
    rows, errors = [], []
    # Interleaved repetitions come in any order; a program's rows are listed by name.
    for b in sorted(merged(doc.get("benchmarks", [])), key=lambda b: b.get("name", "?")):
        if b.get("error_occurred"):
            errors.append("%s: %s" % (b.get("name"), b.get("error_message", "error")))
            rows.append((name, b.get("name", "?"), "-", "-", "-", "-", "error"))
            continue
        if "ratio" not in b and "bound_ms" not in b:
            continue
        rows.append((name, b.get("name", "?")) + judge(b))
    if errors:
        return rows, "; ".join(errors), log
    if not rows:
        return rows, "no row with goal counters", log
    return rows, None, log


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0], allow_abbrev=False)
    parser.add_argument("--bindir", default=os.path.join(root, "build", "bench", "bin"))
    parser.add_argument("--timeout", type=int, default=3600, help="seconds per program")
    parser.add_argument("--no-build", action="store_true", help="run what is built, build nothing")
    parser.add_argument("names", nargs="*", help="programs to run (default: all)")
    args, extra = parser.parse_known_args()
    build = os.path.dirname(os.path.dirname(os.path.abspath(args.bindir)))
    if not args.no_build:
        if not os.path.isfile(os.path.join(build, "build.ninja")):
            print("no build in %s: run bash scripts/test or scripts/build first" % build, file=sys.stderr)
            return 2
        print("building the benchmarks in " + build, file=sys.stderr, flush=True)
        if subprocess.run(["cmake", "--build", build, "--target", "benchmarks"]).returncode != 0:
            print("building the benchmarks failed", file=sys.stderr)
            return 2
    if not any(f.startswith("--benchmark_min_time") for f in extra):
        extra.append("--benchmark_min_time=0.2")
    if not any(f.startswith("--benchmark_repetitions") for f in extra):
        extra.append("--benchmark_repetitions=3")
    if not any(f.startswith("--benchmark_enable_random_interleaving") for f in extra):
        extra.append("--benchmark_enable_random_interleaving=true")
    chosen = programs(args.bindir)
    if args.names:
        known = {n for n, _ in chosen}
        missing = [n for n in args.names if n not in known]
        if missing:
            print("not found: " + ", ".join(missing), file=sys.stderr)
            return 2
        chosen = [(n, c) for n, c in chosen if n in args.names]
    if not chosen:
        print("no benchmark programs in " + args.bindir, file=sys.stderr)
        return 2

    load_start = os.getloadavg()
    table, failed = [], []
    for name, command in chosen:
        print("running " + name, file=sys.stderr, flush=True)
        rows, error, log = run_one(name, command, extra, args.timeout, build)
        table.extend(rows)
        if error:
            failed.append(name)
            table.append((name, "(program)", "-", "-", "-", "-", "FAILED: " + error))
            sys.stderr.write(log[-4000:])

    head = ("executable", "benchmark", "ratio", "goal", "value", "bound", "result")
    widths = [max(len(str(r[i])) for r in table + [head]) for i in range(len(head))]
    line = "  ".join("%-*s" % (w, h) for w, h in zip(widths, head))
    print(line)
    print("-" * len(line))
    for r in table:
        print("  ".join("%-*s" % (w, v) for w, v in zip(widths, r)).rstrip())
    met = sum(1 for r in table if r[6] == "met")
    missed = sum(1 for r in table if r[6] == "MISSED")
    print("\n%d met, %d missed, %d programs failed%s" % (met, missed, len(failed),
                                                          (": " + ", ".join(failed)) if failed else ""))
    # A loaded machine slows subject and baseline unevenly: the reader needs to know.
    print("load average (1, 5, 15 min): %s at start, %s at end, %d cores" % (
        " ".join("%.2f" % x for x in load_start), " ".join("%.2f" % x for x in os.getloadavg()),
        os.cpu_count() or 0))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
