// Whiteboard: two members vote at once and both votes count on both screens; a link on a sticky
// opens from its badge.
import { expect, test } from '@playwright/test';
import { resetServer } from './server';
import { signInInNewPage } from './signin_steps';
import { openBoard } from './whiteboard_steps';

test.describe.configure({ timeout: 120_000 });
test.beforeEach(async () => resetServer());

const STICKY = '[data-object-id="seed-idea"]';

test('two members voting within one save interval both count, on both screens', async ({ browser }) => {
  const mona = await signInInNewPage(browser, 'manager');
  const mike = await signInInNewPage(browser, 'member');
  for (const page of [mona, mike]) {
    await openBoard(page);
    await page.locator(STICKY).click();
  }
  // Both votes are cast before either screen has seen the other's.
  await Promise.all([mona.getByTitle('Vote', { exact: true }).click(), mike.getByTitle('Vote', { exact: true }).click()]);
  for (const page of [mona, mike]) await expect(page.locator(STICKY)).toContainText('2 votes', { timeout: 30_000 });
});

test('the link badge of a sticky opens its web address outside the board', async ({ browser }) => {
  const mona = await signInInNewPage(browser, 'manager');
  await mona.context().route('https://example.com/**', (route) => route.fulfill({ contentType: 'text/html', body: '<title>Plan</title>' }));
  await openBoard(mona);
  await mona.locator(STICKY).click();
  await mona.getByTitle('Link', { exact: true }).click();
  await mona.getByRole('textbox', { name: 'Link' }).fill('https://example.com/plan');
  await mona.getByRole('textbox', { name: 'Link' }).press('Enter');
  const opened = mona.context().waitForEvent('page');
  await mona.getByRole('button', { name: 'Open link' }).click();
  expect((await opened).url()).toBe('https://example.com/plan');
  await expect(mona.getByTestId('whiteboard-canvas')).toBeVisible();
});
