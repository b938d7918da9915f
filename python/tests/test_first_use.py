"""What a new user of the package meets first: the library's tests on by
default, pyproj's shapes (from_crs, EPSG axis order, integer codes,
direction, itransform, z), UTM as the converter writes it, status for every
non-finite result, pandas' names, indexes and nullable columns, and short
messages.

Expected values: Stuttgart in Gauss-Krueger strip 3 on DHDN (Rechtswert
3513282.492, Hochwert 5404559.420) and Frankfurt (50.11 N, 8.68 E) in UTM
zone 32 on ETRS89 (477118.926, 5550910.148), as in test_plausibility.py;
the error numbers of ortula.h; the converter's zone labels.
"""

import math
import pickle

import numpy as np
import pandas as pd
import pytest

import ortula

STUTTGART = (3513282.492, 5404559.420)
FRANKFURT_UTM = (477118.926, 5550910.148)


# Transformer arguments, x, y, and the error number with the defaults.
MISTAKES = [
    # Hochwert and Rechtswert swapped: south of the Gauss-Krueger box.
    (("EPSG:31467", "EPSG:25832"), STUTTGART[1], STUTTGART[0], 503),
    # a point number read as the easting: 499 km from strip 0's meridian
    (("EPSG:31467", "EPSG:25832"), 1001.0, 5552756.974, 605),
    # pyproj's latitude first, with the constructor's longitude first
    (("EPSG:4326", "EPSG:25832"), 50.11, 8.68, 609),
]


@pytest.mark.parametrize("crs, x, y, number", MISTAKES)
def test_mistakes_are_refused_by_default(crs, x, y, number):
    tr = ortula.Transformer(*crs)
    with pytest.raises(ortula.OrtulaError) as caught:
        tr.transform(x, y)
    assert caught.value.number == number and caught.value.explanation in str(caught.value)
    got = tr.transform(x, y, errcheck=False, return_status=True)
    assert math.isnan(got[0]) and math.isnan(got[1]) and got[2] == number
    status = tr.transform(np.array([x, STUTTGART[0]]), np.array([y, STUTTGART[1]]),
                          errcheck=False, return_status=True)[2]
    assert status[0] == number


def test_huge_easting_is_never_status_0():
    # An easting of 1e12 with errcheck=False: the strip test refuses it
    # (604: its millions name no strip); with every test off the library
    # converts it into a number that is not finite, which the package
    # marks 800 (ortula.NOT_FINITE) instead of 0.
    tr = ortula.Transformer("EPSG:31467", "EPSG:25832")
    assert tr.transform(1e12, 5552756.974, errcheck=False, return_status=True)[2] == 604
    off = ortula.Transformer("gk3", "geo", ref_in="dhdn", ref_out="dhdn", range_check=False,
                             plausibility=False)
    x, y, status = off.transform(np.array([3500000.0, math.inf]), np.array([5540279.542, 5.5e6]),
                                 errcheck=False, return_status=True)
    assert status.tolist() == [0, ortula.NOT_FINITE] and np.isnan([x[1], y[1]]).all()


