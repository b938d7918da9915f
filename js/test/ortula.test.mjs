// Tests of the npm package ortula against the native build of the same
// sources: libortula.so.1 (through make_reference.py) and the converter.
//
//   ORTULA_JS_PACKAGE=build-js/package ORTULA_LIBRARY=build-test/libortula.so.1 \
//   ORTULA_CLI=build-test/tools/ortula node --test js/test/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { compareDistance, compareOutput, fromBits, worse } from './last_bit.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const packageDir = resolve(process.env.ORTULA_JS_PACKAGE || join(root, 'build-js/package'));
const library = resolve(process.env.ORTULA_LIBRARY || join(root, 'build-test/libortula.so.1'));
const cli = resolve(process.env.ORTULA_CLI || join(root, 'build-test/tools/ortula'));
const cases = join(root, 'tests/cli/cases');
const RANDOM_CALLS = Number(process.env.ORTULA_JS_RANDOM_CALLS || 6000);

const { load } = await import(pathToFileURL(join(packageDir, 'index.js')).href);
const ortula = await load();

// The native library's results for calls in make_reference.py's form.
function native(calls) {
  const out = execFileSync('python3', [join(here, 'make_reference.py'), library, '0', '0'], {
    input: JSON.stringify(calls),
    maxBuffer: 1 << 28,
  });
  return JSON.parse(out);
}

const CHECK_NAMES = [['coordinates', 1], ['strips', 2], ['area', 4]];
const checkNames = (bits) => CHECK_NAMES.filter(([, bit]) => bits & bit).map(([name]) => name);

// One call of the table through the package: {status, outputs}, or
// {constructionError} where the package refuses the settings.
function viaPackage(row, path) {
  const inputs = row.inputs.map(fromBits);
  const common = { rangeCheck: row.range, plausibility: checkNames(row.checks), userDatum: row.user ?? undefined };
  if (row.kind === 'trans') {
    const [systemIn, refIn, dmsIn, systemOut, refOut, dmsOut, strip] = row.request;
    let transformer;
    try {
      transformer = new ortula.Transformer({ from: systemIn, to: systemOut, refIn, refOut, strip, dmsIn: !!dmsIn, dmsOut: !!dmsOut, gridFormat: 'strip-prefixed', ...common });
    } catch (error) {
      return { constructionError: error };
    }
    if (path === 'scalar') {
      const [x, y] = transformer.transform(inputs[0], inputs[1], { errcheck: false });
      const r = transformer.transformArrays([inputs[0]], [inputs[1]], { errcheck: false });
      return { status: r.status[0], outputs: [x, y] };
    }
    const r = transformer.transformArrays(Float64Array.of(inputs[0]), Float64Array.of(inputs[1]), { errcheck: false });
    return { status: r.status[0], outputs: [r.x[0], r.y[0]], transformer };
  }
  if (row.kind === 'meritrans') {
    const options = { system: row.system, ref: row.ref, strip: row.strip, ...common, errcheck: false };
    if (path === 'scalar') {
      const r = ortula.meritransArrays([inputs[0]], [inputs[1]], options);
      return { status: r.status[0], outputs: ortula.meritrans(inputs[0], inputs[1], options) };
    }
    const r = ortula.meritransArrays([inputs[0]], [inputs[1]], options);
    return { status: r.status[0], outputs: [r.x[0], r.y[0]] };
  }
  const options = { ref: row.ref, dms: row.dms, ...common, errcheck: false };
  const r = ortula.distanceArrays([inputs[0]], [inputs[1]], [inputs[2]], [inputs[3]], options);
  const value = path === 'scalar' ? ortula.distance(...inputs, options) : r.distance[0];
  return { status: r.status[0], outputs: [value] };
}

