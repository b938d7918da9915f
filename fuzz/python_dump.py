#!/usr/bin/env python3
"""Prints the results of the Python package over a fixed set of jobs, every
float as its 16-hex-digit bit pattern and every status, so that two versions
of the package and library can be compared with diff.

The jobs: Transformer.transform for every pair of systems (geo, gk3, utm,
gk6, bmn) on several pairs of datums, strips and packed angles, on a batch
of points (plain arrays, interleaved columns, in place, in two threads, and
a few points one by one), some EPSG codes, a user datum, meritrans and
distance, all with errcheck=False and return_status=True; and the texts of
the error numbers. The points come from a fixed integer generator
(splitmix64), not from numpy's, and lie in and around Germany and Austria,
with a few odd values (NaN, infinities, 1e300).

Use, at each commit, with the package and the library of that commit (see
the Python stage of scripts/test):

    ORTULA_LIBRARY=BUILD/libortula.so.1 PYTHONPATH=python \\
        /usr/bin/python3 fuzz/python_dump.py [--nan-agnostic] > python.txt

then diff the two outputs. Take this file from the old commit for both runs
(git show OLD:fuzz/python_dump.py > /tmp/python_dump.py). --nan-agnostic
prints every NaN as "nan" instead of its bits.
"""
import struct
import sys
import warnings

import numpy as np

import ortula

NAN_AGNOSTIC = "--nan-agnostic" in sys.argv[1:]
MASK = (1 << 64) - 1
_state = 0x5EED0F0AD0D0CAFE


def _next():
    global _state
    _state = (_state + 0x9E3779B97F4A7C15) & MASK
    z = _state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return z ^ (z >> 31)


def _uniform(lo, hi):
    return lo + (hi - lo) * ((_next() >> 11) * 2.0 ** -53)


def _below(n):
    return _next() % n


def bits(value):
    value = float(value)
    if NAN_AGNOSTIC and value != value:
        return "nan"
    return "%016x" % struct.unpack("<Q", struct.pack("<d", value))[0]


def put(label, *columns):
    """One line per point: the label, then the columns' values."""
    arrays = [np.atleast_1d(np.asarray(c)) for c in columns]
    for i in range(len(arrays[0])):
        fields = []
        for a in arrays:
            v = a[i]
            fields.append(bits(v) if a.dtype.kind == "f" else str(int(v)))
        print(label, i, " ".join(fields))


ODD = [float("nan"), float("inf"), -float("inf"), 1e300, -0.0, 5e-324]

GEO = [(5.5, 15.5, 47.0, 55.5), (9.3, 17.3, 46.3, 49.1)]
GRID = {
    2: lambda: (_below(5) + 2) * 1e6 + 500000.0 + _uniform(-250000.0, 250000.0),
    3: lambda: (_below(4) + 31) * 1e6 + 500000.0 + _uniform(-350000.0, 350000.0),
    4: lambda: (_below(3) + 2) * 1e6 + 500000.0 + _uniform(-350000.0, 350000.0),
    5: lambda: (150000.0, 450000.0, 750000.0)[_below(3)] + _uniform(-160000.0, 160000.0),
}


def _packed(d):
    sign = -1.0 if d < 0 else 1.0
    a = abs(d)
    deg = float(int(a))
    m_all = (a - deg) * 60.0
    m = float(int(m_all))
    s = (m_all - m) * 60.0
    return sign * (deg * 10000.0 + m * 100.0 + s)


def points(system, dms, n):
    x = np.empty(n)
    y = np.empty(n)
    for i in range(n):
        if system == 1:
            w, e, s, nn = GEO[_below(2)]
            px, py = _uniform(w, e), _uniform(s, nn)
            if dms:
                px, py = _packed(px), _packed(py)
        elif system == 5:
            px, py = GRID[5](), _uniform(120000.0, 440000.0)
        else:
            px, py = GRID[system](), _uniform(5.15e6, 6.15e6)
        if _below(20) == 0:
            if _below(2):
                px = ODD[_below(len(ODD))]
            else:
                py = ODD[_below(len(ODD))]
        x[i], y[i] = px, py
    return x, y


NAMES = {1: "geo", 2: "gk3", 3: "utm", 4: "gk6", 5: "bmn"}
REFS = [(None, None), (1, 4), (5, 10), (3, 2), ("none", "none"), (4, 1)]
USER = (6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582.0, 105.0, 414.0, -1.04,
        -0.35, 3.08, 1.0000083)


