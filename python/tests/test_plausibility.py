"""The library's plausibility tests as an option of the package.

Expected values: the error numbers of ortula.h (601 to 609) for the common
mistakes of input, and the library's own sentences from
ortula_trans_explain. The swapped point is Stuttgart, Gauss-Krueger strip 3
on DHDN: Rechtswert 3513282.492, Hochwert 5404559.420 (48.78 N, 9.18 E).
"""

import pickle
import warnings

import numpy as np
import pytest

import ortula

from conftest import c_trans, same_bits

STUTTGART = (3513282.492, 5404559.420)

# name: Transformer keywords, x, y, and the error number with plausibility
# off, 'coordinates', 'strips', 'area' and True (all), the range tests off.
# The area and result
# tests come after the conversion, so a point may fail one test when alone
# and another when all are on.
CASES = {
    # Hochwert given as the Rechtswert: a latitude of 31.7 degrees, far
    # south of DHDN's area.
    "easting and northing swapped": (dict(from_="EPSG:31467", to="EPSG:25832"),
                                     STUTTGART[1], STUTTGART[0], [0, 0, 0, 609, 609]),
    # Frankfurt (50.11 N, 8.68 E) with the latitude first: latitude 8.68 is
    # south of ETRS89's area; alone, the strip test sees the result in zone
    # 32 as 859 km from its meridian.
    "latitude first": (dict(from_="EPSG:4326", to="EPSG:25832"), 50.11, 8.68,
                       [0, 0, 607, 609, 609]),
    "latitude beyond 90": (dict(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn"),
                           9.0, 95.0, [0, 601, 0, 609, 601]),
    "packed minutes of 65": (dict(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn",
                                  dms_in=True), 90000.0, 506500.0, [0, 603, 0, 0, 603]),
    # A point number (1001) read as the easting: strip 0, 499 km west of
    # its meridian.
    "point number as easting": (dict(from_="gk3", to="utm", ref_in="dhdn", ref_out="etrs89",
                                     grid_format="strip-prefixed"),
                                1001.0, 5552756.974, [0, 0, 605, 608, 605]),
    "strip the grid lacks": (dict(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn",
                                  strip=200), 9.0, 50.0, [0, 0, 606, 0, 606]),
    "result leaves the forced strip": (dict(from_="geo", to="gk3", ref_in="dhdn",
                                            ref_out="dhdn", strip=7), 9.0, 50.0,
                                       [0, 0, 607, 0, 607]),
    "a good point": (dict(from_="EPSG:31467", to="EPSG:25832"), STUTTGART[0], STUTTGART[1],
                     [0, 0, 0, 0, 0]),
}
SETTINGS = [False, {"coordinates"}, {"strips"}, {"area"}, True]


@pytest.mark.parametrize("name", CASES)
def test_each_test_refuses_its_mistake(name):
    # Also pins which bit each name sets: a wrong bit gives a wrong row.
    keywords, x, y, numbers = CASES[name]
    for setting, number in zip(SETTINGS, numbers):
        tr = ortula.Transformer(plausibility=setting, range_check=False, **keywords)
        assert tr.transform(x, y, errcheck=False, return_status=True)[2] == number, setting
        status = tr.transform(np.array([x]), np.array([y]), errcheck=False, return_status=True)[2]
        assert status.tolist() == [number], setting


@pytest.mark.parametrize("name", CASES)
def test_off_converts_as_before(name):
    # plausibility=False and range_check=False hand every point to the
    # library as it stands: bit for bit the library's ortula_trans on a
    # context without the tests (EPSG:25832's plain eastings less zone 32's
    # 32000000 m, an exact subtraction).
    keywords, x, y, _ = CASES[name]
    off = ortula.Transformer(plausibility=False, range_check=False, **keywords)
    assert off.plausibility == frozenset() and "plausibility" not in repr(off)
    got = off.transform(x, y, return_status=True)
    expected = list(c_trans(off, x, y)[:2])
    if keywords["to"] == "EPSG:25832":
        expected[0] -= 32000000.0
    assert got[2] == 0 and same_bits(got[:2], expected)


@pytest.mark.parametrize("name", CASES)
def test_every_test_is_on_by_default(name):
    # The defaults are range_check=True and plausibility=True: each mistake
    # is refused, by a plausibility test or by the range boxes (the swapped
    # Stuttgart point lies south of the Gauss-Krueger box: 503).
    keywords, x, y, numbers = CASES[name]
    tr = ortula.Transformer(**keywords)
    assert tr.range_check and tr.plausibility == set(ortula.PLAUSIBILITY_CHECKS)
    status = tr.transform(x, y, errcheck=False, return_status=True)[-1]
    assert status == (503 if name == "easting and northing swapped" else numbers[-1])


def test_refusals_raise_with_the_librarys_sentence():
    tr = ortula.Transformer(from_="EPSG:31467", to="EPSG:25832", plausibility=True,
                            range_check=False)
    with pytest.raises(ortula.OrtulaError) as caught:
        tr.transform(STUTTGART[1], STUTTGART[0])
    error = caught.value
    assert (error.number, error.index) == (609, 0)
    assert error.explanation == (
        "easting 5404559.42, northing 3513282.492 lies at latitude 31.7415, outside the area of "
        "use of DHDN (latitude 47.27 to 55.09, with 1 degree of margin); are easting and "
        "northing swapped?")
    assert error.explanation in str(error) and error.text.startswith("609>")
    again = pickle.loads(pickle.dumps(error))
    assert (again.number, again.index, again.explanation) == (609, 0, error.explanation)
    # The swapped-back point converts, and as without the tests.
    plain = ortula.Transformer(from_="EPSG:31467", to="EPSG:25832")
    assert tr.transform(*STUTTGART) == plain.transform(*STUTTGART)


def test_latitude_first_is_caught():
    tr = ortula.Transformer(from_="EPSG:4326", to="EPSG:25832", plausibility=True)
    with pytest.raises(ortula.OrtulaError, match="latitude 8.68 is outside the area of use of "
                                                 "ETRS89.*longitude and latitude swapped"):
        tr.transform(50.11, 8.68)
    x, y = tr.transform(8.68, 50.11)
    assert abs(x - 477118.926) < 1e-3 and abs(y - 5550910.148) < 1e-3


@pytest.mark.parametrize("inplace, threads", [(False, 1), (True, 1), (True, 2), (False, 2)])
def test_batch_error_explains_the_first_failing_point(inplace, threads):
    # 10000 points, of which 6001 and 9000 have the latitude first. In
    # place, the explanation is of the point as given, although its output
    # (NaN) has overwritten it by then; the points spread over several
    # blocks and threads.
    tr = ortula.Transformer(from_="EPSG:4326", to="EPSG:25832", plausibility=True)
    lon = np.linspace(7.0, 10.0, 10000)
    lat = np.linspace(48.0, 54.0, 10000)
    lon[6001], lat[6001] = 50.25, 7.25
    lon[9000], lat[9000] = 51.5, 8.5
    expected = tr.transform(lon, lat, errcheck=False)
    with pytest.raises(ortula.OrtulaError) as caught:
        tr.transform(lon, lat, inplace=inplace, threads=threads)
    assert (caught.value.number, caught.value.index) == (609, 6001)
    assert "latitude 7.25 is outside" in caught.value.explanation
    if inplace:  # written as with errcheck=False, failing points NaN
        assert same_bits(lon, expected[0]) and same_bits(lat, expected[1])
        assert np.isnan(lon[[6001, 9000]]).all() and not np.isnan(np.delete(lon, [6001, 9000])).any()


def test_errcheck_off_gives_status_and_nan():
    tr = ortula.Transformer(from_="EPSG:4326", to="EPSG:25832", plausibility=True)
    plain = ortula.Transformer(from_="EPSG:4326", to="EPSG:25832")
    lon, lat = np.array([8.68, 50.11, 9.0, 9.0]), np.array([50.11, 8.68, 95.0, 52.0])
    x, y, status = tr.transform(lon, lat, errcheck=False, return_status=True)
    assert status.tolist() == [0, 609, 601, 0]
    assert np.isnan(x[1:3]).all() and np.isnan(y[1:3]).all()
    expected = plain.transform(lon[[0, 3]], lat[[0, 3]])
    assert same_bits(x[[0, 3]], expected[0]) and same_bits(y[[0, 3]], expected[1])


def test_good_points_convert_unchanged_with_every_test_on(rng):
    # Points across Germany: no test refuses them, and the results are
    # those without the tests, bit for bit.
    lon, lat = rng.uniform(6.0, 15.0, 2000), rng.uniform(47.5, 54.8, 2000)
    on = ortula.Transformer(from_="EPSG:4314", to="EPSG:31467", plausibility=True)
    off = ortula.Transformer(from_="EPSG:4314", to="EPSG:31467")
    assert same_bits(on.transform(lon, lat), off.transform(lon, lat))


def test_meritrans_and_distance_take_the_option():
    with pytest.raises(ortula.OrtulaError) as caught:
        ortula.meritrans([3500000.0, 1001.0], [5500000.0, 5500000.0], "gk3", 4,
                         plausibility="strips")
    assert (caught.value.number, caught.value.index) == (605, 1)
    assert "easting 1001 lies more than 400 km" in caught.value.explanation
    assert ortula.meritrans(1001.0, 5500000.0, "gk3", 4)  # off: converted
    with pytest.raises(ortula.OrtulaError, match="latitude 95 is beyond"):
        ortula.distance(9.0, 95.0, 9.0, 50.0, plausibility=True)
    assert ortula.distance(9.0, 95.0, 9.0, 50.0, plausibility=True, errcheck=False,
                           return_status=True)[1] == 601
    assert ortula.distance(9.0, 51.0, 9.0, 50.0, plausibility=True) == ortula.distance(
        9.0, 51.0, 9.0, 50.0)


def test_settings_and_pickling():
    tr = ortula.Transformer(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn",
                            plausibility=["coordinates", "area"])
    assert tr.plausibility == {"coordinates", "area"}
    assert repr(tr).endswith(", plausibility area+coordinates>")
    copy = pickle.loads(pickle.dumps(tr))
    assert copy.plausibility == tr.plausibility
    assert copy.transform(9.0, 95.0, errcheck=False, return_status=True)[2] == 601
    assert ortula.Transformer(from_="geo", to="gk3", plausibility=True).plausibility == set(
        ortula.PLAUSIBILITY_CHECKS)
    with pytest.raises(ValueError, match="unknown plausibility test 'range'"):
        ortula.Transformer(from_="geo", to="gk3", plausibility={"range"})
    with pytest.raises(TypeError, match="plausibility must be True, False or a set"):
        ortula.Transformer(from_="geo", to="gk3", plausibility=7)
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # the option brings no warning of its own
        ortula.Transformer(from_="EPSG:4314", to="EPSG:31467", plausibility=True)