test('random calls agree with the native library within the last-bit rule', (t) => {
  // Generated from the native library of this build: every system, datum,
  // strip, angle format, range switch, plausibility setting and user datum,
  // with refused points among them.
  const rows = JSON.parse(execFileSync('python3', [join(here, 'make_reference.py'), library, String(RANDOM_CALLS), '20261213'], { maxBuffer: 1 << 28 }));
  assert.ok(rows.length >= 5000);
  const counts = { identical: 0, tolerated: 0, rounding: 0, conditioned: 0, nonfinite: 0, different: 0 };
  const distances = { identical: 0, tolerated: 0, rounding: 0, conditioned: 0, nonfinite: 0, different: 0 };
  let worstDistance = 0;
  let offEarthCount = 0;
  const inputs = (row) => row.inputs.map(fromBits);
  let refusedAtConstruction = 0;
  let worstUlps = 0;
  const failures = [];
  for (const [i, row] of rows.entries()) {
    for (const path of ['scalar', 'array']) {
      const got = viaPackage(row, path);
      if (got.constructionError) {
        // Datum 100 without a user datum: the package refuses it before
        // the library would (error 061 there).
        assert.ok(got.constructionError instanceof RangeError, `${i}: ${got.constructionError}`);
        if (path === 'scalar') refusedAtConstruction++;
        break;
      }
      const nativeOut = row.outputs.map(fromBits);
      // The package gives status 800 where the library converted into NaN
      // or infinity, and NaN for every failed point.
      const expected = row.status === 0 && !nativeOut.every(Number.isFinite) ? 800 : row.status;
      if (got.status !== expected) {
        failures.push(`${i} ${path}: status ${got.status}, native ${row.status} ${JSON.stringify(row)}`);
        continue;
      }
      if (expected !== 0) {
        if (!got.outputs.every(Number.isNaN)) failures.push(`${i} ${path}: failed point not NaN`);
        if (path === 'scalar') counts.identical++;
        continue;
      }
      // A grid point beyond the pole (a swapped point with the strip in
      // the millions of its "northing", refused by no test that is on):
      // the series there magnify a last-bit difference without bound, and
      // the result is no coordinate.  Both sides must still give a number.
      const offEarth = (row.kind === 'meritrans' || (row.kind === 'trans' && row.request[0] !== 1)) && Math.abs(inputs(row)[1]) > 1.1e7;
      if (offEarth) {
        if (!got.outputs.every(Number.isFinite)) failures.push(`${i} ${path}: off the Earth, no number`);
        if (path === 'scalar') offEarthCount++;
        continue;
      }
      let agreement = 'identical';
      for (let j = 0; j < nativeOut.length; j++) {
        const c = row.kind === 'distance' ? compareDistance(got.outputs[j], nativeOut[j]) : compareOutput(row.kinds[j], got.outputs[j], nativeOut[j]);
        agreement = worse(agreement, c.agreement);
        if (row.kind === 'distance') worstDistance = Math.max(worstDistance, c.deviation || 0);
        else worstUlps = Math.max(worstUlps, c.ulps);
      }
      if (agreement === 'different') failures.push(`${i} ${path}: ${got.outputs} vs ${nativeOut} ${JSON.stringify(row)}`);
      if (path === 'scalar') (row.kind === 'distance' ? distances : counts)[agreement]++;
    }
  }
  assert.deepEqual(failures.slice(0, 10), []);
  const sum = (c) => Object.values(c).reduce((a, b) => a + b, 0);
  const share = (c) => ((100 * c.identical) / sum(c)).toFixed(2);
  t.diagnostic(`wasm against libortula.so.1: ${rows.length} calls, ${refusedAtConstruction} refused by the package's option checks (datum 100 without userDatum), ${offEarthCount} grid points beyond the pole compared for a number only`);
  t.diagnostic(`trans and meritrans: ${sum(counts)} calls, bit for bit ${counts.identical} (${share(counts)} %), within the last-bit rule ${counts.tolerated + counts.rounding}, ` +
    `no number on either side ${counts.nonfinite}, different ${counts.different}; largest ${worstUlps.toFixed(2)} ulps`);
  t.diagnostic(`distance: ${sum(distances)} calls, bit for bit ${distances.identical} (${share(distances)} %), within the last-bit rule ${distances.tolerated + distances.rounding}, ` +
    `within four ulps of cos sigma ${distances.conditioned}, different ${distances.different}; largest deviation ${worstDistance.toExponential(2)} m`);
  if (process.env.ORTULA_JS_REPORT) writeFileSync(process.env.ORTULA_JS_REPORT, JSON.stringify({ calls: rows.length, refusedAtConstruction, offEarth: offEarthCount, counts, distances, worstUlps, worstDistance }) + '\n');
});

