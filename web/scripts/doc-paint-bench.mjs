// Benchmark: a tracked change (one word typed over a selection) in a 50-page document, timed from
// the transaction to the frame after its paint in headless Chromium. Prints p50, p95 and the worst.
// Usage (from web/): node scripts/doc-paint-bench.mjs [edits]
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build, preview } from 'vite';
import { chromium } from 'playwright-core';

const webRoot = resolve(fileURLToPath(import.meta.url), '../..');
const edits = Number(process.argv[2] ?? 100);
const configFile = resolve(webRoot, 'vite.harness.config.ts');

await build({ root: webRoot, configFile, logLevel: 'warn' });
const server = await preview({ root: webRoot, configFile, preview: { port: 0, strictPort: false, host: '127.0.0.1' } });
const base = server.resolvedUrls.local[0];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(`${base}e2e-harness/doc_bench.html`);
  await page.waitForFunction(() => 'runDocPaintBench' in window);
  const result = await page.evaluate((n) => window.runDocPaintBench(n), edits);
  console.log(`tracked change over a selection in a 50-page document (${result.paragraphs} paragraphs), ${result.edits} edits:`);
  console.log(`  transaction, view update and layout: p50 ${result.layoutP50.toFixed(1)} ms, p95 ${result.layoutP95.toFixed(1)} ms`);
  console.log(`  to the frame after paint:            p50 ${result.frameP50.toFixed(1)} ms, p95 ${result.frameP95.toFixed(1)} ms, worst ${result.frameMax.toFixed(1)} ms`);
} finally {
  await browser.close();
  await server.close();
}
