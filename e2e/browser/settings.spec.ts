// Settings, about and file preview in a real browser against the development server.
// The sign-in screens are not part of this page: the test signs in through the REST API and
// opens the test page web/e2e-harness/settings.html (served on :4174 by e2e/run-browser.sh),
// handing it the tokens in the address fragment.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test, type Page } from '@playwright/test';
import { API_URL, members, resetServer, totpCode } from './server';
import { snapshot } from './shots';

const here = fileURLToPath(new URL('.', import.meta.url));
const webRoot = resolve(here, '../../web');
const harness = process.env.ZO_SETTINGS_HARNESS_URL ?? 'http://localhost:4174/e2e-harness/settings.html';
const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

test.beforeEach(resetServer);

interface Tokens {
  accessToken: string;
  refreshToken: string;
}

async function post(path: string, body: unknown, headers: Record<string, string> = {}) {
  return fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body: JSON.stringify(body) });
}

/** Signs in with the password and an authenticator code (`step` picks the 30-second step, so two sign-ins can share one). */
async function signIn(member: { email: string; password: string; totp: string | null }, device: string, step = 0): Promise<Tokens> {
  const login = await (await post('/auth/login', { email: member.email, password: member.password }, { 'x-device-name': device })).json();
  const verified = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(member.totp!, step) }, { 'x-device-name': device });
  expect(verified.status).toBe(200);
  return (await verified.json()).tokens;
}

async function upload(tokens: Tokens, name: string, type: string, bytes: Uint8Array | string): Promise<string> {
  const form = new FormData();
  form.append('file', new Blob([bytes], { type }), name);
  const res = await fetch(`${API_URL}/files/upload`, { method: 'POST', headers: { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME }, body: form });
  expect(res.status).toBe(201);
  return (await res.json()).id;
}

function open(page: Page, tokens: Tokens, query: string) {
  const fragment = new URLSearchParams({ access: tokens.accessToken, refresh: tokens.refreshToken, org: ACME });
  return page.goto(`${harness}?${query}#${fragment}`);
}

test('a member revokes another of their sessions', async ({ page }) => {
  const mine = await signIn(members.owner, 'Harness browser');
  const other = await signIn(members.owner, 'Old laptop', 1);
  await open(page, mine, 'view=settings&section=sessions&theme=light');
  await expect(page.getByText('Old laptop')).toBeVisible();
  await expect(page.getByText('Harness browser')).toBeVisible();
  await snapshot(page, 'settings-sessions-light.png');

  await page.getByRole('button', { name: 'Revoke Old laptop' }).click();
  await expect(page.getByText('Old laptop')).toHaveCount(0);
  await expect(page.getByText('Harness browser')).toBeVisible();
  const refresh = await post('/auth/refresh', { refreshToken: other.refreshToken });
  expect(refresh.status).toBe(401);
});

test('a member switches the theme to dark and back', async ({ page }) => {
  const tokens = await signIn(members.owner, 'Harness browser');
  await open(page, tokens, 'view=settings&section=appearance&theme=light');
  const html = page.locator('html');
  await expect(html).not.toHaveClass(/dark/);
  await page.getByRole('button', { name: 'Dark' }).click();
  await expect(html).toHaveClass(/dark/);
  await expect(page.getByRole('button', { name: 'Dark' })).toHaveAttribute('aria-pressed', 'true');
  await snapshot(page, 'settings-appearance-dark.png');
  await page.getByRole('button', { name: 'Light' }).click();
  await expect(html).not.toHaveClass(/dark/);
  await snapshot(page, 'settings-appearance-light.png');
});

test('the privacy section shows two-factor authentication as enabled', async ({ page }) => {
  const tokens = await signIn(members.owner, 'Harness browser');
  await open(page, tokens, 'view=settings&section=privacy&theme=dark');
  await expect(page.getByText('Two-factor authentication', { exact: true })).toBeVisible();
  await expect(page.getByText(/unused recovery codes? remaining/)).toBeVisible();
  await snapshot(page, 'settings-privacy-dark.png', { fullPage: true });
});

test('the about page names the version and offers the legal documents', async ({ page }) => {
  const tokens = await signIn(members.owner, 'Harness browser');
  await open(page, tokens, 'view=about&theme=light');
  await expect(page.getByText(/^Version \d+\.\d+\.\d+$/)).toBeVisible();
  await snapshot(page, 'about-light.png', { fullPage: true });
  await page.getByRole('button', { name: 'Read Policy' }).click();
  await expect(page.getByRole('heading', { name: '1. What we collect' })).toBeVisible();
});

