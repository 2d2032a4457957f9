#!/usr/bin/env python3
"""The installed application folder runs on its own.

`cmake --install` into a fresh prefix; the folder it gives is copied elsewhere and the
installed one removed. Every ELF file of the copy, and of the build's own application folder,
has a run path of "$ORIGIN" entries only (no absolute folder, no empty entry, which would
mean the current folder). Then, in a mount
namespace where the build folder is an empty file system (gone), every program and library
of the copy resolves its libraries (ldd) outside the build and source folders, and the
copied studio starts and ends with --exit-after-start, writing its log. Every file of the
build's data folder (bin/models, Qt's translations among them) is in the installed one.

Usage: installed_alone.py BUILD_DIR SOURCE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile


def elf_files(root):
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    yield path


def missing_from(have, copy):
    """The files under `have` (relative paths) that `copy` lacks."""
    missing = []
    for folder, _, names in os.walk(have):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), have)
            if not os.path.isfile(os.path.join(copy, rel)):
                missing.append(rel)
    return sorted(missing)


def run_path(path):
    out = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if "(RUNPATH)" in line or "(RPATH)" in line:
            return line.split("[", 1)[1].rsplit("]", 1)[0]
    return None


def main():
    build, source = (os.path.realpath(p) for p in sys.argv[1:3])
    failures = []
    with tempfile.TemporaryDirectory(prefix="vx-install-") as tmp:
        prefix = os.path.join(tmp, "inst")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        copy = os.path.join(tmp, "elsewhere", "Quorbix")
        shutil.copytree(os.path.join(prefix, "bin"), copy, symlinks=True)
        shutil.rmtree(prefix)

        elves = sorted(elf_files(copy))
        for name in ("Quorbix", "libVXDeviceKit.so", "libVXDataStream.so", "libaugment.so",
                     "libstudio_core.so", "VXQuorbixCrashReporter", os.path.join("update", "Update")):
            if os.path.join(copy, name) not in elves:
                failures.append("not installed: " + name)
        if not os.path.isfile(os.path.join(copy, "models", "resources", "i18n", "en.xml")):
            failures.append("not installed: the data folder (models/resources/i18n/en.xml)")
        # Everything the build puts into its data folder is installed too, what it makes
        # itself (Qt's own translations) as well as what it copies from data/.
        for missing in missing_from(os.path.join(build, "bin", "models"), os.path.join(copy, "models")):
            failures.append("in the build's application folder but not installed: models/" + missing)
        # The build's own application folder too: a copy of it must not reach back.
        for path in elves + sorted(elf_files(os.path.join(build, "bin"))):
            rp = run_path(path)
            if rp is None:
                continue
            for entry in rp.split(":"):
                if not entry.startswith("$ORIGIN"):
                    failures.append("%s: run path entry %r in %r" % (path, entry, rp))

        home = os.path.join(tmp, "home")
        os.makedirs(home)
        # The build folder is gone for everything that runs in the namespace; its own
        # loopback keeps the studio's FTP server off the machine's ports.
        script = r'''
set -e
mount -t tmpfs none "$VX_BUILD"
ip link set lo up 2>/dev/null || true
status=0
for f in "$@"; do
    out=$(ldd "$f" 2>&1) || true
    case "$out" in *"not found"*) echo "UNRESOLVED $f: $out"; status=1;; esac
    echo "$out" | grep -E "$VX_BUILD|$VX_SOURCE" && { echo "FROM BUILD $f"; status=1; } || true
done
HOME="$VX_HOME" XDG_RUNTIME_DIR="$VX_HOME" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    "$VX_COPY/Quorbix" --exit-after-start || { echo "STUDIO EXIT $?"; status=1; }
exit $status
'''
        env = dict(os.environ, VX_BUILD=build, VX_SOURCE=source, VX_HOME=home, VX_COPY=copy)
        r = subprocess.run(["unshare", "-rmn", "sh", "-c", script, "sh"] + elves, env=env,
                           capture_output=True, text=True, timeout=120)
        if r.returncode != 0:
            failures.append("in the namespace without the build folder:\n" + r.stdout + r.stderr)
        logs = os.path.join(home, ".local", "share", "Quorbix", "log")
        texts = [open(os.path.join(logs, n), errors="replace").read()
                 for n in (os.listdir(logs) if os.path.isdir(logs) else []) if n.startswith("Quorbix_")]
        if not any("started, data folder" in t for t in texts):
            failures.append("the copied studio wrote no start line to its log in " + logs)

    for f in failures:
        print("FAIL:", f)
    if failures:
        return 1
    print("installed folder runs on its own: %d ELF files" % len(elves))
    return 0


if __name__ == "__main__":
    sys.exit(main())
