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
    request = clib.TransSpec(case.system_in, case.ref_in, int(case.dms_in), case.system_out,
                          case.ref_out, int(case.dms_out), case.strip)
    ctx = raw_context(case.range_check, check_bits(case.plausibility), case.user_datum)
    (ox, oy), status = batch_call(clib.trans_array, (ctx, ctypes.addressof(request)), (x, y), 2)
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
def coordinate_inputs(draw, point_strategy, inplace=False, count=2):
    """`count` inputs (x, y, ...) of any kinds with the same number of
    points (or a scalar for every point); Series share one index."""
    shape = draw(st.one_of(st.just(()), st.tuples(st.integers(0, 12)),
                           st.tuples(st.integers(0, 12)),
                           st.tuples(st.integers(0, 4), st.integers(0, 4))))
    n = int(np.prod(shape))
    rows = draw(st.lists(point_strategy, min_size=n, max_size=n))
    columns = [np.array([r[i] for r in rows], dtype=np.float64).reshape(shape)
               for i in range(count)]
    index = pd.Index(draw(st.permutations(list(range(100, 100 + n)))) if shape else [])
    if draw(st.booleans()):
        index = index.astype(str)
    if inplace and draw(st.integers(0, 3)):
        # Mostly what in place takes: writeable float64 arrays, at times
        # the two columns of one interleaved array.
        if len(shape) == 1 and draw(st.booleans()):
            xy = np.column_stack(columns)
            return xy[:, 0], xy[:, 1]
        kinds = ["array64", "array64", "array64", "0d"]
    else:
        kinds = KINDS if len(shape) == 1 else ["array", "scalar", "array_like"]
    made = []
    for values in columns:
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


@st.composite
def meritrans_cases(draw):
    case = Case(system=draw(st.sampled_from([2, 3, 4, 5])),
                ref=draw(st.sampled_from(REF_NUMBERS)),
                strip=draw(st.sampled_from([0, 0, 1, 2, 3, 4, 5, 32, 33, 61])),
                range_check=draw(st.booleans()), plausibility=draw(PLAUSIBILITY))
    case.user_datum = USER_DATUM if case.ref == 100 else None
    return case


@pytest.mark.filterwarnings("error::RuntimeWarning")
@PROPERTY
@given(data=st.data())
def test_meritrans_equals_the_batch_call(data):
    case = data.draw(meritrans_cases(), label="case")
    inplace = data.draw(st.sampled_from([False, False, True]), label="inplace")
    points_in = points(case.system, case.ref, False)
    x, y = data.draw(coordinate_inputs(points_in, inplace), label="x, y")
    errcheck = data.draw(st.booleans(), label="errcheck")
    return_status = data.draw(st.booleans(), label="return_status")
    threads = data.draw(THREADS, label="threads")
    lead, shape = lead_and_shape((x, y))
    flat = broadcast_flat((x, y), shape)
    ctx = raw_context(case.range_check, check_bits(case.plausibility), case.user_datum)
    (ex, ey), status = batch_call(clib.meritrans_array, (ctx, case.system, case.ref, case.strip),
                                  flat, 2)
    # Result Series are named after their own inputs.
    names = tuple(v.name if isinstance(v, pd.Series) else None for v in (x, y))

    def call():
        return ortula.meritrans(x, y, case.system, case.strip, case.ref,
                                range_check=case.range_check, plausibility=case.plausibility,
                                user_datum=case.user_datum, errcheck=errcheck,
                                return_status=return_status, inplace=inplace, threads=threads)

    run_and_check(call, (x, y), ("x", "y"), flat, (ex, ey), status, lead, shape, errcheck,
                  inplace, names, False)


DISTANCE_NAMES = ("lon1", "lat1", "lon2", "lat2")


