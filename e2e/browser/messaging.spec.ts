import { expect, test, type Browser, type Page } from '@playwright/test';
import { control, members, resetServer, totpCode } from './server';
import { snapshot } from './shots';

// Two members in #general, each in their own browser, driving the messaging data layer through
// the test page web/messaging-harness.html (built with the other test pages by vite.harness.config.ts
// and served on :4174 by e2e/run-browser.sh: it is not part of the built client).

const harnessUrl = process.env.ZO_MESSAGING_HARNESS_URL ?? 'http://localhost:4174/messaging-harness.html';
test.beforeEach(resetServer);

async function signIn(browser: Browser, who: { email: string; password: string; totp: string | null }): Promise<Page> {
  const page = await (await browser.newContext()).newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  await page.goto(harnessUrl);
  await page.getByLabel('E-mail').fill(who.email);
  await page.getByLabel('Password').fill(who.password);
  await page.getByLabel('Authenticator code').fill(totpCode(who.totp!));
  await page.getByRole('button', { name: 'Sign in' }).click();
  await expect(page.getByTestId('live')).toHaveText('Live in channel', { timeout: 20_000 });
  return page;
}

const messageWith = (page: Page, text: string | RegExp) => page.getByTestId('message').filter({ hasText: text });

test('a message, an edit, a reaction and a delete arrive live for the other member', async ({ browser }) => {
  const mike = await signIn(browser, members.member);
  const mona = await signIn(browser, members.manager);
  await expect(messageWith(mona, 'Review is on Thursday')).toHaveCount(1);

  await mike.getByLabel('Message').fill('Hello from Mike');
  await mike.getByRole('button', { name: 'Send' }).click();
  await expect(messageWith(mona, 'Hello from Mike')).toHaveCount(1);
  await expect(messageWith(mike, 'Hello from Mike')).toHaveCount(1);

  await messageWith(mike, 'Hello from Mike').getByRole('button', { name: 'Edit' }).click();
  await mike.getByLabel('Edit').fill('Hello from Mike, edited');
  await mike.getByRole('button', { name: 'Save' }).click();
  await expect(messageWith(mona, 'Hello from Mike, edited')).toContainText('(edited)');

  await messageWith(mona, 'Hello from Mike, edited').getByRole('button', { name: 'React 👍' }).click();
  await expect(messageWith(mike, 'Hello from Mike, edited').getByTestId('reaction')).toHaveText('👍 1');
  // The reaction draws from a slice of the colour emoji font, so that slice was served and read.
  await expect
    .poll(() => mike.evaluate(() => [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'Zentrova Emoji' && f.status === 'loaded')))
    .toBe(true);

  await messageWith(mike, 'Hello from Mike, edited').getByRole('button', { name: 'Delete' }).click();
  await expect(messageWith(mona, 'Hello from Mike')).toHaveCount(0);
  await expect(mona.getByText('This message was deleted')).toHaveCount(1);
  await snapshot(mona, 'messaging-harness.png');
});

test('a send the server refuses puts the text back and delivers nothing', async ({ browser }) => {
  const mike = await signIn(browser, members.member);
  const mona = await signIn(browser, members.manager);
  await control('faults', { path: '/messages', method: 'POST', status: 403, body: { message: 'Insufficient permissions', code: 'INSUFFICIENT_PERMISSIONS' }, times: 1 });
  await mike.getByLabel('Message').fill('Refused words');
  await mike.getByRole('button', { name: 'Send' }).click();
  await expect(mike.getByRole('alert')).toBeVisible();
  await expect(mike.getByLabel('Message')).toHaveValue('Refused words');
  await expect(mike.getByTestId('pending-count')).toHaveText('0 queued');

  await mike.getByRole('button', { name: 'Send' }).click();
  await expect(messageWith(mona, 'Refused words')).toHaveCount(1);
});

test('messages written while the connection is down are queued, shown pending, and delivered once, in order, on reconnect', async ({ browser }) => {
  const mike = await signIn(browser, members.member);
  const mona = await signIn(browser, members.manager);
  await control('disconnect', { email: members.member.email });
  await expect(mike.getByTestId('live')).toHaveText('Not live');

  for (const text of ['Written offline one', 'Written offline two']) {
    await mike.getByLabel('Message').fill(text);
    await mike.getByRole('button', { name: 'Send' }).click();
  }
  await expect(mike.getByText('Sending when online…')).toHaveCount(2);
  await expect(mike.getByTestId('pending-count')).toHaveText('2 queued');
  await expect(messageWith(mona, 'Written offline')).toHaveCount(0);

  await mike.getByRole('button', { name: 'Reconnect' }).click();
  await expect(messageWith(mona, 'Written offline')).toHaveText([/Written offline one/, /Written offline two/]);
  await expect(mike.getByTestId('pending-count')).toHaveText('0 queued');
  await expect(mike.getByText('Sending when online…')).toHaveCount(0);
  await expect(messageWith(mike, 'Written offline')).toHaveCount(2);
  await expect(messageWith(mona, 'Written offline')).toHaveCount(2);
});
