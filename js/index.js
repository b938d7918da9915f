// ortula for JavaScript: the library and the converter's text engine,
// compiled to WebAssembly from the same sources as the native builds, so
// that a point gives the same numbers here as in libortula and a text the
// same bytes as `ortula trans`.
//
// The API follows the Python package (one manual serves both): a
// Transformer with the library's range and plausibility tests on by
// default, EPSG codes with their axis orders and plain UTM eastings as the
// catalogue says, OrtulaError with the library's number, catalogue text,
// description and explanation, and status 800 for a result that is not
// finite.

const LANGUAGE_EN = 0;
const PLAUSIBILITY_ALL = 1 | 2 | 4; // ORTULA_CHECK_COORDINATES | _STRIPS | _AREA

// The package's own error number (as in the Python package): a point the
// library converted, with no test on that refuses it, into a result that is
// not finite.  The library's numbers end at 999, 800 is free there.
export const NOT_FINITE = 800;
const NOT_FINITE_TEXT = '800>ORTULA.js:Kein endliches Ergebnis';
const NOT_FINITE_DESCRIPTION =
  'The result is not a finite number: the input was NaN or infinite, or the point lies beyond ' +
  'the reach of the formulas; rangeCheck: true and plausibility: true refuse such points with ' +
  "the library's own numbers.";

// Points per call into the wasm: bounds the memory an array call takes.
const CHUNK = 65536;

let loading = null;

/**
 * Instantiates the WebAssembly module once; later calls return the same
 * object.  options.wasm may give the module's bytes (an ArrayBuffer or
 * Uint8Array), a WebAssembly.Module, or a URL to fetch them from.
 */
export function load(options = {}) {
  if (!loading) {
    loading = instantiate(options).catch((error) => {
      loading = null;
      throw error;
    });
  }
  return loading;
}

async function embeddedBytes() {
  const { wasmBase64 } = await import('./ortula-wasm-embedded.js');
  return decodeBase64(wasmBase64);
}

function decodeBase64(text) {
  if (typeof atob === 'function') {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }
  return new Uint8Array(globalThis.Buffer.from(text, 'base64'));
}

async function wasmSource(options) {
  const given = options.wasm;
  if (given instanceof WebAssembly.Module) return given;
  if (given instanceof ArrayBuffer || ArrayBuffer.isView(given)) return given;
  const url = given ? new URL(String(given), import.meta.url) : new URL('./ortula.wasm', import.meta.url);
  const node = typeof process !== 'undefined' && process.versions && process.versions.node;
  if (url.protocol === 'file:') {
    if (node) {
      const fs = await import('node:fs/promises');
      return fs.readFile(url);
    }
    // A browser refuses to fetch file: URLs; the embedded copy stands in.
    return embeddedBytes();
  }
  try {
    const response = await fetch(url);
    if (response.ok) return new Uint8Array(await response.arrayBuffer());
  } catch (error) {
    if (given) throw error;
  }
  if (given) throw new Error(`ortula: cannot fetch the WebAssembly module from ${url}`);
  return embeddedBytes();
}

async function instantiate(options) {
  const source = await wasmSource(options);
  let wasm = null;
  const imports = {
    env: { emscripten_notify_memory_growth: () => wasm && wasm.refresh() },
    wasi_snapshot_preview1: {
      proc_exit: (code) => {
        throw new Error(`ortula: the WebAssembly module stopped (status ${code})`);
      },
    },
  };
  const instance =
    source instanceof WebAssembly.Module
      ? await WebAssembly.instantiate(source, imports)
      : (await WebAssembly.instantiate(source, imports)).instance;
  wasm = new Wasm(instance);
  return makeApi(wasm);
}

// ---------------------------------------------------------------------------
// The module's memory and calls

const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

class Wasm {
  constructor(instance) {
    this.f = instance.exports;
    this.memory = instance.exports.memory;
    if (this.f._initialize) this.f._initialize();
    this.refresh();
  }

  refresh() {
    const buffer = this.memory.buffer;
    if (this.buffer === buffer) return;
    this.buffer = buffer;
    this.u8 = new Uint8Array(buffer);
    this.u16 = new Uint16Array(buffer);
    this.i32 = new Int32Array(buffer);
    this.u32 = new Uint32Array(buffer);
    this.f64 = new Float64Array(buffer);
  }

  malloc(size) {
    const p = this.f.malloc(size);
    if (!p && size) throw new RangeError('ortula: out of WebAssembly memory');
    this.refresh();
    return p;
  }

  free(p) {
    this.f.free(p);
  }

  // A NUL-terminated UTF-8 copy of `text`; free it after use.
  cString(text) {
    const bytes = encoder.encode(text);
    const p = this.malloc(bytes.length + 1);
    this.u8.set(bytes, p);
    this.u8[p + bytes.length] = 0;
    return p;
  }

  bytesIn(bytes) {
    const p = this.malloc(bytes.length || 1);
    this.u8.set(bytes, p);
    return p;
  }

  text(p) {
    if (!p) return '';
    this.refresh();
    let end = p;
    while (this.u8[end]) end++;
    return decoder.decode(this.u8.subarray(p, end));
  }
}

// ---------------------------------------------------------------------------
// The API over one instance