@pytest.mark.filterwarnings("error::RuntimeWarning")
@PROPERTY
@given(data=st.data())
def test_distance_equals_the_batch_call(data):
    ref = data.draw(st.sampled_from(REF_NUMBERS), label="ref")
    dms = data.draw(st.booleans(), label="dms")
    range_check = data.draw(st.booleans(), label="range_check")
    plausibility = data.draw(PLAUSIBILITY, label="plausibility")
    user_datum = USER_DATUM if ref == 100 and data.draw(st.booleans()) else None
    one = points(1, ref, dms)
    pairs = st.tuples(one, one).map(lambda t: t[0] + t[1])
    inputs = data.draw(coordinate_inputs(pairs, count=4), label="lon1, lat1, lon2, lat2")
    errcheck = data.draw(st.booleans(), label="errcheck")
    return_status = data.draw(st.booleans(), label="return_status")
    threads = data.draw(THREADS, label="threads")
    lead, shape = lead_and_shape(inputs)
    flat = broadcast_flat(inputs, shape)
    ctx = raw_context(range_check, check_bits(plausibility), user_datum)
    (expected,), status = batch_call(clib.distance_array, (ctx, ref, int(dms)), flat, 1)
    name = lead.name if isinstance(lead, pd.Series) else None

    def call():
        result = ortula.distance(*inputs, ref, dms, range_check=range_check,
                                 plausibility=plausibility, user_datum=user_datum,
                                 errcheck=errcheck, return_status=return_status,
                                 threads=threads)
        return result if return_status else (result,)

    run_and_check(call, inputs, DISTANCE_NAMES, flat, (expected,), status, lead, shape, errcheck,
                  False, (name,), all(type(v) in PLAIN_SCALARS for v in inputs))


# EPSG codes as the README's table gives them: system, datum, strip, plain
# UTM eastings (the zone apart, 10,000,000 m false northing in the south),
# southern zone, axes north first (with always_xy=False).
EPSG_CODES = {
    4314: (1, 1, 0, False, False, True),
    31467: (2, 1, 3, False, False, True),
    4258: (1, 4, 0, False, False, True),
    25833: (3, 4, 33, True, False, False),
    4326: (1, 10, 0, False, False, True),
    32632: (3, 10, 32, True, False, False),
    32733: (3, 10, 33, True, True, False),
    4312: (1, 5, 0, False, False, True),
    31258: (5, 5, 2, False, False, True),
}
EPSG_PAIRS = [(4314, 31467), (31467, 4314), (4258, 25833), (25833, 4258), (4326, 32632),
              (32632, 4326), (4326, 32733), (32733, 4326), (4312, 31258), (31258, 4312),
              (31467, 25833), (32632, 32733)]


@pytest.mark.filterwarnings("error::RuntimeWarning")
@PROPERTY
@given(data=st.data())
def test_epsg_codes_equal_the_batch_call(data):
    """EPSG codes: the same batch call, with the README's forms of the
    numbers: plain UTM eastings (the zone's millions taken off, the false
    northing of the south added) and EPSG's axis order."""
    code_in, code_out = data.draw(st.sampled_from(EPSG_PAIRS), label="codes")
    always_xy = data.draw(st.booleans(), label="always_xy")
    plausibility = data.draw(PLAUSIBILITY, label="plausibility")
    range_check = data.draw(st.booleans(), label="range_check")
    system_in, ref_in, strip_in, plain_in, south_in, north_first_in = EPSG_CODES[code_in]
    system_out, ref_out, strip_out, plain_out, south_out, north_first_out = EPSG_CODES[code_out]
    tr = ortula.Transformer.from_crs("EPSG:%d" % code_in, code_out, always_xy=always_xy,
                                     range_check=range_check, plausibility=plausibility)

    def to_caller(xy):  # the library's form of a point -> the code's
        x, y = xy
        if plain_in:
            x, y = x - strip_in * 1000000.0, y + (10000000.0 if south_in else 0.0)
        return (y, x) if north_first_in and not always_xy else (x, y)

    points_in = points(system_in, ref_in, False).map(to_caller)
    inputs = data.draw(coordinate_inputs(points_in), label="inputs")
    errcheck = data.draw(st.booleans(), label="errcheck")
    threads = data.draw(THREADS, label="threads")
    lead, shape = lead_and_shape(inputs)
    flat = broadcast_flat(inputs, shape)
    names = ("x", "y")
    if north_first_in and not always_xy:
        flat, names = flat[::-1], names[::-1]
    x, y = flat
    if plain_in:
        x, y = x + strip_in * 1000000.0, y - (10000000.0 if south_in else 0.0)
    case = Case(system_in=system_in, ref_in=ref_in, dms_in=False, system_out=system_out,
                ref_out=ref_out, dms_out=False, strip=strip_out, range_check=range_check,
                plausibility=plausibility, user_datum=None)
    ex, ey, status = c_trans_array(case, x, y)
    if plain_out:
        ex -= strip_out * 1000000.0
        ey += 10000000.0 if south_out else 0.0
    out_names = ("lon", "lat") if system_out == 1 else ("east", "north")
    expected = (ex, ey)
    if north_first_out and not always_xy:
        expected, out_names = expected[::-1], out_names[::-1]

    def call():
        return tr.transform(*inputs, errcheck=errcheck, threads=threads)

    run_and_check(call, inputs, names, flat, expected, status, lead, shape, errcheck, False,
                  out_names, False)


