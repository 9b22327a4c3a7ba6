// Opens the avatar page in headless Chromium drawing WebGL in software (SwiftShader): the generated
// model must load with its morph meshes, and a model without them must fall back to the 2-D figure.
// With ZO_SCREENSHOTS=1 (or a folder given) it saves a picture of each, to test-results/avatar/ by default.
// Usage: npm test -w web/packages/avatar, or node web/packages/avatar/gallery/software_gl_check.mjs [folder]
import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';

const webRoot = resolve(fileURLToPath(import.meta.url), '../../../..');
const outDir = process.argv[2] ? resolve(process.argv[2]) : process.env.ZO_SCREENSHOTS === '1' ? resolve(webRoot, '../test-results/avatar') : null;
if (outDir) mkdirSync(outDir, { recursive: true });

const server = await createServer({ root: webRoot, logLevel: 'warn', server: { port: 0, strictPort: false, host: '127.0.0.1' } });
await server.listen();
const { port } = server.httpServer.address();
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking', '--no-first-run'],
});

async function open(query, expectedLog, expectedAvatar, picture) {
  const page = await browser.newPage({ viewport: { width: 1100, height: 540 } });
  const logs = [];
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push(`page error: ${e.message}`));
  await page.goto(`http://127.0.0.1:${port}/avatar-gallery.html${query}`);
  try {
    await page.waitForFunction(
      ([text, kind]) => document.querySelector(`[data-avatar="${kind}"]`) && window.__avatarLogs?.some((l) => l.startsWith(text)),
      [expectedLog, expectedAvatar],
      { timeout: 60_000, polling: 250 },
    ).catch(() => undefined);
    if (outDir) {
      await page.waitForTimeout(1500); // a few frames of the idle clip and the lip sync
      await page.screenshot({ path: resolve(outDir, picture) });
    }
    const kind = await page.getAttribute('[data-avatar]', 'data-avatar');
    const logged = logs.find((l) => l.startsWith(expectedLog));
    if (!logged || kind !== expectedAvatar) throw new Error(`expected "${expectedLog}" and a ${expectedAvatar} avatar; got ${kind}; logs:\n${logs.join('\n')}`);
    console.log(`${picture}: ${logged}`);
  } finally {
    await page.close();
  }
}

let failed = false;
try {
  // Keep the page's console where the wait can see it.
  const init = `window.__avatarLogs = []; for (const k of ['log','warn']) { const f = console[k]; console[k] = (...a) => { window.__avatarLogs.push(a.join(' ')); f(...a); }; }`;
  const original = browser.newPage.bind(browser);
  browser.newPage = async (options) => {
    const page = await original(options);
    await page.addInitScript(init);
    return page;
  };
  await open('', '[AiAvatar3D] morph meshes:', '3d', 'avatar-3d.png');
  await open('?model=plain', '[AiAvatar3D] no morph-target meshes found; using fallback', 'fallback', 'avatar-plain-model.png');
} catch (error) {
  failed = true;
  console.error(error.message);
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
