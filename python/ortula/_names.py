"""Coordinate systems, datums and EPSG codes by name, as the ``ortula``
converter spells them.

Every table of names the package understands is in this file.
"""

import numbers

# Coordinate systems (the converter's --from/--to names).
SYSTEMS = {
    "geo": 1,
    "geographic": 1,
    "gk3": 2,
    "utm": 3,
    "gk6": 4,
    "bmn": 5,
}

# Reference systems (datums) by datum or ellipsoid name (--ref-in/--ref-out).
DATUMS = {
    "default": 0,
    "dhdn": 1,
    "bessel": 1,
    "hayford": 2,
    "intl1924": 2,
    "krassowsky": 3,
    "krasovsky": 3,
    "etrs89": 4,
    "grs80": 4,
    "mgi": 5,
    "clarke": 6,
    "clarke1880": 6,
    "wgs84": 10,
    "wgs72": 11,
    "none": 99,
    "user": 100,
}

# BMN strips by their meridian (M28 = 10°20', M31 = 13°20', M34 = 16°20').
BMN_STRIPS = {"m28": 1, "m31": 2, "m34": 3}

GEO, GK3, UTM, BMN = 1, 2, 3, 5
DHDN, KRASSOWSKY, ETRS89, MGI, WGS84 = 1, 3, 4, 5, 10


class EpsgSystem:
    """What an EPSG code stands for: a coordinate system, a datum and a strip.

    ``utm_standard`` marks the UTM codes whose eastings are plain (500000 at
    the central meridian, no zone in the millions) and whose southern
    northings carry a false northing of 10,000,000 m; ``south`` marks those
    southern zones. The library's own grid form carries the zone in the
    millions and has no false northing; the Transformer converts between the
    two for these codes.
    """

    __slots__ = ("code", "name", "system", "ref", "strip", "utm_standard", "south")

    def __init__(self, code, name, system, ref, strip=0, utm_standard=False, south=False):
        self.code = code
        self.name = name
        self.system = system
        self.ref = ref
        self.strip = strip
        self.utm_standard = utm_standard
        self.south = south

    def __repr__(self):
        return "EpsgSystem(EPSG:%d %s)" % (self.code, self.name)


def _epsg_table():
    rows = [
        (4314, "DHDN", GEO, DHDN, 0),
        (31466, "DHDN / 3-degree Gauss-Kruger zone 2", GK3, DHDN, 2),
        (31467, "DHDN / 3-degree Gauss-Kruger zone 3", GK3, DHDN, 3),
        (31468, "DHDN / 3-degree Gauss-Kruger zone 4", GK3, DHDN, 4),
        (31469, "DHDN / 3-degree Gauss-Kruger zone 5", GK3, DHDN, 5),
        (4258, "ETRS89", GEO, ETRS89, 0),
        (4326, "WGS 84", GEO, WGS84, 0),
        (4312, "MGI", GEO, MGI, 0),
        (31257, "MGI / Austria GK M28", BMN, MGI, 1),
        (31258, "MGI / Austria GK M31", BMN, MGI, 2),
        (31259, "MGI / Austria GK M34", BMN, MGI, 3),
        (4178, "Pulkovo 1942(83)", GEO, KRASSOWSKY, 0),
        (2166, "Pulkovo 1942(83) / Gauss Kruger zone 3", GK3, KRASSOWSKY, 3),
        (2167, "Pulkovo 1942(83) / Gauss Kruger zone 4", GK3, KRASSOWSKY, 4),
        (2168, "Pulkovo 1942(83) / Gauss Kruger zone 5", GK3, KRASSOWSKY, 5),
    ]
    table = {code: EpsgSystem(code, name, system, ref, strip) for code, name, system, ref, strip in rows}
    for zone in (32, 33):
        code = 25800 + zone
        table[code] = EpsgSystem(code, "ETRS89 / UTM zone %dN" % zone, UTM, ETRS89, zone, True)
    for zone in range(1, 61):
        table[32600 + zone] = EpsgSystem(
            32600 + zone, "WGS 84 / UTM zone %dN" % zone, UTM, WGS84, zone, True
        )
        table[32700 + zone] = EpsgSystem(
            32700 + zone, "WGS 84 / UTM zone %dS" % zone, UTM, WGS84, zone, True, True
        )
    return table


# The EPSG codes that map exactly onto a system, a datum and a strip: the
# same codes as the converter's --from/--to EPSG:nnnnn.
EPSG = _epsg_table()


def epsg_codes():
    """The EPSG codes understood, as a sorted list of integers."""
    return sorted(EPSG)


def _normalised(text):
    return "".join(c for c in text.lower() if c not in " -_")


def _number(value, what):
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError("%s must be a name or a whole number, got %r" % (what, value))
    if not 0 <= value <= 0xFFFF:
        raise ValueError("%s %d is outside 0 to 65535" % (what, value))
    return int(value)


def epsg_system(value):
    """The EpsgSystem for 'EPSG:nnnn' (also 'epsgnnnn', as the converter
    reads it) or an object with ``to_epsg()`` (a pyproj CRS), or None when
    the value is neither."""
    code = None
    if isinstance(value, str):
        text = value.strip().lower()
        if not text.startswith("epsg"):
            return None
        digits = text[4:].lstrip(":").strip()
        if not digits.isdigit():
            raise ValueError("%r is not an EPSG code of the form 'EPSG:31467'" % (value,))
        code = int(digits)
    elif hasattr(value, "to_epsg") and callable(value.to_epsg):
        code = value.to_epsg()
        if code is None:
            raise ValueError("%r has no EPSG code" % (value,))
    else:
        return None
    try:
        return EPSG[code]
    except KeyError:
        raise ValueError(
            "EPSG:%d does not map onto one of ortula's systems; the codes understood are %s"
            % (code, ", ".join(str(c) for c in epsg_codes()))
        ) from None


def _lookup(value, table, what):
    if isinstance(value, str):
        text = value.strip()
        if text.isdigit():
            return _number(int(text), what)
        try:
            return table[_normalised(text)]
        except KeyError:
            names = ", ".join("%s=%d" % item for item in table.items())
            raise ValueError("unknown %s %r; known: %s, or a number" % (what, value, names)) from None
    return _number(value, what)


def system_number(value):
    """A coordinate system by name ('gk3') or number (2)."""
    return _lookup(value, SYSTEMS, "coordinate system")


def datum_number(value):
    """A reference system by name ('etrs89') or number (4); None means 0."""
    if value is None:
        return 0
    return _lookup(value, DATUMS, "datum")


def strip_number(value):
    """A strip or zone number, or a BMN meridian name ('M31')."""
    if isinstance(value, str):
        key = _normalised(value)
        if key in BMN_STRIPS:
            return BMN_STRIPS[key]
        if key.isdigit():
            return _number(int(key), "strip")
        raise ValueError("unknown strip %r; a number, or M28, M31, M34 for BMN" % (value,))
    return _number(value, "strip")
