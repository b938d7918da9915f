#!/usr/bin/env python3
"""Writes a table of random calls with their results from the native
libortula.so.1, for the JavaScript package's test against the wasm build.

    make_reference.py LIBORTULA_SO COUNT SEED > reference.json
    make_reference.py LIBORTULA_SO 0 0 < calls.json > results.json

The second form evaluates the calls given (the same records without
outputs; inputs as numbers or as bits).

Every system, datum (with none and the user datum), strip, angle format,
range switch and plausibility setting is drawn; the points lie mostly in
the area of their system, some beyond it (as far as the pole and the
southern hemisphere), some swapped, so that refused points and their error
numbers are part of the table.  Points far off the Earth (northings of
30,000 km) are left out: the series there magnify any last-bit difference
of the C library's sine without bound, and give no coordinates anyway.  Doubles are
written as the 16 hex digits of their bits, so NaN and the last bit travel
unchanged.
"""

import ctypes
import json
import random
import struct
import sys

lib = ctypes.CDLL(sys.argv[1])
count = int(sys.argv[2])
rng = random.Random(int(sys.argv[3]))

_vp, _sz, _u16, _d, _int = ctypes.c_void_p, ctypes.c_size_t, ctypes.c_uint16, ctypes.c_double, ctypes.c_int


def declare(name, restype, argtypes):
    function = getattr(lib, name)
    function.restype, function.argtypes = restype, argtypes
    return function


class TransRequest(ctypes.Structure):
    _fields_ = [(n, ctypes.c_uint16) for n in
                ("system_in", "ref_in", "format_in", "system_out", "ref_out", "format_out", "strip")]


ctx_new = declare("ortula_ctx_new", _vp, [])
ctx_free = declare("ortula_ctx_free", None, [_vp])
set_range = declare("ortula_ctx_set_range_check", _int, [_vp, _int])
set_plausibility = declare("ortula_ctx_set_plausibility", _int, [_vp, ctypes.c_uint])
set_user = declare("ortula_ctx_set_user_datum", _int, [_vp, ctypes.POINTER(_d)])
trans = declare("ortula_trans", _int, [_vp, _vp, _d, _d, _vp, _vp, _vp])
meritrans = declare("ortula_meritrans", _int, [_vp, _u16, _u16, _u16, _d, _d, _vp, _vp])
distance = declare("ortula_distance", _int, [_vp, _u16, _u16, _d, _d, _d, _d, _vp])

USER_DATUMS = [
    [6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582, 105, 414, -1.04, -0.35, 3.08, 1.0000083],
    [6378388.0, 6356911.946, 6378137.0, 6356752.31414, -87, -98, -121, 0, 0, 0, 1.0],
    [6378245.0, 6356863.019, 6378137.0, 6356752.31414, 24, -123, -94, -0.02, 0.25, 0.13, 1.0000011],
]
REFS = list(range(0, 12)) + [99, 100]


def bits(value):
    return struct.pack(">d", value).hex()


def dms(degrees):
    """Packed ddmmss.s of decimal degrees (positive)."""
    d = int(degrees)
    m = int((degrees - d) * 60)
    s = round(((degrees - d) * 60 - m) * 60, 3)
    return d * 10000 + m * 100 + min(s, 59.999)


def point(system, packed):
    """A point of `system`, mostly inside its area."""
    r = rng.random()
    if system == 1:
        lon, lat = rng.uniform(5, 17.5), rng.uniform(45.5, 55.5)
        if r < 0.08:
            lon, lat = rng.uniform(-180, 180), rng.uniform(-89, 89)
        elif r < 0.12:
            lon, lat = lat, lon
        elif r < 0.14:
            lat = rng.uniform(90, 200)
        return (dms(lon), dms(lat)) if packed and lon > 0 and lat > 0 else (lon, lat)
    if system in (2, 3, 4):
        strips = {2: (2, 5), 3: (31, 34), 4: (2, 4)}[system]
        strip = rng.randint(*strips)
        east = strip * 1e6 + rng.uniform(250000, 750000)
        north = rng.uniform(5.0e6, 6.1e6)
        if r < 0.06:
            east, north = north, east
        elif r < 0.10:
            east = rng.uniform(0, 1e6)
        elif r < 0.13:  # far outside the strip, up to the pole and below the equator
            east = strip * 1e6 + rng.uniform(-2e6, 3e6)
            north = rng.uniform(-1e7, 1e7)
        return east, north
    east, north = rng.uniform(100000, 800000), rng.uniform(150000, 600000)  # BMN
    if r < 0.06:
        east = rng.uniform(-1e5, 2e6)
    elif r < 0.1:
        east, north = north * 10, east
    return east, north


