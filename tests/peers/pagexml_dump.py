#!/usr/bin/env python3
"""Independent reader of page XML files: prints the page, group and item structure the
studio's page reader must find, in the viewer's --dump form.

Rules: every Page inside a Pages element is a page (a page filter is not applied here);
every Group below a Page (nested ones included) is a group of that page; only direct Item
children with a non-empty ControlType are items; an item without ReturnType takes the
return type of its built-in control type; the last Buttons element with text decides."""
import sys
import xml.etree.ElementTree as ET

BUILTIN_RETURN_TYPES = {
    "ToggleButton": "int", "SpinBox": "int", "RangeBox": "range_int", "DoubleRangeBox": "range_double",
    "Point": "point_int", "DoublePoint": "point_double", "Size": "size_int", "DoubleSize": "size_double",
    "Line": "line_int", "Slider": "int", "DoubleSlider": "range_int", "SpinSlider": "int",
    "DoubleSpinBox": "double", "VXVIBRAT": "int",
    # The region controls of vision tool pages name their own type as their return type.
    "ROI": "ROI", "SOI": "SOI", "TOI": "TOI",
    # The kit's benchmark switch of tool pages.
    "ZqKitBenchMarkToggle": "int",
}


def dump(path):
    root = ET.parse(path).getroot()
    lines = []
    pages_elements = [root] if root.tag == "Pages" else []
    pages_elements += list(root.iter("Pages")) if root.tag != "Pages" else [e for e in root.iter("Pages") if e is not root]
    for pages in pages_elements:
        for page in pages.iter("Page"):
            lines.append("page %s" % page.get("Id", ""))
            for group in page.iter("Group"):
                lines.append("  group %s" % group.get("Id", ""))
                for item in group.findall("Item"):
                    control = item.get("ControlType", "")
                    if not control:
                        continue
                    rtype = item.get("ReturnType") or BUILTIN_RETURN_TYPES.get(control, "")
                    lines.append("    item %s %s %s" % (item.get("Id", ""), control, rtype))
    buttons = ""
    for b in root.iter("Buttons"):
        text = "".join(b.itertext())
        if text:
            buttons = text
    lines.append("buttons %s" % buttons)
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    sys.stdout.write(dump(sys.argv[1]))
