// Takes light and dark screenshots of the UI kit gallery with headless Chromium.
// Usage (from web/): node scripts/ui_gallery_screenshots.mjs [output folder] [extra query, e.g. dialog=1]
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';

const webRoot = resolve(fileURLToPath(import.meta.url), '../..');
const outDir = resolve(process.argv[2] ?? resolve(webRoot, '../docs/screenshots'));
const extra = process.argv[3] ? `&${process.argv[3]}` : '';
const suffix = process.argv[3] ? `-${process.argv[3].replace(/[^a-z0-9]+/gi, '-')}` : '';
mkdirSync(outDir, { recursive: true });

const server = await createServer({ root: webRoot, server: { port: 0, strictPort: false, host: '127.0.0.1' } });
await server.listen();
const address = server.httpServer.address();
const base = `http://127.0.0.1:${address.port}`;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  for (const theme of ['light', 'dark']) {
    await page.goto(`${base}/ui-gallery.html?theme=${theme}${extra}`, { waitUntil: 'networkidle' });
    await page.waitForSelector('[role="alert"]');
    await page.waitForTimeout(600);
    const file = resolve(outDir, `ui-kit-${theme}${suffix}.png`);
    await page.screenshot({ path: file, fullPage: true });
    console.log(file);
  }
} finally {
  await browser.close();
  await server.close();
}
