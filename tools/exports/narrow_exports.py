#!/usr/bin/env python3
"""Narrows the export macros of the studio's libraries and the device kit to what is used.

Reads a built tree that has the tests and the benchmarks (the default configure, built with
`cmake --build BUILD --target all benchmarks`), and for every
declaration in the sources that carries a library's export macro finds the library's exported
symbols of that class or function and who references them:
  - another module or program (a library or program of the application folder): <LIB>_EXPORT;
  - only tests or benchmarks: <LIB>_TEST_EXPORT (the kit's VXDEVICEKIT_INTERNAL stays as it is);
  - nobody: the macro goes.
A declaration none of whose symbols the library exports (a plain struct, a template) goes
by who includes its header instead (the layer check's reading); one of the kit stays as it is.
The result depends only on the sources and the compiled objects, so a second run changes
nothing.

    narrow_exports.py BUILD_DIR [--source ROOT] [--dry-run]   rewrite (or list) the macros
    narrow_exports.py --count BIN_DIR                        exported symbols per library
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
# Folders whose *_global.h define the macros handled here.
LIBRARY_FOLDERS = ('studio', 'devicekit')
# Archives linked whole into another library export through that library.
LINKED_INTO = {'studio_core_log': 'studio_core', 'studio_core_crash': 'studio_core',
               'studio_resources': 'studio_core'}
# Users of these folders of the build tree are tests (tests, benchmarks, fuzz replays).
TEST_FOLDERS = ('tests', 'bench', 'fuzz')
SKIP_FOLDERS = ('CMakeFiles', 'vx_pch', 'Testing')
CODE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.cxx')

KEEP, TEST, DROP = 'export', 'test', 'drop'


def nm(path, *flags):
    out = subprocess.run(['nm', '-D', *flags, path], capture_output=True, text=True)
    names = []
    for line in out.stdout.splitlines():
        parts = line.split()
        if parts:
            names.append(parts[-1].split('@')[0])
    return names


def demangle(names):
    if not names:
        return []
    out = subprocess.run(['c++filt'], input='\n'.join(names) + '\n', capture_output=True,
                         text=True, check=True).stdout
    return out.split('\n')[:len(names)]


def is_elf(path):
    try:
        with open(path, 'rb') as f:
            return f.read(4) == b'\x7fELF'
    except OSError:
        return False


def binaries(build):
    """(path, is_test) of every linked program and shared library of the build tree."""
    found = []
    for root, dirs, files in os.walk(build):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_FOLDERS)
        for name in sorted(files):
            path = os.path.join(root, name)
            if name.endswith(('.o', '.a')) or not is_elf(path):
                continue
            rel = os.path.relpath(path, build).split(os.sep)
            found.append((path, rel[0] in TEST_FOLDERS))
    return found


def build_objects(build):
    """target -> (is_test, [object files]) of every target the build compiled."""
    targets = {}
    for root, dirs, files in os.walk(build):
        dirs[:] = sorted(d for d in dirs if d not in ('vx_pch', 'Testing'))
        objs = [os.path.join(root, f) for f in sorted(files) if f.endswith('.o')]
        if not objs:
            continue
        m = re.search(r'/CMakeFiles/([^/]+)\.dir(/|$)', root)
        if not m:
            continue
        rel = os.path.relpath(root, build).split(os.sep)
        entry = targets.setdefault(m.group(1), (rel[0] in TEST_FOLDERS, []))
        entry[1].extend(objs)
    return targets


def unbuilt_benchmarks(build, objects):
    """The benchmarks (outside the default build) whose objects are not compiled."""
    names, queue, seen = [], ['benchmarks'], set()
    while queue:
        target = queue.pop()
        seen.add(target)
        out = subprocess.run(['ninja', '-C', build, '-t', 'query', target],
                             capture_output=True, text=True).stdout
        inputs = out.split('outputs:')[0].splitlines()[2:]
        for line in (l.strip() for l in inputs):
            if line.startswith('bench/bin/'):
                names.append(os.path.basename(line))
            elif line.endswith('benchmarks') and line not in seen:
                queue.append(line)
    return sorted(n for n in names if n not in objects)


def nm_objects(files, *flags):
    names = set()
    for i in range(0, len(files), 200):
        out = subprocess.run(['nm', *flags, *files[i:i + 200]], capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            parts = line.split()
            if len(parts) >= 2 and not line.endswith(':'):
                names.add((parts[-2], parts[-1]))
    return names


def defined_in(objects, targets):
    """The global names the objects of these targets define."""
    files = [f for t in sorted(targets) if t in objects for f in objects[t][1]]
    return {name for kind, name in nm_objects(files, '--defined-only')
            if kind.isupper() or kind in 'uvw'}


def undefined_in(files):
    return {name for _, name in nm_objects(files, '--undefined-only')}


def library_targets(path, libs):
    """The build targets whose objects a library is linked from: its own and the archives it
    takes whole."""
    names = {lib.name for lib in libs.values() if lib.path == path}
    names |= {LINKED_INTO.get(n, n) for n in names}
    base = os.path.basename(path)[3:-3]
    names.add(base)
    return names


class Library:
    def __init__(self, name, upper, path):
        self.name = name
        self.export = f'{upper}_EXPORT'
        self.test = f'{upper}_TEST_EXPORT'
        # The kit's private helpers keep their own name for the test door.
        self.internal = 'VXDEVICEKIT_INTERNAL' if upper == 'VXDEVICEKIT' else None
        self.path = path

    def macros(self):
        return [m for m in (self.export, self.test, self.internal) if m]

    def test_macro(self, current):
        return current if current == self.internal else self.test


def libraries(source, bindir):
    """The libraries whose macros are handled, by macro prefix."""
    libs = {}
    so = {f[3:-3].lower(): os.path.join(bindir, f) for f in os.listdir(bindir)
          if f.startswith('lib') and f.endswith('.so')}
    for folder in LIBRARY_FOLDERS:
        for root, dirs, files in os.walk(os.path.join(source, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith('_global.h'):
                    continue
                lib = name[:-len('_global.h')]
                target = LINKED_INTO.get(lib, lib)
                if target.lower() in so:
                    libs[lib.upper()] = Library(lib, lib.upper(), so[target.lower()])
    return libs


# ---- reading the declarations ---------------------------------------------------------------

TOKEN = re.compile(r'[A-Za-z_]\w*|::|->|<<=|>>=|<<|>>|\S')


def blank_comments(text):
    """The text with comments, strings and preprocessor lines blanked, offsets kept."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != '\n':
                out[k] = ' '
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == '#':
            j = i
            while j < n and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            blank(i, min(j, n))
            i = j
            continue
        if c == '\n':
            line_start = True
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            blank(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return ''.join(out)


class Declaration:
    def __init__(self, path, offset, macro, kind, qualified, lib):
        self.path, self.offset, self.macro = path, offset, macro
        self.kind, self.qualified, self.lib = kind, qualified, lib


def declarations(path, text, macro_lib):
    """The macro-carrying declarations of one file: (class|function, qualified name)."""
    tokens = [(m.group(0), m.start()) for m in TOKEN.finditer(blank_comments(text))]
    found = []
    scope = []          # names of the enclosing namespaces and classes (None: other braces)
    pending = None      # the name a '{' about to come opens
    angle = 0
    i = 0
    while i < len(tokens):
        tok, at = tokens[i]
        if tok == 'namespace':
            j, names = i + 1, []
            while j < len(tokens) and tokens[j][0] not in ('{', ';', '='):
                if tokens[j][0] != '::':
                    names.append(tokens[j][0])
                j += 1
            if j < len(tokens) and tokens[j][0] == '{':
                scope.append(names or ['(anonymous namespace)'])
                i = j + 1
                continue
            i = j
            continue
        if tok in ('class', 'struct', 'union') and angle == 0:
            j = i + 1
            while j < len(tokens) and (tokens[j][0] in macro_lib or
                                       re.fullmatch(r'Q_DECL_\w+|alignas', tokens[j][0])):
                j += 1
            if j < len(tokens) and re.fullmatch(r'[A-Za-z_]\w*', tokens[j][0]):
                name = tokens[j][0]
                k = j + 1
                if k < len(tokens) and tokens[k][0] == 'final':
                    k += 1
                if k < len(tokens) and tokens[k][0] in ('{', ':'):
                    pending = name
                if tokens[i + 1][0] in macro_lib:
                    found.append(Declaration(path, tokens[i + 1][1], tokens[i + 1][0], 'class',
                                             qualify(scope, name), macro_lib[tokens[i + 1][0]]))
                i = j + 1
                continue
        if tok in macro_lib and (i == 0 or tokens[i - 1][0] not in ('class', 'struct', 'union')):
            name = declared_name(tokens, i + 1)
            if name:
                found.append(Declaration(path, at, tok, 'function', qualify(scope, name),
                                         macro_lib[tok]))
        if tok == '<' and i > 0 and tokens[i - 1][0] == 'template':
            angle += 1
        elif tok == '>' and angle:
            angle -= 1
        elif tok == '{':
            scope.append([pending] if pending else None)
            pending = None
        elif tok == '}':
            if scope:
                scope.pop()
        elif tok == ';':
            pending = None
        i += 1
    return found


def qualify(scope, name):
    parts = []
    for entry in scope:
        if entry is None:
            return None     # inside a function or an enum: not a declaration of the library
        parts.extend(entry)
    if '(anonymous namespace)' in parts:
        return None
    return '::'.join(parts + [name])


def declared_name(tokens, i):
    """The name a declaration starting at tokens[i] declares: the name before its parameter
    list (functions) or before its ';' or '=' (variables)."""
    depth = 0
    prev = []
    while i < len(tokens):
        tok = tokens[i][0]
        if tok == 'operator' and depth == 0:
            # The operator's own symbol runs to its parameter list: "operator==", "operator()".
            j = i + 1
            if j + 1 < len(tokens) and tokens[j][0] == '(' and tokens[j + 1][0] == ')':
                j += 2
            while j < len(tokens) and tokens[j][0] != '(':
                j += 1
            prev.append('operator' + ''.join(t for t, _ in tokens[i + 1:j]))
            i = j
            break
        if tok == '<' and prev and prev[-1] != 'operator':
            depth += 1
        elif tok in ('>', '>>') and depth and (not prev or prev[-1] != 'operator'):
            depth = max(0, depth - len(tok))
        elif depth == 0 and tok == '(':
            if prev and prev[-1] == 'operator':
                prev.append('()')
                i += 2
                continue
            break
        elif depth == 0 and tok in (';', '=', '{'):
            break
        prev.append(tok)
        i += 1
    if not prev:
        return None
    name = [prev[-1]]
    k = len(prev) - 2
    while k >= 1 and prev[k] == '::':
        name.insert(0, prev[k - 1])
        k -= 2
    return '::'.join(name) if re.fullmatch(r'[A-Za-z_]\w*|operator\S+', name[-1]) else None


# ---- what a symbol belongs to ---------------------------------------------------------------

PREFIXES = ('vtable for ', 'typeinfo for ', 'typeinfo name for ', 'non-virtual thunk to ',
            'virtual thunk to ', 'construction vtable for ', 'VTT for ', 'guard variable for ')
OPERATOR = re.compile(r'operator\s*(<=>|<<=|>>=|<<|>>|<=|>=|->\*|->|\(\)|\[\]|[<>])')


def entity(demangled):
    """The qualified name a demangled symbol defines, as components: 'ns::A::f(int) const'
    gives ['ns', 'A', 'f']."""
    text = demangled
    stripped = True
    while stripped:
        stripped = False
        for p in PREFIXES:
            if text.startswith(p):
                text, stripped = text[len(p):], True
    ops = []

    def hide(m):
        ops.append(m.group(0))
        return f'operator@{len(ops) - 1}'
    text = OPERATOR.sub(hide, text)
    depth = 0
    head_end = len(text)
    last_space = -1
    for k, c in enumerate(text):
        if c in '<[':
            depth += 1
        elif c in '>]':
            depth -= 1
        elif depth == 0 and c == '(':
            head_end = k
            break
        elif depth == 0 and c == ' ':
            last_space = k
    head = text[last_space + 1:head_end] if last_space < head_end else text[:head_end]
    parts, depth, start = [], 0, 0
    k = 0
    while k < len(head):
        c = head[k]
        if c == '<':
            depth += 1
        elif c == '>':
            depth -= 1
        elif depth == 0 and head.startswith('::', k):
            parts.append(head[start:k])
            start = k + 2
            k += 1
        k += 1
    parts.append(head[start:])
    restore = re.compile(r'operator@(\d+)')
    return [re.sub(r'<.*', '', restore.sub(lambda m: ops[int(m.group(1))].replace(' ', ''), p))
            if not p.startswith('operator') else restore.sub(
                lambda m: ops[int(m.group(1))].replace(' ', ''), p) for p in parts]


def belongs(decl, parts):
    q = decl.qualified.split('::')
    if decl.kind == 'class':
        return parts[:len(q)] == q
    return parts == q


# ---- the run --------------------------------------------------------------------------------

def source_files(source):
    for folder in LIBRARY_FOLDERS:
        for root, dirs, files in os.walk(os.path.join(source, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(CODE_SUFFIXES) and not name.endswith('_global.h'):
                    yield os.path.join(root, name)


def header_reach(build, source):
    """The studio modules' files other modules and programs include, those the tests include,
    and all the modules' files (the layer check's reading of build/studio_layers.txt, taken
    to the source tree given)."""
    sys.path.insert(0, os.path.join(source, 'tests', 'toolchain'))
    import studio_layers
    manifest = studio_layers.Manifest(os.path.join(build, 'studio_layers.txt'))
    old_root = os.path.dirname(os.path.commonpath(list(manifest.folder.values())))

    def moved(path):
        return os.path.normpath(os.path.join(source, os.path.relpath(path, old_root)))
    manifest.folder = {m: moved(p) for m, p in manifest.folder.items()}
    manifest.sources = {m: [moved(p) for p in ps] for m, ps in manifest.sources.items()}
    others, tests = studio_layers.outside_reach(manifest, source)
    return others, tests, set(studio_layers.owners(manifest))


def decide(build, source):
    bindir = os.path.join(build, 'bin')
    libs = libraries(source, bindir)
    macro_lib = {}
    for lib in libs.values():
        for m in lib.macros():
            macro_lib[m] = lib
    decls = []
    for path in source_files(source):
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        if any(m in text for m in macro_lib):
            decls.extend(d for d in declarations(path, text, macro_lib) if d.qualified)

    # What each library defines and who references it, read from the objects the build
    # compiled (and its linked programs): independent of the macros the headers carry now, so
    # a declaration whose macro a run took away is still seen when a new user appears.
    objects = build_objects(build)
    unbuilt = unbuilt_benchmarks(build, objects)
    if unbuilt:
        sys.exit(f'the benchmarks are not compiled ({", ".join(unbuilt[:3])} ...): their uses would '
                 f'be missed; build them first (cmake --build {build} --target benchmarks)')
    exported = {}       # library path -> [(mangled, entity parts)]
    for path in sorted({lib.path for lib in libs.values()}):
        names = sorted(defined_in(objects, library_targets(path, libs)))
        exported[path] = list(zip(names, (entity(d) for d in demangle(names))))
    users = {}          # mangled -> set of (user, is_test)
    for target, (is_test, files) in sorted(objects.items()):
        for name in undefined_in(files):
            users.setdefault(name, set()).add((target, is_test))
    for path, is_test in binaries(build):
        for name in nm(path, '--undefined-only'):
            users.setdefault(name, set()).add((os.path.realpath(path), is_test))

    reach = None
    results = []
    for d in decls:
        own = {os.path.realpath(d.lib.path)} | library_targets(d.lib.path, libs)
        symbols = [m for m, parts in exported[d.lib.path] if belongs(d, parts)]
        if not symbols:
            # Nothing out of line (a plain struct, a template): who includes its header says.
            if reach is None:
                reach = header_reach(build, source)
            path = os.path.normpath(d.path)
            if path not in reach[2]:
                continue
            refs = {('other', False)} if path in reach[0] else \
                {('test', True)} if path in reach[1] else set()
        else:
            refs = {u for m in symbols for u in users.get(m, ()) if u[0] not in own}
        if any(not is_test for _, is_test in refs):
            verdict = KEEP
        elif refs:
            verdict = TEST
        else:
            # Unreferenced here, but a build with other flags (the sanitizers' -O1, the fuzz
            # replays) may reference what this one inlined away: a header the tests include
            # keeps the test door, which a build without the tests hides anyway.
            if reach is None:
                reach = header_reach(build, source)
            path = os.path.normpath(d.path)
            verdict = TEST if path in reach[1] or path in reach[0] else DROP
        results.append((d, verdict))
    return results


def rewrite(results, dry_run):
    by_file = {}
    for d, verdict in results:
        new = {KEEP: d.lib.export, TEST: d.lib.test_macro(d.macro), DROP: ''}[verdict]
        if new != d.macro:
            by_file.setdefault(d.path, []).append((d.offset, d.macro, new))
    for path, edits in sorted(by_file.items()):
        with open(path, encoding='utf-8') as f:
            text = f.read()
        for offset, old, new in sorted(edits, reverse=True):
            assert text.startswith(old, offset), (path, offset, old)
            end = offset + len(old)
            if not new and text.startswith(' ', end):
                end += 1
            text = text[:offset] + new + text[end:]
        if not dry_run:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
    return by_file


def count(bindir):
    total = 0
    rows = []
    for name in sorted(os.listdir(bindir)):
        if re.fullmatch(r'lib(studio_\w+|VXDeviceKit)\.so', name):
            n = len(nm(os.path.join(bindir, name), '--defined-only'))
            rows.append((name, n))
            if name.startswith('libstudio_'):
                total += n
    for name, n in rows:
        print(f'{name:40} {n:6}')
    print(f'{"studio libraries":40} {total:6}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build', nargs='?')
    parser.add_argument('--source', default=SOURCE_ROOT)
    parser.add_argument('--dry-run', action='store_true')
    parser.add_argument('--count', metavar='BIN_DIR')
    args = parser.parse_args()
    if args.count:
        count(args.count)
        return 0
    if not args.build:
        parser.error('the build folder is needed')
    results = decide(os.path.abspath(args.build), os.path.abspath(args.source))
    changed = rewrite(results, args.dry_run)
    tally = {}
    for d, verdict in results:
        tally.setdefault(d.lib.name, {KEEP: 0, TEST: 0, DROP: 0})[verdict] += 1
    for lib, t in sorted(tally.items()):
        print(f'{lib:30} export {t[KEEP]:4}  test {t[TEST]:4}  none {t[DROP]:4}')
    edits = sum(len(e) for e in changed.values())
    print(f'{edits} declaration(s) in {len(changed)} file(s) '
          f'{"to change" if args.dry_run else "changed"}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
