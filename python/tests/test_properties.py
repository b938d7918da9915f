"""Property tests: whatever the kind, dtype, byte order, layout and
writability of the input and whatever the settings, Transformer.transform,
meritrans and distance give what the C library's batch call gives.

Expected values: ortula_trans_array, ortula_meritrans_array and
ortula_distance_array called through ctypes on a contiguous float64 copy of
the input, with a context of their own whose range switch, plausibility
tests and user datum match; then the package's rule of its README, status
800 (ortula.NOT_FINITE) and NaN for a point the library converted into a
non-finite result. Results must have the same bits (NaN on both sides for a
failing point) and the same statuses; errcheck=True must raise the error of
the first failing point, or ValueError for a NaN coordinate. Input the
README refuses must raise the documented error.

Inputs are drawn by hypothesis (Debian's python3-hypothesis), derandomized
and without an example database, so every run checks the same examples.
"""

import ctypes
import math
import re
import warnings

import numpy as np
import pandas as pd
import pytest
from hypothesis import HealthCheck, event, given, settings
from hypothesis import strategies as st

import ortula
from ortula import _library as clib
from conftest import same_bits

PROPERTY = settings(max_examples=300, deadline=None, derandomize=True, database=None,
                    suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])

USER_DATUM = (6377397.155, 6356078.9628, 6378137.0, 6356752.31414,
              582.0, 105.0, 414.0, -1.04, -0.35, 3.08, 1.0000083)

# Every real dtype numpy has; the package takes each of them ("any real dtype").
FLOAT_DTYPES = [np.float16, np.float32, np.float64, np.longdouble]
INT_DTYPES = [np.int8, np.int16, np.int32, np.int64, np.uint8, np.uint16, np.uint32, np.uint64]
REAL_DTYPES = [np.dtype(t) for t in FLOAT_DTYPES + INT_DTYPES]

# The types that take the package's scalar path (one ortula_trans call).
PLAIN_SCALARS = (float, int, np.float64, np.float32, np.int64, np.int32)


# ---------------------------------------------------------------------------
# The C library's batch calls, with contexts of their own


class RawContext:
    """An ortula_ctx made here, not by the package."""

    def __init__(self, range_check, checks, user_datum):
        self.address = clib.ctx_new()
        assert self.address
        assert clib.ctx_set_range_check(self.address, int(range_check)) == 0
        assert clib.ctx_set_plausibility(self.address, checks) == 0
        if user_datum is not None:
            assert clib.ctx_set_user_datum(self.address, (ctypes.c_double * 11)(*user_datum)) == 0

    def __del__(self):
        clib.ctx_free(self.address)


_raw_contexts = {}


def raw_context(range_check, checks, user_datum=None):
    key = (bool(range_check), checks, user_datum)
    if key not in _raw_contexts:
        _raw_contexts[key] = RawContext(range_check, checks, user_datum)
    return _raw_contexts[key].address


CHECK_BITS = {"coordinates": 1, "strips": 2, "area": 4}  # ORTULA_CHECK_* of ortula.h


def check_bits(plausibility):
    if plausibility is True:
        return 7
    if plausibility is False:
        return 0
    return sum(CHECK_BITS[name] for name in plausibility)


def contiguous(values):
    return np.array(values, dtype=np.float64).reshape(-1)


def with_not_finite(outputs, status):
    """The package's rule: status 800 and NaN where the library converted a
    point (status 0) into NaN or infinity."""
    bad = status == 0
    bad &= ~np.logical_and.reduce([np.isfinite(o) for o in outputs])
    status[bad] = ortula.NOT_FINITE
    for o in outputs:
        o[bad] = np.nan
    return outputs, status


def batch_call(function, head, inputs, n_out):
    inputs = [contiguous(v) for v in inputs]
    n = inputs[0].size
    outputs = [np.full(n, 12345.0) for _ in range(n_out)]
    status = np.full(n, 9999, np.uint16)
    if n:
        args = list(head) + [n]
        for a in inputs + outputs:
            args += [a.ctypes.data, 8]
        function(*args, status.ctypes.data)
    return with_not_finite(outputs, status)


def c_trans_array(case, x, y):
    spec = clib.TransSpec(case.system_in, case.ref_in, int(case.dms_in), case.system_out,
                          case.ref_out, int(case.dms_out), case.strip)
    ctx = raw_context(case.range_check, check_bits(case.plausibility), case.user_datum)
    (ox, oy), status = batch_call(clib.trans_array, (ctx, ctypes.addressof(spec)), (x, y), 2)
    return ox, oy, status


