"""What goes in comes out in the same kind and with the same bits, whatever
the layout: scalars, lists, tuples, numpy arrays of any strides, dtypes and
dimensions, pandas Series and other __array__ objects, and in place.

Expected values: the same points as one contiguous float64 array through
the same Transformer (itself checked against the C library in
test_bit_identity.py)."""

import numpy as np
import pandas as pd
import pytest

import ortula
from conftest import geographic_points, same_bits


@pytest.fixture(scope="module")
def tr():
    # The points reach beyond DHDN's area and the range boxes; these tests
    # are about layouts, so the library's tests are off.
    return ortula.Transformer(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn",
                              range_check=False, plausibility=False)


@pytest.fixture(scope="module")
def points(rng):
    lon, lat = geographic_points(rng, 1000)
    return np.clip(lon, 5.5, 17.5), np.clip(lat, 46, 55.5)


def test_documented_point(tr):
    # 9 E, 50 N on DHDN to Gauss-Krueger strip 3: the README example of the
    # C library, 3500000.000 5540279.542 (to the millimetre).
    x, y = tr.transform(9.0, 50.0)
    assert type(x) is float and type(y) is float
    assert x == 3500000.0 and abs(y - 5540279.542) < 0.0005


def test_scalars_equal_arrays(tr, points):
    lon, lat = points
    xa, ya = tr.transform(lon, lat)
    for i in range(0, lon.size, 37):
        for a, b in ((float(lon[i]), float(lat[i])), (lon[i], lat[i]), (np.float32(lon[i]), lat[i])):
            xs, ys = tr.transform(a, b)
            if type(a) is np.float32:
                xs2, ys2 = tr.transform(float(np.float32(lon[i])), float(lat[i]))
                assert (xs, ys) == (xs2, ys2)
            else:
                assert same_bits([xs, ys], [xa[i], ya[i]])
    assert tr.transform(9, 50) == tr.transform(9.0, 50.0)


@pytest.mark.parametrize("kind", ["list", "tuple", "series", "array_like", "2d", "fortran", "0d"])
def test_kinds_round_trip(tr, points, kind):
    lon, lat = (v[:12] for v in points)
    ex, ey = tr.transform(lon, lat)

    class ArrayLike:
        def __init__(self, values):
            self.values = values

        def __array__(self, dtype=None):
            return np.asarray(self.values, dtype=dtype)

    if kind == "list":
        x, y = tr.transform(lon.tolist(), lat.tolist())
        assert type(x) is list and same_bits(x, ex) and same_bits(y, ey)
    elif kind == "tuple":
        x, y = tr.transform(tuple(lon), tuple(lat))
        assert type(x) is tuple and same_bits(x, ex)
    elif kind == "series":
        index = pd.Index(list("abcdefghijkl"))
        x, y = tr.transform(pd.Series(lon, index=index, name="lon"), pd.Series(lat, index=index))
        # named after the output axes, not after the input Series
        assert isinstance(x, pd.Series) and x.index.equals(index) and x.name == "east"
        assert y.name == "north"
        assert same_bits(x.to_numpy(), ex) and same_bits(y.to_numpy(), ey)
    elif kind == "array_like":
        x, y = tr.transform(ArrayLike(lon), ArrayLike(lat))
        assert isinstance(x, np.ndarray) and same_bits(x, ex)
    elif kind == "2d":
        x, y = tr.transform(lon.reshape(3, 4), lat.reshape(3, 4))
        assert x.shape == (3, 4) and same_bits(x.ravel(), ex) and same_bits(y.ravel(), ey)
    elif kind == "fortran":
        x, y = tr.transform(np.asfortranarray(lon.reshape(3, 4)), np.asfortranarray(lat.reshape(3, 4)))
        assert same_bits(x, ex.reshape(3, 4)) and same_bits(y, ey.reshape(3, 4))
    elif kind == "0d":
        x, y = tr.transform(np.array(lon[0]), np.array(lat[0]))
        assert same_bits([x, y], [ex[0], ey[0]])


STRIDE_CASES = ["interleaved", "reversed", "every_third", "float32", "int64", "big_endian",
                "unaligned", "broadcast_scalar", "dataframe_columns"]


@pytest.mark.parametrize("layout", STRIDE_CASES)
def test_strides_and_dtypes(tr, points, layout):
    lon, lat = points
    if layout == "interleaved":
        xy = np.column_stack([lon, lat])
        x, y = xy[:, 0], xy[:, 1]
    elif layout == "reversed":
        x, y = lon[::-1], lat[::-1]
        lon, lat = lon[::-1].copy(), lat[::-1].copy()
    elif layout == "every_third":
        big = np.repeat(np.column_stack([lon, lat]), 3, axis=0)
        x, y = big[::3, 0], big[::3, 1]
    elif layout == "float32":
        x, y = lon.astype(np.float32), lat.astype(np.float32)
        lon, lat = x.astype(np.float64), y.astype(np.float64)
    elif layout == "int64":
        x, y = np.arange(6, 16), np.arange(46, 56)
        lon, lat = x.astype(float), y.astype(float)
    elif layout == "big_endian":
        x, y = lon.astype(">f8"), lat.astype(">f8")
    elif layout == "unaligned":
        raw = np.zeros(lon.size * 16 + 1, np.uint8)
        rec = raw[1:].view(np.dtype([("x", "<f8"), ("y", "<f8")]))
        rec["x"], rec["y"] = lon, lat
        x, y = rec["x"], rec["y"]
        assert not x.flags.aligned
    elif layout == "broadcast_scalar":
        x, y = 9.5, lat
        lon = np.full(lat.size, 9.5)
    elif layout == "dataframe_columns":
        df = pd.DataFrame({"lon": lon, "lat": lat, "name": ["p"] * lon.size})
        x, y = df["lon"], df["lat"]
    ex, ey = tr.transform(np.ascontiguousarray(lon), np.ascontiguousarray(lat))
    for threads in (1, 3):
        rx, ry = tr.transform(x, y, threads=threads)
        assert same_bits(np.asarray(rx), ex) and same_bits(np.asarray(ry), ey)