# ---------------------------------------------------------------------------
# Input the README refuses


def refused_values(n):
    """(value, exception, message with {name} for the coordinate, {i} for
    a position) of values that are not coordinates, for n points."""
    k = max(n, 1)
    return st.one_of(
        st.sampled_from([
            ("9.0", TypeError, r"^{name} is a string"),
            (b"9.0", TypeError, r"^{name} is a string"),
            (np.str_("9.0"), TypeError, r"^{name} is a string"),
            (None, TypeError, r"^{name} is None"),
            (True, TypeError, r"^{name} is a boolean"),
            (np.bool_(False), TypeError, r"^{name} is a boolean"),
            (1 + 2j, TypeError, r"^{name} must be a number, a list"),
            (np.complex128(9.0), TypeError, r"^{name} has dtype complex128"),
            ({"x": 9.0}, TypeError, r"^{name} must be a number, a list"),
            ({9.0}, TypeError, r"^{name} must be a number, a list"),
            (np.full(k, 9 + 0j), TypeError, r"^{name} has dtype complex128"),
            (np.full(k, 9 + 0j, np.complex64), TypeError, r"^{name} has dtype complex64"),
            (np.full(k, True), TypeError, r"^{name} holds booleans"),
            (np.full(k, "9.0"), TypeError, r"^{name} holds strings"),
            (np.full(k, b"9.0"), TypeError, r"^{name} holds strings"),
            (np.full(k, np.datetime64("2024-01-01")), TypeError, r"^{name} has dtype datetime64"),
            (np.full(k, np.timedelta64(9, "s")), TypeError, r"^{name} has dtype timedelta64"),
            (pd.Series(["9.0"] * k), TypeError, r"^{name}\[0\] is str '9.0'"),
        ]),
        st.tuples(st.integers(0, k - 1),
                  st.sampled_from([(None, r"^{name}\[{i}\] is None"),
                                   # numpy reads a list with a string as strings
                                   ("9.0", r"^{name}(\[{i}\] is str '9.0'| holds strings)"),
                                   (True, r"^{name}(\[{i}\] is bool True| holds booleans)"),
                                   (np.bool_(True),
                                    r"^{name}(\[{i}\] is bool_ True| holds booleans)"),
                                   (9j, r"^{name}(\[{i}\] is complex 9j| has dtype complex)"),
                                   ([9.0], r"^{name}\[{i}\] is list \[9.0\]")]),
                  st.sampled_from(["list", "tuple", "object array", "object Series"])
                  ).map(lambda t: bad_item(k, *t)),
    )


def bad_item(k, i, item, container):
    value, message = item
    items = [9.0] * k
    items[i] = value
    if container == "tuple":
        items = tuple(items)
    elif container == "object array":
        items = np.array(items + [None], dtype=object)[:k]
    elif container == "object Series":
        items = pd.Series(items, dtype=object)
    return items, TypeError, message.replace("{i}", str(i))


@PROPERTY
@given(data=st.data())
def test_refused_input(data):
    """Every kind of input the README refuses raises its documented error,
    whichever coordinate holds it, with valid input beside it."""
    n = data.draw(st.integers(0, 5), label="n")
    value, error, message = data.draw(refused_values(n), label="refused")
    good = data.draw(st.sampled_from([9.0, np.full(max(n, 1), 50.0), [50.0] * max(n, 1)]),
                     label="other")
    position = data.draw(st.sampled_from(["x", "y"]), label="position")
    errcheck = data.draw(st.booleans(), label="errcheck")
    inputs = (value, good) if position == "x" else (good, value)
    tr = ortula.Transformer("geo", "gk3", "dhdn", "dhdn")
    with pytest.raises(error, match=message.replace("{name}", position)):
        tr.transform(*inputs, errcheck=errcheck)
    with pytest.raises(error, match=message.replace("{name}", position)):
        ortula.meritrans(*inputs, "gk3", 3, errcheck=errcheck)
    name = data.draw(st.sampled_from(DISTANCE_NAMES), label="distance position")
    distance_inputs = [good] * 4
    distance_inputs[DISTANCE_NAMES.index(name)] = value
    with pytest.raises(error, match=message.replace("{name}", name)):
        ortula.distance(*distance_inputs, errcheck=errcheck)


