// Benchmark of the list-page kit: building a 20,000-row CSV (goal under 500 ms) and searching,
// filtering, sorting and paging 10,000 rows once per keystroke (goal under 16 ms a keystroke).
// Runs in Node and, with --chromium, in headless Chromium too, where it also checks that money reads
// the same as in Node (Intl differs between engines).
// With --webkit (under a display, e.g. `xvfb-run -a`) it checks the same in WebKitGTK's MiniBrowser,
// the engine of the desktop shell, through WebKitWebDriver.
// Usage (from web/): node scripts/kit-bench.mjs [--chromium] [--webkit]
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const webRoot = resolve(fileURLToPath(import.meta.url), '../..');
const kit = resolve(webRoot, 'packages/kit/src');

// The pure modules only; the pager's arithmetic comes from the UI kit's plain module, not its components.
const entry = `
  import { buildCsv, csvBlob } from '${kit}/csv.ts';
  import { searchRows, searchRowsOnce, filterRows, whenChosen, sortRows, sortRowsOnce, pageOf } from '${kit}/list.ts';
  import { formatMoney, formatCompact, formatRupees } from '${kit}/money.ts';
  import { expenseClaimId } from '${kit}/ids.ts';

  const STATUSES = ['submitted', 'manager_approved', 'approved', 'paid', 'rejected', 'cancelled'];
  const NAMES = ['Asha Rao', 'Bala Krishnan', 'Chen Li', 'Divya Menon', 'Emeka Obi', 'Farah Khan', 'Gita Iyer', 'Hugo Silva'];
  function rows(n) {
    return Array.from({ length: n }, (_, i) => ({
      id: 'c' + i.toString(36).padStart(8, '0'),
      employee: NAMES[i % NAMES.length] + ' ' + (i % 97),
      category: ['Travel', 'Meals', 'Internet', 'Medical', 'Other'][i % 5],
      title: 'Claim "' + i + '", client visit',
      amount: (i * 37.5) % 25000,
      currency: i % 11 === 0 ? 'USD' : 'INR',
      date: '2026-' + String((i % 12) + 1).padStart(2, '0') + '-' + String((i % 28) + 1).padStart(2, '0'),
      method: i % 2 ? 'payroll' : 'manual',
      status: STATUSES[i % STATUSES.length],
      createdAt: '2026-01-02T10:00:00Z',
    }));
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const p95 = (xs) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * 0.95))];

  export function runKitBench() {
    const out = {};
    const claims = rows(20000);
    const times = [];
    let size = 0;
    for (let run = 0; run < 11; run++) {
      const t0 = performance.now();
      const text = buildCsv(
        ['ID', 'Employee', 'Category', 'Title', 'Amount', 'Currency', 'Date', 'Reimbursement', 'Status'],
        claims.map((c) => [expenseClaimId(c), c.employee, c.category, c.title, c.amount, c.currency, c.date, c.method === 'payroll' ? 'Payroll' : 'Manual', c.status.replaceAll('_', ' ')]),
      );
      const blob = csvBlob(text);
      times.push(performance.now() - t0);
      size = blob.size;
    }
    out['csv 20,000 rows median ms'] = median(times);
    out['csv 20,000 rows best ms'] = Math.min(...times);
    out['csv 20,000 rows worst ms'] = Math.max(...times);
    out['csv 20,000 rows first run ms'] = times[0];
    out['csv size bytes'] = size;

    const typed = 'asha rao 1';
    const perKey = [];
    for (let round = 0; round < 5; round++) {
      // A fresh answer each round: its first keystroke pays for the sort and the folded texts, the others reuse them.
      const list = rows(10000);
      for (let k = 1; k <= typed.length; k++) {
        const query = typed.slice(0, k);
        const t0 = performance.now();
        const found = searchRowsOnce(sortRowsOnce(list, 'employee', (r) => r.employee), 'claims', query, (r) => [r.employee, r.title, r.category, r.id]);
        const filtered = filterRows(found, [
          whenChosen('all', (r, v) => r.status === v),
          whenChosen('Travel', (r, v) => r.category === v),
        ]);
        const view = pageOf(filtered, 1, 10);
        perKey.push(performance.now() - t0);
        if (view.total < 0) throw new Error('unreachable');
      }
    }
    out['filter+sort 10,000 rows per keystroke median ms'] = median(perKey);
    out['filter+sort 10,000 rows per keystroke p95 ms'] = p95(perKey);
    out['filter+sort 10,000 rows per keystroke worst ms'] = Math.max(...perKey);

    const sorts = [];
    for (let run = 0; run < 5; run++) {
      const list = rows(10000);
      const t0 = performance.now();
      const filtered = filterRows(searchRows(sortRows(list, (r) => r.employee), 'asha', (r) => [r.employee, r.title]), []);
      sorts.push(performance.now() - t0);
      if (filtered.length === 0) throw new Error('nothing found');
    }
    out['new answer or new order: sort + search 10,000 rows median ms'] = median(sorts);
    return out;
  }

  export function moneyTable() {
    const cases = [
      [125000, 'INR', {}], [12345678.9, 'INR', {}], [125000, 'INR', { fractionDigits: 0 }], [-2.5, 'INR', { fractionDigits: 0 }],
      [1234.5, 'USD', {}], [1234.5, 'EUR', {}], [1234.5, 'GBP', {}], [1234.5, 'AED', {}], [1234.5, 'SGD', {}],
      [1234.5, 'AUD', {}], [1234.5, 'CAD', {}], [1234, 'JPY', {}], [100, null, {}], [1500, 'RUPEES', {}],
      [1500, 'RUPEES', { rejected: 'code-last' }], [1500, '12', { rejected: 'plain' }],
    ];
    return [
      ...cases.map(([a, c, o]) => formatMoney(a, c, o)),
      ...[950, 12500, 99960, 125000, 20000000].map((a) => formatCompact(a, 'INR')),
      ...[125000, 2.5, undefined].map(formatRupees),
    ];
  }
`;

