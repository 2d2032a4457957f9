#!/usr/bin/python3
"""Checks that every text key the code uses has a text in every language table.

Keys: each "#IDS_..." literal in the sources of studio/, updater/ and crashreporter/, and each
Label and Value key of localsetting.xml. Tables: data/models/resources/i18n/*.xml.
With --add, missing keys are appended to the tables with a text made from the key, for a
translator to fix; without it, a missing key or an empty text fails."""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TABLES = ROOT / "data/models/resources/i18n"
LOCAL = ROOT / "data/models/localsetting/localsetting.xml"
# A button list such as "#IDS_Restry|Back" is one key: its text holds the buttons' texts.
KEY = re.compile(r'#(IDS_[A-Za-z0-9_]+(?:\|[A-Za-z0-9_]+)*)')
SOURCES = (".cpp", ".h", ".ui")


def used_keys():
    keys = set()
    for folder in ("studio", "updater", "crashreporter"):
        for path in (ROOT / folder).rglob("*"):
            if path.suffix in SOURCES and path.is_file():
                keys.update(KEY.findall(path.read_text(encoding="utf-8", errors="replace")))
    if LOCAL.exists():
        for control in ET.parse(LOCAL).getroot().iter("Control"):
            label = control.findtext("Label") or ""
            if label:
                keys.add(label)
            for part in (control.findtext("Value") or "").split("|"):
                if part:
                    keys.add(part)
    return keys


def table(path):
    root = ET.parse(path).getroot()
    if root.tag != "language":
        raise SystemExit(f"{path}: root element is not 'language'")
    return {p.get("id"): (p.text or "") for p in root.iter("property") if p.get("id")}


def humanise(key):
    words = re.sub(r"([a-z0-9])([A-Z])", r"\1 \2", key[4:]).replace("_", " ").split()
    return " ".join(words).capitalize() if words else key


def add_missing(path, missing):
    text = path.read_text(encoding="utf-8")
    lines = "".join(f'    <property id="{k}">{humanise(k)}</property>\n' for k in sorted(missing))
    path.write_text(text.replace("</language>", lines + "</language>"), encoding="utf-8")


def main():
    add = "--add" in sys.argv
    keys = used_keys()
    failed = False
    for path in sorted(TABLES.glob("*.xml")):
        texts = table(path)
        missing = keys - texts.keys()
        empty = sorted(k for k, v in texts.items() if not v.strip())
        if missing and add:
            add_missing(path, missing)
            print(f"{path.name}: added {len(missing)} keys")
            missing = set()
        for k in sorted(missing):
            print(f"{path.name}: missing {k}")
        for k in empty:
            print(f"{path.name}: empty text for {k}")
        failed |= bool(missing or empty)
    if not list(TABLES.glob("*.xml")):
        print("no language tables")
        failed = True
    print(f"{len(keys)} keys checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