function makeApi(wasm) {
  const f = wasm.f;
  const scratch = wasm.malloc(64); // small results of the scalar calls

  const errorText = (number) => {
    number = errorNumber(number);
    return number === NOT_FINITE ? NOT_FINITE_TEXT : wasm.text(f.ortula_error_text(number));
  };
  const errorDescription = (number) => {
    number = errorNumber(number);
    return number === NOT_FINITE ? NOT_FINITE_DESCRIPTION : wasm.text(f.ortula_error_description(number));
  };

  /** A point the library refused (or status 800). */
  class OrtulaError extends Error {
    constructor(number, index = null, explanation = null) {
      const description = errorDescription(number);
      const text = errorText(number);
      const sentence = explanation || description;
      const where = index === null ? '' : `point ${index}: `;
      super(`${where}error ${String(number).padStart(3, '0')}: ${sentence} [${text}]`);
      this.name = 'OrtulaError';
      this.number = number;
      this.index = index;
      this.text = text;
      this.description = description;
      this.explanation = sentence;
    }
  }

  // The library's English sentence on why a point failed: explain(...head,
  // ...values, language, buffer, size).
  function explanation(explain, head, values) {
    let size = 512;
    for (;;) {
      const buffer = wasm.malloc(size);
      try {
        const length = explain(...head, ...values, LANGUAGE_EN, buffer, size) >>> 0;
        if (length < size) return wasm.text(buffer) || null;
        size = length + 1;
      } finally {
        wasm.free(buffer);
      }
    }
  }

  // ----- the catalogue, read from the library -----
  const systems = [];
  for (let n = 1; n <= 0xffff; n++) {
    const p = f.ortula_system_by_number(n);
    if (!p) break;
    wasm.refresh();
    systems.push(Object.freeze({
      number: wasm.u16[p >> 1],
      name: wasm.text(wasm.u32[(p + 4) >> 2]),
      title: wasm.text(wasm.u32[(p + 8) >> 2]),
      defaultRef: wasm.u16[(p + 12) >> 1],
      firstStrip: wasm.u16[(p + 14) >> 1],
      lastStrip: wasm.u16[(p + 16) >> 1],
      scaleFactor: wasm.f64[(p + 24) >> 3],
    }));
  }
  const systemByNumber = new Map(systems.map((s) => [s.number, s]));

  const datums = [];
  for (let n = 1; n <= 0xffff; n++) {
    const p = f.ortula_datum_by_number(n);
    if (!p) break;
    wasm.refresh();
    const aliases = [];
    for (let a = wasm.u32[(p + 8) >> 2]; wasm.u32[a >> 2]; a += 4) aliases.push(wasm.text(wasm.u32[a >> 2]));
    const d = (offset) => wasm.f64[(p + offset) >> 3];
    datums.push(Object.freeze({
      number: wasm.u16[p >> 1],
      name: wasm.text(wasm.u32[(p + 4) >> 2]),
      aliases: Object.freeze(aliases),
      title: wasm.text(wasm.u32[(p + 12) >> 2]),
      ellipsoid: wasm.text(wasm.u32[(p + 16) >> 2]),
      a: d(24),
      b: d(32),
      translation: Object.freeze([d(40), d(48), d(56)]),
      rotation: Object.freeze([d(64), d(72), d(80)]),
      scalePpm: d(88),
      epsg: wasm.i32[(p + 96) >> 2],
      area: Object.freeze({ west: d(104), east: d(112), south: d(120), north: d(128) }),
    }));
  }
  const datumByNumber = new Map(datums.map((d) => [d.number, d]));

  const epsg = new Map();
  for (let i = 0; ; i++) {
    const p = f.ortula_epsg_at(i);
    if (!p) break;
    wasm.refresh();
    const entry = Object.freeze({
      code: wasm.i32[p >> 2],
      name: wasm.text(wasm.u32[(p + 4) >> 2]),
      system: wasm.u16[(p + 8) >> 1],
      ref: wasm.u16[(p + 10) >> 1],
      strip: wasm.u16[(p + 12) >> 1],
      south: wasm.i32[(p + 16) >> 2] !== 0,
      axisOrder: wasm.i32[(p + 20) >> 2] === 1 ? 'north_east' : 'east_north',
      plainEasting: wasm.i32[(p + 24) >> 2] !== 0,
    });
    epsg.set(entry.code, entry);
  }
  const codeList = () => {
    const runs = [];
    for (const code of [...epsg.keys()].sort((a, b) => a - b)) {
      if (runs.length && code === runs[runs.length - 1][1] + 1) runs[runs.length - 1][1] = code;
      else runs.push([code, code]);
    }
    return 'EPSG:' + runs.map(([a, b]) => (a === b ? `${a}` : `${a}-${b}`)).join(', ');
  };

  // One of the library's name parsers on `text`: read(pointer) of its
  // result, or null for a text it does not take.
  function parse(parser, text, size, read) {
    if (text.includes('\0')) return null;
    const out = wasm.malloc(size);
    const p = wasm.cString(text.trim());
    try {
      if (parser(p, out) !== 0) return null;
      wasm.refresh();
      return read(out);
    } finally {
      wasm.free(p);
      wasm.free(out);
    }
  }

  // A system by name, number 1 to 5 or EPSG code: {system, epsg}.
  function crs(value, option) {
    if (typeof value === 'number') {
      if (!Number.isInteger(value)) throw new TypeError(`${option} must be a system name, number or EPSG code, got ${value}`);
      if (epsg.has(value)) return { system: epsg.get(value).system, epsg: epsg.get(value) };
      if (systemByNumber.has(value)) return { system: value, epsg: null };
      throw new RangeError(`${option}: ${value} is neither a coordinate system number (1 to 5) nor an EPSG code of ortula; EPSG codes known: ${codeList()}`);
    }
    if (typeof value !== 'string') throw new TypeError(`${option} must be a system name, number or EPSG code, got ${describe(value)}`);
    const out = parse(f.ortula_parse_crs, value, 12, (q) => [wasm.u16[q >> 1], wasm.i32[(q + 8) >> 2]]);
    if (out !== null) {
      const [system, code] = out;
      if (code) return { system: epsg.get(code).system, epsg: epsg.get(code) };
      if (systemByNumber.has(system)) return { system, epsg: null };
    }
    const normal = value.toLowerCase().replace(/[ \-_\t]/g, '');
    if (normal.startsWith('epsg')) {
      throw new RangeError(`${option}: ${JSON.stringify(value)} does not map onto a system of ortula; known: ${codeList()}`);
    }
    const names = systems.map((s) => `${s.name}=${s.number}`).join(', ');
    throw new RangeError(`${option}: unknown coordinate system ${JSON.stringify(value)}; known: ${names}, or an EPSG code (${codeList()})`);
  }

  function datumNumber(value, option) {
    if (value === undefined || value === null) return 0;
    if (typeof value === 'number') {
      if (!Number.isInteger(value) || value < 0 || value > 0xffff) throw new RangeError(`${option} must be a datum name or a number 0 to 11, 99 or 100, got ${value}`);
      return value;
    }
    if (typeof value !== 'string') throw new TypeError(`${option} must be a datum name or number, got ${describe(value)}`);
    const out = parse(f.ortula_parse_datum, value, 2, (q) => wasm.u16[q >> 1]);
    if (out === null) {
      const names = ['default', ...datums.flatMap((d) => d.aliases), 'none', 'user'].join(', ');
      throw new RangeError(`${option}: unknown datum ${JSON.stringify(value)}; known: ${names}, or a number`);
    }
    return out;
  }

  function stripNumber(value, option = 'strip') {
    if (value === undefined || value === null) return 0;
    if (typeof value === 'number') {
      if (!Number.isInteger(value) || value < 0 || value > 0xffff) throw new RangeError(`${option} must be a whole number 0 to 65535 or M28, M31, M34, got ${value}`);
      return value;
    }
    if (typeof value !== 'string') throw new TypeError(`${option} must be a number or M28, M31, M34, got ${describe(value)}`);
    const out = parse(f.ortula_parse_strip, value, 2, (q) => wasm.u16[q >> 1]);
    if (out === null) throw new RangeError(`${option}: unknown strip ${JSON.stringify(value)} (a number, or M28, M31, M34 for BMN)`);
    return out;
  }

  // ----- contexts -----
  const contexts = new Map();
  const requestFinalizer = typeof FinalizationRegistry === 'function' ? new FinalizationRegistry((p) => wasm.free(p)) : null;
  const finalizer = typeof FinalizationRegistry === 'function' ? new FinalizationRegistry((p) => f.ortula_ctx_free(p)) : null;

  function newContext(rangeCheck, checks, userDatum) {
    const ctx = f.ortula_ctx_new();
    if (!ctx) throw new RangeError('ortula: out of WebAssembly memory');
    f.ortula_ctx_set_range_check(ctx, rangeCheck ? 1 : 0);
    f.ortula_ctx_set_plausibility(ctx, checks);
    if (userDatum) {
      const p = wasm.malloc(88);
      wasm.f64.set(userDatum, p >> 3);
      const number = f.ortula_ctx_set_user_datum(ctx, p);
      wasm.free(p);
      if (number) {
        f.ortula_ctx_free(ctx);
        throw new OrtulaError(number);
      }
    }
    return ctx;
  }

  // A context for the settings; shared when there is no user datum, else
  // owned by `owner` and freed with it.
  function context(rangeCheck, checks, userDatum, owner) {
    if (!userDatum) {
      const key = `${rangeCheck ? 1 : 0}:${checks}`;
      if (!contexts.has(key)) contexts.set(key, newContext(rangeCheck, checks, null));
      return contexts.get(key);
    }
    const ctx = newContext(rangeCheck, checks, userDatum);
    if (finalizer && owner) finalizer.register(owner, ctx);
    return ctx;
  }

  // ----- batches -----

  // Runs call(n, inputs..., outputs..., status) over the points in chunks,
  // copying in and out of the wasm memory.  Returns {outputs, status}.
  function batch(call, inputs, outputCount, errcheck, explain, head, names, raw) {
    const n = inputs[0].length;
    const outputs = Array.from({ length: outputCount }, () => new Float64Array(n));
    const status = new Uint16Array(n);
    const slots = inputs.length + outputCount;
    const size = Math.min(n, CHUNK);
    const base = wasm.malloc(Math.max(1, size) * (8 * slots + 2));
    try {
      for (let lo = 0; lo < n; lo += CHUNK) {
        const m = Math.min(CHUNK, n - lo);
        const pointers = [];
        for (let j = 0; j < slots; j++) pointers.push(base + j * 8 * size);
        const statusPointer = base + slots * 8 * size;
        for (let j = 0; j < inputs.length; j++) wasm.f64.set(inputs[j].subarray(lo, lo + m), pointers[j] >> 3);
        const args = [];
        for (const p of pointers) args.push(p, 8);
        const failed = call(m, ...args, statusPointer) >>> 0;
        wasm.refresh();
        for (let j = 0; j < outputCount; j++) {
          outputs[j].set(wasm.f64.subarray((pointers[inputs.length + j] >> 3), (pointers[inputs.length + j] >> 3) + m), lo);
        }
        status.set(wasm.u16.subarray(statusPointer >> 1, (statusPointer >> 1) + m), lo);
        void failed;
      }
    } finally {
      wasm.free(base);
    }
    // Status 800 for points converted into NaN or infinity.  The sum of a
    // point's outputs is finite exactly when they are, unless it overflows
    // (then the outputs are looked at one by one).
    const x = outputs[0];
    const y = outputCount > 1 ? outputs[1] : zeros(n);
    for (let i = 0; i < n; i++) {
      const sum = x[i] + y[i];
      if (sum - sum === 0 || status[i]) continue;
      if (Number.isFinite(x[i]) && Number.isFinite(y[i])) continue;
      status[i] = NOT_FINITE;
      for (let k = 0; k < outputCount; k++) outputs[k][i] = NaN;
    }
    if (errcheck) {
      const first = status.findIndex((s) => s !== 0);
      if (first >= 0) {
        const point = inputs.map((a) => a[first]);
        const sentence =
          status[first] === NOT_FINITE
            ? notFiniteExplanation(raw ? raw.map((a) => a[first]) : point, names)
            : explanation(explain, head, point);
        throw new OrtulaError(status[first], first, sentence);
      }
    }
    return { outputs, status };
  }

  // A Float64Array of n zeros, kept for the next call of the same size.
  let zeroArray = new Float64Array(0);
  const zeros = (n) => (zeroArray.length >= n ? zeroArray : (zeroArray = new Float64Array(n)));

  function single(call, head, values, outputCount) {
    const number = call(...head, ...values, scratch, ...(outputCount === 2 ? [scratch + 8] : []));
    wasm.refresh();
    const out = [wasm.f64[scratch >> 3], wasm.f64[(scratch >> 3) + 1]].slice(0, outputCount);
    return { number, out };
  }

  // ----- Transformer -----

  const UTM = 3;
  const stripGrids = new Set([2, 3, 4]);

  function side(system, ref, option, refOption) {
    const found = crs(system, option);
    const number = datumNumber(ref, refOption);
    if (found.epsg === null) return { system: found.system, ref: number, epsg: null };
    if (ref !== undefined && ref !== null && number !== 0 && number !== found.epsg.ref) {
      throw new RangeError(`${refOption}: EPSG:${found.epsg.code} is on datum ${found.epsg.ref}; ${refOption}=${JSON.stringify(ref)} contradicts it`);
    }
    return { system: found.epsg.system, ref: found.epsg.ref, epsg: found.epsg };
  }

  const TRANSFORMER_OPTIONS = new Set(['from', 'to', 'refIn', 'refOut', 'strip', 'dmsIn', 'dmsOut', 'rangeCheck', 'plausibility', 'userDatum', 'alwaysXy', 'gridFormat']);

  class Transformer {
    /**
     * from, to: a system by name ('geo', 'gk3', 'utm', 'gk6', 'bmn'), number
     * 1 to 5 or EPSG code ('EPSG:31467'); refIn, refOut: a datum by name or
     * number; strip: a number or 'M28', 'M31', 'M34'; dmsIn, dmsOut: packed
     * DMS; rangeCheck, plausibility: the library's tests (both on by
     * default); userDatum: the 11 values of datum 100 (user).
     */
    constructor(options) {
      if (options === null || typeof options !== 'object') throw new TypeError('Transformer needs an options object: { from, to, ... }');
      checkKeys(options, TRANSFORMER_OPTIONS, 'Transformer');
      if (options.from === undefined) throw new TypeError('Transformer: option from is missing');
      if (options.to === undefined) throw new TypeError('Transformer: option to is missing');
      const dmsIn = bool(options.dmsIn, 'dmsIn', false);
      const dmsOut = bool(options.dmsOut, 'dmsOut', false);
      const rangeCheck = bool(options.rangeCheck, 'rangeCheck', true);
      const checks = plausibilityBits(options.plausibility, true);
      const alwaysXy = bool(options.alwaysXy, 'alwaysXy', true);
      const gridFormat = gridFormatOf(options.gridFormat);
      const userDatum = userDatumValues(options.userDatum);
      const sideIn = side(options.from, options.refIn, 'from', 'refIn');
      const sideOut = side(options.to, options.refOut, 'to', 'refOut');
      let strip = stripNumber(options.strip);
      if (sideOut.epsg && sideOut.epsg.strip) {
        if (strip !== 0 && strip !== sideOut.epsg.strip) {
          throw new RangeError(`strip: EPSG:${sideOut.epsg.code} is strip ${sideOut.epsg.strip}; strip=${strip} contradicts it`);
        }
        strip = sideOut.epsg.strip;
      }
      if ((sideIn.ref === 100 || sideOut.ref === 100) && !userDatum) {
        throw new RangeError("refIn/refOut: the 'user' datum needs userDatum (11 values)");
      }
      this.systemIn = sideIn.system;
      this.refIn = sideIn.ref;
      this.systemOut = sideOut.system;
      this.refOut = sideOut.ref;
      this.strip = strip;
      this.dmsIn = dmsIn;
      this.dmsOut = dmsOut;
      this.rangeCheck = rangeCheck;
      this.plausibility = checks !== 0;
      this.userDatum = userDatum ? Object.freeze([...userDatum]) : null;
      this.alwaysXy = alwaysXy;
      this.gridFormat = gridFormat;
      const ctx = context(rangeCheck, checks, userDatum, this);
      const request = wasm.malloc(16);
      wasm.u16.set([sideIn.system, sideIn.ref, dmsIn ? 1 : 0, sideOut.system, sideOut.ref, dmsOut ? 1 : 0, strip], request >> 1);
      if (requestFinalizer) requestFinalizer.register(this, request);
      this._head = [ctx, request];
      const northFirst = (e) => !alwaysXy && e !== null && e.axisOrder === 'north_east';
      this._swapIn = northFirst(sideIn.epsg);
      this._swapOut = northFirst(sideOut.epsg);
      this._inShift = plainShift(sideIn.epsg);
      this._outForm = outForm(sideOut, strip, gridFormat);
      this._outSouth = !!(sideOut.epsg && sideOut.epsg.south);
      this._utmOut = sideOut.system === UTM;
      this._gridOut = stripGrids.has(sideOut.system);
      Object.freeze(this);
    }

    /** One point: [x, y] (with returnZone, [x, y, zone]). */
    transform(x, y, options = {}) {
      checkKeys(options, CALL_OPTIONS, 'transform');
      const errcheck = bool(options.errcheck, 'errcheck', true);
      const returnZone = this._zoneWanted(options);
      x = coordinate(x, 'x');
      y = coordinate(y, 'y');
      if (errcheck) refuseNaN([x, y], XY);
      if (this._swapIn) [x, y] = [y, x];
      const given = [x, y];
      if (this._inShift) {
        x += this._inShift[0];
        y -= this._inShift[1];
      }
      const number0 = f.ortula_trans(this._head[0], this._head[1], x, y, scratch, scratch + 8, 0);
      wasm.refresh();
      let rx = wasm.f64[scratch >> 3];
      let ry = wasm.f64[(scratch >> 3) + 1];
      let number = number0;
      if (!number && !(Number.isFinite(rx) && Number.isFinite(ry))) number = NOT_FINITE;
      if (number) {
        if (errcheck) {
          const sentence = number === NOT_FINITE ? notFiniteExplanation(given, XY) : explanation(f.ortula_trans_explain, this._head, [x, y]);
          throw new OrtulaError(number, 0, sentence);
        }
        return returnZone ? [NaN, NaN, ''] : [NaN, NaN];
      }
      const xs = Float64Array.of(rx);
      const ys = Float64Array.of(ry);
      const zones = this._finish(xs, ys, new Uint16Array(1), returnZone);
      rx = xs[0];
      ry = ys[0];
      if (this._swapOut) [rx, ry] = [ry, rx];
      return returnZone ? [rx, ry, zones[0]] : [rx, ry];
    }

    /**
     * Arrays of points (Float64Array, any typed array or plain arrays of
     * numbers): {x, y, status} with Float64Array results and Uint16Array
     * error numbers (0: converted; a failed point is NaN).  With errcheck
     * (the default) the first failing point throws OrtulaError instead.
     */
    transformArrays(xs, ys, options = {}) {
      checkKeys(options, CALL_OPTIONS, 'transformArrays');
      const errcheck = bool(options.errcheck, 'errcheck', true);
      const returnZone = this._zoneWanted(options);
      let [a, b] = arrays([xs, ys], XY);
      let names = XY;
      if (this._swapIn) {
        [a, b] = [b, a];
        names = ['y', 'x'];
      }
      if (errcheck) refuseNaNArrays([a, b], names);
      const raw = [a, b];
      if (this._inShift) {
        const [east, north] = this._inShift;
        a = a.map((v) => v + east);
        b = b.map((v) => v - north);
      }
      const { outputs, status } = batch(f.ortula_trans_array.bind(null, ...this._head), [a, b], 2, errcheck, f.ortula_trans_explain, this._head, names, raw);
      let [x, y] = outputs;
      const zones = this._finish(x, y, status, returnZone);
      if (this._swapOut) [x, y] = [y, x];
      const result = { x, y, status };
      if (returnZone) result.zone = zones;
      return result;
    }

    _zoneWanted(options) {
      const returnZone = bool(options.returnZone, 'returnZone', false);
      if (this._outForm === 'nearest' && !returnZone) {
        throw new RangeError("this Transformer writes UTM with plain eastings in each point's nearest zone; without the zone they are ambiguous: pass returnZone: true, fix the zone (strip: 32, or an EPSG code such as 'EPSG:25832'), or ask for gridFormat: 'strip-prefixed' (the zone in the millions)");
      }
      if (returnZone && !this._gridOut) throw new RangeError('returnZone: true needs a Gauss-Krueger or UTM result');
      return returnZone;
    }

    // The library's grid form into the caller's (plain eastings), in place;
    // the zone labels when asked for.
    _finish(x, y, status, returnZone) {
      const form = this._outForm;
      if (form === null && !returnZone) return null;
      const fixed = form === 'epsg' || form === 'fixed' ? this.strip : 0;
      const zones = returnZone ? new Array(x.length) : null;
      for (let i = 0; i < x.length; i++) {
        let zone = fixed ? (Number.isNaN(x[i]) ? NaN : fixed) : Math.floor(x[i] / 1000000.0);
        let south = false;
        if (this._utmOut) south = form === 'epsg' ? this._outSouth : y[i] < 0.0;
        if (form !== null) {
          x[i] -= zone * 1000000.0;
          if (this._utmOut) {
            if (form === 'epsg') {
              if (this._outSouth) y[i] += 10000000.0;
            } else if (returnZone && south) {
              y[i] += 10000000.0;
            }
          }
        }
        if (returnZone) {
          const ok = status[i] === 0 && Number.isFinite(zone);
          if (this._utmOut) zones[i] = ok && zone >= 1 && zone <= 60 ? `${zone}${south ? 'S' : 'N'}` : '';
          else zones[i] = ok && zone >= 0 && zone < 120 ? `${zone}` : '';
        }
      }
      return zones;
    }

    toString() {
      return `ortula.Transformer(system ${this.systemIn} ref ${this.refIn}${this.dmsIn ? ' dms' : ''} -> system ${this.systemOut} ref ${this.refOut}${this.dmsOut ? ' dms' : ''}, strip ${this.strip})`;
    }
  }

  // ----- meritrans and distance -----

  const MERITRANS_OPTIONS = new Set(['system', 'strip', 'ref', 'rangeCheck', 'plausibility', 'userDatum', 'errcheck']);
  const DISTANCE_OPTIONS = new Set(['ref', 'dms', 'rangeCheck', 'plausibility', 'userDatum', 'errcheck']);

  function meritransHead(options, name) {
    if (options === null || typeof options !== 'object') throw new TypeError(`${name} needs an options object: { system, strip, ... }`);
    checkKeys(options, MERITRANS_OPTIONS, name);
    if (options.system === undefined) throw new TypeError(`${name}: option system is missing`);
    const s = side(options.system, options.ref, 'system', 'ref');
    if (s.epsg && s.epsg.plainEasting) {
      throw new RangeError(`system: EPSG:${s.epsg.code} writes eastings without the zone; meritrans takes the library's form: use system 'utm', ref ${s.epsg.ref}`);
    }
    const strip = stripNumber(options.strip);
    const userDatum = userDatumValues(options.userDatum);
    const ctx = context(bool(options.rangeCheck, 'rangeCheck', false), plausibilityBits(options.plausibility, false), userDatum, null);
    const head = [ctx, s.system, s.ref, strip];
    return { head, errcheck: bool(options.errcheck, 'errcheck', true), done: () => userDatum && f.ortula_ctx_free(ctx) };
  }

  function meritrans(x, y, options) {
    const { head, errcheck, done } = meritransHead(options, 'meritrans');
    try {
      x = coordinate(x, 'x');
      y = coordinate(y, 'y');
      if (errcheck) refuseNaN([x, y], XY);
      let { number, out } = single(f.ortula_meritrans, head, [x, y], 2);
      if (!number && !out.every(Number.isFinite)) number = NOT_FINITE;
      if (number) {
        if (errcheck) throw new OrtulaError(number, 0, number === NOT_FINITE ? notFiniteExplanation([x, y], XY) : explanation(f.ortula_meritrans_explain, head, [x, y]));
        return [NaN, NaN];
      }
      return out;
    } finally {
      if (done) done();
    }
  }

  function meritransArrays(xs, ys, options) {
    const { head, errcheck, done } = meritransHead(options, 'meritransArrays');
    try {
      const inputs = arrays([xs, ys], XY);
      if (errcheck) refuseNaNArrays(inputs, XY);
      const { outputs, status } = batch(f.ortula_meritrans_array.bind(null, ...head), inputs, 2, errcheck, f.ortula_meritrans_explain, head, XY);
      return { x: outputs[0], y: outputs[1], status };
    } finally {
      if (done) done();
    }
  }

  function distanceHead(options, name) {
    if (options === null || typeof options !== 'object') throw new TypeError(`${name}: options must be an object`);
    checkKeys(options, DISTANCE_OPTIONS, name);
    const ref = datumNumber(options.ref, 'ref');
    const userDatum = userDatumValues(options.userDatum);
    const ctx = context(bool(options.rangeCheck, 'rangeCheck', false), plausibilityBits(options.plausibility, false), userDatum, null);
    const head = [ctx, ref, bool(options.dms, 'dms', false) ? 1 : 0];
    return { head, errcheck: bool(options.errcheck, 'errcheck', true), done: () => userDatum && f.ortula_ctx_free(ctx) };
  }

  const DISTANCE_NAMES = ['lon1', 'lat1', 'lon2', 'lat2'];

  function distance(lon1, lat1, lon2, lat2, options = {}) {
    const { head, errcheck, done } = distanceHead(options, 'distance');
    try {
      const values = [lon1, lat1, lon2, lat2].map((v, i) => coordinate(v, DISTANCE_NAMES[i]));
      if (errcheck) refuseNaN(values, DISTANCE_NAMES);
      let { number, out } = single(f.ortula_distance, head, values, 1);
      if (!number && !Number.isFinite(out[0])) number = NOT_FINITE;
      if (number) {
        if (errcheck) throw new OrtulaError(number, 0, number === NOT_FINITE ? notFiniteExplanation(values, DISTANCE_NAMES) : explanation(f.ortula_distance_explain, head, values));
        return NaN;
      }
      return out[0];
    } finally {
      if (done) done();
    }
  }

  function distanceArrays(lon1, lat1, lon2, lat2, options = {}) {
    const { head, errcheck, done } = distanceHead(options, 'distanceArrays');
    try {
      const inputs = arrays([lon1, lat1, lon2, lat2], DISTANCE_NAMES);
      if (errcheck) refuseNaNArrays(inputs, DISTANCE_NAMES);
      const { outputs, status } = batch(f.ortula_distance_array.bind(null, ...head), inputs, 1, errcheck, f.ortula_distance_explain, head, DISTANCE_NAMES);
      return { distance: outputs[0], status };
    } finally {
      if (done) done();
    }
  }

  // ----- the converter's text engine -----

  const TEXT_OPTIONS = {
    command: 'text', from: 'text', to: 'text', system: 'text', refIn: 'datum', refOut: 'datum', ref: 'datum',
    strip: 'text', dmsIn: 'flag', dmsOut: 'flag', idColumn: 'flag', columns: 'list', header: 'flag',
    skipLines: 'count', decimalComma: 'flag', axisIn: 'text', axisOut: 'text', keepInput: 'flag',
    delimiter: 'text', precision: 'count', onError: 'text', rangeCheck: 'flag', noRangeCheck: 'flag', noSanityChecks: 'flag',
    userDatum: 'list', rotationConvention: 'text', gridFormat: 'text', lang: 'text', geodesic: 'flag',
    name: 'skip',
  };

  function optionText(options) {
    if (options === null || typeof options !== 'object') throw new TypeError('convertText needs an options object: { from, to, ... }');
    const lines = [];
    for (const [key, value] of Object.entries(options)) {
      const kind = TEXT_OPTIONS[key];
      if (kind === undefined) throw new TypeError(`convertText: unknown option ${key}; known: ${Object.keys(TEXT_OPTIONS).join(', ')}`);
      if (value === undefined || kind === 'skip') continue;
      let text;
      if (kind === 'flag') {
        if (typeof value !== 'boolean') throw new TypeError(`convertText: ${key} must be true or false, got ${describe(value)}`);
        text = value ? '1' : '0';
      } else if (kind === 'count') {
        if (typeof value !== 'number' || !Number.isInteger(value)) throw new TypeError(`convertText: ${key} must be a whole number, got ${describe(value)}`);
        text = String(value);
      } else if (kind === 'list' && Array.isArray(value)) {
        text = value.map(String).join(',');
      } else if (typeof value === 'string' || (typeof value === 'number' && kind !== 'flag')) {
        text = String(value);
      } else {
        throw new TypeError(`convertText: ${key} must be a text, got ${describe(value)}`);
      }
      if (/[\n\0]/.test(text)) throw new RangeError(`convertText: ${key} must not hold a line feed or NUL`);
      lines.push(`${key}=${text}\n`);
    }
    return lines.join('');
  }

  function newRun(options) {
    const text = wasm.cString(optionText(options));
    const flag = wasm.malloc(4);
    try {
      const run = f.ortula_wasm_run_new(text, wasm.u8.indexOf(0, text) - text, flag);
      wasm.refresh();
      if (!run) {
        const message = wasm.text(f.ortula_wasm_error());
        throw new RangeError(`convertText: ${message}`);
      }
      return run;
    } finally {
      wasm.free(text);
      wasm.free(flag);
    }
  }

  function takeResult(result, asBytes) {
    wasm.refresh();
    const outPointer = f.ortula_wasm_result_output(result);
    const outSize = f.ortula_wasm_result_output_size(result) >>> 0;
    const bytes = wasm.u8.slice(outPointer, outPointer + outSize);
    const msgPointer = f.ortula_wasm_result_messages(result);
    const msgSize = f.ortula_wasm_result_messages_size(result) >>> 0;
    const messageText = decoder.decode(wasm.u8.subarray(msgPointer, msgPointer + msgSize));
    const counts = wasm.f64.slice(f.ortula_wasm_result_counts(result) >> 3, (f.ortula_wasm_result_counts(result) >> 3) + 5);
    f.ortula_wasm_result_free(result);
    return {
      output: asBytes ? bytes : decoder.decode(bytes),
      messages: messageText ? messageText.replace(/\n$/, '').split('\n') : [],
      converted: counts[0],
      refused: counts[1],
      malformed: counts[2],
      stopped: counts[3] !== 0,
      unusable: counts[4] !== 0,
    };
  }

  function inputBytes(input) {
    if (typeof input === 'string') return encoder.encode(input);
    if (input instanceof Uint8Array) return input;
    if (input instanceof ArrayBuffer) return new Uint8Array(input);
    throw new TypeError(`convertText: input must be a string or a Uint8Array, got ${describe(input)}`);
  }

  /**
   * The converter's text rules on a whole text: what `ortula trans` (or
   * meritrans, distanz with options.command) writes for it, byte for byte.
   * A string in gives a string out, a Uint8Array in a Uint8Array out.
   */
  function convertText(input, options) {
    const bytes = inputBytes(input);
    const run = newRun(options);
    const name = wasm.cString(options.name !== undefined ? String(options.name) : '<stdin>');
    const p = wasm.bytesIn(bytes);
    try {
      return takeResult(f.ortula_wasm_convert_text(run, p, bytes.length, name), typeof input !== 'string');
    } finally {
      wasm.free(p);
      wasm.free(name);
      f.ortula_wasm_run_free(run);
    }
  }

  /**
   * The streaming form: push(chunk) gives the output and messages of the
   * lines the chunks so far complete; end() the rest, with the counts.
   * Chunks are Uint8Array (or strings); outputs are Uint8Array.
   */
  class TextConverter {
    constructor(options) {
      this._run = newRun(options);
      const name = wasm.cString(options.name !== undefined ? String(options.name) : '<stdin>');
      this._stream = f.ortula_wasm_stream_new(this._run, name);
      wasm.free(name);
      this._ended = false;
    }

    push(chunk) {
      if (this._ended) throw new Error('TextConverter: push() after end()');
      const bytes = typeof chunk === 'string' ? encoder.encode(chunk) : inputBytes(chunk);
      const p = wasm.bytesIn(bytes);
      try {
        f.ortula_wasm_stream_push(this._stream, p, bytes.length);
      } finally {
        wasm.free(p);
      }
      return takeResult(f.ortula_wasm_stream_result(this._stream), true);
    }

    end() {
      if (this._ended) throw new Error('TextConverter: end() called twice');
      this._ended = true;
      f.ortula_wasm_stream_finish(this._stream);
      const result = takeResult(f.ortula_wasm_stream_result(this._stream), true);
      f.ortula_wasm_stream_free(this._stream);
      f.ortula_wasm_run_free(this._run);
      return result;
    }
  }

  const api = {
    Transformer,
    OrtulaError,
    TextConverter,
    NOT_FINITE,
    version: wasm.text(f.ortula_version()),
    rightsNotice: wasm.text(f.ortula_rights_notice()),
    errorText,
    errorDescription,
    errorNumbers: (() => {
      const numbers = [];
      for (let i = 0; ; i++) {
        const n = f.ortula_error_at(i);
        if (n < 0) break;
        numbers.push(n);
      }
      return Object.freeze(numbers);
    })(),
    systems: Object.freeze(systems),
    datums: Object.freeze(datums),
    epsg,
    epsgCodes: Object.freeze([...epsg.keys()].sort((a, b) => a - b)),
    parseSystem: (value) => {
      const found = crs(value, 'system');
      return { system: found.system, epsg: found.epsg };
    },
    parseDatum: (value) => datumNumber(value, 'datum'),
    parseStrip: (value) => stripNumber(value),
    meritrans,
    meritransArrays,
    distance,
    distanceArrays,
    convertText,
    convertTextStream: (options) => new TextConverter(options),
  };
  return Object.freeze(api);
}

