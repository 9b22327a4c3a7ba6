// Benchmark of the spreadsheet editor in headless Chromium:
//   scroll  a scripted wheel scroll over a full 10,000 × 256 sheet: the time between animation
//           frames while it scrolls, and the page's main thread per frame from a Chromium trace;
//   edit    one edit on the 10,000 × 20 formula sheet to the painted frame, at the top of the sheet
//           and at its bottom (where the edit recomputes the running totals and the chain of rows);
//   import  an .xlsx of 100,000 cells read in the import worker and written into the document,
//           to the painted frame, and the page's memory afterwards.
//
// Usage (from web/; a build takes ≈3 GB, so under the shared lock):
//   flock /work/wt/vite.lock node scripts/sheet-bench.mjs --build-only DIR   build the test page into DIR
//   node scripts/sheet-bench.mjs [scroll|edit|import]... [--dist DIR] [--before DIR] [--rounds N]
// Without --dist the current checkout is built first. With --before, a test page built from another
// checkout is measured too, alternating with this one round by round, so both see the same load.
// ZO_TRACE=1 prints the scroll's main thread by trace event; ZO_TRACE_DIR=DIR keeps each scroll's
// trace there (scroll-LABEL-N.json); ZO_TRACE_CATEGORIES adds trace categories (comma-separated).
import { build, preview } from 'vite';
import { chromium } from 'playwright-core';
import ExcelJS from 'exceljs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadavg } from 'node:os';
import { writeFile } from 'node:fs/promises';

const root = resolve(fileURLToPath(import.meta.url), '../..');
const configFile = resolve(root, 'vite.harness.config.ts');
const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args.splice(i, 2)[1] : undefined; };
const buildOnly = option('--build-only');
const distArg = option('--dist');
const beforeArg = option('--before');
const rounds = Number(option('--rounds') ?? 1);
const parts = args;
const wanted = (part) => parts.length === 0 || parts.includes(part);

async function buildInto(outDir) {
  await build({ root, configFile, logLevel: 'error', build: { outDir, emptyOutDir: true, rollupOptions: { input: { sheet: 'e2e-harness/sheet.html' } } } });
}
if (buildOnly) {
  await buildInto(resolve(buildOnly));
  process.exit(0);
}
const afterDir = distArg ? resolve(distArg) : resolve(root, '../dist-harness/sheet-bench');
if (!distArg) await buildInto(afterDir);

const servers = [];
async function serve(outDir) {
  const server = await preview({ root, configFile, build: { outDir }, preview: { port: 0, strictPort: false, host: '127.0.0.1' } });
  servers.push(server);
  return server.resolvedUrls.local[0];
}
const builds = [];
if (beforeArg) builds.push({ label: 'before', base: await serve(resolve(beforeArg)) });
builds.push({ label: beforeArg ? 'after' : 'this build', base: await serve(afterDir) });

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu', '--enable-precise-memory-info'] });
const pct = (xs, p) => { if (!xs.length) return NaN; const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };
const ms = (v) => `${v.toFixed(1)} ms`;
const load = () => loadavg().map((v) => v.toFixed(1)).join(' / ');
const sleep = (t) => new Promise((r) => setTimeout(r, t));

async function open(base, fill) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  const t0 = Date.now();
  await page.goto(`${base}e2e-harness/sheet.html?members=1&fill=${fill}`, { waitUntil: 'commit', timeout: 600_000 });
  await page.waitForSelector('[data-cell="A1"]', { timeout: 600_000 });
  return { page, openMs: Date.now() - t0 };
}

/** The renderer main thread's events of a trace, by name, within [from, to] (trace microseconds). */
function mainThreadEvents(trace) {
  const events = JSON.parse(trace.toString('utf8')).traceEvents;
  const names = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain') names.set(`${e.pid}:${e.tid}`, true);
  // The page's renderer: the main thread with the most work in the trace.
  const busy = new Map();
  for (const e of events) if (e.ph === 'X' && e.name === 'RunTask' && names.has(`${e.pid}:${e.tid}`)) busy.set(`${e.pid}:${e.tid}`, (busy.get(`${e.pid}:${e.tid}`) ?? 0) + (e.dur ?? 0));
  const main = [...busy.entries()].sort((a, b) => b[1] - a[1])[0]?.[0];
  return events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X');
}

const ROW_SUMS = ['FunctionCall', 'EventDispatch', 'FireAnimationFrame', 'UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize', 'MinorGC', 'MajorGC'];

/** Wheel steps of a scripted scroll: down and to the right, then back, one step every 16 ms. */
const WHEEL_STEPS = Array.from({ length: 240 }, (_, i) => (i < 120 ? { dx: i % 4 === 0 ? 96 : 0, dy: 120 } : { dx: i % 4 === 0 ? -96 : 0, dy: -120 }));

