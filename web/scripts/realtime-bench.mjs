// Benchmark: 200 `message.created` events a second for 10 seconds into a client holding 1,000 cached
// messages on screen. Prints the median and worst patch time, the longest event task and the long
// tasks (over 50 ms) Chromium reported.
// Usage (from web/): node scripts/realtime-bench.mjs [rate] [seconds] [window|full|none]
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build, preview } from 'vite';
import { chromium } from 'playwright-core';

const webRoot = resolve(fileURLToPath(import.meta.url), '../..');
const rate = Number(process.argv[2] ?? 200);
const seconds = Number(process.argv[3] ?? 10);
const render = process.argv[4] ?? 'window'; // window (last screenful drawn), full (every row drawn) or none
const configFile = resolve(webRoot, 'vite.harness.config.ts');

await build({ root: webRoot, configFile, logLevel: 'warn' });
const server = await preview({ root: webRoot, configFile, preview: { port: 0, strictPort: false, host: '127.0.0.1' } });
const base = server.resolvedUrls.local[0];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  await page.goto(`${base}e2e-harness/realtime_bench.html`);
  await page.waitForFunction(() => 'runRealtimeBench' in window);
  const result = await page.evaluate(([r, s, d]) => window.runRealtimeBench(r, s, d), [rate, seconds, render]);
  const round = (v) => (typeof v === 'number' && !Number.isInteger(v) ? Math.round(v * 1000) / 1000 : v);
  console.log(`realtime patches: ${rate} message.created/s for ${seconds} s into 1,000 cached messages; rows drawn: ${render}`);
  for (const [name, value] of Object.entries(result)) console.log(`  ${name.padEnd(24)} ${round(value)}`);
} finally {
  await browser.close();
  await server.close();
}
