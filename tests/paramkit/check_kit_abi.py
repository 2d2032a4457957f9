"""Calls libzqKit_ktr_win_x86.so through ctypes with the studio's records and sizes, each
buffer followed by canary bytes, and checks that no canary moved and the codes are right.
Independent of the kit's C++: the layout here is written from the header's contract.

check_kit_abi.py LIBRARY ABI_DATA_FOLDER SAMPLE_FOLDER
"""
import ctypes
import os
import sys
import tempfile

TEXT = 256
CANARY = b"\xa5\x5a" * 8
OK, FAILED, DOES_NOT_FIT = 0, -1, -4

lib = ctypes.CDLL(sys.argv[1])
abi, samples = sys.argv[2], sys.argv[3]
failures = []
buffers = []


def text(size=TEXT):
    """A zero-filled buffer of size bytes with a canary behind it."""
    raw = ctypes.create_string_buffer(size + len(CANARY))
    ctypes.memmove(ctypes.addressof(raw) + size, CANARY, len(CANARY))
    buffers.append((raw, size))
    return ctypes.cast(raw, ctypes.c_char_p)


def check(name, got, want):
    if got != want:
        failures.append("%s: got %r, want %r" % (name, got, want))


def canaries_intact(name):
    for raw, size in buffers:
        if raw.raw[size:] != CANARY:
            failures.append("%s: canary behind a %d-byte buffer moved" % (name, size))
            return


P = ctypes.c_char_p


class ParamInfo(ctypes.Structure):
    _fields_ = [(n, P) for n in ("type", "id", "name", "type_enum", "is_complex", "default_value")]


class FunctionParams(ctypes.Structure):
    _fields_ = [("input_params", ctypes.POINTER(ParamInfo)), ("input_count", ctypes.c_int32),
                ("output_params", ctypes.POINTER(ParamInfo)), ("output_count", ctypes.c_int32)] + \
               [(n, P) for n in ("condition_dep_type", "data_type", "type_int", "type_float", "type_char_star",
                                 "left_dep_type", "right_dep_type", "logic_type", "logic_op", "counter_type",
                                 "timer_type", "condition_type")]


class PropertyItem(ctypes.Structure):
    _fields_ = [("id", P), ("type", P), ("father", P), ("level", ctypes.c_int32)] + \
               [(n, P) for n in ("dispName", "ctrlType", "moType", "min", "max", "step")] + \
               [("visible", ctypes.c_int32)] + \
               [(n, P) for n in ("limit", "condition", "defaultVal", "pair", "usrData", "tips")]


class GlobalOutputConfig(ctypes.Structure):
    _fields_ = [("image_saveenable", ctypes.c_int32), ("image_saveformat", P), ("image_savestrategy", ctypes.c_int32),
                ("output_image", P), ("ID_Group_Output", P)]


for record, size in ((ParamInfo, 48), (FunctionParams, 128), (PropertyItem, 136), (GlobalOutputConfig, 40)):
    check("size of " + record.__name__, ctypes.sizeof(record), size)

SENTINEL = ctypes.cast(ctypes.c_char_p(b"canary row"), ctypes.c_void_p).value


def param_rows():
    """ZQ_MAX_PARAMS rows and one canary row behind them."""
    rows = (ParamInfo * 51)()
    for i in range(50):
        rows[i] = ParamInfo(*[text() for _ in range(6)])
    rows[50] = ParamInfo(*[ctypes.cast(SENTINEL, P)] * 6)
    return rows


def function_record():
    record = FunctionParams()
    record.input_params = ctypes.cast(param_rows(), ctypes.POINTER(ParamInfo))
    record.output_params = ctypes.cast(param_rows(), ctypes.POINTER(ParamInfo))
    for name, _ in FunctionParams._fields_[4:]:
        setattr(record, name, text())
    return record


def property_rows():
    rows = (PropertyItem * 301)()
    for i in range(300):
        rows[i] = PropertyItem(*[text() if t is P else 0 for _, t in PropertyItem._fields_])
    rows[300] = PropertyItem(*[ctypes.cast(SENTINEL, P) if t is P else 7 for _, t in PropertyItem._fields_])
    return rows


