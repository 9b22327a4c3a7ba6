import { expect, test } from '@playwright/test';
import { resetServer } from './server';
import { signInAs } from './signin_steps';
import { snapshot } from './shots';

test.beforeEach(resetServer);

// The office dialogs as an administrator sees them: templates, request, storage, sharing and the AI panel.
test('the office dialogs open with their content', async ({ page }) => {
  await page.setViewportSize({ width: 1400, height: 900 });
  await signInAs(page, 'admin');
  await page.getByRole('button', { name: 'Office', exact: true }).or(page.getByRole('link', { name: 'Office', exact: true })).first().click();
  await expect(page.getByRole('heading', { name: 'Office', exact: true })).toBeVisible({ timeout: 30_000 });
  const shot = (name: string) => snapshot(page, `${name}.png`);

  await page.getByRole('button', { name: 'Templates' }).click();
  const gallery = page.getByRole('dialog');
  await expect(gallery.getByRole('button', { name: 'Use template' })).toBeVisible();
  await shot('office-templates');
  await page.keyboard.press('Escape');

  await page.getByRole('button', { name: 'Request' }).click();
  await expect(page.getByRole('dialog').getByText('Sends a direct message asking a teammate to share a file with you.')).toBeVisible();
  await shot('office-request');
  await page.keyboard.press('Escape');

  await page.getByRole('button', { name: 'Storage', exact: true }).click();
  await expect(page.getByRole('dialog').getByText(/used/).first()).toBeVisible();
  await shot('office-storage');
  await page.keyboard.press('Escape');

  // a new document of the admin's own: its page, the AI panel and save as template
  await page.getByRole('button', { name: /^Document\s*Write/ }).click();
  await page.getByRole('button', { name: 'AI assist' }).click();
  await page.getByRole('textbox', { name: 'Instruction for document…' }).fill('Write a welcome line');
  await page.getByRole('button', { name: 'Go' }).click();
  await expect(page.getByTestId('ai-result')).toBeVisible();
  await shot('office-ai');
  await page.getByRole('button', { name: 'Save as template' }).click();
  await expect(page.getByRole('dialog').getByRole('button', { name: 'Save template' })).toBeEnabled();
  await shot('office-save-template');
  await page.keyboard.press('Escape');

  await page.getByRole('button', { name: 'Back', exact: true }).click();
  await page.getByRole('button', { name: 'Actions for Untitled document' }).click();
  await page.getByRole('menuitem', { name: 'Share' }).click();
  await expect(page.getByRole('dialog').getByText('People with access')).toBeVisible();
  await page.getByRole('dialog').getByRole('combobox', { name: 'Member' }).selectOption({ index: 1 });
  await shot('office-share');
});