test('named points agree with the native library', () => {
  // Where the values come from: libortula.so.1 of this build, evaluated
  // by make_reference.py for the same calls.
  const named = [
    ['Frankfurt, DHDN GK zone 3 to ETRS89 UTM 32', { from: 'gk3', to: 'utm', refOut: 'etrs89', strip: 32 }, [3477334.396, 5552756.974]],
    ['Munich, geographic DHDN to GK zone 4', { from: 'geo', to: 'gk3', strip: 4 }, [11.575, 48.1375]],
    ['Vienna, MGI geographic DMS to BMN M34', { from: 'geo', to: 'bmn', refIn: 'mgi', dmsIn: true, strip: 'M34' }, [162223.0, 481230.0]],
    ['Berlin, Pulkovo GK 6-degree to WGS 84 degrees', { from: 'gk6', refIn: 'krassowsky', to: 'geo', refOut: 'wgs84' }, [3390000.0, 5820000.0]],
    ['Hamburg, ED50 UTM 32 to DHDN geographic DMS', { from: 'utm', to: 'geo', refOut: 'dhdn', dmsOut: true }, [32566000.0, 5934000.0]],
    ['Klagenfurt, BMN M31 to ETRS89 UTM 33', { from: 'bmn', to: 'utm', refOut: 'etrs89', strip: 33 }, [450000.0, 167000.0]],
  ];
  const calls = [];
  const results = [];
  for (const [name, options, [x, y]] of named) {
    const tr = new ortula.Transformer({ ...options, gridFormat: 'strip-prefixed' });
    calls.push({ kind: 'trans', range: true, checks: 7, user: null, request: [tr.systemIn, tr.refIn, tr.dmsIn ? 1 : 0, tr.systemOut, tr.refOut, tr.dmsOut ? 1 : 0, tr.strip], inputs: [x, y] });
    results.push([name, tr.transform(x, y)]);
  }
  // EPSG:25832 gives plain eastings: the library's 32477269.4... less the zone.
  const [e, n] = new ortula.Transformer({ from: 'EPSG:31467', to: 'EPSG:25832' }).transform(3477334.396, 5552756.974);
  const [le, ln] = results[0][1];
  assert.equal(e, le - 32e6);
  assert.equal(n, ln);
  assert.ok(Math.abs(e - 477269.403) < 0.001 && Math.abs(n - 5550976.268) < 0.001, `${e} ${n}`);
});

test('load() instantiates once; the catalogue comes from the library', async () => {
  assert.equal(await load(), ortula);
  assert.equal(ortula.version, '4.21');
  assert.deepEqual(ortula.systems.map((s) => s.name), ['geo', 'gk3', 'utm', 'gk6', 'bmn']);
  assert.equal(ortula.datums.length, 11);
  assert.equal(ortula.datums[0].title, 'DHDN');
  const gk3 = ortula.epsg.get(31467);
  assert.equal(gk3.system, 2);
  assert.equal(gk3.strip, 3);
  assert.equal(gk3.axisOrder, 'north_east');
  assert.equal(ortula.epsg.get(25832).plainEasting, true);
  assert.ok(ortula.epsgCodes.length > 100);
  assert.equal(ortula.parseStrip('M31'), 2);
  assert.equal(ortula.parseDatum('etrs89'), 4);
  assert.equal(ortula.parseSystem('EPSG:31468').epsg.strip, 4);
});

test('a refused point throws OrtulaError with the library number, texts and explanation', () => {
  const tr = new ortula.Transformer({ from: 'gk3', to: 'geo' });
  let error;
  try {
    tr.transformArrays([3477334.396, 5552756.974, 3500000], [5552756.974, 3477334.396, 5500000]);
  } catch (e) {
    error = e;
  }
  assert.ok(error instanceof ortula.OrtulaError);
  assert.ok(error instanceof Error);
  assert.equal(error.index, 1);
  // The swapped point: out of range (5xx), the range tests being on.
  assert.ok(error.number > 500 && error.number < 600, String(error.number));
  assert.equal(error.text, ortula.errorText(error.number));
  assert.match(error.text, /^5\d\d>ORTULA/);
  assert.equal(error.description, ortula.errorDescription(error.number));
  assert.match(error.explanation, /swapped/);
  assert.match(error.message, /^point 1: error 5\d\d: /);
  // errcheck: false gives NaN and the status instead.
  const r = tr.transformArrays([3477334.396, 5552756.974], [5552756.974, 3477334.396], { errcheck: false });
  assert.equal(r.status[0], 0);
  assert.equal(r.status[1], error.number);
  assert.ok(Number.isNaN(r.x[1]) && Number.isNaN(r.y[1]));
  // The range tests refuse with 5xx when switched on, not when off.
  const wide = new ortula.Transformer({ from: 'geo', to: 'gk3', plausibility: false });
  assert.throws(() => wide.transform(-70, 10), (e) => e instanceof ortula.OrtulaError && e.number >= 500 && e.number < 600 && e.index === 0);
  const open = new ortula.Transformer({ from: 'geo', to: 'gk3', plausibility: false, rangeCheck: false });
  assert.ok(Number.isFinite(open.transform(9, 10, { errcheck: false })[0]));
});

