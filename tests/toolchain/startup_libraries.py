#!/usr/bin/env python3
"""The libraries the studio loads at first use stay out of its start: none of them, nor the
TLS, crypto, keyring and script engine libraries they bring, is among those the loader maps for the program
(ldd), and each is in the program's folder for the studio to load when it is asked for."""
import os
import re
import subprocess
import sys

AT_FIRST_USE = ["libstudio_core_ftp.so", "libstudio_core_secrets.so", "libvxjs.so"]
BROUGHT = [
    "libssl.so", "libcrypto.so", "libqt5keychain.so", "libdbus-1.so", "libQt5Qml.so",
    # The grey expansion of image frames (vximage.cpp) and the JPEG library it brings.
    "libyuv.so", "libjpeg.so",
    # The setting codes' barcode library (settingcodeencoder.cpp).
    "libzint.so",
]


def loaded(program):
    out = subprocess.run(["ldd", program], check=True, capture_output=True, text=True).stdout
    return [m.group(1) for m in re.finditer(r"^\s*(\S+)", out, re.M)]


def main():
    bindir = sys.argv[1]
    program = os.path.join(bindir, "Quorbix")
    names = loaded(program)
    if "libstudio_core.so" not in names:
        print(f"ldd names no libstudio_core.so for {program}: the check would see nothing")
        return 1
    bad = [n for n in names if any(n.startswith(b) for b in AT_FIRST_USE + BROUGHT)]
    for n in bad:
        print(f"{n} is loaded at every start of the studio; it belongs to a library loaded at first use")
    missing = [n for n in AT_FIRST_USE if not os.path.exists(os.path.join(bindir, n))]
    for n in missing:
        print(f"{n} is not beside the studio: what needs it cannot load it")
    print(f"{len(names)} libraries at start checked")
    return 1 if bad or missing else 0


if __name__ == "__main__":
    sys.exit(main())