test('inside a shell the about page checks for updates and the update dialog downloads', async ({ page }) => {
  const tokens = await signIn(members.owner, 'Harness browser');
  await open(page, tokens, 'view=about&theme=dark&shell=fake');
  await expect(page.getByRole('heading', { name: 'Update available — v9.9.9' })).toBeVisible();
  await snapshot(page, 'update-available-dark.png');
  await page.getByRole('button', { name: 'Update now' }).click();
  await expect(page.getByText(/^[1-9]\d*% — .* MB of 48 MB$/)).toBeVisible();
  await snapshot(page, 'update-downloading-dark.png');
  await expect(page.getByRole('heading', { name: 'Update ready to restart' })).toBeVisible({ timeout: 30_000 });
});

test('a CSV file and a Word document preview as a table and a document', async ({ page }) => {
  const tokens = await signIn(members.owner, 'Harness browser');
  const csv = ['Name,Team,Started,Location', 'Ada Lovelace,Engineering,2024-03-01,London', 'Grace Hopper,Platform,2023-11-15,Arlington', 'Katherine Johnson,Research,2022-06-20,Hampton', 'Alan Turing,Security,2025-01-07,Manchester', '', 'Hedy Lamarr,Wireless,2024-09-30,Vienna'].join('\n');
  const csvId = await upload(tokens, 'team.csv', 'text/csv', csv);
  await open(page, tokens, `view=preview&file=${csvId}&theme=light`);
  await expect(page.getByRole('columnheader', { name: 'Location' })).toBeVisible();
  await expect(page.getByRole('cell', { name: 'Hedy Lamarr' })).toBeVisible();
  await expect(page.getByRole('row')).toHaveCount(6);
  await snapshot(page, 'preview-csv-light.png');

  const docx = readFileSync(resolve(webRoot, 'app/preview/fixtures/plan.docx'));
  const docxId = await upload(tokens, 'plan.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', new Uint8Array(docx));
  await open(page, tokens, `view=preview&file=${docxId}&theme=dark`);
  await expect(page.getByRole('heading', { name: 'Quarterly plan' })).toBeVisible();
  await expect(page.getByText('<script>alert(1)</script> stays text', { exact: false })).toBeVisible();
  await snapshot(page, 'preview-docx-dark.png');
});

/** A one-page PDF with one line of text. */
function onePagePdf(text: string): string {
  const stream = `BT /F1 28 Tf 72 700 Td (${text}) Tj ET`;
  const objects = [
    '<< /Type /Catalog /Pages 2 0 R >>',
    '<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
    '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>',
    `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>',
  ];
  let out = '%PDF-1.4\n';
  const offsets = objects.map((object, i) => {
    const at = out.length;
    out += `${i + 1} 0 obj\n${object}\nendobj\n`;
    return at;
  });
  const xref = out.length;
  out += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n${offsets.map((o) => `${String(o).padStart(10, '0')} 00000 n \n`).join('')}`;
  return `${out}trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
}

test('a PDF previews as drawn pages, not as a page of its own', async ({ page }) => {
  const tokens = await signIn(members.owner, 'Harness browser');
  const id = await upload(tokens, 'report.pdf', 'application/pdf', onePagePdf('Quarterly report'));
  await open(page, tokens, `view=preview&file=${id}&theme=light`);
  const drawn = page.getByRole('img', { name: 'report.pdf, page 1 of 1' });
  await expect(drawn).toBeVisible();
  expect(await drawn.evaluate((canvas: HTMLCanvasElement) => canvas.width > 0 && canvas.height > 0)).toBe(true);
  await expect(page.locator('iframe, object, embed')).toHaveCount(0);
  await snapshot(page, 'preview-pdf-light.png');
});

test('an HTML file previews without running its scripts', async ({ page }) => {
  const tokens = await signIn(members.owner, 'Harness browser');
  const html = '<html><body><h1>Release notes</h1><p>Safe text</p><img src="x" onerror="document.title=\'pwned\'"><script>document.title="pwned"</script></body></html>';
  const id = await upload(tokens, 'notes.html', 'text/html', html);
  await open(page, tokens, `view=preview&file=${id}&theme=light`);
  await expect(page.getByRole('heading', { name: 'Release notes' })).toBeVisible();
  expect(await page.title()).not.toBe('pwned');
  await expect(page.locator('[data-testid="document-html"] script')).toHaveCount(0);
});
