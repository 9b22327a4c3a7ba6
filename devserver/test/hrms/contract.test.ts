import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

/**
 * Who may call which HR route: every route of the table against every role.
 * "ok" is any 2xx. Removing any one access check of the HR families turns a
 * cell red. The records named are the seed's (ACME's prefix "0a1c").
 */
let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

type Outcome = 'ok' | 403 | 404;
type Role = Exclude<Person, 'external' | 'candidate' | 'borealis'> | 'outsider' | 'leaveOnly';
const ROLES: Role[] = ['owner', 'admin', 'manager', 'member', 'guest', 'outsider', 'leaveOnly'];

const memberEmployee = () => {
  const mike = server.app.store.users.byEmail('mike.member@acme.test')!;
  return server.app.store.hrmsRecords.find((r) => r.family === 'employees' && r.userId === mike.id && r.organisationId === ACME)!.id;
};
const ownerId = () => server.app.store.users.byEmail('olivia.owner@acme.test')!.id;
const pendingLeave = () => server.app.store.hrmsRecords.find((r) => r.family === 'leave-requests' && r.organisationId === ACME && r.status === 'pending')!.id;

/** Files a leave request as the caller (falling back to a seeded one when the caller may not file) and answers its approval path. */
async function ownLeaveApproval(token: string): Promise<string> {
  const made = await call(server, '/hrms/leave/requests', { method: 'POST', token, org: ACME, body: { leaveTypeId: 'lt-0a1c-0', startDate: '2027-01-04', endDate: '2027-01-05', days: 2 } });
  return `/hrms/leave/requests/${made.status === 201 ? made.body.id : pendingLeave()}/approve`;
}

