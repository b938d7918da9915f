// Builds the converter page as one HTML file: the package's code, the page's
// and the worker's, and the wasm as base64, all inside, so that the page
// works opened from disk (file://) as well as from any static web server,
// and asks for nothing beyond itself.
//   node web/make_page.mjs PACKAGE_DIR WEB_DIR OUT.html
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [packageDir, webDir, outPath] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');

const inline = (text, what) => {
  if (/<\/script/i.test(text) || /<!--/.test(text)) throw new Error(`${what} holds a script end`);
  return text;
};
const packageCode = inline(read(join(packageDir, 'index.js')), 'index.js');
// The worker is a classic script (Chrome refuses a module worker from a Blob
// on a page opened from disk): the package's code without its exports.
const classic = packageCode
  .replace(/^export (?=(async )?(const|function|class|let) )/gm, '')
  .replaceAll('import.meta.url', 'self.location.href');
if (/^\s*(export|import)\s/m.test(classic) || classic.includes('import.meta')) throw new Error('index.js: an export left for the worker');
const parts = {
  '/*ORTULA_WASM_BASE64*/': readFileSync(join(packageDir, 'ortula.wasm')).toString('base64'),
  '/*ORTULA_WORKER*/': inline(classic + '\n' + read(join(webDir, 'worker.js')), 'worker.js'),
  '/*ORTULA_PACKAGE*/': packageCode,
  '/*ORTULA_PAGE*/': inline(read(join(webDir, 'page.js')), 'page.js'),
};
let html = read(join(webDir, 'index.html'));
for (const [mark, text] of Object.entries(parts)) {
  if (!html.includes(mark)) throw new Error(`index.html lacks ${mark}`);
  html = html.replace(mark, () => text);
}
writeFileSync(outPath, html);