@PROPERTY
@given(data=st.data())
def test_refused_pairings_and_settings(data):
    """Lengths that differ, Series with different indexes, in place on
    arrays that share memory, and thread counts that are not counts, for
    scalars and arrays alike."""
    tr = ortula.Transformer("geo", "gk3", "dhdn", "dhdn")
    n, m = data.draw(st.tuples(st.integers(0, 6), st.integers(0, 6)).filter(lambda t: t[0] != t[1]),
                     label="lengths")
    wrap = data.draw(st.sampled_from([list, tuple, np.array, lambda v: pd.Series(v, dtype=float)]),
                     label="kind")
    with pytest.raises(ValueError, match=r"^x and y differ in length: %d and %d$" % (n, m)):
        tr.transform(wrap([9.0] * n), wrap([50.0] * m))
    with pytest.raises(ValueError, match=r"^x and y differ in length: %d and %d$" % (n, m)):
        ortula.meritrans(wrap([3.5e6] * n), wrap([5.5e6] * m), "gk3")
    with pytest.raises(ValueError, match=r"^lon1 and lat2 differ in length: %d and %d$" % (n, m)):
        ortula.distance(wrap([9.0] * n), 50.0, 9.0, wrap([50.0] * m))

    k = max(n, 1)
    index = data.draw(st.permutations(list(range(k))), label="index")
    others = [[i + 1 for i in index], index[::-1], [str(i) for i in index]]
    other = data.draw(st.sampled_from(others).filter(lambda o: o != index), label="other index")
    x, y = pd.Series([9.0] * k, index=index), pd.Series([50.0] * k, index=other)
    with pytest.raises(ValueError, match="x and y are Series with different indexes"):
        tr.transform(x, y)
    with pytest.raises(ValueError, match="lon1 and lat1 are Series with different indexes"):
        ortula.distance(x, y, 9.0, 50.0)

    xy = np.full((k + 2, 2), 9.0)
    x, y = data.draw(st.sampled_from([(xy[:, 0], xy[:, 0]),
                                      (xy.reshape(-1)[:k + 2], xy.reshape(-1)[1:k + 3])]),
                     label="overlapping")
    with pytest.raises(ValueError, match="inplace=True: x and y share memory"):
        tr.transform(x, y, inplace=True, errcheck=False)
    assert (xy == 9.0).all()

    threads, error, message = data.draw(st.sampled_from([
        (0, ValueError, "threads must be at least 1, got 0"),
        (-2, ValueError, "threads must be at least 1, got -2"),
        (1.5, TypeError, "threads must be a whole number or None, got 1.5"),
        (True, TypeError, "threads must be a whole number or None, got True"),
        ("2", TypeError, "threads must be a whole number or None, got '2'")]), label="threads")
    x, y = data.draw(st.sampled_from([(9.0, 50.0), ([9.0], [50.0]), (np.array(9.0), 50.0)]),
                     label="point")
    with pytest.raises(error, match=re.escape(message)):
        tr.transform(x, y, threads=threads)
    with pytest.raises(error, match=re.escape(message)):
        ortula.meritrans(x, y, "gk3", threads=threads)
    with pytest.raises(error, match=re.escape(message)):
        ortula.distance(x, y, 9.0, 50.0, threads=threads)


# ---------------------------------------------------------------------------
# Faults the properties found, pinned as plain tests


def test_inplace_refuses_a_zero_d_target_for_several_points():
    # A 0-d array beside arrays of 5 points stands for every point as input;
    # in place, the 5 results were written through it into the 4 numbers
    # after it in memory (the full property run aborted the interpreter).
    tr = ortula.Transformer("geo", "gk3", "dhdn", "dhdn")
    memory = np.zeros(10)
    y = memory[3:4].reshape(())
    y[...] = 50.0
    with pytest.raises(ValueError, match="inplace=True: y has 1 element for 5 points"):
        tr.transform(np.full(5, 9.0), y, inplace=True)
    assert memory.tolist() == [0.0] * 3 + [50.0] + [0.0] * 6
    with pytest.raises(ValueError, match="inplace=True: x has 1 element for 0 points"):
        tr.transform(np.array(9.0), np.empty((0, 0)), inplace=True)
    x, y = np.array(9.0), np.array(50.0)  # one point in two 0-d arrays: fine
    assert tr.transform(x, y, inplace=True) == (x, y) and x == 3500000.0


