#!/usr/bin/python3
"""Writes the offline demo camera's sample folder (camera.json, solutions, images, results,
templates/ocr-temp.zip: the OCR template data the camera answers to RUNTPL).

Run from the repository root: tests/peers/mkvisionsample.py [OUT_DIR] [--ocr-only]. Needs Pillow.
The default folder is data/models/barcodesetting/offline/VXS-VC200.

tests/peers/mkvisionsample.py --typed [OUT_DIR] writes only a solution folder whose every
parameter carries its "Type" (int, float, double, string, bool, JSON), laid out as the
solution writer lays a document out (one blank per level); the default folder is
tests/peers/models/typed-solutions. No Pillow needed.
"""
import base64
import hashlib
import json
import os
import sys
import zipfile

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:  # the pictures and the OCR template archive need it
    Image = ImageDraw = ImageFont = None

ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
TYPED = "--typed" in sys.argv
OUT = ARGS[0] if ARGS else ("tests/peers/models/typed-solutions" if TYPED
                            else "data/models/barcodesetting/offline/VXS-VC200")
W, H = 1280, 960
# A tool input bound to the camera's image: the entry id, ":", its display text.
CAMERA_IMAGE = "ZQ_INPUT_IMAGE:Camera image"


def compact(obj):
    return json.dumps(obj, sort_keys=True, separators=(",", ":"))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def images():
    # Flat shapes on a flat ground: large, and small once compressed.
    for i in range(4):
        img = Image.new("L", (W, H), 40 + 20 * i)
        d = ImageDraw.Draw(img)
        d.rectangle([200, 160, 1080, 800], fill=90 + 10 * i)
        d.ellipse([420 + 40 * i, 300, 700 + 40 * i, 580], fill=230)
        d.rectangle([760, 560, 1000, 720], fill=20)
        for k in range(8):
            d.rectangle([240 + 24 * k, 620, 252 + 24 * k, 760], fill=0 if k % 2 else 250)
        img.save(os.path.join(OUT, "images", "frame%d.png" % (i + 1)), optimize=True)


def style(color):
    return {"color": color, "alpha": 200, "filled": False}


def results():
    for i in range(4):
        elements = [
            {"type": "circle", "id": "hole", "points": [[560 + 40 * i, 440]], "radius": 140,
             "style": style("#00ff00")},
            {"type": "rect", "id": "label", "points": [[760, 560], [1000, 720]], "style": style("#ffaa00")},
            {"type": "line", "id": "edge", "points": [[200, 820], [1080, 820]], "style": style("#00aaff")},
            {"type": "lines", "id": "ticks", "points": [[200, 130], [200, 150], [1080, 130], [1080, 150]],
             "style": style("#00aaff")},
            {"type": "point", "id": "centre", "points": [[640, 480]], "style": style("#ff00ff")},
            {"type": "points", "id": "corners", "points": [[200, 160], [1080, 160], [1080, 800], [200, 800]],
             "style": style("#ff00ff")},
            {"type": "polygon", "id": "code", "points": [[236, 616], [436, 616], [436, 764], [236, 764]],
             "style": style("#ffff00")},
            {"type": "text", "id": "VXS%04d" % (1000 + i), "points": [[240, 580]], "style": style("#ffffff")},
        ]
        state = 0 if i == 2 else 1
        result = {
            "CountMsg": {"CurStat": state, "CurTime": 41.5 + i, "AlgTime": 30.25, "ToolTime": 6.5,
                         "RefTime": 2.125},
            "Results": [{"tool": "zqAIBD", "text": "VXS%04d" % (1000 + i)}, {"tool": "zqBlobMeter", "count": 3}],
            # Each position names the node of the first workflow that drew it.
            "position": [{"elements": elements[:4], "uuid": "wfA1b2C3n4"},
                         {"elements": elements[4:], "uuid": "wfA1b2C3n3"}],
        }
        write(os.path.join(OUT, "results", "result%d.json" % (i + 1)), compact(result) + "\n")


