"""ortula: coordinate conversions of the ortula library for numpy, pandas and Dask.

    >>> import ortula
    >>> tr = ortula.Transformer(from_="geo", to="gk3", ref_in="dhdn", ref_out="dhdn")
    >>> tr.transform(9.0, 50.0)
    (3500000.0, 5540279.542...)

Results are those of the C library libortula (and of the legacy exports of
libortula32) to the last bit. See the README of the package for pandas,
GeoPandas and Dask.
"""

from ._core import (
    CPUS,
    NOT_FINITE,
    THREADS_FROM,
    DatumWarning,
    PLAUSIBILITY_CHECKS,
    OrtulaError,
    Transformer,
    distance,
    error_description,
    error_text,
    meritrans,
    version,
)
from ._names import DATUMS, EPSG, SYSTEMS, Datum, EpsgSystem, datum, epsg_codes
from ._library import path as library_path

__version__ = "4.21"

__all__ = [
    "CPUS",
    "DATUMS",
    "Datum",
    "DatumWarning",
    "EPSG",
    "EpsgSystem",
    "PLAUSIBILITY_CHECKS",
    "SYSTEMS",
    "NOT_FINITE",
    "THREADS_FROM",
    "OrtulaError",
    "Transformer",
    "datum",
    "distance",
    "epsg_codes",
    "error_description",
    "error_text",
    "library_path",
    "meritrans",
    "transform_geoseries",
    "version",
]


def transform_geoseries(transformer, geoseries, **keywords):
    """Converts a GeoPandas GeoSeries of points with a Transformer and
    returns a new GeoSeries of points (same index; the CRS is dropped,
    since ortula's numbers need not match an EPSG definition). Needs
    GeoPandas; keywords go to Transformer.transform."""
    from .geopandas import transform_geoseries as convert

    return convert(transformer, geoseries, **keywords)
