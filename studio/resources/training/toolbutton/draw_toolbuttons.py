#!/usr/bin/python3
"""Draws the OCR annotation tool-button icons (25 x 25): select, rectangle and 1:1 size,
each in a normal (dark grey) and a hover (white, for the blue pressed background) form."""
from PIL import Image, ImageDraw

SIZE = 25
SCALE = 4  # drawn large, scaled down for smooth edges


def canvas():
    return Image.new("RGBA", (SIZE * SCALE, SIZE * SCALE), (0, 0, 0, 0))


def s(v):
    return int(v * SCALE)


def mouse(colour):
    im = canvas()
    d = ImageDraw.Draw(im)
    arrow = [(7, 4), (7, 20), (11, 16), (14, 22), (16.5, 21), (13.5, 15), (19, 15)]
    d.polygon([(s(x), s(y)) for x, y in arrow], fill=colour)
    return im


def rect(colour):
    im = canvas()
    d = ImageDraw.Draw(im)
    d.rectangle([s(4), s(6), s(21), s(19)], outline=colour, width=s(2))
    for x, y in ((4, 6), (21, 6), (4, 19), (21, 19)):
        d.rectangle([s(x - 1.8), s(y - 1.8), s(x + 1.8), s(y + 1.8)], fill=colour)
    return im


def one_to_one(colour):
    im = canvas()
    d = ImageDraw.Draw(im)
    d.rectangle([s(3), s(5), s(22), s(20)], outline=colour, width=s(1.5))
    # "1:1" drawn as strokes, no font needed
    for x in (7.5, 16.5):
        d.line([(s(x), s(8.5)), (s(x), s(16.5))], fill=colour, width=s(1.8))
        d.line([(s(x - 2), s(10)), (s(x), s(8.5))], fill=colour, width=s(1.5))
    for y in (10.5, 14.5):
        d.ellipse([s(11.5), s(y - 1), s(13.5), s(y + 1)], fill=colour)
    return im


def save(im, name):
    im.resize((SIZE, SIZE), Image.LANCZOS).save(name)


NORMAL = (70, 70, 70, 255)
HOVER = (255, 255, 255, 255)
for name, fn in (("mouse", mouse), ("rect", rect), ("1_1", one_to_one)):
    save(fn(NORMAL), f"icon_toolbutton_{name}.png")
    save(fn(HOVER), f"icon_toolbutton_{name}_hover.png")
