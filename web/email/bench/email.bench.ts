// @vitest-environment jsdom
/**
 * Figures for the e-mail client (run: npm run bench:email -w web). Goals: sanitising a 500 kB
 * newsletter under 30 ms; a bulk archive over 20 cached pages of 50 threads, and its rollback,
 * under 16 ms each. jsdom is slower than the desktop web view, so the figures are upper bounds.
 */
import { QueryClient } from '@tanstack/react-query';
import { bench, describe } from 'vitest';
import { emailKeys } from '../keys';
import { sanitizeEmailHtml } from '../lib/sanitize';
import { applyBulkToCache, restoreSnapshot } from '../queries';
import type { EmailThread, ThreadPage } from '../types';

function newsletter(bytes: number): string {
  const block = '<table width="600" style="border:0"><tr><td><h2>Spring offers</h2><p>Dear reader, <a href="https://news.test/a" target="_blank">read more</a> about <b>our</b> products.</p>'
    + '<img src="https://cdn.news.test/img.png" width="600" alt="banner" onerror="x()"><p style="color:#333">Small print &amp; more text here.</p></td></tr></table>'
    + '<script>track()</script><form action="https://news.test/f"><input name="e"></form>';
  return block.repeat(Math.ceil(bytes / block.length)).slice(0, bytes);
}
const html500k = newsletter(500_000);

const thread = (i: number): EmailThread => ({
  id: `t${i}`, subject: `Subject ${i}`, snippet: 'snippet', senders: ['Nora'], messageCount: 1, isRead: false, isStarred: false, isImportant: false,
  hasAttachments: false, lastMessageAt: '2026-01-01T00:00:00Z', snoozedUntil: null, folder: 'inbox',
});
const client = new QueryClient();
const key = emailKeys.threads('m1', 'inbox', null, '');
const pages: ThreadPage[] = Array.from({ length: 20 }, (_, p) => ({ threads: Array.from({ length: 50 }, (_, i) => thread(p * 50 + i)), nextCursor: String(p + 1) }));
const chosen = Array.from({ length: 100 }, (_, i) => `t${i * 10}`);

describe('e-mail', () => {
  bench('sanitise a 500 kB newsletter', async () => {
    await sanitizeEmailHtml(html500k);
  }, { iterations: 20, warmupIterations: 3 });

  bench('bulk archive over 20 cached pages of 50, then its rollback', () => {
    client.setQueryData(key, { pages, pageParams: pages.map((_, i) => (i ? String(i) : undefined)) });
    const snapshot = applyBulkToCache(client, 'archive', chosen);
    restoreSnapshot(client, snapshot);
  }, { iterations: 200 });

  bench('bulk archive alone over 20 cached pages of 50', () => {
    client.setQueryData(key, { pages, pageParams: pages.map((_, i) => (i ? String(i) : undefined)) });
    applyBulkToCache(client, 'archive', chosen);
  }, { iterations: 200 });
});
