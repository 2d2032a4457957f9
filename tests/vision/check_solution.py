#!/usr/bin/env python3
"""Checks a saved Solution document against what the test did, read with Python's own XML.

usage: check_solution.py FILE EXPECT_JSON
EXPECT_JSON: {"workflows": [{"DisplayName", "TriggerId", "NeedFullResult", "bare": bool,
                             optional "nodes": [uuid, ...] (every node and branch in document
                             order, numbered Index 1, 2, ...), "rois": {"<node uuid>": "<text>"}
                             (the node's ROI entries contain the text)}],
              "outputs": {"<Config Id>": "<Enable>"}}
Every Param of Type "JSON" must hold a JSON text.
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
        if "nodes" in w:
            numbered = [n for n in got.iter() if n.tag in ("Node", "Nodes") and n.get("Index")]
            if [n.get("Uuid") for n in numbered] != w["nodes"]:
                fail("workflow %d nodes %r, want %r" % (i, [n.get("Uuid") for n in numbered], w["nodes"]))
            if [n.get("Index") for n in numbered] != [str(k) for k in range(1, len(numbered) + 1)]:
                fail("workflow %d Index %r" % (i, [n.get("Index") for n in numbered]))
        for uuid, text in w.get("rois", {}).items():
            entries = [n.text or "" for n in got.findall("ROIs/*/Node") if n.get("Uuid") == uuid]
            if not any(text in e for e in entries):
                fail("workflow %d ROIs of %s are %r, want %r in them" % (i, uuid, entries, text))
        for param in got.iter("Param"):
            if param.get("Type") == "JSON":
                try:
                    json.loads(param.text or "")
                except ValueError:
                    fail("workflow %d Param %s is not JSON: %r" % (i, param.get("Id"), param.text))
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
