// The npm package's transformArrays against the native batch call, per
// point, on the paths of bench/run (points in Germany and Austria).
//   node bench/js/bench_package.mjs PACKAGE_DIR LIBORTULA_SO [POINTS] [ROUNDS]
// Prints a Markdown table: ns per point, native and wasm, and their ratio.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [packageDir, library, pointsText = '1000000', roundsText = '7'] = process.argv.slice(2);
const n = Number(pointsText);
const rounds = Number(roundsText);
const here = dirname(fileURLToPath(import.meta.url));
const { load } = await import(pathToFileURL(join(resolve(packageDir), 'index.js')).href);
const ortula = await load();

// A fixed pseudo-random sequence, so that both sides convert the same points.
let seed = 20261213;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
const fill = (f) => Float64Array.from({ length: n }, f);
const lon = fill(() => 6 + 9 * random());
const lat = fill(() => 47.5 + 7 * random());
const gkE = fill(() => 3300000 + 400000 * random());
const gkN = fill(() => 5300000 + 700000 * random());
const bmnLon = fill(() => 10 + 7 * random());
const bmnLat = fill(() => 46.5 + 2.5 * random());
const lon2 = fill(() => 6 + 9 * random());
const lat2 = fill(() => 47.5 + 7 * random());
const arrays = [lon, lat, gkE, gkN, bmnLon, bmnLat, lon2, lat2];
const offset = (a) => arrays.indexOf(a) * n * 8;

// path name, kind, library arguments, inputs, the package's call
const off = { rangeCheck: false, plausibility: false };
const paths = [
  ['geographic → Gauss-Krüger', 'trans', [1, 99, 0, 2, 99, 0, 3], [lon, lat], new ortula.Transformer({ from: 'geo', to: 'gk3', refIn: 'none', refOut: 'none', strip: 3, ...off })],
  ['Gauss-Krüger → geographic', 'trans', [2, 99, 0, 1, 99, 0, 0], [gkE, gkN], new ortula.Transformer({ from: 'gk3', to: 'geo', refIn: 'none', refOut: 'none', ...off })],
  ['strip change (`trans`)', 'trans', [2, 99, 0, 2, 99, 0, 4], [gkE, gkN], new ortula.Transformer({ from: 'gk3', to: 'gk3', refIn: 'none', refOut: 'none', strip: 4, ...off })],
  ['datum Bessel/DHDN → ETRS 89', 'trans', [1, 1, 0, 1, 4, 0, 0], [lon, lat], new ortula.Transformer({ from: 'geo', to: 'geo', refIn: 1, refOut: 4, ...off })],
  ['GK on DHDN → UTM on WGS 84', 'trans', [2, 1, 0, 3, 10, 0, 32], [gkE, gkN], new ortula.Transformer({ from: 'gk3', to: 'utm', refIn: 1, refOut: 10, strip: 32, gridFormat: 'strip-prefixed', ...off })],
  ['geographic → BMN', 'trans', [1, 5, 0, 5, 5, 0, 2], [bmnLon, bmnLat], new ortula.Transformer({ from: 'geo', to: 'bmn', refIn: 5, refOut: 5, strip: 2, ...off })],
  ['`meritrans`', 'meritrans', [2, 1, 4], [gkE, gkN], null],
  ['`distanz`', 'distance', [1, 0], [lon, lat, lon2, lat2], null],
];

const work = mkdtempSync(join(tmpdir(), 'ortula-bench-'));
const plan = { n, paths: paths.map(([name, kind, args, inputs]) => ({ name, kind, request: args, args, offsets: inputs.map(offset) })) };
const blob = Buffer.concat([Buffer.from(JSON.stringify(plan) + '\n'), ...arrays.map((a) => Buffer.from(a.buffer))]);
writeFileSync(join(work, 'points'), blob);
const native = JSON.parse(execFileSync('python3', [join(here, 'native_batch.py'), library, join(work, 'points'), String(rounds)]));
rmSync(work, { recursive: true, force: true });

const time = (f) => {
  let best = Infinity;
  for (let r = 0; r < rounds; r++) {
    const start = process.hrtime.bigint();
    f();
    best = Math.min(best, Number(process.hrtime.bigint() - start));
  }
  return best / n;
};
const lines = ['| path | native batch ns | wasm `transformArrays` ns | wasm/native |', '|---|---:|---:|---:|'];
let worst = 0;
for (const [name, kind, args, inputs, transformer] of paths) {
  let call;
  if (kind === 'trans') call = () => transformer.transformArrays(inputs[0], inputs[1], { errcheck: false });
  else if (kind === 'meritrans') call = () => ortula.meritransArrays(inputs[0], inputs[1], { system: 'gk3', ref: 1, strip: 4, errcheck: false });
  else call = () => ortula.distanceArrays(...inputs, { ref: 1, errcheck: false });
  // Warm-up on short arrays first: V8 compiles wasm with its baseline
  // compiler and optimises a function in the background once it has run a
  // while, but never while a call is under way; without this, whether a
  // round ran optimised code depended on when that compile finished.
  const short = inputs.map((a) => a.subarray(0, 1000));
  for (let i = 0; i < 500; i++) {
    if (kind === 'trans') transformer.transformArrays(short[0], short[1], { errcheck: false });
    else if (kind === 'meritrans') ortula.meritransArrays(short[0], short[1], { system: 'gk3', ref: 1, strip: 4, errcheck: false });
    else ortula.distanceArrays(...short, { ref: 1, errcheck: false });
  }
  const wasm = time(call);
  const ratio = wasm / native[name];
  worst = Math.max(worst, ratio);
  lines.push(`| ${name} | ${native[name].toFixed(1)} | ${wasm.toFixed(1)} | ${ratio.toFixed(2)} |`);
}
console.log(lines.join('\n'));
console.log(`\nlargest ratio ${worst.toFixed(2)} (${n} points, fastest of ${rounds} rounds, node ${process.version})`);
