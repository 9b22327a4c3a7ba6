// Screenshots of the channel and direct-message screens for docs/screenshots. Runs only with ZO_SCREENSHOTS=1.
import { resolve } from 'node:path';
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInInNewPage } from './signin_steps';

const out = (name: string) => resolve(import.meta.dirname, '../../docs/screenshots', name);

test.skip(!process.env.ZO_SCREENSHOTS, 'screenshots only on request');
test.beforeEach(resetServer);

const VIEWPORT = { width: 1360, height: 860 };
const rows = (page: Page, text: string) => page.getByTestId('message-item').filter({ hasText: text });
const nav = (page: Page) => page.getByRole('navigation', { name: 'Navigation' });

test('channel, dialogs, selection, direct messages and phone', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member', VIEWPORT);
  const mona = await signInInNewPage(browser, 'manager', VIEWPORT);
  await nav(mike).getByRole('button', { name: 'Channels' }).click();
  await nav(mona).getByRole('button', { name: 'Channels' }).click();
  await expect(rows(mike, 'Review is on Thursday')).toHaveCount(1);
  await mona.getByRole('textbox', { name: 'Message text' }).fill('Shipping the **release notes** today, @Mi');
  await mona.keyboard.press('Tab');
  await mona.keyboard.press('Enter');
  await expect(rows(mike, 'Shipping the')).toHaveCount(1);
  await mike.getByRole('textbox', { name: 'Message text' }).fill('Great, I will check the ');
  await rows(mike, 'Shipping the').hover();
  await mike.screenshot({ path: out('channel-screen.png') });

  await mike.getByRole('button', { name: 'View and add channel participants' }).click();
  await expect(mike.getByRole('dialog')).toBeVisible();
  await mike.screenshot({ path: out('channel-participants.png') });
  await mike.keyboard.press('Escape');

  await rows(mike, 'Review is on Thursday').hover();
  await rows(mike, 'Review is on Thursday').getByRole('button', { name: 'More options' }).click();
  await mike.getByRole('menuitem', { name: 'Forward' }).click();
  await expect(mike.getByTestId('selection-bar')).toBeVisible();
  await mike.screenshot({ path: out('channel-forward-selection.png') });
  await mike.getByRole('button', { name: 'Cancel selection' }).click();

  await nav(mike).getByRole('button', { name: 'Messages' }).click();
  await nav(mona).getByRole('button', { name: 'Messages' }).click();
  await mike.getByRole('textbox', { name: 'Message text' }).fill('Yes, 3 pm works.');
  await mike.keyboard.press('Enter');
  await expect(mike.getByTestId('seen')).toBeVisible();
  await mike.screenshot({ path: out('dm-screen.png') });

  // A code is accepted once per 30-second step: the second sign-in takes the next step's code.
  const phone = await signInInNewPage(browser, 'member', { width: 390, height: 844 }, 1);
  await phone.getByRole('button', { name: 'Open workspace menu' }).click();
  await phone.getByTestId('workspace-sidebar').getByTestId('sidebar-channel-general').click();
  await expect(rows(phone, 'Review is on Thursday')).toHaveCount(1);
  await phone.screenshot({ path: out('channel-phone.png') });
});
