"""Prints a JSON file the way Python writes it, members in file order.

pydump.py FILE indent   -> json.dumps(obj, indent=4, ensure_ascii=False)
pydump.py FILE compact  -> json.dumps(obj, separators=(",", ":"), ensure_ascii=False)
"""
import collections
import json
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    document = json.load(f, object_pairs_hook=collections.OrderedDict)
if sys.argv[2] == "compact":
    text = json.dumps(document, separators=(",", ":"), ensure_ascii=False)
else:
    text = json.dumps(document, indent=4, ensure_ascii=False)
sys.stdout.buffer.write(text.encode("utf-8"))