# ---------------------------------------------------------------------------
# Settings


class Case:
    def __init__(self, **fields):
        self.__dict__.update(fields)

    def __repr__(self):
        return "Case(%s)" % ", ".join("%s=%r" % kv for kv in self.__dict__.items()
                                      if kv[0] != "transformer")


SYSTEM_NUMBERS = [1, 2, 3, 4, 5]  # geo, gk3, utm, gk6, bmn
REF_NUMBERS = list(range(0, 12)) + [99, 100]  # default, the eleven datums, none, user
PLAUSIBILITY = st.one_of(st.booleans(),
                         st.sets(st.sampled_from(sorted(CHECK_BITS))).map(frozenset))


def quietly(make):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ortula.DatumWarning)
        return make()


@st.composite
def transform_cases(draw):
    case = Case(
        system_in=draw(st.sampled_from(SYSTEM_NUMBERS)),
        ref_in=draw(st.sampled_from(REF_NUMBERS)),
        system_out=draw(st.sampled_from(SYSTEM_NUMBERS)),
        ref_out=draw(st.sampled_from(REF_NUMBERS)),
        strip=draw(st.sampled_from([0, 0, 0, 1, 2, 3, 4, 5, 32, 33, 60, 61, 200])),
        dms_in=draw(st.booleans()),
        dms_out=draw(st.booleans()),
        range_check=draw(st.booleans()),
        plausibility=draw(PLAUSIBILITY),
    )
    case.user_datum = USER_DATUM if 100 in (case.ref_in, case.ref_out) else None
    # The library's form of grids: the Transformer passes the library's
    # numbers through unchanged.
    case.transformer = quietly(lambda: ortula.Transformer(
        case.system_in, case.system_out, case.ref_in, case.ref_out, case.strip, case.dms_in,
        case.dms_out, range_check=case.range_check, plausibility=case.plausibility,
        user_datum=case.user_datum, grid_format="strip-prefixed"))
    return case


# ---------------------------------------------------------------------------
# Points


_point_makers = {}


def point_maker(system, ref, dms):
    """A Transformer from geographic coordinates into the input system, for
    points that lie where the system has them."""
    key = (system, ref, dms)
    if key not in _point_makers:
        ref = ref if ref != 100 else 0
        _point_makers[key] = quietly(lambda: ortula.Transformer(
            1, system, ref, ref, dms_out=dms, range_check=False, plausibility=False,
            grid_format="strip-prefixed"))
    return _point_makers[key]


# Values a coordinate may take besides good points: NaN, infinities,
# subnormals, huge numbers (hypothesis' floats), and numbers that mean
# something to some system.
SPECIAL = st.sampled_from([0.0, -0.0, 9.0, 50.0, -90.0, 90.0, 180.0, 360.0, 503015.5, 596000.0,
                           3500000.0, 5540279.542, 32500000.0, 4400000.0, 150000.0, -5.0,
                           900000.5, 1e6, -1e6, 1e300, 2.0 ** 63, 2.0 ** 64])
WILD = st.one_of(st.floats(), SPECIAL, st.floats(-1e8, 1e8))


def points(system, ref, dms):
    maker = point_maker(system, ref, dms)

    def convert(lonlat):
        return maker.transform(*lonlat, errcheck=False)

    good = st.tuples(st.floats(4.0, 19.0), st.floats(44.0, 57.0)).map(convert)
    return st.one_of(good, good, good, st.tuples(WILD, WILD),
                     st.tuples(good, WILD, st.booleans()).map(
                         lambda t: (t[1], t[0][1]) if t[2] else (t[0][0], t[1])))


# ---------------------------------------------------------------------------
# Containers of every kind


def as_dtype(values, dtype):
    """values (float64) in dtype: floats rounded (overflowing to infinity),
    integers rounded and clipped to the dtype's range (NaN as 0)."""
    if dtype.kind == "f":
        with np.errstate(over="ignore", invalid="ignore"):
            return np.asarray(values, dtype=np.float64).astype(dtype)
    info = np.iinfo(dtype)
    whole = []
    for v in np.asarray(values, dtype=np.float64).reshape(-1).tolist():
        if math.isnan(v):
            v = 0
        elif math.isinf(v):
            v = info.max if v > 0 else info.min
        else:
            v = min(max(round(v), info.min), info.max)
        whole.append(v)
    return np.array(whole, dtype=dtype).reshape(np.shape(values))


