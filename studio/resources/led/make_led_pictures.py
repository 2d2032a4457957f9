#!/usr/bin/python3
"""Draws the front views of the illumination panels: a grey front with the LED fields on
the zone rectangles the panels use, once dark and once lit (white, red or blue).

Run from this folder; the pictures are committed beside this script.
"""
from PIL import Image, ImageDraw

BACK = (226, 228, 231)
FRONT = (150, 154, 160)
FRONT_EDGE = (110, 114, 120)
WINDOW = (58, 62, 68)
DARK_LED = (92, 96, 102)
LIT = {"white": (255, 250, 214), "red": (236, 40, 36), "blue": (40, 110, 240)}

# Picture sets: (size, zone rectangles as x, y, w, h, {file: colour or None for dark}).
ZONES_TZK = [(80, 210, 100, 70), (80, 60, 100, 70), (320, 60, 80, 70), (320, 210, 80, 70)]
ZONES_730_1 = [(94, 60, 306, 50), (404, 112, 46, 468), (94, 580, 306, 88), (50, 112, 42, 468),
               (106, 124, 134, 98), (192, 222, 30, 32), (260, 124, 134, 98), (276, 222, 34, 32),
               (260, 470, 134, 96), (276, 436, 34, 34), (106, 470, 134, 96), (192, 436, 30, 34),
               (110, 230, 58, 54), (336, 230, 54, 54), (110, 400, 58, 56), (336, 400, 54, 56)]
ZONES_VORLIX = [(40, 60, 100, 100), (246, 60, 100, 100), (40, 186, 66, 80), (292, 186, 66, 80),
                (40, 280, 94, 90), (265, 280, 94, 90), (40, 376, 320, 100), (140, 314, 120, 64)]
ZONES_QM = [(370, 150, 62, 200), (150, 66, 190, 44), (68, 150, 62, 200), (150, 400, 190, 44)]

SETS = [
    ((500, 331), ZONES_TZK, {"TZK960_white0.png": None, "TZK960_white1.png": "white"}),
    ((500, 331), ZONES_TZK, {"TZK960_red0.png": None, "TZK960_red1.png": "red"}),
    ((500, 285), [(130, 20, 240, 80), (130, 200, 240, 50), (372, 40, 98, 200), (30, 40, 98, 200)],
     {"Tavrent520src.png": None, "Tavrent520Red.png": "red"}),
    ((500, 288), [(100, 48, 80, 76), (320, 164, 80, 76), (100, 164, 80, 76), (320, 48, 80, 76)],
     {"Tavrent580src.png": None}),
    ((500, 299), [(100, 48, 80, 76), (320, 164, 80, 76), (100, 164, 80, 76), (320, 48, 80, 76)],
     {"Tavrent580Red.png": "red"}),
    ((500, 693), [(130, 110, 240, 60), (90, 190, 320, 70), (90, 440, 320, 60), (130, 520, 240, 60)],
     {"Tavrent730src_1.png": None, "Tavrent730Red_1.png": "red"}),
    ((500, 685), ZONES_730_1, {"Tavrent730src.png": None, "Tavrent730Red.png": "red"}),
    ((500, 693), [(120, 100, 250, 80), (80, 180, 340, 90), (80, 420, 340, 80), (120, 510, 250, 90)],
     {"Tavrent730src_2.png": None, "Tavrent730Red_2.png": "red"}),
    ((500, 558), ZONES_QM, {"Tavrent730qmsrc.png": None, "Tavrent730qmwhite.png": "white",
                            "Tavrent730qmRed.png": "red"}),
    ((500, 508), [(172, 70, 158, 50), (172, 400, 158, 40), (78, 78, 46, 286), (380, 78, 40, 286)],
     {"Tavrent960src.png": None, "Tavrent960Red.png": "red"}),
    ((400, 551), ZONES_VORLIX, {"Vorlixsrc.png": None, "VorlixRed.png": "red", "VorlixBlue.png": "blue"}),
]


def leds(draw, rect, colour):
    """A field of small round LEDs filling the rectangle."""
    x, y, w, h = rect
    draw.rounded_rectangle([x, y, x + w - 1, y + h - 1], radius=min(w, h) // 6, fill=WINDOW)
    pitch = max(12, min(w, h) // 3)
    r = max(3, pitch // 3)
    cols, rows = max(1, w // pitch), max(1, h // pitch)
    for i in range(cols):
        for j in range(rows):
            cx = x + (i + 0.5) * w / cols
            cy = y + (j + 0.5) * h / rows
            if colour:
                glow = tuple(min(255, c + 40) for c in colour)
                draw.ellipse([cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2], fill=glow)
                draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=colour)
            else:
                draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=DARK_LED)


def picture(size, zones, colour):
    img = Image.new("RGB", size, BACK)
    d = ImageDraw.Draw(img)
    w, h = size
    d.rounded_rectangle([8, 8, w - 9, h - 9], radius=28, fill=FRONT, outline=FRONT_EDGE, width=4)
    # The lens in the middle, between the LED fields.
    cx, cy, r = w // 2, h // 2, min(w, h) // 10
    d.ellipse([cx - r - 6, cy - r - 6, cx + r + 6, cy + r + 6], fill=FRONT_EDGE)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(24, 28, 36))
    d.ellipse([cx - r // 3, cy - r // 2, cx, cy - r // 6], fill=(90, 100, 120))
    for z in zones:
        leds(d, z, LIT[colour] if colour else None)
    return img


if __name__ == "__main__":
    for size, zones, files in SETS:
        for name, colour in files.items():
            picture(size, zones, colour).save(name, optimize=True)
