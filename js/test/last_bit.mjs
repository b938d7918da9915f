// The rule by which the wasm build's results count as those of the native
// library: bit for bit, or within the last bits that two C libraries may
// round differently.  The same rule as windows/last_bit.h, by which the
// Windows DLLs are held to the Linux build: within 1e-9 m or 1e-12 degrees,
// or within four units in the last place (of the value, or of 10,000 km for
// metres, the largest northing a grid value passes through).
export const METRES_TOLERANCE = 1e-9;
export const DEGREES_TOLERANCE = 1e-12;
export const MAX_ULPS = 4;
const GRID_SCALE = 1e7;

const f64 = new Float64Array(1);
const u64 = new BigUint64Array(f64.buffer);

export function bitsOf(value) {
  f64[0] = value;
  return u64[0];
}

export function fromBits(hex) {
  u64[0] = BigInt('0x' + hex);
  return f64[0];
}

function ulp(value) {
  f64[0] = Math.abs(value);
  if (!Number.isFinite(f64[0])) return Infinity;
  const here = f64[0];
  u64[0] += 1n;
  return f64[0] - here;
}

// Packed DMS back to degrees, so that 5960 and 10000 compare as equal.
function unpack(packed) {
  const degrees = Math.trunc(packed / 10000);
  const minutes = Math.trunc(packed / 100) % 100;
  const seconds = packed % 100;
  return degrees + (minutes * 60 + seconds) / 3600;
}

// 'identical', 'tolerated' (within 1e-9 m / 1e-12 degrees), 'rounding'
// (within four ulps), 'nonfinite' (no number on either side) or
// 'different'; kind is 'metres', 'degrees' or 'packed'.
export function compareOutput(kind, wasm, native) {
  if (bitsOf(wasm) === bitsOf(native)) return { agreement: 'identical', ulps: 0 };
  if (!Number.isFinite(wasm) && !Number.isFinite(native)) return { agreement: 'nonfinite', ulps: 0 };
  if (kind === 'packed') {
    wasm = unpack(wasm);
    native = unpack(native);
  }
  let scale = Math.max(Math.abs(wasm), Math.abs(native));
  if (kind === 'metres') scale = Math.max(scale, GRID_SCALE);
  const deviation = Math.abs(wasm - native);
  const ulps = deviation / ulp(scale);
  const tolerance = kind === 'metres' ? METRES_TOLERANCE : DEGREES_TOLERANCE;
  if (deviation <= tolerance) return { agreement: 'tolerated', ulps, deviation };
  return { agreement: ulps <= MAX_ULPS ? 'rounding' : 'different', ulps, deviation };
}

// The library's distance (the legacy distanz) takes the central angle from
// sqrt(1 - cos^2 sigma), which magnifies a last-bit difference of cos sigma
// by 1/sigma: a distance d carries EARTH^2/d times the ulps of cos sigma in
// metres (2.3e-8 m per ulp at 200 km).  Distances are held to four ulps of
// cos sigma, carried through: 'conditioned' when only that holds.
const EARTH = 6.4e6;
export function compareDistance(wasm, native) {
  const c = compareOutput('metres', wasm, native);
  if (c.agreement !== 'different') return c;
  const allowed = (MAX_ULPS * 2 ** -52 * EARTH * EARTH) / Math.max(Math.abs(native), 1);
  return { ...c, agreement: c.deviation <= allowed ? 'conditioned' : 'different' };
}

const ORDER = ['different', 'nonfinite', 'conditioned', 'rounding', 'tolerated', 'identical'];
export function worse(a, b) {
  return ORDER.indexOf(a) <= ORDER.indexOf(b) ? a : b;
}
