#!/usr/bin/python3
"""Draws the folder icon of the training dialogs' path buttons (icon_project_path.png).
Plain Python (zlib), 4x4 supersampled, so it runs wherever python3 does."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
SIZE = 64
SS = 4


def inside_rounded(x, y, box, r):
    x0, y0, x1, y1 = box
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_poly(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i, (xi, yi) in enumerate(pts):
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def colour_at(x, y):
    back, front, dot = (214, 150, 40), (246, 190, 70), (255, 255, 255)
    edge = (150, 98, 20)
    for cx in (24, 32, 40):
        if (x - cx) ** 2 + (y - 39.5) ** 2 <= 2.6 ** 2:
            return dot
    lid = [(10, 25), (60, 25), (55, 52), (6, 52)]
    if inside_poly(x, y, lid):
        inner = [(11.2, 26.2), (58.6, 26.2), (54.0, 50.8), (7.4, 50.8)]
        return front if inside_poly(x, y, inner) else edge
    for box, r in (([6, 17, 58, 52], 4), ([6, 12, 28, 22], 3)):
        if inside_rounded(x, y, box, r):
            x0, y0, x1, y1 = box
            return back if inside_rounded(x, y, [x0 + 1.2, y0 + 1.2, x1 - 1.2, y1 - 1.2], r - 1) else edge
    return None


def render():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            acc = [0, 0, 0]
            n = 0
            for sy in range(SS):
                for sx in range(SS):
                    c = colour_at(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c:
                        n += 1
                        acc = [a + b for a, b in zip(acc, c)]
            if n:
                row += bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (SS * SS)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(path, w, h, raw):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


if __name__ == "__main__":
    png(HERE / "icon_project_path.png", SIZE, SIZE, render())
