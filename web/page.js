// The converter page: one point at a time on the page itself, files in a
// worker.  Everything runs here; the page fetches nothing.
{
  const $ = (id) => document.getElementById(id);

  const TEXTS = {
    en: {},
    de: {
      tagline: 'Gauß-Krüger-, UTM- und BMN-Koordinaten und ihre Bezugssysteme, umgerechnet in Ihrem Browser. Nichts verlässt diesen Rechner.',
      systems: 'Koordinatensysteme',
      from: 'Von (System oder EPSG-Code)',
      to: 'Nach (System oder EPSG-Code)',
      refIn: 'Bezugssystem der Eingabe',
      refOut: 'Bezugssystem der Ausgabe',
      strip: 'Streifen oder Zone der Ausgabe (leer: nächstgelegener)',
      axisIn: 'Achsenfolge der Eingabe',
      axisOut: 'Achsenfolge der Ausgabe',
      en: 'Rechtswert (Länge) zuerst',
      ne: 'Hochwert (Breite) zuerst',
      onePoint: 'Ein Punkt',
      pointLabel: 'Rechts- und Hochwert (oder Länge und Breite), getrennt durch Leerzeichen, Komma oder Semikolon',
      aFile: 'Eine Datei oder eine Liste von Punkten',
      dropHere: 'Datei hierher ziehen oder auswählen:',
      idColumn: 'Die erste Spalte ist eine Punktnummer',
      header: 'Die erste Zeile ist eine Kopfzeile',
      columns: 'Koordinatenspalten (Nummern oder Namen aus der Kopfzeile; leer: nach der Punktnummer)',
      paste: '…oder Punkte einfügen, einer je Zeile',
      convert: 'Umrechnen',
      download: 'Ergebnis herunterladen',
      result: 'Ergebnis',
      footer: 'ortula 4.21 als WebAssembly: dieselben Zahlen wie die Bibliothek und der Kommandozeilen-Konverter.',
      defaultDatum: 'Vorgabe des Systems',
      noDatum: 'keine Datumsumrechnung',
      converting: 'Rechne um …',
      done: (c, r, m) => `${c} Punkte umgerechnet, ${r} abgewiesen, ${m} Zeilen nicht lesbar.`,
      error: 'Fehler',
      preview: (sep, comma, header) => `Trennzeichen: ${sep}; Dezimalkomma: ${comma ? 'ja' : 'nein'}; Kopfzeile: ${header ? 'ja' : 'nein'}. Blau: die Koordinatenspalten.`,
      separators: { tab: 'Tabulator', semicolon: 'Semikolon', comma: 'Komma', blanks: 'Leerzeichen' },
      previewResult: 'So liest der Konverter die ersten Zeilen:',
      noFile: 'Keine Datei und kein Text.',
      large: (n) => `Die ersten Zeilen von ${n}; das ganze Ergebnis steht in der heruntergeladenen Datei.`,
    },
  };
  const EN = {
    defaultDatum: "the system's default",
    noDatum: 'no datum shift',
    converting: 'Converting …',
    done: (c, r, m) => `${c} points converted, ${r} refused, ${m} lines unreadable.`,
    error: 'Error',
    preview: (sep, comma, header) => `Separator: ${sep}; decimal comma: ${comma ? 'yes' : 'no'}; header row: ${header ? 'yes' : 'no'}. Blue: the coordinate columns.`,
    separators: { tab: 'tab', semicolon: 'semicolon', comma: 'comma', blanks: 'blanks' },
    previewResult: 'How the converter reads the first lines:',
    noFile: 'No file and no text.',
    large: (n) => `The first lines of ${n}; the whole result is in the download.`,
  };

  const wanted = new URLSearchParams(location.search).get('lang');
  const language = wanted === 'de' || wanted === 'en' ? wanted : (navigator.language || '').toLowerCase().startsWith('de') ? 'de' : 'en';
  const t = (key) => (language === 'de' && key in TEXTS.de ? TEXTS.de[key] : EN[key]);
  document.documentElement.lang = language;
  if (language === 'de') {
    for (const element of document.querySelectorAll('[data-text]')) {
      const text = TEXTS.de[element.dataset.text];
      if (typeof text === 'string') element.textContent = text;
    }
  }

  const wasmBytes = (() => {
    const text = $('ortula-wasm').textContent.trim();
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  })();

  // The worker, from the package's code and its own, as a Blob: Chrome
  // starts no worker from a file: URL.
  const workerSource = $('ortula-worker').textContent;
  const worker = new Worker(URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' })));
  worker.postMessage({ type: 'wasm', bytes: wasmBytes.slice() });

  const ortula = await load({ wasm: wasmBytes });

  // ----- choices from the library's catalogue -----
  const systemsList = $('systems');
  for (const s of ortula.systems) systemsList.append(new Option(s.title, s.name));
  for (const code of ortula.epsgCodes) systemsList.append(new Option(ortula.epsg.get(code).name, `EPSG:${code}`));
  for (const select of [$('ref-in'), $('ref-out')]) {
    select.append(new Option(t('defaultDatum'), ''));
    for (const d of ortula.datums) select.append(new Option(`${d.title} (${d.ellipsoid})`, d.name));
    select.append(new Option(t('noDatum'), 'none'));
  }

  // The converter's options as the form sets them.
  function options(forFile) {
    const o = { from: $('from').value.trim(), to: $('to').value.trim(), lang: language };
    if ($('ref-in').value) o.refIn = $('ref-in').value;
    if ($('ref-out').value) o.refOut = $('ref-out').value;
    if ($('strip').value.trim()) o.strip = $('strip').value.trim();
    if ($('axis-in').value !== 'en') o.axisIn = $('axis-in').value;
    if ($('axis-out').value !== 'en') o.axisOut = $('axis-out').value;
    if (forFile) {
      if ($('id-column').checked) o.idColumn = true;
      if ($('header').checked) o.header = true;
      if ($('columns').value.trim()) o.columns = $('columns').value.trim();
    }
    return o;
  }

  // ----- one point -----
  function showPoint() {
    const box = $('point-result');
    box.classList.remove('error');
    const text = $('point').value.trim();
    if (!text) {
      box.textContent = '';
      return;
    }
    try {
      const r = ortula.convertText(text + '\n', options(false));
      if (r.converted === 1) {
        box.textContent = r.output.trim();
        return;
      }
      box.classList.add('error');
      // "NNN sentence" in English, "NNN>ORTULA..." (the catalogue text) in German.
      const said = r.messages.find((m) => /:\d+: \d{3}[ >]/.test(m)) || r.messages.join('\n');
      const number = /:\d+: (\d{3})[ >]/.exec(said);
      if (number) {
        const n = Number(number[1]);
        box.textContent = `${t('error')} ${number[1]}: ${ortula.errorDescription(n)}\n${ortula.errorText(n)}\n${said.replace(/^ortula: [^:]*:\d+: /, '')}`;
      } else {
        box.textContent = said.replace(/^ortula: /, '');
      }
    } catch (error) {
      box.classList.add('error');
      box.textContent = error.message.replace(/^convertText: /, '');
    }
  }

  // ----- the file and its preview -----
  let chosen = null; // a File

  function separatorOf(line) {
    if (line.includes('\t')) return 'tab';
    if (line.includes(';')) return 'semicolon';
    if (line.includes(',')) return 'comma';
    return 'blanks';
  }
  const split = { tab: (l) => l.split('\t'), semicolon: (l) => l.split(';'), comma: (l) => l.split(','), blanks: (l) => l.trim().split(/\s+/) };

  async function showPreview() {
    const source = chosen ? chosen.slice(0, 65536) : new Blob([$('input').value.slice(0, 65536)]);
    const text = await source.text();
    const lines = text.replace(/^\ufeff/, '').split(/\r?\n/).slice(0, 11).filter((l) => l.trim() !== '');
    const preview = $('preview');
    preview.textContent = '';
    $('preview-notes').textContent = '';
    if (!lines.length) return;
    const first = lines.find((l) => !l.startsWith('#')) || lines[0];
    const sep = separatorOf(first);
    const comma = sep === 'semicolon' || /\d,\d/.test(text) && sep !== 'comma';
    const numeric = (f) => /^[-+]?\d+([.,]\d*)?$/.test(f.trim());
    const rows = lines.map((l) => split[sep](l));
    const header = $('header').checked || rows[0].some((f) => f.trim() && !numeric(f)) && rows.length > 1 && rows[1].filter(numeric).length >= 2;
    // Where the converter takes the coordinates from.
    let coords = [];
    const wantedColumns = $('columns').value.trim();
    if (wantedColumns) {
      for (const item of wantedColumns.split(',')) {
        const name = item.trim();
        const index = /^\d+$/.test(name) ? Number(name) - 1 : rows[0].findIndex((f) => f.trim().replace(/^"|"$/g, '') === name);
        if (index >= 0) coords.push(index);
      }
    } else {
      const start = $('id-column').checked ? 1 : 0;
      coords = [start, start + 1];
    }
    const table = document.createElement('table');
    rows.forEach((fields, r) => {
      const tr = table.insertRow();
      fields.forEach((field, c) => {
        const cell = document.createElement(r === 0 && header ? 'th' : 'td');
        cell.textContent = field;
        if (coords.includes(c) && !(r === 0 && header)) cell.className = 'coord';
        tr.append(cell);
      });
    });
    preview.append(table);
    let notes = t('preview')(t('separators')[sep], comma, header);
    try {
      const sample = lines.join('\n') + '\n';
      const r = ortula.convertText(sample, { ...options(true), name: chosen ? chosen.name : '<stdin>' });
      notes += `\n${t('previewResult')}\n${r.output}${r.messages.join('\n')}`;
    } catch (error) {
      notes += `\n${error.message.replace(/^convertText: /, '')}`;
    }
    $('preview-notes').textContent = notes;
  }

  // ----- converting -----
  let downloadUrl = null;
  const LARGE = 1 << 20;

  function resultName() {
    const name = chosen ? chosen.name : 'points.txt';
    const dot = name.lastIndexOf('.');
    const [stem, extension] = dot > 0 ? [name.slice(0, dot), name.slice(dot)] : [name, '.txt'];
    const target = $('to').value.trim().replace(/[^A-Za-z0-9]+/g, '') || 'converted';
    return `${stem}-${target}${extension}`;
  }

  function convert() {
    const output = $('output');
    const messages = $('messages');
    const download = $('download');
    const blob = chosen || ($('input').value ? new Blob([$('input').value]) : null);
    if (!blob) {
      $('status').textContent = t('noFile');
      return;
    }
    let o;
    try {
      o = { ...options(true), name: chosen ? chosen.name : '<stdin>' };
      ortula.convertTextStream(o).end(); // the options, checked here first
    } catch (error) {
      $('status').textContent = error.message.replace(/^convertText: /, '');
      return;
    }
    output.textContent = '';
    $('output-head').textContent = '';
    $('output-note').hidden = true;
    output.dataset.state = 'running';
    messages.textContent = '';
    download.setAttribute('aria-disabled', 'true');
    $('progress').value = 0;
    $('convert').disabled = true;
    $('status').textContent = t('converting');
    worker.onmessage = async (event) => {
      const m = event.data;
      if (m.type === 'progress') {
        $('progress').value = m.total ? m.done / m.total : 1;
        return;
      }
      $('convert').disabled = false;
      if (m.type === 'error') {
        $('status').textContent = m.message;
        output.dataset.state = 'error';
        return;
      }
      $('progress').value = 1;
      if (downloadUrl) URL.revokeObjectURL(downloadUrl);
      downloadUrl = URL.createObjectURL(m.result);
      download.href = downloadUrl;
      download.download = resultName();
      download.removeAttribute('aria-disabled');
      for (const line of m.messages.slice(0, 1000)) {
        const item = document.createElement('li');
        item.textContent = line.replace(/^ortula: /, '');
        messages.append(item);
      }
      $('status').textContent = t('done')(m.converted, m.refused, m.malformed);
      // A large result stays in the element without being laid out (that
      // would hold the page for seconds); its first lines are shown.
      const text = await m.result.text();
      const large = text.length > LARGE;
      output.classList.toggle('large', large);
      $('output-note').hidden = !large;
      if (large) {
        const head = text.slice(0, 65536);
        $('output-head').textContent = head.slice(0, head.lastIndexOf('\n') + 1);
        $('output-note').textContent = t('large')(m.converted + m.refused + m.malformed);
      } else {
        $('output-head').textContent = '';
      }
      output.textContent = text;
      output.dataset.state = 'done';
    };
    worker.postMessage({ type: 'convert', blob, options: o });
  }

  // ----- wiring -----
  for (const id of ['from', 'to', 'ref-in', 'ref-out', 'strip', 'axis-in', 'axis-out', 'point']) {
    $(id).addEventListener('input', showPoint);
    $(id).addEventListener('change', showPoint);
  }
  for (const id of ['id-column', 'header', 'columns', 'input', 'from', 'to', 'ref-in', 'ref-out', 'strip', 'axis-in', 'axis-out']) {
    $(id).addEventListener('change', showPreview);
  }
  $('file').addEventListener('change', () => {
    chosen = $('file').files[0] || null;
    showPreview();
  });
  const drop = $('drop');
  drop.addEventListener('dragover', (e) => {
    e.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    if (e.dataTransfer.files.length) {
      chosen = e.dataTransfer.files[0];
      showPreview();
    }
  });
  $('convert').addEventListener('click', convert);
  showPoint();
  document.body.dataset.ready = 'true';
}
