// The e-mail set-up prompt: an administrator of an organisation without an outbound e-mail
// provider is asked for one when the workspace opens; skipping or completing it puts it away.
import { expect, test } from '@playwright/test';
import { control, resetServer } from './server';
import { signInAs } from './signin_steps';
import { snapshot } from './shots';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

test.beforeEach(async () => {
  await resetServer();
  await control(`email-provider/${ACME}`, undefined, 'DELETE');
});

test('an administrator without a provider sets up the e-mail server and is not asked again', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 860 });
  await signInAs(page, 'admin');
  const dialog = page.getByRole('dialog', { name: 'Set up email service' });
  await expect(dialog).toBeVisible();

  // Neither Escape nor a click beside it puts it away.
  await page.keyboard.press('Escape');
  await page.mouse.click(10, 10);
  await expect(dialog).toBeVisible();

  await dialog.getByRole('button', { name: 'Complete setup' }).click();
  await expect(dialog.getByRole('alert')).toHaveText('SMTP host is required');
  await snapshot(page, 'email_setup.png');

  await dialog.getByLabel('SMTP host').fill('smtp.acme-mail.test');
  await expect(dialog.getByRole('alert')).toHaveCount(0);
  await dialog.getByLabel('Port').fill('465');
  await dialog.getByLabel('Use SSL/TLS').check();
  await dialog.getByLabel('SMTP username').fill('mailer@acme.test');
  await dialog.getByLabel('SMTP password').fill('Smtp-Secret-1');
  await dialog.getByRole('button', { name: 'Show password' }).click();
  await expect(dialog.getByLabel('SMTP password')).toHaveAttribute('type', 'text');
  await dialog.getByLabel(/From name/).fill('Acme Works');
  await dialog.getByLabel('From email address').fill('noreply@acme.test');
  await dialog.getByRole('button', { name: 'Complete setup' }).click();

  await expect(page.getByText('Email settings configured successfully')).toBeVisible();
  await expect(dialog).toHaveCount(0);

  // Opening the workspace again (a reload signs the browser page out) finds the stored provider and asks nothing.
  const providerRead = page.waitForResponse((r) => r.url().endsWith(`/organisations/${ACME}/email-provider`) && r.request().method() === 'GET');
  await signInAs(page, 'admin', 1);
  const stored = await (await providerRead).json();
  expect(stored).toEqual({
    enabled: true, host: 'smtp.acme-mail.test', port: 465, secure: true, user: 'mailer@acme.test', from: '"Acme Works" <noreply@acme.test>',
  });
  await expect(dialog).toHaveCount(0);
});

test('skipping puts the prompt away for as long as the workspace is open', async ({ page }) => {
  await signInAs(page, 'admin');
  const dialog = page.getByRole('dialog', { name: 'Set up email service' });
  await dialog.getByRole('button', { name: 'Skip for now' }).click();
  await expect(dialog).toHaveCount(0);
  await page.getByRole('button', { name: 'Settings' }).first().click();
  await expect(dialog).toHaveCount(0);
});

test('a member who may not configure it is never asked', async ({ page }) => {
  const providerRead = page.waitForRequest((r) => r.url().includes('/email-provider'), { timeout: 8_000 }).then(() => true, () => false);
  await signInAs(page, 'manager');
  expect(await providerRead).toBe(false);
  await expect(page.getByRole('dialog', { name: 'Set up email service' })).toHaveCount(0);
});
