"""Failing points, errcheck, return_status, and input that is not
coordinates. Expected error numbers and texts: the library's catalogue
(001 "BMN-Rechtswert < 0", 002 "> 900000", 502 a longitude beyond the 0 to
20 degree box of a Gauss-Krueger target with the range switch on, 105 a
user-datum scale outside 0.9 to 1.1)."""

import pickle

import numpy as np
import pandas as pd
import pytest

import ortula


@pytest.fixture(scope="module")
def bmn_to_geo():
    # The library's own BMN tests (001, 002): the range and plausibility
    # tests, which would refuse these points first (511, 512), are off.
    return ortula.Transformer(from_="bmn", to="geo", ref_in="mgi", ref_out="mgi",
                              range_check=False, plausibility=False)


def bmn_points():
    # BMN eastings: points 2 and 5 below 0 (001), point 6 above 900000 (002).
    x = np.array([150000.0, 450000.0, -5.0, 750000.0, 300000.0, 0.0, 900000.5, 600000.0])
    y = np.full(x.size, 250000.0)
    return x, y


def test_error_carries_number_texts_and_first_index(bmn_to_geo):
    x, y = bmn_points()
    with pytest.raises(ortula.OrtulaError) as caught:
        bmn_to_geo.transform(x, y)
    error = caught.value
    assert (error.number, error.index) == (1, 2)
    assert error.text == "001>ORTULA.bmntogk:BMN-Rechtswert < 0"
    assert error.description and error.description.isascii()
    assert isinstance(error, ValueError) and "point 2" in str(error)
    # The message is the library's explanation of the point (which begins
    # with the description's words) and the catalogue text.
    assert error.text in str(error) and error.explanation in str(error)
    assert error.explanation.startswith(error.description.rstrip("."))
    again = pickle.loads(pickle.dumps(error))
    assert (again.number, again.index, again.text) == (1, 2, error.text)


def test_errcheck_off_gives_nan_and_status(bmn_to_geo):
    x, y = bmn_points()
    lon, lat, status = bmn_to_geo.transform(x, y, errcheck=False, return_status=True)
    assert status.dtype == np.uint16 and status.tolist() == [0, 0, 1, 0, 0, 1, 2, 0]
    failing = status != 0
    assert np.isnan(lon[failing]).all() and np.isnan(lat[failing]).all()
    for i in np.flatnonzero(~failing):  # neighbours as converted alone
        assert (lon[i], lat[i]) == bmn_to_geo.transform(float(x[i]), float(y[i]))
    lon2, lat2 = bmn_to_geo.transform(x, y, errcheck=False)
    assert np.array_equal(lon, lon2, equal_nan=True)


def test_scalar_failures(bmn_to_geo):
    with pytest.raises(ortula.OrtulaError) as caught:
        bmn_to_geo.transform(1e6, 250000.0)
    assert (caught.value.number, caught.value.index) == (2, 0)
    lon, lat = bmn_to_geo.transform(1e6, 250000.0, errcheck=False)
    assert np.isnan(lon) and np.isnan(lat)
    assert bmn_to_geo.transform(-1.0, 0.0, errcheck=False, return_status=True)[2] == 1
    assert bmn_to_geo.transform(150000.0, 250000.0, return_status=True)[2] == 0


def test_range_check_and_inplace_failure():
    tr = ortula.Transformer(from_="geo", to="gk3", range_check=True, plausibility=False)
    x, y = np.array([9.0, 200.0, 10.0]), np.array([50.0, 50.0, 51.0])
    with pytest.raises(ortula.OrtulaError) as caught:
        tr.transform(x, y, inplace=True)
    assert (caught.value.number, caught.value.index) == (502, 1)
    # In place, the points before and after the failure are converted and
    # the failing one holds NaN, as with errcheck=False.
    assert np.isnan(x[1]) and x[0] == 3500000.0 and x[2] > 3e6
    off = ortula.Transformer(from_="geo", to="gk3", range_check=False, plausibility=False)
    assert off.transform(200.0, 50.0)  # tests off: passes


