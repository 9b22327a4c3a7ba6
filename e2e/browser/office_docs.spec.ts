// Documents: two members type in one document and each sees the other's text; a look at the deck editor.
import { expect, test, type Page } from '@playwright/test';
import { API_URL, members, resetServer, totpCode } from './server';
import { signInInNewPage } from './signin_steps';
import { ACME } from './meeting_steps';
import { snapshot } from './shots';

const DOC = '0ff1ce00-0000-4000-8000-00000000d0c1';
/** Olivia Owner's user id in the development server's seed. */
const OLIVIA = 'bdb6c2a0-48a0-4289-b358-73db9ab77fb2';

async function post(path: string, body: unknown, headers: Record<string, string> = {}) {
  const res = await fetch(`${API_URL}${path}`, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body: JSON.stringify(body) });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.json();
}

/** Mike, who owns the seeded document, shares it with Olivia as an editor (over the API, as from another device). */
async function mikeSharesWithOlivia(): Promise<void> {
  const login = await post('/auth/login', { email: members.member.email, password: members.member.password });
  const { tokens } = await post('/auth/mfa/verify', { mfaToken: login.mfaToken, code: totpCode(members.member.totp) });
  const headers = { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME };
  await post(`/office/documents/${DOC}/permissions`, { principalType: 'user', principalId: OLIVIA, role: 'editor' }, headers);
}

async function openDocument(page: Page, title: string): Promise<void> {
  await page.getByRole('button', { name: 'Office', exact: true }).first().click();
  await page.getByText(title, { exact: true }).first().click();
  await expect(page.getByTestId('office-doc-text')).toBeVisible({ timeout: 30_000 });
}

test.describe.configure({ timeout: 120_000 });
test.beforeEach(async () => resetServer());

test('two members type in one document and see each other\'s text', async ({ browser }) => {
  await mikeSharesWithOlivia();
  const mike = await signInInNewPage(browser, 'member', { width: 1500, height: 950 }, 1);
  const olivia = await signInInNewPage(browser, 'owner', { width: 1500, height: 950 });
  await openDocument(mike, 'Launch announcement');
  await openDocument(olivia, 'Launch announcement');

  await mike.getByTestId('office-doc-text').click();
  await mike.keyboard.type('Hello from Mike. ');
  await expect(olivia.getByTestId('office-doc-text')).toContainText('Hello from Mike.');
  await olivia.getByTestId('office-doc-text').click();
  await olivia.keyboard.press('Control+End');
  await olivia.keyboard.type('And Olivia.');
  await expect(mike.getByTestId('office-doc-text')).toContainText('And Olivia.');
  // Each sees the other's caret with their name.
  await expect(mike.locator('.collaboration-carets__label', { hasText: 'Olivia Owner' })).toBeVisible();
  await expect(mike.getByTestId('office-doc-status')).toContainText('5 words');
  await snapshot(mike, 'office_doc.png');
});
