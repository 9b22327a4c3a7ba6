// Benchmarks of the conversation list in Chromium, production build with React's profiler:
//  1. a realtime message appended to a channel with 1,000 loaded messages: React commit time;
//  2. scrolling back through 2,000 messages loaded page by page (50 a page): frames over 50 ms.
// Usage (from web/): node messaging/bench/conversation_bench.mjs
import { fileURLToPath } from 'node:url';
import { build, preview } from 'vite';
import { chromium } from 'playwright-core';

const configFile = fileURLToPath(new URL('./vite.bench.config.ts', import.meta.url));
await build({ configFile, logLevel: 'warn' });
const server = await preview({ configFile, preview: { port: 0, strictPort: false, host: '127.0.0.1' } });
const url = `${server.resolvedUrls.local[0]}messaging/bench/conversation_bench.html`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const ms = (v) => `${v.toFixed(2)} ms`;

try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(url);
  await page.waitForFunction(() => 'conversationBench' in window);

  // 1. Appends into 1,000 loaded messages.
  await page.evaluate(() => window.conversationBench.load(1000));
  const appendTimes = await page.evaluate(async () => {
    const out = [];
    for (let i = 0; i < 110; i += 1) out.push(await window.conversationBench.append());
    return out.slice(10);
  });
  const rowsDrawn = await page.locator('[data-testid="message-item"]').count();
  console.log('append one message to 1,000 loaded (100 runs after 10 warm-up):');
  console.log(`  commit time median ${ms(quantile(appendTimes, 0.5))}, p95 ${ms(quantile(appendTimes, 0.95))}, max ${ms(Math.max(...appendTimes))}`);
  console.log(`  rows drawn: ${rowsDrawn} of ${1000 + 110}`);

  // 2. Scrolling back through 2,000 messages, 50 loaded at first, older pages on "Load older messages".
  await page.reload();
  await page.waitForFunction(() => 'conversationBench' in window);
  await page.evaluate(() => window.conversationBench.load(50, 2000));
  await page.evaluate(() => {
    window.frameTimes = [];
    let last = performance.now();
    const tick = (now) => {
      window.frameTimes.push(now - last);
      last = now;
      if (!window.stopFrames) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const list = page.getByTestId('conversation-scroll');
  const box = await list.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  const older = page.getByRole('button', { name: 'Load older messages' });
  let loads = 0;
  const started = Date.now();
  for (let step = 0; step < 5000; step += 1) {
    const top = await list.evaluate((el) => el.scrollTop);
    if (top <= 0) {
      if (!(await older.isVisible())) break;
      await older.click();
      loads += 1;
      await page.waitForFunction(() => !document.body.textContent.includes('Loading…'));
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      continue;
    }
    await page.mouse.wheel(0, -600);
    await page.waitForTimeout(16);
  }
  const frames = await page.evaluate(() => {
    window.stopFrames = true;
    return window.frameTimes.slice(1);
  });
  const oldestShown = await page.locator('[data-message-id="m0"]').count();
  console.log(`scroll back through 2,000 messages (${loads} older pages loaded, ${((Date.now() - started) / 1000).toFixed(1)} s, reached the first: ${oldestShown === 1}):`);
  console.log(`  frames ${frames.length}, over 50 ms: ${frames.filter((f) => f > 50).length}, median ${ms(quantile(frames, 0.5))}, p99 ${ms(quantile(frames, 0.99))}, longest ${ms(Math.max(...frames))}`);
} finally {
  await browser.close();
  await server.close();
}
