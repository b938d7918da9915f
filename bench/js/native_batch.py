#!/usr/bin/env python3
"""Times the native batch calls of libortula.so.1 on the paths of
bench_package.mjs (the same points, read from a file of doubles), for the
comparison with the wasm build:
    native_batch.py LIBORTULA_SO POINTS_FILE ROUNDS  -> JSON {path: ns per point}"""
import ctypes
import json
import sys
import time

lib = ctypes.CDLL(sys.argv[1])
raw = open(sys.argv[2], "rb").read()
rounds = int(sys.argv[3])
plan = json.loads(raw[: raw.index(b"\n")])
data = raw[raw.index(b"\n") + 1:]
vp, sz = ctypes.c_void_p, ctypes.c_size_t


class TransRequest(ctypes.Structure):
    _fields_ = [(n, ctypes.c_uint16) for n in "abcdefg"]


lib.ortula_ctx_new.restype = vp
lib.ortula_trans_array.restype = sz
lib.ortula_trans_array.argtypes = [vp, vp, sz] + [vp, sz] * 4 + [vp]
lib.ortula_meritrans_array.restype = sz
lib.ortula_meritrans_array.argtypes = [vp] + [ctypes.c_uint16] * 3 + [sz] + [vp, sz] * 4 + [vp]
lib.ortula_distance_array.restype = sz
lib.ortula_distance_array.argtypes = [vp] + [ctypes.c_uint16] * 2 + [sz] + [vp, sz] * 5 + [vp]
ctx = lib.ortula_ctx_new()
buffer = ctypes.create_string_buffer(data, len(data))
base = ctypes.addressof(buffer)
results = {}
for path in plan["paths"]:
    n = plan["n"]
    inputs = [base + offset for offset in path["offsets"]]
    out = (ctypes.c_double * (3 * n))()
    o = ctypes.addressof(out)
    status = (ctypes.c_uint16 * n)()
    s = ctypes.addressof(status)
    if path["kind"] == "trans":
        request = TransRequest(*path["request"])
        call = lambda: lib.ortula_trans_array(ctx, ctypes.byref(request), n, inputs[0], 8, inputs[1], 8, o, 8, o + 8 * n, 8, s)
    elif path["kind"] == "meritrans":
        call = lambda: lib.ortula_meritrans_array(ctx, *path["args"], n, inputs[0], 8, inputs[1], 8, o, 8, o + 8 * n, 8, s)
    else:
        call = lambda: lib.ortula_distance_array(ctx, *path["args"], n, inputs[0], 8, inputs[1], 8, inputs[2], 8, inputs[3], 8, o, 8, s)
    best = float("inf")
    for _ in range(rounds):
        start = time.perf_counter()
        call()
        best = min(best, time.perf_counter() - start)
    results[path["name"]] = best * 1e9 / n
print(json.dumps(results))
