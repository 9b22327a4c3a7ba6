import { expect, test } from '@playwright/test';
import { resetServer } from './server';
import { snapshot } from './shots';
import { signInInNewPage } from './signin_steps';
import { openFromPalette } from './palette_steps';

const STEP = { timeout: 20_000 };

test.beforeEach(resetServer);

test('HR writes a policy with a table and a link and publishes it to a department', async ({ browser }) => {
  test.setTimeout(150_000);
  const hr = await signInInNewPage(browser, 'admin');
  await openFromPalette(hr, 'Policies', /Policies/);
  await expect(hr.getByRole('heading', { name: 'Policies', exact: true })).toBeVisible(STEP);
  await expect(hr.getByText('Create a policy to start collecting e-signatures.')).toBeVisible(STEP);
  await hr.getByRole('button', { name: 'Create Policy' }).click();

  const dialog = hr.getByRole('dialog');
  await dialog.getByPlaceholder('e.g. Code of Conduct and Ethics Policy').fill('Remote Work');
  const surface = dialog.getByRole('textbox', { name: 'Policy content' });
  await surface.click();
  await hr.keyboard.type('Read the handbook first.');
  // Select the last word and link it.
  for (let i = 0; i < 'first.'.length; i++) await hr.keyboard.press('Shift+ArrowLeft');
  await dialog.getByRole('button', { name: 'Insert link' }).click();
  await dialog.getByLabel('Link URL').fill('example.com/handbook');
  await dialog.getByLabel('Link URL').press('Enter');
  await surface.click();
  await hr.keyboard.press('Control+End');
  await dialog.getByRole('button', { name: 'Insert table' }).click();
  await expect(surface.locator('th')).toHaveCount(3, STEP);
  await expect(dialog.getByText(/Word count: \d+/)).toBeVisible(STEP);

  await dialog.getByLabel('Category *').fill('People');
  await dialog.getByLabel('Audience *').selectOption('department');
  await dialog.getByLabel('Department *').selectOption({ label: 'Engineering' });
  await dialog.getByLabel('Signature Due Date *').fill('2030-01-31');
  await snapshot(hr, 'hr-policies-create.png');
  await dialog.getByRole('button', { name: 'Publish & Assign' }).click();
  await expect(dialog).toBeHidden(STEP);

  const row = hr.getByRole('row').filter({ hasText: 'Remote Work' });
  await expect(row).toContainText('Published', STEP);
  await expect(row).toContainText('Engineering');
  await expect(row).toContainText('Read the handbook first.');
  await row.getByText('Remote Work').click();
  const detail = hr.getByRole('dialog');
  const content = detail.getByTestId('policy-content');
  await expect(content.getByRole('link', { name: 'first.' })).toHaveAttribute('href', 'https://example.com/handbook', STEP);
  await expect(content.locator('th')).toHaveText(['Column 1', 'Column 2', 'Column 3']);
  await expect(detail.getByText('Audience: Engineering')).toBeVisible();
  await snapshot(hr, 'hr-policies-detail.png');
  await hr.keyboard.press('Escape');
  await snapshot(hr, 'hr-policies-list.png', { fullPage: true });
});
