import { expect, test, type Page } from '@playwright/test';
import { API_URL, control, members, resetServer, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn } from './signin_steps';
import { snapshot } from './shots';
import { openFromPalette } from './palette_steps';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const STEP = { timeout: 20_000 };

test.beforeEach(resetServer);

/** This month's name as the run dialog and the seed name it ("December 2026"). */
const thisMonth = () => new Date().toLocaleString('en-US', { month: 'long', year: 'numeric', timeZone: 'UTC' });

test('a payroll manager runs a month, skips one, approves, pays, locks and saves the bank advice; the employee downloads the payslip', async ({ page, browser }) => {
  test.setTimeout(180_000);
  const password = 'Test-Member-2026!';
  // Paula runs payroll; she has no salary herself, so the server leaves her out of the run.
  await control('members', {
    email: 'paula.pay@acme.test', password, organisationId: ACME, employee: true, firstName: 'Paula', lastName: 'Payroll',
    // A designation right gives her the HR navigation, where Payroll is listed.
    permissions: ['hrms.access', 'hrms.payroll.view', 'hrms.payroll.manage', 'hrms.payroll.process', 'hrms.payroll.export', 'hrms.employee.view', 'hrms.designation.view'],
  });
  await openSignIn(page);
  await enterPassword(page, 'paula.pay@acme.test', password);
  await expectWorkspace(page, 'Paula Payroll', 'Acme Works');
  await openFromPalette(page, 'Payroll', /^View Payroll Open/);
  const admin = page.getByTestId('payroll-admin-page');
  await expect(admin.getByRole('heading', { level: 1, name: 'Payroll' })).toBeVisible(STEP);

  await admin.getByRole('button', { name: 'Run Payroll' }).click();
  const run = page.getByTestId('run-payroll-dialog');
  await expect(run.getByText('Period status')).toBeVisible(STEP);
  await expect(run.getByText('No salary configured').first()).toBeVisible(STEP);
  // Everybody but Mike and Paula unticked (Adam among them).
  await run.getByRole('checkbox', { name: 'Select all employees' }).uncheck();
  await expect(run.getByTestId('run-selected-count')).toHaveText(/^0\//);
  await run.getByRole('checkbox', { name: 'Mike Member' }).check();
  await run.getByRole('checkbox', { name: 'Paula Payroll' }).check();
  await expect(run.getByTestId('run-selected-count')).toHaveText(/^2\//);
  await run.getByRole('button', { name: 'Process payroll' }).click();
  await expect(run).toBeHidden(STEP);
  await expect(page.getByText('1 employee skipped')).toBeVisible(STEP);
  await expect(page.getByText(/Paula Payroll — check joining month/)).toBeVisible(STEP);

  // This month's payslips: Adam was unticked and Paula skipped, so only Mike's row is there.
  await admin.getByLabel('Payroll period').selectOption({ label: thisMonth() });
  await expect(admin.getByRole('row').filter({ hasText: 'Mike Member' })).toHaveCount(1, STEP);
  await expect(admin.getByRole('row').filter({ hasText: 'Adam Admin' })).toHaveCount(0);
  await expect(admin.getByTestId('payroll-processed-value')).not.toHaveText('0', STEP);
  await snapshot(page, 'hr-pay-admin.png', { fullPage: true });

  await admin.getByRole('tab', { name: /Approvals/ }).click();
  const row = admin.getByTestId('payroll-period-row').filter({ hasText: thisMonth() });
  await row.getByRole('button', { name: 'Approve' }).click();
  await row.getByRole('button', { name: 'Mark paid' }).click();
  await page.getByRole('button', { name: 'Confirm' }).click();
  await admin.getByRole('tab', { name: 'Periods' }).click();
  await expect(admin.getByTestId('payroll-period-row').filter({ hasText: thisMonth() })).toContainText(/paid/i, STEP);

  // A reminder leads to the workspace's payroll tab, where the period is locked and the bank advice saved.
  await control('notifications', { email: 'paula.pay@acme.test', title: 'Lock this month’s payroll', resourceType: 'hrms', link: `/organisations/${ACME}/hrms/payroll` });
  await page.getByRole('button', { name: 'Notifications' }).click();
  await page.getByText('Lock this month’s payroll').click();
  const tab = page.getByTestId('hrms-tab-payroll');
  const period = tab.getByTestId('payroll-tab-period').filter({ hasText: thisMonth() });
  await period.getByRole('button', { name: new RegExp(thisMonth()) }).click();
  await period.getByRole('button', { name: 'Lock' }).click();
  await expect(period.getByText(/^locked$/i).first()).toBeVisible(STEP);
  const advice = page.waitForEvent('download');
  await period.getByRole('button', { name: 'Bank advice' }).click();
  const file = await advice;
  expect(file.suggestedFilename()).toBe('bank-advice-pay-0a1c-dec.csv');
  await snapshot(page, 'hr-pay-tab.png', { fullPage: true });

  // Mike downloads this month's payslip from his own page.
  const mike = await (await browser.newContext()).newPage();
  await openSignIn(mike);
  await enterPassword(mike, members.member.email, members.member.password);
  await enterCode(mike, totpCode(members.member.totp));
  await expectWorkspace(mike, 'Mike Member', 'Acme Works');
  await openFromPalette(mike, 'My Payroll', /My Payroll/);
  const mine = mike.getByTestId('my-payroll-page');
  const slip = mine.getByTestId('my-payslip-row').filter({ hasText: thisMonth() });
  await expect(slip).toBeVisible(STEP);
  const pdf = mike.waitForEvent('download');
  await slip.getByRole('button', { name: 'Download' }).click();
  expect((await pdf).suggestedFilename()).toBe(`payslip-${thisMonth().toLowerCase().replace(' ', '-')}.pdf`);
  await expect(mine.getByText(`${thisMonth()} payslip downloaded.`)).toBeVisible(STEP);
  await snapshot(mike, 'hr-pay-mine.png', { fullPage: true });
});

/** Signs a control member in with the password alone and opens a view from the palette. */
async function signInTo(page: Page, email: string, name: string, view: string) {
  await openSignIn(page);
  await enterPassword(page, email, 'Test-Member-2026!');
  await expectWorkspace(page, name, 'Acme Works');
  await openFromPalette(page, view, new RegExp(`^View ${view} Open`));
}

test('an expense claim goes manager → finance → paid; an approver without the manage right sees no finance step', async ({ page, browser }) => {
  test.setTimeout(180_000);
  const password = 'Test-Member-2026!';
  const member = (email: string, firstName: string, permissions: string[]) =>
    control('members', { email, password, organisationId: ACME, employee: true, firstName, lastName: 'Tester', permissions: [...permissions, 'hrms.designation.view'] });
  await member('eve.claims@acme.test', 'Eve', ['hrms.access', 'hrms.expense.submit']);
  await member('alan.approve@acme.test', 'Alan', ['hrms.access', 'hrms.expense.view', 'hrms.expense.approve']);
  await member('fiona.finance@acme.test', 'Fiona', ['hrms.access', 'hrms.expense.view', 'hrms.expense.manage']);
  const login = await fetch(`${API_URL}/auth/login`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email: 'eve.claims@acme.test', password }) });
  const { tokens } = (await login.json()) as { tokens: { accessToken: string } };
  const filed = await fetch(`${API_URL}/hrms/expenses/claims`, {
    method: 'POST', headers: { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' },
    body: JSON.stringify({ title: 'Client dinner', amount: 2400, expenseDate: '2026-12-01', reimbursementMethod: 'manual' }),
  });
  expect(filed.status).toBe(201);

  await signInTo(page, 'alan.approve@acme.test', 'Alan Tester', 'Expenses');
  const expenses = page.getByTestId('expenses-page');
  await expenses.getByRole('tab', { name: 'Approvals' }).click();
  const row = expenses.getByTestId('expense-queue-row').filter({ hasText: 'Client dinner' });
  await expect(row).toContainText('manager review', STEP);
  await row.getByRole('button', { name: 'Approve' }).click();
  await expect(expenses.getByText('No claims awaiting approval.')).toBeVisible(STEP);

  const fiona = await (await browser.newContext()).newPage();
  await signInTo(fiona, 'fiona.finance@acme.test', 'Fiona Tester', 'Expenses');
  const desk = fiona.getByTestId('expenses-page');
  await desk.getByRole('tab', { name: 'Approvals' }).click();
  const waiting = desk.getByTestId('expense-queue-row').filter({ hasText: 'Client dinner' });
  await expect(waiting).toContainText('finance review', STEP);
  await waiting.getByRole('button', { name: 'Approve' }).click();
  await desk.getByRole('tab', { name: 'Claims' }).click();
  await desk.getByRole('row').filter({ hasText: 'Client dinner' }).click();
  const detail = desk.getByRole('complementary');
  await expect(detail.getByTestId('expense-progress')).toContainText('2/3', STEP);
  await detail.getByRole('button', { name: 'Mark paid' }).click();
  await expect(detail.getByTestId('expense-progress')).toContainText('3/3', STEP);
  await expect(desk.getByRole('group', { name: 'Reimbursed (Paid)' })).toContainText('1', STEP);
  await snapshot(fiona, 'hr-pay-expenses.png', { fullPage: true });
});
