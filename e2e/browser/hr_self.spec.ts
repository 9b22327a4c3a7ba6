import { expect, test, type Page } from '@playwright/test';
import { API_URL, control, resetServer } from './server';
import { enterPassword } from './signin_steps';
import { snapshot } from './shots';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

test.beforeEach(resetServer);
test.setTimeout(180_000);

/** A member of Acme Works with HR self-service and an employee record, signed in, on their own account page. */
async function openMyAccount(page: Page, email: string, firstName: string): Promise<void> {
  const password = 'Test-Member-2026!';
  await control('members', { email, password, organisationId: ACME, permissions: ['hrms.access'], employee: true, firstName, lastName: 'Tester' });
  await page.goto('/');
  await expect(page.getByTestId('sign-in-card')).toBeVisible({ timeout: 60_000 });
  await enterPassword(page, email, password);
  await expect(page.getByTestId('workspace-member')).toHaveText(`${firstName} Tester`, { timeout: 60_000 });
  await page.getByRole('button', { name: 'Settings' }).first().click();
  await expect(page.getByRole('heading', { name: 'My Account' })).toBeVisible({ timeout: 30_000 });
}

test('an employee completes their contact details and adds a bank account, whose number comes back masked', async ({ page }) => {
  await openMyAccount(page, 'pia.profile@acme.test', 'Pia');
  const before = await page.getByRole('img', { name: /^Profile Completeness \d+%$/ }).getAttribute('aria-label');
  await page.getByRole('button', { name: 'Edit Contact Information' }).click();
  await expect(page.getByRole('button', { name: 'Edit Address' })).toBeDisabled();
  await page.getByLabel('Phone *').fill('+91 98765 43210');
  await page.getByLabel('Personal Email *').fill('pia@home.test');
  await page.getByRole('button', { name: 'Save Changes' }).click();
  await expect(page.getByRole('button', { name: 'Edit Address' })).toBeEnabled({ timeout: 30_000 });
  await expect(page.getByRole('img', { name: /^Profile Completeness \d+%$/ })).not.toHaveAttribute('aria-label', before!, { timeout: 30_000 });

  await page.getByRole('tab', { name: 'Bank & Statutory' }).click();
  const bank = page.getByRole('region', { name: 'Bank accounts' });
  await bank.getByRole('button', { name: 'Add' }).click();
  const editor = page.getByRole('dialog', { name: 'Add bank account' });
  await editor.getByLabel('Bank name *').fill('HDFC Bank');
  await editor.getByLabel('Account number').fill('123456789012');
  await editor.getByRole('button', { name: 'Save' }).click();
  await expect(editor).toBeHidden({ timeout: 30_000 });
  await expect(bank.getByTestId('bank-account-number')).toContainText('••••••••9012', { timeout: 30_000 });
  await snapshot(page, 'hr-self-bank.png');
});

test('an employee files a document in their vault, downloads it and deletes it', async ({ page }) => {
  await openMyAccount(page, 'vic.vault@acme.test', 'Vic');
  await page.getByRole('tab', { name: 'Documents' }).click();
  const vault = page.getByRole('region', { name: 'Documents' });
  await expect(vault.getByText('No documents uploaded yet.')).toBeVisible({ timeout: 30_000 });
  await vault.getByRole('button', { name: 'Upload' }).click();
  const dialog = page.getByRole('dialog', { name: 'Upload document' });
  await dialog.getByLabel('File *').setInputFiles({ name: 'passport.pdf', mimeType: 'application/pdf', buffer: Buffer.from('%PDF-1.4 passport scan') });
  await expect(dialog.getByText('passport.pdf')).toBeVisible();
  await dialog.getByLabel('Category').selectOption('identity');
  await dialog.getByLabel('Expiry date').fill('2031-05-31');
  await dialog.getByRole('button', { name: 'Upload' }).click();
  await expect(dialog).toBeHidden({ timeout: 30_000 });
  await expect(vault.getByText('passport.pdf')).toBeVisible({ timeout: 30_000 });
  await expect(vault.getByText(/^identity · uploaded .* · expires 31 May 2031$/)).toBeVisible();
  await snapshot(page, 'hr-self-vault.png');

  const download = page.waitForEvent('download', { timeout: 30_000 });
  await vault.getByRole('button', { name: 'Download passport.pdf' }).click();
  expect((await download).suggestedFilename()).toBe('passport.pdf');

  await vault.getByRole('button', { name: 'Delete passport.pdf' }).click();
  await page.getByRole('button', { name: 'Delete', exact: true }).click();
  await expect(vault.getByText('No documents uploaded yet.')).toBeVisible({ timeout: 30_000 });
});

