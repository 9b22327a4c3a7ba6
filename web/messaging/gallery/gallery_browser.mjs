// What the gallery screenshot scripts share: the web folder served by Vite on a free port, and a
// headless Chromium to open its gallery pages. Both are closed when `shoot` settles.
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';

export const webRoot = resolve(fileURLToPath(import.meta.url), '../../..');

/** Runs `shoot({ browser, url })`, where `url(page)` is the address of a gallery page. */
export async function withGallery(shoot) {
  const server = await createServer({ root: webRoot, server: { port: 0, strictPort: false, host: '127.0.0.1' } });
  await server.listen();
  const { port } = server.httpServer.address();
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  try {
    await shoot({ browser, url: (page) => `http://127.0.0.1:${port}/${page}` });
  } finally {
    await browser.close();
    await server.close();
  }
}
