#!/usr/bin/env python3
"""Checks the augmented copies written by augment_make_copies, independently of the C++.

Every copy's annotation must load as JSON, keep "version", name the copy in "imagePath"
and match the picture's size. In geometric copies the red marker must lie where the
annotation's polygon says (centroid within 1.5 px, IoU >= 0.9) unless it touches the
border. Where LabelMe is installed, its LabelFile must load every copy with the same shapes.
"""
import json
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

GEOMETRIC = ("translation", "rotate", "perspective")
FOLDERS = GEOMETRIC + ("brightness", "contrast", "noise")


def polygon_centroid(points):
    area = cx = cy = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        cross = x0 * y1 - x1 * y0
        area += cross
        cx += (x0 + x1) * cross
        cy += (y0 + y1) * cross
    area /= 2.0
    return cx / (6.0 * area), cy / (6.0 * area)


def check_marker(pixels, shape, name, failures):
    height, width = pixels.shape[:2]
    red = (pixels[:, :, 0] > 128) & (pixels[:, :, 1] < 128) & (pixels[:, :, 2] < 128)
    if not red.any():
        failures.append(f"{name}: no red marker left")
        return False
    if red[0, :].any() or red[-1, :].any() or red[:, 0].any() or red[:, -1].any():
        return False  # the marker was cut by the frame
    points = [(float(p[0]), float(p[1])) for p in shape["points"]]
    ys, xs = np.nonzero(red)
    # Pixel centres lie at integer coordinates, as OpenCV draws and warps them.
    mx, my = xs.mean(), ys.mean()
    px, py = polygon_centroid(points)
    if abs(mx - px) > 1.5 or abs(my - py) > 1.5:
        failures.append(f"{name}: marker centroid ({mx:.2f}, {my:.2f}) vs polygon ({px:.2f}, {py:.2f})")
    mask_image = Image.new("1", (width, height), 0)
    ImageDraw.Draw(mask_image).polygon([(x + 0.5, y + 0.5) for x, y in points], fill=1, outline=1)
    mask = np.array(mask_image, dtype=bool)
    iou = (mask & red).sum() / float((mask | red).sum())
    if iou < 0.9:
        failures.append(f"{name}: marker and polygon overlap only {iou:.3f}")
    return True


def main():
    root = os.path.join(sys.argv[1], "copies")
    failures = []
    copies = compared = 0
    try:
        from labelme.label_file import LabelFile  # noqa: F401
        from labelme.logger import logger
        logger.setLevel("ERROR")  # it warns that "1.11.001" is not its own version
        have_labelme = True
    except Exception as error:  # not installed, or its Qt cannot start
        have_labelme = False
        print(f"labelme not available ({error}): LabelMe loading skipped")
    for folder in FOLDERS:
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            failures.append(f"missing folder {folder}")
            continue
        for entry in sorted(os.listdir(path)):
            if not entry.endswith(".json"):
                continue
            copies += 1
            name = f"{folder}/{entry}"
            file = os.path.join(path, entry)
            try:
                with open(file, encoding="utf-8") as f:
                    annotation = json.load(f)
            except ValueError as error:
                failures.append(f"{name}: not JSON ({error})")
                continue
            if annotation.get("version") != "1.11.001":
                failures.append(f"{name}: version {annotation.get('version')!r}")
            stem = entry[: -len(".json")]
            image_name = annotation.get("imagePath", "")
            if os.path.splitext(image_name)[0] != stem or not os.path.isfile(os.path.join(path, image_name)):
                failures.append(f"{name}: imagePath {image_name!r} is not the copy")
                continue
            picture = Image.open(os.path.join(path, image_name)).convert("RGB")
            if picture.size != (annotation["imageWidth"], annotation["imageHeight"]):
                failures.append(f"{name}: size {picture.size} vs annotation")
            shapes = annotation.get("shapes", [])
            if len(shapes) != 1 or shapes[0].get("shape_type") != "polygon":
                failures.append(f"{name}: expected the marker as one polygon, got {shapes!r}")
                continue
            if folder in GEOMETRIC and check_marker(np.array(picture), shapes[0], name, failures):
                compared += 1
            if have_labelme:
                try:
                    label_file = LabelFile(file)
                    loaded = [(s["label"], s["shape_type"], [list(map(float, p)) for p in s["points"]])
                              for s in label_file.shapes]
                    written = [(s["label"], s["shape_type"], [list(map(float, p)) for p in s["points"]])
                               for s in shapes]
                    if loaded != written:
                        failures.append(f"{name}: LabelMe reads other shapes: {loaded!r}")
                except Exception as error:
                    failures.append(f"{name}: LabelMe cannot load it ({error})")
    if copies != 90:
        failures.append(f"{copies} copies instead of 90")
    if compared < 30:
        failures.append(f"only {compared} geometric copies had a whole marker")
    print(f"{copies} copies checked, {compared} markers compared with their polygons"
          + (", all loaded by LabelMe" if have_labelme and not failures else ""))
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
