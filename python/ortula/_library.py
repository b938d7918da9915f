"""Loading libortula.so.1 (ortula.dll on Windows) and declaring its C functions for ctypes.

On Linux and other POSIX systems the library is looked for, in this order:

1. the file named by the environment variable ``ORTULA_LIBRARY``;
2. a copy inside this package (what ``pip install`` puts there);
3. the library directory of the prefix the package was installed into by
   CMake (recorded in ``_install_paths.py`` at install time);
4. the dynamic loader's own search (``LD_LIBRARY_PATH``, ``ldconfig``).

On Windows ``ortula.dll`` is looked for:

1. beside this package's files (the DLL copied into the ``ortula`` folder);
2. as the file named by ``ORTULA_LIBRARY``;
3. by the DLL search path: the directories Windows searches for a program's
   DLLs and those added with ``os.add_dll_directory``, then the directories
   of ``PATH`` (which Python 3.8 and later leave out of the first search).

ctypes releases the GIL for the duration of every foreign call made through
a ``CDLL``, so the batch calls below run in parallel with other Python
threads.
"""

import ctypes
import ctypes.util
import os

SONAME = "libortula.so.1"
DLL_NAME = "ortula.dll"


class TransSpec(ctypes.Structure):
    """``ortula_trans_spec``: the systems, datums, angle formats and strip of a conversion."""

    _fields_ = [
        ("system_in", ctypes.c_uint16),
        ("ref_in", ctypes.c_uint16),
        ("angle_format_in", ctypes.c_uint16),
        ("system_out", ctypes.c_uint16),
        ("ref_out", ctypes.c_uint16),
        ("angle_format_out", ctypes.c_uint16),
        ("strip", ctypes.c_uint16),
    ]


# The catalogue records of ortula.h. The library owns them (static storage)
# and may add fields at their end in later versions: they are only ever read
# through the pointers it returns, never allocated here (ortula_strip and
# ortula_crs are results the caller provides room for).
_cp = ctypes.c_char_p


class System(ctypes.Structure):
    """``ortula_system``: a coordinate system, 1 to 5."""

    _fields_ = [
        ("number", ctypes.c_uint16),
        ("name", _cp),
        ("title", _cp),
        ("default_ref", ctypes.c_uint16),
        ("first_strip", ctypes.c_uint16),
        ("last_strip", ctypes.c_uint16),
        ("scale_factor", ctypes.c_double),
    ]


class Strip(ctypes.Structure):
    """``ortula_strip``: one strip of a grid."""

    _fields_ = [
        ("central_meridian", ctypes.c_double),
        ("false_easting", ctypes.c_double),
        ("false_northing", ctypes.c_double),
        ("name", ctypes.c_char * 8),
    ]


class Datum(ctypes.Structure):
    """``ortula_datum``: a built-in datum (reference system) 1 to 11."""

    _fields_ = [
        ("number", ctypes.c_uint16),
        ("name", _cp),
        ("aliases", ctypes.POINTER(_cp)),
        ("title", _cp),
        ("ellipsoid", _cp),
        ("a", ctypes.c_double),
        ("b", ctypes.c_double),
        ("translation", ctypes.c_double * 3),
        ("rotation", ctypes.c_double * 3),
        ("scale_ppm", ctypes.c_double),
        ("epsg", ctypes.c_int),
        ("west", ctypes.c_double),
        ("east", ctypes.c_double),
        ("south", ctypes.c_double),
        ("north", ctypes.c_double),
    ]


class Epsg(ctypes.Structure):
    """``ortula_epsg``: an EPSG code that maps onto a system, a datum and a strip."""

    _fields_ = [
        ("code", ctypes.c_int),
        ("name", _cp),
        ("system", ctypes.c_uint16),
        ("ref", ctypes.c_uint16),
        ("strip", ctypes.c_uint16),
        ("south", ctypes.c_int),
        ("axis_order", ctypes.c_int),
        ("plain_easting", ctypes.c_int),
    ]


class Crs(ctypes.Structure):
    """``ortula_crs``: what ortula_parse_crs finds for a name."""

    _fields_ = [
        ("system", ctypes.c_uint16),
        ("ref", ctypes.c_uint16),
        ("strip", ctypes.c_uint16),
        ("epsg", ctypes.c_int),
    ]


def _has_directory(path):
    return any(sep and sep in path for sep in ("/", "\\", os.sep, os.altsep))


def _windows_candidates(here):
    yield os.path.join(here, DLL_NAME)
    named = os.environ.get("ORTULA_LIBRARY")
    if named:
        yield named
    yield DLL_NAME
    # ctypes' own search of PATH, which LoadLibrary no longer makes for Python.
    found = ctypes.util.find_library("ortula")
    if found and found != DLL_NAME:
        yield found


def _posix_candidates(here):
    named = os.environ.get("ORTULA_LIBRARY")
    if named:
        yield named
        return
    yield os.path.join(here, SONAME)
    try:
        from . import _install_paths  # written by `cmake --install`
    except ImportError:
        pass
    else:
        yield os.path.normpath(os.path.join(here, _install_paths.LIBRARY_FROM_PACKAGE, SONAME))
    yield SONAME


