import { expect, test, type Browser, type Page } from '@playwright/test';
import { members, resetServer, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn } from './signin_steps';

// The channel and direct-message screens of the built client, with two members in two browsers.

test.beforeEach(resetServer);

type Who = (typeof members)['member' | 'manager'];

async function signIn(browser: Browser, who: Who, name: string, viewport = { width: 1400, height: 900 }): Promise<Page> {
  const page = await (await browser.newContext({ viewport })).newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await openSignIn(page);
  await enterPassword(page, who.email, who.password);
  await enterCode(page, totpCode(who.totp!));
  await expectWorkspace(page, name, 'Acme Works');
  return page;
}

const nav = (page: Page) => page.getByRole('navigation', { name: 'Navigation' });
const channelColumn = (page: Page) => page.getByTestId('channel-screen').getByRole('navigation', { name: 'Channels' });
const rows = (page: Page, text: string | RegExp) => page.getByTestId('message-item').filter({ hasText: text });

async function openChannels(page: Page) {
  await nav(page).getByRole('button', { name: 'Channels' }).click();
  await expect(page.getByTestId('channel-screen')).toBeVisible();
}

async function openChannel(page: Page, name: string) {
  if (!(await page.getByTestId('channel-screen').isVisible())) await openChannels(page);
  await channelColumn(page).getByRole('button', { name }).click();
  await expect(page.getByTestId('channel-screen').getByRole('heading', { level: 1 })).toHaveText(name);
}

test('a mention arrives live with its unread count, and the other member reads it', async ({ browser }) => {
  const mike = await signIn(browser, members.member, 'Mike Member');
  const mona = await signIn(browser, members.manager, 'Mona Manager');
  await openChannel(mona, 'leadership');
  await openChannel(mike, 'general');
  await expect(rows(mike, 'Review is on Thursday')).toHaveCount(1);

  const box = mike.getByRole('textbox', { name: 'Message text' });
  await box.click();
  await box.pressSequentially('Lunch at noon? @Mon');
  await mike.keyboard.press('Tab');
  await mike.keyboard.press('Enter');
  await expect(rows(mike, 'Lunch at noon? @Mona Manager')).toHaveCount(1);

  const general = channelColumn(mona).getByRole('button', { name: 'general' });
  await expect(general.getByTestId('unread-count')).toHaveText('1');
  await general.click();
  await expect(rows(mona, 'Lunch at noon? @Mona Manager')).toHaveCount(1);
  await expect(general.getByTestId('unread-count')).toHaveCount(0);

  await mike.getByRole('textbox', { name: 'Message text' }).pressSequentially('and dessert');
  await mike.keyboard.press('Enter');
  await expect(rows(mona, 'and dessert')).toHaveCount(1);
});

test('a draft typed and left is there after switching channels', async ({ browser }) => {
  const mike = await signIn(browser, members.member, 'Mike Member');
  await openChannel(mike, 'general');
  await mike.getByRole('textbox', { name: 'Message text' }).fill('half a thought');
  await expect(mike.getByText('Draft saved')).toBeVisible();
  await openChannel(mike, 'partners');
  await expect(mike.getByRole('textbox', { name: 'Message text' })).toHaveValue('');
  await openChannel(mike, 'general');
  await expect(mike.getByRole('textbox', { name: 'Message text' })).toHaveValue('half a thought');
});

test('screens: channel, direct messages and phone width', async ({ browser }) => {
  const mike = await signIn(browser, members.member, 'Mike Member');
  await openChannel(mike, 'general');
  await expect(rows(mike, 'Review is on Thursday')).toHaveCount(1);
  await mike.screenshot({ path: '../test-results/screens/channel.png' });
  await nav(mike).getByRole('button', { name: 'Messages' }).click();
  await expect(mike.getByTestId('dm-screen')).toBeVisible();
  await mike.screenshot({ path: '../test-results/screens/dm.png' });
  const phone = await signIn(browser, members.manager, 'Mona Manager', { width: 390, height: 844 });
  await phone.getByRole('button', { name: 'Open workspace menu' }).click();
  await phone.getByTestId('workspace-sidebar').getByTestId('sidebar-channel-general').click();
  await expect(rows(phone, 'Review is on Thursday')).toHaveCount(1);
  await phone.screenshot({ path: '../test-results/screens/channel-phone.png' });
});
