// Memory of a long meeting recording in headless Chromium: the call room's recorder takes a
// 1280 × 720 canvas "screen" at 30 frames a second and a tone (e2e-harness/recorder_harness.ts)
// for the given minutes; every minute the script reads the page's JavaScript heap (after a
// garbage collection) and the memory of each Chromium process (Pss and private, from /proc), and
// at the end the size of the finished file.
//
// Usage (from web/): node scripts/recorder-memory-bench.mjs [--minutes 30] [--port 4902]
// The test page is served by Vite's development server (no build needed).
import { createServer } from 'vite';
import { chromium } from 'playwright-core';
import { readFileSync, readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadavg } from 'node:os';

const root = resolve(fileURLToPath(import.meta.url), '../..');
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const minutes = Number(option('--minutes', '30'));
const port = Number(option('--port', '4902'));
if (!(minutes > 0)) throw new Error(`--minutes must be a positive number, not ${option('--minutes')}`);

const mib = (kib) => (kib / 1024).toFixed(1);

/** Pss and private memory (KiB) of a process, from smaps_rollup. */
function memoryOf(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(text)?.[1] ?? 0);
    return { pss: field('Pss'), uss: field('Private_Clean') + field('Private_Dirty') };
  } catch {
    return { pss: 0, uss: 0 };
  }
}

/** Every process under `pid`, with its role (the renderer, GPU and utility processes name their type). */
function processTree(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const parent = Number(readFileSync(`/proc/${entry}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const out = [];
  const walk = (p) => {
    let role = 'browser';
    try {
      const cmd = readFileSync(`/proc/${p}/cmdline`, 'utf8');
      role = /--type=([\w-]+)/.exec(cmd)?.[1] ?? (p === pid ? 'browser' : 'other');
      if (role === 'utility') role = /--utility-sub-type=([\w.]+)/.exec(cmd)?.[1]?.split('.').pop() ?? role;
    } catch {
      return;
    }
    out.push({ pid: p, role });
    for (const c of children.get(p) ?? []) walk(c);
  };
  walk(pid);
  return out;
}

function sample(browserPid) {
  const byRole = {};
  let pss = 0;
  let uss = 0;
  for (const { pid, role } of processTree(browserPid)) {
    const m = memoryOf(pid);
    pss += m.pss;
    uss += m.uss;
    byRole[role] = (byRole[role] ?? 0) + m.pss;
  }
  return { pss, uss, byRole };
}

const server = await createServer({
  root,
  configFile: resolve(root, 'vite.harness.config.ts'),
  // No watching: a change to the checkout during a long run must not reload the page.
  server: { port, strictPort: true, watch: null, hmr: false },
  optimizeDeps: { entries: ['e2e-harness/recorder.html'] },
  logLevel: 'warn',
});
await server.listen();
// Launched as a server, so the browser's own process (the root of the tree measured) is known.
const chromiumServer = await chromium.launchServer({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--autoplay-policy=no-user-gesture-required', '--js-flags=--expose-gc', '--enable-precise-memory-info'],
});
const browser = await chromium.connect(chromiumServer.wsEndpoint());
try {
  const browserPid = chromiumServer.process().pid;
  const page = await browser.newPage();
  await page.goto(`http://localhost:${port}/e2e-harness/recorder.html`);
  await page.waitForFunction(() => !!window.recorderBench, null, { timeout: 120_000 });
  await page.evaluate(() => window.recorderBench.start());
  const rows = [];
  const read = async (minute) => {
    const heap = await page.evaluate(() => { globalThis.gc?.(); return performance.memory?.usedJSHeapSize ?? 0; });
    const recorded = await page.evaluate(() => window.recorderBench.recorded());
    const m = sample(browserPid);
    const row = { minute, heapMiB: (heap / 1048576).toFixed(1), recordedMiB: (recorded.bytes / 1048576).toFixed(1), pieces: recorded.pieces,
      pssMiB: mib(m.pss), privateMiB: mib(m.uss), ...Object.fromEntries(Object.entries(m.byRole).map(([k, v]) => [`${k}MiB`, mib(v)])), load: loadavg()[0].toFixed(1) };
    rows.push(row);
    console.log(JSON.stringify(row));
  };
  await read(0);
  for (let minute = 1; minute <= minutes; minute++) {
    await page.waitForTimeout(60_000);
    await read(minute);
  }
  const fileBytes = await page.evaluate(() => window.recorderBench.stop());
  const after = sample(browserPid);
  console.log(JSON.stringify({ stopped: true, fileMiB: (fileBytes / 1048576).toFixed(1), pssMiB: mib(after.pss), privateMiB: mib(after.uss) }));
  console.table(rows);
} finally {
  await browser.close();
  await chromiumServer.close();
  await server.close();
}
