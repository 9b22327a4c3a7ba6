// Screenshots of the workspace frame for docs/screenshots. Runs only with ZO_SCREENSHOTS=1.
import { resolve } from 'node:path';
import { expect, test } from '@playwright/test';
import { meetingFromMona } from './meeting_steps';
import { resetServer } from './server';
import { signInAs } from './signin_steps';

const out = (name: string) => resolve(import.meta.dirname, '../../docs/screenshots', name);

test.skip(!process.env.ZO_SCREENSHOTS, 'screenshots only on request');
test.beforeEach(resetServer);

test('desktop frame of an administrator and the search palette', async ({ page }) => {
  await page.setViewportSize({ width: 1440, height: 900 });
  await signInAs(page, 'owner');
  await page.screenshot({ path: out('frame-desktop-admin.png') });
  await page.keyboard.press('Control+K');
  await page.getByLabel('Search messages, channels, files, tasks, members...').fill('l');
  await expect(page.getByRole('option').first()).toBeVisible();
  await page.screenshot({ path: out('frame-search-palette.png') });
});

test('desktop frame of a member on a channel placeholder', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signInAs(page, 'member');
  await page.getByRole('button', { name: 'Channels' }).click();
  await page.screenshot({ path: out('frame-desktop-member.png') });
});

test('phone frame and its drawer', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await signInAs(page, 'member');
  await page.screenshot({ path: out('frame-phone.png') });
  await page.getByRole('button', { name: 'Open workspace menu' }).click();
  await expect(page.getByTestId('workspace-sidebar')).toBeVisible();
  await page.screenshot({ path: out('frame-phone-drawer.png') });
});

test('details panel of a meeting opened from the palette', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await meetingFromMona('Quarterly roadmap review');
  await signInAs(page, 'member');
  await page.keyboard.press('Control+K');
  await page.getByLabel('Search messages, channels, files, tasks, members...').fill('roadmap review');
  await page.getByRole('option', { name: /Quarterly roadmap review/ }).first().click();
  await page.getByRole('button', { name: 'Details panel' }).click();
  await expect(page.getByTestId('meeting-participants')).toContainText('Mona Manager');
  await page.screenshot({ path: out('frame/meeting_details.png') });
});

test('phone drawer with projects and meetings, and the meeting dialog', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await meetingFromMona('Design sync 🎉');
  await signInAs(page, 'member');
  await page.getByRole('button', { name: 'Open workspace menu' }).click();
  const sidebar = page.getByTestId('workspace-sidebar');
  await expect(sidebar.getByText('Design sync 🎉', { exact: true })).toBeVisible();
  await sidebar.getByRole('button', { name: 'Channels' }).click();
  await sidebar.getByRole('button', { name: 'Direct messages' }).click();
  await page.screenshot({ path: out('frame-phone-drawer-sections.png') });
  await page.getByRole('button', { name: 'Quick action' }).click();
  await page.getByRole('menuitem', { name: 'Schedule meeting' }).click();
  const dialog = page.getByTestId('create-dialog');
  await dialog.getByLabel('Meeting title').fill('Launch review 🚀');
  await dialog.getByLabel('Date and time').fill('2020-01-01T09:00');
  await expect(dialog.getByText('Pick a future date and time.')).toBeVisible();
  await page.screenshot({ path: out('frame-meeting-dialog.png') });
});
