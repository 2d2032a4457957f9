#!/usr/bin/env python3
"""Writes firmware packages for the tests, from a JSON description.

    mkpackage.py PACKAGE_JSON OUT_FILE      writes the package, prints the expected
                                            header record as JSON (field by field)
    mkpackage.py --batch LIST_JSON OUT_DIR  writes OUT_DIR/<i>.pkg for each description,
                                            one expectation per line
    mkpackage.py --ifp VARIANT OUT_FILE     writes an .ifp archive (see ifp_entries)
    mkpackage.py --ifp-all OUT_DIR VARIANT...   OUT_DIR/<i>.zip for each variant
    mkpackage.py --update-zip FILES_JSON OUT_FILE [dos|unix]
                                            writes a studio update package: a zip of
                                            {PATH: TEXT} (paths below "Quorbix/"), prints
                                            {"md5", "size", "names"}; "dos": entries carry
                                            DOS attributes only, as many zip tools write
                                            them (made on system 0, no Unix mode in the
                                            upper half of the external attributes: 0x20 for
                                            a file, 0x10 for the folder entries it adds);
                                            "unix": modes 0644 and 0755; none: what
                                            Python's zipfile writes (system 3, mode 0)

The description: {"kind": "pak"|"pk2"|"bin"|"nfp"|"efp"|"efpx", "images": [...],
"texts": {...}, "numbers": {...}, "corrupt": name}. Images: {"code": "kern", "size": n,
"number": k, "flag": 0, "local": true, "name": "skern:3", "class": "A001", "skip": 0,
"base": 0, "area": "...", "record": "...", "area_value": 0, "v1": "", "v2": ""}.
All numbers little-endian 32-bit; CRC-32 of zlib.
"""
import hashlib
import io
import json
import os
import random
import stat
import struct
import sys
import zipfile
import zlib

KINDS = {"boot": 1, "kern": 2, "flah": 3, "appl": 4}


def text(value, width):
    raw = value.encode("latin-1")[:width]
    return raw + b"\0" * (width - len(raw))


def cut(value, width):
    """What a reader keeps of a text in a field of `width` bytes (room for the NUL)."""
    return value.encode("latin-1")[: width - 1].split(b"\0")[0].decode("latin-1")


def image_bytes(image, seed):
    rng = random.Random(seed)
    return bytes(rng.getrandbits(8) for _ in range(image.get("size", 100)))


def put(buf, offset, data):
    buf[offset:offset + len(data)] = data


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def build_bin(desc, images):
    t = desc.get("texts", {})
    body = bytearray()
    table = []
    for i, img in enumerate(desc["images"]):
        data = images[i]
        table.append((len(body), len(data), img))
        body += data
    trailer = bytearray(588)
    put(trailer, 0, b"uIMG")
    put(trailer, 20, text(t.get("hardwareName", "HW-BIN"), 32))
    put(trailer, 52, text(t.get("version", "V1.00.001"), 24))
    put(trailer, 76, text(t.get("date", "2024-05-01"), 16))
    put(trailer, 92, text(t.get("specialInfo", "special"), 24))
    put(trailer, 116, text(t.get("productInfo", "product info"), 104))
    for i, (off, length, img) in enumerate(table[:4]):
        e = 220 + 76 * i
        put(trailer, e, u32(off) + u32(length) + text(img["code"], 4))
        trailer[e + 13] = img.get("flag", 0)
        put(trailer, e + 40, u32(img.get("number", 0)))
    covered = 0
    for off, length, img in table[:4]:
        if length == 0:
            break
        covered += length
    crc = zlib.crc32(bytes(body[:covered]))
    crc = zlib.crc32(bytes(trailer), crc)
    put(trailer, 8, u32(crc))
    out = body + trailer
    blocks, stop = [], False
    for off, length, img in table[:4]:
        if length == 0:
            stop = True
        if stop:
            break
        if img["code"] in KINDS and img.get("flag", 0) == 0:
            blocks.append([KINDS[img["code"]], off, length, img.get("number", 0)])
    expect = {
        "kind": 2, "hardwareName": cut(t.get("hardwareName", "HW-BIN"), 32),
        "version": cut(t.get("version", "V1.00.001"), 24),
        "date": cut(t.get("date", "2024-05-01"), 16),
        "specialInfo": cut(t.get("specialInfo", "special"), 24),
        "productInfo": cut(t.get("productInfo", "product info"), 100),
        "file_size": len(out), "blocks": blocks,
    }
    return out, expect


