"""Coordinate systems, datums and EPSG codes by name, from the library's catalogue.

The package keeps no table of names or codes of its own: at import it reads
the library's catalogue (ortula_system_by_number, ortula_datum_by_number,
ortula_strip_info, ortula_epsg_at), and it looks names up with the library's
own parsers (ortula_parse_crs, ortula_parse_datum, ortula_parse_strip). The
package, the converter and the C interface therefore understand the same
names and the same EPSG codes.
"""

import collections
import ctypes
import numbers

from . import _library as _c


def _text(raw):
    return raw.decode("utf-8") if raw is not None else ""


def _records(by_number):
    """The catalogue's records 1, 2, ... up to the first NULL."""
    records = []
    number = 1
    while number <= 0xFFFF:
        pointer = by_number(number)
        if not pointer:
            break
        records.append(pointer.contents)
        number += 1
    return records


_SYSTEM_RECORDS = {r.number: r for r in _records(_c.system_by_number)}
_DATUM_RECORDS = {r.number: r for r in _records(_c.datum_by_number)}


def _aliases(record):
    names = []
    i = 0
    while record.aliases[i] is not None:
        names.append(_text(record.aliases[i]))
        i += 1
    return names


def _parse(parser, text, out):
    """Runs one of the library's name parsers; False for a text it cannot
    take (unknown, or not encodable as a C string)."""
    if "\0" in text:
        return False
    try:
        raw = text.strip().encode("utf-8")
    except UnicodeEncodeError:
        return False
    return parser(raw, out) == 0


def _parsed_datum(text):
    ref = ctypes.c_uint16()
    return ref.value if _parse(_c.parse_datum, text, ctypes.byref(ref)) else None


# Coordinate systems (the converter's --from/--to names): the catalogue's
# short names, and "geographic", the long name ortula_parse_crs also takes
# for geo.
SYSTEMS = {}
for _record in _SYSTEM_RECORDS.values():
    SYSTEMS[_text(_record.name)] = _record.number
    if _record.name == b"geo":
        SYSTEMS["geographic"] = _record.number

# Reference systems (datums) by every name ortula_parse_datum takes
# (--ref-in/--ref-out): the datums' names and aliases, and the special
# numbers 0 (the system's default), 99 (no datum step), 100 (user datum).
DATUMS = {"default": _parsed_datum("default")}
for _record in _DATUM_RECORDS.values():
    for _name in _aliases(_record):
        DATUMS[_name] = _record.number
DATUMS["none"] = _parsed_datum("none")
DATUMS["user"] = _parsed_datum("user")
del _record, _name


def _bmn_strips():
    bmn = _SYSTEM_RECORDS[SYSTEMS["bmn"]]
    strips = {}
    for number in range(bmn.first_strip, bmn.last_strip + 1):
        info = _c.Strip()
        if _c.strip_info(bmn.number, number, ctypes.byref(info)) == 0:
            strips[_text(info.name).lower()] = number
    return strips


# BMN strips by their meridian (M28 = 10°20', M31 = 13°20', M34 = 16°20').
BMN_STRIPS = _bmn_strips()

GEO, GK3, UTM, GK6, BMN = (SYSTEMS[n] for n in ("geo", "gk3", "utm", "gk6", "bmn"))
DHDN, KRASSOWSKY, ETRS89, MGI, WGS84 = (
    DATUMS[n] for n in ("dhdn", "krassowsky", "etrs89", "mgi", "wgs84")
)


def default_ref(system):
    """The datum a reference number 0 stands for in `system` (0 for a
    number that is no coordinate system)."""
    record = _SYSTEM_RECORDS.get(system)
    return record.default_ref if record is not None else 0


def datum_title(ref):
    """The library's display name of datum `ref` ("DHDN", "ED50"), or
    "datum N" for numbers without a record."""
    record = _DATUM_RECORDS.get(ref)
    return _text(record.title) if record is not None else "datum %d" % ref


