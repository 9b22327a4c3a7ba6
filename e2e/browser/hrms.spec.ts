import { expect, test, type Page } from '@playwright/test';
import { API_URL, control, members, resetServer, totpCode } from './server';
import { enterCode, enterPassword, expectWorkspace, openSignIn } from './signin_steps';
import { snapshot } from './shots';
import { openFromPalette } from './palette_steps';

const ACME = '0a1c0000-0000-4000-8000-00000000ac3e';

test.beforeEach(resetServer);

/** A member of Acme Works with exactly these rights and an employee record; signs in with the password alone. */
async function memberWith(email: string, permissions: string[], firstName = 'Lea'): Promise<{ email: string; password: string; userId: string }> {
  const password = 'Test-Member-2026!';
  const made = (await control('members', { email, password, organisationId: ACME, permissions, employee: true, firstName, lastName: 'Tester' })) as { userId: string };
  return { email, password, userId: made.userId };
}

/** The REST calls another member makes from elsewhere. */
async function apiAs(email: string, password: string) {
  const login = await fetch(`${API_URL}/auth/login`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ email, password }) });
  const { tokens } = (await login.json()) as { tokens: { accessToken: string } };
  return async (path: string, body?: unknown) => {
    const res = await fetch(`${API_URL}${path}`, {
      method: body === undefined ? 'GET' : 'POST',
      headers: { authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': ACME, 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
    return res.json();
  };
}

async function signInMike(page: Page) {
  await openSignIn(page);
  await enterPassword(page, members.member.email, members.member.password);
  await enterCode(page, totpCode(members.member.totp));
  await expectWorkspace(page, 'Mike Member', 'Acme Works');
}

/** Files a leave request for Mike from another member's session; answers its id. */
async function leaveForMike(call: Awaited<ReturnType<typeof apiAs>>, startDate: string): Promise<string> {
  const mike = ((await call('/hrms/employees')) as Array<{ id: string; workEmail: string }>).find((e) => e.workEmail === members.member.email)!;
  const made = (await call('/hrms/leave/requests', { employeeId: mike.id, leaveTypeId: 'lt-0a1c-0', leaveTypeName: 'Annual leave', startDate, endDate: startDate, days: 1 })) as { id: string };
  return made.id;
}

test('a member holding only the right to apply for leave lands on "HR Overview"', async ({ page }) => {
  const lea = await memberWith('lea.leave@acme.test', ['hrms.leave.apply']);
  await openSignIn(page);
  await enterPassword(page, lea.email, lea.password);
  await expectWorkspace(page, 'Lea Tester', 'Acme Works');
  await openFromPalette(page, 'HRMS', /HRMS/);
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'hrms');
  await expect(page.getByRole('heading', { level: 1, name: 'HR Overview' })).toBeVisible();
  await snapshot(page, 'hrms-overview.png');
});

test("another member's change refreshes an open list", async ({ page }) => {
  const hr = await memberWith('hana.hr@acme.test', ['hrms.leave.manage', 'hrms.leave.approve', 'hrms.employee.view'], 'Hana');
  const asHana = await apiAs(hr.email, hr.password);
  await signInMike(page);
  await openFromPalette(page, 'My Leaves', /My Leaves/);
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'my-leaves');
  await page.getByRole('tab', { name: 'My Requests' }).click();
  const rows = page.getByTestId('hrms-leave-row');
  const row = rows.filter({ hasText: '2027-02-15' });
  await expect(row).toHaveCount(0);
  const id = await leaveForMike(asHana, '2027-02-15');
  await expect(row).toHaveCount(1, { timeout: 30_000 });
  await expect(row.getByTestId('hrms-leave-status')).toHaveText('pending');
  await asHana(`/hrms/leave/requests/${id}/approve`, {});
  await expect(row.getByTestId('hrms-leave-status')).toHaveText('approved', { timeout: 30_000 });
  await snapshot(page, 'hrms-my-leaves.png');
});

test('after an organisation switch no row of the first organisation shows', async ({ page }) => {
  const hr = await memberWith('hana.hr@acme.test', ['hrms.leave.manage', 'hrms.employee.view'], 'Hana');
  await leaveForMike(await apiAs(hr.email, hr.password), '2027-03-01');
  await signInMike(page);
  await openFromPalette(page, 'My Leaves', /My Leaves/);
  await page.getByRole('tab', { name: 'My Requests' }).click();
  const acmeRow = page.getByTestId('hrms-leave-row').filter({ hasText: '2027-03-01' });
  await expect(acmeRow).toHaveCount(1);
  await page.getByRole('button', { name: 'User menu' }).click();
  await page.getByRole('menuitem', { name: 'Borealis Labs' }).click();
  await expect(page.getByTestId('workspace-organisation')).toHaveText('Borealis Labs');
  // the switch goes home; the same list opened again shows the second organisation's rows only
  await openFromPalette(page, 'My Leaves', /My Leaves/);
  await expect(page.getByTestId('page-host')).toHaveAttribute('data-view', 'my-leaves');
  await page.getByRole('tab', { name: 'My Requests' }).click();
  await expect(page.getByTestId('hrms-leave-list').or(page.getByText('No leave requests yet'))).toBeVisible();
  await expect(acmeRow).toHaveCount(0);
});