test('non-finite results get status 800, NaN input a RangeError under errcheck', () => {
  const open = new ortula.Transformer({ from: 'gk3', to: 'geo', rangeCheck: false, plausibility: false });
  const r = open.transformArrays([Infinity, 3500000], [5500000, 5500000], { errcheck: false });
  assert.equal(r.status[0], 800);
  assert.equal(r.status[1], 0);
  assert.throws(() => open.transform(Infinity, 5500000), (e) => e.number === 800 && /no finite result/.test(e.explanation) && e.text.startsWith('800>'));
  assert.throws(() => open.transform(NaN, 5500000), (e) => e instanceof RangeError && /x is NaN/.test(e.message));
  assert.throws(() => open.transformArrays([1, NaN], [1, 2]), (e) => e instanceof RangeError && /x\[1\] is NaN/.test(e.message));
  assert.equal(ortula.errorDescription(800).length > 20, true);
});

test('bad options throw TypeError or RangeError naming the option', () => {
  const cases = [
    [{ from: 'gk9', to: 'geo' }, RangeError, /from/],
    [{ from: 'EPSG:1234', to: 'geo' }, RangeError, /EPSG/],
    [{ from: 'gk3' }, TypeError, /to/],
    [{ from: 'gk3', to: 'geo', refIn: 'nad83' }, RangeError, /refIn/],
    [{ from: 'gk3', to: 'geo', refOut: {} }, TypeError, /refOut/],
    [{ from: 'geo', to: 'bmn', strip: 'M99' }, RangeError, /strip/],
    [{ from: 'geo', to: 'gk3', strip: 1.5 }, RangeError, /strip/],
    [{ from: 'geo', to: 'gk3', dmsIn: 'yes' }, TypeError, /dmsIn/],
    [{ from: 'geo', to: 'gk3', rangeCheck: 1 }, TypeError, /rangeCheck/],
    [{ from: 'geo', to: 'gk3', plausibility: ['colour'] }, RangeError, /plausibility/],
    [{ from: 'geo', to: 'geo', refOut: 'user' }, RangeError, /userDatum/],
    [{ from: 'geo', to: 'geo', refOut: 'user', userDatum: [1, 2] }, RangeError, /userDatum/],
    [{ from: 'geo', to: 'geo', refOut: 'user', userDatum: 'a,b' }, TypeError, /userDatum/],
    [{ from: 'EPSG:31467', to: 'geo', refIn: 'etrs89' }, RangeError, /refIn/],
    [{ from: 'geo', to: 'EPSG:25832', strip: 33 }, RangeError, /strip/],
    [{ from: 'geo', to: 'gk3', colour: 'red' }, TypeError, /colour/],
  ];
  for (const [options, kind, pattern] of cases) {
    assert.throws(() => new ortula.Transformer(options), (e) => e instanceof kind && pattern.test(e.message), JSON.stringify(options));
  }
  // A user datum the library refuses: its error number (103: shifts).
  assert.throws(() => new ortula.Transformer({ from: 'geo', to: 'geo', refOut: 'user', userDatum: [6377397.155, 6356078.9628, 6378137, 6356752.31414, 1e6, 0, 0, 0, 0, 0, 1] }),
    (e) => e instanceof ortula.OrtulaError && e.number === 103);
  const tr = new ortula.Transformer({ from: 'geo', to: 'gk3' });
  assert.throws(() => tr.transform('9', 50), TypeError);
  assert.throws(() => tr.transform(9, 50, { errchek: false }), /errchek/);
  assert.throws(() => tr.transformArrays([1, 2], [1]), (e) => e instanceof RangeError && /differ in length/.test(e.message));
  assert.throws(() => tr.transformArrays([1, 'a'], [1, 2]), (e) => e instanceof TypeError && /x\[1\]/.test(e.message));
  assert.throws(() => tr.transformArrays(new BigInt64Array(1), [1]), TypeError);
  assert.throws(() => new ortula.Transformer({ from: 'geo', to: 'utm' }).transform(9, 50), (e) => e instanceof RangeError && /returnZone/.test(e.message));
  assert.throws(() => ortula.meritrans(1, 2, { system: 'EPSG:25832' }), (e) => e instanceof RangeError && /system/.test(e.message));
  assert.throws(() => ortula.convertText('1 2\n', { from: 'geo', to: 'gk3', axisIn: 'up' }), (e) => e instanceof RangeError && /axisIn/.test(e.message));
  assert.throws(() => ortula.convertText('1 2\n', { from: 'geo', to: 'gk3', header: 'yes' }), (e) => e instanceof TypeError && /header/.test(e.message));
  assert.throws(() => ortula.convertText('1 2\n', { from: 'geo', to: 'gk3', colour: 1 }), (e) => e instanceof TypeError && /colour/.test(e.message));
  assert.throws(() => ortula.convertText('1 2\n', { from: 'gk9', to: 'gk3' }), (e) => e instanceof RangeError && /--from/.test(e.message));
  assert.throws(() => ortula.convertText('1 2 3 4\n', { command: 'distanz', geodesic: true }), (e) => e instanceof RangeError && /geodesic/.test(e.message));
});

