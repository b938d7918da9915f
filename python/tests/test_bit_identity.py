"""Every batch result of the package equals, to the last bit, the C
library's single-point call on the same point (and, where
ORTULA32_LIBRARY is set, the legacy export `trans`).

Expected values: ortula_trans, ortula_meritrans and ortula_distance
called point by point; failing points must give NaN and the same error
number. Points: random, seeded, in Germany and Austria with a share
outside the range boxes."""

import ctypes

import numpy as np
import pytest

import ortula
from conftest import c_distance, c_meritrans, c_trans, geographic_points, same_bits

USER_DATUM = (6377397.155, 6356078.9628, 6378137.0, 6356752.31414,
              582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 1.0000083)

# from_, ref_in, to, ref_out, strip, dms_in, dms_out, range_check, user_datum, input kind
TRANS_CASES = [
    ("geo", "dhdn", "gk3", "dhdn", 0, False, False, False, None, "geo"),
    ("geo", "dhdn", "gk3", "dhdn", 3, False, False, True, None, "geo"),
    ("gk3", "dhdn", "geo", "dhdn", 0, False, False, False, None, "gk3"),
    ("gk3", "dhdn", "utm", "wgs84", 32, False, False, False, None, "gk3"),
    ("geo", "dhdn", "utm", "etrs89", 0, False, False, True, None, "geo"),
    ("geo", "mgi", "bmn", "mgi", 0, False, False, False, None, "geo"),
    ("bmn", "mgi", "geo", "wgs84", 0, False, False, True, None, "bmn"),
    ("gk3", "dhdn", "gk6", "krassowsky", 0, False, False, False, None, "gk3"),
    ("geo", "wgs84", "geo", "dhdn", 0, True, True, True, None, "dms"),
    ("geo", "user", "geo", "user", 0, False, False, False, USER_DATUM, "geo"),
    ("geo", "none", "gk3", "none", 4, False, False, False, None, "geo"),
]


def not_finite_as_800(expected):
    """The package's status of the C calls' (x, y, number) rows: 800 where
    the library converted a point into NaN or infinity."""
    expected = expected.copy()
    bad = (expected[:, -1] == 0) & ~np.isfinite(expected[:, :-1]).all(axis=1)
    expected[bad, :-1] = np.nan
    expected[bad, -1] = ortula.NOT_FINITE
    return expected


def case_input(kind, rng, n):
    lon, lat = geographic_points(rng, n)
    if kind == "geo":
        return lon, lat
    if kind == "dms":
        # Packed DMS with some minutes and seconds of 60 and above.
        d = np.trunc(lon)
        m = rng.integers(0, 62, n)
        s = rng.uniform(0, 61, n)
        return d * 10000 + m * 100 + s, np.trunc(lat) * 10000 + m * 100 + s
    system = {"gk3": "gk3", "bmn": "bmn"}[kind]
    ref = "mgi" if kind == "bmn" else "dhdn"
    x, y = ortula.Transformer(from_="geo", to=system, ref_in=ref, ref_out=ref, range_check=False,
                              plausibility=False).transform(lon, lat, errcheck=False)
    x[::53] += rng.uniform(-3e6, 3e6, x[::53].shape)
    return x, y


@pytest.mark.parametrize("case", TRANS_CASES, ids=lambda c: "%s-%s-%s-%s" % c[:4])
def test_transform_equals_single_calls(case, rng):
    from_, ref_in, to, ref_out, strip, dms_in, dms_out, range_check, user_datum, kind = case
    tr = ortula.Transformer(from_=from_, to=to, ref_in=ref_in, ref_out=ref_out, strip=strip,
                            dms_in=dms_in, dms_out=dms_out, range_check=range_check,
                            user_datum=user_datum, grid_format="strip-prefixed")
    x, y = case_input(kind, rng, 3000)
    xo, yo, status = tr.transform(x, y, errcheck=False, return_status=True, threads=3)
    expected = not_finite_as_800(np.array([c_trans(tr, a, b) for a, b in zip(x, y)]))
    assert same_bits(xo, expected[:, 0])
    assert same_bits(yo, expected[:, 1])
    assert np.array_equal(status, expected[:, 2].astype(np.uint16))
    for i in range(0, 3000, 301):  # the scalar path gives the same
        sx, sy, number = tr.transform(float(x[i]), float(y[i]), errcheck=False, return_status=True)
        assert same_bits([sx, sy], expected[i, :2]) and number == status[i]


