// Screenshots of the panels gallery (thread panel, dialogs, saved items and drafts) with headless Chromium.
// Usage (from web/): node messaging/gallery/panels_screenshot.mjs [output folder]
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { webRoot, withGallery } from './gallery_browser.mjs';

const outDir = resolve(process.argv[2] ?? resolve(webRoot, '../docs/screenshots'));
mkdirSync(outDir, { recursive: true });

const shots = [
  ['thread', 'thread-panel.png', 'text=Ping me once staging is green.'],
  ['thread&dark', 'thread-panel-dark.png', 'text=Ping me once staging is green.'],
  ['pin', 'pin-dialog.png', 'role=dialog'],
  ['forward', 'forward-dialog.png', 'role=dialog'],
  ['task', 'task-dialog.png', 'role=dialog'],
  ['saved', 'saved-items.png', 'text=Unknown channel'],
  ['drafts', 'drafts.png', 'text=Thread reply'],
];

await withGallery(async ({ browser, url }) => {
  for (const [show, file, ready] of shots) {
    const page = await browser.newPage({ viewport: { width: 1200, height: 760 } });
    page.on('pageerror', (error) => console.error('page error:', error.message));
    await page.goto(url(`panels-gallery.html?show=${show}`), { waitUntil: 'networkidle' });
    // With fonts-noto-color-emoji installed, Chromium here draws blanks and digits from the emoji font
    // at the end of the default font stack; pin the text font so the pictures show the layout.
    if (process.env.ZO_SHOT_PLAIN_FONT !== '0') await page.addStyleTag({ content: '*, *::before, *::after { font-family: "DejaVu Sans", sans-serif !important; }' });
    await page.locator(ready).first().waitFor();
    await page.waitForTimeout(400);
    await page.screenshot({ path: resolve(outDir, file) });
    console.log(resolve(outDir, file));
    await page.close();
  }
});