def build_pak(desc, images, pk2):
    t = desc.get("texts", {})
    hsize = 2260 if pk2 else 2268
    head = bytearray(hsize)
    body = bytearray()
    slots = {"boot": None, "kern": None, "flah": None}
    for i, img in enumerate(desc["images"]):
        slots[img["code"]] = (hsize + len(body), len(images[i]), img)
        body += images[i]
    if pk2:
        fields = {"boot": (None, 16, 20), "kern": (None, 92, 96), "flah": (None, 200, 204)}
        texts_at = 104
    else:
        fields = {"boot": (12, 16, 20), "kern": (92, 96, 100), "flah": (204, 212, 216)}
        texts_at = 108
    blocks = []
    kern = (0, 0)
    for code, (present_at, len_at, off_at) in fields.items():
        slot = slots[code]
        if slot is None:
            continue
        off, length, img = slot
        present = img.get("present", 1)
        if present_at is not None:
            put(head, present_at, u32(present))
        put(head, len_at, u32(length))
        put(head, off_at, u32(off))
        eff = length if (pk2 or present) else 0
        if code == "kern":
            kern = (off, eff)
        if eff:
            blocks.append([KINDS[code], off, eff, 0])
    put(head, 0, u32(0xABCDEF89 if pk2 else 0x89ABCDEF))
    put(head, texts_at, text(t.get("hardwareVersion", "HW-PAK"), 32))
    put(head, texts_at + 32, text(t.get("firmwareVersion", "FW-2.0"), 32))
    put(head, texts_at + 64, text(t.get("decoderVersion", "DEC-3.1"), 32))
    out = head + body
    put(out, 4, u32(len(out)))
    put(out, 8, u32(zlib.crc32(bytes(out[12:]))))
    expect = {
        "kind": 1, "hardwareName": cut(t.get("hardwareVersion", "HW-PAK"), 31),
        "version": cut(t.get("firmwareVersion", "FW-2.0"), 31),
        "decoderVersion": cut(t.get("decoderVersion", "DEC-3.1"), 31),
        "file_size": len(out), "blocks": blocks, "kern_offset": kern[0],
        "kern_length": kern[1],
    }
    return out, expect


def build_new(desc, images, efp):
    t = desc.get("texts", {})
    n = desc.get("numbers", {})
    head = bytearray(1024)
    magic = "VXSNewFirmwarePackage" if efp else "VXSFirmwarePackage"
    put(head, 0, text(desc.get("magic", magic), 32))
    put(head, 44, u32(n.get("devicetype", 1)))
    put(head, 48, text(t.get("date", "2024-06-02"), 16))
    put(head, 64, text(t.get("version", "V2.01.007"), 32))
    put(head, 96, text(t.get("hardwareName", "HW-NFP-LONG-NAME"), 64))
    put(head, 160, text(t.get("CPUMod", "CPU-A7"), 32))
    put(head, 192, u32(n.get("transfer_mode", 1)))
    put(head, 212, text(t.get("productMod", "PM-100"), 36))
    local = [i for i, img in enumerate(desc["images"]) if img.get("local", True)]
    ext = [i for i, img in enumerate(desc["images"]) if not img.get("local", True)]
    put(head, 248, u32(n.get("local_blocks", len(local))))
    put(head, 252, u32(n.get("extend_blocks", len(ext))))
    body = bytearray()
    blocks = []
    for slot, i in enumerate(local + ext):
        img = desc["images"][i]
        off = 1024 + len(body)
        body += images[i]
        put(head, 256 + 48 * slot, u32(off) + u32(len(images[i])) + text(img["code"], 4)
            + u32(img.get("number", 0)))
        kind = 3 if img["code"] == "exfl" else KINDS.get(img["code"], 0)
        blocks.append([kind, off, len(images[i]), img.get("number", 0)])
    crc = zlib.crc32(bytes(head))
    crc = zlib.crc32(bytes(body), crc)
    put(head, 32, u32(crc))
    out = head + body
    kern = [b for b in blocks if b[0] == 2]
    expect = {
        "kind": 4 if efp else 3,
        "hardwareName": cut(t.get("hardwareName", "HW-NFP-LONG-NAME"), 32),
        "version": cut(t.get("version", "V2.01.007"), 32),
        "date": cut(t.get("date", "2024-06-02"), 16),
        "devicetype": n.get("devicetype", 1), "local_blocks": len(local),
        "extend_blocks": len(ext), "blocks": blocks,
        "kern_offset": kern[-1][1] if kern else 0, "kern_length": kern[-1][2] if kern else 0,
    }
    if efp:
        expect.update({"productMod": cut(t.get("productMod", "PM-100"), 20),
                       "CPUMod": cut(t.get("CPUMod", "CPU-A7"), 32),
                       "transfer_mode": n.get("transfer_mode", 1)})
    return out, expect