Datum = collections.namedtuple(
    "Datum",
    "number name aliases title ellipsoid a b translation rotation scale_ppm epsg area",
)
Datum.__doc__ = """A built-in datum as the library describes it: its number, short name,
every name it is known by, display title ("ED50"), ellipsoid name and
semi-axes a, b in metres; the seven parameters into the common frame of
ETRS89 and WGS 84 (translation in metres, rotation in arc seconds,
coordinate-frame convention, scale correction in ppm); the EPSG code of
the geographic system on it (0 where none); its area of use in degrees as
(west, east, south, north)."""


def datum(value):
    """The library's record of a built-in datum (1 to 11), by name or number."""
    number = datum_number(value)
    record = _DATUM_RECORDS.get(number)
    if record is None:
        raise ValueError(
            "datum %r (%d) is none of the built-in datums %d to %d"
            % (value, number, min(_DATUM_RECORDS), max(_DATUM_RECORDS))
        )
    return Datum(
        record.number,
        _text(record.name),
        tuple(_aliases(record)),
        _text(record.title),
        _text(record.ellipsoid),
        record.a,
        record.b,
        tuple(record.translation),
        tuple(record.rotation),
        record.scale_ppm,
        record.epsg,
        (record.west, record.east, record.south, record.north),
    )


class EpsgSystem:
    """What an EPSG code stands for: a coordinate system, a datum and a strip.

    ``utm_standard`` (also ``plain_easting``) marks the UTM codes whose
    eastings are plain (500000 at the central meridian, no zone in the
    millions) and whose southern northings carry a false northing of
    10,000,000 m; ``south`` marks those southern zones. The library's own
    grid form carries the zone in the millions and has no false northing;
    the Transformer converts between the two for these codes.
    ``axis_order`` is EPSG's order of the axes, "east_north" or
    "north_east"; the package always takes and gives easting (longitude)
    first, whatever EPSG's order.
    """

    __slots__ = ("code", "name", "system", "ref", "strip", "utm_standard", "south", "axis_order")

    def __init__(self, code, name, system, ref, strip=0, utm_standard=False, south=False,
                 axis_order="east_north"):
        self.code = code
        self.name = name
        self.system = system
        self.ref = ref
        self.strip = strip
        self.utm_standard = utm_standard
        self.south = south
        self.axis_order = axis_order

    @property
    def plain_easting(self):
        return self.utm_standard

    def __repr__(self):
        return "EpsgSystem(EPSG:%d %s)" % (self.code, self.name)


_AXIS_ORDERS = ("east_north", "north_east")  # ORTULA_AXIS_EAST_NORTH, ORTULA_AXIS_NORTH_EAST


def _epsg_entry(row):
    return EpsgSystem(row.code, _text(row.name), row.system, row.ref, row.strip,
                      bool(row.plain_easting), bool(row.south),
                      _AXIS_ORDERS[row.axis_order] if 0 <= row.axis_order < 2 else str(row.axis_order))


def _epsg_table():
    table = {}
    index = 0
    while True:
        pointer = _c.epsg_at(index)
        if not pointer:
            return table
        table[pointer.contents.code] = _epsg_entry(pointer.contents)
        index += 1


# The EPSG codes that map exactly onto a system, a datum and a strip: the
# library's catalogue, the same codes as the converter's --from/--to EPSG:nnnnn.
EPSG = _epsg_table()


def epsg_codes():
    """The EPSG codes understood, as a sorted list of integers."""
    return sorted(EPSG)


def _normalised(text):
    return "".join(c for c in text.lower() if c not in " -_\t")


def _number(value, what):
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError("%s must be a name or a whole number, got %r" % (what, value))
    if not 0 <= value <= 0xFFFF:
        raise ValueError("%s %d is outside 0 to 65535" % (what, value))
    return int(value)


def _code_ranges():
    """The catalogue's codes as the converter lists them: runs of
    consecutive codes as first-last ("2166-2168, 4178, ...")."""
    runs = []
    for code in epsg_codes():
        if runs and code == runs[-1][1] + 1:
            runs[-1][1] = code
        else:
            runs.append([code, code])
    return ", ".join("%d" % a if a == b else "%d-%d" % (a, b) for a, b in runs)


