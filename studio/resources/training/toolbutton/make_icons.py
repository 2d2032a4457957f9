#!/usr/bin/env python3
"""Draws the annotation page's tool button icons: a plain one (dark strokes for a light
background) and a "_hover" one (white strokes with a dark rim, readable on the chosen tool's
blue and on the light hover grey). Run from this folder with the system Python (python3-pil): /usr/bin/python3 make_icons.py"""
import math
import os

from PIL import Image, ImageDraw

SIZE = 20
SCALE = 4  # drawn large, scaled down for smooth edges
DARK = (50, 50, 50, 255)
WHITE = (255, 255, 255, 255)
RIM = (12, 52, 132, 255)


def s(v):
    return v * SCALE




def line(d, c, w):
    d.line([(s(4), s(16)), (s(16), s(4))], fill=c, width=int(s(w)))
    for x, y in ((4, 16), (16, 4)):
        d.ellipse([s(x - 1.8), s(y - 1.8), s(x + 1.8), s(y + 1.8)], fill=c)




def circle(d, c, w):
    d.ellipse([s(3.5), s(3.5), s(16.5), s(16.5)], outline=c, width=int(s(w)))


def ring(d, c, w):
    d.ellipse([s(2.5), s(2.5), s(17.5), s(17.5)], outline=c, width=int(s(w)))
    d.ellipse([s(6.5), s(6.5), s(13.5), s(13.5)], outline=c, width=int(s(w)))


def polygon(d, c, w):
    pts = [(10, 3), (17, 8), (14.5, 16.5), (5.5, 16.5), (3, 8)]
    d.line([(s(x), s(y)) for x, y in pts + pts[:1]], fill=c, width=int(s(w)), joint="curve")


def arc(d, c, w):
    d.arc([s(3), s(4), s(17), s(18)], 200, 340, fill=c, width=int(s(w)))
    d.arc([s(6.5), s(7.5), s(13.5), s(14.5)], 200, 340, fill=c, width=int(s(w)))
    for a in (200, 340):
        r1, r2 = 3.5, 7
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        d.line([(s(10 + r1 * ca), s(11 + r1 * sa)), (s(10 + r2 * ca), s(11 + r2 * sa))], fill=c, width=int(s(w)))


def turn(d, c, w, back):
    # a curved arrow: back (undo) points left, forward (redo) right
    box = [s(4), s(5), s(16), s(17)]
    d.arc(box, 200, 360, fill=c, width=int(s(w))) if back else d.arc(box, 180, 340, fill=c, width=int(s(w)))
    if back:
        tip = [(2.5, 9.5), (8, 9.5), (5, 5)]
    else:
        tip = [(17.5, 9.5), (12, 9.5), (15, 5)]
    d.polygon([(s(x), s(y)) for x, y in tip], fill=c)


def backward(d, c, w):
    turn(d, c, w, True)


def forward(d, c, w):
    turn(d, c, w, False)


def clean(d, c, w):  # a broom over a dustpan line
    d.line([(s(14), s(3)), (s(9), s(11))], fill=c, width=int(s(w)))
    d.polygon([(s(6), s(10)), (s(12), s(13)), (s(10), s(17)), (s(3), s(15))], outline=c, width=int(s(w) / 2))
    d.line([(s(5), s(13)), (s(4.5), s(15.5))], fill=c, width=int(s(1)))
    d.line([(s(8), s(14)), (s(7.5), s(16.5))], fill=c, width=int(s(1)))




def delete(d, c, w):  # a bin
    d.line([(s(4), s(5.5)), (s(16), s(5.5))], fill=c, width=int(s(w)))
    d.line([(s(8), s(3.5)), (s(12), s(3.5))], fill=c, width=int(s(w)))
    d.polygon([(s(5.5), s(7)), (s(14.5), s(7)), (s(13.5), s(17)), (s(6.5), s(17))], outline=c, width=int(s(w) / 2))
    for x in (8.5, 11.5):
        d.line([(s(x), s(9)), (s(x), s(15))], fill=c, width=int(s(1)))


# mouse, rect and 1_1 come from draw_toolbuttons.py beside this script (the OCR dialog shares them).
ICONS = {
    "line": line, "circle": circle, "ring": ring,
    "polygon": polygon, "arc": arc, "backward": backward, "forward": forward,
    "clean": clean, "del": delete,
}


def draw(fn, hover):
    img = Image.new("RGBA", (s(SIZE), s(SIZE)), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if hover:
        fn(d, RIM, 3.4)
        fn(d, WHITE, 1.8)
    else:
        fn(d, DARK, 1.8)
    return img.resize((SIZE, SIZE), Image.LANCZOS)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, fn in ICONS.items():
        draw(fn, False).save(os.path.join(here, "icon_toolbutton_%s.png" % name))
        draw(fn, True).save(os.path.join(here, "icon_toolbutton_%s_hover.png" % name))


if __name__ == "__main__":
    main()
