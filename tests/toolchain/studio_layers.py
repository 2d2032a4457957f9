#!/usr/bin/env python3
"""Checks that the studio's modules reach only downward.

Reads the manifest the configure step writes (build/studio_layers.txt: the floors of
studio/CMakeLists.txt and each module's folder, sources, links and private names) and fails,
naming file:line, for every #include "..." that resolves to a file of a module on the same
floor or above, and for every link that does. With --exports BINDIR it also reads each
module's shared library with nm and fails where a name the module keeps private is exported.
It also fails for every header that carries its module's export macro while no other module or
program includes it.
It fails where a production source (not tests/ or bench/) includes a header of another
module's internal/ folder (the headers only the module and the tests see), by any path, and
where a module's include folders, as the build evaluates them, reach into another module's
internal/.
--self-test runs the check on a fixture tree with one upward include and expects it to fail.
It also fails where a frame is looked up by a name string, where a widget class declares a
static instance() and where a dialog is handed its device link after it was made
(--self-test-lookups runs those three on their own fixture).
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
        self.includes = {}     # module -> [include folders, as the build evaluates them]
        self._read(path)

    def _read(self, path):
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
                elif kind == 'include':
                    self.includes.setdefault(a, []).append(os.path.normpath(b))
                elif kind == 'more' and os.path.isfile(b):
                    # Facts the build writes at generate time (the evaluated include folders).
                    self._read(b)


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


INTERNAL = 'internal'


def internal_of(manifest, owner, path):
    """The module whose internal/ folder holds the file, or None."""
    module = owner.get(path)
    if module is None:
        return None
    top = os.path.join(manifest.folder[module], INTERNAL)
    return module if path.startswith(top + os.sep) else None


def check_internal_includes(manifest, root=None):
    """A production source (anything outside tests/ and bench/) includes no header of another
    module's internal/ folder, by a path that names it or by a name only such a header has; and
    no module's include folders reach into another module's internal/."""
    owner = owners(manifest)
    if not owner:
        return []
    if root is None:
        root = os.path.dirname(os.path.commonpath(list(manifest.folder.values())))
    by_tail = {}
    for path in owner:
        parts = path.split(os.sep)
        for i in range(len(parts)):
            by_tail.setdefault('/'.join(parts[i:]), []).append(path)
    problems = []
    for dirpath, dirs, files in os.walk(root):
        rel = os.path.relpath(dirpath, root).split(os.sep)[0]
        if rel in ('tests', 'bench'):
            dirs[:] = []
            continue
        dirs[:] = sorted(d for d in dirs if not d.startswith(('build', '.')))
        for name in sorted(files):
            path = os.path.normpath(os.path.join(dirpath, name))
            if not name.endswith(CODE_SUFFIXES):
                continue
            module = owner.get(path)
            with open(path, encoding='utf-8', errors='replace') as f:
                lines = f.readlines()
            for number, text in enumerate(lines, 1):
                m = INCLUDE.match(text)
                if not m:
                    continue
                inc = m.group(1)
                local = os.path.normpath(os.path.join(dirpath, inc))
                found = [local] if local in owner else by_tail.get(os.path.normpath(inc), [])
                hidden = [internal_of(manifest, owner, t) for t in found]
                if found and all(h is not None and h != module for h in hidden):
                    problems.append(f'{path}:{number}: {module or "a program"} includes "{inc}", '
                                    f'an internal header of {hidden[0]} (only it and the tests see it)')
    tops = {m: os.path.join(d, INTERNAL) for m, d in manifest.folder.items()}
    for module, dirs in sorted(manifest.includes.items()):
        own = manifest.folder.get(module)
        for d in dirs:
            for other, top in sorted(tops.items()):
                if manifest.folder[other] != own and (d == top or d.startswith(top + os.sep)):
                    problems.append(f'{module}: include folder {d} is in the internal headers of '
                                    f'{other}')
    return problems


def self_test_internal_includes():
    """A low module with an internal header, included by its own source and a test (fine), and
    from the module above by its path and by its name alone; the module above also has the
    internal folder among its include folders."""
    files = {
        'low/api.h': 'class Api {};\n',
        'low/internal/detail.h': 'class Detail {};\n',
        'low/low.cpp': '#include "api.h"\n#include "detail.h"\n',
        'high/high.cpp': '#include "api.h"\n#include "../low/internal/detail.h"\n',
        'high/other.cpp': '// nothing\n#include "detail.h"\n',
        'tests/tst_low.cpp': '#include "detail.h"\n',
        'bench/bench_low.cpp': '#include "internal/detail.h"\n',
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(tmp, name)), exist_ok=True)
            with open(os.path.join(tmp, name), 'w', encoding='utf-8') as f:
                f.write(text)
        manifest = os.path.join(tmp, 'layers.txt')
        more = os.path.join(tmp, 'layers_includes.txt')
        with open(manifest, 'w', encoding='utf-8') as f:
            f.write('floor 0 fix_low\nfloor 1 fix_high\n')
            f.write(f'module fix_low {tmp}/low\nmodule fix_high {tmp}/high\n')
            f.write(f'more includes {more}\n')
        with open(more, 'w', encoding='utf-8') as f:
            f.write(f'include fix_low {tmp}/low\ninclude fix_low {tmp}/low/internal\n')
            f.write(f'include fix_high {tmp}/low\ninclude fix_high {tmp}/low/internal\n')
        problems = check_internal_includes(Manifest(manifest), tmp)
        expected = [os.path.join(tmp, 'high', 'high.cpp') + ':2:',
                    os.path.join(tmp, 'high', 'other.cpp') + ':2:',
                    'fix_high: include folder ' + os.path.join(tmp, 'low', 'internal')]
        if len(problems) != 3 or not all(p.startswith(e) for p, e in zip(problems, expected)):
            return [f'fixture: expected internal headers reached from above at {expected}, '
                    f'got {problems}']
    return []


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


# A frame is found through the context its pages were handed or by its class, never by a name.
FRAME_LOOKUP = re.compile(
    r'\b(liveFrame|frameConnector|registerFrame|setOverride)\s*\(\s*(QStringLiteral|QLatin1String|QString\b|u?")'
    r'|\bfindChild\s*<\s*\w*Frame\s*\*\s*>\s*\(\s*(QStringLiteral|QLatin1String|")')
# Each exception names the file and why it stays.
FRAME_LOOKUP_EXCEPTIONS = set()


def check_frame_lookups(paths):
    problems = []
    for path in sorted(paths):
        if not path.endswith(CODE_SUFFIXES) or not os.path.isfile(path):
            continue
        if any(path.endswith(os.sep + e) or path == e for e in FRAME_LOOKUP_EXCEPTIONS):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        # Whole text: the name may stand on the line after the call.
        code = re.sub(r'//[^\n]*', '', text)
        for m in FRAME_LOOKUP.finditer(code):
            number = code.count('\n', 0, m.start()) + 1
            call = re.sub(r'\s+', '', m.group(0))
            problems.append(f'{path}:{number}: looks a frame up by a name string ({call}...); '
                            f'use the device context or VXOpenFrames::frame<T>()')
    return problems


# A dialog that builds pages takes its device when it is made (VXPageDialog): a link handed to
# it afterwards, by the code that made it, is one the next caller forgets. What a class hands
# itself (this) and the kit's own forwarding (host) pass.
HAND_DOWN = re.compile(r'\bhandTo\s*\(\s*(&\s*\w+|\w*(?:dlg|Dlg|dialog|Dialog)\w*)\s*,')
# Any object the same function made just before, by name: a panel handed its link after `new`
# is built without it when someone makes it elsewhere.
HAND_TO_NAME = re.compile(r'\bhandTo\s*\(\s*(\w+)(?:\.get\(\))?\s*,')
# The functions of a file end at a closing brace in the first column.
FUNCTION_END = re.compile(r'^\}', re.M)


def made_before(code, name, at):
    """Whether the function around offset at makes name with new (or make_unique) before it."""
    ends = [m.end() for m in FUNCTION_END.finditer(code, 0, at)]
    body = code[ends[-1] if ends else 0:at]
    return re.search(r'\b' + re.escape(name) + r'\s*(?:=\s*|\(\s*|\{\s*)(?:new\b|std::make_unique\b)', body)


def check_hand_downs(paths):
    problems = []
    for path in sorted(paths):
        if not path.endswith(CODE_SUFFIXES) or not os.path.isfile(path):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            code = re.sub(r'//[^\n]*', '', f.read())
        found = {m.start(): m.group(1).replace(' ', '') for m in HAND_DOWN.finditer(code)}
        for m in HAND_TO_NAME.finditer(code):
            if m.start() not in found and made_before(code, m.group(1), m.start()):
                found[m.start()] = m.group(1)
        for at, name in sorted(found.items()):
            number = code.count('\n', 0, at) + 1
            problems.append(f'{path}:{number}: hands a device link to {name} after making it; give it '
                            f'to its constructor (VXPageDialog, or a link parameter)')
    return problems


# The Qt widget classes the studio's classes derive from; a class below one of them is a widget.
QT_WIDGETS = set("""
    QWidget QDialog QMainWindow QFrame QLabel QAbstractButton QPushButton QToolButton QCheckBox
    QRadioButton QCommandLinkButton QLineEdit QTextEdit QPlainTextEdit QTextBrowser QComboBox
    QFontComboBox QAbstractScrollArea QScrollArea QGraphicsView QAbstractItemView QListView
    QListWidget QTreeView QTreeWidget QTableView QTableWidget QColumnView QHeaderView QTabWidget
    QTabBar QStackedWidget QSplitter QGroupBox QToolBox QAbstractSpinBox QSpinBox QDoubleSpinBox
    QDateTimeEdit QDateEdit QTimeEdit QAbstractSlider QSlider QScrollBar QDial QProgressBar QMenu
    QMenuBar QToolBar QStatusBar QDockWidget QMdiArea QMdiSubWindow QCalendarWidget QSplashScreen
    QWizard QWizardPage QMessageBox QFileDialog QColorDialog QFontDialog QInputDialog
    QProgressDialog QDialogButtonBox QKeySequenceEdit QLCDNumber QRubberBand QSizeGrip
    QOpenGLWidget QSvgWidget QsciScintilla QsciScintillaBase