def prop(pages):
    """A node's "Property" element: pages of groups of (id, type, value)."""
    out = ["<Property>"]
    for page, groups in pages:
        out.append(' <Page Id="%s">' % page)
        for group, params in groups:
            out.append('  <Group Id="%s">' % group)
            for pid, ptype, value in params:
                value = value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                out.append('   <Param Id="%s" Type="%s">%s</Param>' % (pid, ptype, value))
            out.append("  </Group>")
        out.append(" </Page>")
    out.append("</Property>")
    return "\n".join(out)


def logic(value):
    return prop([("ID_Page_Setting", [("zqKitInputs", [("conditions", "JSON", value)])])])


class Writer:
    def __init__(self):
        self.index = 0
        self.lines = []

    def node(self, method, name, uuid, no, values, inner=None, kind="Node"):
        self.index += 1
        self.lines.append('<%s Index="%d" Method="%s" DisplayName="%s" DisplayNo="%d" Uuid="%s">'
                          % (kind, self.index, method, name, no, uuid))
        self.lines.append(values)
        if inner:
            inner()
        self.lines.append("</%s>" % kind)


def workflow(uuid, name, trigger, w):
    # Operands and branch conditions name their node: "<node uuid>#<output or operation id>".
    cond = compact({"conditions": [{"id": "c1", "name": "codes", "type": "int",
                                    "left_dep_value": uuid + "n3#code_count", "op": ">=",
                                    "right_dep_type": "FIXED", "right_dep_value": "1"}],
                    "logics": [{"id": "l1", "name": "pass", "op": "AND", "dep_ids": "c1"}]})
    w.node("zqCamera", "Camera", uuid + "n1", 0,
           prop([("ID_Page_Camera", [("ID_Group_Exposure", [("CAMEXP", "int", "2000"), ("CAMGAN", "int", "4")])])]))
    w.node("zqBenchMarkMap", "Benchmark", uuid + "n2", 1,
           prop([("ID_Page_Setting", [("zqKitInputs", [("img", "ZQ_IMAGE_INFO", CAMERA_IMAGE)])])]))
    w.node("zqAIBD", "Barcode", uuid + "n3", 2,
           prop([("ID_Page_Setting", [("zqKitInputs", [("img", "ZQ_IMAGE_INFO", CAMERA_IMAGE),
                                                       ("zqKitROI", "char*", "rect:200,160,1080,800")])])]))
    w.node("zqBlobMeter", "Blob meter", uuid + "n4", 3,
           prop([("ID_Page_Setting", [("zqKitInputs", [
               ("img", "ZQ_IMAGE_INFO", uuid + "n3#result_image:Barcode 2.Result image"),
               ("pos_correct", "zqLocatorContext", uuid + "n2#locator_infos:Benchmark.Locator")])])]))

    def branches():
        def then():
            w.node("zqAIBD", "Barcode", uuid + "n7", 6,
                   prop([("ID_Page_Setting", [("zqKitInputs", [("img", "ZQ_IMAGE_INFO", CAMERA_IMAGE)])])]))

        def otherwise():
            w.node("zqBlobMeter", "Blob meter", uuid + "n9", 8,
                   prop([("ID_Page_Setting", [("zqKitInputs", [("img", "ZQ_IMAGE_INFO", CAMERA_IMAGE)])])]))
        w.node("zqBranchNode", "IF", uuid + "n6", 5, logic(compact({"conditions": {"id": uuid + "n5#l1", "name": "pass"}})),
               then, kind="Nodes")
        w.node("zqBranchNode", "ELSE", uuid + "n8", 7, logic(compact({})), otherwise, kind="Nodes")
    w.node("zqConditionNode", "Condition", uuid + "n5", 4, logic(cond), branches)

    def body():
        w.lines.append('<Nodes Uuid="%s">' % (uuid + "n10"))
        w.node("zqAIBD", "Barcode", uuid + "n11", 10,
               prop([("ID_Page_Setting", [("zqKitInputs", [("img", "ZQ_IMAGE_INFO", CAMERA_IMAGE)])])]))
        w.lines.append("</Nodes>")
    w.node("zqLoopNode", "Loop", uuid + "n10", 9,
           logic(compact({"conditions": {"condition": "", "counter": 3, "timer": 500}})), body)
    rois = ('<ROIs><ROI><Node Uuid="%sn3">r1#rect#200,160|1080,800</Node></ROI></ROIs>' % uuid)
    outputs = ('<Outputs><Config Id="WorkflowOutputs" Enable="1">%s</Config></Outputs>'
               % prop([("ID_Page_Output", [("ID_Group_Output", [("output_image", "char*", uuid + "n1.ZQ_INPUT_IMAGE")])])]))
    return ('<Workflow Uuid="%s" DisplayName="%s" TriggerId="%s" NeedFullResult="1">%s<Nodes Uuid="master">%s'
            '</Nodes>%s</Workflow>' % (uuid, name, trigger, rois, "\n".join(w.lines), outputs))


