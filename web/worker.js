// The page's worker: converts a whole file with the converter's streaming
// text engine, a megabyte at a time, and reports its progress, so that the
// page stays responsive however large the file is.  Built from a Blob with
// the package's code in front (make_page.mjs), so it runs from file:// too.
{
  const STEP = 1 << 20;
  let ready = null;

  self.onmessage = async (event) => {
    const message = event.data;
    if (message.type === 'wasm') {
      ready = load({ wasm: message.bytes });
      return;
    }
    if (message.type !== 'convert') return;
    try {
      const ortula = await ready;
      const { blob, options } = message;
      const converter = ortula.convertTextStream(options);
      const parts = [];
      const messages = [];
      const keep = (said) => {
        for (const line of said) if (messages.length < 10000) messages.push(line);
      };
      let lastReport = 0;
      for (let at = 0; at < blob.size; at += STEP) {
        const bytes = new Uint8Array(await blob.slice(at, at + STEP).arrayBuffer());
        const r = converter.push(bytes);
        if (r.output.length) parts.push(r.output);
        keep(r.messages);
        const now = Date.now();
        if (now - lastReport > 100) {
          lastReport = now;
          self.postMessage({ type: 'progress', done: Math.min(at + STEP, blob.size), total: blob.size, converted: r.converted });
        }
      }
      const end = converter.end();
      if (end.output.length) parts.push(end.output);
      keep(end.messages);
      self.postMessage({
        type: 'done',
        result: new Blob(parts, { type: 'text/plain' }),
        messages,
        converted: end.converted,
        refused: end.refused,
        malformed: end.malformed,
        unusable: end.unusable,
      });
    } catch (error) {
      self.postMessage({ type: 'error', message: String(error && error.message ? error.message : error) });
    }
  };
}