// ---------------------------------------------------------------------------
// Checks of the caller's values

const XY = ['x', 'y'];
const CALL_OPTIONS = new Set(['errcheck', 'returnZone']);

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  if (typeof value === 'string') return `the text ${JSON.stringify(value)}`;
  return typeof value === 'object' ? (value.constructor ? `a ${value.constructor.name}` : 'an object') : `${typeof value} ${String(value)}`;
}

function checkKeys(options, known, where) {
  if (options === null || typeof options !== 'object') throw new TypeError(`${where}: options must be an object`);
  for (const key of Object.keys(options)) {
    if (!known.has(key)) throw new TypeError(`${where}: unknown option ${key}; known: ${[...known].join(', ')}`);
  }
}

function bool(value, name, fallback) {
  if (value === undefined) return fallback;
  if (typeof value !== 'boolean') throw new TypeError(`${name} must be true or false, got ${describe(value)}`);
  return value;
}

function errorNumber(number) {
  if (typeof number !== 'number' || !Number.isInteger(number)) throw new TypeError(`error number must be a whole number, got ${describe(number)}`);
  return number;
}

const PLAUSIBILITY = { coordinates: 1, strips: 2, area: 4 };

function plausibilityBits(value, fallback) {
  if (value === undefined) value = fallback;
  if (value === true) return PLAUSIBILITY_ALL;
  if (value === false || value === null) return 0;
  const names = typeof value === 'string' ? [value] : Array.isArray(value) || value instanceof Set ? [...value] : null;
  if (names === null) throw new TypeError(`plausibility must be true, false or a list of ${Object.keys(PLAUSIBILITY).join(', ')}, got ${describe(value)}`);
  let bits = 0;
  for (const name of names) {
    const bit = typeof name === 'string' ? PLAUSIBILITY[name.toLowerCase()] : undefined;
    if (!bit) throw new RangeError(`plausibility: unknown test ${JSON.stringify(name)}; known: ${Object.keys(PLAUSIBILITY).join(', ')}`);
    bits |= bit;
  }
  return bits;
}

