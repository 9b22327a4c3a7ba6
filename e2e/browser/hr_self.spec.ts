import { expect, test, type Page } from '@playwright/test';
import { control, resetServer } from './server';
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