def build_efpx(desc, images):
    t = desc.get("texts", {})
    n = desc.get("numbers", {})
    count = len(desc["images"])
    table_end = 324 + 412 * count
    head = bytearray(table_end)
    put(head, 0, text("VXSExpandFirmwarePackage", 32))
    put(head, 36, u32(n.get("layout", 7)))
    put(head, 44, u32(n.get("devicetype", 2)))
    put(head, 48, text(t.get("date", "2024-07-03"), 16))
    put(head, 64, text(t.get("version", "V3.00.000"), 32))
    put(head, 96, text(t.get("hardwareName", "HW-EFP"), 64))
    put(head, 160, text(t.get("CPUMod", "CPU-X"), 32))
    put(head, 192, u32(n.get("transfer_mode", 2)))
    put(head, 212, text(t.get("productMod", "PM-EXP"), 44))
    put(head, 256, text(t.get("lowest", ""), 32))
    put(head, 288, text(t.get("highest", ""), 32))
    put(head, 320, u32(count))
    body = bytearray()
    entries = []
    for i, img in enumerate(desc["images"]):
        off = table_end + len(body)
        body += images[i]
        e = 324 + 412 * i
        name = img.get("name", "s" + img["code"])
        put(head, e, u32(off) + u32(len(images[i])) + text(name, 32))
        put(head, e + 40, text(img.get("area", "area0"), 24))
        put(head, e + 64, u32(img.get("area_value", 0)))
        put(head, e + 128, text(img.get("record", "SYS"), 16))
        put(head, e + 272, u32(img.get("skip", 0)))
        put(head, e + 276, text(img.get("class", "A001"), 4))
        put(head, e + 280, u32(img.get("base", 0)))
        put(head, e + 348, text(img.get("v1", ""), 32))
        put(head, e + 380, text(img.get("v2", ""), 32))
        cls = img.get("class", "A001")
        if img.get("skip", 0) == 0 and cls[3] in "13":
            base, _, number = name.partition(":")
            entries.append({"kind": KINDS.get(base[-4:], 0), "offset": off,
                            "length": len(images[i]), "number": int(number or 0),
                            "prefix": base[:-4], "area": cut(img.get("area", "area0"), 24),
                            "record": cut(img.get("record", "SYS"), 16), "class": cls,
                            "base": img.get("base", 0), "area_value": img.get("area_value", 0),
                            "v1": img.get("v1", ""), "v2": img.get("v2", "")})
    crc = zlib.crc32(bytes(head))
    crc = zlib.crc32(bytes(body), crc)
    put(head, 32, u32(crc))
    out = head + body
    kern = [e for e in entries if e["kind"] == 2]
    expect = {
        "kind": 5, "hardwareName": cut(t.get("hardwareName", "HW-EFP"), 32),
        "version": cut(t.get("version", "V3.00.000"), 32),
        "date": cut(t.get("date", "2024-07-03"), 16), "layout": n.get("layout", 7),
        "devicetype": n.get("devicetype", 2),
        "productMod": cut(t.get("productMod", "PM-EXP"), 20),
        "CPUMod": cut(t.get("CPUMod", "CPU-X"), 32),
        "transfer_mode": n.get("transfer_mode", 2), "lowest": t.get("lowest", ""),
        "highest": t.get("highest", ""), "entries": entries,
        "kern_offset": kern[-1]["offset"] if kern else 0,
        "kern_length": kern[-1]["length"] if kern else 0,
    }
    return out, expect


