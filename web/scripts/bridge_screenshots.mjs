// Screenshot of what the member sees from the bridge and the outbox: the toasts of a connect link
// this app did not start, a failed social connection, and a queued message the server refused.
// Usage (from web/): node scripts/bridge_screenshots.mjs [output folder]
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';

const webRoot = resolve(fileURLToPath(import.meta.url), '../..');
const outDir = resolve(process.argv[2] ?? resolve(webRoot, '../docs/screenshots'));
mkdirSync(outDir, { recursive: true });

const server = await createServer({ root: webRoot, logLevel: 'error', server: { port: 4318, strictPort: false, host: 'localhost', hmr: false } });
await server.listen();
const base = `http://localhost:${server.httpServer.address().port}`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu', '--no-first-run'] });
try {
  const page = await browser.newPage({ viewport: { width: 1100, height: 640 } });
  await page.goto(`${base}/index.html`, { waitUntil: 'networkidle' });
  await page.evaluate(async () => {
    const router = await import('/app/bridge/deep_link_router.ts');
    const outbox = await import('/app/local/offline_outbox.ts');
    const { ApiError } = await import('/app/api/api_error.ts');
    const targets = router.appDeepLinkTargets();
    router.handleDeepLinks(['zentrova-one://email/connect?connect=token-from-elsewhere'], targets);
    router.handleDeepLinks(['zentrova-one://social/connect?status=error&reason=no_accounts'], targets);
    await outbox.enqueueOfflineMessage({ channelId: 'c1', content: 'Shipping notes for Friday' });
    outbox.setOutboxSender(async () => {
      throw new ApiError(404, 'Channel not found');
    });
    await outbox.flushOutbox();
  });
  await page.waitForTimeout(700);
  const file = resolve(outDir, 'bridge-toasts.png');
  await page.screenshot({ path: file });
  console.log(file);
} finally {
  await browser.close();
  await server.close();
}
