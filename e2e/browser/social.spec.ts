// The social engine as its members use it: a campaign planned and then ended.
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInAs } from './signin_steps';

const STEP = { timeout: 20_000 };

test.beforeEach(resetServer);

async function openSocial(page: Page, screen: string) {
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await expect(palette).toBeVisible(STEP);
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill('Social');
  await palette.getByRole('option', { name: /Social/ }).first().click();
  await expect(palette).toBeHidden(STEP);
  await page.getByRole('navigation', { name: 'Social Engine' }).first().getByRole('button', { name: screen }).click();
}

test('an administrator creates a campaign, sees it chosen, and ends it', async ({ page }) => {
  test.setTimeout(120_000);
  await signInAs(page, 'admin');
  await openSocial(page, 'Campaigns');
  await expect(page.getByText('No campaigns yet — create your first campaign to group and track posts.')).toBeVisible(STEP);
  await page.getByRole('button', { name: 'Create Campaign' }).click();
  const dialog = page.getByRole('dialog', { name: 'Create Campaign' });
  await dialog.getByLabel('Campaign name *').fill('Spring launch');
  await dialog.getByLabel('Description').fill('The new range, everywhere');
  await dialog.getByRole('button', { name: 'LinkedIn' }).click();
  await dialog.getByRole('button', { name: 'Create Campaign' }).click();
  await expect(page.getByText('Campaign created')).toBeVisible(STEP);
  const details = page.getByRole('complementary', { name: 'Spring launch' });
  await expect(details.getByText('SPRING LAUNCH', { exact: true })).toBeVisible(STEP);
  await expect(details.getByText('active', { exact: true })).toBeVisible(STEP);
  await details.getByRole('button', { name: 'End Campaign' }).click();
  await expect(details.getByText('completed', { exact: true })).toBeVisible(STEP);
  await expect(details.getByText('100% completed')).toBeVisible(STEP);
  await expect(details.getByRole('button', { name: 'End Campaign' })).toBeHidden(STEP);
});