@st.composite
def ndarrays(draw, values, float64_writable=False):
    """values (float64, of their shape) in an array of any real dtype and
    byte order, with any strides (steps, reversed axes, C or Fortran base),
    possibly unaligned and read-only."""
    shape = values.shape
    if float64_writable:
        dtype = np.dtype(np.float64)
    else:
        dtype = draw(st.sampled_from(REAL_DTYPES))
        if dtype.itemsize > 1:
            dtype = dtype.newbyteorder(draw(st.sampled_from("<>")))
    steps = [draw(st.integers(1, 3)) for _ in shape]
    flips = [draw(st.booleans()) for _ in shape]
    order = draw(st.sampled_from("CF"))
    unaligned = draw(st.booleans())
    base_shape = tuple(n * s + 1 for n, s in zip(shape, steps)) or (1,)
    size = int(np.prod(base_shape))
    if unaligned:
        raw = np.zeros(size * dtype.itemsize + 1, np.uint8)[1:]
        base = raw.view(dtype).reshape(base_shape, order=order)
    else:
        base = np.zeros(base_shape, dtype=dtype, order=order)
    if shape:
        view = base[tuple(slice(1, None, s) for s in steps)][tuple(slice(0, n) for n in shape)]
        view = view[tuple(slice(None, None, -1) if f else slice(None) for f in flips)]
    else:
        view = base.reshape(-1)[:1].reshape(())
    view[...] = as_dtype(values, dtype)
    if not float64_writable and draw(st.booleans()):
        view.flags.writeable = False
    return view


def nan_of(draw):
    return draw(st.sampled_from([math.nan, np.nan, pd.NA]))


@st.composite
def sequences(draw, values, kind):
    """A list or tuple of Python floats, ints, numpy scalars and pd.NA."""
    items = []
    for v in values.tolist():
        if math.isnan(v):
            items.append(nan_of(draw))
            continue
        form = draw(st.sampled_from(["float", "float", "int", "float32", "int64"]))
        if form == "int" and math.isfinite(v):
            items.append(int(v))
        elif form == "float32":
            with np.errstate(over="ignore"):
                items.append(np.float32(v))
        elif form == "int64" and math.isfinite(v) and abs(v) < 2.0 ** 63:
            items.append(np.int64(v))
        else:
            items.append(v)
    return items if kind == "list" else tuple(items)


SERIES_DTYPES = ["float64", "float32", "int64", "int32", "uint16", "Float64", "Int64", "object"]


@st.composite
def series(draw, values, index):
    dtype = draw(st.sampled_from(SERIES_DTYPES))
    if dtype in ("Float64", "Int64"):  # nullable: NaN is pd.NA
        data = [pd.NA if math.isnan(v) else v for v in values.tolist()]
        if dtype == "Int64":
            data = [v if v is pd.NA else int(as_dtype([v], np.dtype(np.int64))[0]) for v in data]
        return pd.Series(data, index=index, dtype=dtype, name=draw(st.sampled_from([None, "c"])))
    if dtype == "object":  # floats and pd.NA in an object column
        data = [nan_of(draw) if math.isnan(v) else v for v in values.tolist()]
        return pd.Series(data, index=index, dtype=object)
    return pd.Series(as_dtype(values, np.dtype(dtype)), index=index)


@st.composite
def scalars(draw, value):
    form = draw(st.sampled_from(["float", "int", "float32", "float16", "longdouble", "uint8",
                                 "int32", "int64", "0d"]))
    with np.errstate(over="ignore"):
        if form == "float":
            return value
        if form in ("float32", "float16", "longdouble"):
            return np.dtype(form).type(value)
        if form == "0d":
            return np.array(value)
        if form == "int":
            return int(as_dtype([value], np.dtype(np.int64))[0]) if math.isfinite(value) else value
        return as_dtype([value], np.dtype(form))[0]


class ArrayLike:
    """Neither list nor ndarray nor Series: only __array__."""

    def __init__(self, array):
        self.array = array

    def __array__(self, dtype=None):
        return np.asarray(self.array, dtype=dtype)


def read_as_float64(value):
    """What the package must read from an input: float64, pd.NA as NaN."""
    if isinstance(value, pd.Series):
        value = value.tolist()
    if isinstance(value, (list, tuple)):
        return np.array([math.nan if v is pd.NA else float(v) for v in value], dtype=np.float64)
    if isinstance(value, ArrayLike):
        value = value.array
    return np.array(value, dtype=np.float64)


KINDS = ["array", "array", "array", "list", "tuple", "series", "scalar", "array_like"]