def known_codes_text():
    """The short list of every code understood: "EPSG:2166-2168, 4178, ..."."""
    return "EPSG:" + _code_ranges()


def _unknown_epsg(code):
    return ValueError(
        "EPSG:%d does not map onto a system of ortula; known: %s (ortula.EPSG lists them)"
        % (code, known_codes_text())
    )


def _unknown_number(number):
    return ValueError(
        "%d is neither a coordinate system number (1 to 5) nor an EPSG code of ortula; "
        "EPSG codes known: %s" % (number, known_codes_text())
    )


def _refused_epsg_text(value):
    """The ValueError for a text that starts like an EPSG code but names
    none of the catalogue, or None for any other text."""
    name = _normalised(value)
    if not name.startswith("epsg"):
        return None
    digits = name[4:]
    if digits.startswith(":"):
        digits = digits[1:]
    if digits.isascii() and digits.isdigit():
        return _unknown_epsg(int(digits))
    return ValueError("%r is not an EPSG code of the form 'EPSG:31467'" % (value,))


def _known_systems():
    return "%s, or an EPSG code (%s)" % (
        ", ".join("%s=%d" % item for item in SYSTEMS.items()), known_codes_text())


def _system_or_code(number):
    """An integer: an EPSG code of the catalogue, or a system number 1 to 5."""
    entry = EPSG.get(number)
    if entry is not None:
        return entry.system, entry
    if number in _SYSTEM_RECORDS:
        return number, None
    raise _unknown_number(number)


def crs(value):
    """(system number, EpsgSystem or None) for a system name ('gk3'), a
    system number 1 to 5, an EPSG code (31467, 'EPSG:31467', 'epsg31467',
    or the bare '31467') or an object with ``to_epsg()`` (a pyproj CRS).
    Any other number is refused with the codes known."""
    if isinstance(value, str):
        found = _c.Crs()
        if _parse(_c.parse_crs, value, ctypes.byref(found)):
            if found.epsg:
                entry = EPSG[found.epsg]
                return entry.system, entry
            if found.system in _SYSTEM_RECORDS:
                return found.system, None
            raise _unknown_number(found.system)
        refused = _refused_epsg_text(value)
        if refused is not None:
            raise refused
        stripped = value.strip()
        if stripped.isascii() and stripped.isdigit():
            raise _unknown_number(int(stripped))
        raise ValueError("unknown coordinate system %r; known: %s" % (value, _known_systems()))
    if hasattr(value, "to_epsg") and callable(value.to_epsg):
        code = value.to_epsg()
        if code is None:
            raise ValueError("%r has no EPSG code" % (value,))
        if code not in EPSG:
            raise _unknown_epsg(code)
        return EPSG[code].system, EPSG[code]
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError("coordinate system must be a name, a number or an EPSG code, got %r"
                        % (value,))
    return _system_or_code(int(value))


def epsg_system(value):
    """The EpsgSystem for 'EPSG:nnnn' (also 'epsgnnnn' and the bare code,
    as the converter reads them) or an object with ``to_epsg()`` (a pyproj
    CRS), or None when the value is a coordinate system of another kind."""
    try:
        return crs(value)[1]
    except TypeError:
        return None


def system_number(value):
    """A coordinate system by name ('gk3'), number (2) or EPSG code."""
    return crs(value)[0]


def datum_number(value):
    """A reference system by name ('etrs89') or number (4); None means 0."""
    if value is None:
        return 0
    if isinstance(value, str):
        number = _parsed_datum(value)
        if number is None:
            names = ", ".join("%s=%d" % item for item in DATUMS.items())
            raise ValueError("unknown datum %r; known: %s, or a number" % (value, names))
        return number
    return _number(value, "datum")


def strip_number(value):
    """A strip or zone number, or a BMN meridian name ('M31')."""
    if isinstance(value, str):
        strip = ctypes.c_uint16()
        if not _parse(_c.parse_strip, value, ctypes.byref(strip)):
            raise ValueError(
                "unknown strip %r; a number, or %s for BMN"
                % (value, ", ".join(n.upper() for n in BMN_STRIPS))
            )
        return strip.value
    return _number(value, "strip")