function gridFormatOf(value) {
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') throw new TypeError(`gridFormat must be 'standard' or 'strip-prefixed', got ${describe(value)}`);
  const v = value.toLowerCase().replace('_', '-');
  if (v !== 'standard' && v !== 'strip-prefixed') throw new RangeError(`gridFormat must be 'standard' or 'strip-prefixed', got ${JSON.stringify(value)}`);
  return v;
}

function userDatumValues(value) {
  if (value === undefined || value === null) return null;
  if (typeof value === 'string' || !(Array.isArray(value) || ArrayBuffer.isView(value))) {
    throw new TypeError(`userDatum must be an array of 11 numbers, got ${describe(value)}`);
  }
  if (value.length !== 11) throw new RangeError(`userDatum needs 11 values (a1, b1, a2, b2, dx, dy, dz, rx, ry, rz, scale), got ${value.length}`);
  return Float64Array.from(value, (v, i) => {
    if (typeof v !== 'number') throw new TypeError(`userDatum value ${i + 1} must be a number, got ${describe(v)}`);
    return v;
  });
}

function coordinate(value, name) {
  if (typeof value !== 'number') throw new TypeError(`${name} must be a number, got ${describe(value)}`);
  return value;
}

function arrays(values, names) {
  const out = values.map((value, j) => {
    const name = names[j];
    if (value instanceof Float64Array) return value;
    if (ArrayBuffer.isView(value) && !(value instanceof DataView)) {
      if (typeof value[0] === 'bigint') throw new TypeError(`${name} is a ${value.constructor.name}; coordinates must be numbers`);
      return Float64Array.from(value);
    }
    if (Array.isArray(value)) {
      return Float64Array.from(value, (v, i) => {
        if (typeof v !== 'number') throw new TypeError(`${name}[${i}] is ${describe(v)}; coordinates must be numbers`);
        return v;
      });
    }
    throw new TypeError(`${name} must be an array or a typed array of numbers, got ${describe(value)}`);
  });
  for (let j = 1; j < out.length; j++) {
    if (out[j].length !== out[0].length) throw new RangeError(`${names[0]} and ${names[j]} differ in length: ${out[0].length} and ${out[j].length}`);
  }
  return out;
}

