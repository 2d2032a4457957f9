#!/usr/bin/python3
"""Draws the image tree's icons (run from this folder): the marked badge, the search glass,
add image, delete image and the branch arrows. Drawn at 4x and scaled down for smooth edges."""
from PIL import Image, ImageDraw

ACCENT = (12, 52, 132, 255)
GREEN = (6, 183, 91, 255)
RED = (214, 48, 49, 255)
WHITE = (255, 255, 255, 255)
GREY = (90, 90, 90, 255)
S = 4


def canvas(size):
    return Image.new("RGBA", (size * S, size * S), (0, 0, 0, 0))


def save(img, size, name):
    img.resize((size, size), Image.LANCZOS).save(name)


def marked():
    img = canvas(16)
    d = ImageDraw.Draw(img)
    d.ellipse((1 * S, 1 * S, 15 * S, 15 * S), fill=GREEN)
    d.line([(4.5 * S, 8.2 * S), (7 * S, 10.8 * S), (11.5 * S, 5.5 * S)], fill=WHITE, width=int(1.8 * S))
    save(img, 16, "icon_image_marked.png")


def search():
    img = canvas(20)
    d = ImageDraw.Draw(img)
    d.ellipse((3 * S, 3 * S, 13 * S, 13 * S), outline=GREY, width=int(1.8 * S))
    d.line([(11.8 * S, 11.8 * S), (17 * S, 17 * S)], fill=GREY, width=int(2.4 * S))
    save(img, 20, "icon_image_search.png")


def picture(d):
    d.rounded_rectangle((1 * S, 2.5 * S, 12.5 * S, 12.5 * S), radius=1.5 * S, outline=ACCENT, width=int(1.4 * S))
    d.polygon([(2.5 * S, 11 * S), (6 * S, 6.5 * S), (8.5 * S, 9.5 * S), (9.8 * S, 8 * S), (11.2 * S, 11 * S)], fill=ACCENT)
    d.ellipse((8.6 * S, 4.2 * S, 10.6 * S, 6.2 * S), fill=ACCENT)


def badge(d, colour, plus):
    d.ellipse((8.5 * S, 8.5 * S, 15.8 * S, 15.8 * S), fill=colour, outline=WHITE, width=int(0.8 * S))
    d.line([(10.3 * S, 12.15 * S), (14 * S, 12.15 * S)], fill=WHITE, width=int(1.4 * S))
    if plus:
        d.line([(12.15 * S, 10.3 * S), (12.15 * S, 14 * S)], fill=WHITE, width=int(1.4 * S))


def add_image():
    img = canvas(16)
    d = ImageDraw.Draw(img)
    picture(d)
    badge(d, GREEN, True)
    save(img, 16, "icon_add_image.png")


def del_image():
    img = canvas(16)
    d = ImageDraw.Draw(img)
    picture(d)
    badge(d, RED, False)
    save(img, 16, "icon_del_image.png")


def branches():
    # The tree's expand arrows: its style sheet colours the branch area, which drops Qt's own.
    for name, pts in (("icon_branch_closed.png", [(4, 2.5), (8.5, 6), (4, 9.5)]),
                      ("icon_branch_open.png", [(2.5, 4), (9.5, 4), (6, 8.5)])):
        img = canvas(12)
        d = ImageDraw.Draw(img)
        d.polygon([(x * S, y * S) for x, y in pts], fill=GREY)
        save(img, 12, name)


if __name__ == "__main__":
    branches()
    marked()
    search()
    add_image()
    del_image()
