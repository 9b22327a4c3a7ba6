import { expect, test, type Page } from '@playwright/test';
import { control, resetServer } from './server';
import { signInInNewPage } from './signin_steps';
import { snapshot } from './shots';

// Writing while offline in the built client itself: the composer queues into the app's outbox and
// the app's own realtime connection sends it when the browser is back online.

test.beforeEach(resetServer);

const nav = (page: Page) => page.getByRole('navigation', { name: 'Navigation' });
const channelColumn = (page: Page) => page.getByTestId('channel-screen').getByRole('navigation', { name: 'Channels' });
const rows = (page: Page, text: string | RegExp) => page.getByTestId('message-item').filter({ hasText: text });

async function openGeneral(page: Page) {
  await nav(page).getByRole('button', { name: 'Channels' }).click();
  await channelColumn(page).getByRole('button', { name: 'general' }).click();
  await expect(rows(page, 'Review is on Thursday')).toHaveCount(1);
}

async function write(page: Page, text: string) {
  const box = page.getByRole('textbox', { name: 'Message text' });
  await box.fill(text);
  await page.keyboard.press('Enter');
}

test('messages written offline show pending and are delivered once, in order, when the browser is back online', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  const mona = await signInInNewPage(browser, 'manager');
  await openGeneral(mona);
  await openGeneral(mike);

  await mike.context().setOffline(true);
  await write(mike, 'Written offline one');
  await write(mike, 'Written offline two');
  // both show at once; the first of the group carries "Sending when online…"
  await expect(rows(mike, 'Written offline')).toHaveText([/Written offline one/, /Written offline two/]);
  await expect(rows(mike, 'Written offline one')).toContainText('Sending when online…');
  await expect(rows(mona, 'Written offline')).toHaveCount(0);

  await mike.context().setOffline(false);
  await expect(rows(mona, 'Written offline')).toHaveText([/Written offline one/, /Written offline two/]);
  await expect(mike.getByText('Sending when online…')).toHaveCount(0);
  await expect(rows(mike, 'Written offline')).toHaveText([/Written offline one/, /Written offline two/]);
  await expect(rows(mona, 'Written offline')).toHaveCount(2);
});

test('a message refused on delivery stays in its conversation as not sent; Retry delivers it once', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  const mona = await signInInNewPage(browser, 'manager');
  await openGeneral(mona);
  await openGeneral(mike);

  await mike.context().setOffline(true);
  await write(mike, 'Refused on delivery');
  await expect(rows(mike, 'Refused on delivery').filter({ hasText: 'Sending when online…' })).toHaveCount(1);
  await control('faults', { path: '/messages', method: 'POST', status: 404, body: { message: 'Channel not found', code: 'NOT_FOUND' }, times: 1 });
  await mike.context().setOffline(false);

  await expect(mike.getByText(/couldn't be sent: .*marked "Not sent" in its conversation/)).toBeVisible();
  const unsent = rows(mike, 'Refused on delivery').filter({ has: mike.getByTestId('not-sent') });
  await expect(unsent).toHaveCount(1);
  await expect(rows(mona, 'Refused on delivery')).toHaveCount(0);
  await snapshot(mike, 'offline-not-sent.png');

  await unsent.getByRole('button', { name: 'Retry' }).click();
  await expect(rows(mona, 'Refused on delivery')).toHaveCount(1);
  await expect(mike.getByTestId('not-sent')).toHaveCount(0);
  await expect(rows(mike, 'Refused on delivery')).toHaveCount(1);
});