def context(settings):
    ctx = ctx_new()
    set_range(ctx, 1 if settings["range"] else 0)
    set_plausibility(ctx, settings["checks"])
    if settings["user"] is not None:
        set_user(ctx, (_d * 11)(*settings["user"]))
    return ctx


def value(text):
    return struct.unpack(">d", bytes.fromhex(text))[0] if isinstance(text, str) else float(text)


def evaluate(row):
    """Fills in the outputs and the status of one call."""
    ctx = context(row)
    x = [value(v) for v in row["inputs"]]
    row["inputs"] = [bits(v) for v in x]
    out2 = (_d * 2)()
    a0, a1 = ctypes.addressof(out2), ctypes.addressof(out2) + 8
    if row["kind"] == "trans":
        request = TransRequest(*row["request"])
        status = trans(ctx, ctypes.byref(request), x[0], x[1], a0, a1, None)
        row["outputs"] = [bits(out2[0]), bits(out2[1])]
        geo_out = row["request"][3] == 1
        row["kinds"] = ["packed" if row["request"][5] else "degrees"] * 2 if geo_out else ["metres"] * 2
    elif row["kind"] == "meritrans":
        status = meritrans(ctx, row["system"], row["ref"], row["strip"], x[0], x[1], a0, a1)
        row["outputs"] = [bits(out2[0]), bits(out2[1])]
        row["kinds"] = ["metres", "metres"]
    else:
        d = _d()
        status = distance(ctx, row["ref"], 1 if row["dms"] else 0, *x, ctypes.byref(d))
        row["outputs"] = [bits(d.value)]
        row["kinds"] = ["metres"]
    row["status"] = status
    ctx_free(ctx)
    return row


def random_row():
    row = {"range": rng.random() < 0.5, "checks": rng.choice([0, 7, 7, 1, 2, 4, 3, 5, 6]),
           "user": rng.choice(USER_DATUMS) if rng.random() < 0.3 else None}
    kind = rng.choices(("trans", "meritrans", "distance"), (0.72, 0.14, 0.14))[0]
    row["kind"] = kind
    if kind == "trans":
        s_in, s_out = rng.randint(1, 5), rng.randint(1, 5)
        f_in = 1 if s_in == 1 and rng.random() < 0.3 else 0
        f_out = 1 if s_out == 1 and rng.random() < 0.3 else 0
        strip = 0
        if s_out in (2, 3, 4, 5) and rng.random() < 0.5:
            strip = {2: rng.randint(1, 6), 3: rng.randint(30, 35), 4: rng.randint(1, 5),
                     5: rng.randint(0, 4)}[s_out]
        row["request"] = [s_in, rng.choice(REFS), f_in, s_out, rng.choice(REFS), f_out, strip]
        row["inputs"] = list(point(s_in, f_in))
    elif kind == "meritrans":
        system = rng.randint(2, 5)
        row.update(system=system, ref=rng.choice(REFS),
                   strip={2: rng.randint(0, 6), 3: rng.randint(30, 35), 4: rng.randint(0, 5),
                          5: rng.randint(0, 4)}[system])
        row["inputs"] = list(point(system, False))
    else:
        packed = rng.random() < 0.25
        row.update(ref=rng.choice(REFS), dms=packed)
        row["inputs"] = list(point(1, packed)) + list(point(1, packed))
    return row


if count == 0:  # the calls of standard input
    rows = [evaluate(row) for row in json.load(sys.stdin)]
else:
    rows = [evaluate(random_row()) for _ in range(count)]
json.dump(rows, sys.stdout, separators=(",", ":"))