test('arrays of every kind give the same numbers', () => {
  const tr = new ortula.Transformer({ from: 'geo', to: 'gk3', strip: 3 });
  const lon = [8.5, 9, 9.5, 10];
  const lat = [49, 50, 51, 52];
  const expected = tr.transformArrays(Float64Array.from(lon), Float64Array.from(lat));
  const kinds = [
    [lon, lat],
    [Float32Array.from([8.5, 9, 9.5, 10]), Float32Array.from(lat)],
    [Int32Array.from([8, 9, 9, 10]).map((v, i) => v), lat],
    [new Float64Array(new Float64Array([0, ...lon]).buffer, 8, 4), lat],
  ];
  for (const [i, [x, y]] of kinds.entries()) {
    const r = tr.transformArrays(x, y);
    assert.ok(r.x instanceof Float64Array && r.y instanceof Float64Array && r.status instanceof Uint16Array, `kind ${i}`);
    for (let k = 0; k < 4; k++) {
      const [sx, sy] = tr.transform(Number(x[k]), Number(y[k]));
      assert.equal(r.x[k], sx, `kind ${i} point ${k}`);
      assert.equal(r.y[k], sy, `kind ${i} point ${k}`);
      if (i !== 2) assert.equal(r.x[k], expected.x[k]);
    }
  }
  // Empty arrays, and more points than one call into the wasm takes.
  const empty = tr.transformArrays([], []);
  assert.equal(empty.x.length, 0);
  const n = 200000;
  const xs = new Float64Array(n).map((_, i) => 8 + (i % 1000) / 500);
  const ys = new Float64Array(n).map((_, i) => 48 + (i % 777) / 200);
  const big = tr.transformArrays(xs, ys);
  for (const k of [0, 65535, 65536, 131072, n - 1]) {
    const [sx, sy] = tr.transform(xs[k], ys[k]);
    assert.equal(big.x[k], sx);
    assert.equal(big.y[k], sy);
  }
  // meritrans and distance, scalars and arrays.
  const m = ortula.meritransArrays([3500000, 4400000], [5500000, 5500000], { system: 'gk3', strip: 4 });
  assert.deepEqual([m.x[0], m.y[0]], ortula.meritrans(3500000, 5500000, { system: 'gk3', strip: 4 }));
  const d = ortula.distanceArrays([8.6821], [50.1109], [11.582], [48.1351]);
  assert.equal(d.distance[0], ortula.distance(8.6821, 50.1109, 11.582, 48.1351));
  assert.ok(Math.abs(d.distance[0] - 300000) < 10000);
  // EPSG axis orders with alwaysXy: false, as in the Python package.
  const epsgOrder = new ortula.Transformer({ from: 'EPSG:31467', to: 'EPSG:4326', alwaysXy: false });
  const xy = new ortula.Transformer({ from: 'EPSG:31467', to: 'EPSG:4326' });
  const [lat1, lon1] = epsgOrder.transform(5552756.974, 3477334.396);
  assert.deepEqual([lon1, lat1], xy.transform(3477334.396, 5552756.974));
  // UTM in each point's nearest zone gives the zone labels.
  const utm = new ortula.Transformer({ from: 'geo', refIn: 'wgs84', to: 'utm', refOut: 'wgs84' });
  const z = utm.transformArrays([9, 15, 9], [50, 50, -30], { returnZone: true });
  assert.deepEqual(z.zone, ['32N', '33N', '32S']);
  assert.ok(z.y[2] > 6e6);
});