@st.composite
def coordinate_inputs(draw, point_strategy, inplace=False):
    """Two inputs x, y of any kinds with the same number of points (or one
    scalar for every point), and what the package must read from them."""
    shape = draw(st.one_of(st.just(()), st.tuples(st.integers(0, 12)),
                           st.tuples(st.integers(0, 4), st.integers(0, 4))))
    n = int(np.prod(shape))
    pairs = draw(st.lists(point_strategy, min_size=n, max_size=n))
    xs = np.array([p[0] for p in pairs], dtype=np.float64).reshape(shape)
    ys = np.array([p[1] for p in pairs], dtype=np.float64).reshape(shape)
    index = pd.Index(draw(st.permutations(list(range(100, 100 + n)))) if shape else [])
    if draw(st.booleans()):
        index = index.astype(str)
    if inplace and draw(st.integers(0, 3)):
        # Mostly what in place takes: writeable float64 arrays, at times
        # the two columns of one interleaved array.
        if len(shape) == 1 and draw(st.booleans()):
            xy = np.column_stack([xs, ys])
            return xy[:, 0], xy[:, 1]
        kinds = ["array64", "array64", "array64", "0d"]
    else:
        kinds = KINDS if len(shape) == 1 else ["array", "scalar", "array_like"]
    made = []
    for values in (xs, ys):
        kind = draw(st.sampled_from(kinds))
        if kind == "array64":
            made.append(draw(ndarrays(values, True)))
        elif kind == "0d":  # a writeable float64 array of one point for all
            made.append(np.array(values.reshape(-1)[0] if n else 9.0))
        elif kind == "scalar":
            value = values.reshape(-1)[0].item() if n else 9.0
            made.append(draw(scalars(value)))
        elif kind in ("list", "tuple"):
            made.append(draw(sequences(values, kind)))
        elif kind == "series":
            made.append(draw(series(values, index)))
        elif kind == "array_like":
            made.append(ArrayLike(draw(ndarrays(values))))
        else:
            made.append(draw(ndarrays(values)))
    return tuple(made)


def dimensions(value):
    if isinstance(value, (list, tuple, pd.Series)):
        return (len(value),)
    if isinstance(value, (np.ndarray, ArrayLike)):
        return np.shape(np.asarray(value))
    return ()


# ---------------------------------------------------------------------------
# Checking a call against the batch call


def check_result(result, like, shape, expected, name=None):
    """A result has the kind of the input it follows, and the expected bits."""
    if isinstance(like, pd.Series):
        assert isinstance(result, pd.Series) and result.index.equals(like.index)
        assert result.name == name and result.dtype == np.float64
        values = result.to_numpy()
    elif isinstance(like, list):
        assert type(result) is list and all(type(v) is float for v in result)
        values = result
    elif isinstance(like, tuple):
        assert type(result) is tuple and all(type(v) is float for v in result)
        values = list(result)
    elif isinstance(like, (np.ndarray, ArrayLike)):
        assert isinstance(result, np.ndarray) and result.shape == shape
        assert result.dtype == np.float64
        values = result.reshape(-1)
    else:
        assert type(result) is float
        values = [result]
    assert same_bits(values, expected), (values, expected)


def check_status(status, like, shape, expected):
    if isinstance(like, (list, tuple)):
        assert type(status) is list and status == expected.tolist()
    elif isinstance(like, (np.ndarray, ArrayLike, pd.Series)):
        assert isinstance(status, np.ndarray) and status.dtype == np.uint16
        assert status.shape == shape and status.reshape(-1).tolist() == expected.tolist()
    else:
        assert type(status) is int and status == int(expected[0])


def snapshot(values):
    return [np.array(v, copy=True) if isinstance(v, np.ndarray) else None for v in values]


def unchanged(values, before):
    return all(b is None or np.array_equal(v, b, equal_nan=True) for v, b in zip(values, before))


def inplace_refusal(values, names, n):
    """The documented refusal of in place for these inputs, or None: x and
    y must be writeable float64 numpy arrays with one element per point,
    that do not share memory."""
    for value, name in zip(values, names):
        if not isinstance(value, np.ndarray):
            return TypeError, "inplace=True writes into numpy arrays"
        if value.dtype != np.float64 or not value.dtype.isnative:
            return TypeError, "inplace=True needs float64 arrays; %s" % name
        if not value.flags.writeable:
            return ValueError, "inplace=True: %s is read-only" % name
        if value.size != n:
            return ValueError, "inplace=True: %s has 1 element for %d points" % (name, n)
    if np.shares_memory(*values):
        return ValueError, "share memory"
    return None


