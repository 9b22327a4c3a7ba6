// Figures, not a pass/fail test (runs with ZO_BENCH=1): typing latency in a live 5,000-line file with two
// members, keystroke to paint, and what the first open of the editor loads and how long it takes.
import { expect, test, type Page } from '@playwright/test';
import { API_URL, members, resetServer, totpCode } from './server';

const WORKSPACE = 'c0de0000-0000-4000-8000-00000000c0de';
const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

test.skip(!process.env.ZO_BENCH, 'benchmark: run with ZO_BENCH=1');

/** An access token of the owner, signed in through the API as the client does. */
async function ownerToken(): Promise<string> {
  const post = async (path: string, body: unknown) => (await fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) })).json();
  const first = await post('/auth/login', { email: members.owner.email, password: members.owner.password });
  const done = await post('/auth/mfa/verify', { mfaToken: first.mfaToken, code: totpCode(members.owner.totp, 1) });
  return done.tokens.accessToken;
}

async function openWorkspace(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Code', exact: true }).first().click();
  await page.getByTestId('code-workspaces-page').getByText('Website relaunch').click();
  await expect(page.getByTestId('code-workspace-page')).toBeVisible();
}

test('typing latency in a live 5,000-line file and first editor open', async ({ browser }) => {
  await resetServer();
  const token = await ownerToken();
  const lines = Array.from({ length: 5000 }, (_, i) => `export const value${i} = ${i}; // line ${i}`).join('\n');
  const made = await fetch(`${API_URL}/code/workspaces/${WORKSPACE}/files`, {
    method: 'PUT', headers: { 'content-type': 'application/json', authorization: `Bearer ${token}`, 'x-organisation-id': ACME },
    body: JSON.stringify({ path: 'big.ts', kind: 'file', content: lines }),
  });
  expect(made.status).toBe(200);

  const { signInAs } = await import('./signin_steps');
  const pages: Page[] = [];
  for (const [who, step] of [['admin', 0], ['member', 0]] as const) {
    const page = await (await browser.newContext({ viewport: { width: 1500, height: 900 } })).newPage();
    await page.route('**/auth/preferences', async (route) => {
      if (route.request().method() !== 'GET') return route.fallback();
      const response = await route.fetch();
      await route.fulfill({ response, json: { ...(await response.json()), showCodeWorkspace: true } });
    });
    // ZO_BENCH_REST=1: the same file without live editing (no ticket), as the baseline.
    if (process.env.ZO_BENCH_REST) await page.route('**/collab-token', (route) => route.fulfill({ status: 503, json: { message: 'off' } }));
    await signInAs(page, who, step);
    await openWorkspace(page);
    pages.push(page);
  }
  const [adam, mike] = pages as [Page, Page];

  // First open of the editor: bytes of scripts, styles and fonts fetched, and time to a painted editor.
  const before = await adam.evaluate(() => performance.getEntriesByType('resource').length);
  const started = Date.now();
  await adam.locator('[data-path="big.ts"]').click();
  await expect(adam.locator('.monaco-editor .view-lines')).toContainText('value0', { timeout: 60_000 });
  const openMs = Date.now() - started;
  const bytes = await adam.evaluate((from) => performance.getEntriesByType('resource').slice(from).reduce((sum, e) => sum + ((e as PerformanceResourceTiming).encodedBodySize || 0), 0), before);
  await mike.locator('[data-path="big.ts"]').click();
  await expect(mike.locator('.monaco-editor .view-lines')).toContainText('value0', { timeout: 60_000 });

  // Keystroke to paint: from the key event to the first frame after the editor's lines changed.
  await adam.locator('.monaco-editor .view-lines').click();
  await adam.keyboard.press('Control+End');
  await adam.evaluate(() => {
    const w = window as unknown as { samples: number[]; t0: number };
    w.samples = [];
    window.addEventListener('keydown', () => (w.t0 = performance.now()), true);
    new MutationObserver(() => {
      const t0 = w.t0;
      if (!t0) return;
      w.t0 = 0;
      requestAnimationFrame(() => w.samples.push(performance.now() - t0));
    }).observe(document.querySelector('.monaco-editor .view-lines')!, { subtree: true, childList: true, characterData: true });
  });
  for (let i = 0; i < 120; i++) {
    await adam.keyboard.type('x');
    await adam.waitForTimeout(25);
  }
  await adam.waitForTimeout(500);
  const samples = (await adam.evaluate(() => (window as unknown as { samples: number[] }).samples)).sort((a, b) => a - b);
  const p = (q: number) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))]!.toFixed(1);
  console.log(`first editor open: ${(bytes / 1024 / 1024).toFixed(2)} MB fetched (encoded), ${openMs} ms to a painted 5,000-line file`);
  console.log(`typing in a ${process.env.ZO_BENCH_REST ? 'REST (baseline)' : 'live'} 5,000-line file with a second member: keystroke to paint median ${p(0.5)} ms, p95 ${p(0.95)} ms (${samples.length} keys)`);
});