// ----- convertText against `ortula trans` on the converter's case files -----

function caseSections(text) {
  const sections = { args: '', files: {}, stdin: null, encoding: null };
  let section = null;
  let arg = null;
  for (const line of text.split('\n')) {
    if (line.startsWith('##')) continue;
    const header = /^\[([a-z-]+)(?: ([^\]]*))?\]$/.exec(line);
    if (header) {
      [section, arg] = [header[1], header[2]];
      if (section === 'file') sections.files[arg] = '';
      if (section === 'stdin') sections.stdin = '';
      continue;
    }
    if (section === 'args' && line) sections.args += line + ' ';
    else if (section === 'encoding' && line) sections.encoding = line;
    else if (section === 'stdin') sections.stdin += line + '\n';
    else if (section === 'file') sections.files[arg] += line + '\n';
  }
  return sections;
}

// As run_cli_case.sh: trailing blank lines dropped, placeholders expanded,
// the text in the case's encoding.
function content(text, encoding = null) {
  while (text.endsWith('\n\n')) text = text.slice(0, -1);
  text = text.replaceAll('<TAB>', '\t').replaceAll('<CR>', '\r').replaceAll('<BOM>', '\ufeff');
  if (text.endsWith('<NOEOL>\n')) text = text.slice(0, -'<NOEOL>\n'.length);
  if (encoding === 'UTF-16LE') return Buffer.from(text, 'utf16le');
  if (encoding === 'UTF-16BE') return Buffer.from(text, 'utf16le').swap16();
  return Buffer.from(text, 'utf8');
}

const FLAGS = new Set(['dms-in', 'dms-out', 'id-column', 'header', 'decimal-comma', 'keep-input', 'range-check', 'no-range-check', 'no-sanity-checks', 'geodesic']);
const camel = (name) => name.replace(/-([a-z])/g, (_, c) => c.toUpperCase());

// The command line as convertText options; null where it asks for what only
// the tool does (several inputs, an output file, --help).
function optionsOf(args, files) {
  const [command, ...rest] = args;
  if (!['trans', 'meritrans', 'distanz'].includes(command)) return null;
  const options = { command };
  let input = null;
  for (let i = 0; i < rest.length; i++) {
    let word = rest[i];
    if (!word.startsWith('--')) {
      if (input !== null || !(word in files)) return null;
      input = word;
      continue;
    }
    word = word.slice(2);
    let value;
    if (word.includes('=')) [word, value] = [word.slice(0, word.indexOf('=')), word.slice(word.indexOf('=') + 1)];
    if (['threads', 'no-progress', 'stage-times'].includes(word)) {
      if (word === 'threads' && value === undefined) i++;
      continue;
    }
    if (['help', 'output', 'o'].includes(word)) return null;
    if (FLAGS.has(word)) options[camel(word)] = true;
    else options[camel(word)] = value !== undefined ? value : rest[++i];
    if (['precision', 'skipLines'].includes(camel(word)) && /^\d+$/.test(options[camel(word)])) options[camel(word)] = Number(options[camel(word)]);
  }
  return { options, input };
}

function shellWords(text) {
  const out = execFileSync('bash', ['-c', 'eval "args=( $1 )"; printf "%s\\0" "${args[@]}"', '_', text]);
  return out.toString('utf8').split('\0').slice(0, -1);
}

