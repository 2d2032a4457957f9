"""Reads a solution XML written by the OCR converter with Python's own XML reader and
prints what the test compares: the nodes, and per numbered parameter its number, typed
key and Flags, in document order.

check_ocr_xml.py FILE
"""
import json
import re
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
summary = {"root": root.tag, "attributes": root.attrib, "children": [c.tag for c in root]}
nodes = []
numbers = []
for node in root.iter("Node"):
    nodes.append([node.get("Uuid"), node.get("Method"), node.get("Index"), node.get("DisplayNo"),
                  list(node.attrib.keys())])
    for group in node.iter("Group"):
        for param in group.iter("Param"):
            match = re.fullmatch(r"(.*)%(\d+)", param.get("Id"))
            if match:
                numbers.append([int(match.group(2)), match.group(1), param.get("Flags"),
                                list(param.attrib.keys())[0], param.text or ""])
summary["nodes"] = nodes
summary["numbered"] = numbers
output = root.find("OutputConfig")
summary["output"] = [[p.get("Id"), p.text or ""] for p in output.iter("Param")] if output is not None else None
sys.stdout.write(json.dumps(summary, ensure_ascii=False))
