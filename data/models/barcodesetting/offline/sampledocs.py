#!/usr/bin/env python3
"""The grading and AI OCR documents of the sample reader, written into VXSample.xml.

The grading setting travels as upper-case hex of compact JSON, the AI OCR documents as
Base64 of compact JSON. Run without arguments to rewrite the block in VXSample.xml; with
--check to fail when the file no longer holds what this script makes.
"""
import base64
import json
import os
import re
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, "VXSample.xml")
BEGIN = "    <!-- Grading and AI OCR documents: made by sampledocs.py, do not edit by hand. -->\n"
END = "    <!-- End of the documents made by sampledocs.py. -->\n"


RAW = "\u0001raw:"


def Raw(text):
    """A number printed exactly as written (3.50 stays 3.50): json itself would print 3.5."""
    float(text)
    return RAW + text


def compact(doc):
    text = json.dumps(doc, separators=(",", ":"), ensure_ascii=False)
    return re.sub(r'"\\u0001raw:([-+.0-9eE]+)"', r"\1", text).encode("utf-8")


def hexdoc(doc):
    return compact(doc).hex().upper()


def b64doc(doc):
    return base64.b64encode(compact(doc)).decode("ascii")


# Grading: sections, their numbers and strings, inner objects one level down.
GRADING_CURRENT = {
    "General": {"Enable": 1, "Mode": "0", "Timeout": Raw("3.50")},
    "ISO15415": {"Aperture": "80", "MinGrade": Raw("2.5"), "MaxGrade": Raw("4.0"),
                 "Light": {"Angle": 45, "Wave": "660"}},
    "ISO15416": {"Aperture": "60", "MinGrade": Raw("1.5"), "Scans": 10},
    "ISO29158": {"Aperture": "80", "MinGrade": Raw("3.0"), "Cell": {"Size": "12"}},
}
GRADING_RANGE = {
    "General": {"Enable": "0-1", "Mode": "0-1", "Timeout": "0.5-10"},
    "ISO15415": {"Aperture": "50|80|125", "MinGrade": "0-4", "MaxGrade": "0-4",
                 "Light": {"Angle": "30-90", "Wave": "625|660"}},
    "ISO15416": {"Aperture": "40|60|80", "MinGrade": "0-4", "Scans": "1-10"},
    "ISO29158": {"Aperture": "80|125", "MinGrade": "0-4", "Cell": {"Size": "8-30"}},
}
GRADING_DEFAULT = {
    "General": {"Enable": 0, "Mode": "0", "Timeout": Raw("2.0")},
    "ISO15415": {"Aperture": "80", "MinGrade": Raw("1.5"), "MaxGrade": Raw("4.0"),
                 "Light": {"Angle": 45, "Wave": "660"}},
    "ISO15416": {"Aperture": "60", "MinGrade": Raw("1.5"), "Scans": 10},
    "ISO29158": {"Aperture": "80", "MinGrade": Raw("2.0"), "Cell": {"Size": "12"}},
}


def unit_data(services, extra):
    doc = {"sopID": 0, "sopName": "", "ServiceUnits": services}
    doc.update(extra)
    return compact(doc).decode("utf-8")


TEXT_UNITS = [{"name": "ocr", "customAttrJson": {"lang": "en"}}]
DATE_UNITS = [{"name": "date", "customAttrJson": {}}, {"name": "ocr", "customAttrJson": {}}]
CATALOGUE = {
    "cfg_body": {"name": "", "data": compact({"sopConfig": {"globalConfig": {}, "sopGroup": []}}).decode()},
    "globalConfig": {
        "ID_SOP_TEXT": {"data": compact({"ID_SOP_TEXT": {"lang": "en", "beam": 4}}).decode()},
    },
    "sopGroup": [
        {"name": "ID_SOP_TEXT", "data": unit_data(TEXT_UNITS, {"score": Raw("0.5")}),
         "editable": ["sopName"], "max_repeats": 2},
        {"name": "ID_SOP_DATE", "data": unit_data(DATE_UNITS, {"threshold": Raw("12.7")}),
         "editable": ["sopName"]},
    ],
    "sopGroup_max_items": 3,
}
# The configuration in use: a text row, and one of a unit this catalogue no longer lists.
CONFIG_CURRENT = {
    "sopConfig": {
        "globalConfig": {"ID_SOP_TEXT": {"lang": "en", "beam": 4}, "verify": {"grade": "B"}},
        "sopGroup": [
            {"sopID": 0, "sopName": "Label text", "ServiceUnits": TEXT_UNITS, "score": Raw("0.5")},
            {"sopID": 1, "sopName": "Legacy check",
             "ServiceUnits": [{"name": "verify", "customAttrJson": {"grade": "B"}}], "limit": Raw("12.7")},
        ],
    }
}
OCR_CAPABILITY = {
    "ocrtype": [
        {"type_name": "general", "user_config": {
            "lang": "en|zh|auto", "score": "0-100", "roi": {"w": "1-1280", "h": "1-960"}}},
        {"type_name": "date", "user_config": {
            "format": "YMD|DMY|MDY", "from": "20000101-20991231", "until": "20000101-20991231"}},
    ]
}
OCR_DEFAULTS = {
    "ocrtype": [
        {"type_name": "general", "user_config": {"lang": "auto", "score": 50, "roi": {"w": 1280, "h": 960}}},
        {"type_name": "date", "user_config": {"format": "YMD", "from": "20240101", "until": "20261231"}},
    ]
}
OCR_CURRENT = {"ocrtype": "general",
               "user_config": {"lang": "en", "score": Raw("12.7"), "roi": {"w": 640, "h": 480}}}


def command(name, current, settings, default):
    attr = ' current="%s"' % escape(current) if current else ""
    return ("    <Command%s>\n        <CommandName>%s</CommandName>\n"
            "        <SettingsList>%s</SettingsList>\n        <Default>%s</Default>\n"
            "        <Minimum></Minimum>\n        <Maximum></Maximum>\n    </Command>\n"
            % (attr, name, escape(settings), escape(default)))


def block():
    parts = [
        command("CQDTPS", hexdoc(GRADING_CURRENT), hexdoc(GRADING_RANGE), hexdoc(GRADING_DEFAULT)),
        command("SOPQDB", "", b64doc(CATALOGUE), ""),
        command("SOPCFG", b64doc(CONFIG_CURRENT), "", b64doc(CONFIG_CURRENT)),
        command("SOPQAO", "", b64doc(OCR_CAPABILITY), ""),
        command("SOPCAO", b64doc(OCR_CURRENT), "", b64doc(OCR_DEFAULTS)),
    ]
    return BEGIN + "".join(parts) + END


def splice(text):
    if BEGIN in text:
        head, rest = text.split(BEGIN, 1)
        tail = rest.split(END, 1)[1]
    else:
        head, tail = text.rsplit("</DeviceConfiguration>", 1)
        tail = "</DeviceConfiguration>" + tail
    return head + block() + tail


def main():
    with open(SAMPLE, encoding="utf-8") as f:
        text = f.read()
    made = splice(text)
    if "--check" in sys.argv[1:]:
        if made != text:
            print("VXSample.xml does not hold the documents sampledocs.py makes", file=sys.stderr)
            return 1
        return 0
    if made != text:
        with open(SAMPLE, "w", encoding="utf-8") as f:
            f.write(made)
    return 0


if __name__ == "__main__":
    sys.exit(main())
