"""Names, numbers and EPSG codes of systems and datums.

Expected values: the converter's own name tables (parsed from
tools/option_values.cpp, so the two cannot drift apart), and for every EPSG
code the projection parameters and results of PROJ (Debian's
python3-pyproj) on the same datum, to 1 mm."""

import os
import re

import numpy as np
import pytest

import ortula
from ortula import _names

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")


def converter_table(name):
    source = open(os.path.join(TOOLS, "option_values.cpp"), encoding="utf-8").read()
    body = re.search(r"NamedNumber %s\[\] = \{(.*?)\};" % name, source, re.S).group(1)
    return {k: int(v) for k, v in re.findall(r'\{"([^"]+)",\s*(\d+)\}', body)}


def test_names_are_the_converters():
    assert ortula.SYSTEMS == converter_table("coordinate_system_table")
    assert ortula.DATUMS == converter_table("reference_system_table")


@pytest.mark.parametrize("text, number", [("GK3", 2), (" Geographic ", 1), ("2", 2), (5, 5),
                                          (0xFFFF, 0xFFFF)])
def test_system_names(text, number):
    assert _names.system_number(text) == number


@pytest.mark.parametrize("text, number", [("ETRS-89", 4), ("WGS_84", 10), ("Clarke 1880", 6),
                                          (None, 0), ("99", 99), (100, 100)])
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
    # The library's ellipsoids of references 1, 3, 4, 5 and 10: Bessel 1841,
    # Krassowsky 1940, GRS 80, Bessel 1841, WGS 84.
    axes = {1: (6377397.155, 6356078.9628), 3: (6378245.0, 6356863.0188),
            4: (6378137.0, 6356752.31414), 5: (6377397.155, 6356078.9628),
            10: (6378137.0, 6356752.314245)}[entry.ref]
    assert abs(ellipsoid.semi_major_metre - axes[0]) < 1e-3
    assert abs(ellipsoid.semi_minor_metre - axes[1]) < 1e-3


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
    tr = ortula.Transformer(from_="EPSG:%d" % geographic, to="EPSG:%d" % code)
    assert tr.system_out == entry.system and tr.ref_in == tr.ref_out == entry.ref
    x, y = tr.transform(lon, lats)
    assert np.abs(x - expected[0]).max() < 1e-3 and np.abs(y - expected[1]).max() < 1e-3
    for i in range(3):  # scalars take the same steps, plain eastings included
        assert tr.transform(float(lon[i]), float(lats[i])) == (x[i], y[i])
    # and back, through EPSG's form of the grid coordinates
    back = ortula.Transformer(from_="EPSG:%d" % code, to="EPSG:%d" % geographic).transform(x, y)
    assert np.abs(back[0] - lon).max() < 1e-8 and np.abs(back[1] - lats).max() < 1e-8


def test_pyproj_crs_objects_are_accepted(pyproj):
    a = ortula.Transformer(from_=pyproj.CRS("EPSG:4314"), to=pyproj.CRS.from_epsg(31467))
    b = ortula.Transformer(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn", strip=3)
    assert a.transform(8.0, 50.0) == b.transform(8.0, 50.0)


def test_epsg_list_is_in_the_refusal():
    with pytest.raises(ValueError) as caught:
        ortula.Transformer(from_="epsg:2056", to="geo")
    assert all(str(c) in str(caught.value) for c in (4314, 31467, 25832, 31259))


def test_epsg_codes_are_the_converters():
    # The converter's catalogue (tools/crs_catalogue.cpp) lists its codes as
    # {code, system, ref, strip, south, name} rows and adds the 120 WGS 84
    # UTM zones in a loop; the package's table must hold exactly the same.
    path = os.path.join(TOOLS, "crs_catalogue.cpp")
    if not os.path.exists(path):
        pytest.skip("the converter has no EPSG catalogue in this tree")
    source = open(path, encoding="utf-8").read()
    systems = {"ORTULA_GEOGRAPHIC": 1, "ORTULA_GK3": 2, "ORTULA_UTM": 3, "ORTULA_GK6": 4,
               "ORTULA_BMN": 5}
    rows = re.findall(r'\{(\d+), (ORTULA_\w+), (\d+), (\d+), (true|false), "[^"]*"\}', source)
    assert rows
    converter = {int(c): (systems[s], int(r), int(z), south == "true") for c, s, r, z, south in rows}
    assert "32600 + zone" in source and "32700 + zone" in source
    for zone in range(1, 61):
        converter[32600 + zone] = (3, 10, zone, False)
        converter[32700 + zone] = (3, 10, zone, True)
    ours = {c: (e.system, e.ref, e.strip, e.south) for c, e in ortula.EPSG.items()}
    assert ours == converter


def test_epsg_spellings():
    for text in ("EPSG:31467", "epsg:31467", "epsg31467", " EPSG: 31467 "):
        assert _names.epsg_system(text).code == 31467
