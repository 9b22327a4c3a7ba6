import { expect, test, type Page } from '@playwright/test';
import { members, resetServer, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn } from './signin_steps';

test.beforeEach(resetServer);

async function signInAsMember(page: Page): Promise<void> {
  await openSignIn(page);
  await enterPassword(page, members.member.email, members.member.password);
  await enterCode(page, totpCode(members.member.totp));
  await expectWorkspace(page, 'Mike Member', 'Acme Works');
}

async function searchFor(page: Page, text: string) {
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await expect(palette).toBeVisible();
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill(text);
  return palette;
}

test('the palette finds a message on the server and jumps to its channel', async ({ page }) => {
  await signInAsMember(page);
  const palette = await searchFor(page, 'checklist');
  await palette.getByRole('option', { name: /bring the checklist/ }).click();
  await expect(palette).toBeHidden();
  await expect(page.getByTestId('placeholder-view')).toHaveText('channel');
  await expect(page.getByTestId('placeholder-params')).toContainText('channelId=92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa');
});

test('the palette finds a member and opens the existing conversation with them', async ({ page }) => {
  await signInAsMember(page);
  const palette = await searchFor(page, 'mona');
  await palette.getByRole('option', { name: /Mona Manager/ }).first().click();
  await expect(palette).toBeHidden();
  await expect(page.getByTestId('placeholder-view')).toHaveText('dm');
  await expect(page.getByTestId('placeholder-params')).toContainText('channelId=181f84ed-10b7-461e-bb97-9374160d4783');
});