const ROUTES: Array<[string, string, (token: string) => string | Promise<string>, unknown, Record<Role, Outcome>]> = [
  ['list departments', 'GET', () => '/hrms/departments', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['read a department', 'GET', () => '/hrms/departments/dep-0a1c-0', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['create a department', 'POST', () => '/hrms/departments', { name: 'Legal' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['rename a department', 'PATCH', () => '/hrms/departments/dep-0a1c-0', { name: 'R&D' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['delete a department', 'DELETE', emptyDepartment, undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['list employees', 'GET', () => '/hrms/employees', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['read the own record', 'GET', () => '/hrms/employees/me', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 404, outsider: 403, leaveOnly: 'ok' }],
  ['edit an employee', 'PATCH', memberEmployee_path, { phone: '+91 98' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['list leave requests', 'GET', () => '/hrms/leave/requests', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, leaveOnly: 'ok' }],
  ['apply for leave', 'POST', () => '/hrms/leave/requests', { leaveTypeId: 'lt-0a1c-0', startDate: '2026-12-28', endDate: '2026-12-29', days: 2 }, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, leaveOnly: 'ok' }],
  ['approve a leave request', 'POST', () => `/hrms/leave/requests/${pendingLeave()}/approve`, {}, { owner: 'ok', admin: 'ok', manager: 'ok', member: 404, guest: 403, outsider: 403, leaveOnly: 404 }],
  // The seeded correction is the administrator's own: a correction may not be decided by its filer.
  ['approve one’s own leave request', 'POST', ownLeaveApproval, {}, { owner: 'ok', admin: 'ok', manager: 'ok', member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['approve an attendance correction', 'POST', () => '/hrms/attendance/corrections/corr-0a1c-00d2/approve', {}, { owner: 'ok', admin: 403, manager: 'ok', member: 404, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['list payroll periods', 'GET', () => '/hrms/payroll/periods', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['move a payroll period on', 'POST', () => '/hrms/payroll/periods/pay-0a1c-dec/process', {}, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['list locations', 'GET', () => '/hrms/locations', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['list policies', 'GET', () => '/hrms/policies', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 'ok', guest: 403, outsider: 403, leaveOnly: 403 }],
  ['publish a policy', 'POST', () => '/hrms/policies', { title: 'Travel' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['decide an encashment', 'POST', () => `/hrms/leave/encashments/${fixture('leave-encashments', { status: 'pending', employeeId: memberEmployee(), leaveTypeId: 'lt-0a1c-0', days: 1 })}/review`, { action: 'approved' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 404 }],
  ['decide a submitted timesheet', 'POST', () => `/hrms/timesheets/${fixture('timesheets', { status: 'submitted', employeeId: memberEmployee(), weekStart: '2026-12-07', lines: [] })}/review`, { action: 'approved' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 404, outsider: 403, leaveOnly: 403 }],
  ['add a line to another’s timesheet', 'POST', () => `/hrms/timesheets/${fixture('timesheets', { status: 'draft', employeeId: memberEmployee(), weekStart: '2026-12-07', lines: [] })}/lines`, { date: '2026-12-08', minutes: 60 }, { owner: 403, admin: 403, manager: 403, member: 'ok', guest: 404, outsider: 403, leaveOnly: 403 }],
  ['assign a shift', 'POST', () => `/hrms/shifts/${fixture('shifts', { name: 'Night', startTime: '22:00', endTime: '06:00', assignments: [] })}/assign`, () => ({ employeeId: memberEmployee(), effectiveFrom: '2027-01-01' }), { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['add an organisation-wide calendar event', 'POST', () => '/hrms/calendar/events', { title: 'Offsite', startAt: '2027-01-10T04:00:00Z', endAt: '2027-01-10T05:00:00Z', visibility: 'organisation' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['cancel the member’s pending leave', 'POST', () => `/hrms/leave/requests/${fixture('leave-requests', { status: 'pending', employeeId: memberEmployee(), leaveTypeId: 'lt-0a1c-0', startDate: '2027-01-04', endDate: '2027-01-04', days: 1 })}/cancel`, {}, { owner: 403, admin: 403, manager: 403, member: 'ok', guest: 403, outsider: 403, leaveOnly: 404 }],
  ['read a balance of another employee', 'GET', () => `/hrms/leave/balances?employeeId=${memberEmployee()}`, undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, leaveOnly: 'ok' }],
  ['change one’s own pay', 'PATCH', () => '/hrms/employees/me', { salary: { base: 1 } }, { owner: 403, admin: 403, manager: 403, member: 403, guest: 404, outsider: 403, leaveOnly: 403 }],
  ['list documents', 'GET', () => '/hrms/documents', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, leaveOnly: 403 }],
  ['delete a document HR filed for the member', 'DELETE', () => `/hrms/documents/${fixture('employee-documents', { employeeId: memberEmployee(), fileId: 'f-none', name: 'Contract', visibility: 'employee', uploadedBy: ownerId() })}`, undefined, { owner: 'ok', admin: 'ok', manager: 404, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['read an HR-only document of the member', 'GET', () => `/hrms/documents/${fixture('employee-documents', { employeeId: memberEmployee(), fileId: 'f-none', name: 'Review', visibility: 'hr_only', uploadedBy: ownerId() })}`, undefined, { owner: 'ok', admin: 'ok', manager: 404, member: 404, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['create an employee', 'POST', () => '/hrms/employees', { firstName: 'New', lastName: 'Hire' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['invite an employee', 'POST', () => `/hrms/employees/${noLogin()}/invite`, {}, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['import employees', 'POST', () => '/hrms/employees/import', { rows: [], invite: false, suppressLifecycleAutomation: true }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['read an employee profile', 'GET', () => `/hrms/employees/${memberEmployee()}/profile`, undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, leaveOnly: 403 }],
  ['add to an employee profile', 'POST', () => `/hrms/employees/${memberEmployee()}/family-members`, { name: 'Kid' }, { owner: 'ok', admin: 'ok', manager: 403, member: 'ok', guest: 403, outsider: 403, leaveOnly: 403 }],
  ['put statutory details', 'PUT', () => `/hrms/employees/${memberEmployee()}/statutory`, { countryCode: 'IN' }, { owner: 'ok', admin: 'ok', manager: 403, member: 'ok', guest: 403, outsider: 403, leaveOnly: 403 }],
  ['create a designation', 'POST', () => '/hrms/designations', { title: 'Chef' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['read the org chart', 'GET', () => '/hrms/org-chart', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['read the own timesheet grants', 'GET', () => '/hrms/timesheets/access-requests/mine', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 'ok', outsider: 403, leaveOnly: 403 }],
  ['log time on a day HR has not opened', 'POST', () => '/time-entries', { label: 'Audit', date: '2026-01-05', minutes: 30 }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['read the HR overview', 'GET', () => '/hrms/overview', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, leaveOnly: 'ok' }],
  ['read HR analytics', 'GET', () => '/hrms/analytics', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['drill into an analytics domain', 'GET', () => '/hrms/analytics/domain/leave?from=2026-12-01', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
  ['create a location', 'POST', () => '/hrms/locations', { name: 'Pune' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, leaveOnly: 403 }],
];

/** A department without employees (one with employees is never deleted). */
function emptyDepartment() {
  const at = new Date().toISOString();
  return `/hrms/departments/${server.app.store.hrmsRecords.insert({ organisationId: ACME, family: 'departments', name: 'Empty', createdAt: at, updatedAt: at }).id}`;
}

/** An active employee without a login. */
function noLogin() {
  const at = new Date().toISOString();
  return server.app.store.hrmsRecords.insert({ organisationId: ACME, family: 'employees', firstName: 'No', lastName: 'Login', workEmail: `no.login.${Math.random().toString(36).slice(2, 8)}@acme.test`, status: 'active', createdAt: at, updatedAt: at }).id;
}

/** A record of the seed organisation made for one row, answered by id. */
function fixture(family: string, fields: Record<string, unknown>): string {
  const at = new Date().toISOString();
  return server.app.store.hrmsRecords.insert({ organisationId: ACME, family, createdAt: at, updatedAt: at, ...fields }).id;
}

function memberEmployee_path() {
  return `/hrms/employees/${memberEmployee()}`;
}

async function tokenOf(role: Role): Promise<{ token: string; org: string }> {
  if (role === 'outsider') return { token: (await sessionFor(server, 'borealis')).accessToken, org: ACME };
  if (role === 'leaveOnly') {
    const made = await call(server, '/__control/members', {
      method: 'POST', body: { email: 'leo.leave@acme.test', password: 'Leave-Only-2026!', organisationId: ACME, permissions: ['hrms.leave.apply'], employee: true },
    });
    const user = server.app.store.users.get(made.body.userId)!;
    const { openSession } = await import('../../src/auth/sessions.ts');
    const tokens = await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user);
    return { token: tokens.accessToken, org: ACME };
  }
  return { token: (await sessionFor(server, role)).accessToken, org: ACME };
}

const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));

it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
  const { token, org } = await tokenOf(role);
  const answer = await call(server, await path(token), { method, token, org, body: typeof body === 'function' ? body() : body });
  if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
  else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
});

it("another organisation's record is not found, whatever the caller's rights", async () => {
  const { accessToken } = await sessionFor(server, 'borealis');
  const answer = await call(server, '/hrms/departments/dep-0a1c-0', { token: accessToken, org: BOREALIS });
  expect(answer.status).toBe(404);
});
