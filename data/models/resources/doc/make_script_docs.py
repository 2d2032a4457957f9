#!/usr/bin/env python3
"""Writes the script editors' documents: api_<lang>.xml (the function list of the assistance
panel) and js_<lang>.pdf (the help the Help button opens). Run it here after editing FUNCTIONS."""

import os
import xml.sax.saxutils as su

HERE = os.path.dirname(os.path.abspath(__file__))

# (simple name, title, English text, Chinese text); "\\n" is a line break in the panel.
FUNCTIONS = [
    ("isDigit", "isDigit(text)", "True when every character of the text is a digit.",
     "文本的每个字符都是数字时为真。"),
    ("padLeft", "padLeft(text, length, fill)", "The text filled on the left to the length.\\nfill: one character.",
     "在左侧填充文本到指定长度。\\nfill：一个字符。"),
    ("crc16", "crc16(text)", "The CRC-16 of the text's bytes as four hex digits.",
     "文本字节的 CRC-16，四位十六进制数。"),
    ("sendOut", "sendOut(data)", "Sends the data to the host interface.", "把数据发送到主机接口。"),
    ("readInput", "readInput(port)", "The level of an input port, 0 or 1.", "输入端口的电平，0 或 1。"),
]

PDF_TEXT = {
    "en": ["Reader scripts", "The reader runs the script on every decoded code.",
           "The data of the code is in the variable data; return the text to send."],
    "zh_cn": ["Reader scripts (zh_cn)", "The reader runs the script on every decoded code.",
              "The data of the code is in the variable data; return the text to send."],
}


def write_api(lang):
    rows = ['<?xml version="1.0" encoding="UTF-8"?>', "<api>"]
    for simple, title, en, zh in FUNCTIONS:
        text = en if lang == "en" else zh
        rows.append("    <interface>")
        rows.append("        <name>%s</name>" % su.escape(title))
        rows.append("        <simpleName>%s</simpleName>" % simple)
        rows.append("        <description>%s</description>" % su.escape(text))
        rows.append("    </interface>")
    rows.append("</api>")
    with open(os.path.join(HERE, "api_%s.xml" % lang), "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")


def write_pdf(lang):
    lines = PDF_TEXT[lang]
    stream = "BT /F1 14 Tf 72 760 Td 18 TL " + " ".join(
        "(%s) '" % t.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") for t in lines) + " ET"
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length %d >>\nstream\n%s\nendstream" % (len(stream), stream),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    ]
    out = b"%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += ("%d 0 obj\n%s\nendobj\n" % (i, body)).encode("latin-1")
    xref = len(out)
    out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)).encode()
    for off in offsets:
        out += ("%010d 00000 n \n" % off).encode()
    out += ("trailer\n<< /Size %d /Root 1 0 R /Info << /Title (%s) >> >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(objects) + 1, lines[0], xref)).encode("latin-1")
    with open(os.path.join(HERE, "js_%s.pdf" % lang), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    for lang in ("en", "zh_cn"):
        write_api(lang)
        write_pdf(lang)