def corrupt(out, desc, expect):
    """Applies one named fault; every one of them must make the reader refuse (9)."""
    how = desc.get("corrupt")
    if not how:
        return out
    kind = desc["kind"]
    out = bytearray(out)
    crc_at = {"bin": len(out) - 588 + 8, "pak": 8, "pk2": 8}.get(kind, 32)
    if how == "crc":
        out[crc_at] ^= 0x01
    elif how == "image_byte":
        first = expect["blocks"][0][1] if "blocks" in expect else expect["entries"][0]["offset"]
        out[first + 3] ^= 0x40
    elif how == "header_byte":
        at = {"bin": len(out) - 588 + 30, "pak": 120, "pk2": 116}.get(kind, 100)
        out[at] ^= 0x20
    elif how == "magic":
        at = len(out) - 588 if kind == "bin" else 1
        out[at] ^= 0x01
    elif how == "truncate":
        out = out[:-1]
    elif how == "short":
        out = out[:100]
    else:
        raise SystemExit("unknown corruption " + how)
    return out


def build(desc):
    images = [image_bytes(img, 1000 + i) for i, img in enumerate(desc["images"])]
    kind = desc["kind"]
    if kind == "bin":
        out, expect = build_bin(desc, images)
    elif kind in ("pak", "pk2"):
        out, expect = build_pak(desc, images, kind == "pk2")
    elif kind in ("nfp", "efp"):
        out, expect = build_new(desc, images, kind == "efp")
    elif kind == "efpx":
        out, expect = build_efpx(desc, images)
    else:
        raise SystemExit("unknown kind " + kind)
    if kind == "bin":
        kern = [b for b in expect["blocks"] if b[0] == 2]
        expect["kern_offset"] = kern[-1][1] if kern else 0
        expect["kern_length"] = kern[-1][2] if kern else 0
    for field, value in desc.get("patch", {}).items():
        # raw edits after the CRC was written: {"offset": bytes-as-hex}
        off = int(field)
        if off < 0:
            off += len(out)
        out[off:off + len(bytes.fromhex(value))] = bytes.fromhex(value)
    out = corrupt(out, desc, expect)
    expect["images"] = [img.hex() for img in images]
    return bytes(out), expect


# .ifp archives: upgrade.lua, cfg.json and one firmware file
GOOD_LUA = b"""function CheckUpGrade(qrysys, basqsy, ifpchk, cfg)
  local j = require("cjson").decode(cfg)
  if j.reject then return j.reject end
  return 0
end
"""


def ifp_entries(variant, firmware):
    good = [("pkg/scripts/upgrade.lua", GOOD_LUA), ("pkg/cfg.json", b'{"model":"X1"}'),
            ("pkg/bin/firmware.bin", firmware)]
    if variant == "good":
        return good
    if variant == "good_config":
        return [good[0], ("pkg/cfg.json", b'{"model":"X1","rev":2,"note":"a;b"}'), good[2]]
    if variant == "good_nfp":
        return good[:2] + [("firmware.NFP", firmware)]
    if variant == "two_dots":
        return good[:2] + [("firmware.v2.nfp", firmware)]
    if variant == "bad_cfg":
        return [good[0], ("cfg.json", b"{not json"), good[2]]
    if variant == "dotdot":
        return good + [("../evil", b"x")]
    if variant == "absolute":
        return good + [("/abs/evil", b"x")]
    if variant == "backslash":
        return good + [("..\\evil", b"x")]
    if variant == "symlink":
        return good + [("link", b"/etc/passwd", 0o120777)]
    if variant == "oversize":
        return good[:2] + [("firmware.bin", b"\0" * (257 << 20))]
    if variant == "two_mib":
        return good[:2] + [("firmware.bin", b"\0" * (2 << 20))]
    if variant == "lying_size":
        # 2 MiB of zeros that both headers declare as 1000 bytes (see write_ifp)
        return good[:2] + [("pkg/bin/firmware.bin", b"\0" * (2 << 20))]
    if variant == "backslash_inside":
        return good + [("a\\..\\x", b"x")]
    if variant == "too_many":
        return good + [("junk/%d.txt" % i, b"j") for i in range(1001)]
    if variant == "duplicate":
        return good + [("other/firmware.bin", firmware)]
    if variant == "big_script":
        return [("upgrade.lua", b"--" + b"x" * (1 << 20) + b"\n" + GOOD_LUA)] + good[1:]
    if variant.startswith("script:"):
        return [("upgrade.lua", variant[7:].encode())] + good[1:]
    raise SystemExit("unknown ifp variant " + variant)