""".split())
CLASS_DECL = re.compile(r'\b(?:class|struct)\s+(?:[A-Z_][A-Z0-9_]*_EXPORT\s+)?(\w+)\s*(?:final\s*)?'
                        r'(?::\s*([^{;]*))?\{')
STATIC_INSTANCE = re.compile(r'\bstatic\s+[\w:<>]+\s*\*\s*instance\s*\(')
# Widget singletons that are on their way out; nothing may be added here.
WIDGET_SINGLETON_EXCEPTIONS = set()


def check_widget_singletons(paths):
    """Fails on a static instance() declared in a class that derives from a Qt widget."""
    bases = {}
    declared = []  # (path, line, class)
    for path in sorted(paths):
        if not path.endswith(CODE_SUFFIXES) or not os.path.isfile(path):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        classes = []  # (offset, name)
        for m in CLASS_DECL.finditer(text):
            name = m.group(1)
            classes.append((m.start(), name))
            names = re.findall(r'(?:public|protected|private)?\s*([A-Za-z_][\w:]*)\s*(?:<[^>]*>)?\s*(?:,|$)',
                               m.group(2) or '')
            bases.setdefault(name, set()).update(n.split('::')[-1] for n in names if n)
        for m in STATIC_INSTANCE.finditer(text):
            owner = [n for at, n in classes if at < m.start()]
            if owner:
                declared.append((path, text.count('\n', 0, m.start()) + 1, owner[-1]))

    def is_widget(name, seen=()):
        if name in QT_WIDGETS:
            return True
        if name in seen:
            return False
        return any(is_widget(b, seen + (name,)) for b in bases.get(name, ()))

    problems = []
    for path, number, name in declared:
        if is_widget(name) and name not in WIDGET_SINGLETON_EXCEPTIONS:
            problems.append(f'{path}:{number}: {name} is a widget with a static instance(); '
                            f'hand it down or register it with VXOpenFrames')
    return problems


# One way to look a text up: tr_ (studio/core/vxtr.h). VXI18nUtil's lookups with a fallback
# or a found flag take more than one argument and stay.
TRANSLATE_CALL = 'VXI18nUtil::translate('
TRANSLATE_OWNERS = ('vxi18nutil.cpp', 'vxi18nutil.h', 'vxtr.h')


def call_arguments(code, start):
    """The top-level arguments of the call whose '(' ends just before start, or None."""
    depth, args, begin, i, quote = 0, [], start, start, None
    while i < len(code):
        c = code[i]
        if quote:
            if c == '\\':
                i += 1
            elif c == quote:
                quote = None
        elif c in '"\'':
            quote = c
        elif c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                args.append(code[begin:i])
                return args
            depth -= 1
        elif c == ',' and depth == 0:
            args.append(code[begin:i])
            begin = i + 1
        i += 1
    return None


def check_direct_translations(paths):
    problems = []
    for path in sorted(paths):
        if not path.endswith(CODE_SUFFIXES) or os.path.basename(path) in TRANSLATE_OWNERS:
            continue
        if not os.path.isfile(path):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            code = re.sub(r'//[^\n]*', '', f.read())
        at = code.find(TRANSLATE_CALL)
        while at >= 0:
            args = call_arguments(code, at + len(TRANSLATE_CALL))
            if args is not None and len(args) == 1:
                number = code.count('\n', 0, at) + 1
                problems.append(f'{path}:{number}: looks a text up with VXI18nUtil::translate; use tr_')
            at = code.find(TRANSLATE_CALL, at + 1)
    return problems


# The device model keeps its thread, its life and the answers it hears; callers reach its pieces
# by the accessors. A declaration beyond these, or a body that only passes a call on to a piece,
# is a forward coming back.
MODEL_HEADER = os.path.join('studio', 'device', 'vxdevicecommand.h')
MODEL_CLASS = 'VXDeviceCommand'
# Its thread, life, link to the connector, the eleven piece accessors (each const and not),
# its signals and the slots that hear the command thread.
MODEL_DECLARATIONS = 55


def class_members(text, name):
    """(declaration, inline body or None) of each member of class name in text."""
    code = re.sub(r'//[^\n]*', '', text)
    m = re.search(r'\bclass\s+(?:[A-Z_][A-Z0-9_]*_EXPORT\s+)?' + name + r'\b[^;{]*\{', code)
    if not m:
        return []
    members, stmt, body, depth, i = [], '', None, 1, m.end()
    while i < len(code) and depth > 0:
        c = code[i]
        if c == '{':
            depth += 1
            if depth == 2:
                body = ''
                i += 1
                continue
        elif c == '}':
            depth -= 1
            if depth == 1:
                members.append((stmt, body))
                stmt, body = '', None
                i += 1
                continue
        elif c == ';' and depth == 1:
            members.append((stmt, None))
            stmt = ''
            i += 1
            continue
        if depth == 1:
            stmt += c
        elif body is not None:
            body += c
        i += 1
    return members


def model_functions(text):
    found = []
    for stmt, body in class_members(text, MODEL_CLASS):
        stmt = re.sub(r'\b(public|private|protected|signals|slots|Q_SIGNALS|Q_SLOTS)\b\s*:|\bQ_OBJECT\b', ' ', stmt)
        stmt = ' '.join(stmt.split())
        if '(' not in stmt or re.match(r'(Q_OBJECT|Q_PROPERTY|friend|using|enum)\b', stmt):
            continue
        if re.search(r'\bm_\w+\s*$', stmt.split('(')[0]) and body is not None:
            continue  # a member with a braced initialiser
        found.append((stmt, body))
    return found


def check_model_forwards(root=None, limit=None):
    path = os.path.join(root or '.', MODEL_HEADER)
    if not os.path.isfile(path):
        return []
    with open(path, encoding='utf-8') as f:
        functions = model_functions(f.read())
    limit = MODEL_DECLARATIONS if limit is None else limit
    problems = []
    for stmt, body in functions:
        if body is not None and re.fullmatch(r'\s*(return\s+)?(m_\w+\s*(\.|->)|\*?m_\w+\)\.|\w+::)\s*\w+\s*\([^;]*\)\s*;\s*',
                                             body, re.S):
            problems.append(f'{path}: {stmt[:80]} passes a call on to a piece; callers call the piece')
    if limit and len(functions) > limit:
        problems.append(f'{path}: {MODEL_CLASS} declares {len(functions)} functions, more than its '
                        f'{limit}; a new job belongs to a piece')
    return problems


def self_test_doors():
    """A direct lookup beside the two-argument one, and a model with one forward too many."""
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, 'page.cpp')
        with open(src, 'w', encoding='utf-8') as f:
            f.write('QString a = VXI18nUtil::translate(QStringLiteral("#IDS_A"));\n'
                    'QString b = VXI18nUtil::translate(key, QString());\n'
                    'QString c = tr_("#IDS_C"); // VXI18nUtil::translate(x) in a comment\n')
        found = check_direct_translations([src])
        if len(found) != 1 or not found[0].startswith(src + ':1:'):
            problems.append(f'self-test: expected one direct lookup at page.cpp:1, got {found}')
        header = os.path.join(tmp, MODEL_HEADER)
        os.makedirs(os.path.dirname(header))
        with open(header, 'w', encoding='utf-8') as f:
            f.write('class STUDIO_DEVICE_EXPORT VXDeviceCommand : public QObject\n{\n    Q_OBJECT\n'
                    'public:\n    VXDeviceValues &values() { return *m_values; }\n'
                    '    QByteArray getValue(const QString &c) const { return m_values->getValue(c); }\n'
                    '    void startThread(bool start);\nsignals:\n    void cmdChanged(QStringList cmds);\n'
                    'private:\n    std::unique_ptr<VXDeviceValues> m_values;\n    bool m_rfid = false;\n};\n')
        found = check_model_forwards(tmp, limit=3)
        if len(found) != 2 or 'getValue' not in found[0] or 'declares 4 functions' not in found[1]:
            problems.append(f'self-test: expected the getValue forward and 4 declarations over 3, got {found}')
    return problems


def self_test_lookups(fixture):
    """The fixture holds one name look-up of a frame and one widget singleton (through a base
    of its own), beside a look-up by class and a non-widget singleton that pass."""
    files = [os.path.join(root, n) for root, _, names in os.walk(fixture) for n in names]
    problems = []
    found = check_frame_lookups(files)
    if len(found) != 1 or not found[0].startswith(os.path.join(fixture, 'lookup.cpp') + ':4:'):
        problems.append(f'fixture: expected one name look-up at lookup.cpp:4, got {found}')
    found = check_widget_singletons(files)
    if len(found) != 1 or 'FixPanel' not in found[0]:
        problems.append(f'fixture: expected FixPanel as the one widget singleton, got {found}')
    found = check_hand_downs(files)
    lines = (8, 11, 18, 20)
    expected = [os.path.join(fixture, 'handdown.cpp') + f':{n}:' for n in lines]
    if len(found) != len(lines) or not all(p.startswith(e) for p, e in zip(found, expected)):
        problems.append(f'fixture: expected hand-downs at handdown.cpp:{lines}, got {found}')
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('manifest', nargs='?')
    parser.add_argument('--exports', metavar='BINDIR')
    parser.add_argument('--self-test', metavar='FIXTURE')
    parser.add_argument('--self-test-lookups', metavar='FIXTURE')
    args = parser.parse_args()
    if args.self_test:
        problems = self_test(os.path.abspath(args.self_test))
        problems += self_test_exported_headers()
        problems += self_test_internal_includes()
        problems += self_test_doors()
    elif args.self_test_lookups:
        problems = self_test_lookups(os.path.abspath(args.self_test_lookups))
    else:
        manifest = Manifest(args.manifest)
        problems = check(manifest)
        files = list(owners(manifest))
        problems += check_frame_lookups(files) + check_widget_singletons(files) + check_hand_downs(files)
        problems += check_exported_headers(manifest)
        problems += check_internal_includes(manifest)
        problems += check_direct_translations(files) + check_model_forwards()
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