const bundle = await build({
  stdin: { contents: entry, resolveDir: kit, loader: 'js' },
  bundle: true,
  write: false,
  format: 'esm',
  platform: 'neutral',
  alias: { '@zentrova-one/ui': resolve(webRoot, 'packages/ui/src/components/pagination_math.ts') },
  logLevel: 'warning',
});
const code = bundle.outputFiles[0].text;
const mod = await import(`data:text/javascript;base64,${Buffer.from(code).toString('base64')}`);

const show = (title, result) => {
  console.log(title);
  for (const [name, value] of Object.entries(result)) console.log(`  ${name.padEnd(50)} ${typeof value === 'number' && !Number.isInteger(value) ? value.toFixed(2) : value}`);
};
const { loadavg, cpus } = await import('node:os');
console.log(`load average ${loadavg().map((l) => l.toFixed(1)).join(' ')} on ${cpus().length} cores`);
show(`kit bench, Node ${process.version}`, mod.runKitBench());

const browserBundle = async () =>
  (await build({ stdin: { contents: `${entry}\nglobalThis.kitBench = { runKitBench, moneyTable };`, resolveDir: kit, loader: 'js' }, bundle: true, write: false, format: 'iife', platform: 'browser', alias: { '@zentrova-one/ui': resolve(webRoot, 'packages/ui/src/components/pagination_math.ts') }, logLevel: 'warning' })).outputFiles[0].text;

function compareMoney(engine, inBrowser) {
  const inNode = mod.moneyTable();
  const differ = inNode.map((t, i) => [t, inBrowser[i]]).filter(([a, b]) => a !== b);
  console.log(`money alike in Node and ${engine}: ${differ.length === 0 ? 'yes' : 'NO'} (${inNode.length} cases)`);
  for (const [a, b] of differ) console.log(`  Node ${JSON.stringify(a)} vs ${engine} ${JSON.stringify(b)}`);
  if (differ.length) process.exitCode = 1;
}

if (process.argv.includes('--webkit')) {
  const { spawn } = await import('node:child_process');
  const net = await import('node:net');
  const port = await new Promise((done) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port: free } = probe.address();
      probe.close(() => done(free));
    });
  });
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, route, body) => {
    const res = await fetch(base + route, { method, headers: { 'content-type': 'application/json' }, body: body && JSON.stringify(body) });
    const json = await res.json();
    if (!res.ok) throw new Error(`${route}: ${JSON.stringify(json.value)}`);
    return json.value;
  };
  try {
    for (let i = 0; i < 100; i++) {
      try {
        if ((await fetch(`${base}/status`)).ok) break;
      } catch {}
      await new Promise((r) => setTimeout(r, 50));
    }
    const binary = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
    const session = await call('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } } } });
    const at = `/session/${session.sessionId}`;
    await call('POST', `${at}/timeouts`, { script: 300_000 });
    const code = await browserBundle();
    const run = (what) => call('POST', `${at}/execute/sync`, { script: `${code}\nreturn globalThis.kitBench.${what}();`, args: [] });
    compareMoney('WebKitGTK', await run('moneyTable'));
    show('kit bench, WebKitGTK MiniBrowser', await run('runKitBench'));
    await call('DELETE', at);
  } finally {
    driver.kill();
  }
}

if (process.argv.includes('--chromium')) {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const page = await browser.newPage();
    await page.setContent('<!doctype html><title>kit bench</title>');
    await page.addScriptTag({ content: await browserBundle() });
    show(`kit bench, Chromium ${browser.version()}`, await page.evaluate(() => globalThis.kitBench.runKitBench()));
    compareMoney('Chromium', await page.evaluate(() => globalThis.kitBench.moneyTable()));
  } finally {
    await browser.close();
  }
}