def _candidates(here=None):
    """The names to load, best first, for the system this runs on."""
    here = here or os.path.dirname(os.path.abspath(__file__))
    if os.name == "nt":
        return list(_windows_candidates(here))
    return list(_posix_candidates(here))


def _load(here=None, cdll=None):
    cdll = cdll or ctypes.CDLL
    name = DLL_NAME if os.name == "nt" else SONAME
    tried = []
    for path in _candidates(here):
        if _has_directory(path) and not os.path.exists(path):
            tried.append(path + " (missing)")
            continue
        try:
            return cdll(path)
        except OSError as error:
            tried.append("%s (%s)" % (path, error))
    if os.name == "nt":
        advice = "Put ortula.dll beside the package's files, on PATH, or name it in ORTULA_LIBRARY."
    else:
        advice = "Install the C library (cmake --install) or set ORTULA_LIBRARY to its path."
    raise ImportError("ortula: cannot load %s; tried: %s. %s" % (name, "; ".join(tried), advice))


lib = _load()
path = getattr(lib, "_name", SONAME)

_vp = ctypes.c_void_p
_sz = ctypes.c_size_t
_u16 = ctypes.c_uint16
_d = ctypes.c_double
_int = ctypes.c_int


def _declare(name, restype, argtypes):
    function = getattr(lib, name)
    function.restype = restype
    function.argtypes = argtypes
    return function


ctx_new = _declare("ortula_ctx_new", _vp, [])
ctx_free = _declare("ortula_ctx_free", None, [_vp])
ctx_set_range_check = _declare("ortula_ctx_set_range_check", _int, [_vp, _int])
ctx_set_user_datum = _declare("ortula_ctx_set_user_datum", _int, [_vp, ctypes.POINTER(_d)])
ctx_set_plausibility = _declare("ortula_ctx_set_plausibility", _int, [_vp, ctypes.c_uint])
ctx_get_plausibility = _declare("ortula_ctx_get_plausibility", ctypes.c_uint, [_vp])

# Pointers pass as plain integers (addresses) or None: the cheapest
# conversion ctypes offers, and the same for every caller.
trans = _declare("ortula_trans", _int, [_vp, _vp, _d, _d, _vp, _vp, _vp])
meritrans = _declare("ortula_meritrans", _int, [_vp, _u16, _u16, _u16, _d, _d, _vp, _vp])
distance = _declare("ortula_distance", _int, [_vp, _u16, _u16, _d, _d, _d, _d, _vp])

trans_array = _declare(
    "ortula_trans_array", _sz, [_vp, _vp, _sz, _vp, _sz, _vp, _sz, _vp, _sz, _vp, _sz, _vp]
)
meritrans_array = _declare(
    "ortula_meritrans_array",
    _sz,
    [_vp, _u16, _u16, _u16, _sz, _vp, _sz, _vp, _sz, _vp, _sz, _vp, _sz, _vp],
)
distance_array = _declare(
    "ortula_distance_array",
    _sz,
    [_vp, _u16, _u16, _sz, _vp, _sz, _vp, _sz, _vp, _sz, _vp, _sz, _vp, _sz, _vp],
)

# Why a point failed, in words: (..., language, buffer, size) -> length.
trans_explain = _declare("ortula_trans_explain", _sz, [_vp, _vp, _d, _d, _int, _vp, _sz])
meritrans_explain = _declare(
    "ortula_meritrans_explain", _sz, [_vp, _u16, _u16, _u16, _d, _d, _int, _vp, _sz]
)
distance_explain = _declare(
    "ortula_distance_explain", _sz, [_vp, _u16, _u16, _d, _d, _d, _d, _int, _vp, _sz]
)

system_by_number = _declare("ortula_system_by_number", ctypes.POINTER(System), [_u16])
strip_info = _declare("ortula_strip_info", _int, [_u16, _u16, ctypes.POINTER(Strip)])
datum_by_number = _declare("ortula_datum_by_number", ctypes.POINTER(Datum), [_u16])
epsg_by_code = _declare("ortula_epsg_by_code", ctypes.POINTER(Epsg), [_int])
epsg_at = _declare("ortula_epsg_at", ctypes.POINTER(Epsg), [_sz])
epsg_code = _declare("ortula_epsg_code", _int, [_u16, _u16, _u16, _int])
parse_crs = _declare("ortula_parse_crs", _int, [_cp, ctypes.POINTER(Crs)])
parse_datum = _declare("ortula_parse_datum", _int, [_cp, ctypes.POINTER(_u16)])
parse_strip = _declare("ortula_parse_strip", _int, [_cp, ctypes.POINTER(_u16)])
error_at = _declare("ortula_error_at", _int, [_sz])
rights_notice = _declare("ortula_rights_notice", ctypes.c_char_p, [])

error_text = _declare("ortula_error_text", ctypes.c_char_p, [_int])
error_description = _declare("ortula_error_description", ctypes.c_char_p, [_int])
version = _declare("ortula_version", ctypes.c_char_p, [])
