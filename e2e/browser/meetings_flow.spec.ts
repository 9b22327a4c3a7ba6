// The meetings page in the built app: a meeting scheduled in its dialog, found on the month
// calendar, its reminder once its start comes (the page's clock is moved forward, not waited for),
// and the meeting opened by its join code through the join dialog.
import { expect, test } from '@playwright/test';
import { resetServer } from './server';
import { signInAs } from './signin_steps';
import { snapshot } from './shots';

test.beforeEach(resetServer);

test('a meeting scheduled on the meetings page is on the calendar, reminds when it starts, and opens by its code', async ({ browser }) => {
  const page = await (await browser.newContext({ viewport: { width: 1400, height: 900 } })).newPage();
  await page.clock.install();
  await signInAs(page, 'manager');
  await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: 'Meetings' }).click();
  const meetings = page.getByTestId('meetings-page');
  await expect(meetings.getByRole('heading', { name: 'Meetings', level: 1 })).toBeVisible();

  // Two minutes from now, in the field's local form (whole minutes).
  const startsAt = await page.evaluate(() => {
    const d = new Date(Date.now() + 2 * 60_000);
    const two = (n: number) => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}T${two(d.getHours())}:${two(d.getMinutes())}`;
  });
  await meetings.getByRole('button', { name: /Schedule Meeting/ }).click();
  const dialog = page.getByTestId('schedule-meeting-dialog');
  await dialog.getByLabel('Title').fill('Design review');
  await dialog.getByLabel('Date & time').fill(startsAt);
  await dialog.getByRole('button', { name: 'Schedule', exact: true }).click();
  await expect(page.getByText('Meeting scheduled')).toBeVisible();
  await expect(dialog).toBeHidden();

  // The calendar marks its day (its hover text names the meeting); choosing the day filters the list to it.
  const day = meetings.getByTestId('meeting-calendar').locator('button[title*="Design review"]');
  await expect(day).toHaveCount(1);
  await day.click();
  await expect(meetings.getByRole('button', { name: /Filtered by day/ })).toBeVisible();
  const card = meetings.locator('article').filter({ hasText: 'Design review' });
  await expect(card).toHaveCount(1);
  const code = /Code ([A-Z2-9]+)$/.exec((await card.locator('p', { hasText: 'Code' }).textContent()) ?? '')?.[1];
  expect(code).toMatch(/^[A-Z2-9]{6,10}$/);

  // No reminder before its start; one once the clock passes it.
  const reminder = page.getByTestId('meeting-reminder');
  await expect(reminder).toHaveCount(0);
  await page.clock.fastForward('03:00');
  await expect(reminder).toHaveCount(1);
  await expect(reminder).toContainText('Design review');
  await expect(reminder).toContainText('Scheduled for now');
  await snapshot(page, 'meeting-reminder.png');
  await reminder.getByRole('button', { name: 'Dismiss' }).click();
  await expect(reminder).toHaveCount(0);

  // The join dialog takes the code as people type it: lower case, with a dash.
  await meetings.getByRole('button', { name: /Join Meeting/ }).click();
  const join = page.getByTestId('join-meeting-dialog');
  const typed = `${code!.slice(0, 3)}-${code!.slice(3)}`.toLowerCase();
  await join.getByLabel('Link, code, or meeting ID').fill(typed);
  await join.getByRole('button', { name: 'Join', exact: true }).click();
  await expect(join).toBeHidden();
  const prejoin = page.getByTestId('prejoin');
  await expect(prejoin).toBeVisible({ timeout: 30_000 });
  await expect(prejoin.getByRole('heading', { name: 'Design review' })).toBeVisible();
  await snapshot(page, 'meeting-prejoin-by-code.png');
});