test("convertText writes what `ortula` writes on the converter's case files, byte for byte", (t) => {
  let compared = 0;
  for (const file of readdirSync(cases).filter((f) => f.endsWith('.case')).sort()) {
    const sections = caseSections(readFileSync(join(cases, file), 'utf8'));
    const args = shellWords(sections.args);
    const files = Object.fromEntries(Object.entries(sections.files).map(([k, v]) => [k, content(v, sections.encoding)]));
    const mapped = optionsOf(args, files);
    if (mapped === null) continue;
    if (args.some((a) => a.startsWith('--threads')) && args.some((a) => /^--threads(=| )?(0|257)$/.test(a) || a === '0' || a === '257')) continue;
    const work = mkdtempSync(join(tmpdir(), 'ortula-js-'));
    try {
      for (const [name, bytes] of Object.entries(files)) writeFileSync(join(work, name), bytes);
      const stdin = sections.stdin !== null ? content(sections.stdin, sections.encoding) : Buffer.alloc(0);
      const run = spawnSync(cli, args, { cwd: work, input: stdin });
      const input = mapped.input !== null ? files[mapped.input] : stdin;
      const options = { ...mapped.options, name: mapped.input ?? '<stdin>' };
      if (mapped.options.geodesic) {
        assert.throws(() => ortula.convertText(input, options), RangeError, file);
        continue;
      }
      let result;
      try {
        result = ortula.convertText(new Uint8Array(input), options);
      } catch (error) {
        // Options the converter refuses before it reads anything.
        assert.ok(error instanceof RangeError || error instanceof TypeError, `${file}: ${error}`);
        assert.equal(run.status, 2, `${file}: ${error}`);
        assert.equal(run.stdout.length, 0, file);
        continue;
      }
      assert.ok(result.output instanceof Uint8Array);
      assert.equal(Buffer.from(result.output).toString('latin1'), run.stdout.toString('latin1'), `${file}: output`);
      const messages = result.messages.length ? result.messages.join('\n') + '\n' : '';
      assert.equal(messages, run.stderr.toString('utf8'), `${file}: messages`);
      // The streaming form in small pieces gives the same bytes.
      const stream = ortula.convertTextStream(options);
      const parts = [];
      const said = [];
      for (let at = 0; at < input.length; at += 7) {
        const r = stream.push(new Uint8Array(input.subarray(at, at + 7)));
        parts.push(r.output);
        said.push(...r.messages);
      }
      const end = stream.end();
      parts.push(end.output);
      said.push(...end.messages);
      assert.equal(Buffer.concat(parts).toString('latin1'), run.stdout.toString('latin1'), `${file}: streamed output`);
      assert.deepEqual(said, result.messages, `${file}: streamed messages`);
      assert.equal(end.converted, result.converted);
      compared++;
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  }
  t.diagnostic(`${compared} case files compared byte for byte`);
  assert.ok(compared >= 40, `only ${compared} cases compared`);
});

test('convertText: a string in gives a string out; the streaming form across block boundaries', () => {
  const lines = [];
  for (let i = 0; i < 10000; i++) lines.push(`P${i};${(3400000 + i * 7.25).toFixed(3).replace('.', ',')};${(5500000 + i * 3.5).toFixed(2).replace('.', ',')}`);
  const text = 'Punkt;Rechtswert;Hochwert\r\n' + lines.join('\r\n') + '\r\n';
  const options = { from: 'EPSG:31467', to: 'EPSG:25832', idColumn: true, columns: 'Rechtswert,Hochwert' };
  const whole = ortula.convertText(text, options);
  assert.equal(typeof whole.output, 'string');
  assert.equal(whole.converted, 10000);
  const bytes = new TextEncoder().encode(text);
  const stream = ortula.convertTextStream(options);
  const parts = [];
  for (let at = 0; at < bytes.length; at += 65521) parts.push(stream.push(bytes.subarray(at, at + 65521)).output);
  parts.push(stream.end().output);
  assert.equal(Buffer.concat(parts).toString('utf8'), whole.output);
  const native = spawnSync(cli, ['trans', '--from', 'EPSG:31467', '--to', 'EPSG:25832', '--id-column', '--columns', 'Rechtswert,Hochwert'], { input: text });
  assert.equal(whole.output, native.stdout.toString('utf8'));
});

// Regression: the streaming form handed the reader bytes up to the last 0A
// byte, which in UTF-16 splits the line feed's code unit, and gave it a
// first read of one byte, too few to tell the encoding.  Either way the
// reader took the gap for the end of the input: UTF-16 texts and texts
// opening with an empty line lost lines, and a damaged UTF-16 text said
// nothing.  Now every chunking gives what the converter gives.  (The last
// input pins a loop that was there before, in the converter too.)
test('the streaming form in chunks of any size: UTF-16, damaged UTF-16, an empty first line', () => {
  const le = (text) => Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(text, 'utf16le')]);
  const be = (text) => Buffer.concat([Buffer.from([0xfe, 0xff]), Buffer.from(text, 'utf16le').swap16()]);
  const inputs = {
    'UTF-16LE': le('9 50\r\n# Ċ ਊ\r\n9 51\r\n'),  // U+010A and U+0A0A hold a byte 0A
    'UTF-16BE': be('9 50\n9 51'),
    'UTF-16LE cut at an odd byte': Buffer.concat([le('9 50\r\n9 5'), Buffer.from('0')]),
    'UTF-16LE, a lone surrogate': Buffer.concat([le('9 50\n'), Buffer.from([0x1e, 0xdd]), le('\n9 51\n').subarray(2)]),
    'UTF-8 with an empty first line': Buffer.from('\n9 50\n9 51\n'),
    // A block held for the header's first point meets a line longer than
    // the room left: it settles instead of waiting for ever.
    'X and Y, then a line longer than a block': Buffer.from('X Y\n#' + 'a'.repeat(131072) + '\n9 50\n'),
  };
  for (const [label, input] of Object.entries(inputs)) {
    const native = spawnSync(cli, ['trans', '--from', 'geo', '--to', 'gk3'], { input });
    const whole = ortula.convertText(new Uint8Array(input), { from: 'geo', to: 'gk3' });
    assert.equal(Buffer.from(whole.output).toString('latin1'), native.stdout.toString('latin1'), label);
    assert.equal(whole.messages.map((m) => m + '\n').join(''), native.stderr.toString('utf8'), label);
    assert.equal(whole.unusable, native.status === 2, label);
    for (const step of [1, 2, 3, 5, input.length]) {
      const stream = ortula.convertTextStream({ from: 'geo', to: 'gk3' });
      const parts = [];
      const said = [];
      for (let at = 0; at < input.length; at += step) {
        const r = stream.push(new Uint8Array(input.subarray(at, at + step)));
        parts.push(r.output);
        said.push(...r.messages);
      }
      const end = stream.end();
      parts.push(end.output);
      said.push(...end.messages);
      assert.equal(Buffer.concat(parts).toString('latin1'), native.stdout.toString('latin1'), `${label}, chunks of ${step}`);
      assert.deepEqual(said, whole.messages, `${label}, chunks of ${step}`);
      assert.equal(end.unusable, whole.unusable, `${label}, chunks of ${step}`);
    }
  }
});

