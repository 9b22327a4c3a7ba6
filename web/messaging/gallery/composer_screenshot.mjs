// Screenshot of the composer gallery (light and dark side by side) with headless Chromium.
// Usage (from web/): node messaging/gallery/composer_screenshot.mjs [output file]
import { mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { webRoot, withGallery } from './gallery_browser.mjs';

const outFile = resolve(process.argv[2] ?? resolve(webRoot, '../docs/screenshots/composer.png'));
mkdirSync(dirname(outFile), { recursive: true });

await withGallery(async ({ browser, url }) => {
  const page = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(url('composer-gallery.html'), { waitUntil: 'networkidle' });
  await page.waitForSelector('textarea');
  await page.waitForTimeout(300);
  await page.screenshot({ path: outFile, fullPage: true });
  console.log(outFile);

  // The snippet dialog over the dark column.
  const snippetFile = outFile.replace(/\.png$/, '-snippet.png');
  await page.getByRole('button', { name: 'Code snippet' }).last().click();
  await page.getByRole('textbox', { name: 'Enter title' }).fill('retry');
  await page.getByRole('textbox', { name: 'Code' }).fill('export async function retry(fn, times = 3) {\n  for (let i = 0; i < times; i++) {\n    try { return await fn(); } catch {}\n  }\n}');
  await page.getByRole('textbox', { name: 'Your comments go here...' }).fill('Use this for the flaky calls, @Ana Lee');
  await page.waitForTimeout(500);
  await page.screenshot({ path: snippetFile });
  console.log(snippetFile);
});
