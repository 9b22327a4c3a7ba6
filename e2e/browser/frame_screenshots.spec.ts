// Screenshots of the workspace frame for docs/screenshots. Runs only with ZO_SCREENSHOTS=1.
import { resolve } from 'node:path';
import { expect, test, type Page } from '@playwright/test';
import { meetingFromMona } from './meeting_steps';
import { members, resetServer, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn } from './signin_steps';

const out = (name: string) => resolve(import.meta.dirname, '../../docs/screenshots', name);

test.skip(!process.env.ZO_SCREENSHOTS, 'screenshots only on request');
test.beforeEach(resetServer);

async function signIn(page: Page, who: 'owner' | 'member', name: string): Promise<void> {
  await openSignIn(page);
  await enterPassword(page, members[who].email, members[who].password);
  await enterCode(page, totpCode(members[who].totp));
  await expectWorkspace(page, name, 'Acme Works');
}

test('desktop frame of an administrator and the search palette', async ({ page }) => {
  await page.setViewportSize({ width: 1440, height: 900 });
  await signIn(page, 'owner', 'Olivia Owner');
  await page.screenshot({ path: out('frame-desktop-admin.png') });
  await page.keyboard.press('Control+K');
  await page.getByLabel('Search messages, channels, files, tasks, members...').fill('l');
  await expect(page.getByRole('option').first()).toBeVisible();
  await page.screenshot({ path: out('frame-search-palette.png') });
});

test('desktop frame of a member on a channel placeholder', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signIn(page, 'member', 'Mike Member');
  await page.getByRole('button', { name: 'Channels' }).click();
  await page.screenshot({ path: out('frame-desktop-member.png') });
});

test('phone frame and its drawer', async ({ page }) => {
  await page.setViewportSize({ width: 390, height: 844 });
  await signIn(page, 'member', 'Mike Member');
  await page.screenshot({ path: out('frame-phone.png') });
  await page.getByRole('button', { name: 'Open workspace menu' }).click();
  await expect(page.getByTestId('workspace-sidebar')).toBeVisible();
  await page.screenshot({ path: out('frame-phone-drawer.png') });
});

test('details panel of a meeting opened from the palette', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await meetingFromMona('Quarterly roadmap review');
  await signIn(page, 'member', 'Mike Member');
  await page.keyboard.press('Control+K');
  await page.getByLabel('Search messages, channels, files, tasks, members...').fill('roadmap review');
  await page.getByRole('option', { name: /Quarterly roadmap review/ }).first().click();
  await page.getByRole('button', { name: 'Details panel' }).click();
  await expect(page.getByTestId('meeting-participants')).toContainText('Mike Member');
  await page.screenshot({ path: out('frame/meeting_details.png') });
});