def solutions():
    flows = []
    for trigger, (uuid, name) in enumerate([("wfA1b2C3", "Inspect label"), ("wfD4e5F6", "Read codes")], 1):
        flows.append(workflow(uuid, name, str(trigger), Writer()))
    outputs = ('<Outputs><Config Id="SolutionOutputs" Enable="1">%s</Config></Outputs>'
               % prop([("ID_Page_Output", [("ID_Group_Output", [("output_result", "int", "1")])])]))
    doc = ('<?xml version="1.0" encoding="UTF-8"?>\n<Solution VXVision="1.0"><Workflows>%s</Workflows>%s</Solution>\n'
           % ("".join(flows), outputs))
    write(os.path.join(OUT, "solutions", "demo.zq"), doc)
    empty = ('<?xml version="1.0" encoding="UTF-8"?>\n<Solution VXVision="1.0"><Workflows/>%s</Solution>\n' % outputs)
    write(os.path.join(OUT, "solutions", "blank.zq"), empty)
    store = {"curUsed": "sol0001", "list": [
        {"solId": "sol0001", "solName": "Demo inspection", "createTime": "1765000000", "modifyTime": "1765100000",
         "file": "demo.zq"},
        {"solId": "sol0002", "solName": "Blank", "createTime": "1765000500", "modifyTime": "1765000500",
         "file": "blank.zq"}]}
    write(os.path.join(OUT, "solutions", "solutions.json"), json.dumps(store, indent=1) + "\n")


def xml_text(value, quote=False):
    value = value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return value.replace('"', "&quot;") if quote else value


class TypedWriter:
    """A Solution document in the writer's layout: one element a line, one blank a level,
    every parameter with Type before Id."""

    def __init__(self):
        self.lines = ['<?xml version="1.0" encoding="UTF-8"?>']
        self.depth = 0
        self.index = 0

    def open(self, tag, attrs):
        self.lines.append(" " * self.depth + "<%s%s>" % (tag, "".join(' %s="%s"' % (k, xml_text(v, True))
                                                                       for k, v in attrs)))
        self.depth += 1

    def close(self, tag):
        self.depth -= 1
        self.lines.append(" " * self.depth + "</%s>" % tag)

    def prop(self, pages):
        self.open("Property", [])
        for page, groups in pages:
            self.open("Page", [("Id", page)])
            for group, params in groups:
                self.open("Group", [("Id", group)])
                for pid, ptype, value in params:
                    self.lines.append(" " * self.depth + '<Param Type="%s" Id="%s">%s</Param>'
                                      % (ptype, pid, xml_text(value)))
                self.close("Group")
            self.close("Page")
        self.close("Property")

    def node(self, method, name, uuid, no, pages, inner=None, tag="Node"):
        self.index += 1
        self.open(tag, [("Index", str(self.index)), ("Method", method), ("DisplayName", name),
                        ("DisplayNo", str(no)), ("Uuid", uuid)])
        self.prop(pages)
        if inner:
            inner()
        self.close(tag)

    def text(self):
        return "\n".join(self.lines) + "\n"


