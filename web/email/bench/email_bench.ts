/**
 * Figures for the e-mail client (run: npm run bench:email -w web). Goals: sanitising a 500 kB
 * newsletter under 30 ms (in headless Chromium, as the desktop web view runs it); a bulk archive
 * over 20 cached pages of 50 threads, and its rollback, under 16 ms each (in Node: no DOM involved).
 * Prints the median and the worst of the runs.
 */
import { QueryClient } from '@tanstack/react-query';
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { emailKeys } from '../keys';
import { applyBulkToCache, restoreSnapshot } from '../lib/cache';
import type { EmailThread, ThreadPage } from '../types';

const here = fileURLToPath(new URL('.', import.meta.url));
const stats = (times: number[]) => {
  const sorted = [...times].sort((a, b) => a - b);
  return `median ${sorted[Math.floor(sorted.length / 2)]!.toFixed(2)} ms, worst ${sorted[sorted.length - 1]!.toFixed(2)} ms (${times.length} runs)`;
};

function bulkFigures() {
  const thread = (i: number): EmailThread => ({
    id: `t${i}`, subject: `Subject ${i}`, snippet: 'snippet', senders: ['Nora'], messageCount: 1, isRead: false, isStarred: false, isImportant: false,
    hasAttachments: false, lastMessageAt: '2026-01-01T00:00:00Z', snoozedUntil: null, folder: 'inbox',
  });
  const client = new QueryClient();
  const key = emailKeys.threads('m1', 'inbox', null, '');
  const pages: ThreadPage[] = Array.from({ length: 20 }, (_, p) => ({ threads: Array.from({ length: 50 }, (_, i) => thread(p * 50 + i)), nextCursor: String(p + 1) }));
  const chosen = Array.from({ length: 100 }, (_, i) => `t${i * 10}`);
  const archive: number[] = [];
  const rollback: number[] = [];
  for (let run = 0; run < 220; run++) {
    client.setQueryData(key, { pages, pageParams: pages.map((_, i) => (i ? String(i) : undefined)) });
    const a = performance.now();
    const snapshot = applyBulkToCache(client, 'archive', chosen);
    const b = performance.now();
    restoreSnapshot(client, snapshot);
    const c = performance.now();
    if (run >= 20) {
      archive.push(b - a);
      rollback.push(c - b);
    }
  }
  console.log(`bulk archive of 100 threads over 20 cached pages of 50: ${stats(archive)}`);
  console.log(`its rollback: ${stats(rollback)}`);
}

async function sanitiseFigures() {
  const bundle = await build({
    stdin: { contents: "import { sanitizeEmailHtml } from './lib/sanitize'; (window as any).sanitizeEmailHtml = sanitizeEmailHtml;", resolveDir: `${here}..`, loader: 'ts' },
    bundle: true, write: false, format: 'iife', platform: 'browser',
    // Only the sanitiser of the preview is needed, not its screens.
    plugins: [{ name: 'preview-sanitiser', setup(b) { b.onResolve({ filter: /app\/preview$/ }, () => ({ path: fileURLToPath(new URL('../../app/preview/lib/sanitize_html.ts', import.meta.url)) })); } }],
  });
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
  try {
    const page = await browser.newPage();
    await page.setContent('<!doctype html><body></body>');
    await page.addScriptTag({ content: bundle.outputFiles[0]!.text });
    const times = await page.evaluate(async () => {
      const block = '<table width="600" style="border:0"><tr><td><h2>Spring offers</h2><p>Dear reader, <a href="https://news.test/a" target="_blank">read more</a> about <b>our</b> products.</p>'
        + '<img src="https://cdn.news.test/img.png" width="600" alt="banner" onerror="x()"><p style="color:#333">Small print &amp; more text here.</p></td></tr></table>'
        + '<script>track()</script><form action="https://news.test/f"><input name="e"></form>';
      const html = block.repeat(Math.ceil(500_000 / block.length)).slice(0, 500_000);
      const run = (window as unknown as { sanitizeEmailHtml(h: string): Promise<unknown> }).sanitizeEmailHtml;
      const out: number[] = [];
      for (let i = 0; i < 23; i++) {
        const t = performance.now();
        await run(html);
        if (i >= 3) out.push(performance.now() - t);
      }
      return out;
    });
    console.log(`sanitising a 500 kB newsletter (Chromium): ${stats(times)}`);
  } finally {
    await browser.close();
  }
}

bulkFigures();
await sanitiseFigures();