# Transformer keywords, and the status of a NaN point with the defaults
# and with every test off: never 0.
NAN_CASES = [
    (dict(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn"), 602, 800),
    (dict(from_="geo", to="gk3", ref_in="dhdn", ref_out="etrs89"), 602, 31),
    (dict(from_="gk3", to="geo", ref_in="dhdn", ref_out="dhdn"), 604, 800),
    (dict(from_="EPSG:25832", to="EPSG:4258"), 604, 800),
    (dict(from_="bmn", to="geo", ref_in="mgi", ref_out="mgi"), 511, 1),
]


@pytest.mark.parametrize("keywords, on, off", NAN_CASES)
def test_nan_input_never_has_status_0(keywords, on, off):
    for number, tests in ((on, {}), (off, dict(range_check=False, plausibility=False))):
        tr = ortula.Transformer(**keywords, **tests)
        x = np.array([math.nan, 500000.0])
        y = np.array([50.0, 5500000.0])
        status = tr.transform(x, y, errcheck=False, return_status=True)[2]
        assert status[0] == number, tests
        assert tr.transform(math.nan, 50.0, errcheck=False, return_status=True)[2] == number
    assert "finite" in ortula.error_description(800) and ortula.error_text(800).startswith("800>")


def test_not_finite_raises_with_errcheck():
    # Infinity passes the NaN test of errcheck; the result is refused.
    off = ortula.Transformer("geo", "gk3", ref_in="dhdn", ref_out="dhdn", range_check=False,
                             plausibility=False)
    for x in (math.inf, [9.0, math.inf]):
        with pytest.raises(ortula.OrtulaError, match="no finite result") as caught:
            off.transform(x, 50.0)
        assert caught.value.number == 800


def test_tests_switch_off_one_by_one():
    point = (9.0, 95.0)  # latitude beyond 90
    keywords = dict(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn")
    assert ortula.Transformer(**keywords).transform(*point, errcheck=False,
                                                    return_status=True)[2] == 601
    assert ortula.Transformer(**keywords, plausibility=False).transform(
        *point, errcheck=False, return_status=True)[2] == 504
    assert ortula.Transformer(**keywords, plausibility=False, range_check=False).transform(
        *point, errcheck=False, return_status=True)[2] in (0, 800)


# ---------------------------------------------------------------------------
# pyproj's shapes


def test_from_crs_takes_epsg_axis_order():
    # pyproj's habit: latitude first for EPSG:4326, northing first for
    # EPSG:31467; UTM stays easting first.
    tr = ortula.Transformer.from_crs("EPSG:4326", "EPSG:25832")
    assert not tr.always_xy
    x, y = tr.transform(50.11, 8.68)
    assert abs(x - FRANKFURT_UTM[0]) < 1e-3 and abs(y - FRANKFURT_UTM[1]) < 1e-3
    assert tr.transform(50.11, 8.68) == ortula.Transformer("EPSG:4326", "EPSG:25832").transform(
        8.68, 50.11)
    to_gk = ortula.Transformer.from_crs(4314, 31467)
    north, east = to_gk.transform(50.0, 9.0)
    assert east == 3500000.0 and abs(north - 5540279.542) < 5e-4
    xy = ortula.Transformer.from_crs(4314, 31467, always_xy=True)
    assert xy.transform(9.0, 50.0) == (east, north)
    # arrays and Series follow the same order, and the Series names too
    lat, lon = pd.Series([50.0, 50.5], name="lat"), pd.Series([9.0, 9.5], name="lon")
    n, e = to_gk.transform(lat, lon)
    assert (n.name, e.name) == ("north", "east") and e.iloc[0] == 3500000.0
    # in place: the caller's first array gets the northing
    a, b = np.array([50.0]), np.array([9.0])
    to_gk.transform(a, b, inplace=True)
    assert b[0] == 3500000.0 and a[0] == north


def test_integer_and_bare_codes():
    expected = ortula.Transformer("EPSG:31467", "EPSG:25832").transform(*STUTTGART)
    for crs in ((31467, 25832), ("31467", "25832"), (np.int64(31467), 25832)):
        tr = ortula.Transformer(*crs)
        assert tr.transform(*STUTTGART) == expected
    assert ortula.Transformer(1, 2).system_out == 2  # 1 to 5 stay system numbers
    for crs in (7, 99999, "7", "3857", 0):
        with pytest.raises(ValueError, match="neither a coordinate system number .1 to 5. nor "
                                             "an EPSG code.*known: EPSG:2166-2168"):
            ortula.Transformer(crs, 25832)


def test_unknown_code_message_is_short():
    with pytest.raises(ValueError) as caught:
        ortula.Transformer("EPSG:3857", 25832)
    message = str(caught.value)
    assert message.startswith("EPSG:3857 does not map onto a system of ortula; known: EPSG:2166")
    assert "32601-32660, 32701-32760" in message and len(message) < 250


def test_direction_inverse():
    tr = ortula.Transformer.from_crs("EPSG:4326", "EPSG:25832")
    lat, lon = tr.transform(*FRANKFURT_UTM, direction="INVERSE")
    assert abs(lat - 50.11) < 1e-8 and abs(lon - 8.68) < 1e-8
    pyproj = pytest.importorskip("pyproj")
    assert tr.transform(*FRANKFURT_UTM, direction=pyproj.enums.TransformDirection.INVERSE) == (
        lat, lon)
    assert tr.transform(50.11, 8.68, direction="forward") == tr.transform(50.11, 8.68)
    with pytest.raises(ValueError, match="direction must be"):
        tr.transform(1.0, 2.0, direction="IDENT")
    # Gauss-Krueger from UTM and back: the inverse is the Transformer the
    # other way round (the library's datum step back is its own, 1 cm
    # from the exact inverse here)
    gk = ortula.Transformer("EPSG:31467", "EPSG:25832")
    x, y = gk.transform(*STUTTGART)
    back = gk.transform(np.array([x]), np.array([y]), direction="INVERSE")
    assert (back[0][0], back[1][0]) == ortula.Transformer("EPSG:25832", "EPSG:31467").transform(x, y)
    assert abs(back[0][0] - STUTTGART[0]) < 0.02 and abs(back[1][0] - STUTTGART[1]) < 0.02
    # A fixed zone in the standard form goes back; the nearest zone cannot.
    fixed = ortula.Transformer("geo", "utm", ref_in="etrs89", ref_out="etrs89", strip=32)
    lon, lat = fixed.transform(*fixed.transform(8.68, 50.11), direction="INVERSE")
    assert abs(lon - 8.68) < 1e-8 and abs(lat - 50.11) < 1e-8  # 1 mm
    nearest = ortula.Transformer("geo", "utm", ref_in="etrs89", ref_out="etrs89")
    with pytest.raises(ValueError, match="INVERSE needs the zone"):
        nearest.transform(477118.9, 5550910.1, direction="INVERSE")


def test_itransform():
    tr = ortula.Transformer.from_crs(4326, 25832)
    (first,) = tr.itransform([(50.11, 8.68)])
    (second,) = tr.itransform([(50.11, 8.68, 112.5)])
    assert first == tr.transform(50.11, 8.68) and second == first + (112.5,)
    with pytest.raises(ValueError, match="2 or 3 coordinates, all alike"):
        list(tr.itransform([(50.11, 8.68), (50.11, 8.68, 112.5)]))
    assert list(tr.itransform(iter([(8.68, 50.11)]), switch=True)) == [first[::-1]]
    assert list(tr.itransform([])) == []
    many = list(tr.itransform(((50.0 + i * 1e-4, 9.0) for i in range(10)), chunk=3))
    assert len(many) == 10 and many[0] == tr.transform(50.0, 9.0)


def test_options_are_keyword_only_and_z_passes_through():
    tr = ortula.Transformer("EPSG:31467", "EPSG:25832")
    x, y = tr.transform(*STUTTGART)
    assert tr.transform(*STUTTGART, 100.0) == (x, y, 100.0)
    z = np.array([1.0, 2.0])
    got = tr.transform(np.full(2, STUTTGART[0]), np.full(2, STUTTGART[1]), z, return_status=True)
    assert got[2] is z and got[3].tolist() == [0, 0]
    with pytest.raises(TypeError):
        tr.transform(*STUTTGART, 100.0, False)


def test_pickled_transformer_keeps_axis_order_and_format():
    tr = ortula.Transformer.from_crs(4326, 25832, plausibility=False)
    copy = pickle.loads(pickle.dumps(tr))
    assert copy.transform(50.11, 8.68) == tr.transform(50.11, 8.68)
    assert copy.plausibility == frozenset() and not copy.always_xy


# ---------------------------------------------------------------------------
# One meaning of utm: the converter's standard form


def test_utm_standard_form():
    # Frankfurt in zone 32; 9 W 30 S in zone 29 south.
    kw = dict(ref_in="etrs89", ref_out="etrs89")
    prefixed = ortula.Transformer("geo", "utm", grid_format="strip-prefixed", **kw)
    px, py = prefixed.transform(8.68, 50.11)
    assert px - 32000000.0 == pytest.approx(FRANKFURT_UTM[0], abs=1e-3)
    # A fixed zone: plain eastings.
    fixed = ortula.Transformer("geo", "utm", strip=32, **kw)
    assert fixed.transform(8.68, 50.11) == (px - 32000000.0, py)
    assert fixed.transform(8.68, 50.11) == ortula.Transformer("EPSG:4258", "EPSG:25832").transform(
        8.68, 50.11)
    # The nearest zone: the zone comes with the point, or the call refuses.
    nearest = ortula.Transformer("geo", "utm", **kw)
    with pytest.raises(ValueError, match="pass return_zone=True"):
        nearest.transform(8.68, 50.11)
    assert nearest.transform(8.68, 50.11, return_zone=True) == (px - 32000000.0, py, "32N")
    world = ortula.Transformer("geo", "utm", ref_in="wgs84", ref_out="wgs84", range_check=False)
    x, y, zone, status = world.transform([8.68, -9.0, 9.0], [50.11, -30.0, 95.0],
                                         return_zone=True, errcheck=False, return_status=True)
    assert zone == ["32N", "29S", ""] and status == [0, 0, 601]
    south = ortula.Transformer("EPSG:4326", "EPSG:32729").transform(-9.0, -30.0)
    assert (x[1], y[1]) == south and 0 < y[1] < 1e7  # the false northing of the south
    # the label array of a numpy call, and the converter's labels for GK
    gk = ortula.Transformer("geo", "gk3", ref_in="dhdn", ref_out="dhdn", grid_format="standard")
    x, y, zone = gk.transform(np.array([9.0, 12.0]), np.array([50.0, 50.0]), return_zone=True)
    assert x[0] == 500000.0 and zone.tolist() == ["3", "4"]
    with pytest.raises(ValueError, match="return_zone=True needs"):
        ortula.Transformer("gk3", "geo").transform(3500000.0, 5540000.0, return_zone=True)


# ---------------------------------------------------------------------------
# pandas


def test_series_names_and_indexes():
    tr = ortula.Transformer("EPSG:4326", "EPSG:25832")
    frame = pd.DataFrame({"Rechtswert": [8.68, 9.0], "Hochwert": [50.11, 50.0]}, index=[3, 7])
    x, y = tr.transform(frame["Rechtswert"], frame["Hochwert"])
    assert (x.name, y.name) == ("east", "north") and list(x.index) == [3, 7]
    x, y = tr.transform(frame["Rechtswert"], frame["Hochwert"], names=("utm_e", "utm_n"))
    assert (x.name, y.name) == ("utm_e", "utm_n")
    lon, lat = ortula.Transformer("EPSG:25832", "EPSG:4326").transform(x, y)
    assert (lon.name, lat.name) == ("lon", "lat")
    with pytest.raises(ValueError, match="different indexes"):
        tr.transform(frame["Rechtswert"], frame["Hochwert"].reset_index(drop=True))


@pytest.mark.parametrize("dtype", ["Float64", "Int64", "float64"])
def test_nullable_columns(dtype):
    tr = ortula.Transformer("EPSG:4314", "EPSG:31467")
    lon = pd.Series([9, None, 10], dtype=dtype)
    lat = pd.Series([50, 51, None], dtype=dtype)
    x, y, status = tr.transform(lon, lat, errcheck=False, return_status=True)
    assert x.dtype == np.float64 and x.iloc[0] == 3500000.0
    assert x.iloc[1:].isna().all() and (status[1:] != 0).all()
    with pytest.raises(ValueError, match=r"x\[1\] is NaN"):
        tr.transform(lon, lat)
    # pd.NA in an object array or a list counts as NaN too
    x, y = tr.transform([9.0, pd.NA], [50.0, 50.0], errcheck=False)
    assert x[0] == 3500000.0 and math.isnan(x[1])
