#!/usr/bin/env python3
"""Checks that a module's sources name no device kind it must not know.

kind_free.py FOLDER WORD... fails, naming file:line, for every line of a .h or .cpp file under
FOLDER that holds one of the words in any case (the barcode pages know nothing of RFID
readers: what differs is filled in from the rfid module above). --self-test runs the check on
a fixture of two files, one naming the word, and expects exactly that one to fail.
"""
import os
import re
import sys
import tempfile


def offences(folder, words):
    pattern = re.compile('|'.join(re.escape(w) for w in words), re.IGNORECASE)
    found = []
    for root, _dirs, files in os.walk(folder):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(root, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                for n, line in enumerate(f, 1):
                    if pattern.search(line):
                        found.append('%s:%d: %s' % (path, n, line.strip()))
    return found


def self_test():
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, 'clean.cpp'), 'w') as f:
            f.write('bool offersDeviceLog() { return true; }\n')
        with open(os.path.join(tmp, 'knows.h'), 'w') as f:
            f.write('// nothing\nbool kind = c->isRfidDevice();\n')
        found = offences(tmp, ['rfid'])
        if len(found) != 1 or 'knows.h:2:' not in found[0]:
            print('self-test: expected one offence in knows.h:2, got', found)
            return 1
    return 0


def main(argv):
    if argv[1:2] == ['--self-test']:
        return self_test()
    if len(argv) < 3:
        print(__doc__)
        return 2
    found = offences(argv[1], argv[2:])
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