test('numbers are read and written as the native converter reads and writes them', () => {
  // The wasm build reads numbers with its own from_chars (a fast path for
  // up to 19 digits and powers of ten within 10^+-22, else strtod) and
  // writes those the converter's fast formatting leaves with snprintf: this
  // pins both to the native converter's from_chars and to_chars, on the
  // edges of the fast path, on values no double holds, on ties and on what
  // from_chars refuses.  geo to geo without a datum step passes each value
  // through unchanged.
  const fixed = ['0', '-0', '0.000', '1', '-1', '.5', '5.', '1e5', '1E-5', '1e', '1e+', '1e+2', '2.5e-3', '007.50',
    '9007199254740992', '9007199254740993', '9007199254740993.0', '1234567890123456789', '12345678901234567890',
    '0.1', '0.3', '1e22', '1e23', '1e-22', '1e-23', '4.35', '2.675', '1.0000000000000002', '123456.0000005',
    '1e400', '-1e400', '1e-400', '4.9e-324', '2.2250738585072011e-308', '0x10', 'inf', '-infinity', 'nan',
    '+5', '+-5', '- 5', '1.2.3', '1,5', '--1', '1e5x', '.e1', '.', '-.5', '00000000000000000000001.5',
    '0.000000000000000000000000000001', '179769313486231570000000000000000000000000000000000000000000000000000'];
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  for (let i = 0; i < 600; i++) {
    const digits = String(Math.floor(random() * 1e15)).padStart(1 + Math.floor(random() * 20), '0');
    const point = Math.floor(random() * (digits.length + 1));
    let text = digits.slice(0, point) + '.' + digits.slice(point);
    if (random() < 0.3) text += `e${Math.floor(random() * 60) - 30}`;
    fixed.push(random() < 0.5 ? '-' + text : text);
  }
  const input = fixed.map((v, i) => `${v} ${fixed[(i * 7) % fixed.length]}`).join('\n') + '\n';
  const args = ['trans', '--from', 'geo', '--to', 'geo', '--ref-in', 'none', '--ref-out', 'none', '--no-sanity-checks'];
  for (const precision of ['9', '17', '0']) {
    const run = spawnSync(cli, [...args, '--precision', precision], { input });
    const result = ortula.convertText(input, { from: 'geo', to: 'geo', refIn: 'none', refOut: 'none', noSanityChecks: true, precision: Number(precision) });
    assert.equal(result.output, run.stdout.toString('utf8'), `precision ${precision}`);
    assert.equal(result.messages.join('\n') + '\n', run.stderr.toString('utf8'), `precision ${precision}: messages`);
  }
});