@pytest.mark.parametrize("layout", ["contiguous", "interleaved", "reversed", "2d_strided"])
def test_inplace(tr, points, layout):
    lon, lat = points
    ex, ey = tr.transform(lon, lat)
    if layout == "contiguous":
        x, y = lon.copy(), lat.copy()
    elif layout == "interleaved":
        xy = np.column_stack([lon, lat])
        x, y = xy[:, 0], xy[:, 1]
    elif layout == "reversed":
        x, y = lon[::-1].copy()[::-1], lat[::-1].copy()[::-1]
    else:
        x = np.zeros((20, 100))[:, ::2]
        y = np.zeros((20, 100))[:, ::2]
        x[...] = lon.reshape(20, 50)
        y[...] = lat.reshape(20, 50)
    rx, ry = tr.transform(x, y, inplace=True, threads=2)
    assert rx is x and ry is y
    assert same_bits(x.reshape(-1), ex) and same_bits(y.reshape(-1), ey)
    if layout == "interleaved":
        assert same_bits(xy.ravel()[::2], ex)


def test_empty_inputs(tr):
    x, y = tr.transform([], [])
    assert x == [] and y == []
    x, y = tr.transform(np.empty(0), np.empty(0))
    assert x.shape == (0,)


def test_meritrans_and_distance_kinds():
    # meritrans of the strip-3 point 3500000 5540279.542 into strip 4 and
    # back (the projection series close to about 5 mm, 3 degrees off the central
    # meridian), and distance of one degree of latitude on Bessel (about 111 km).
    x, y = ortula.meritrans(3500000.0, 5540279.542, "gk3", 4)
    xs, ys = ortula.meritrans([3500000.0], [5540279.542], "gk3", 4)
    assert [x] == xs and [y] == ys and 4e6 < x < 5e6
    back = ortula.meritrans(x, y, "gk3", 3)
    assert abs(back[0] - 3500000.0) < 5e-3 and abs(back[1] - 5540279.542) < 5e-3
    d = ortula.distance(9.0, 50.0, 9.0, 51.0)
    assert type(d) is float and 110000 < d < 112000
    ds = ortula.distance(pd.Series([9.0, 10.0]), 50.0, 9.0, 51.0)
    assert isinstance(ds, pd.Series) and ds.iloc[0] == d


def test_geoseries_of_points(tr, points):
    geopandas = pytest.importorskip("geopandas")
    shapely_geometry = pytest.importorskip("shapely.geometry")
    lon, lat = (v[:50] for v in points)
    series = geopandas.GeoSeries(geopandas.points_from_xy(lon, lat), index=range(100, 150),
                                 crs="EPSG:4314", name="where")
    result = ortula.transform_geoseries(tr, series, crs="EPSG:31467")
    ex, ey = tr.transform(lon, lat)
    assert isinstance(result, geopandas.GeoSeries) and result.crs == "EPSG:31467"
    assert result.index.equals(series.index) and result.name == "where"
    assert same_bits(result.x.to_numpy(), ex) and same_bits(result.y.to_numpy(), ey)
    mixed = geopandas.GeoSeries([shapely_geometry.Point(9, 50),
                                 shapely_geometry.LineString([(9, 50), (10, 51)])])
    with pytest.raises(TypeError, match="geometry 1 is LineString"):
        ortula.transform_geoseries(tr, mixed)
    with pytest.raises(TypeError, match="GeoSeries"):
        ortula.transform_geoseries(tr, [1, 2])


def test_pandas_one_liner_of_the_readme(tr, points):
    # The README's line on a frame whose index is neither 0..n-1 nor sorted
    # (a filtered, shuffled frame): the results land on their own rows.
    lon, lat = points
    df = pd.DataFrame({"lon": lon, "lat": lat, "name": ["p%d" % i for i in range(lon.size)]})
    df = df.iloc[::-3]
    df["east"], df["north"] = tr.transform(df["lon"], df["lat"])
    ex, ey = tr.transform(df["lon"].to_numpy(), df["lat"].to_numpy())
    assert same_bits(df["east"].to_numpy(), ex) and same_bits(df["north"].to_numpy(), ey)
    assert list(df.columns) == ["lon", "lat", "name", "east", "north"]
