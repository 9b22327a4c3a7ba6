// Screenshots of the panels gallery (thread panel, dialogs, saved items and drafts) with headless Chromium.
// Usage (from web/): node messaging/gallery/panels_screenshot.mjs [output folder]
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';

const webRoot = resolve(fileURLToPath(import.meta.url), '../../..');
const outDir = resolve(process.argv[2] ?? resolve(webRoot, '../docs/screenshots'));
mkdirSync(outDir, { recursive: true });

const server = await createServer({ root: webRoot, server: { port: 0, strictPort: false, host: '127.0.0.1' } });
await server.listen();
const { port } = server.httpServer.address();
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
});
const shots = [
  ['thread', 'thread-panel.png', 'text=Ping me once staging is green.'],
  ['thread&dark', 'thread-panel-dark.png', 'text=Ping me once staging is green.'],
  ['pin', 'pin-dialog.png', 'role=dialog'],
  ['forward', 'forward-dialog.png', 'role=dialog'],
  ['task', 'task-dialog.png', 'role=dialog'],
  ['saved', 'saved-items.png', 'text=Unknown channel'],
  ['drafts', 'drafts.png', 'text=Thread reply'],
];
try {
  for (const [show, file, ready] of shots) {
    const page = await browser.newPage({ viewport: { width: 1200, height: 760 } });
    page.on('pageerror', (error) => console.error('page error:', error.message));
    await page.goto(`http://127.0.0.1:${port}/panels-gallery.html?show=${show}`, { waitUntil: 'networkidle' });
    // With fonts-noto-color-emoji installed, Chromium here draws blanks and digits from the emoji font
    // at the end of the default font stack; pin the text font so the pictures show the layout.
    if (process.env.ZO_SHOT_PLAIN_FONT !== '0') await page.addStyleTag({ content: '*, *::before, *::after { font-family: "DejaVu Sans", sans-serif !important; }' });
    await page.locator(ready).first().waitFor();
    await page.waitForTimeout(400);
    await page.screenshot({ path: resolve(outDir, file) });
    console.log(resolve(outDir, file));
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
