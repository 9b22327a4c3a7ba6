// Screenshot of the message format gallery (light and dark side by side) with headless Chromium.
// Usage (from web/): node messaging/gallery/screenshot.mjs [output file]
import { mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { webRoot, withGallery } from './gallery_browser.mjs';

const outFile = resolve(process.argv[2] ?? resolve(webRoot, '../docs/screenshots/message-format.png'));
mkdirSync(dirname(outFile), { recursive: true });

await withGallery(async ({ browser, url }) => {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(url('messaging-gallery.html'), { waitUntil: 'networkidle' });
  await page.waitForSelector('figure .zo-code');
  await page.waitForSelector('img[src^="blob:"]');
  await page.waitForTimeout(300);
  await page.screenshot({ path: outFile, fullPage: true });
  console.log(outFile);
});
