#!/usr/bin/env python3
"""Checks LabelMe annotation files: whole documents or a JSON list of shape objects.

Every shape needs a string "label", "points" as [x, y] pairs of finite numbers in the count its
"shape_type" takes, "group_id" null or an integer and "flags" an object. A document also needs
"shapes", "imagePath" and whole positive "imageWidth" and "imageHeight". Prints each fault and
exits 1 when there is one.
"""
import json
import math
import sys

# Point counts by shape type: exact, or at least (minimum, None), or even (minimum, "even").
COUNTS = {
    "polygon": (3, None), "rectangle": 2, "circle": 2, "line": 2, "point": 1, "linestrip": (2, None),
    "ring": 3, "arc": 4, "lines": (2, "even"), "pline": (2, "even"),
}


def check_shape(where, shape, faults):
    if not isinstance(shape, dict):
        faults.append(f"{where}: not an object")
        return
    for key in ("label", "points", "group_id", "shape_type", "flags"):
        if key not in shape:
            faults.append(f"{where}: no {key}")
    if not isinstance(shape.get("label"), str):
        faults.append(f"{where}: label is not a string")
    if shape.get("group_id") is not None and not isinstance(shape.get("group_id"), int):
        faults.append(f"{where}: group_id is neither null nor an integer")
    if not isinstance(shape.get("flags"), dict):
        faults.append(f"{where}: flags is not an object")
    kind = shape.get("shape_type")
    if kind not in COUNTS:
        faults.append(f"{where}: unknown shape_type {kind!r}")
        return
    points = shape.get("points")
    if not isinstance(points, list):
        faults.append(f"{where}: points is not a list")
        return
    for p in points:
        if not (isinstance(p, list) and len(p) == 2 and all(isinstance(v, (int, float)) and not isinstance(v, bool)
                                                            and math.isfinite(v) for v in p)):
            faults.append(f"{where}: point {p!r} is not [x, y]")
    want = COUNTS[kind]
    n = len(points)
    if isinstance(want, int):
        ok = n == want
    else:
        ok = n >= want[0] and (want[1] != "even" or n % 2 == 0)
    if not ok:
        faults.append(f"{where}: {kind} with {n} points")


def check_file(path, faults):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    if isinstance(data, list):
        shapes = data
    else:
        shapes = data.get("shapes")
        if not isinstance(shapes, list):
            faults.append(f"{path}: no shapes list")
            return
        if not isinstance(data.get("imagePath"), str) or not data["imagePath"]:
            faults.append(f"{path}: no imagePath")
        for key in ("imageWidth", "imageHeight"):
            if not isinstance(data.get(key), int) or data[key] <= 0:
                faults.append(f"{path}: {key} is not a positive integer")
    for i, shape in enumerate(shapes):
        check_shape(f"{path}[{i}]", shape, faults)


def main(paths):
    faults = []
    for path in paths:
        try:
            check_file(path, faults)
        except (OSError, ValueError) as e:
            faults.append(f"{path}: {e}")
    for fault in faults:
        print(fault)
    return 1 if faults or not paths else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
