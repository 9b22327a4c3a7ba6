import { expect, test, type Page } from '@playwright/test';
import { API_URL, control, resetServer } from './server';
import { enterPassword, openSignIn } from './signin_steps';
import { snapshot } from './shots';
import { openFromPalette } from './palette_steps';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';
const ZONE = 'Asia/Kolkata';

// The browser lives in India and the server's HR clock keeps the same zone, so a punch lands on the day the member sees.
test.use({ timezoneId: ZONE });
test.beforeEach(resetServer);
// Eight workers share a loaded machine in CI: every journey and step gets room.
test.setTimeout(180_000);

async function memberWith(email: string, permissions: string[], firstName: string) {
  const password = 'Test-Member-2026!';
  await control('members', { email, password, organisationId: ACME, permissions, employee: true, firstName, lastName: 'Tester' });
  return { email, password };
}

async function apiAs(email: string, password: string) {
  const login = await fetch(`${API_URL}/auth/login`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email, password }) });
  const { tokens } = (await login.json()) as { tokens: { accessToken: string } };
  return async <T = Record<string, unknown>>(path: string, body?: unknown): Promise<T> => {
    const res = await fetch(`${API_URL}${path}`, {
      method: body === undefined ? 'GET' : 'POST',
      headers: { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
    return (await res.json()) as T;
  };
}

/** Sets the server's HR clock and the page's clock to the same instant. */
async function clockAt(page: Page, instant: string) {
  await control('hrms/clock', { now: instant, zone: ZONE });
  await page.clock.setFixedTime(new Date(instant));
}

async function signIn(page: Page, who: { email: string; password: string }, name: string) {
  await openSignIn(page);
  await enterPassword(page, who.email, who.password);
  await expect(page.getByTestId('workspace-member')).toHaveText(name, { timeout: 45_000 });
  await expect(page.getByTestId('workspace-organisation')).toHaveText('Acme Works', { timeout: 30_000 });
}

const PUNCHER = ['hrms.access', 'hrms.attendance.view', 'hrms.attendance.checkin', 'hrms.attendance.checkout'];

test('an employee punches in, takes lunch, punches out and reads the day', async ({ page }) => {
  const pia = await memberWith('pia.punch@acme.test', PUNCHER, 'Pia');
  await clockAt(page, '2026-12-16T03:30:00Z'); // 09:00 in India
  await signIn(page, pia, 'Pia Tester');
  await openFromPalette(page, 'My Attendance');
  const card = page.getByTestId('punch-card');
  await expect(card.getByText('Not punched in yet')).toBeVisible({ timeout: 30_000 });
  await card.getByRole('button', { name: 'Punch In' }).click();
  await expect(card.getByText('Punch In at 09:00')).toBeVisible({ timeout: 20_000 });

  await clockAt(page, '2026-12-16T07:30:00Z'); // 13:00
  await card.getByRole('button', { name: 'Lunch' }).click();
  await expect(card.getByRole('button', { name: 'Lunch' })).toHaveAttribute('aria-pressed', 'true', { timeout: 20_000 });
  await clockAt(page, '2026-12-16T08:00:00Z'); // 13:30
  await card.getByRole('button', { name: 'Lunch' }).click();
  await expect(card.getByRole('button', { name: 'Lunch' })).toHaveAttribute('aria-pressed', 'false', { timeout: 20_000 });
  await expect(page.getByTestId('production')).toHaveText('Production : 04:00:00', { timeout: 20_000 });

  await clockAt(page, '2026-12-16T13:00:00Z'); // 18:30
  await card.getByRole('button', { name: 'Punch Out' }).click();
  await expect(page.getByTestId('production')).toHaveText('Production : 9.00 hrs', { timeout: 20_000 });
  await expect(card.getByRole('button', { name: 'Punch In' })).toBeDisabled();
  const day = page.getByTestId('day-breakdown');
  await expect(day).toContainText('Total Working hours09h 30m');
  await expect(day).toContainText('Productive Hours09h 00m');
  await expect(day).toContainText('Break hours00h 30m');
  await expect(page.getByTestId('attendance-row').first().getByTestId('production-chip')).toHaveText('9.00 Hrs');
  await snapshot(page, 'hr-time-my-attendance.png', { fullPage: true });
});

test('an employee asks to correct yesterday, and HR approves it', async ({ page }) => {
  const ravi = await memberWith('ravi.late@acme.test', PUNCHER, 'Ravi');
  const hr = await memberWith('hema.hr@acme.test', ['hrms.access', 'hrms.attendance.manage', 'hrms.attendance.approve'], 'Hema');
  const asRavi = await apiAs(ravi.email, ravi.password);
  await control('hrms/clock', { now: '2026-12-15T05:00:00Z', zone: ZONE }); // 10:30 on the 15th
  await asRavi('/hrms/attendance/checkin', {});
  await clockAt(page, '2026-12-16T04:00:00Z');
  await signIn(page, ravi, 'Ravi Tester');
  await openFromPalette(page, 'My Attendance');
  const row = page.getByTestId('attendance-row').filter({ hasText: '2026-12-15' });
  await expect(row.getByRole('cell').nth(1)).toHaveText('10:30', { timeout: 30_000 });
  await row.getByRole('button', { name: 'Request correction' }).click();
  const dialog = page.getByRole('dialog', { name: 'Request attendance correction' });
  await dialog.getByLabel('Requested check-in').fill('09:00');
  await dialog.getByLabel('Requested check-out').fill('18:00');
  await expect(dialog.getByRole('button', { name: 'Submit' })).toBeDisabled();
  await dialog.getByLabel('Reason *').fill('The gate reader was down');
  await dialog.getByRole('button', { name: 'Submit' }).click();
  await expect(dialog).toBeHidden({ timeout: 20_000 });

  const asHema = await apiAs(hr.email, hr.password);
  const corrections = await asHema<Array<{ id: string; employeeName: string; date: string; requestedCheckInAt: string }>>('/hrms/attendance/corrections?status=pending');
  const pending = corrections.find((c) => c.employeeName === 'Ravi Tester');
  expect(pending).toMatchObject({ date: '2026-12-15', requestedCheckInAt: '2026-12-15T09:00:00' });
  await asHema(`/hrms/attendance/corrections/${pending!.id}/approve`, {});
  // Choosing another range reads the records again.
  await page.getByLabel('Sort By : ').selectOption({ label: 'Last 30 days' });
  await expect(row.getByRole('cell').nth(1)).toHaveText('09:00', { timeout: 30_000 });
  await expect(row.getByTestId('production-chip')).toHaveText('9.00 Hrs');
});

test('an employee applies for leave, another member approves it and it shows on the calendar', async ({ page }) => {
  const lea = await memberWith('lea.leave@acme.test', ['hrms.access', 'hrms.leave.view', 'hrms.leave.apply'], 'Lea');
  const boss = await memberWith('bo.boss@acme.test', ['hrms.access', 'hrms.leave.manage', 'hrms.leave.approve', 'hrms.leave.reject'], 'Bo');
  await clockAt(page, '2026-12-16T04:00:00Z');
  await signIn(page, lea, 'Lea Tester');
  await openFromPalette(page, 'My Leaves');
  await expect(page.getByRole('heading', { name: 'My Leaves' })).toBeVisible({ timeout: 30_000 });
  await page.getByRole('button', { name: 'Apply Leave' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'Apply for leave' });
  await dialog.getByLabel('Leave type *').selectOption({ label: 'Annual leave' });
  await dialog.getByLabel('From *').fill('2026-12-22');
  await dialog.getByLabel('To *').fill('2026-12-21');
  await expect(dialog.getByText('End date must be on or after the start date.')).toBeVisible();
  await expect(dialog.getByRole('button', { name: 'Submit' })).toBeDisabled();
  await dialog.getByLabel('To *').fill('2026-12-24');
  await expect(dialog.getByText('3 days requested.')).toBeVisible();
  await dialog.getByRole('button', { name: 'Submit' }).click();
  await expect(dialog).toBeHidden({ timeout: 20_000 });
  const calendar = page.getByTestId('leave-calendar');
  await expect(calendar.getByRole('gridcell', { name: '2026-12-23' })).toHaveAttribute('data-mark', 'pending', { timeout: 20_000 });

  const asBo = await apiAs(boss.email, boss.password);
  const requests = await asBo<Array<{ id: string; employeeName: string }>>('/hrms/leave/requests?status=pending');
  const request = requests.find((r) => r.employeeName === 'Lea Tester');
  await asBo(`/hrms/leave/requests/${request!.id}/approve`, {});
  await expect(calendar.getByRole('gridcell', { name: '2026-12-23' })).toHaveAttribute('data-mark', 'approved', { timeout: 30_000 });
  await expect(page.getByTestId('upcoming-leaves').getByTestId('hrms-leave-status')).toHaveText('approved');
  await snapshot(page, 'hr-time-my-leaves.png', { fullPage: true });
});
