import { expect, test } from '@playwright/test';
import { resetServer } from './server';
import { signInAs } from './signin_steps';

test.beforeEach(resetServer);

test('a member signs in and sees their navigation', async ({ page }) => {
  await signInAs(page, 'member');
  const nav = page.getByRole('navigation', { name: 'Navigation' });
  await expect(nav.getByRole('button', { name: 'Home' })).toBeVisible();
  await expect(nav.getByRole('button', { name: 'Channels' })).toBeVisible();
  await expect(nav.getByRole('button', { name: 'Messages' })).toBeVisible();
  await expect(nav.getByRole('button', { name: 'Payroll', exact: true })).toHaveCount(0);
  await expect(nav.getByRole('button', { name: 'Employees', exact: true })).toHaveCount(0);
  await expect(page.getByTestId('home-page')).toBeVisible();
  await expect(page.getByTestId('status-bar')).toContainText('Acme Works');

  await nav.getByRole('button', { name: 'Channels' }).click();
  await expect(page.getByTestId('channel-screen')).toBeVisible();
  await nav.getByRole('button', { name: 'Home' }).click();
  await expect(page.getByTestId('home-page')).toBeVisible();
});

test('an owner sees the administration, HR and recruitment groups, with Tickets once', async ({ page }) => {
  await signInAs(page, 'owner');
  const nav = page.getByRole('navigation', { name: 'Navigation' });
  for (const label of ['Assets', 'Employees', 'Payroll', 'Jobs', 'My Projects']) {
    await expect(nav.getByRole('button', { name: label, exact: true })).toBeVisible();
  }
  await expect(nav.getByRole('button', { name: 'Tickets', exact: true })).toHaveCount(1);
  await nav.getByRole('button', { name: 'Tickets', exact: true }).click();
  await expect(page.getByRole('heading', { name: 'Tickets', level: 1 })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Add New Ticket' })).toBeVisible();
});

test('Ctrl+K finds a channel and jumps to it', async ({ page }) => {
  await signInAs(page, 'member');
  await page.keyboard.press('Control+K');
  const palette = page.getByTestId('search-palette');
  await expect(palette).toBeVisible();
  await palette.getByLabel('Search messages, channels, files, tasks, members...').fill('gener');
  await expect(palette.getByRole('option', { name: /#general/ })).toBeVisible();
  await page.keyboard.press('Enter');
  await expect(palette).toBeHidden();
  await expect(page.getByTestId('channel-screen').getByRole('heading', { level: 1 })).toHaveText('general');
});

test.describe('phone layout', () => {
  test.use({ viewport: { width: 390, height: 844 } });

  test('shows the bottom bar, the drawer with channels, and "Go back" from a channel', async ({ page }) => {
    await signInAs(page, 'member');
    await expect(page.getByTestId('phone-layout')).toBeVisible();
    const bottom = page.getByRole('navigation', { name: 'Primary navigation' });
    await expect(bottom.getByRole('button', { name: 'Inbox' })).toBeVisible();
    await expect(bottom.getByRole('button', { name: 'Messages' })).toBeVisible();

    await page.getByRole('button', { name: 'Open workspace menu' }).click();
    const drawer = page.getByTestId('workspace-sidebar');
    await expect(drawer).toBeVisible();
    await drawer.getByTestId('sidebar-channel-general').click();
    await expect(drawer).toBeHidden();
    await expect(page.getByTestId('channel-screen')).toBeVisible();
    await expect(bottom).toBeHidden();

    await page.getByRole('button', { name: 'Go back' }).click();
    await expect(page.getByTestId('home-page')).toBeVisible();
    await expect(bottom).toBeVisible();
  });
});

test.describe('Android tablet layout', () => {
  test.use({
    viewport: { width: 1024, height: 768 },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; SM-X710) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130 Safari/537.36',
  });

  test('shows the icon rail with every permitted item and no bottom bar', async ({ page }) => {
    await signInAs(page, 'member');
    await expect(page.getByTestId('tablet-layout')).toBeVisible();
    const rail = page.getByRole('navigation', { name: 'Primary navigation' });
    for (const label of ['Inbox', 'Messages', 'Projects', 'Meetings', 'AI', 'Search', 'Settings', 'Sign out']) {
      await expect(rail.getByRole('button', { name: label, exact: true })).toBeVisible();
    }
    await rail.getByRole('button', { name: 'Search', exact: true }).click();
    await expect(page.getByTestId('search-palette')).toBeVisible();
  });
});