def write_ifp(variant, path, firmware):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for item in ifp_entries(variant, firmware):
            name, data = item[0], item[1]
            info = zipfile.ZipInfo(name)
            info.compress_type = zipfile.ZIP_DEFLATED
            if len(item) > 2:
                info.external_attr = item[2] << 16
                info.create_system = 3
            else:
                info.external_attr = (stat.S_IFREG | 0o644) << 16
            z.writestr(info, data)
    if variant == "lying_size":
        declare_size(path, "pkg/bin/firmware.bin", 1000)


DOS_ARCHIVE, DOS_FOLDER = 0x20, 0x10


def update_zip(files, attributes=None):
    """The bytes of an update package holding files {PATH: TEXT}, the same every time;
    attributes None, "dos" or "unix" (see the usage text)."""
    if attributes not in (None, "dos", "unix"):
        raise SystemExit("mkpackage: attributes are dos or unix, not %r" % attributes)
    names = sorted(files)
    folders = sorted({p[:i + 1] for p in names for i, ch in enumerate(p) if ch == "/"})
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as z:
        for path in (folders if attributes else []) + names:
            info = zipfile.ZipInfo(path, date_time=(2026, 1, 1, 0, 0, 0))
            folder = path.endswith("/")
            info.compress_type = zipfile.ZIP_STORED if folder else zipfile.ZIP_DEFLATED
            if attributes == "dos":
                info.create_system = 0
                info.external_attr = DOS_FOLDER if folder else DOS_ARCHIVE
            elif attributes == "unix":
                info.create_system = 3
                mode = (stat.S_IFDIR | 0o755) if folder else (stat.S_IFREG | 0o644)
                info.external_attr = (mode << 16) | (DOS_FOLDER if folder else 0)
            z.writestr(info, b"" if folder else files[path])
    return data.getvalue()


def declare_size(path, name, size):
    """Rewrites the uncompressed size of one entry in its local header and its directory
    record, leaving its data and check sum alone."""
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        encoded = name.encode()
        for sig, field, length_at, name_at in ((b"PK\x03\x04", 22, 26, 30),
                                               (b"PK\x01\x02", 24, 28, 46)):
            at = data.find(sig)
            while at >= 0:
                n = int.from_bytes(data[at + length_at:at + length_at + 2], "little")
                if data[at + name_at:at + name_at + n] == encoded:
                    data[at + field:at + field + 4] = size.to_bytes(4, "little")
                at = data.find(sig, at + 4)
        f.seek(0)
        f.write(data)


def main():
    if len(sys.argv) in (4, 5) and sys.argv[1] == "--update-zip":
        with open(sys.argv[2], encoding="utf-8") as f:
            files = json.load(f)
        data = update_zip(files, sys.argv[4] if len(sys.argv) == 5 else None)
        with open(sys.argv[3], "wb") as f:
            f.write(data)
        with zipfile.ZipFile(io.BytesIO(data)) as z:
            names = z.namelist()
        json.dump({"md5": hashlib.md5(data).hexdigest(), "size": len(data), "names": names}, sys.stdout)
        return
    if len(sys.argv) >= 4 and sys.argv[1] == "--ifp-all":
        # OUT_DIR VARIANT...: OUT_DIR/<index>.zip for each variant, in one run
        firmware, _ = build({"kind": "bin", "images": [{"code": "kern", "size": 700}]})
        for i, variant in enumerate(sys.argv[3:]):
            write_ifp(variant, os.path.join(sys.argv[2], "%d.zip" % i), firmware)
        return
    if len(sys.argv) >= 4 and sys.argv[1] == "--ifp":
        firmware = b""
        if len(sys.argv) > 4:
            with open(sys.argv[4], "rb") as f:
                firmware = f.read()
        else:
            firmware, _ = build({"kind": "bin", "images": [{"code": "kern", "size": 700}]})
        write_ifp(sys.argv[2], sys.argv[3], firmware)
        return
    if len(sys.argv) == 4 and sys.argv[1] == "--batch":
        # one JSON list of descriptions -> OUT_DIR/<index>.pkg, one expectation per line
        descs = json.load(open(sys.argv[2]))
        for i, desc in enumerate(descs):
            out, expect = build(desc)
            with open(os.path.join(sys.argv[3], "%d.pkg" % i), "wb") as f:
                f.write(out)
            print(json.dumps(expect))
        return
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    source = sys.argv[1]
    desc = json.loads(source) if source.lstrip().startswith("{") else json.load(open(source))
    out, expect = build(desc)
    with open(sys.argv[2], "wb") as f:
        f.write(out)
    json.dump(expect, sys.stdout)


if __name__ == "__main__":
    main()