def row_canary_intact(name, rows, index):
    record = rows._type_
    base = ctypes.addressof(rows) + index * ctypes.sizeof(record)
    for field, kind in record._fields_:
        # Read the pointer itself: a c_char_p field would hand back a copy of its text.
        if kind is P and ctypes.c_void_p.from_address(base + getattr(record, field).offset).value != SENTINEL:
            failures.append("%s: canary row %s changed" % (name, field))


lib.zqGetFunctionParamsInfos.argtypes = [P, P, ctypes.POINTER(FunctionParams)]
lib.zqGetKTRStudioInfoNloh.argtypes = [P, P, P, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(PropertyItem)]
lib.zqGetGlobalConfigs.argtypes = [P, P, ctypes.POINTER(GlobalOutputConfig)]
lib.judgeUseRDDefectDetect.argtypes = [P, P, P]

functions = os.path.join(abi, "function_params.json").encode()
descriptions = os.path.join(abi, "zqParams_description.json").encode()

for name, want, count in ((b"many", DOES_NOT_FIT, 50), (b"longdefault", DOES_NOT_FIT, 1), (b"fits", OK, 1)):
    record = function_record()
    check(name.decode(), lib.zqGetFunctionParamsInfos(functions, name, ctypes.byref(record)), want)
    check(name.decode() + " count", record.input_count, count)
    canaries_intact(name.decode())
    row_canary_intact(name.decode(), ctypes.cast(record.input_params, ctypes.POINTER(ParamInfo * 51)).contents, 50)

for name, want, count in ((b"wide", DOES_NOT_FIT, 300), (b"longname", DOES_NOT_FIT, 1), (b"fits", OK, 1)):
    rows = property_rows()
    n = ctypes.c_int(0)
    check(name.decode(), lib.zqGetKTRStudioInfoNloh(descriptions, functions, name, ctypes.byref(n), rows), want)
    check(name.decode() + " count", n.value, count)
    canaries_intact(name.decode())
    row_canary_intact(name.decode(), rows, 300)

# The sample tool the way the bridge reads it: every complex input of the function.
sample_functions = os.path.join(samples, "function_params.json").encode()
sample_descriptions = os.path.join(samples, "zqParams_description.json").encode()
record = function_record()
check("sample tool", lib.zqGetFunctionParamsInfos(sample_functions, b"zqEdgeGauge", ctypes.byref(record)), OK)
for i in range(record.input_count):
    row = record.input_params[i]
    if row.is_complex == b"true":
        rows = property_rows()
        n = ctypes.c_int(0)
        check("sample " + row.id.decode(), lib.zqGetKTRStudioInfoNloh(sample_descriptions, sample_functions, row.id, ctypes.byref(n), rows), OK)
        check("sample rows", n.value > 0, True)
canaries_intact("sample")

with tempfile.TemporaryDirectory() as folder:
    workflow = os.path.join(folder, "workflow.json")
    with open(workflow, "w") as f:
        f.write('{"workflows": [{"TriggerId": "1", "Outputs": {"output_image": "%s"}}, '
                '{"TriggerId": "2", "Outputs": {"log_level": "%s"}}]}' % ("o" * 300, "l" * 1100))
    for trigger in (b"1", b"2"):
        config = GlobalOutputConfig(0, text(), 0, text(), text(1024))
        check("globals " + trigger.decode(), lib.zqGetGlobalConfigs(workflow.encode(), trigger, ctypes.byref(config)), DOES_NOT_FIT)
    canaries_intact("globals")

templates = text(1024)
long_path = '{"case": {"t": {"k": {"enum-zqOCRAppTarget-apptarget": 3, "struct-zqRDConfig-RD_parser": ' \
            '{"int-defect_detect_enable": 1, "char*-user_templates": "%s"}}}}}' % ("p" * 1024)
check("defect path", lib.judgeUseRDDefectDetect(long_path.encode(), b"t,k", templates), DOES_NOT_FIT)
canaries_intact("defect path")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("ok")
