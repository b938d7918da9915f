"""Names, numbers and EPSG codes of systems and datums.

Expected values: the library's own catalogue (ortula_system_by_number,
ortula_datum_by_number, ortula_epsg_at and its parsers, called here through
ctypes: the package keeps no table of its own, so the package, the
converter and the C interface cannot drift apart), and for every EPSG code
and datum the parameters, areas and results of PROJ (Debian's
python3-pyproj), to 1 mm."""

import ctypes
import warnings

import numpy as np
import pytest

import ortula
from ortula import _library as clib
from ortula import _names


def library_epsg_rows():
    """ortula_epsg_at(0, 1, ...) up to its NULL, as the library enumerates them."""
    rows = []
    for index in range(100000):
        pointer = clib.epsg_at(index)
        if not pointer:
            return rows
        rows.append(pointer.contents)
    raise AssertionError("ortula_epsg_at never ends")


def test_epsg_codes_are_the_librarys_enumeration():
    # ortula.EPSG, the converter's --from EPSG:... and `ortula list` are one
    # table: the package's codes are ortula_epsg_at's, in the same order, with
    # the same meaning.
    rows = library_epsg_rows()
    assert ortula.epsg_codes() == [r.code for r in rows] == sorted(r.code for r in rows)
    for r in rows:
        entry = ortula.EPSG[r.code]
        assert (entry.code, entry.name, entry.system, entry.ref, entry.strip) == (
            r.code, r.name.decode(), r.system, r.ref, r.strip)
        assert (entry.south, entry.utm_standard, entry.plain_easting) == (
            bool(r.south), bool(r.plain_easting), bool(r.plain_easting))
        assert entry.axis_order == ("east_north", "north_east")[r.axis_order]
        # and the code the library gives for that system, datum and strip
        assert clib.epsg_code(r.system, r.ref, r.strip, r.south) == r.code


def test_epsg_table_holds_the_known_codes():
    # The codes this package understood before it read the catalogue (a
    # regression pin: none may go missing): German, Austrian and Pulkovo
    # codes, ETRS89 UTM 32N/33N and the 120 WGS 84 UTM zones.
    known = [2166, 2167, 2168, 4178, 4258, 4312, 4314, 4326, 25832, 25833, 31257, 31258, 31259,
             31466, 31467, 31468, 31469]
    known += [32600 + z for z in range(1, 61)] + [32700 + z for z in range(1, 61)]
    assert set(known) <= set(ortula.EPSG)
    e = ortula.EPSG[32733]
    assert (e.system, e.ref, e.strip, e.south, e.utm_standard) == (3, 10, 33, True, True)
    e = ortula.EPSG[31467]
    assert (e.name, e.system, e.ref, e.strip, e.utm_standard) == (
        "DHDN / 3-degree Gauss-Kruger zone 3", 2, 1, 3, False)


def parsed(parser, text, kind):
    out = kind()
    number = parser(text.encode(), ctypes.byref(out))
    return out if number == 0 else number


def test_names_are_the_librarys():
    # Every system and datum name the package lists is one the library's
    # parsers take, with the same number, and every name of the catalogue is
    # listed.
    for name, number in ortula.SYSTEMS.items():
        assert parsed(clib.parse_crs, name, clib.Crs).system == number
    catalogue = {n: r for n in range(1, 6) for r in [clib.system_by_number(n).contents]}
    assert {r.name.decode(): n for n, r in catalogue.items()}.items() <= ortula.SYSTEMS.items()
    for name, number in ortula.DATUMS.items():
        assert parsed(clib.parse_datum, name, ctypes.c_uint16).value == number
    for number in range(1, 12):
        record = clib.datum_by_number(number).contents
        i = 0
        while record.aliases[i] is not None:
            assert ortula.DATUMS[record.aliases[i].decode()] == number
            i += 1
    assert not clib.datum_by_number(12)
    assert {k: ortula.DATUMS[k] for k in ("default", "none", "user")} == {
        "default": 0, "none": 99, "user": 100}


def test_named_constants():
    assert (_names.GEO, _names.GK3, _names.UTM, _names.GK6, _names.BMN) == (1, 2, 3, 4, 5)
    assert (_names.DHDN, _names.KRASSOWSKY, _names.ETRS89, _names.MGI, _names.WGS84) == (
        1, 3, 4, 5, 10)
    assert _names.BMN_STRIPS == {"m28": 1, "m31": 2, "m34": 3}


