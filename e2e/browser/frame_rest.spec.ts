import { expect, test, type Page } from '@playwright/test';
import { meetingFromMona } from './meeting_steps';
import { resetServer } from './server';
import { signInAs } from './signin_steps';

test.beforeEach(resetServer);

async function searchFor(page: Page, text: string) {
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await expect(palette).toBeVisible();
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill(text);
  return palette;
}

test('the palette finds a message on the server and jumps to its channel', async ({ page }) => {
  await signInAs(page, 'member');
  const palette = await searchFor(page, 'checklist');
  await palette.getByRole('option', { name: /bring the checklist/ }).click();
  await expect(palette).toBeHidden();
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'channel');
  // the message is a thread reply: its channel opens, showing the thread's parent
  await expect(page.getByTestId('channel-screen')).toContainText('Review is on Thursday.');
});

test('the palette finds a member and opens the existing conversation with them', async ({ page }) => {
  await signInAs(page, 'member');
  const palette = await searchFor(page, 'mona');
  await palette.getByRole('option', { name: /Mona Manager/ }).first().click();
  await expect(palette).toBeHidden();
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'dm');
  await expect(page.getByTestId('dm-screen').getByRole('heading', { name: /Mona Manager/ })).toBeVisible();
});

async function openView(page: Page, text: string, option: RegExp) {
  const palette = await searchFor(page, text);
  await palette.getByRole('option', { name: option }).first().click();
  await expect(palette).toBeHidden();
}

test('the details panel shows the channel and opens its links outside the app', async ({ page, context }) => {
  await context.route('https://zentrova.test/**', (route) => route.fulfill({ status: 200, body: 'release notes' }));
  await signInAs(page, 'member');
  await openView(page, 'gener', /#general/);
  await page.getByRole('button', { name: 'Details panel' }).click();
  const panel = page.getByTestId('details-panel');
  await expect(panel.getByTestId('details-title')).toHaveText('#general');
  await expect(panel).toContainText('public channel · 4 members');
  await panel.getByRole('tab', { name: 'Links' }).click();
  const appUrl = page.url();
  const popup = page.waitForEvent('popup');
  await panel.getByTestId('details-link').first().click();
  expect((await popup).url()).toBe('https://zentrova.test/releases');
  expect(page.url()).toBe(appUrl);
  await panel.getByRole('button', { name: 'Close details panel' }).click();
  await expect(panel).toBeHidden();
});

test('the palette finds a meeting a colleague made and opens it on its prejoin screen', async ({ page }) => {
  await meetingFromMona('Quarterly roadmap review');
  await signInAs(page, 'member');
  const palette = await searchFor(page, 'roadmap review');
  const option = palette.getByRole('option', { name: /Quarterly roadmap review/ }).first();
  await expect(option).toContainText('Meeting');
  await option.click();
  await expect(palette).toBeHidden();
  // a meeting opens on its prejoin screen: the meeting's own title and host, ready to join
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'meeting');
  const prejoin = page.getByTestId('prejoin');
  await expect(prejoin).toContainText("You're about to join");
  await expect(prejoin.getByRole('heading', { name: 'Quarterly roadmap review' })).toBeVisible();
  await expect(prejoin).toContainText('Hosted by Mona Manager');
  // going back leaves the call and shows the meetings page with the meeting listed
  await prejoin.getByRole('button', { name: 'Back to Meetings' }).click();
  await expect(prejoin).toBeHidden();
  await expect(page.getByTestId('meetings-page')).toBeVisible();
  await expect(page.getByTestId('meetings-page')).toContainText('Quarterly roadmap review');
});

test('the assistant answers a question from the workspace', async ({ page }) => {
  await signInAs(page, 'member');
  await openView(page, 'AI', /^View\s*AI/);
  const ai = page.getByTestId('ai-page');
  await expect(ai).toContainText('Ask me anything about your workspace.');
  await ai.getByLabel('Ask the assistant…').fill('Who brings the checklist?');
  await page.keyboard.press('Enter');
  await expect(ai.getByTestId('ai-answer')).toContainText("I'll bring the checklist.");
});

test.describe('phone quick actions', () => {
  test.use({ viewport: { width: 390, height: 844 } });

  test('creates a channel from the drawer and opens it', async ({ page }) => {
    await signInAs(page, 'member');
    await page.getByRole('button', { name: 'Open workspace menu' }).click();
    await page.getByTestId('workspace-sidebar').getByRole('button', { name: 'Quick action' }).click();
    await page.getByRole('menuitem', { name: 'Create channel' }).click();
    const dialog = page.getByTestId('create-dialog');
    await dialog.getByLabel('Channel name').fill('launch-room');
    await dialog.getByRole('button', { name: 'Create' }).click();
    await expect(dialog).toBeHidden();
    await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'channel');
    await expect(page.getByTestId('channel-screen')).toContainText('launch-room');
    await page.getByRole('button', { name: 'Go back' }).click();
    await page.getByRole('button', { name: 'Open workspace menu' }).click();
    await expect(page.getByTestId('sidebar-channel-launch-room')).toBeVisible();
  });
});

test('the help centre opens a tutorial and files a support ticket', async ({ page, context }) => {
  await context.route('https://videos.zentrova.test/**', (route) => route.fulfill({ status: 200, body: 'video' }));
  await signInAs(page, 'member');
  await openView(page, 'Help', /^View\s*Help/);
  const help = page.getByTestId('help-page');
  await expect(help.getByRole('heading', { name: 'Learn Zentrova One' })).toBeVisible();
  // the video shows under "Recommended for you" and under its module; start it from its module
  await help.getByTestId('module-group-collaboration').getByRole('listitem').filter({ hasText: 'Zentrova One in three minutes' }).getByRole('button', { name: 'Start' }).click();
  const dialog = page.getByTestId('tutorial-dialog');
  const popup = page.waitForEvent('popup');
  await dialog.getByRole('button', { name: 'Watch the video' }).click();
  expect((await popup).url()).toBe('https://videos.zentrova.test/intro');
  await dialog.getByRole('button', { name: 'Mark as read' }).click();
  await page.keyboard.press('Escape');
  await expect(help).toContainText('1 of 5 complete');

  await help.getByRole('tab', { name: 'Support Tickets' }).click();
  const form = page.getByTestId('ticket-form');
  await form.getByPlaceholder('Brief summary of the issue').fill('Upload stops at 90 %');
  await form.getByLabel('Assign to role').selectOption({ label: 'Organisation administrator' });
  await form.getByPlaceholder('Describe the issue in detail...').fill('Large files stop uploading near the end.');
  await form.getByRole('button', { name: 'Submit ticket' }).click();
  await expect(page.getByText('Ticket submitted.')).toBeVisible();
  await expect(page.getByTestId('my-tickets')).toContainText('Upload stops at 90 %');
  await expect(page.getByTestId('my-tickets')).toContainText('Assigned to Organisation administrator');
});

test('the header help menu lists the guides and opens one in the help centre', async ({ page }) => {
  await signInAs(page, 'member');
  await page.getByRole('button', { name: 'Contextual help' }).click();
  const menu = page.getByTestId('contextual-help');
  await menu.getByLabel('Search guides…').fill('channels');
  await menu.getByRole('button', { name: /Channels and direct messages/ }).click();
  await expect(menu).toBeHidden();
  await expect(page.getByTestId('help-page')).toBeVisible();
  await expect(page.getByTestId('tutorial-dialog')).toContainText('Channels and direct messages');
});
