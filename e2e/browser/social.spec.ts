// The social engine as its members use it: a campaign planned and then ended; a post composed,
// scheduled and sent out by the clock.
import { expect, test, type Page } from '@playwright/test';
import { control, resetServer } from './server';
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

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
// A one-pixel PNG.
const PIXEL = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

/** Tomorrow's date in Kolkata, the organisation's zone ("2026-03-02"). */
function tomorrowInKolkata(): string {
  return new Intl.DateTimeFormat('en-CA', { timeZone: 'Asia/Kolkata', year: 'numeric', month: '2-digit', day: '2-digit' }).format(new Date(Date.now() + 86_400_000));
}

test('an administrator uploads two images, composes for two accounts and schedules; the clock sends it and one network fails', async ({ page }) => {
  test.setTimeout(150_000);
  await control('social', { organisationId: ACME, failingProviders: { linkedin: 'Token revoked by LinkedIn' } });
  await signInAs(page, 'admin');
  await openSocial(page, 'Compose');
  await expect(page.getByRole('heading', { name: 'Create Post' })).toBeVisible(STEP);

  await page.getByRole('tab', { name: '3. Media' }).click();
  await page.getByTestId('media-picker-file').setInputFiles([
    { name: 'first-light.png', mimeType: 'image/png', buffer: PIXEL },
    { name: 'second-look.png', mimeType: 'image/png', buffer: PIXEL },
  ]);
  await expect(page.getByText('2 assets attached — order is preserved on publish.')).toBeVisible(STEP);
  await expect(page.getByText('1. first-light.png')).toBeVisible(STEP);
  await expect(page.getByText('2. second-look.png')).toBeVisible(STEP);

  await page.getByRole('tab', { name: '1. Content' }).click();
  const platforms = page.getByRole('group', { name: 'Platforms' });
  await platforms.getByRole('button', { name: 'X (Twitter)' }).click();
  await platforms.getByRole('button', { name: 'LinkedIn' }).click();
  await expect(page.getByTestId('caption-count')).toHaveText('0/280', STEP);
  await page.getByLabel('Caption').fill('Spring is here #launch');
  await expect(page.getByTestId('caption-count')).toHaveText('22/280', STEP);
  await page.screenshot({ path: test.info().outputPath('composer.png'), fullPage: true });

  const day = tomorrowInKolkata();
  await page.getByRole('tab', { name: '4. Schedule' }).click();
  await page.getByLabel('Date & time (Asia/Kolkata)').fill(`${day}T09:00`);
  await page.getByRole('button', { name: 'Schedule Post' }).click();
  await expect(page.getByText('Post scheduled')).toBeVisible(STEP);

  // The calendar's week shows it at 9:00 AM in the organisation's zone (on a Sunday, tomorrow is next week).
  const nav = page.getByRole('navigation', { name: 'Social Engine' }).first();
  await nav.getByRole('button', { name: 'Calendar' }).click();
  const sunday = new Intl.DateTimeFormat('en-US', { timeZone: 'Asia/Kolkata', weekday: 'short' }).format(new Date()) === 'Sun';
  if (sunday) await page.getByRole('button', { name: 'Next' }).click();
  await expect(page.getByRole('table').getByRole('button', { name: /Spring is here #launch.*9:00 AM/ })).toBeVisible(STEP);

  // 09:01 in Kolkata is 03:31 UTC.
  await control('hrms/clock', { now: `${day}T03:31:00.000Z` });
  try {
    await nav.getByRole('button', { name: 'All Posts' }).click();
    const row = page.getByRole('row', { name: /Spring is here/ });
    await expect(row.getByText('Partially Failed')).toBeVisible(STEP);
    await row.click();
    const details = page.getByRole('complementary', { name: 'Untitled post' });
    await expect(details.getByText('Token revoked by LinkedIn').first()).toBeVisible(STEP);
    await expect(details.getByRole('button', { name: 'View live post' })).toHaveCount(1, STEP);
  } finally {
    await control('hrms/clock', { now: null });
  }
});
