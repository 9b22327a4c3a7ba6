// The help centre: learning cards, the catalogue by module, a search that finds nothing, and ticket attachments.
import { readFile } from 'node:fs/promises';
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInAs } from './signin_steps';
import { snapshot } from './shots';

test.beforeEach(resetServer);

async function openHelp(page: Page) {
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill('Help');
  await palette.getByRole('option', { name: /^View\s*Help/ }).first().click();
  const help = page.getByTestId('help-page');
  await expect(help.getByRole('heading', { name: 'Learn Zentrova One' })).toBeVisible();
  return help;
}

/** Opens the onboarding checklist from its card and ticks its first step. */
async function tickFirstOnboardingStep(page: Page, help: ReturnType<Page['getByTestId']>) {
  await help.getByTestId('getting-started-card').getByRole('button', { name: /Get started with Zentrova One/ }).click();
  const dialog = page.getByTestId('tutorial-dialog');
  await dialog.getByRole('button', { name: 'Mark complete' }).first().click();
  await expect(dialog).toContainText('1 of 3 done — your progress is saved.');
  await page.keyboard.press('Escape');
  await expect(dialog).toBeHidden();
}

test('the tutorials tab shows the learning cards and module groups, and follows progress', async ({ page }) => {
  await signInAs(page, 'member');
  const help = await openHelp(page);
  await expect(help.getByTestId('continue-card')).toContainText('Nothing in progress — pick a guide below to get started.');
  await expect(help.getByTestId('getting-started-card')).toContainText('Get started with Zentrova OneNot started');
  await expect(help.getByRole('heading', { name: 'Your progress, Mike' })).toBeVisible();
  await expect(help.getByTestId('recent-card')).toHaveCount(0);
  await expect(help.getByTestId('recommended-group').getByTestId('tutorial-card')).toHaveCount(3);
  await expect(help.getByTestId('module-group-dashboard').getByRole('heading')).toHaveText('Dashboard1');
  await expect(help.getByTestId('module-group-collaboration').getByRole('heading')).toHaveText('Collaboration3');
  await expect(help.getByTestId('module-group-collaboration').getByRole('img', { name: 'Video' })).toBeVisible();

  await tickFirstOnboardingStep(page, help);
  await expect(help.getByTestId('getting-started-card')).toContainText('1 steps done');
  await expect(help.getByTestId('continue-card')).toContainText('Get started with Zentrova OneStep 1 · 5 min');
  await expect(help.getByTestId('recent-card')).toContainText('Get started with Zentrova One');
  await expect(help.getByTestId('module-group-dashboard').getByText('In progress')).toBeVisible();

  // a search that finds nothing is reported once typing pauses
  const reported = page.waitForRequest((r) => r.url().endsWith('/tutorials/events') && r.postDataJSON()?.eventType === 'search_no_results');
  await help.getByLabel('Search tutorials…').fill('payslipz');
  await expect(help.getByTestId('tutorials-no-match')).toContainText('No tutorials match your filters.');
  expect((await reported).postDataJSON().metadata).toEqual({ query: 'payslipz' });
  await expect(help.getByTestId('recommended-group')).toHaveCount(0);
  await help.getByLabel('Search tutorials…').fill('');
  await expect(help.getByTestId('recommended-group')).toBeVisible();
});

test('a ticket raised with an attachment lists it under My tickets, where it downloads', async ({ page }) => {
  await signInAs(page, 'member');
  const help = await openHelp(page);
  await help.getByRole('tab', { name: 'Support Tickets' }).click();
  const form = page.getByTestId('ticket-form');
  await form.getByPlaceholder('Brief summary of the issue').fill('Export looks wrong');
  await form.getByLabel('Assign to role').selectOption({ label: 'Organisation administrator' });
  await form.getByPlaceholder('Describe the issue in detail...').fill('The totals row is missing from the export.');
  await form.locator('input[type=file]').setInputFiles({ name: 'export.csv', mimeType: 'text/csv', buffer: Buffer.from('name,total\nmike,3\n') });
  await expect(form.getByRole('button', { name: 'Remove export.csv' })).toBeVisible();
  await form.getByRole('button', { name: 'Submit ticket' }).click();
  await expect(page.getByText('Ticket submitted.')).toBeVisible();
  await expect(form.getByRole('button', { name: 'Remove export.csv' })).toHaveCount(0);

  const files = page.getByRole('list', { name: 'Attachments of Export looks wrong' });
  const download = page.waitForEvent('download');
  await files.getByRole('button', { name: 'Download export.csv' }).click();
  const saved = await download;
  expect(saved.suggestedFilename()).toBe('export.csv');
  expect(await readFile((await saved.path())!, 'utf8')).toBe('name,total\nmike,3\n');
});

test.describe('screenshots', { tag: '@screenshots' }, () => {
  test.skip(!process.env.ZO_SCREENSHOTS, 'screenshots only on request');

  test('the tutorials tab on the desktop layout', async ({ page }) => {
    await page.setViewportSize({ width: 1440, height: 900 });
    await signInAs(page, 'member');
    const help = await openHelp(page);
    await tickFirstOnboardingStep(page, help);
    await expect(help.getByTestId('recent-card')).toBeVisible();
    await snapshot(page, 'help_centre.png', { fullPage: true });
  });

  test('the tutorials tab on a phone, dark', async ({ page }) => {
    await page.setViewportSize({ width: 390, height: 844 });
    await page.emulateMedia({ colorScheme: 'dark' });
    await signInAs(page, 'member');
    // on a phone the help centre opens from the home screen's IT support link, on its tickets tab
    await page.getByRole('button', { name: 'IT Support' }).click();
    const help = page.getByTestId('help-page');
    await help.getByRole('tab', { name: 'Tutorials' }).click();
    await tickFirstOnboardingStep(page, help);
    await help.getByTestId('continue-card').scrollIntoViewIfNeeded();
    await snapshot(page, 'help_centre_phone_dark.png');
  });
});
