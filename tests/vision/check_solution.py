#!/usr/bin/env python3
"""Checks a saved Solution document against what the test did, read with Python's own XML.

usage: check_solution.py FILE EXPECT_JSON
EXPECT_JSON: {"workflows": [{"DisplayName", "TriggerId", "NeedFullResult", "bare": bool}],
              "outputs": {"<Config Id>": "<Enable>"}}
Exits 1 with a message on the first difference.
"""
import json
import sys
import xml.etree.ElementTree as ET


def fail(msg):
    print("check_solution: " + msg)
    sys.exit(1)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    expect = json.loads(sys.argv[2])
    if root.tag != "Solution":
        fail("root is %r" % root.tag)
    if [c.tag for c in root] != ["Workflows", "Outputs"]:
        fail("children %r, want Workflows then Outputs" % [c.tag for c in root])
    flows = list(root.find("Workflows"))
    want = expect["workflows"]
    if len(flows) != len(want):
        fail("%d workflows, want %d" % (len(flows), len(want)))
    for i, (got, w) in enumerate(zip(flows, want)):
        if got.tag != "Workflow":
            fail("workflow %d is %r" % (i, got.tag))
        for key in ("DisplayName", "TriggerId", "NeedFullResult"):
            if got.get(key) != w[key]:
                fail("workflow %d %s=%r, want %r" % (i, key, got.get(key), w[key]))
        if len(got.get("Uuid", "")) == 0:
            fail("workflow %d has no Uuid" % i)
        if w["bare"] and (len(got) or set(got.keys()) != {"Uuid", "DisplayName", "TriggerId", "NeedFullResult"}):
            fail("workflow %d is not bare: %r %r" % (i, got.keys(), [c.tag for c in got]))
        if not w["bare"] and got.find("Nodes") is None:
            fail("workflow %d lost its nodes" % i)
    configs = {c.get("Id"): c for c in root.find("Outputs") if c.tag == "Config"}
    for cid, enable in expect["outputs"].items():
        if cid not in configs:
            fail("no Config %r" % cid)
        if configs[cid].get("Enable") != enable:
            fail("Config %r Enable=%r, want %r" % (cid, configs[cid].get("Enable"), enable))
        if configs[cid].find("Property") is None:
            fail("Config %r has no Property" % cid)
    print("check_solution: ok")


if __name__ == "__main__":
    main()