function refuseNaN(values, names) {
  values.forEach((v, i) => {
    if (Number.isNaN(v)) throw new RangeError(`${names[i]} is NaN; pass errcheck: false to get NaN for such points`);
  });
}

function refuseNaNArrays(values, names) {
  values.forEach((a, j) => {
    const i = a.findIndex(Number.isNaN);
    if (i >= 0) throw new RangeError(`${names[j]}[${i}] is NaN; pass errcheck: false to get NaN for such points`);
  });
}

function notFiniteExplanation(values, names) {
  const shown = values.map((v, i) => `${names[i]} ${v}`).join(', ');
  return `${shown} gives no finite result: NaN or infinite input, or a point beyond the reach of the formulas (rangeCheck: true or plausibility: true refuse such points)`;
}

// (easting added, northing taken off) that bring the plain eastings of an
// EPSG UTM code into the library's form, or null.
function plainShift(epsg) {
  if (!epsg || !epsg.plainEasting) return null;
  return [epsg.strip * 1000000.0, epsg.south ? 10000000.0 : 0.0];
}

// How a grid result is written: null (the library's form, the strip in the
// millions), 'epsg' (EPSG's plain eastings), 'fixed' (plain eastings of the
// one strip asked for) or 'nearest' (plain eastings, each point's zone).
function outForm(sideOut, strip, gridFormat) {
  if (![2, 3, 4].includes(sideOut.system)) return null;
  let format = gridFormat;
  if (format === null) {
    if (sideOut.epsg) format = sideOut.epsg.plainEasting ? 'standard' : 'strip-prefixed';
    else format = sideOut.system === 3 ? 'standard' : 'strip-prefixed';
  }
  if (format === 'strip-prefixed') return null;
  if (sideOut.epsg) return 'epsg';
  return strip ? 'fixed' : 'nearest';
}