@pytest.mark.parametrize("case", TRANS_CASES[:9], ids=lambda c: "%s-%s-%s-%s" % c[:4])
def test_transform_equals_legacy_trans(case, rng, legacy):
    from_, ref_in, to, ref_out, strip, dms_in, dms_out, range_check, user_datum, kind = case
    tr = ortula.Transformer(from_=from_, to=to, ref_in=ref_in, ref_out=ref_out, strip=strip,
                            dms_in=dms_in, dms_out=dms_out, range_check=range_check,
                            plausibility=False, grid_format="strip-prefixed")
    x, y = case_input(kind, rng, 1000)
    xo, yo = tr.transform(x, y, errcheck=False)
    legacy.bereich(1 if range_check else 0)
    try:
        for i in range(x.size):
            ex, ey = ctypes.c_double(), ctypes.c_double()
            ok = legacy.trans(x[i], y[i], tr.system_in, tr.ref_in, int(dms_in), ctypes.byref(ex),
                              ctypes.byref(ey), tr.system_out, tr.ref_out, int(dms_out), tr.strip)
            if ok:
                assert same_bits([xo[i], yo[i]], [ex.value, ey.value]), i
            else:
                legacy.fehler()
                assert np.isnan(xo[i]) and np.isnan(yo[i]), i
    finally:
        legacy.bereich(0)


# system, ref, strip, range_check, input kind
MERITRANS_CASES = [
    ("gk3", "dhdn", 4, False, "gk3"),
    ("gk3", "dhdn", 0, True, "gk3"),
    ("bmn", "mgi", 2, False, "bmn"),
    ("bmn", "mgi", 5, False, "bmn"),
]


@pytest.mark.parametrize("case", MERITRANS_CASES, ids=str)
def test_meritrans_equals_single_calls(case, rng):
    system, ref, strip, range_check, kind = case
    x, y = case_input(kind, rng, 2000)
    xo, yo, status = ortula.meritrans(x, y, system, strip, ref, range_check=range_check,
                                      errcheck=False, return_status=True, threads=2)
    ctx = ortula._core._context(range_check, None).address
    s, r = ortula._names.system_number(system), ortula._names.datum_number(ref)
    expected = not_finite_as_800(
        np.array([c_meritrans(ctx, s, r, strip, a, b) for a, b in zip(x, y)]))
    assert same_bits(xo, expected[:, 0]) and same_bits(yo, expected[:, 1])
    assert np.array_equal(status, expected[:, 2].astype(np.uint16))
    for i in range(0, 2000, 201):  # the scalar path gives the same
        sx, sy, number = ortula.meritrans(float(x[i]), float(y[i]), system, strip, ref,
                                          range_check=range_check, errcheck=False,
                                          return_status=True)
        assert same_bits([sx, sy], expected[i, :2]) and number == status[i]


@pytest.mark.parametrize("ref, dms, range_check", [(None, False, False), ("etrs89", False, True),
                                                   ("dhdn", True, False), (100, False, False)])
def test_distance_equals_single_calls(ref, dms, range_check, rng):
    lon1, lat1 = geographic_points(rng, 2000)
    lon2, lat2 = geographic_points(rng, 2000)
    lon2[:10], lat2[:10] = lon1[:10], lat1[:10]  # coinciding points give 0
    if dms:
        lon1, lat1, lon2, lat2 = (np.trunc(v) * 10000 + 3030.5 for v in (lon1, lat1, lon2, lat2))
    d, status = ortula.distance(lon1, lat1, lon2, lat2, ref, dms, range_check=range_check,
                                errcheck=False, return_status=True, threads=2)
    ctx = ortula._core._context(range_check, None).address
    r = ortula._names.datum_number(ref)
    expected = np.array([c_distance(ctx, r, int(dms), *p) for p in zip(lon1, lat1, lon2, lat2)])
    assert same_bits(d, expected[:, 0])
    assert np.array_equal(status, expected[:, 1].astype(np.uint16))
    for i in range(0, 2000, 201):  # the scalar path gives the same
        sd, number = ortula.distance(float(lon1[i]), float(lat1[i]), float(lon2[i]),
                                     float(lat2[i]), ref, dms, range_check=range_check,
                                     errcheck=False, return_status=True)
        assert same_bits([sd], [expected[i, 0]]) and number == status[i]
    if ref == 100:  # no user datum in the default context: 061 everywhere
        assert set(status.tolist()) == {61}
