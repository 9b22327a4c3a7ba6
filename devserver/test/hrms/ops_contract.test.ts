import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { startApproval } from '../../src/hrms/ops/approvals.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

/**
 * Who may call which relations and approval route: every route against every role. "ok" is any
 * 2xx. Removing any access check of the cases, workflows or instances turns a cell red.
 */
let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

type Outcome = 'ok' | 403 | 404;
type Role = 'owner' | 'admin' | 'manager' | 'member' | 'guest' | 'outsider';
const ROLES: Role[] = ['owner', 'admin', 'manager', 'member', 'guest', 'outsider'];
const HR_ONLY: Record<Role, Outcome> = { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403 };
const ANY_EMPLOYEE: Record<Role, Outcome> = { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403 };
/** A record of the member's: HR and the member reach it, the manager does not see it. */
const MEMBERS_OWN: Record<Role, Outcome> = { owner: 'ok', admin: 'ok', manager: 404, member: 'ok', guest: 403, outsider: 403 };

const at = () => new Date().toISOString();
const employeeOf = (email: string) => {
  const user = server.app.store.users.byEmail(email)!;
  return server.app.store.hrmsRecords.find((r) => r.family === 'employees' && r.userId === user.id && r.organisationId === ACME)!.id;
};
const mike = () => employeeOf('mike.member@acme.test');

/** A case the member raised about themselves. */
function memberCase(): string {
  return server.app.store.hrmsRecords.insert({
    organisationId: ACME, family: 'hr-cases', caseRef: 'ER-2026-0001', type: 'grievance', subject: 'Noise', description: 'Too loud', priority: 'medium',
    status: 'open', isAnonymous: false, reporterEmployeeId: mike(), employeeId: mike(), comments: [], createdAt: at(), updatedAt: at(),
  }).id;
}

function workflow(steps: unknown[] = [{ id: 'step-1', label: 'Admin', approverKind: 'role', approverRef: 'Administrator' }]): string {
  return server.app.store.hrmsRecords.insert({ organisationId: ACME, family: 'approval-workflows', name: 'Claims', entityType: 'expense_claim', isActive: true, conditions: [], steps, createdAt: at(), updatedAt: at() }).id;
}

/** A pending request of the member awaiting an administrator. */
function memberInstance(): string {
  workflow();
  return startApproval(server.app, ACME, 'expense_claim', { id: 'claim-x', amount: 10 }, mike(), { title: 'Taxi' })!.id;
}

function rule(): string {
  return server.app.store.hrmsRecords.insert({ organisationId: ACME, family: 'automation-rules', name: 'R', eventType: 'zentrova-one.hrms.leave.requested', conditions: [], actions: [], isActive: true, createdAt: at(), updatedAt: at() }).id;
}

/** An asset of the organisation, free unless a holder is named. */
function asset(holder?: string): string {
  const userId = holder ? server.app.store.users.byEmail(holder)!.id : null;
  const assignment = userId ? { assigneeUserId: userId, assignedAt: at(), expectedReturnDate: null, notes: null } : null;
  return server.app.store.hrmsRecords.insert({
    organisationId: ACME, family: 'assets', name: 'Laptop', status: userId ? 'assigned' : 'available', currentAssignment: assignment,
    assignments: assignment ? [{ id: 'as-1', ...assignment, returnedAt: null, returnCondition: null }] : [], maintenance: [], events: [], createdAt: at(), updatedAt: at(),
  }).id;
}
const assets = (rest = '') => `/organisations/${ACME}/assets${rest}`;
const userOf = (email: string) => server.app.store.users.byEmail(email)!.id;
function scheduledMaintenance(): string {
  const id = asset();
  server.app.store.hrmsRecords.update(id, { status: 'maintenance', maintenance: [{ id: `m-${id}`, type: 'service', description: null, cost: null, scheduledAt: null, status: 'scheduled', createdAt: at() }] });
  return `m-${id}`;
}
/** A ticket the member raised for the organisation administrators, whose role the administrator holds. */
function memberTicket(): string {
  const admin = server.app.store.memberships.of(ACME, userOf('adam.admin@acme.test'))!;
  server.app.store.memberships.update(admin.id, { roleId: 'role-org_admin' });
  return server.app.store.tickets.insert({
    organisationId: ACME, raisedBy: userOf('mike.member@acme.test'), subject: 'VPN', description: 'Drops', category: 'Technical issue', priority: 'high',
    assigneeRoleId: 'role-org_admin', attachments: [], status: 'new', createdAt: at(),
  }).id;
}
/** Asset changes: the administrators hold every asset right; nobody else holds one. */
const ASSET_RIGHT: Record<Role, Outcome> = HR_ONLY;