def typed_workflow(w, uuid, name, trigger):
    w.open("Workflow", [("Uuid", uuid), ("DisplayName", name), ("TriggerId", trigger), ("NeedFullResult", "1")])
    w.open("Nodes", [("Uuid", "master")])
    w.node("zqCamera", "Camera", uuid + "n1", 0, [("ID_Page_Camera", [("ID_Group_Exposure", [
        ("exposure", "int", "500"), ("gain", "float", "1.5"), ("auto_exposure", "bool", "false")])])])
    w.node("zqAIBD", "Barcode", uuid + "n2", 1, [("ID_Page_Setting", [
        ("zqKitInputs", [("img", "string", CAMERA_IMAGE), ("zqKitROI", "string", "rect:200,160,1080,800")]),
        ("zqKitParams", [("max_codes", "int", "4"), ("timeout_ms", "int", "250"), ("min_score", "double", "0.75"),
                         ("mirror", "bool", "true"), ("prefix", "string", "L<1> & 标签")])])])
    cond = compact({"conditions": [{"id": "c1", "left_dep_value": uuid + "n2#code_count", "name": "codes",
                                    "op": ">=", "right_dep_type": "FIXED", "right_dep_value": "1", "type": "int"}],
                    "logics": [{"dep_ids": "c1", "id": "l1", "name": "pass", "op": "AND"}]})

    def branches():
        def then():
            w.node("zqBlobMeter", "Blob meter", uuid + "n5", 4, [("ID_Page_Setting", [("zqKitParams", [
                ("area_min", "float", "12.5"), ("area_max", "float", "4000"), ("count", "int", "3"),
                ("dark", "bool", "false")])])])
        w.node("zqBranchNode", "IF", uuid + "n4", 3, [("ID_Page_Setting", [("zqKitInputs", [
            ("conditions", "JSON", compact({"conditions": {"id": uuid + "n3#l1", "name": "pass"}}))])])],
            then, tag="Nodes")
        w.node("zqBranchNode", "ELSE", uuid + "n6", 5, [("ID_Page_Setting", [("zqKitInputs", [
            ("conditions", "JSON", compact({}))])])], tag="Nodes")
    w.node("zqConditionNode", "Condition", uuid + "n3", 2, [("ID_Page_Setting", [("zqKitInputs", [
        ("conditions", "JSON", cond)])])], branches)
    w.close("Nodes")
    w.open("Outputs", [])
    w.open("Config", [("Id", "WorkflowOutputs"), ("Enable", "1")])
    w.prop([("ID_Page_Output", [("ID_Group_Output", [("output_image", "string", uuid + "n1.ZQ_INPUT_IMAGE"),
                                                     ("save_ng_only", "bool", "true")])])])
    w.close("Config")
    w.close("Outputs")
    w.close("Workflow")


def typed_solutions():
    w = TypedWriter()
    w.open("Solution", [("VXVision", "1.0")])
    w.open("Workflows", [])
    for trigger, (uuid, name) in enumerate([("tyA1b2C3", "Typed inspect"), ("tyD4e5F6", "Typed read")], 1):
        w.index = 0
        typed_workflow(w, uuid, name, str(trigger))
    w.close("Workflows")
    w.open("Outputs", [])
    w.open("Config", [("Id", "SolutionOutputs"), ("Enable", "1")])
    w.prop([("ID_Page_Output", [("ID_Group_Output", [("output_result", "int", "1"),
                                                     ("result_delay", "float", "0.25")])])])
    w.close("Config")
    w.close("Outputs")
    w.close("Solution")
    write(os.path.join(OUT, "typed.zq"), w.text())
    store = {"curUsed": "solT001", "list": [
        {"solId": "solT001", "solName": "Typed parameters", "createTime": "1765200000",
         "modifyTime": "1765200000", "file": "typed.zq"}]}
    write(os.path.join(OUT, "solutions.json"), json.dumps(store, indent=1) + "\n")


OCR_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"