@pytest.mark.filterwarnings("error::RuntimeWarning")
def test_infinite_and_huge_input_raise_no_numpy_warning():
    # The one-pass finiteness test sums the input and the results: inf + -inf
    # and 1e308 + 1e308 made numpy warn "invalid value" / "overflow
    # encountered in reduce" at the caller.
    tr = ortula.Transformer("geo", "geo", range_check=False, plausibility=False)
    _, _, status = tr.transform(np.array([-np.inf, np.inf], np.float16), np.zeros(2, np.float16),
                                errcheck=False, return_status=True)
    assert status.tolist() == [ortula.NOT_FINITE] * 2
    # geographic to geographic on one datum: the huge longitudes come back
    x, y = tr.transform([1e308, 1e308], [0.0, 0.0])
    assert [x[0], y[0]] == list(tr.transform(1e308, 0.0))


def test_scalar_meritrans_and_distance_never_give_status_0_for_nan():
    # Their scalar paths returned NaN with status 0 where the array paths
    # (and transform) give 800.
    x, y, status = ortula.meritrans(math.nan, 5.5e6, "gk3", 3, errcheck=False,
                                    return_status=True)
    assert math.isnan(x) and math.isnan(y) and status == ortula.NOT_FINITE
    assert ortula.meritrans([math.nan], [5.5e6], "gk3", 3, errcheck=False,
                            return_status=True)[2] == [ortula.NOT_FINITE]
    d, status = ortula.distance(math.inf, 50.0, 9.0, 50.0, errcheck=False, return_status=True)
    assert math.isnan(d) and status == ortula.NOT_FINITE
    with pytest.raises(ortula.OrtulaError,
                       match="lon1 inf, lat1 50.0, lon2 9.0, lat2 50.0 gives no finite result"):
        ortula.distance(math.inf, 50.0, 9.0, 50.0)
    with pytest.raises(ortula.OrtulaError, match="error 800"):
        ortula.meritrans(math.inf, 5.5e6, "gk3", 3)


def test_meritrans_series_are_named_after_their_own_inputs():
    # Both results took the name of the x Series ("east", "east").
    x = pd.Series([3500000.0], name="east")
    y = pd.Series([5540279.5], name="north")
    e, n = ortula.meritrans(x, y, "gk3", 4)
    assert (e.name, n.name) == ("east", "north")
    e, n = ortula.meritrans(x, np.array([5540279.5]), "gk3", 4)
    assert (e.name, n.name) == ("east", None)


def test_a_list_with_a_boolean_is_refused():
    # numpy reads [9.0, True] as [9.0, 1.0]: the boolean was converted as 1.
    tr = ortula.Transformer("geo", "gk3", "dhdn", "dhdn")
    with pytest.raises(TypeError, match=r"^x\[1\] is bool True"):
        tr.transform([9.0, True], [50.0, 50.0])
    with pytest.raises(TypeError, match=r"^y\[0\] is bool_ False"):
        tr.transform((9.0, 9.0), (np.bool_(False), 50))


def test_threads_are_checked_for_one_point_too():
    # The scalar paths took any threads= (0, 1.5, "2") without a word.
    tr = ortula.Transformer("geo", "gk3", "dhdn", "dhdn")
    with pytest.raises(ValueError, match="threads must be at least 1, got 0"):
        tr.transform(9.0, 50.0, threads=0)
    with pytest.raises(TypeError, match="threads must be a whole number or None, got 1.5"):
        ortula.meritrans(3500000.0, 5540279.5, "gk3", threads=1.5)
    with pytest.raises(TypeError, match="threads must be a whole number or None, got '2'"):
        ortula.distance(9.0, 50.0, 9.0, 51.0, threads="2")


def test_epsg_axis_order_keeps_the_kind_of_the_first_input():
    # With EPSG's northing-first axes the result took the kind of the
    # caller's second input (lists for an array and a list).
    tr = ortula.Transformer.from_crs("EPSG:4314", "EPSG:31467")
    north, east = tr.transform(np.array([50.0]), [9.0])
    assert isinstance(north, np.ndarray) and isinstance(east, np.ndarray)
    assert east[0] == 3500000.0
    north, east = tr.transform([50.0], np.array([9.0]))
    assert type(north) is list and type(east) is list