def test_nan_input():
    tr = ortula.Transformer(from_="geo", to="gk3")
    with pytest.raises(ValueError, match=r"y\[2\] is NaN"):
        tr.transform([9.0, 9.0, 9.0], [50.0, 50.0, float("nan")])
    with pytest.raises(ValueError, match="x is NaN"):
        tr.transform(float("nan"), 50.0)
    with pytest.raises(ValueError, match="lat2 is NaN"):
        ortula.distance(9.0, 50.0, 9.0, float("nan"))
    x, y = tr.transform(np.array([9.0, np.nan]), np.array([50.0, 50.0]), errcheck=False)
    assert x[0] == 3500000.0 and np.isnan(x[1])
    x, y = tr.transform(pd.Series([9.0, None]), pd.Series([50.0, 50.0]), errcheck=False)
    assert np.isnan(x.iloc[1])  # pandas holds None in a float column as NaN


BAD_INPUT = [
    # x, y, exception, message
    ([1.0, 2.0, 3.0], [1.0, 2.0], ValueError, "x and y differ in length: 3 and 2"),
    (np.zeros((2, 3)), np.zeros(6), ValueError, "differ in length"),
    ("9.0", 50.0, TypeError, "x is a string"),
    (["9.0", "10"], [50.0, 51.0], TypeError, "x holds strings"),
    ([9.0, None], [50.0, 51.0], TypeError, r"x\[1\] is None"),
    (None, 50.0, TypeError, "x is None"),
    (9.0, None, TypeError, "y is None"),
    ([9.0, "a"], [50.0, 51.0], TypeError, "x holds strings"),
    (np.array([9.0, "a"], dtype=object), [50.0, 51.0], TypeError, r"x\[1\] is str 'a'"),
    (pd.Series(["9", "10"]), [50.0, 51.0], TypeError, r"x\[0\] is str '9'"),
    (True, 50.0, TypeError, "boolean"),
    ([True, False], [50.0, 51.0], TypeError, "booleans"),
    (np.array([1 + 2j]), [50.0], TypeError, "dtype complex128"),
    ({"a": 1}, 50.0, TypeError, "got dict"),
    ([[9.0, 50.0], [9.0]], [1.0, 2.0], TypeError, "is list"),
]


@pytest.mark.parametrize("x, y, exception, message", BAD_INPUT)
def test_bad_input_is_refused_clearly(x, y, exception, message):
    tr = ortula.Transformer(from_="geo", to="gk3")
    with pytest.raises(exception, match=message):
        tr.transform(x, y)


BAD_SETTINGS = [
    (dict(from_="gk7", to="geo"), ValueError, "unknown coordinate system 'gk7'"),
    (dict(from_="geo", to="gk3", ref_in="nad27"), ValueError, "unknown datum 'nad27'"),
    (dict(from_="geo", to="gk3", strip=-1), ValueError, "outside 0 to 65535"),
    (dict(from_="geo", to="gk3", strip="M40"), ValueError, "unknown strip"),
    (dict(from_="geo", to="gk3", strip=2.5), TypeError, "whole number"),
    (dict(from_=None, to="gk3"), TypeError, "coordinate system must be"),
    (dict(from_="EPSG:3857", to="gk3"), ValueError, "does not map.*31466-31469"),
    (dict(from_="EPSG:31467", to="geo", ref_in="wgs84"), ValueError, "contradicts"),
    (dict(from_="geo", to="EPSG:31467", strip=4), ValueError, "strip 3; strip=4"),
    (dict(from_="geo", to="geo", ref_out="user"), ValueError, "needs user_datum"),
    (dict(from_="geo", to="geo", user_datum=[1.0] * 10), ValueError, "11 values"),
    (dict(from_="geo", to="geo", user_datum=[None] * 11), TypeError, "value 1 must be a number"),
    (dict(from_="geo", to="geo", user_datum="1,2,3"), TypeError, "string"),
]