def nan_refusal(flat, names):
    for values, name in zip(flat, names):
        nan = np.flatnonzero(np.isnan(values))
        if nan.size:
            return r"^%s(\[%d\])? is NaN" % (name, nan[0])
    return None


def run_and_check(call, inputs, names, flat, expected_out, status, lead, shape, errcheck,
                  inplace, out_names, scalar_path):
    """Calls `call` and holds it to the batch call's `expected_out` and
    `status`, with the package's documented errors."""
    before = snapshot(inputs)
    if inplace and scalar_path:
        event("refused: in place on scalars")
        with pytest.raises(TypeError, match="inplace=True writes into numpy arrays"):
            call()
        return
    nan = nan_refusal(flat, names) if errcheck else None
    if nan:
        event("refused: NaN")
        with pytest.raises(ValueError, match=nan) as caught:
            call()
        assert not isinstance(caught.value, ortula.OrtulaError)
        assert unchanged(inputs, before)  # refused before anything is written
        return
    refusal = inplace_refusal(inputs, names, flat[0].size) if inplace else None
    if refusal:
        event("refused: in place, %s" % refusal[1].split(";")[0][:30])
        with pytest.raises(refusal[0], match=refusal[1]):
            call()
        assert unchanged(inputs, before)
        return
    failing = np.flatnonzero(status)
    if errcheck and failing.size:
        event("OrtulaError %d00s" % (status[failing[0]] // 100))
        with pytest.raises(ortula.OrtulaError) as caught:
            call()
        assert caught.value.number == status[failing[0]] and caught.value.index == failing[0]
        assert caught.value.text == ortula.error_text(status[failing[0]])
        results = inputs if inplace else None  # in place, the points are written
    else:
        event("converted, %s of %s points failing" % (
            "none" if not failing.size else "all" if failing.size == status.size else "some",
            "no" if not status.size else "1" if status.size == 1 else "n"))
        results = call()
        if inplace:
            assert all(r is v for r, v in zip(results, inputs))
    # A failing point is NaN, whatever the library wrote.
    assert all(np.isnan(o[failing]).all() for o in expected_out)
    if results is None:
        return
    for result, expected, name in zip(results, expected_out, out_names):
        if inplace:
            assert same_bits(result.reshape(-1), expected)
        else:
            check_result(result, lead, shape, expected, name)
    if not inplace and len(results) > len(expected_out):
        check_status(results[-1], lead, shape, status)


def lead_and_shape(inputs):
    lead = next((v for v in inputs if dimensions(v) != ()), inputs[0])
    return lead, dimensions(lead)


def broadcast_flat(inputs, shape):
    return [np.broadcast_to(read_as_float64(v), shape).reshape(-1) for v in inputs]


THREADS = st.sampled_from([None, None, 1, 2, 3, 8])


# ---------------------------------------------------------------------------
# The properties


@pytest.mark.filterwarnings("error::RuntimeWarning")
@PROPERTY
@given(data=st.data())
def test_transform_equals_the_batch_call(data):
    case = data.draw(transform_cases(), label="case")
    inplace = data.draw(st.sampled_from([False, False, True]), label="inplace")
    points_in = points(case.system_in, case.ref_in, case.dms_in)
    x, y = data.draw(coordinate_inputs(points_in, inplace), label="x, y")
    errcheck = data.draw(st.booleans(), label="errcheck")
    return_status = data.draw(st.booleans(), label="return_status")
    threads = data.draw(THREADS, label="threads")
    z = data.draw(st.sampled_from([None, "z", [1.5, 2.5]]), label="z")
    lead, shape = lead_and_shape((x, y))
    flat = broadcast_flat((x, y), shape)
    ex, ey, status = c_trans_array(case, *flat)
    scalar_path = type(x) in PLAIN_SCALARS and type(y) in PLAIN_SCALARS
    names = ("lon", "lat") if case.system_out == 1 else ("east", "north")

    def call():
        result = case.transformer.transform(x, y, z, errcheck=errcheck, inplace=inplace,
                                            return_status=return_status, threads=threads)
        if z is not None:
            assert result[2] is z
            result = result[:2] + result[3:]
        assert len(result) == 2 + return_status
        return result

    run_and_check(call, (x, y), ("x", "y"), flat, (ex, ey), status, lead, shape, errcheck,
                  inplace, names, scalar_path)
