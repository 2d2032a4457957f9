#!/usr/bin/env python3
"""Where a build's time goes, from ninja's .ninja_log.

    python3 scripts/buildtimes.py [build/.ninja_log] [--top N]

Prints the wall time the log spans, the summed time of the steps (CPU time when the machine
had a core free for each), the time per kind of step (compile, precompiled
header, link, moc/uic/rcc, other) and the targets and single steps that cost the most.
Only the latest run of each output counts, as ninja itself does.
"""
import argparse
import collections
import os
import re


def read_log(path):
    """One entry per step: a step with several outputs (autogen writes its timestamp and
    mocs_compilation.cpp, each under two spellings) is logged once per output, and counting
    each line would count its time several times over."""
    latest = {}
    with open(path) as log:
        for line in log:
            if line.startswith('#'):
                continue
            parts = line.rstrip('\n').split('\t')
            if len(parts) < 5:
                continue
            start, end, output, command = int(parts[0]), int(parts[1]), parts[3], parts[4]
            latest[output] = (start, end, command)
    steps = {}
    for output, (start, end, command) in sorted(latest.items()):
        steps.setdefault((start, end, command), output)
    return {output: (start, end) for (start, end, _), output in steps.items()}


def kind(output):
    if output.endswith(('.gch', '.pch')):
        return 'pch'
    if output.endswith('.o'):
        if '_autogen/' in output and ('mocs_compilation' in output or '/qrc_' in output):
            return 'compile (moc/qrc)'
        return 'compile'
    if re.search(r'(\.so(\.\d+)*|\.a)$', output):
        return 'link library'
    if '_autogen' in output or output.endswith(('_autogen', 'timestamp')):
        return 'moc/uic/rcc'
    if '/' not in output or os.path.basename(output) == output or '/bin/' in output:
        return 'link program'
    return 'other'


def target_of(output):
    m = re.search(r'CMakeFiles/([^/]+)\.dir/', output)
    if m:
        return m.group(1)
    m = re.search(r'([^/]+)_autogen', output)
    if m:
        return m.group(1)
    name = os.path.basename(output)
    return re.sub(r'^lib|\.so.*$|\.a$', '', name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('log', nargs='?', default='build/.ninja_log')
    parser.add_argument('--top', type=int, default=15)
    args = parser.parse_args()
    steps = read_log(args.log)
    if not steps:
        raise SystemExit('no steps in ' + args.log)
    wall = max(e for _, e in steps.values()) - min(s for s, _ in steps.values())
    total = sum(e - s for s, e in steps.values())
    print(f'{len(steps)} steps, wall {wall / 1000:.0f} s, summed step time {total / 1000:.0f} s')

    by_kind = collections.Counter()
    count = collections.Counter()
    by_target = collections.Counter()
    for output, (s, e) in steps.items():
        k = kind(output)
        by_kind[k] += e - s
        count[k] += 1
        by_target[target_of(output)] += e - s
    print('\nby kind of step:')
    for k, ms in by_kind.most_common():
        print(f'  {k:20} {ms / 1000:8.1f} s  {100 * ms / total:5.1f}%  ({count[k]} steps)')

    tests = sum(ms for t, ms in by_target.items() if t.startswith(('tst_', 'fuzz_', 'vx_pch_tests')))
    print(f'\ntest and fuzz-replay targets: {tests / 1000:.1f} s ({100 * tests / total:.1f}%)')

    print(f'\ntargets by CPU time (top {args.top}):')
    for t, ms in by_target.most_common(args.top):
        print(f'  {ms / 1000:8.1f} s  {t}')
    print(f'\nslowest steps (top {args.top}):')
    slow = sorted(steps.items(), key=lambda kv: kv[1][0] - kv[1][1])[:args.top]
    for output, (s, e) in slow:
        print(f'  {(e - s) / 1000:8.1f} s  {output}')


if __name__ == '__main__':
    main()