@pytest.mark.parametrize("keywords, exception, message", BAD_SETTINGS)
def test_bad_settings_are_refused_clearly(keywords, exception, message):
    with pytest.raises(exception, match=message):
        ortula.Transformer(**keywords)


def test_user_datum_refused_by_the_library():
    datum = [6377397.155, 6356078.9628, 6378137.0, 6356752.31414, 582, 105, 414,
             -1.04, -0.35, 3.08, 1.2]
    with pytest.raises(ortula.OrtulaError) as caught:
        ortula.Transformer(from_="geo", to="geo", ref_in="user", ref_out="user", user_datum=datum)
    assert caught.value.number == 105 and caught.value.index is None
    assert caught.value.text.startswith("105>ORTULA.TRANSPAR:Ma\u00dfstab")


def test_library_numbers_pass_through():
    # Datum numbers the library does not know reach it and fail there: 062
    # for an ellipsoid 12. (A system number 7 no longer reaches it: a
    # number is a system 1 to 5 or an EPSG code, see test_unknown_numbers.)
    assert ortula.distance(9.0, 50.0, 9.0, 51.0, ref=12, errcheck=False, return_status=True)[1] == 62


def test_threads_argument():
    tr = ortula.Transformer(from_="geo", to="gk3")
    for threads, exception in ((0, ValueError), (-2, ValueError), (1.5, TypeError), ("2", TypeError)):
        with pytest.raises(exception, match="threads"):
            tr.transform([9.0, 10.0], [50.0, 51.0], threads=threads)
    assert tr.transform([9.0], [50.0], threads=64) == tr.transform([9.0], [50.0])


def test_inplace_needs_float64_arrays():
    tr = ortula.Transformer(from_="geo", to="gk3")
    with pytest.raises(TypeError, match="numpy arrays; x is list"):
        tr.transform([9.0], [50.0], inplace=True)
    with pytest.raises(TypeError, match="float64 arrays; x has dtype float32"):
        tr.transform(np.ones(2, np.float32), np.ones(2), inplace=True)
    frozen = np.ones(2)
    frozen.flags.writeable = False
    with pytest.raises(ValueError, match="read-only"):
        tr.transform(frozen, np.ones(2), inplace=True)
    same = np.ones(20)
    for x, y in ((same, same), (same[0:10], same[5:15])):
        with pytest.raises(ValueError, match="share memory"):
            tr.transform(x, y, inplace=True)


# from_, to, keywords, warned: only default datums that differ, and that
# nobody named, bring the warning (geo and gk3 default to DHDN, utm to
# International 1924, gk6 to Krassowsky, bmn to MGI).
DATUM_WARNING_CASES = [
    ("geo", "utm", {}, True),
    ("gk3", "gk6", {}, True),
    ("geo", "EPSG:25832", {}, True),
    ("geo", "gk3", {}, False),
    ("geo", "utm", dict(ref_in="dhdn", ref_out="hayford"), False),
    ("geo", "utm", dict(ref_in=0, ref_out=0), False),
    ("geo", "utm", dict(ref_out="none"), False),
    ("EPSG:4314", "EPSG:25832", {}, False),
]


@pytest.mark.parametrize("from_, to, keywords, warned", DATUM_WARNING_CASES)
def test_warning_for_a_datum_step_nobody_asked_for(from_, to, keywords, warned):
    import warnings

    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        ortula.Transformer(from_=from_, to=to, **keywords)
        copy = pickle.loads(pickle.dumps(ortula.Transformer(from_=from_, to=to, **keywords)))
    warnings_seen = [w for w in caught if issubclass(w.category, ortula.DatumWarning)]
    # once for each Transformer made here, never for the unpickled copy, and
    # pointing at the caller's line
    assert len(warnings_seen) == (2 if warned else 0), [str(w.message) for w in warnings_seen]
    assert all(w.filename == __file__ for w in warnings_seen)
    assert copy.transform(9.0, 50.0, errcheck=False, return_zone=True) is not None
