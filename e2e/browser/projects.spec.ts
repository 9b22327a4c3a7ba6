// The projects workspace with two members: the task board live across both, the sprints and the timeline.
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInInNewPage } from './signin_steps';

test.beforeEach(resetServer);

async function openTab(page: Page, label: string) {
  await page.getByRole('navigation', { name: 'Navigation' }).getByRole('button', { name: label, exact: true }).click();
}

const column = (page: Page, title: string) => page.getByRole('region', { name: title, exact: true });

test('a task dragged across columns shows moved for the other member live', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  const adam = await signInInNewPage(browser, 'admin', undefined, 1);
  for (const page of [mike, adam]) {
    await openTab(page, 'My Tasks');
    await expect(column(page, 'To Do').getByText('Write the store listing')).toBeVisible({ timeout: 15_000 });
  }
  // The seeded backlog task titled "Bug: …" sits in Bug, the blocked one in Hold.
  await expect(column(mike, 'Bug').getByText('Bug: crash on rotate')).toBeVisible();
  await expect(column(mike, 'Hold').getByText('Wait for the signing certificate')).toBeVisible();

  await mike.getByText('Write the store listing').dragTo(column(mike, 'In Progress'));
  await expect(column(mike, 'In Progress').getByText('Write the store listing')).toBeVisible();
  await expect(column(adam, 'In Progress').getByText('Write the store listing')).toBeVisible({ timeout: 10_000 });
  await expect(column(adam, 'To Do').getByText('Write the store listing')).toHaveCount(0);
  await mike.screenshot({ path: '../docs/screenshots/projects-task-board.png' });

  // The drawer opens a task and saves it.
  await mike.getByText('Review push notification copy').click();
  const drawer = mike.getByRole('dialog', { name: 'Task details' });
  await expect(drawer).toBeVisible();
  await drawer.getByRole('button', { name: 'Mark complete' }).click();
  await expect(drawer).toHaveCount(0);
  await expect(column(adam, 'Done').getByText('Review push notification copy')).toBeVisible({ timeout: 10_000 });
});

test('sprints show the state their dates give, and the timeline draws the seeded dependencies', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openTab(mike, 'Sprints');
  const seeded = mike.locator('[data-sprint-id]').filter({ hasText: 'Sprint 1' });
  await expect(seeded.getByText('Active')).toBeVisible({ timeout: 15_000 });
  await openTab(mike, 'Timeline');
  const timeline = mike.getByTestId('project-timeline');
  await expect(timeline.getByText('Build the sign-in flow', { exact: true })).toBeVisible();
  // The two seeded dependencies are drawn between their bars.
  await expect(timeline.locator('[data-dependency]')).toHaveCount(2, { timeout: 10_000 });
  await mike.screenshot({ path: '../docs/screenshots/projects-timeline.png' });
});
