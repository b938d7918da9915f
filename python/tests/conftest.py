"""Shared fixtures: random points and the C library's own single-point calls.

The package is taken from python/ of this tree and the library from
ORTULA_LIBRARY (scripts/test points it at the build's libortula.so.1).
ORTULA32_LIBRARY, when set, names libortula32.so for the checks against
the legacy exports.
"""

import ctypes
import math
import os
import sys

import numpy as np
import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

from ortula import _library as clib  # noqa: E402


def c_trans(transformer, x, y):
    """(x, y, number) of one point from ortula_trans itself."""
    out = (ctypes.c_double * 2)()
    a = ctypes.addressof(out)
    number = clib.trans(transformer._ctx, transformer._request_address, float(x), float(y), a, a + 8, None)
    return (math.nan, math.nan, number) if number else (out[0], out[1], 0)


def c_meritrans(ctx, system, ref, strip, x, y):
    out = (ctypes.c_double * 2)()
    a = ctypes.addressof(out)
    number = clib.meritrans(ctx, system, ref, strip, float(x), float(y), a, a + 8)
    return (math.nan, math.nan, number) if number else (out[0], out[1], 0)


def c_distance(ctx, ref, angle_format, lon1, lat1, lon2, lat2):
    out = ctypes.c_double()
    number = clib.distance(ctx, ref, angle_format, float(lon1), float(lat1), float(lon2),
                           float(lat2), ctypes.byref(out))
    return (math.nan, number) if number else (out.value, 0)


def same_bits(a, b):
    """Equal to the last bit, NaN equal to NaN."""
    a = np.ascontiguousarray(a, dtype=np.float64)
    b = np.ascontiguousarray(b, dtype=np.float64)
    both_nan = np.isnan(a) & np.isnan(b)
    return a.shape == b.shape and bool(np.all((a.view(np.uint64) == b.view(np.uint64)) | both_nan))


@pytest.fixture(scope="session")
def rng():
    return np.random.default_rng(20261213)


def geographic_points(rng, n):
    """Longitudes 5.5 to 17.5 E and latitudes 46 to 55.5 N (Germany and
    Austria), with a few points outside the range boxes."""
    lon = rng.uniform(5.5, 17.5, n)
    lat = rng.uniform(46.0, 55.5, n)
    lon[::97] = rng.uniform(-200.0, 200.0, lon[::97].shape)
    lat[::89] = rng.uniform(-95.0, 95.0, lat[::89].shape)
    return lon, lat


@pytest.fixture(scope="session")
def legacy():
    """libortula32.so's eight exports, or a skip when ORTULA32_LIBRARY is not set."""
    path = os.environ.get("ORTULA32_LIBRARY")
    if not path:
        pytest.skip("ORTULA32_LIBRARY not set")
    lib = ctypes.CDLL(path)
    u16, d, pd = ctypes.c_uint16, ctypes.c_double, ctypes.POINTER(ctypes.c_double)
    lib.trans.argtypes = [d, d, u16, u16, u16, pd, pd, u16, u16, u16, u16]
    lib.trans.restype = ctypes.c_int32
    lib.bereich.argtypes = [u16]
    lib.transpar.argtypes = [d] * 11
    lib.transpar.restype = ctypes.c_int32
    lib.fehler.restype = ctypes.c_char_p
    return lib
