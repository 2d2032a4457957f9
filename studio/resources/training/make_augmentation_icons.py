#!/usr/bin/python3
"""Draws the folder icon of the training dialogs' folder buttons (result and save paths).

Run from this folder: /usr/bin/python3 make_augmentation_icons.py
"""
from PIL import Image, ImageDraw

SCALE = 4  # drawn large, then reduced for smooth edges
SIZE = 64


def folder_icon(path):
    big = SIZE * SCALE
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    s = SCALE
    blue = (12, 52, 132, 255)
    light = (90, 130, 205, 255)
    # back of the folder with its tab
    d.rounded_rectangle((6 * s, 12 * s, 30 * s, 24 * s), radius=3 * s, fill=blue)
    d.rounded_rectangle((6 * s, 18 * s, 58 * s, 52 * s), radius=4 * s, fill=blue)
    # front flap, lighter, slanted
    d.polygon([(12 * s, 26 * s), (62 * s, 26 * s), (56 * s, 52 * s), (6 * s, 52 * s)], fill=light)
    # an arrow into the folder: where the files go
    d.polygon([(30 * s, 31 * s), (38 * s, 31 * s), (38 * s, 39 * s), (43 * s, 39 * s),
               (34 * s, 48 * s), (25 * s, 39 * s), (30 * s, 39 * s)], fill=(255, 255, 255, 255))
    img.resize((SIZE, SIZE), Image.LANCZOS).save(path)


if __name__ == "__main__":
    folder_icon("icon_project_path.png")