const ROUTES: Array<[string, string, () => string, unknown, Record<Role, Outcome>]> = [
  ['list cases', 'GET', () => '/hrms/hr-cases', undefined, ANY_EMPLOYEE],
  ['read the member’s case', 'GET', () => `/hrms/hr-cases/${memberCase()}`, undefined, MEMBERS_OWN],
  ['raise a concern', 'POST', () => '/hrms/hr-cases', { subject: 'Desk', description: 'Broken chair' }, ANY_EMPLOYEE],
  ['raise a case about another employee', 'POST', () => '/hrms/hr-cases', () => ({ subject: 'Conduct', description: 'Rude', employeeId: mike() }), { ...HR_ONLY, member: 'ok' }],
  ['comment on the member’s case', 'POST', () => `/hrms/hr-cases/${memberCase()}/comments`, { body: 'Any news?' }, MEMBERS_OWN],
  ['move a case on', 'PATCH', () => `/hrms/hr-cases/${memberCase()}/status`, { status: 'under_investigation' }, HR_ONLY],
  ['assign a case', 'PATCH', () => `/hrms/hr-cases/${memberCase()}/assignee`, () => ({ assigneeEmployeeId: mike() }), HR_ONLY],
  ['resolve a case', 'POST', () => `/hrms/hr-cases/${memberCase()}/resolve`, { outcome: 'upheld', summary: 'Moved desks' }, HR_ONLY],
  ['close a case', 'POST', () => `/hrms/hr-cases/${memberCase()}/close`, {}, HR_ONLY],
  ['list workflows', 'GET', () => '/hrms/approvals/workflows', undefined, HR_ONLY],
  ['create a workflow', 'POST', () => '/hrms/approvals/workflows', { name: 'Leave', entityType: 'leave_request', steps: [{ label: 'Manager', approverKind: 'manager' }] }, HR_ONLY],
  ['edit a workflow', 'PATCH', () => `/hrms/approvals/workflows/${workflow()}`, { isActive: false }, HR_ONLY],
  ['delete a workflow', 'DELETE', () => `/hrms/approvals/workflows/${workflow()}`, undefined, HR_ONLY],
  ['read the inbox', 'GET', () => '/hrms/approvals/inbox', undefined, ANY_EMPLOYEE],
  ['list instances', 'GET', () => '/hrms/approvals/instances', undefined, ANY_EMPLOYEE],
  ['read the member’s instance', 'GET', () => `/hrms/approvals/instances/${memberInstance()}`, undefined, MEMBERS_OWN],
  // Only a holder of the step's role decides; the requester never decides their own request.
  ['list automation rules', 'GET', () => '/hrms/automation/rules', undefined, HR_ONLY],
  ['create an automation rule', 'POST', () => '/hrms/automation/rules', { name: 'Welcome', eventType: 'zentrova-one.hrms.employee.created', actions: [{ type: 'notify', recipient: 'actor', title: 'Hi' }] }, HR_ONLY],
  ['switch an automation rule off', 'PATCH', () => `/hrms/automation/rules/${rule()}`, { isActive: false }, HR_ONLY],
  ['delete an automation rule', 'DELETE', () => `/hrms/automation/rules/${rule()}`, undefined, HR_ONLY],
  ['list automation runs', 'GET', () => '/hrms/automation/runs', undefined, HR_ONLY],
  ['list assets (an employee reads those they hold)', 'GET', () => assets(), undefined, ANY_EMPLOYEE],
  ['read an asset nobody holds', 'GET', () => assets(`/${asset()}`), undefined, { ...ASSET_RIGHT, manager: 404, member: 404 }],
  ['read the asset the member holds', 'GET', () => assets(`/${asset('mike.member@acme.test')}`), undefined, MEMBERS_OWN],
  ['add an asset', 'POST', () => assets(), { name: 'Monitor' }, ASSET_RIGHT],
  ['edit an asset', 'PATCH', () => assets(`/${asset()}`), { vendor: 'Dell' }, ASSET_RIGHT],
  ['delete an asset', 'DELETE', () => assets(`/${asset()}`), undefined, ASSET_RIGHT],
  ['assign an asset', 'POST', () => assets(`/${asset()}/assign`), () => ({ userId: userOf('mike.member@acme.test') }), ASSET_RIGHT],
  ['transfer an asset', 'POST', () => assets(`/${asset('mike.member@acme.test')}/transfer`), () => ({ userId: userOf('mona.manager@acme.test') }), ASSET_RIGHT],
  ['return an asset (not even its holder)', 'POST', () => assets(`/${asset('mike.member@acme.test')}/return`), {}, ASSET_RIGHT],
  ['schedule maintenance', 'POST', () => assets(`/${asset()}/maintenance`), { type: 'service' }, ASSET_RIGHT],
  ['complete maintenance', 'POST', () => assets(`/maintenance/${scheduledMaintenance()}/complete`), undefined, ASSET_RIGHT],
  ['list tickets', 'GET', () => `/organisations/${ACME}/tickets`, undefined, { ...ANY_EMPLOYEE, guest: 'ok' }],
  // The super administrator and the holders of the ticket's role move it; its requester only reads it.
  ['change a ticket’s status', 'PATCH', () => `/organisations/${ACME}/tickets/${memberTicket()}`, { status: 'open' }, { owner: 'ok', admin: 'ok', manager: 404, member: 403, guest: 404, outsider: 403 }],
  ['decide the member’s instance', 'POST', () => `/hrms/approvals/instances/${memberInstance()}/decide`, { decision: 'approve' }, { owner: 403, admin: 'ok', manager: 404, member: 403, guest: 403, outsider: 403 }],
];

async function tokenOf(role: Role): Promise<string> {
  return (await sessionFor(server, role === 'outsider' ? 'borealis' : role)).accessToken;
}

const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));

it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
  const token = await tokenOf(role);
  const answer = await call(server, path(), { method, token, org: ACME, body: typeof body === 'function' ? body() : body });
  if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
  else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
});
