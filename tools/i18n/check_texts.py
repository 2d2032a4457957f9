#!/usr/bin/python3
"""Lists texts a user would meet untranslated: in en.xml a text made from its key (what
check_keys.py --add writes, "Local net dev fresh times"), and in en.xml and zh_cn.xml the same
text for one key. Names of codes, units, addresses and the like are the same in both languages,
and some English texts read rightly as their key does: same_texts_allowed.txt names them, one
key a line with the reason after "#".

    check_texts.py [--tables DIR] [--allowed FILE]

Fails when a key is listed that the allow list does not name, or when the allow list names a
key without a reason or one that neither rule lists any more (so it stays short and true)."""
import argparse
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_keys  # noqa: E402

HERE = Path(__file__).resolve().parent


def allowed_keys(path):
    """key -> reason; a line without a reason is reported as such (reason None)."""
    allowed = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        key, _, reason = line.partition("#")
        allowed[key.strip()] = reason.strip() or None
    return allowed


def key_derived(key, text):
    # A key with a group part ("IDS_Local_NetDevFreshTimes") yields a text that starts with the
    # group's name; a plain one ("IDS_Cancel") may well yield the right English word.
    return text == check_keys.humanise(key) and "_" in key[4:]


def findings(en, zh, allowed):
    problems = []
    for key in sorted(en):
        if key.startswith("IDS_") and key_derived(key, en[key]) and key not in allowed:
            problems.append(f"en.xml: {key}: the text is made from the key: {en[key]!r}")
    for key in sorted(en.keys() & zh.keys()):
        if en[key].strip() == zh[key].strip() and key not in allowed:
            problems.append(f"zh_cn.xml: {key}: the same text as in English: {zh[key]!r}")
    for key, reason in sorted(allowed.items()):
        if reason is None:
            problems.append(f"allow list: {key}: no reason given")
        elif not (key in en and key in zh and en[key].strip() == zh[key].strip()) \
                and not (key in en and key_derived(key, en[key])):
            problems.append(f"allow list: {key}: neither made from its key nor the same in both languages; remove it")
    return problems


def main(argv):
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--tables", type=Path, default=check_keys.TABLES)
    p.add_argument("--allowed", type=Path, default=HERE / "same_texts_allowed.txt")
    args = p.parse_args(argv)
    en = check_keys.table(args.tables / "en.xml")
    zh = check_keys.table(args.tables / "zh_cn.xml")
    problems = findings(en, zh, allowed_keys(args.allowed))
    for line in problems:
        print(line)
    print(f"{len(en)} English and {len(zh)} Chinese texts checked, {len(problems)} to fix")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