@pytest.mark.parametrize("text, number", [("GK3", 2), (" Geographic ", 1), ("2", 2), (5, 5),
                                          (31467, 2), ("31467", 2), ("EPSG:4326", 1)])
def test_system_names(text, number):
    assert _names.system_number(text) == number


@pytest.mark.parametrize("text, number", [("ETRS-89", 4), ("WGS_84", 10), ("Clarke 1880", 6),
                                          (None, 0), ("99", 99), (100, 100), ("ED-50", 2),
                                          ("Pulkovo", 3), ("hayford", 2)])
def test_datum_names(text, number):
    assert _names.datum_number(text) == number


def test_bmn_strip_names():
    assert [_names.strip_number(s) for s in ("M28", "m31", "M 34", "3", 33)] == [1, 2, 3, 3, 33]


GEOGRAPHIC_BY_REF = {1: 4314, 3: 4178, 4: 4258, 5: 4312, 10: 4326}


def projected_codes():
    codes = [c for c, e in sorted(ortula.EPSG.items()) if e.system != 1]
    # Of the 120 WGS 84 UTM zones, a sample in both hemispheres.
    return [c for c in codes if not (32600 < c < 32800) or c % 100 in (1, 31, 32, 33, 60)]


@pytest.fixture(scope="module")
def pyproj():
    return pytest.importorskip("pyproj")


@pytest.mark.parametrize("code", sorted(c for c, e in ortula.EPSG.items() if e.system == 1))
def test_geographic_codes_name_the_datums_ellipsoid(code, pyproj):
    entry = ortula.EPSG[code]
    ellipsoid = pyproj.CRS.from_epsg(code).ellipsoid
    datum = ortula.datum(entry.ref)
    assert datum.epsg == code
    assert abs(ellipsoid.semi_major_metre - datum.a) < 1e-3
    assert abs(ellipsoid.semi_minor_metre - datum.b) < 1e-3


@pytest.mark.parametrize("ref", range(1, 12))
def test_datums_agree_with_proj(ref, pyproj):
    # Each datum with an EPSG code: its ellipsoid, and its area of use as
    # EPSG publishes it (pyproj's bounds are west, south, east, north) --
    # except DHDN's east bound: EPSG gives 4314 the former West Germany, the
    # library all of Germany (EPSG area 3339, east to 15.04), where DHDN
    # Gauss-Krueger coordinates are in use. Datums without a code have the
    # whole globe.
    datum = ortula.datum(ref)
    if not datum.epsg:
        assert datum.area == (-180.0, 180.0, -90.0, 90.0)
        return
    crs = pyproj.CRS.from_epsg(datum.epsg)
    assert abs(crs.ellipsoid.semi_major_metre - datum.a) < 1e-3
    assert abs(crs.ellipsoid.semi_minor_metre - datum.b) < 1e-3
    west, south, east, north = crs.area_of_use.bounds
    if datum.name == "dhdn":
        east = 15.04
    assert datum.area == pytest.approx((west, east, south, north), abs=0.005)


def test_datum_records():
    # Display names and ellipsoids: datum 2 is ED50 on International 1924.
    ed50 = ortula.datum("hayford")
    assert (ed50.number, ed50.name, ed50.title, ed50.ellipsoid) == (
        2, "ed50", "ED50", "International 1924 (Hayford)")
    assert ortula.datum(1).aliases == ("dhdn", "bessel")
    for value in (0, 99, 100, 12):
        with pytest.raises(ValueError, match="none of the built-in datums"):
            ortula.datum(value)


@pytest.mark.parametrize("ref", range(1, 12))
def test_datum_record_holds_the_parameters_the_conversions_use(ref):
    # The record's ellipsoid and seven parameters, given back as the user
    # datum (scale as the factor 1 + ppm * 1e-6), make the same datum step
    # into ETRS89 as the built-in datum: to 1e-11 degrees (1 micrometre).
    datum, etrs89 = ortula.datum(ref), ortula.datum("etrs89")
    user = (datum.a, datum.b, etrs89.a, etrs89.b, *datum.translation, *datum.rotation,
            1 + datum.scale_ppm * 1e-6)
    # (The points span Germany and Austria, outside some datums' areas.)
    built_in = ortula.Transformer("geo", "geo", ref_in=ref, ref_out="etrs89", plausibility=False)
    as_user = ortula.Transformer("geo", "geo", ref_in="user", ref_out="user", user_datum=user,
                                 plausibility=False)
    lon, lat = np.array([6.0, 10.0, 16.5]), np.array([47.5, 50.0, 54.0])
    expected, got = built_in.transform(lon, lat), as_user.transform(lon, lat)
    assert np.abs(expected[0] - got[0]).max() < 1e-11 and np.abs(expected[1] - got[1]).max() < 1e-11


