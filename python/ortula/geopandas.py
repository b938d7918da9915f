"""Optional GeoPandas support: a GeoSeries of points through a Transformer."""

import numpy as np


def transform_geoseries(transformer, geoseries, crs=None, **keywords):
    """A GeoSeries of points converted by `transformer`.

    Every geometry must be a Point (others raise TypeError). The result has
    the same index and name, and the CRS given as `crs` (None by default:
    the library's grid numbers carry the strip in the easting's millions,
    so they match an EPSG definition only where ortula.EPSG says so).
    Keywords (errcheck, threads, ...) go to Transformer.transform.
    """
    try:
        import geopandas
    except ImportError as error:  # pragma: no cover - depends on the machine
        raise ImportError("ortula.transform_geoseries needs GeoPandas (python3-geopandas)") from error
    if not isinstance(geoseries, geopandas.GeoSeries):
        raise TypeError("expected a geopandas.GeoSeries, got %s" % type(geoseries).__name__)
    kinds = np.asarray(geoseries.geom_type)
    bad = np.flatnonzero(kinds != "Point")
    if bad.size:
        raise TypeError("geometry %d is %s, not a Point" % (bad[0], kinds[bad[0]]))
    x, y = transformer.transform(np.asarray(geoseries.x), np.asarray(geoseries.y), **keywords)[:2]
    return geopandas.GeoSeries(geopandas.points_from_xy(x, y), index=geoseries.index,
                               name=geoseries.name, crs=crs)
