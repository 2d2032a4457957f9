#!/usr/bin/env python3
"""Arc geometry worked out with math alone, printed as JSON for the arc tests to compare with."""
import json
import math


def angle_of_point(p, o):
    a = math.degrees(math.atan2(p[1] - o[1], p[0] - o[0]))
    return -a if a < 0 else 360 - a


def circumcircle(a, b, c):
    # Intersection of two perpendicular bisectors, by plain substitution.
    ax, ay = a
    bx, by = b
    cx, cy = c
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    return [ux, uy], math.hypot(ax - ux, ay - uy)


def at_angle(c, r, angle):
    t = math.radians(-angle)
    return [c[0] + r * math.cos(t), c[1] + r * math.sin(t)]


centre = [100.0, 80.0]
r = 50.0
# A new arc released 50 right of its centre, then its start handle dragged straight above.
start = angle_of_point([100.0, 10.0], centre)
end = angle_of_point([centre[0] + 25.5, centre[1]], centre)
length = end - start + (360 if end - start < 0 else 0)
circle_c, circle_r = circumcircle([150.0, 80.0], [100.0, 30.0], [60.0, 95.0])

# That cut arc (ends at (100, 30) and (150, 80)) bent through (170, 10): the bend handle lands on
# the chord's bisector, past the chord, so the arc turns over: the ends change places.
r1, r2 = [100.0, 30.0], [150.0, 80.0]
mid = [(r1[0] + r2[0]) / 2, (r1[1] + r2[1]) / 2]
normal = [-(r2[1] - r1[1]), r2[0] - r1[0]]
pos = [170.0, 10.0]
t = ((pos[0] - mid[0]) * normal[0] + (pos[1] - mid[1]) * normal[1]) / (normal[0] ** 2 + normal[1] ** 2)
a1 = [mid[0] + normal[0] * t, mid[1] + normal[1] * t]
bent_c, bent_r = circumcircle(r1, r2, a1)
bent_start = angle_of_point(r1, bent_c)
bent_len = angle_of_point(r2, bent_c) - bent_start
if bent_len < 0:
    bent_len += 360
width = 49.0
width = (bent_r - 1 if width + 1 > bent_r else width) if r > bent_r else (bent_r - 1 if width >= bent_r else width)
print(json.dumps({
    "angleRight": angle_of_point([10.0, 0.0], [0.0, 0.0]),
    "angleAbove": angle_of_point([0.0, -10.0], [0.0, 0.0]),
    "angleBelow": angle_of_point([0.0, 10.0], [0.0, 0.0]),
    "newArc": {"radius": r, "width": r - 1, "r1": [centre[0] + r, centre[1]],
               "w1": [centre[0] + 1 + (r - 1) / 2, centre[1]], "a1": [centre[0] - r, centre[1]],
               "a2": [centre[0] - 1, centre[1]]},
    "turnStart": {"startAngle": start, "angleLength": length,
                  "a1": at_angle(centre, r, start + length / 2),
                  "r1": [centre[0], centre[1] - r]},
    "circle": {"centre": circle_c, "radius": circle_r},
    "bendFlip": {"centre": bent_c, "radius": bent_r, "a1": a1, "width": width,
                 "startAngle": bent_start + bent_len, "angleLength": 360 - bent_len, "r1": r2, "r2": r1},
}))