def ocr_picture(text, w=320, h=96, seed=0):
    """One picture the camera's OCR tool has not had annotated: an 8-bit grey picture of
    printed characters, its binarised twin and the character boxes the camera read."""
    try:
        font = ImageFont.truetype(OCR_FONT, 56)
    except OSError:
        font = ImageFont.load_default()
    img = Image.new("L", (w, h), 0)
    px = img.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = 185 + (x * 7 + y * 3 + seed) % 40
    d = ImageDraw.Draw(img)
    left = (w - d.textlength(text, font=font)) / 2
    top = (h - 56) / 2 - 4
    d.text((left, top), text, font=font, fill=30)
    shapes = []
    x = left
    for ch in text:
        box = d.textbbox((x, top), ch, font=font)
        x += d.textlength(ch, font=font)
        x0, y0, x1, y1 = int(box[0]) - 2, int(box[1]) - 2, int(box[2]) + 2, int(box[3]) + 2
        shapes.append({"label": ch, "shape_type": "rect",
                       "points": [[x0, y0], [x1, y0], [x1, y1], [x0, y1]]})
    grey = img.tobytes()
    binary = bytes(0 if v < 110 else 255 for v in grey)
    return {"image_width": w, "image_height": h, "image_channels": 1,
            "image_data": base64.b64encode(grey).decode(), "image_bin_data": base64.b64encode(binary).decode(),
            "shapes": shapes}, img, shapes


def ocr_template(picture, shape):
    """A template cut out of a picture at one of its boxes, hashed as the camera checks it."""
    img = picture[1]
    (x0, y0), (x1, y1) = shape["points"][0], shape["points"][2]
    cut = img.crop((x0, y0, x1 + 1, y1 + 1))
    grey = cut.tobytes()
    binary = bytes(0 if v < 110 else 255 for v in grey)
    t = {"label": shape["label"], "image_width": cut.width, "image_height": cut.height,
         "image_data": base64.b64encode(grey).decode(), "image_bin_data": base64.b64encode(binary).decode()}
    text = ('"label":"%s",' % t["label"] + '"image_width":%g,' % t["image_width"]
            + '"image_height":%g,' % t["image_height"] + '"image_data":"%s",' % t["image_data"]
            + '"image_bin_data":"%s",' % t["image_bin_data"])
    t["hashid"] = hashlib.sha256(text.encode("utf-8")).hexdigest()
    return t


def ocr_templates():
    """The archive RUNTPL answers: one "temp.json" with the pictures still to annotate
    ("unprocesseds": groups, each an "unprocessed" array of pictures) and the OCR templates
    ("templates"), both as the OCR template annotation reads them. The same bytes each run."""
    first = ocr_picture("0123", seed=0)
    second = ocr_picture("4567", seed=11)
    third = ocr_picture("89A1", seed=23)
    doc = {
        "unprocesseds": [
            {"unprocessed": [first[0], second[0]]},
            {"unprocessed": [third[0]]},
        ],
        "templates": [ocr_template(first, first[2][0]), ocr_template(first, first[2][1])],
    }
    path = os.path.join(OUT, "templates", "ocr-temp.zip")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    info = zipfile.ZipInfo("temp.json", date_time=(2026, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    info.external_attr = 0o644 << 16
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(info, json.dumps(doc, indent=1, sort_keys=True) + "\n")


def main():
    if TYPED:
        typed_solutions()
        return
    if "--ocr-only" in sys.argv:
        ocr_templates()
        return
    os.makedirs(os.path.join(OUT, "images"), exist_ok=True)
    login = {"resId": "VXS-VC200", "maxSolutions": 8, "maxWorkflows": 8, "maxTemplates": 20, "maxTools": 16,
             "imgWidht": W, "imgHeight": H}
    write(os.path.join(OUT, "camera.json"), json.dumps({"login": login, "pushIntervalMs": 200}, indent=1) + "\n")
    images()
    results()
    solutions()
    ocr_templates()


if __name__ == "__main__":
    main()
