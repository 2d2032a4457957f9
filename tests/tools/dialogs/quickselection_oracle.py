#!/usr/bin/env python3
"""Expected results of the reader-selection formulas, worked out here from their written
rules alone: a half-angle tangent with pi taken as 3.1415926, module sizes in mil at
0.0254 mm, rounding to the nearest integer with halves upward, a divisor guard at 1e-5
that returns 0, and (the documented choice) a negative result given as 0.

Prints a JSON list of cases: {"f": name, "args": [...], "want": int}. The table is drawn
from a fixed seed, with the worked examples and the guards added by hand.
"""
import json
import math
import random

MIL = 0.0254


def t(angle):
    return math.tan(angle * 3.1415926 * 0.5 / 180.0)


def rnd(x):
    if not math.isfinite(x) or x < 0:
        return 0
    if x >= 2 ** 31 - 1:
        return 2 ** 31 - 1
    r = int(x)
    return r + 1 if x - r >= 0.5 else r


def guard(g):
    return not abs(g) > 1e-5


def max_read(width, module, value, angle):
    d = t(angle) * (value + value)
    if guard(d):
        return 0
    return rnd(width * module * MIL / d)


def depth_x(width, module, angeldistance, distance, aperture, coefficient):
    tt = t(angeldistance) + t(angeldistance)
    if guard(tt):
        return None
    return distance * aperture * coefficient * width * module * MIL / tt


def near(width, module, angeldistance, distance, focus, aperture, coefficient):
    if guard(focus):
        return 0
    x = depth_x(width, module, angeldistance, distance, aperture, coefficient)
    if x is None:
        return 0
    return rnd((distance * focus * focus - x) / (focus * focus))


def far(width, module, angeldistance, distance, focus, aperture, coefficient, cap):
    if guard(focus):
        return 0
    x = depth_x(width, module, angeldistance, distance, aperture, coefficient)
    if x is None:
        return 0
    return min(cap, rnd((x + distance * focus * focus) / (focus * focus)))


def fov(distance, angle, offset):
    return rnd(t(angle) * float(2 * (distance + offset)))


def dist_for_fov(length, angle):
    tt = t(angle)
    if guard(tt):
        return 0
    half = abs(length) // 2 * (1 if length >= 0 else -1)  # truncating toward zero
    return rnd(float(half) / tt)


FUNCS = {"maxRead": max_read, "near": near, "far": far, "fov": fov, "distForFov": dist_for_fov, "rnd": rnd}


def main():
    cases = []

    def add(name, *args):
        cases.append({"f": name, "args": list(args), "want": FUNCS[name](*args)})

    # The worked examples and the rounding halves.
    add("fov", 100, 60.0, 0)
    add("distForFov", 115, 60.0)
    add("rnd", 12.5)
    add("rnd", 12.49)
    # Guards: no pixels per module, no focal length, no field angle.
    add("maxRead", 1280, 10.0, 0.0, 40.0)
    add("maxRead", 1280, 10.0, 2.0, 0.0)
    add("near", 1280, 10.0, 40.0, 300.0, 0.0, 4.0, 0.01)
    add("far", 1280, 10.0, 40.0, 300.0, 0.0, 4.0, 0.01, 500)
    add("near", 1280, 10.0, 0.0, 300.0, 8.0, 4.0, 0.01)
    add("far", 1280, 10.0, 0.0, 300.0, 8.0, 4.0, 0.01, 500)
    add("distForFov", 300, 0.0)
    # A near limit whose quotient is negative.
    add("near", 1280, 10.0, 40.0, 300.0, 8.0, 4.0, 1.0)
    rng = random.Random(20240131)
    for _ in range(400):
        width = rng.choice([640, 1280, 1920, 2448, 0])
        module = round(rng.uniform(0, 40), 2)
        angle = round(rng.uniform(0, 90), 3)
        value = round(rng.choice([0, rng.uniform(0.5, 4)]), 2)
        focus = round(rng.choice([0, rng.uniform(4, 35)]), 1)
        aperture = round(rng.uniform(1.4, 11), 1)
        distance = round(rng.uniform(0, 1500), 1)
        coefficient = round(rng.uniform(0, 0.05), 4)
        cap = rng.randint(0, 3000)
        add("maxRead", width, module, value, angle)
        add("near", width, module, angle, distance, focus, aperture, coefficient)
        add("far", width, module, angle, distance, focus, aperture, coefficient, cap)
        add("fov", rng.randint(0, 3000), angle, rng.randint(-20, 40))
        add("distForFov", rng.randint(0, 3001), angle)
    print(json.dumps(cases))


if __name__ == "__main__":
    main()
