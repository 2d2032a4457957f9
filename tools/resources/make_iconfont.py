#!/usr/bin/python3
"""Builds the studio's own icon font "iconfont" (python3-fonttools): one placeholder glyph,
a framed square, at every code point the studio uses for its own icons."""
import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

RANGES = [(0xE502, 0xE792), (0xE8D6, 0xEA5C)]


def square():
    pen = TTGlyphPen(None)
    for (x0, y0, x1, y1), clockwise in (((100, 0, 900, 800), True), ((200, 100, 800, 700), False)):
        pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
        if not clockwise:
            pts.reverse()
        pen.moveTo(pts[0])
        for p in pts[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def main(out):
    codes = [c for lo, hi in RANGES for c in range(lo, hi + 1)]
    names = [".notdef", "box"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({c: "box" for c in codes})
    fb.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "box": square()})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "box": (1000, 100)})
    fb.setupHorizontalHeader(ascent=900, descent=-100)
    fb.setupNameTable({"familyName": "iconfont", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=900, sTypoDescender=-100, usWinAscent=900, usWinDescent=100)
    fb.setupPost()
    fb.save(out)


if __name__ == "__main__":
    default = Path(__file__).resolve().parents[2] / "studio/resources/libcore_res/font/iconfont.ttf"
    main(sys.argv[1] if len(sys.argv) > 1 else str(default))