def transform_job(label, transformer, system_in, dms_in, n=40):
    x, y = points(system_in, dms_in, n)
    ox, oy, st = transformer.transform(x, y, errcheck=False, return_status=True, threads=1)
    put(label + " array", x, y, ox, oy, st)
    # Interleaved x, y pairs: strided columns.
    xy = np.empty(2 * n)
    xy[0::2], xy[1::2] = x, y
    ox2, oy2, st2 = transformer.transform(xy[0::2], xy[1::2], errcheck=False,
                                          return_status=True, threads=1)
    put(label + " strided", ox2, oy2, st2)
    # In place, and split over two threads.
    cx, cy = x.copy(), y.copy()
    transformer.transform(cx, cy, errcheck=False, inplace=True, threads=1)
    put(label + " inplace", cx, cy)
    ox3, oy3, st3 = transformer.transform(x, y, errcheck=False, return_status=True, threads=2)
    put(label + " threads", ox3, oy3, st3)
    # A few points one by one (the single call).
    for i in range(3):
        r = transformer.transform(float(x[i]), float(y[i]), errcheck=False, return_status=True)
        put(label + " scalar", np.array([r[0]]), np.array([r[1]]), np.array([r[2]]))


def main():
    warnings.simplefilter("ignore")
    print("version", ortula.version())
    for number in range(0, 1000):
        text = ortula.error_text(number)
        if not text.startswith("999") or number == 999:
            print("error", number, repr(text), repr(ortula.error_description(number)))

    for s_in in range(1, 6):
        for s_out in range(1, 6):
            for ref_in, ref_out in REFS:
                for strip in (0, 3, 4):
                    dms_in = s_in == 1 and strip == 3
                    dms_out = s_out == 1 and strip == 4
                    label = "trans %s/%s>%s/%s s%d%s%s" % (
                        NAMES[s_in], ref_in, NAMES[s_out], ref_out, strip,
                        " dmsin" if dms_in else "", " dmsout" if dms_out else "")
                    for range_check in (False, True):
                        try:
                            tr = ortula.Transformer(NAMES[s_in], NAMES[s_out], ref_in=ref_in,
                                                    ref_out=ref_out, strip=strip, dms_in=dms_in,
                                                    dms_out=dms_out, range_check=range_check)
                        except Exception as e:  # a refused job is a result too
                            print(label, "refused", type(e).__name__, e)
                            continue
                        transform_job(label + (" range" if range_check else ""), tr, s_in, dms_in)

    for code_in, code_out, s_in in ((4314, 31467, 1), (31467, 25832, 2), (4326, 32633, 1),
                                    (4312, 31258, 1), (25833, 4258, 3), (31468, 4326, 2)):
        label = "epsg %d>%d" % (code_in, code_out)
        try:
            tr = ortula.Transformer("EPSG:%d" % code_in, "EPSG:%d" % code_out)
        except Exception as e:
            print(label, "refused", type(e).__name__, e)
            continue
        x, y = points(s_in, False, 40)
        if code_in == 25833:  # EPSG's UTM: plain eastings
            x = 500000.0 + (x % 1e6 - 500000.0)
        ox, oy, st = tr.transform(x, y, errcheck=False, return_status=True, threads=1)
        put(label, x, y, ox, oy, st)

    for ref_in, ref_out in (("user", "user"), (1, "user"), ("user", 4)):
        tr = ortula.Transformer("geo", "gk3", ref_in=ref_in, ref_out=ref_out, user_datum=USER)
        transform_job("user %s>%s" % (ref_in, ref_out), tr, 1, False)

    for system in ("gk3", "utm", "gk6", "bmn"):
        number = {"gk3": 2, "utm": 3, "gk6": 4, "bmn": 5}[system]
        for strip in (0, 1, 3, 4, 5, 6):
            for range_check in (False, True):
                x, y = points(number, False, 40)
                ox, oy, st = ortula.meritrans(x, y, system, strip, range_check=range_check,
                                              errcheck=False, return_status=True, threads=1)
                put("meritrans %s s%d%s" % (system, strip, " range" if range_check else ""),
                    x, y, ox, oy, st)

    for ref in (None, 2, 4, 10, 11):
        for dms in (False, True):
            lon1, lat1 = points(1, dms, 40)
            lon2, lat2 = points(1, dms, 40)
            d, st = ortula.distance(lon1, lat1, lon2, lat2, ref=ref, dms=dms, errcheck=False,
                                    return_status=True, threads=1)
            put("distance %s%s" % (ref, " dms" if dms else ""), lon1, lat1, lon2, lat2, d, st)
            r = ortula.distance(float(lon1[0]), float(lat1[0]), float(lon2[0]), float(lat2[0]),
                                ref=ref, dms=dms, errcheck=False, return_status=True)
            put("distance %s%s scalar" % (ref, " dms" if dms else ""), np.array([r[0]]),
                np.array([r[1]]))


if __name__ == "__main__":
    main()
