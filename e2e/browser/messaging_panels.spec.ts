import { expect, test, type Locator, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInInNewPage } from './signin_steps';
import { snapshot } from './shots';

// Threads, pins, forwarding and tasks from messages in the built client, with two members in two browsers.

test.beforeEach(resetServer);

const channelColumn = (page: Page) => page.getByTestId('channel-screen').getByRole('navigation', { name: 'Channels' });
const rows = (page: Page | Locator, text: string | RegExp) => page.getByTestId('message-item').filter({ hasText: text });
const thread = (page: Page) => page.getByRole('complementary', { name: 'Thread' });

async function openChannel(page: Page, name: string) {
  if (!(await page.getByTestId('channel-screen').isVisible())) {
    await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Channels' }).click();
    await expect(page.getByTestId('channel-screen')).toBeVisible();
  }
  await channelColumn(page).getByRole('button', { name }).click();
  await expect(page.getByTestId('channel-screen').getByRole('heading', { level: 1 })).toHaveText(name);
}

/** Hovers the message so its action bar shows, then presses one of its actions. */
async function act(page: Page, text: string, action: string) {
  const row = rows(page, text).first();
  await row.hover();
  await row.getByRole('button', { name: action }).click();
}

async function moreOption(page: Page, text: string, option: string) {
  await act(page, text, 'More options');
  await page.getByRole('menuitem', { name: option }).click();
}

test('a reply in a thread reaches the other member, who follows the thread', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  const mona = await signInInNewPage(browser, 'manager');
  await openChannel(mike, 'general');
  await openChannel(mona, 'general');

  await act(mike, 'Deploy steps', 'Reply in thread');
  await expect(thread(mike)).toBeVisible();
  const box = thread(mike).getByRole('textbox', { name: 'Message text' });
  await expect(box).toHaveAttribute('placeholder', 'Reply in thread');
  await box.fill('Count me in for Thursday');
  await expect(thread(mike).getByText('Draft saved')).toBeVisible();
  await box.press('Enter');
  await expect(rows(thread(mike), 'Count me in for Thursday')).toHaveCount(1);

  await act(mona, 'Deploy steps', 'Reply in thread');
  await expect(rows(thread(mona), 'Count me in for Thursday')).toHaveCount(1);
  await expect(thread(mona).getByText('Following')).toHaveCount(0);
  await thread(mona).getByRole('button', { name: 'Thread actions' }).click();
  await mona.getByRole('menuitem', { name: 'Follow thread' }).click();
  await expect(thread(mona).getByText('Following', { exact: true })).toBeVisible();
  await snapshot(mona, 'thread-panel.png');
});

test('a pin for 24 hours sends its duration and shows in the pinned bar', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openChannel(mike, 'general');
  await moreOption(mike, 'Review is on Thursday', 'Pin message');
  const dialog = mike.getByRole('dialog', { name: 'Pin message' });
  await dialog.getByLabel('Time').selectOption({ label: '24 hours' });
  await dialog.getByLabel('Notify participants').check();
  const pinned = mike.waitForRequest((r) => r.method() === 'POST' && /\/messages\/[^/]+\/pin$/.test(r.url()));
  await dialog.getByRole('button', { name: 'Pin' }).click();
  expect((await pinned).postDataJSON()).toEqual({ durationMinutes: 1440, notify: true });
  await expect(dialog).toHaveCount(0);
  await expect(mike.getByRole('button', { name: 'Show the next pinned message' })).toHaveText('1/2');
});

test('forwarding a message sends a copy to the chosen conversation', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openChannel(mike, 'general');
  await moreOption(mike, 'Review is on Thursday', 'Forward');
  await expect(mike.getByText(/1 \/\d+ messages selected/)).toBeVisible();
  await mike.getByRole('button', { name: 'Forward to' }).click();
  const dialog = mike.getByRole('dialog', { name: 'Forward messages to' });
  await dialog.getByLabel('Search recipients').fill('part');
  await dialog.getByRole('option', { name: /partners/ }).click();
  await dialog.getByRole('button', { name: 'Forward (1)' }).click();
  await expect(mike.getByText('Forwarded 1 message')).toBeVisible();
  await openChannel(mike, 'partners');
  await expect(rows(mike, 'Review is on Thursday')).toContainText('Forwarded');
});

test('a message becomes a task in one of the member\u2019s projects', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openChannel(mike, 'general');
  await act(mike, 'Review is on Thursday', 'Create task');
  const dialog = mike.getByRole('dialog', { name: 'Create task' });
  await expect(dialog.getByLabel('Project')).toHaveValue('ce8a63f9-88cb-4874-9cdb-9def23e11ad0');
  await expect(dialog.getByLabel('Task title')).toHaveValue(/Review is on Thursday/);
  await dialog.getByLabel('Priority').selectOption({ label: 'High' });
  await snapshot(mike, 'task-dialog.png');
  const created = mike.waitForResponse((r) => r.request().method() === 'POST' && r.url().endsWith('/tasks/from-message'));
  await dialog.getByRole('button', { name: 'Create task' }).click();
  const answer = await created;
  expect(answer.status()).toBe(201);
  expect(answer.request().postDataJSON()).toMatchObject({ priority: 'high', status: 'todo', channelId: '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa' });
  await expect(mike.getByText('Task created in Website relaunch')).toBeVisible();
  await expect(dialog).toHaveCount(0);
});
