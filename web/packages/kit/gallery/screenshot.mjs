// Takes light and dark screenshots of the list-page kit gallery with headless Chromium.
// Usage (from web/): node packages/kit/gallery/screenshot.mjs [output folder]
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';

const webRoot = resolve(fileURLToPath(import.meta.url), '../../../..');
const outDir = resolve(process.argv[2] ?? resolve(webRoot, '../docs/screenshots'));
mkdirSync(outDir, { recursive: true });

const server = await createServer({ root: webRoot, configFile: resolve(webRoot, 'vite.config.ts'), server: { port: 0, strictPort: false, host: '127.0.0.1' } });
await server.listen();
const base = `http://127.0.0.1:${server.httpServer.address().port}`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu', '--no-first-run'] });
try {
  const page = await browser.newPage({ viewport: { width: 1440, height: 1000 } });
  for (const theme of ['light', 'dark']) {
    await page.goto(`${base}/kit-gallery.html?theme=${theme}`, { waitUntil: 'load', timeout: 180_000 });
    await page.waitForSelector('table', { timeout: 180_000 });
    await page.waitForTimeout(400);
    const file = resolve(outDir, `list-kit-${theme}.png`);
    await page.screenshot({ path: file, fullPage: true });
    console.log(file);
  }
} finally {
  await browser.close();
  await server.close();
}
