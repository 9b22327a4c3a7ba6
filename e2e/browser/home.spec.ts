import { expect, test } from '@playwright/test';
import { resetServer } from './server';
import { answerAsHrManager, expectHome } from './home_steps';
import { signInAs } from './signin_steps';

test.beforeEach(resetServer);

test('an administrator sees the workspace dashboard and keeps a to-do list', async ({ page }) => {
  await signInAs(page, 'admin');
  await expectHome(page, 'admin');
  await expect(page.getByRole('heading', { name: /, Adam Admin!$/ })).toBeVisible();
  await expect(page.getByTestId('ai-daily-brief')).toContainText('Quarterly planning review tomorrow at 10:00.');
  await expect(page.getByTestId('needs-attention')).toContainText('1 critical ticket overdue');
  await expect(page.getByTestId('recent-activity')).toContainText('Olivia Owner created a channel #design-review');

  const todos = page.getByTestId('my-todos');
  await expect(todos).toContainText('No open tasks. Great job!');
  await todos.getByLabel('Add a quick task…').fill('Renew the SSL certificate');
  await todos.getByLabel('Add a quick task…').press('Enter');
  await expect(todos).toContainText('Renew the SSL certificate');
  await todos.getByRole('button', { name: 'Mark complete' }).click();
  await expect(todos).toContainText('No open tasks. Great job!');

  await todos.getByRole('button', { name: 'View All' }).click();
  await expect(page.getByTestId('hr-dashboard')).toBeVisible();
});

test('an owner gets the administrators’ dashboard too', async ({ page }) => {
  await signInAs(page, 'owner');
  await expectHome(page, 'admin');
});

test('HR staff see the people dashboard with the approvals waiting for them', async ({ page }) => {
  await answerAsHrManager(page);
  await signInAs(page, 'admin');
  await expectHome(page, 'hr');
  await expect(page.getByRole('heading', { name: /, Adam Admin$/ })).toBeVisible();
  const approvals = page.getByTestId('hr-approvals');
  await expect(approvals).toContainText('Awaiting HR');
  await expect(approvals).toContainText('Attendance Correction');
  await expect(page.getByTestId('quick-actions').getByRole('button', { name: 'Run Payroll' })).toBeVisible();
});

test('a member sees their own day, checks in, and the feedback link leads to a tab that exists', async ({ page }) => {
  await signInAs(page, 'member');
  await expectHome(page, 'member');
  await expect(page.getByRole('heading', { name: /, Mike Member! 👋$/ })).toBeVisible();

  const checkIn = page.getByTestId('quick-check-in');
  await checkIn.getByRole('button', { name: 'Check in' }).click();
  await expect(checkIn.getByRole('button', { name: 'Check out' })).toBeVisible();
  await expect(checkIn.getByRole('button', { name: 'Lunch' })).toBeVisible();
  await expect(checkIn.getByRole('button', { name: 'Check in' })).toHaveCount(0);

  const links = page.getByTestId('quick-links');
  await expect(links.getByRole('button', { name: 'HR Portal' })).toBeVisible();
  await links.getByRole('button', { name: 'Submit Feedback' }).click();
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'help');
  await expect(page.getByTestId('help-page').getByRole('tab', { name: 'Support Tickets' })).toHaveAttribute('aria-selected', 'true');
});

test('a recruiting manager gets the widgets of their permissions', async ({ page }) => {
  await signInAs(page, 'manager');
  await expectHome(page, 'recruiter');
  await expect(page.getByTestId('widget-daily-brief')).toBeVisible();
  await expect(page.getByTestId('widget-interviews-today')).toContainText('Priya Raman');
  await expect(page.getByTestId('widget-pending-hr-approvals')).toContainText('2 leave requests');
  await expect(page.getByTestId('widget-open-positions')).toHaveCount(0);
});

test('a candidate without any widget permission sees that there is nothing yet', async ({ page }) => {
  await signInAs(page, 'candidate');
  await expectHome(page, 'widgets');
  await expect(page.getByText('Nothing here yet')).toBeVisible();
  await expect(page.getByText('No dashboard widgets are available for your role.')).toBeVisible();
});
