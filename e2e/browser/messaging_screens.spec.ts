import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInInNewPage } from './signin_steps';
import { snapshot } from './shots';

// The channel and direct-message screens of the built client, with two members in two browsers.

test.beforeEach(resetServer);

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
  const mike = await signInInNewPage(browser, 'member');
  const mona = await signInInNewPage(browser, 'manager');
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
  await expect(mona.getByTestId('typing-line')).toHaveText('Mike Member is typing…');
  await mike.keyboard.press('Enter');
  await expect(rows(mona, 'and dessert')).toHaveCount(1);
  await expect(mona.getByTestId('typing-line')).toHaveText('');
});

test('a draft typed and left is there after switching channels', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openChannel(mike, 'general');
  await mike.getByRole('textbox', { name: 'Message text' }).fill('half a thought');
  await expect(mike.getByText('Draft saved')).toBeVisible();
  await openChannel(mike, 'partners');
  await expect(mike.getByRole('textbox', { name: 'Message text' })).toHaveValue('');
  await openChannel(mike, 'general');
  await expect(mike.getByRole('textbox', { name: 'Message text' })).toHaveValue('half a thought');
});

test('a direct message is read live and the sender sees "Seen"', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  const mona = await signInInNewPage(browser, 'manager');
  for (const page of [mike, mona]) {
    await nav(page).getByRole('button', { name: 'Messages' }).click();
    await expect(page.getByTestId('dm-screen')).toBeVisible();
  }
  await expect(rows(mona, 'Are we still on for the review?')).toHaveCount(1);
  await mike.getByRole('textbox', { name: 'Message text' }).fill('Yes, 3 pm');
  await mike.keyboard.press('Enter');
  await expect(rows(mona, 'Yes, 3 pm')).toHaveCount(1);
  await expect(mike.getByTestId('seen')).toHaveText('Seen');
});

test("forwarding starts a selection with the message; Select none, a row's box and Cancel selection", async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openChannel(mike, 'general');
  const row = rows(mike, 'Review is on Thursday');
  await row.hover();
  await row.getByRole('button', { name: 'More options' }).click();
  await mike.getByRole('menuitem', { name: 'Forward' }).click();
  const bar = mike.getByTestId('selection-bar');
  await expect(bar).toContainText('1 /3 messages selected');
  await expect(bar.getByRole('checkbox', { name: 'Include ‘Original sender’ info' })).toBeChecked();
  await bar.getByRole('button', { name: 'Selection options' }).click();
  await mike.getByRole('menuitem', { name: 'Select none' }).click();
  await expect(bar).toContainText('0 /3 messages selected');
  await expect(bar.getByRole('button', { name: 'Forward to' })).toBeDisabled();
  await mike.getByRole('checkbox', { name: 'Select message' }).first().click();
  await expect(bar).toContainText('1 /3 messages selected');
  await bar.getByRole('button', { name: 'Cancel selection' }).click();
  await expect(mike.getByRole('textbox', { name: 'Message text' })).toBeVisible();
});

test('screens: channel, direct messages and phone width', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openChannel(mike, 'general');
  await expect(rows(mike, 'Review is on Thursday')).toHaveCount(1);
  await snapshot(mike, 'channel.png');
  await nav(mike).getByRole('button', { name: 'Messages' }).click();
  await expect(mike.getByTestId('dm-screen')).toBeVisible();
  await snapshot(mike, 'dm.png');
  const phone = await signInInNewPage(browser, 'manager', { width: 390, height: 844 });
  await phone.getByRole('button', { name: 'Open workspace menu' }).click();
  await phone.getByTestId('workspace-sidebar').getByTestId('sidebar-channel-general').click();
  await expect(rows(phone, 'Review is on Thursday')).toHaveCount(1);
  await snapshot(phone, 'channel-phone.png');
});
