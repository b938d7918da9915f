"""Loading libortula.so.1 and declaring its C functions for ctypes.

The library is looked for, in this order:

1. the file named by the environment variable ``ORTULA_LIBRARY``;
2. a copy inside this package (what ``pip install`` puts there);
3. the library directory of the prefix the package was installed into by
   CMake (recorded in ``_install_paths.py`` at install time);
4. the dynamic loader's own search (``LD_LIBRARY_PATH``, ``ldconfig``).

ctypes releases the GIL for the duration of every foreign call made through
a ``CDLL``, so the batch calls below run in parallel with other Python
threads.
"""

import ctypes
import os

SONAME = "libortula.so.1"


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


def _candidates():
    here = os.path.dirname(os.path.abspath(__file__))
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


def _load():
    tried = []
    for path in _candidates():
        if os.sep in path and not os.path.exists(path):
            tried.append(path + " (missing)")
            continue
        try:
            return ctypes.CDLL(path)
        except OSError as error:
            tried.append("%s (%s)" % (path, error))
    raise ImportError(
        "ortula: cannot load %s; tried: %s. Install the C library (cmake --install) "
        "or set ORTULA_LIBRARY to its path." % (SONAME, "; ".join(tried))
    )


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

error_text = _declare("ortula_error_text", ctypes.c_char_p, [_int])
error_description = _declare("ortula_error_description", ctypes.c_char_p, [_int])
version = _declare("ortula_version", ctypes.c_char_p, [])
