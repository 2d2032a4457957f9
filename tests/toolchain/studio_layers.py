#!/usr/bin/env python3
"""Checks that the studio's modules reach only downward.

Reads the manifest the configure step writes (build/studio_layers.txt: the floors of
studio/CMakeLists.txt and each module's folder, sources, links and private names) and fails,
naming file:line, for every #include "..." that resolves to a file of a module on the same
floor or above, and for every link that does. With --exports BINDIR it also reads each
module's shared library with nm and fails where a name the module keeps private is exported.
It also fails for every header that carries its module's export macro while no other module or
program includes it.
--self-test runs the check on a fixture tree with one upward include and expects it to fail.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
CODE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.cxx', '.c')


class Manifest:
    def __init__(self, path):
        self.floor = {}        # module -> floor index
        self.folder = {}       # module -> source folder
        self.sources = {}      # module -> [files]
        self.links = {}        # module -> [library names]
        self.private = {}      # module -> [symbols]
        with open(path, encoding='utf-8') as f:
            for line in f:
                parts = line.rstrip('\n').split(' ', 2)
                if len(parts) < 3:
                    continue
                kind, a, b = parts
                if kind == 'floor':
                    self.floor[b] = int(a)
                elif kind == 'module':
                    self.folder[a] = os.path.normpath(b)
                    self.sources.setdefault(a, [])
                elif kind == 'source':
                    self.sources.setdefault(a, []).append(os.path.normpath(b))
                elif kind == 'link':
                    self.links.setdefault(a, []).extend(link_names(b))
                elif kind == 'private':
                    self.private.setdefault(a, []).append(b)


def link_names(entry):
    """The library names in one link entry, generator expressions taken apart."""
    m = re.fullmatch(r'\$<LINK_ONLY:(.*)>', entry)
    if m:
        return link_names(m.group(1))
    m = re.fullmatch(r'\$<LINK_LIBRARY:[A-Z_]+,(.*)>', entry)
    if m:
        return [n for n in m.group(1).split(',') if n]
    if entry.startswith('$<'):
        return []
    return [entry]


def owners(manifest):
    """Every file of a module: its listed sources, then the unlisted files of its folder
    (not those of a sub-folder that is another module's)."""
    owner = {}
    for module, files in manifest.sources.items():
        for f in files:
            owner.setdefault(f, module)
    folders = {d: m for m, d in manifest.folder.items()}
    for module, top in sorted(manifest.folder.items()):
        for root, dirs, files in os.walk(top):
            dirs[:] = [d for d in dirs
                       if folders.get(os.path.join(root, d), module) == module]
            for name in files:
                if name.endswith(CODE_SUFFIXES):
                    owner.setdefault(os.path.normpath(os.path.join(root, name)), module)
    return owner


def check(manifest):
    problems = []
    for module in manifest.folder:
        if module not in manifest.floor:
            problems.append(f'{module}: not on any floor of VX_STUDIO_FLOORS')
    owner = owners(manifest)
    by_tail = {}
    for path in owner:
        parts = path.split(os.sep)
        for i in range(len(parts)):
            by_tail.setdefault('/'.join(parts[i:]), []).append(path)

    def allowed(module, target):
        if module == target:
            return True
        a, b = manifest.floor.get(module), manifest.floor.get(target)
        return a is not None and b is not None and b < a

    def direction(module, target):
        a, b = manifest.floor.get(module), manifest.floor.get(target)
        if a is None or b is None:
            return 'off the floors'
        return 'sideways' if a == b else 'up'

    for path, module in sorted(owner.items()):
        if not os.path.isfile(path):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
        for number, text in enumerate(lines, 1):
            m = INCLUDE.match(text)
            if not m:
                continue
            name = m.group(1)
            local = os.path.normpath(os.path.join(os.path.dirname(path), name))
            if local in owner:
                targets = [owner[local]]
            else:
                found = by_tail.get(os.path.normpath(name), [])
                targets = sorted({owner[p] for p in found})
                if module in targets:
                    targets = [module]
            for target in targets:
                if not allowed(module, target):
                    problems.append(f'{path}:{number}: {module} includes "{name}" of {target} '
                                    f'({direction(module, target)})')
    for module, libs in sorted(manifest.links.items()):
        for lib in libs:
            if lib in manifest.folder and not allowed(module, lib):
                problems.append(f'{module}: links {lib} ({direction(module, lib)})')
    return problems


def check_exports(manifest, bindir):
    problems = []
    for module, symbols in sorted(manifest.private.items()):
        lib = os.path.join(bindir, f'lib{module}.so')
        if not os.path.exists(lib):
            problems.append(f'{lib}: missing (the module is to be a shared library)')
            continue
        out = subprocess.run(['nm', '-DC', '--defined-only', lib], capture_output=True,
                             text=True, check=True).stdout
        names = [line.split(' ', 2)[-1] for line in out.splitlines() if line.strip()]
        for sym in symbols:
            hits = [n for n in names if n == sym or n.startswith((sym + '::', sym + '('))
                    or re.search(r'\b' + re.escape(sym) + r'(::|\()', n)]
            if hits:
                problems.append(f'{lib}: exports {sym}, which is private to {module} '
                                f'(e.g. {hits[0]})')
    return problems


def includes_of(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return [m.group(1) for m in map(INCLUDE.match, f) if m]


def outside_reach(manifest, root=None):
    """The files of the modules that code outside their module includes, directly or through
    the module's own files: (reached by other modules and programs, reached by tests and
    benchmarks)."""
    owner = owners(manifest)
    if not owner:
        return set(), set()
    if root is None:
        root = os.path.dirname(os.path.commonpath(list(manifest.folder.values())))
    by_tail = {}
    for path in owner:
        parts = path.split(os.sep)
        for i in range(len(parts)):
            by_tail.setdefault('/'.join(parts[i:]), []).append(path)

    def targets(path, name):
        local = os.path.normpath(os.path.join(os.path.dirname(path), name))
        if local in owner:
            return [local]
        return by_tail.get(os.path.normpath(name), [])

    reached = (set(), set())
    for dirpath, dirs, files in os.walk(root):
        rel = os.path.relpath(dirpath, root).split(os.sep)[0]
        dirs[:] = [d for d in dirs if not d.startswith(('build', '.'))]
        side = reached[1] if rel in ('tests', 'bench') else reached[0]
        for name in files:
            path = os.path.normpath(os.path.join(dirpath, name))
            if not name.endswith(CODE_SUFFIXES):
                continue
            module = owner.get(path)
            for inc in includes_of(path):
                side.update(t for t in targets(path, inc) if owner[t] != module)
    for side in reached:
        queue = list(side)
        while queue:
            path = queue.pop()
            for inc in includes_of(path):
                for t in targets(path, inc):
                    if owner[t] == owner[path] and t not in side:
                        side.add(t)
                        queue.append(t)
    return reached


def export_macro(module):
    """A module's export macros in a line of code (STUDIO_X_EXPORT, STUDIO_X_LOG_EXPORT for an
    archive it links whole), not its test macro."""
    return re.compile(r'\b' + module.upper() + r'(?:_[A-Z0-9_]+)?(?<!_TEST)_EXPORT\b')


def check_exported_headers(manifest, root=None):
    """Every header that carries its module's export macro (not the test one) must be
    included by another module or program, directly or through the module's own headers: an
    export nobody outside uses is a door to close (its test macro, or none)."""
    reached, _ = outside_reach(manifest, root)
    problems = []
    for path, module in sorted(owners(manifest).items()):
        if not path.endswith(('.h', '.hpp')) or path.endswith('_global.h') or path in reached:
            continue
        macro = export_macro(module)
        with open(path, encoding='utf-8', errors='replace') as f:
            for number, text in enumerate(f, 1):
                m = macro.search(text.split('//')[0])
                if m and not text.lstrip().startswith('#'):
                    problems.append(f'{path}:{number}: {module} exports {m.group(0)} here, but no '
                                    f'other module includes the header (use the test macro or none)')
                    break
    return problems


def self_test_exported_headers():
    """A module whose public header, and a header that one includes, are included from above;
    a third header exports and nobody includes it; a fourth has only the test macro."""
    files = {
        'low/low_global.h': '#define FIX_LOW_EXPORT\n#define FIX_LOW_TEST_EXPORT\n',
        'low/api.h': '#include "detail.h"\nclass FIX_LOW_EXPORT Api {};\n',
        'low/detail.h': 'class FIX_LOW_EXPORT Detail {};\n',
        'low/lonely.h': '// FIX_LOW_EXPORT in a comment line\nclass FIX_LOW_EXPORT Lonely {};\n',
        'low/fortests.h': 'class FIX_LOW_TEST_EXPORT ForTests {};\n',
        'high/high.cpp': '#include "api.h"\n',
        'tests/tst_low.cpp': '#include "lonely.h"\n#include "fortests.h"\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(tmp, name)), exist_ok=True)
            with open(os.path.join(tmp, name), 'w', encoding='utf-8') as f:
                f.write(text)
        manifest = os.path.join(tmp, 'layers.txt')
        with open(manifest, 'w', encoding='utf-8') as f:
            f.write('floor 0 fix_low\nfloor 1 fix_high\n')
            f.write(f'module fix_low {tmp}/low\nmodule fix_high {tmp}/high\n')
        problems = check_exported_headers(Manifest(manifest), tmp)
        expected = os.path.join(tmp, 'low', 'lonely.h') + ':2:'
        if len(problems) != 1 or not problems[0].startswith(expected):
            return [f'fixture: expected one unused exported header at {expected}, got {problems}']
    return []


def self_test(fixture):
    """The fixture has a low and a high module; low/low.cpp includes high.h."""
    with tempfile.TemporaryDirectory() as tmp:
        manifest = os.path.join(tmp, 'layers.txt')
        def write(floors):
            with open(manifest, 'w', encoding='utf-8') as f:
                for n, members in enumerate(floors):
                    for m in members:
                        f.write(f'floor {n} {m}\n')
                for m in ('fix_low', 'fix_high'):
                    folder = os.path.join(fixture, m.split('_')[1])
                    f.write(f'module {m} {folder}\n')
                f.write('link fix_high fix_low\n')
        write([['fix_low'], ['fix_high']])
        problems = check(Manifest(manifest))
        expected = os.path.join(fixture, 'low', 'low.cpp') + ':3:'
        if len(problems) != 1 or not problems[0].startswith(expected) or '(up)' not in problems[0]:
            return [f'fixture: expected one upward include at {expected}, got {problems}']
        write([['fix_low', 'fix_high']])
        problems = check(Manifest(manifest))
        if not any('(sideways)' in p for p in problems) or \
                not any(p == 'fix_high: links fix_low (sideways)' for p in problems):
            return [f'fixture: one floor should report the include and link sideways, got {problems}']
        write([['fix_high'], ['fix_low']])
        problems = check(Manifest(manifest))
        expected = os.path.join(fixture, 'high', 'high.cpp') + ':2:'
        if len(problems) != 2 or not problems[0].startswith(expected) or \
                problems[1] != 'fix_high: links fix_low (up)':
            return [f'fixture: high below low should report its include and link, got {problems}']
    return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('manifest', nargs='?')
    parser.add_argument('--exports', metavar='BINDIR')
    parser.add_argument('--self-test', metavar='FIXTURE')
    args = parser.parse_args()
    if args.self_test:
        problems = self_test(os.path.abspath(args.self_test))
        problems += self_test_exported_headers()
    else:
        manifest = Manifest(args.manifest)
        problems = check(manifest)
        problems += check_exported_headers(manifest)
        if args.exports:
            problems += check_exports(manifest, args.exports)
    for p in problems:
        print(p)
    if problems:
        print(f'{len(problems)} problem(s)')
        return 1
    print('layers: ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