def test_datum_warning_names_the_librarys_datums():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        ortula.Transformer(from_="geo", to="utm")
    assert "from DHDN to ED50" in str(caught[0].message)


@pytest.mark.parametrize("code", sorted(ortula.EPSG))
def test_axis_order_is_epsgs(code, pyproj):
    first = pyproj.CRS.from_epsg(code).axis_info[0].direction
    assert ortula.EPSG[code].axis_order == ("north_east" if first == "north" else "east_north")


@pytest.mark.parametrize("code", projected_codes())
def test_projected_codes_agree_with_proj(code, pyproj):
    entry = ortula.EPSG[code]
    geographic = GEOGRAPHIC_BY_REF[entry.ref]
    crs = pyproj.CRS.from_epsg(code)
    params = {p.name: p.value for p in crs.coordinate_operation.params}
    central = params["Longitude of natural origin"]
    lat = -30.0 if entry.south else 48.0
    lon = np.array([central - 1.0, central, central + 0.7])
    lats = np.full(3, lat)
    expected = pyproj.Transformer.from_crs(geographic, code, always_xy=True).transform(lon, lats)
    # (Points on and beside the central meridian, some outside the datum's
    # area: the tests are off; test_pyproj.py has points inside the areas.)
    tr = ortula.Transformer(from_="EPSG:%d" % geographic, to="EPSG:%d" % code, plausibility=False)
    assert tr.system_out == entry.system and tr.ref_in == tr.ref_out == entry.ref
    x, y = tr.transform(lon, lats)
    assert np.abs(x - expected[0]).max() < 1e-3 and np.abs(y - expected[1]).max() < 1e-3
    for i in range(3):  # scalars take the same steps, plain eastings included
        assert tr.transform(float(lon[i]), float(lats[i])) == (x[i], y[i])
    # and back, through EPSG's form of the grid coordinates
    back = ortula.Transformer(from_="EPSG:%d" % code, to="EPSG:%d" % geographic,
                              plausibility=False).transform(x, y)
    assert np.abs(back[0] - lon).max() < 1e-8 and np.abs(back[1] - lats).max() < 1e-8


def test_pyproj_crs_objects_are_accepted(pyproj):
    a = ortula.Transformer(from_=pyproj.CRS("EPSG:4314"), to=pyproj.CRS.from_epsg(31467))
    b = ortula.Transformer(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn", strip=3)
    assert a.transform(8.0, 50.0) == b.transform(8.0, 50.0)


def test_epsg_list_is_in_the_refusal():
    with pytest.raises(ValueError) as caught:
        ortula.Transformer(from_="epsg:2056", to="geo")
    # the converter's short list of ranges, not every code
    assert "known: EPSG:2166-2168, 4178, 4258, 4312, 4314, 4326, 25832-25833, 31257-31259, " \
           "31466-31469, 32601-32660, 32701-32760" in str(caught.value)
    assert len(str(caught.value)) < 250


def test_epsg_spellings():
    for text in ("EPSG:31467", "epsg:31467", "epsg31467", " EPSG: 31467 ", "31467", "E P S G:31467"):
        assert _names.epsg_system(text).code == 31467
    assert _names.epsg_system("gk3") is None and _names.epsg_system(2) is None


def test_bare_epsg_number_is_the_code():
    # As the converter reads --from 31467: the EPSG code, datum and strip
    # included; small numbers that are no EPSG code stay system numbers.
    bare = ortula.Transformer(from_="4314", to="31467")
    named = ortula.Transformer(from_="EPSG:4314", to="EPSG:31467")
    assert (bare.system_in, bare.ref_in, bare.system_out, bare.ref_out, bare.strip) == (
        1, 1, 2, 1, 3)
    assert bare.transform(8.0, 50.0) == named.transform(8.0, 50.0)
    with pytest.raises(ValueError, match="contradicts"):
        ortula.Transformer(from_="31467", to="geo", ref_in="wgs84")
