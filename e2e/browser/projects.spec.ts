// The projects workspace with two members: the task board live across both, the sprints and the timeline.
import { expect, test, type Page } from '@playwright/test';
import { resetServer } from './server';
import { signInInNewPage } from './signin_steps';
import { snapshot } from './shots';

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
    await expect(column(page, 'To Do').getByText('Write the store listing')).toBeVisible({ timeout: 30_000 });
  }
  // The seeded backlog task titled "Bug: …" sits in Bug, the blocked one in Hold.
  await expect(column(mike, 'Bug').getByText('Bug: crash on rotate')).toBeVisible();
  await expect(column(mike, 'Hold').getByText('Wait for the signing certificate')).toBeVisible();

  await mike.getByText('Write the store listing').dragTo(column(mike, 'In Progress'));
  await expect(column(mike, 'In Progress').getByText('Write the store listing')).toBeVisible();
  await expect(column(adam, 'In Progress').getByText('Write the store listing')).toBeVisible({ timeout: 30_000 });
  await expect(column(adam, 'To Do').getByText('Write the store listing')).toHaveCount(0);
  await snapshot(mike, 'projects-task-board.png');

  // The drawer opens a task and saves it.
  await mike.getByText('Review push notification copy').click();
  const drawer = mike.getByRole('dialog', { name: 'Task details' });
  await expect(drawer).toBeVisible();
  await drawer.getByRole('button', { name: 'Mark complete' }).click();
  await expect(drawer).toHaveCount(0);
  await expect(column(adam, 'Done').getByText('Review push notification copy')).toBeVisible({ timeout: 30_000 });
});

test('sprints show the state their dates give, a new one included, and the timeline draws the seeded dependencies', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  await openTab(mike, 'Sprints');
  const seeded = mike.locator('[data-sprint-id]').filter({ hasText: 'Sprint 1' });
  await expect(seeded.getByText('Active')).toBeVisible({ timeout: 30_000 });
  // A sprint from tomorrow to next week shows as upcoming.
  const day = (offset: number) => {
    const d = new Date(Date.now() + offset * 86_400_000);
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  };
  await mike.getByRole('button', { name: 'Create Sprint' }).click();
  const dialog = mike.getByRole('dialog', { name: 'Create Sprint' });
  await dialog.getByLabel('Project').selectOption({ label: 'Mobile app' });
  await dialog.getByLabel('Sprint name').fill('Sprint 2');
  await dialog.getByLabel('Start date').fill(day(1));
  await dialog.getByLabel('End date').fill(day(8));
  await dialog.getByRole('button', { name: 'Create Sprint' }).click();
  await expect(mike.locator('[data-sprint-id]').filter({ hasText: 'Sprint 2' }).getByText('Upcoming')).toBeVisible();
  await snapshot(mike, 'projects-sprints.png');
  await openTab(mike, 'Timeline');
  const timeline = mike.getByTestId('project-timeline');
  const label = timeline.getByRole('button', { name: 'Build the sign-in flow', exact: true });
  await expect(label).toBeVisible();
  // The two seeded dependencies are drawn between their bars.
  await expect(timeline.locator('[data-dependency]')).toHaveCount(2, { timeout: 30_000 });
  // The side panel lists what the selected task waits for.
  await label.click();
  const panel = timeline.getByRole('complementary', { name: 'Selected task' });
  await expect(panel.getByText('Design the sign-in screen')).toBeVisible();
  await expect(panel.getByText('FS')).toBeVisible();
  await snapshot(mike, 'projects-timeline.png');
});

test('on the project page a comment with a file shows its preview, and an approval is decided by the other member only', async ({ browser }) => {
  const mike = await signInInNewPage(browser, 'member');
  const adam = await signInInNewPage(browser, 'admin', undefined, 1);
  await openTab(mike, 'My Projects');
  await mike.locator('[data-project-id]').filter({ hasText: 'Mobile app' }).click();
  const page = mike.getByTestId('project-page');
  await expect(page.getByRole('heading', { name: 'Mobile app' })).toBeVisible({ timeout: 30_000 });

  await page.getByRole('tab', { name: 'Discussions' }).click();
  await page.getByLabel('Write a comment').fill('  Sign-in is ready for review  ');
  await page.getByLabel('Write a comment').press('Enter');
  await expect(page.getByText('Sign-in is ready for review')).toBeVisible();
  await page.locator('input[type=file][aria-label="Attach file"]').setInputFiles({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('Checklist: done') });
  await expect(page.getByTestId('project-discussion').getByText('notes.txt')).toBeVisible({ timeout: 30_000 });

  await page.getByRole('tab', { name: 'Approvals' }).click();
  await page.getByLabel('Select a task').selectOption({ label: 'Write the store listing' });
  await page.getByLabel('Approval note').fill('Ready to publish?');
  await page.getByRole('button', { name: 'Request' }).click();
  const request = page.getByTestId('project-approvals').locator('[data-approval-id]');
  await expect(request.getByText('Ready to publish?')).toBeVisible();
  // The requester's own decision is refused by the server, and the refusal shows.
  await request.getByRole('button', { name: 'Approve' }).click();
  await expect(mike.getByText('You cannot decide your own approval request')).toBeVisible();
  await expect(request.getByText('pending')).toBeVisible();
  await snapshot(mike, 'projects-approvals.png');

  await openTab(adam, 'My Projects');
  await adam.locator('[data-project-id]').filter({ hasText: 'Mobile app' }).click();
  const adamPage = adam.getByTestId('project-page');
  await adamPage.getByRole('tab', { name: 'Approvals' }).click();
  await adamPage.locator('[data-approval-id]').getByRole('button', { name: 'Approve' }).click();
  await expect(adamPage.locator('[data-approval-id]').getByText('approved')).toBeVisible();
  // The requester sees the decision live.
  await expect(request.getByText('approved')).toBeVisible({ timeout: 30_000 });
});