let traced = 0;
async function scrollRound(b) {
  const { page, openMs } = await open(b.base, 'full');
  await page.mouse.move(700, 500);
  await sleep(500);
  // Animation frames are timed in the page for the whole scroll.
  // Animation frames are timed in the page for the whole scroll: the interval between frames, and
  // each frame's work on the main thread, from its first animation-frame callback (this one,
  // asked before the editor's) to a message posted there, which runs once the frame's style,
  // layout, paint and commit are done.
  await page.evaluate(() => {
    const w = window;
    w.__frames = [];
    w.__work = [];
    w.__framing = true;
    const channel = new MessageChannel();
    const begun = [];
    channel.port1.onmessage = (e) => { w.__work.push([begun[e.data], performance.now() - begun[e.data]]); };
    const tick = (t) => {
      w.__frames.push(t);
      if (!w.__framing) return;
      begun.push(performance.now());
      channel.port2.postMessage(begun.length - 1);
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await browser.startTracing(page, { categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', ...(process.env.ZO_TRACE_CATEGORIES?.split(',') ?? [])] });
  const startedAt = await page.evaluate(() => performance.now());
  const t0 = Date.now();
  for (let i = 0; i < WHEEL_STEPS.length; i++) {
    const step = WHEEL_STEPS[i];
    await page.mouse.wheel(step.dx, step.dy);
    const next = t0 + (i + 1) * 16;
    if (next > Date.now()) await sleep(next - Date.now());
  }
  await sleep(300);
  const { frames, work, reached } = await page.evaluate(() => {
    window.__framing = false;
    const grid = document.querySelector('[data-testid="sheet-grid"]');
    return { frames: window.__frames, work: window.__work, reached: { top: grid.scrollTop, left: grid.scrollLeft } };
  });
  const trace = await browser.stopTracing();
  if (process.env.ZO_TRACE_DIR) await writeFile(resolve(process.env.ZO_TRACE_DIR, `scroll-${b.label.replace(/\W+/g, '-')}-${++traced}.json`), trace);
  const deltas = frames.filter((t) => t >= startedAt).map((t, i, all) => (i ? t - all[i - 1] : NaN)).slice(1);
  const frameWork = work.filter(([at]) => at >= startedAt).map(([, d]) => d);
  const main = mainThreadEvents(trace);
  const tasks = main.filter((e) => e.name === 'RunTask').map((e) => e.dur / 1000);
  const byName = Object.fromEntries(ROW_SUMS.map((n) => [n, main.filter((e) => e.name === n).reduce((s, e) => s + e.dur, 0) / 1000]));
  if (process.env.ZO_TRACE) {
    const all = new Map();
    for (const e of main) if (e.name !== 'RunTask') all.set(e.name, (all.get(e.name) ?? 0) + e.dur / 1000);
    console.log(`  every event: ${[...all.entries()].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ')}`);
  }
  await page.close();
  return { openMs, deltas, frameWork, tasks, byName, reached };
}

async function editRound(b) {
  const { page, openMs } = await open(b.base, 'm');
  const measure = async (where) => page.evaluate(async (where) => {
    const grid = document.querySelector('[data-testid="sheet-grid"]');
    if (where === 'bottom') {
      grid.scrollTop = grid.scrollHeight;
      grid.dispatchEvent(new Event('scroll'));
    }
    // The cell whose text shows the edit: A1 at the top; at the bottom the last row's running total (F10000).
    const target = where === 'top' ? 'A1' : 'F10000';
    const cell = () => document.querySelector(`[data-cell="${target}"]`);
    // The cells' accessible layer follows once the scrolling settles.
    for (let waited = 0; !cell() && waited < 10_000; waited += 100) await new Promise((r) => setTimeout(r, 100));
    if (!cell()) return { error: `no ${target} in view` };
    const doc = window.sheetDocs[0];
    const out = [];
    for (let i = 0; i < 8; i++) {
      const before = cell().textContent;
      const t0 = performance.now();
      doc.getMap('sheet.cells').set('main:0,0', JSON.stringify({ v: String(60 + (i % 2 ? 7 : 3) * (i + 1)) }));
      await new Promise((resolve) => {
        const check = () => { const c = cell(); if (c && c.textContent !== before) { observer.disconnect(); resolve(); return true; } return false; };
        const observer = new MutationObserver(check);
        observer.observe(grid, { subtree: true, childList: true, characterData: true, attributes: true });
        check();
      });
      await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      out.push(performance.now() - t0);
      await new Promise((r) => setTimeout(r, 200));
    }
    return { times: out };
  }, where);
  const top = await measure('top');
  const bottom = await measure('bottom');
  await page.close();
  return { openMs, top, bottom };
}

let xlsxBytes;
async function importRound(b) {
  if (!xlsxBytes) {
    const wb = new ExcelJS.Workbook();
    const ws = wb.addWorksheet('Big');
    for (let r = 1; r <= 1000; r++) ws.addRow(Array.from({ length: 100 }, (_, c) => (c % 3 === 0 ? `t${r}-${c}` : r * c)));
    xlsxBytes = Array.from(new Uint8Array(await wb.xlsx.writeBuffer()));
  }
  const { page } = await open(b.base, 'none');
  const cdp = await page.context().newCDPSession(page);
  const heap = async () => { await cdp.send('HeapProfiler.collectGarbage'); return page.evaluate(() => performance.memory.usedJSHeapSize / 1048576); };
  const heapBefore = await heap();
  // The editor's path: the worker started while the file is picked, the file read in it, the
  // sheets written into the document, then until the grid shows the imported cells.
  const r = await page.evaluate(async (bytes) => {
    const t0 = performance.now();
    const result = await window.sheetImportInWorker('big.xlsx', bytes, true);
    const written = performance.now();
    await new Promise((resolve) => {
      const check = () => { const c = document.querySelector('[data-cell="A1"]'); if (c && c.textContent === 't1-0') { resolve(); return true; } return false; };
      if (check()) return;
      const observer = new MutationObserver(() => { if (check()) observer.disconnect(); });
      observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await new Promise((res) => requestAnimationFrame(() => setTimeout(res, 0)));
    return { ...result, paintedMs: performance.now() - written, warmMs: t0 };
  }, xlsxBytes);
  const heapAfter = await heap();
  await page.close();
  return { ...r, heapBefore, heapAfter };
}

try {
  console.log(`load average at the start: ${load()}`);
  for (let round = 1; round <= rounds; round++) {
    for (const b of round % 2 ? builds : [...builds].reverse()) {
      const tag = `[round ${round}, ${b.label}]`;
      if (wanted('scroll')) {
        const r = await scrollRound(b);
        const over = r.deltas.filter((d) => d > 17.5).length;
        console.log(`${tag} scroll, full 10,000 × 256 sheet (opened in ${(r.openMs / 1000).toFixed(0)} s), ${WHEEL_STEPS.length} wheel steps, load ${load()}`);
        console.log(`  frames: ${r.deltas.length}, interval median ${ms(pct(r.deltas, 0.5))}, p95 ${ms(pct(r.deltas, 0.95))}, max ${ms(Math.max(...r.deltas))}, ${over} over 17.5 ms; ended at top ${r.reached.top}, left ${r.reached.left}`);
        console.log(`  frame work (main thread, animation frame to commit): median ${ms(pct(r.frameWork, 0.5))}, p95 ${ms(pct(r.frameWork, 0.95))}, max ${ms(Math.max(...r.frameWork))}, ${r.frameWork.filter((d) => d >= 16).length} of ${r.frameWork.length} at 16 ms or more`);
        console.log(`  main-thread tasks: ${r.tasks.length}, median ${ms(pct(r.tasks, 0.5))}, p95 ${ms(pct(r.tasks, 0.95))}, max ${ms(Math.max(...r.tasks))}, busy ${ms(r.tasks.reduce((s, t) => s + t, 0))} in all`);
        console.log(`  by event (ms, nested events counted in each): ${Object.entries(r.byName).filter(([, v]) => v > 0).map(([k, v]) => `${k} ${v.toFixed(0)}`).join(', ')}`);
      }
      if (wanted('edit')) {
        const r = await editRound(b);
        const line = (x) => (x.error ? x.error : `median ${ms(pct(x.times, 0.5))}, max ${ms(Math.max(...x.times))}`);
        console.log(`${tag} edit of A1 on the formula sheet (10,000 × 20, opened in ${(r.openMs / 1000).toFixed(0)} s), load ${load()}`);
        console.log(`  at the top, to A1 painted: ${line(r.top)}`);
        console.log(`  at the bottom, to F10000 (the running total over A1:A10000) painted: ${line(r.bottom)}`);
      }
      if (wanted('import')) {
        const r = await importRound(b);
        console.log(`${tag} .xlsx import of 100,000 cells (${(xlsxBytes.length / 1024).toFixed(0)} KB), worker started ahead, load ${load()}`);
        console.log(`  read ${ms(r.parseMs)}, write ${ms(r.writeMs)}, to the grid painted ${ms(r.paintedMs)}; total ${ms(r.parseMs + r.writeMs + r.paintedMs)}`);
        console.log(`  JS heap after collection: ${r.heapBefore.toFixed(0)} MB before, ${r.heapAfter.toFixed(0)} MB after`);
      }
    }
  }
} finally {
  await browser.close();
  for (const s of servers) await s.close();
}
