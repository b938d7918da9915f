"""Transformer, meritrans and distance over the batch calls of libortula."""

import ctypes
import math
import numbers
import os
import threading
import types
import warnings
from concurrent.futures import ThreadPoolExecutor

import numpy as np

from . import _library as _c
from . import _names

# From this many points on, threads=None splits a batch over all cores.
THREADS_FROM = 100_000

_F8 = np.dtype(np.float64)
_U2 = np.dtype(np.uint16)
_SCALARS = frozenset((float, int, np.float64, np.float32, np.int64, np.int32))


def _cpu_count():
    try:
        return len(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return os.cpu_count() or 1


CPUS = _cpu_count()


def _text(raw):
    return raw.decode("utf-8") if raw is not None else ""


# The package's own error number: a point that the library converted (with
# the tests that were switched off, it had nothing to refuse) into a result
# that is not finite: NaN or infinite input, or a point so far outside its
# grid that the series break down. The library's numbers end at 999 (its
# "unknown" text); 800 is free there and the package gives it its texts.
NOT_FINITE = 800
_NOT_FINITE_TEXT = "800>ORTULA.python:Kein endliches Ergebnis"
_NOT_FINITE_DESCRIPTION = (
    "The result is not a finite number: the input was NaN or infinite, or the point lies beyond "
    "the reach of the formulas; range_check=True and plausibility=True refuse such points with "
    "the library's own numbers."
)


def error_text(number):
    """The library's German catalogue text for an error number (the 999 text
    for numbers without one of their own), or the package's for 800."""
    if int(number) == NOT_FINITE:
        return _NOT_FINITE_TEXT
    return _text(_c.error_text(int(number)))


def error_description(number):
    """One English sentence describing an error number."""
    if int(number) == NOT_FINITE:
        return _NOT_FINITE_DESCRIPTION
    return _text(_c.error_description(int(number)))


def _not_finite_explanation(values, names):
    shown = ", ".join("%s %r" % (name, float(v)) for name, v in zip(names, values))
    return ("%s gives no finite result: NaN or infinite input, or a point beyond the reach of "
            "the formulas (range_check=True or plausibility=True refuse such points)" % shown)


def version():
    """The library's version text, "4.21"."""
    return _text(_c.version())


class OrtulaError(ValueError):
    """A point the library refused.

    Attributes: ``number`` (the library's three-digit error number),
    ``text`` (its German catalogue text), ``description`` (the English
    description of the number), ``explanation`` (the library's sentence on
    why this point failed, naming its values, from ortula_trans_explain and
    its siblings; the description where there is no point) and ``index``
    (the position of the first failing point in the flattened input; 0 for
    a scalar call; None for a settings error). The message is the
    explanation, with the number and the catalogue text.
    """

    def __init__(self, number, index=None, explanation=None):
        self.number = int(number)
        self.index = index
        self.text = error_text(number)
        self.description = error_description(number)
        self._explanation = explanation
        self.explanation = explanation or self.description
        where = "" if index is None else "point %d: " % index
        super().__init__("%serror %03d: %s [%s]" % (where, self.number, self.explanation, self.text))

    def __reduce__(self):
        return (OrtulaError, (self.number, self.index, self._explanation))


_EXPLAIN_SIZE = 512


def _explanation(explain, head, values):
    """The library's English sentence on why the point `values` fails the
    call `explain` (ortula_trans_explain, ...) with arguments `head`; None
    when it converts after all."""
    size = _EXPLAIN_SIZE
    while True:
        buffer = ctypes.create_string_buffer(size)
        length = explain(*head, *values, _LANGUAGE_EN, ctypes.addressof(buffer), size)
        if length < size:
            return _text(buffer.value) or None
        size = length + 1


_LANGUAGE_EN = 0  # ORTULA_LANGUAGE_EN

# The plausibility tests by name, and their bits (ORTULA_CHECK_COORDINATES,
# ORTULA_CHECK_STRIPS, ORTULA_CHECK_AREA of ortula.h).
PLAUSIBILITY_CHECKS = types.MappingProxyType({"coordinates": 1, "strips": 2, "area": 4})


def _plausibility_bits(value):
    """The bits of ortula_ctx_set_plausibility for True (every test), False
    or None (none), one test's name or a set of them."""
    if value is None or value is False:
        return 0
    if value is True:
        return sum(PLAUSIBILITY_CHECKS.values())
    if isinstance(value, str):
        value = (value,)
    try:
        names = list(value)
    except TypeError:
        raise TypeError(
            "plausibility must be True, False or a set of %s, got %r"
            % (", ".join(repr(n) for n in PLAUSIBILITY_CHECKS), value)
        ) from None
    bits = 0
    for name in names:
        if not isinstance(name, str) or name.lower() not in PLAUSIBILITY_CHECKS:
            raise ValueError(
                "unknown plausibility test %r; known: %s"
                % (name, ", ".join(repr(n) for n in PLAUSIBILITY_CHECKS))
            )
        bits |= PLAUSIBILITY_CHECKS[name.lower()]
    return bits


def _plausibility_names(bits):
    return frozenset(name for name, bit in PLAUSIBILITY_CHECKS.items() if bits & bit)


class _Context:
    """Owns one ortula_ctx: the range switch, the plausibility tests and the
    user datum."""

    __slots__ = ("address", "__weakref__")

    def __init__(self, range_check=False, user_datum=None, checks=0):
        self.address = None
        address = _c.ctx_new()
        if not address:
            raise MemoryError("ortula_ctx_new: out of memory")
        self.address = address
        _c.ctx_set_range_check(address, 1 if range_check else 0)
        _c.ctx_set_plausibility(address, checks)
        if user_datum is not None:
            values = _user_datum_values(user_datum)
            number = _c.ctx_set_user_datum(address, (ctypes.c_double * 11)(*values))
            if number:
                raise OrtulaError(number)

    def __del__(self):
        address, self.address = self.address, None
        if address:
            try:
                _c.ctx_free(address)
            except Exception:  # at interpreter exit the binding may be gone
                pass


def _user_datum_values(user_datum):
    if isinstance(user_datum, (str, bytes)):
        raise TypeError("user_datum must be 11 numbers, got a string")
    try:
        values = [v for v in user_datum]
    except TypeError:
        raise TypeError("user_datum must be a sequence of 11 numbers, got %r" % (user_datum,)) from None
    if len(values) != 11:
        raise ValueError(
            "user_datum needs 11 values (a1, b1, a2, b2, dx, dy, dz, rx, ry, rz, scale), got %d"
            % len(values)
        )
    result = []
    for i, v in enumerate(values):
        if v is None or isinstance(v, (str, bytes, bool)) or not isinstance(v, numbers.Real):
            raise TypeError("user_datum value %d must be a number, got %r" % (i + 1, v))
        result.append(float(v))
    return result


# Contexts without a user datum, shared by every call with their settings.
_default_contexts = {(False, 0): _Context(False), (True, 0): _Context(True)}


def _context(range_check, user_datum, plausibility=False):
    checks = _plausibility_bits(plausibility)
    if user_datum is None:
        key = (bool(range_check), checks)
        context = _default_contexts.get(key)
        if context is None:
            context = _default_contexts.setdefault(key, _Context(range_check, None, checks))
        return context
    return _Context(range_check, user_datum, checks)


# ---------------------------------------------------------------------------
# Inputs and outputs of any kind

_SCALAR, _LIST, _TUPLE, _NDARRAY, _SERIES, _OTHER = range(6)


def _is_series(value):
    return hasattr(value, "index") and hasattr(value, "to_numpy") and hasattr(value, "iloc")


def _checked_dtype(array, name):
    kind = array.dtype.kind
    if kind in "fiu":
        return array
    if kind == "O":
        flat = array.reshape(-1)
        missing = []
        for i, v in enumerate(flat):
            if type(v).__name__ == "NAType":  # pandas' missing value: NaN here
                missing.append(i)
                continue
            if v is None or isinstance(v, (str, bytes, bool)) or not isinstance(v, numbers.Real):
                what = "None" if v is None else "%s %r" % (type(v).__name__, v)
                raise TypeError("%s[%d] is %s; coordinates must be numbers" % (name, i, what))
        if missing:
            array = array.copy()
            array.reshape(-1)[missing] = _NAN
        return array.astype(_F8)
    if kind in "US":
        raise TypeError("%s holds strings; coordinates must be numbers (convert them first)" % name)
    if kind == "b":
        raise TypeError("%s holds booleans; coordinates must be numbers" % name)
    raise TypeError("%s has dtype %s; coordinates must be real numbers" % (name, array.dtype))


def _holds_bool(values):
    return any(type(v) is bool or type(v) is np.bool_ for v in values)


def _as_array(value, name):
    """(array, kind, meta) for any supported input."""
    if isinstance(value, np.ndarray):
        return _checked_dtype(value, name), _NDARRAY, None
    if value is None:
        raise TypeError("%s is None; coordinates must be numbers" % name)
    if isinstance(value, (str, bytes)):
        raise TypeError("%s is a string (%r); coordinates must be numbers" % (name, value))
    if isinstance(value, bool) or isinstance(value, np.bool_):
        raise TypeError("%s is a boolean; coordinates must be numbers" % name)
    if isinstance(value, (numbers.Real, np.floating, np.integer)):
        return np.asarray(value, dtype=_F8), _SCALAR, None
    if _is_series(value):
        if not isinstance(value.dtype, np.dtype) and value.dtype.kind in "fiu":
            # A nullable column (Float64, Int64, ...): pd.NA counts as NaN.
            return value.to_numpy(dtype=_F8, na_value=_NAN), _SERIES, value
        return _checked_dtype(value.to_numpy(), name), _SERIES, value
    if isinstance(value, (list, tuple)):
        try:
            array = np.asarray(value) if value else np.empty(0, _F8)
        except (ValueError, TypeError):  # ragged or mixed: looked at one by one
            array = None
        if (array is None or array.dtype.kind == "O" or array.ndim != 1
                or (array.dtype.kind in "fiu" and _holds_bool(value))):
            # looked at one by one: numpy would read [9.0, True] as [9.0, 1.0]
            array = np.empty(len(value), dtype=object)
            array[:] = value
        return _checked_dtype(array, name), (_LIST if isinstance(value, list) else _TUPLE), None
    if hasattr(value, "__array__"):
        return _checked_dtype(np.asarray(value), name), _OTHER, None
    raise TypeError(
        "%s must be a number, a list, a numpy array or a pandas Series, got %s"
        % (name, type(value).__name__)
    )


def _flat_input(array):
    """A 1-D float64 view (or copy) whose stride the library can take."""
    if array.ndim != 1:
        array = array.reshape(-1)
    if (
        array.dtype != _F8
        or not array.dtype.isnative
        or not array.flags.aligned
        or array.strides[0] < 0
    ):
        array = np.ascontiguousarray(array, dtype=_F8)
    return array


def _wrap(kind, meta, array, name):
    if kind == _SCALAR:
        return array.reshape(-1)[0].item() if array.size == 1 else array
    if kind == _NDARRAY or kind == _OTHER:
        return array
    if kind == _LIST:
        return array.tolist()
    if kind == _TUPLE:
        return tuple(array.tolist())
    series_type = type(meta)
    return series_type(array, index=meta.index, name=name)


def _wrap_status(kind, status):
    if kind == _SCALAR:
        return int(status.reshape(-1)[0])
    if kind in (_LIST, _TUPLE):
        return status.tolist()
    return status


def _inputs(values, names, swapped=False):
    """Checks, broadcasts and flattens the coordinate inputs of one call.
    swapped: the first two come in the opposite order of the caller's."""
    arrays, kinds, metas = [], [], []
    for value, name in zip(values, names):
        a, k, m = _as_array(value, name)
        arrays.append(a)
        kinds.append(k)
        metas.append(m)
    shape = None
    for a, name in zip(arrays, names):
        if a.ndim == 0:
            continue
        if shape is None:
            shape, first = a.shape, name
        elif a.shape != shape:
            raise ValueError(
                "%s and %s differ in length: %s and %s"
                % (first, name, _shape_text(shape), _shape_text(a.shape))
            )
    # Series are paired by position; with different indexes that pairs rows
    # that do not belong together.
    series = [(m, name) for m, k, name in zip(metas, kinds, names) if k == _SERIES]
    for m, name in series[1:]:
        if not m.index.equals(series[0][0].index):
            raise ValueError(
                "%s and %s are Series with different indexes, which would pair rows by position; "
                "align them first (%s, %s = %s.align(%s)) or pass .to_numpy() to pair by position"
                % (series[0][1], name, series[0][1], name, series[0][1], name)
            )
    # The result takes the kind of the caller's first non-scalar input.
    order = [1, 0] + list(range(2, len(arrays))) if swapped else range(len(arrays))
    lead = next((i for i in order if arrays[i].ndim != 0), 1 if swapped else 0)
    if shape is None:
        shape = ()
    flat = []
    for a in arrays:
        if a.ndim == 0 and shape != ():
            a = np.broadcast_to(a.astype(_F8, copy=False), shape)
        flat.append(_flat_input(a))
    return flat, shape, kinds[lead], metas[lead]


def _shape_text(shape):
    return str(shape[0]) if len(shape) == 1 else str(shape)


def _all_finite(a):
    """True when every number of `a` is finite: one pass, a sum, which is
    finite exactly then unless it overflows (then the caller looks closer).
    The infinities or the overflow of a sum of such numbers are no concern
    of the caller's, so numpy does not warn of them."""
    with np.errstate(over="ignore", invalid="ignore"):
        return bool(np.isfinite(np.add.reduce(a)))


def _check_no_nan(flat, names):
    for a, name in zip(flat, names):
        if a.size and not _all_finite(a):
            nan = np.isnan(a)
            if nan.any():
                raise ValueError(
                    "%s[%d] is NaN; pass errcheck=False to get NaN for such points"
                    % (name, int(nan.argmax()))
                )


# ---------------------------------------------------------------------------
# Threads

_pool = None
_pool_lock = threading.Lock()


def _forget_pool_after_fork():
    # A forked child has none of the parent's pool threads; a pool inherited
    # from the parent would wait for them forever.
    global _pool, _pool_lock
    _pool = None
    _pool_lock = threading.Lock()


if hasattr(os, "register_at_fork"):
    os.register_at_fork(after_in_child=_forget_pool_after_fork)


def _executor(workers):
    global _pool
    with _pool_lock:
        if _pool is None or _pool._max_workers < workers:
            _pool = ThreadPoolExecutor(max_workers=max(workers, CPUS), thread_name_prefix="ortula")
        return _pool


def _thread_count(threads, n):
    if threads is None:
        threads = CPUS if n >= THREADS_FROM else 1
    elif isinstance(threads, bool) or not isinstance(threads, numbers.Integral):
        raise TypeError("threads must be a whole number or None, got %r" % (threads,))
    elif threads < 1:
        raise ValueError("threads must be at least 1, got %d" % threads)
    return max(1, min(int(threads), n))


# Points per block when a batch in place keeps its inputs for the message.
_KEPT_BLOCK = 4096


def _run_batch(function, head, n, arrays, status, threads, kept=None, n_in=0):
    """Calls function(*head, n, ptr, stride, ..., status) over n points,
    split into `threads` consecutive chunks. Returns the failure count.

    With `kept` (a dict), the first `n_in` arrays are inputs that the
    outputs may overwrite (in place): each block of points is then read
    from a copy, and kept[i] receives the inputs of the first failing point
    i of every chunk, for the explanation of the error."""
    pointers = [(a.ctypes.data, a.strides[0]) for a in arrays]
    status_address = status.ctypes.data

    def call(lo, hi, inputs):
        args = list(head)
        args.append(hi - lo)
        for j, (address, stride) in enumerate(pointers):
            if j < len(inputs):
                args.append(inputs[j].ctypes.data)
                args.append(8)
            else:
                args.append(address + lo * stride)
                args.append(stride)
        args.append(status_address + 2 * lo)
        return function(*args)

    outputs = arrays[n_in:]

    def not_finite(lo, hi):
        # Status 800 for points the library converted into NaN or infinity
        # (it had no test switched on that refuses them). The sums find the
        # common case, no such point, in one pass over each output.
        if all(_all_finite(o[lo:hi]) for o in outputs):
            return 0
        bad = np.zeros(hi - lo, dtype=bool)
        for o in outputs:
            bad |= ~np.isfinite(o[lo:hi])
        bad &= status[lo:hi] == 0
        count = int(np.count_nonzero(bad))
        if count:
            status[lo:hi][bad] = NOT_FINITE
            for o in outputs:
                o[lo:hi][bad] = _NAN
        return count

    def chunk(lo, hi):
        if kept is None:
            return call(lo, hi, ()) + not_finite(lo, hi)
        failures = 0
        for start in range(lo, hi, _KEPT_BLOCK):
            stop = min(start + _KEPT_BLOCK, hi)
            inputs = [np.array(a[start:stop], dtype=_F8) for a in arrays[:n_in]]
            failed = call(start, stop, inputs) + not_finite(start, stop)
            if failed and not failures:
                i = int(np.flatnonzero(status[start:stop])[0])
                kept[start + i] = [float(a[i]) for a in inputs]
            failures += failed
        return failures

    threads = _thread_count(threads, n)
    if threads == 1:
        return chunk(0, n)
    step = -(-n // threads)
    bounds = [(lo, min(lo + step, n)) for lo in range(0, n, step)]
    pool = _executor(len(bounds) - 1)
    futures = [pool.submit(chunk, lo, hi) for lo, hi in bounds[1:]]
    failures = chunk(*bounds[0])
    for future in futures:
        failures += future.result()
    return failures


def _batch(function, head, values, names, n_out, errcheck, return_status, inplace, threads,
           explain, prepare=None, finish=None, out_names=None, swap_in=False, swap_out=False):
    """The common path of every array call: check and flatten the inputs,
    run the batch, check errors (explained by `explain`, the library's
    ..._explain call with the same `head`), wrap the outputs as the inputs
    came.

    prepare(flat) and finish(outputs, status) adapt the caller's numbers to
    the library's and back (finish may return one more result, the zone
    labels); swap_in and swap_out take the first two inputs and outputs in
    the opposite order (EPSG's northing-first axes); out_names name the
    output Series in the library's order."""
    user_values = values
    if swap_in:
        values = (values[1], values[0]) + tuple(values[2:])
        names = (names[1], names[0]) + tuple(names[2:])
    flat, shape, kind, meta = _inputs(values, names, swap_in)
    if errcheck:
        _check_no_nan(flat, names)
    raw = flat
    if prepare is not None:
        flat = prepare(flat)
    n = flat[0].shape[0]
    if inplace:
        user_targets = _inplace_targets(user_values[:n_out], _XY[:n_out], n)
        # output j (library order) goes to the caller's array j, or the
        # other one when the outputs are swapped
        targets = [user_targets[j ^ 1] if swap_out else user_targets[j] for j in range(n_out)]
        outputs = [
            t.reshape(-1) if _directly_writable(t) else np.empty(n, _F8) for t in targets
        ]
    else:
        outputs = [np.empty(n, _F8) for _ in range(n_out)]
    status = np.empty(n, _U2)
    kept = {} if inplace and errcheck else None
    failures = (
        _run_batch(function, head, n, flat + outputs, status, threads, kept, len(flat)) if n else 0
    )
    extra = finish(outputs, status) if finish is not None else None
    if inplace:
        for target, output in zip(targets, outputs):
            if not _same_memory(target, output):
                np.copyto(target, output.reshape(target.shape))
    if errcheck and failures:
        first = int(np.flatnonzero(status)[0])
        number = int(status[first])
        point = kept[first] if kept is not None else [float(a[first]) for a in flat]
        if number == NOT_FINITE:
            sentence = _not_finite_explanation([float(a[first]) for a in raw] if kept is None
                                               else point, names)
        else:
            sentence = _explanation(explain, head, point)
        raise OrtulaError(number, first, sentence)
    if inplace:
        results = list(user_targets)
    else:
        if out_names is None:
            if n_out == len(user_values):
                # meritrans: each result is named after its own input
                out_names = tuple(v.name if _is_series(v) else None for v in user_values)
            else:  # distance: after the first Series
                out_names = (meta.name if _is_series(meta) else None,) * n_out
        results = [_wrap(kind, meta, o.reshape(shape), name)
                   for o, name in zip(outputs, out_names)]
        if swap_out:
            results[0], results[1] = results[1], results[0]
    if extra is not None:
        results.append(_wrap(kind, meta, extra.reshape(shape), "zone"))
    if return_status:
        results.append(_wrap_status(kind, status.reshape(shape)))
    return results[0] if len(results) == 1 else tuple(results)


def _same_memory(target, output):
    return (
        target.ctypes.data == output.ctypes.data
        and target.size == output.size
        and _directly_writable(target)
    )


def _directly_writable(array):
    """True when reshape(-1) of the array is a view the library can write."""
    if array.ndim > 1 and not array.flags.c_contiguous:
        return False
    if array.ndim == 0:
        return True
    return array.reshape(-1).strides[0] >= 0 and array.flags.aligned


def _overlap(a, b):
    try:
        return np.shares_memory(a, b, max_work=10000)
    except np.TooHardError:  # strides too tangled to decide quickly
        return False


def _inplace_targets(values, names, n):
    targets = []
    for value, name in zip(values, names):
        if not isinstance(value, np.ndarray):
            raise TypeError(
                "inplace=True writes into numpy arrays; %s is %s" % (name, type(value).__name__)
            )
        if value.dtype != _F8 or not value.dtype.isnative:
            raise TypeError("inplace=True needs float64 arrays; %s has dtype %s" % (name, value.dtype))
        if not value.flags.writeable:
            raise ValueError("inplace=True: %s is read-only" % name)
        if value.size != n:
            # A 0-d array beside arrays of n points stands for every point as
            # input, but cannot take n results.
            raise ValueError(
                "inplace=True: %s has %d element%s for %d points; the results need one element "
                "for every point" % (name, value.size, "" if value.size == 1 else "s", n))
        targets.append(value)
    if len(targets) == 2 and _overlap(targets[0], targets[1]):
        raise ValueError("inplace=True: x and y share memory, so the results would overwrite each other")
    return targets


# ---------------------------------------------------------------------------
# The public calls

_NAN = float("nan")
_XY = ("x", "y")
_DOUBLE2 = ctypes.c_double * 2
_addressof = ctypes.addressof
_trans = _c.trans


def _refuse_nan_pair(x, y):
    # The errcheck test of one scalar point.
    if x != x or y != y:
        raise ValueError("%s is NaN; pass errcheck=False to get NaN for such points"
                         % ("x" if x != x else "y"))


def _pair_result(out, number, errcheck, explain, head, x, y):
    # The point a single call wrote into `out`, or NaN where it refused it
    # with error `number` (raised instead under errcheck, with the
    # library's explanation of the call explain(*head, x, y)).
    if number:
        if errcheck:
            raise OrtulaError(number, 0, _explanation(explain, head, (x, y)))
        return _NAN, _NAN
    return out[0], out[1]


def _side(system, ref, what):
    """(system number, reference number, EpsgSystem or None) of one side."""
    number, epsg = _names.crs(system)
    if epsg is None:
        return number, _names.datum_number(ref), None
    if ref is not None and _names.datum_number(ref) not in (0, epsg.ref):
        raise ValueError(
            "EPSG:%d is on datum %d; %s=%r contradicts it" % (epsg.code, epsg.ref, what, ref)
        )
    return epsg.system, epsg.ref, epsg


class DatumWarning(UserWarning):
    """The systems' default datums make a Transformer shift between two
    datums that the caller did not name."""


def _warn_unasked_datum_step(sides):
    """Warns when a default datum brings a datum step nobody asked for, as
    `geo` (DHDN) to `utm` (ED50) does. The datums' names and the systems'
    default datums are the library's catalogue."""
    refs, defaulted = [], False
    for system, ref, named in sides:
        if ref == 0:
            ref = _names.default_ref(system)
            defaulted = defaulted or not named
        refs.append(ref)
    if defaulted and 99 not in refs and 100 not in refs and refs[0] != refs[1] and 0 not in refs:
        names = [_names.datum_title(r) for r in refs]
        warnings.warn(
            "this Transformer shifts from %s to %s, the default datums of its two systems; "
            "name ref_in and ref_out to choose (for example the same datum on both sides, "
            "or 'none' for no datum step)" % tuple(names),
            DatumWarning,
            stacklevel=4,
        )


_STRIP_GRIDS = frozenset((_names.GK3, _names.UTM, _names.GK6))
_GRID_FORMATS = ("standard", "strip-prefixed")
_FORWARD, _INVERSE = "FORWARD", "INVERSE"

# The zone labels of the converter's zone column: "32N", "32S" for UTM, the
# strip number for Gauss-Krueger, "" for a failed point.
_UTM_LABELS = np.array(["%d%s" % (zone, hemisphere) for zone in range(61) for hemisphere in "NS"]
                       + [""])
_GK_LABELS = np.array(["%d" % strip for strip in range(120)] + [""])


def _direction(value):
    """FORWARD or INVERSE from a text or a pyproj TransformDirection."""
    name = getattr(value, "name", value)
    if isinstance(name, str) and name.upper() in (_FORWARD, _INVERSE):
        return name.upper()
    raise ValueError("direction must be 'FORWARD' or 'INVERSE', got %r" % (value,))


def _grid_format(value):
    if value is None:
        return None
    if isinstance(value, str) and value.lower().replace("_", "-") in _GRID_FORMATS:
        return value.lower().replace("_", "-")
    raise ValueError("grid_format must be 'standard', 'strip-prefixed' or None, got %r" % (value,))


class _Side:
    """One side of a conversion as the caller writes it."""

    __slots__ = ("system", "ref", "epsg", "dms", "north_first")

    def __init__(self, system, ref, epsg, dms, north_first):
        self.system, self.ref, self.epsg, self.dms = system, ref, epsg, dms
        self.north_first = north_first


class _Path:
    """One direction of a Transformer: the library's request, and the steps
    between the caller's numbers and the library's form of a grid (strip in
    the millions, no false northing).

    out_form: None (the library's form), "epsg" (EPSG's plain eastings:
    the code's zone taken off, 10,000,000 m false northing for a southern
    zone), "fixed" (plain eastings of the one requested strip) or
    "nearest" (plain eastings, each point's zone apart, for which the
    caller must take the zone labels)."""

    __slots__ = ("request", "request_address", "head", "in_shift", "out_form", "out_strip",
                 "out_south", "utm_out", "grid_out", "swap_in", "swap_out", "out_names",
                 "__weakref__")

    def __init__(self, context, side_in, side_out, strip, out_form, in_shift):
        self.request = _c.TransSpec(side_in.system, side_in.ref, 1 if side_in.dms else 0,
                                 side_out.system, side_out.ref, 1 if side_out.dms else 0, strip)
        self.request_address = _addressof(self.request)
        self.head = (context.address, self.request_address)
        self.in_shift = in_shift
        self.out_form = out_form
        self.out_strip = strip
        self.out_south = bool(side_out.epsg is not None and side_out.epsg.south)
        self.grid_out = side_out.system in _STRIP_GRIDS
        self.utm_out = side_out.system == _names.UTM
        self.swap_in = side_in.north_first
        self.swap_out = side_out.north_first
        names = ("lon", "lat") if side_out.system == _names.GEO else ("east", "north")
        self.out_names = names

    def prepare(self, flat):
        east, north = self.in_shift
        return [flat[0] + east, flat[1] - north]

    def finish(self, outputs, status, return_zone):
        """Library form -> the caller's form, in place; the zone labels
        (a flat array of texts) when asked for."""
        x, y = outputs
        form = self.out_form
        if form is None and not return_zone:
            return None
        fixed = self.out_strip if form in ("epsg", "fixed") else 0
        if fixed:
            zone = np.full(x.shape, float(fixed))
            zone[np.isnan(x)] = np.nan
        else:
            zone = np.floor(x / 1000000.0)
        south = None
        if self.utm_out:
            south = np.full(x.shape, True) if self.out_south else np.zeros(x.shape, bool)
            if form != "epsg":
                south = y < 0.0
        if form is not None:
            x -= zone * 1000000.0
            if self.utm_out:
                if form == "epsg":
                    if self.out_south:
                        y += 10000000.0
                elif return_zone:  # the converter's form: the label says S
                    y[south] += 10000000.0
        if not return_zone:
            return None
        ok = (status == 0) & np.isfinite(zone)
        if self.utm_out:
            table = _UTM_LABELS
            index = np.where(ok & (zone >= 1) & (zone <= 60),
                             np.nan_to_num(zone) * 2 + south, len(table) - 1)
        else:
            table = _GK_LABELS
            index = np.where(ok & (zone >= 0) & (zone < 120), np.nan_to_num(zone),
                             len(table) - 1)
        return table[index.astype(np.intp)]

    def finish_pair(self, x, y, return_zone):
        """finish() for one point of the scalar path."""
        outputs = [np.array([x]), np.array([y])]
        labels = self.finish(outputs, np.zeros(1, _U2), return_zone)
        return (float(outputs[0][0]), float(outputs[1][0]),
                None if labels is None else str(labels[0]))


def _out_form(side_out, strip, grid_format):
    """How the result grid is written: see _Path."""
    epsg = side_out.epsg
    if side_out.system not in _STRIP_GRIDS:
        return None
    if grid_format is None:
        if epsg is not None:
            grid_format = "standard" if epsg.utm_standard else "strip-prefixed"
        else:
            grid_format = "standard" if side_out.system == _names.UTM else "strip-prefixed"
    if grid_format == "strip-prefixed":
        return None
    if epsg is not None:
        return "epsg"
    return "fixed" if strip else "nearest"


class Transformer:
    """Converts points from one coordinate system and datum into another.

    ``from_`` and ``to`` name a coordinate system ('geo', 'gk3', 'utm',
    'gk6', 'bmn' or 1 to 5), an EPSG code (31467, '31467', 'EPSG:31467') or
    a pyproj CRS. ``ref_in`` and ``ref_out`` name the datums ('dhdn',
    'etrs89', 'wgs84', 'mgi', ..., 'none', 'user', or a number); None or 0
    is the system's default datum, and an EPSG code brings its own.
    ``strip`` forces the target strip or zone (0: nearest; 'M28', 'M31',
    'M34' for BMN). ``dms_in``/``dms_out`` select packed
    degrees-minutes-seconds for geographic input/output.

    The library's tests are on unless switched off: ``range_check=True``
    refuses points outside the range boxes of the systems (errors 501 to
    514), ``plausibility=True`` the common mistakes of input (columns
    swapped, latitude first, a point number read as an easting, a strip the
    grid does not have) with errors 601 to 609; it also takes a set of
    'coordinates' (601 to 603), 'strips' (604 to 607) and 'area' (608,
    609). ``user_datum`` is the 11 values of the user datum (a1, b1, a2, b2,
    dx, dy, dz in metres, rx, ry, rz in arc seconds, coordinate-frame
    convention, scale as a factor), offered as 'user'.

    ``always_xy=True`` (the default here; from_crs defaults to False) takes
    and gives longitude, latitude and easting, northing; with False the
    axes of an EPSG code are in EPSG's order (latitude first for the
    geographic codes, northing first for the Gauss-Krueger codes).
    ``grid_format`` is 'standard' (UTM's default: plain eastings, the zone
    apart) or 'strip-prefixed' (the library's form, the strip in the
    millions: Gauss-Krueger's default).

    A Transformer never changes after construction, so any number of threads
    may share one. It can be pickled (for Dask and multiprocessing).
    """

    def __init__(self, from_, to, ref_in=None, ref_out=None, strip=0, dms_in=False,
                 dms_out=False, *, range_check=True, user_datum=None, plausibility=True,
                 always_xy=True, grid_format=None):
        self._setup(dict(from_=from_, to=to, ref_in=ref_in, ref_out=ref_out, strip=strip,
                         dms_in=dms_in, dms_out=dms_out, range_check=range_check,
                         user_datum=user_datum, plausibility=plausibility,
                         always_xy=always_xy, grid_format=grid_format), warn=True)

    @classmethod
    def from_crs(cls, crs_from, crs_to, always_xy=False, **options):
        """A Transformer as pyproj makes one: from and to a CRS (an EPSG code
        as 31467, '31467' or 'EPSG:31467', a pyproj CRS, or a system name).
        With always_xy=False (pyproj's default) an EPSG code takes and gives
        its axes in EPSG's order: latitude first for EPSG:4326, 4258, 4314,
        4312 and 4178, northing first for the Gauss-Krueger codes (DHDN
        31466 to 31469, Pulkovo 2166 to 2168, MGI 31257 to 31259), easting
        first for UTM. ``options`` are those of Transformer()."""
        return cls(crs_from, crs_to, always_xy=always_xy, **options)

    def _setup(self, args, warn):
        from_, to, ref_in, ref_out, strip, dms_in, dms_out, range_check, user_datum = (
            args["from_"], args["to"], args["ref_in"], args["ref_out"], args["strip"],
            args["dms_in"], args["dms_out"], args["range_check"], args["user_datum"])
        always_xy = bool(args.get("always_xy", True))
        grid_format = _grid_format(args.get("grid_format"))
        self._args = dict(args)
        checks = _plausibility_bits(args.get("plausibility", True))
        self._args["plausibility"] = _plausibility_names(checks)
        self._args["range_check"] = bool(range_check)
        self._args["always_xy"] = always_xy
        self._args["grid_format"] = grid_format
        if user_datum is not None:
            user_datum = tuple(_user_datum_values(user_datum))
            self._args["user_datum"] = user_datum
        named = (ref_in is not None, ref_out is not None)
        system_in, ref_in, epsg_in = _side(from_, ref_in, "ref_in")
        system_out, ref_out, epsg_out = _side(to, ref_out, "ref_out")
        if warn:
            _warn_unasked_datum_step([(system_in, ref_in, named[0] or epsg_in is not None),
                                      (system_out, ref_out, named[1] or epsg_out is not None)])
        strip = _names.strip_number(strip)
        if epsg_out is not None and epsg_out.strip:
            if strip not in (0, epsg_out.strip):
                raise ValueError(
                    "EPSG:%d is strip %d; strip=%d contradicts it" % (epsg_out.code, epsg_out.strip, strip)
                )
            strip = epsg_out.strip
        if 100 in (ref_in, ref_out) and user_datum is None:
            raise ValueError("the 'user' datum needs user_datum=(11 values)")

        def north_first(epsg):
            return not always_xy and epsg is not None and epsg.axis_order == "north_east"

        self._sides = (_Side(system_in, ref_in, epsg_in, bool(dms_in), north_first(epsg_in)),
                       _Side(system_out, ref_out, epsg_out, bool(dms_out), north_first(epsg_out)))
        self._context = _Context(range_check, user_datum, checks)
        out_form = _out_form(self._sides[1], strip, grid_format)
        self._forward = _Path(self._context, self._sides[0], self._sides[1], strip, out_form,
                              _plain_shift(epsg_in))
        self._inverse = None
        self._request = self._forward.request
        self._ctx = self._context.address
        self._request_address = self._forward.request_address
        self._head = self._forward.head

    def _inverse_path(self):
        """The path from the output side back to the input side: it takes
        the results of the forward path as they come and gives the input's
        form (an EPSG code's, else the library's with the nearest strip)."""
        path = self._inverse
        if path is None:
            side_in, side_out = self._sides
            forward = self._forward
            if forward.out_form == "nearest":
                raise ValueError(
                    "INVERSE needs the zone of every point, which plain eastings of the nearest "
                    "zone do not carry: fix the zone (strip=, or an EPSG code) or use "
                    "grid_format='strip-prefixed'")
            if forward.out_form == "fixed":
                in_shift = (forward.out_strip * 1000000.0, 0.0)
            elif forward.out_form == "epsg":
                in_shift = _plain_shift(side_out.epsg)
                if in_shift is None:  # a Gauss-Krueger code written as standard
                    in_shift = (forward.out_strip * 1000000.0, 0.0)
            else:
                in_shift = None
            strip = side_in.epsg.strip if side_in.epsg is not None else 0
            out_form = _out_form(side_in, strip, None if side_in.epsg is not None
                                 else "strip-prefixed")
            path = _Path(self._context, side_out, side_in, strip, out_form, in_shift)
            self._inverse = path
        return path

    def __reduce__(self):
        return (_rebuild_transformer, (self._args,))

    def __repr__(self):
        s = self._request
        return (
            "<ortula.Transformer system %d ref %d%s -> system %d ref %d%s, strip %d%s"
            % (s.system_in, s.ref_in, " dms" if s.angle_format_in else "",
               s.system_out, s.ref_out, " dms" if s.angle_format_out else "", s.strip,
               ", range check" if self.range_check else "")
            + (", plausibility %s" % "+".join(sorted(self.plausibility)) if self.plausibility else "")
            + ("" if self.always_xy else ", EPSG axis order")
            + ">"
        )

    # Read-only settings, as the library numbers them.
    system_in = property(lambda self: self._request.system_in)
    ref_in = property(lambda self: self._request.ref_in)
    system_out = property(lambda self: self._request.system_out)
    ref_out = property(lambda self: self._request.ref_out)
    strip = property(lambda self: self._request.strip)
    dms_in = property(lambda self: bool(self._request.angle_format_in))
    dms_out = property(lambda self: bool(self._request.angle_format_out))
    range_check = property(lambda self: bool(self._args["range_check"]))
    user_datum = property(lambda self: self._args["user_datum"])
    # The plausibility tests on, as a frozenset of their names (empty: off).
    plausibility = property(lambda self: self._args["plausibility"])
    always_xy = property(lambda self: self._args["always_xy"])
    grid_format = property(lambda self: self._args["grid_format"])

    def transform(self, x, y, z=None, *, errcheck=True, return_status=False, return_zone=False,
                  inplace=False, threads=None, direction=_FORWARD, names=None):
        """Converts points: x, y are eastings and northings, or longitudes
        and latitudes (in EPSG's order for a Transformer with
        always_xy=False), as floats, lists, numpy arrays of any strides,
        pandas Series or anything with __array__. Returns the converted
        pair in the same kind; z, when given, comes back unchanged after
        them (the library converts in two dimensions), then the zone labels
        with return_zone=True, then the error numbers (0 for success) with
        return_status=True.

        errcheck=True (the default) raises OrtulaError for the first failing
        point (with the library's explanation of that point), and ValueError
        for a NaN coordinate; errcheck=False gives NaN for failing points,
        and status 800 for a point whose result is not finite although the
        library had no test on to refuse it. inplace=True writes the results
        into x and y (float64 numpy arrays) and returns them. threads=N
        splits a batch over N threads; None uses every core from 100,000
        points on. direction='INVERSE' converts from the output system back
        into the input system. return_zone=True gives each point's zone as
        the converter writes it ('32N', '32S'; the strip for Gauss-Krueger;
        '' for a failed point); a Transformer into UTM with the nearest zone
        needs it. names=(x_name, y_name) names the result Series (else
        'east', 'north' or 'lon', 'lat').
        """
        path = self._forward if direction is _FORWARD else (
            self._forward if _direction(direction) == _FORWARD else self._inverse_path())
        if path.out_form == "nearest" and not return_zone:
            raise ValueError(
                "this Transformer writes UTM with plain eastings in each point's nearest zone; "
                "without the zone they are ambiguous: pass return_zone=True, fix the zone "
                "(strip=32, or an EPSG code such as 'EPSG:25832'), or ask for "
                "grid_format='strip-prefixed' (the zone in the millions)")
        if return_zone and not path.grid_out:
            raise ValueError("return_zone=True needs a Gauss-Krueger or UTM result")
        if names is not None:
            names = tuple(names)
            if len(names) != 2:
                raise ValueError("names must be two names, for x and y, got %r" % (names,))
            out_names = names[::-1] if path.swap_out else names
        else:
            out_names = path.out_names
        if (type(x) is float and type(y) is float) or (
            type(x) in _SCALARS and type(y) in _SCALARS
        ):
            # One point: the library's single call, without numpy.
            if inplace:
                raise TypeError("inplace=True writes into numpy arrays; x and y are scalars")
            if threads is not None:
                _thread_count(threads, 1)  # refused as for arrays
            x = float(x)
            y = float(y)
            if errcheck:
                _refuse_nan_pair(x, y)
            if path.swap_in:
                x, y = y, x
            given = (x, y)
            if path.in_shift is not None:
                x += path.in_shift[0]
                y -= path.in_shift[1]
            out = _DOUBLE2()
            address = _addressof(out)
            number = _trans(path.head[0], path.request_address, x, y, address, address + 8, None)
            if not number and not (math.isfinite(out[0]) and math.isfinite(out[1])):
                number = NOT_FINITE
                if errcheck:
                    raise OrtulaError(number, 0, _not_finite_explanation(given, _XY))
            x, y = _pair_result(out, number, errcheck, _c.trans_explain, path.head, x, y)
            zone = None
            if not number and (path.out_form is not None or return_zone):
                x, y, zone = path.finish_pair(x, y, return_zone)
            if path.swap_out:
                x, y = y, x
            result = (x, y)
            if z is not None:
                result += (z,)
            if return_zone:
                result += (zone if zone is not None else "",)
            return result + (number,) if return_status else result
        prepare = path.prepare if path.in_shift is not None else None
        finish = None
        if path.out_form is not None or return_zone:
            def finish(outputs, status):
                return path.finish(outputs, status, return_zone)
        result = _batch(_c.trans_array, path.head, (x, y), _XY, 2, errcheck, return_status,
                        inplace, threads, _c.trans_explain, prepare, finish, out_names,
                        path.swap_in, path.swap_out)
        if z is not None:
            result = result[:2] + (z,) + result[2:]
        return result

    def itransform(self, points, switch=False, *, errcheck=True, direction=_FORWARD,
                   threads=1, chunk=65536):
        """Converts an iterable of points (x, y) or (x, y, z), as pyproj's
        itransform, and yields tuples: (x, y), or (x, y, z) with z unchanged.
        switch=True reads each point as (y, x). Points are converted in
        chunks of `chunk`, so an endless iterator works."""
        iterator = iter(points)
        while True:
            block = []
            for point in iterator:
                block.append(tuple(point))
                if len(block) >= chunk:
                    break
            if not block:
                return
            sizes = {len(p) for p in block}
            if not sizes <= {2, 3} or len(sizes) != 1:
                raise ValueError("itransform takes points of 2 or 3 coordinates, all alike")
            columns = list(zip(*block))
            first, second = (columns[1], columns[0]) if switch else (columns[0], columns[1])
            xs, ys = self.transform(np.array(first, dtype=object), np.array(second, dtype=object),
                                    errcheck=errcheck, threads=threads, direction=direction)
            if switch:
                xs, ys = ys, xs
            if len(columns) == 3:
                yield from zip(xs.tolist(), ys.tolist(), columns[2])
            else:
                yield from zip(xs.tolist(), ys.tolist())
            if len(block) < chunk:
                return


def _plain_shift(epsg):
    """(easting added, northing taken off) that bring the plain eastings of
    an EPSG UTM code into the library's form, or None."""
    if epsg is None or not epsg.utm_standard:
        return None
    return (epsg.strip * 1000000.0, 10000000.0 if epsg.south else 0.0)


def _rebuild_transformer(args):
    # An unpickled copy (in a Dask worker, say) does not warn again.
    transformer = Transformer.__new__(Transformer)
    transformer._setup(args, warn=False)
    return transformer


def meritrans(x, y, system, strip=0, ref=None, *, range_check=False, user_datum=None,
              plausibility=False, errcheck=True, return_status=False, inplace=False,
              threads=None):
    """Moves grid points into another strip of the same grid (the library's
    ``meritrans``): system 'gk3', 'utm', 'gk6' or 'bmn' (or its number, or
    an EPSG code of such a grid in the library's form), target strip (0:
    nearest), datum ``ref`` (None: the system's default). Inputs, outputs
    and the keywords behave as in Transformer and Transformer.transform
    (of the plausibility tests, 'strips' and 'area' apply here).
    """
    system_number, ref_number, epsg = _side(system, ref, "ref")
    if epsg is not None and epsg.utm_standard:
        raise ValueError(
            "EPSG:%d writes eastings without the zone; meritrans takes the library's form: "
            "use system='utm', ref=%d" % (epsg.code, epsg.ref)
        )
    strip = _names.strip_number(strip)
    context = _context(range_check, user_datum, plausibility)
    head = (context.address, system_number, ref_number, strip)
    if type(x) in _SCALARS and type(y) in _SCALARS and not inplace:
        if threads is not None:
            _thread_count(threads, 1)  # refused as for arrays
        x, y = float(x), float(y)
        if errcheck:
            _refuse_nan_pair(x, y)
        out = _DOUBLE2()
        address = _addressof(out)
        number = _c.meritrans(context.address, system_number, ref_number, strip, x, y,
                              address, address + 8)
        if not number and not (math.isfinite(out[0]) and math.isfinite(out[1])):
            number = NOT_FINITE  # as the batch path: never status 0 for NaN
            if errcheck:
                raise OrtulaError(number, 0, _not_finite_explanation((x, y), _XY))
        x, y = _pair_result(out, number, errcheck, _c.meritrans_explain, head, x, y)
        return (x, y, number) if return_status else (x, y)
    return _batch(_c.meritrans_array, head, (x, y), _XY, 2, errcheck, return_status, inplace,
                  threads, _c.meritrans_explain)


_DISTANCE_NAMES = ("lon1", "lat1", "lon2", "lat2")


def distance(lon1, lat1, lon2, lat2, ref=None, dms=False, *, range_check=False,
             user_datum=None, plausibility=False, errcheck=True, return_status=False,
             threads=None):
    """Distance in metres between geographic points by the library's own
    formula (the legacy ``distanz``), on the ellipsoid of datum ``ref``
    (None or 0: Bessel). An approximation, 0.1 to 0.4 % short of the
    geodesic on lines up to 1000 km; use pyproj.Geod where that matters.
    dms=True reads the angles as packed DMS. Inputs and keywords behave as
    in Transformer and Transformer.transform (of the plausibility tests,
    only 'coordinates' applies to distances); scalars and arrays may be
    mixed (a scalar stands for every point)."""
    ref_number = _names.datum_number(ref)
    context = _context(range_check, user_datum, plausibility)
    angle_format = 1 if dms else 0
    head = (context.address, ref_number, angle_format)
    if (type(lon1) in _SCALARS and type(lat1) in _SCALARS and type(lon2) in _SCALARS
            and type(lat2) in _SCALARS):
        if threads is not None:
            _thread_count(threads, 1)  # refused as for arrays
        values = (float(lon1), float(lat1), float(lon2), float(lat2))
        if errcheck:
            for value, name in zip(values, _DISTANCE_NAMES):
                if value != value:
                    raise ValueError("%s is NaN; pass errcheck=False to get NaN for such points" % name)
        out = ctypes.c_double()
        number = _c.distance(context.address, ref_number, angle_format, *values, _addressof(out))
        if not number and not math.isfinite(out.value):
            number = NOT_FINITE  # as the batch path: never status 0 for NaN
            if errcheck:
                raise OrtulaError(number, 0, _not_finite_explanation(values, _DISTANCE_NAMES))
        if number:
            if errcheck:
                raise OrtulaError(number, 0, _explanation(_c.distance_explain, head, values))
            result = _NAN
        else:
            result = out.value
        return (result, number) if return_status else result
    return _batch(_c.distance_array, head, (lon1, lat1, lon2, lat2), _DISTANCE_NAMES, 1,
                  errcheck, return_status, False, threads, _c.distance_explain)