/** HR approves the member's pending unlock request, as the time grid's Approve does. */
async function hrApprovesUnlock(): Promise<void> {
  const email = 'hana.hr@acme.test';
  const password = 'Test-Hr-Lead-2026!';
  await control('members', { email, password, organisationId: ACME, permissions: ['hrms.access', 'hrms.timesheet.manage'], employee: false, firstName: 'Hana', lastName: 'Hr' });
  const login = await fetch(`${API_URL}/auth/login`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email, password }) });
  const { tokens } = (await login.json()) as { tokens: { accessToken: string } };
  const headers = { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' };
  const pending = (await (await fetch(`${API_URL}/hrms/timesheets/access-requests?status=pending`, { headers })).json()) as Array<{ id: string }>;
  expect(pending).toHaveLength(1);
  const decided = await fetch(`${API_URL}/hrms/timesheets/access-requests/${pending[0]!.id}/review`, { method: 'POST', headers, body: JSON.stringify({ action: 'approved' }) });
  expect(decided.status).toBe(200);
}

async function openMyTimesheet(page: Page): Promise<void> {
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await expect(palette).toBeVisible({ timeout: 20_000 });
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill('My Timesheet');
  await palette.getByRole('option', { name: /My Timesheet/ }).first().click();
  await expect(page.getByRole('heading', { name: 'My Timesheet' })).toBeVisible({ timeout: 30_000 });
}

test('an employee asks to unlock their week, HR approves, and they log time on it but not on another week', async ({ page }) => {
  const email = 'tim.time@acme.test';
  const password = 'Test-Member-2026!';
  await control('members', { email, password, organisationId: ACME, permissions: ['hrms.access', 'collaboration.access'], employee: true, firstName: 'Tim', lastName: 'Tester' });
  await page.goto('/');
  await expect(page.getByTestId('sign-in-card')).toBeVisible({ timeout: 60_000 });
  await enterPassword(page, email, password);
  await expect(page.getByTestId('workspace-member')).toHaveText('Tim Tester', { timeout: 60_000 });
  await openMyTimesheet(page);

  await expect(page.getByText('No time logged this week — entry is locked until HR approves access.')).toBeVisible({ timeout: 30_000 });
  await page.getByRole('button', { name: 'Request to Unlock' }).click();
  const unlock = page.getByRole('dialog', { name: 'Request to Unlock Time Entry' });
  await unlock.getByLabel('Reason').fill('Client workshop');
  await unlock.getByRole('button', { name: 'Send Request' }).click();
  await expect(unlock).toBeHidden({ timeout: 30_000 });
  await expect(page.getByRole('button', { name: 'Unlock Requested' })).toBeDisabled({ timeout: 30_000 });

  await hrApprovesUnlock();
  // The session lives in memory only: a reload signs in again and reads the new grant.
  await page.reload();
  await expect(page.getByTestId('sign-in-card')).toBeVisible({ timeout: 60_000 });
  await enterPassword(page, email, password);
  await expect(page.getByTestId('workspace-member')).toHaveText('Tim Tester', { timeout: 60_000 });
  await openMyTimesheet(page);
  await page.getByRole('button', { name: 'Add Entry' }).click();
  const entry = page.getByRole('dialog', { name: 'Add Time Entry' });
  await entry.getByLabel('Label *').fill('Code review');
  await entry.getByLabel('Hours').fill('1');
  await entry.getByLabel('Minutes').fill('30');
  const today = await entry.getByLabel('Date *').inputValue();
  // A day of last week lies outside what HR opened.
  const lastWeek = new Date(Date.parse(`${today}T12:00:00Z`) - 7 * 86_400_000).toISOString().slice(0, 10);
  await entry.getByLabel('Date *').fill(lastWeek);
  await expect(entry.getByText(/^HR approved time entry for .* only\.$/)).toBeVisible({ timeout: 20_000 });
  await expect(entry.getByRole('button', { name: 'Save Entry' })).toBeDisabled();
  await entry.getByLabel('Date *').fill(today);
  await entry.getByRole('button', { name: 'Save Entry' }).click();
  await expect(entry).toBeHidden({ timeout: 30_000 });
  const grid = page.getByRole('region', { name: 'Timesheet' });
  await expect(grid.getByRole('button', { name: '1h 30m' })).toBeVisible({ timeout: 30_000 });
  await expect(grid.getByText('Internal / Ad-hoc')).toBeVisible();
  await snapshot(page, 'hr-self-timesheet.png');
});
