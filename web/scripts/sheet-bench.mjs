// Benchmark of the spreadsheet editor in Chromium: scroll frame times on a full 10,000 × 256 sheet,
// the time from one edit to the next painted frame on the 10,000 × 20 formula sheet, and an .xlsx
// import of 100,000 cells with the page's memory afterwards.
// Usage (from web/): node scripts/sheet-bench.mjs [scroll|edit|import]... (all three when none is named)
import { build, preview } from 'vite';
import { chromium } from 'playwright-core';
import ExcelJS from 'exceljs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(import.meta.url), '../..');
const configFile = resolve(root, 'vite.harness.config.ts');
const outDir = resolve(root, '../dist-harness/sheet-bench');
await build({ root, configFile, logLevel: 'error', build: { outDir, emptyOutDir: true, rollupOptions: { input: { sheet: 'e2e-harness/sheet.html' } } } });
const server = await preview({ root, configFile, build: { outDir }, preview: { port: 0, strictPort: false, host: '127.0.0.1' } });
const base = server.resolvedUrls.local[0];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu', '--enable-precise-memory-info'] });
const pct = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };
const ms = (v) => `${v.toFixed(1)} ms`;
const parts = process.argv.slice(2);
const wanted = (part) => parts.length === 0 || parts.includes(part);

async function open(fill) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  const t0 = Date.now();
  await page.goto(`${base}e2e-harness/sheet.html?members=1&fill=${fill}`, { waitUntil: 'commit', timeout: 300_000 });
  await page.waitForSelector('[data-cell="A1"]', { timeout: 300_000 });
  return { page, openMs: Date.now() - t0 };
}

try {
  // Scroll: 240 frames, each moving 700 px down and 150 px right, then back up. Besides the time
  // between frames, the time the page's own scroll work takes (handler and painting) per frame.
  if (wanted('scroll')) {
    const { page, openMs } = await open('full');
    const { frames, work } = await page.evaluate(async () => {
      const grid = document.querySelector('[data-testid="sheet-grid"]');
      const frames = [];
      const work = [];
      let last = performance.now();
      for (let i = 0; i < 240; i++) {
        const t0 = performance.now();
        grid.scrollTop = i < 120 ? i * 700 : (240 - i) * 700;
        grid.scrollLeft = (i % 60) * 150;
        grid.dispatchEvent(new Event('scroll'));
        await Promise.resolve();
        work.push(performance.now() - t0);
        await new Promise((r) => requestAnimationFrame(() => r()));
        const now = performance.now();
        frames.push(now - last);
        last = now;
      }
      return { frames, work };
    });
    console.log(`full 10,000 × 256 sheet (2,560,000 cells): opened in ${openMs} ms`);
    console.log(`  scroll frame time: median ${ms(pct(frames, 0.5))}, p95 ${ms(pct(frames, 0.95))}, max ${ms(Math.max(...frames))}`);
    console.log(`  scroll work on the page per frame: median ${ms(pct(work, 0.5))}, p95 ${ms(pct(work, 0.95))}, max ${ms(Math.max(...work))}`);
    await page.close();
  }
  // One edit on the formula sheet: the time until the next frame is painted with the new values.
  if (wanted('edit')) {
    const { page, openMs } = await open('m');
    const times = await page.evaluate(async () => {
      const doc = window.sheetDocs[0];
      const out = [];
      for (let i = 0; i < 10; i++) {
        const t0 = performance.now();
        doc.getMap('sheet.cells').set('main:0,0', JSON.stringify({ v: String(60 + i) }));
        await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
        out.push(performance.now() - t0);
      }
      return out;
    });
    console.log(`M sheet (10,000 × 20, formulas): opened in ${openMs} ms`);
    console.log(`  one edit to painted frame: median ${ms(pct(times, 0.5))}, max ${ms(Math.max(...times))}`);
    await page.close();
  }
  // .xlsx import of 100,000 cells (1,000 rows × 100 columns).
  if (wanted('import')) {
    const wb = new ExcelJS.Workbook();
    const ws = wb.addWorksheet('Big');
    for (let r = 1; r <= 1000; r++) ws.addRow(Array.from({ length: 100 }, (_, c) => (c % 3 === 0 ? `t${r}-${c}` : r * c)));
    const bytes = Array.from(new Uint8Array(await wb.xlsx.writeBuffer()));
    const { page } = await open('none');
    const result = await page.evaluate(async (b) => {
      const r = await window.sheetImport('big.xlsx', b);
      await new Promise((res) => requestAnimationFrame(() => setTimeout(res, 0)));
      return { ...r, heapMb: performance.memory ? performance.memory.usedJSHeapSize / 1048576 : NaN };
    }, bytes);
    console.log(`.xlsx import of 100,000 cells (${(bytes.length / 1024).toFixed(0)} KB): parse ${ms(result.parseMs)}, write into the document ${ms(result.writeMs)}, total ${ms(result.parseMs + result.writeMs)}; page heap after: ${result.heapMb.toFixed(0)} MB`);
    await page.close();
    // The editor's path: read in the import worker, started with the file or while it was picked.
    for (const warm of [false, true]) {
      const { page: p } = await open('none');
      const r = await p.evaluate(async ([b, w]) => window.sheetImportInWorker('big.xlsx', b, w), [bytes, warm]);
      console.log(`  in the import worker, ${warm ? 'started while the file was picked' : 'started with the file'}: read ${ms(r.parseMs)}, write ${ms(r.writeMs)}, total ${ms(r.parseMs + r.writeMs)}`);
      await p.close();
    }
  }
} finally {
  await browser.close();
  await server.close();
}
