import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { checkConditions, holds } from '../../src/hrms/ops/conditions.ts';
import { ACME, PEOPLE, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const token = async (p: Person) => (await sessionFor(server, p)).accessToken;
const send = (method: string, path: string, t: string, body?: unknown) => call(server, path, { method, token: t, org: ACME, body });

describe('conditions', () => {
  const facts = { entity: { amount: 60000, tags: ['travel', 'urgent'], meta: { city: 'Pune' }, note: 'Team Offsite' } };
  it.each([
    ['gt above', { path: 'entity.amount', op: 'gt', value: 50000 }, true],
    ['gt at the bound', { path: 'entity.amount', op: 'gt', value: 60000 }, false],
    ['gte at the bound', { path: 'entity.amount', op: 'gte', value: 60000 }, true],
    ['lt', { path: 'entity.amount', op: 'lt', value: 50000 }, false],
    ['eq across number and text', { path: 'entity.amount', op: 'eq', value: '60000' }, true],
    ['neq', { path: 'entity.meta.city', op: 'neq', value: 'Delhi' }, true],
    ['nested eq', { path: 'entity.meta.city', op: 'eq', value: 'Pune' }, true],
    ['in', { path: 'entity.meta.city', op: 'in', value: ['Pune', 'Goa'] }, true],
    ['nin', { path: 'entity.meta.city', op: 'nin', value: ['Pune'] }, false],
    ['array contains', { path: 'entity.tags', op: 'contains', value: 'urgent' }, true],
    ['text contains, any case', { path: 'entity.note', op: 'contains', value: 'offsite' }, true],
    ['array index', { path: 'entity.tags.0', op: 'eq', value: 'travel' }, true],
    ['missing path never compares', { path: 'entity.cost', op: 'lt', value: 1 }, false],
    ['missing path exists: false', { path: 'entity.cost', op: 'exists', value: false }, true],
    ['path through a number', { path: 'entity.amount.x', op: 'exists' }, false],
    ['__proto__ is not followed', { path: 'entity.__proto__', op: 'exists' }, false],
    ['inherited properties are not read', { path: 'entity.toString', op: 'exists' }, false],
    ['unknown operator never holds', { path: 'entity.amount', op: 'regex', value: '.*' }, false],
  ])('%s', (_name, condition, expected) => {
    expect(holds(condition, facts)).toBe(expected);
  });

  it('saving refuses unknown operators, forbidden names and lists that are not lists', () => {
    expect(checkConditions([{ path: 'entity.amount', op: 'gt', value: 1 }])).toEqual([{ path: 'entity.amount', op: 'gt', value: 1 }]);
    expect(checkConditions([{ path: 'entity.amount', op: 'matches', value: 1 }])).toMatch(/unknown operator "matches"/);
    expect(checkConditions([{ path: 'entity.__proto__.polluted', op: 'eq', value: 1 }])).toMatch(/invalid path/);
    expect(checkConditions([{ path: 'constructor', op: 'exists' }])).toMatch(/invalid path/);
    expect(checkConditions([{ path: 'x', op: 'in', value: 1 }])).toMatch(/list of values/);
    expect(checkConditions({ path: 'x' })).toMatch(/must be a list/);
  });
});

describe('approvals', () => {
  const CLAIM = { title: 'Conference', amount: 60000, expenseDate: '2026-12-01', reimbursementMethod: 'manual' };
  /** The person whose employee record is the member's manager. */
  function managerOfMike(): Person {
    const store = server.app.store;
    const mike = store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === ACME && String(r.workEmail).startsWith('mike.member@'))!;
    const boss = store.hrmsRecords.get(String(mike.managerEmployeeId))!;
    const email = store.users.get(String(boss.userId))!.email;
    return (Object.keys(PEOPLE) as Person[]).find((p) => PEOPLE[p].email === email)!;
  }

  it('a claim above the threshold runs through both steps; others may not decide, and a step is decided once', async () => {
    const admin = await token('admin');
    const mike = await token('member');
    const made = await send('POST', '/hrms/approvals/workflows', admin, {
      name: 'Large claims', entityType: 'expense_claim', conditions: [{ path: 'entity.amount', op: 'gt', value: 50000 }],
      steps: [{ label: 'Manager', approverKind: 'manager' }, { label: 'Finance', approverKind: 'role', approverRef: 'Administrator' }],
    });
    expect(made.status).toBe(201);
    await send('POST', '/hrms/expenses/claims', mike, { ...CLAIM, amount: 100 });
    const claim = await send('POST', '/hrms/expenses/claims', mike, CLAIM);
    const all = await send('GET', '/hrms/approvals/instances', admin);
    expect(all.body).toHaveLength(1);
    const [instance] = all.body;
    expect(instance).toMatchObject({ entityType: 'expense_claim', entityId: claim.body.id, status: 'pending', currentStep: 0, requesterEmployee: { firstName: 'Mike' } });

    const first = await token(managerOfMike());
    expect((await send('GET', '/hrms/approvals/inbox', first)).body.map((i: { id: string }) => i.id)).toEqual([instance.id]);
    expect((await send('GET', '/hrms/approvals/inbox', admin)).body).toEqual([]);
    expect((await send('POST', `/hrms/approvals/instances/${instance.id}/decide`, mike, { decision: 'approve' })).status).toBe(403);
    expect((await send('POST', `/hrms/approvals/instances/${instance.id}/decide`, admin, { decision: 'approve' })).body.code).toBe('NOT_APPROVER');

    const moved = await send('POST', `/hrms/approvals/instances/${instance.id}/decide`, first, { decision: 'approve', note: 'Fine by me' });
    expect(moved.body).toMatchObject({ status: 'pending', currentStep: 1, actions: [{ stepOrder: 0, decision: 'approve', note: 'Fine by me' }] });
    expect((await send('POST', `/hrms/approvals/instances/${instance.id}/decide`, first, { decision: 'approve' })).status).toBe(403);
    expect((await send('GET', '/hrms/approvals/inbox', admin)).body).toHaveLength(1);

    const done = await send('POST', `/hrms/approvals/instances/${instance.id}/decide`, admin, { decision: 'approve' });
    expect(done.body).toMatchObject({ status: 'approved', currentStep: 1 });
    expect(done.body.decidedAt).toEqual(expect.any(String));
    expect((await send('POST', `/hrms/approvals/instances/${instance.id}/decide`, admin, { decision: 'reject' })).status).toBe(409);
    expect(server.app.store.hrmsRecords.get(claim.body.id)!.status).toBe('approved');
  });

  it('a workflow needs steps and known operators; a change keeps what it does not carry and [] clears the conditions', async () => {
    const admin = await token('admin');
    const base = { name: 'Leave', entityType: 'leave_request', steps: [{ label: 'Manager', approverKind: 'manager' }] };
    expect((await send('POST', '/hrms/approvals/workflows', admin, { ...base, steps: [] })).body.code).toBe('NO_STEPS');
    expect((await send('POST', '/hrms/approvals/workflows', admin, { ...base, conditions: [{ path: 'entity.days', op: 'like', value: 1 }] })).status).toBe(400);
    expect((await send('GET', '/hrms/approvals/workflows', admin)).body).toEqual([]);
    const made = await send('POST', '/hrms/approvals/workflows', admin, { ...base, conditions: [{ path: 'entity.days', op: 'gt', value: 3 }] });
    const path = `/hrms/approvals/workflows/${made.body.id}`;
    expect((await send('PATCH', path, admin, { steps: [] })).status).toBe(400);
    expect((await send('PATCH', path, admin, { isActive: false })).body).toMatchObject({ isActive: false, conditions: [{ op: 'gt' }], steps: [{ label: 'Manager' }] });
    expect((await send('PATCH', path, admin, { name: 'Long leave' })).body.conditions).toHaveLength(1);
    expect((await send('PATCH', path, admin, { conditions: [] })).body.conditions).toEqual([]);
    expect((await send('PATCH', path, admin, { entityType: 'expense_claim' })).status).toBe(400);
  });

  it('a workflow with pending requests is not deleted', async () => {
    const admin = await token('admin');
    const made = await send('POST', '/hrms/approvals/workflows', admin, { name: 'All claims', entityType: 'expense_claim', steps: [{ label: 'Finance', approverKind: 'role', approverRef: 'Administrator' }] });
    await send('POST', '/hrms/expenses/claims', await token('member'), CLAIM);
    expect((await send('GET', '/hrms/approvals/workflows', admin)).body[0]._count).toEqual({ instances: 1 });
    expect((await send('DELETE', `/hrms/approvals/workflows/${made.body.id}`, admin)).body.code).toBe('WORKFLOW_IN_USE');
  });

  it('a leave request runs through its workflow: the decision approves it and spends its days; a cancelled one closes its approval', async () => {
    const admin = await token('admin');
    const mike = await token('member');
    expect((await send('POST', '/hrms/approvals/workflows', admin, { name: 'Leave', entityType: 'leave_request', steps: [{ label: 'HR', approverKind: 'role', approverRef: 'Administrator' }] })).status).toBe(201);
    const remaining = async () => (await send('GET', '/hrms/leave/balances', mike)).body.find((b: { leaveTypeId: string }) => b.leaveTypeId === 'lt-0a1c-0').remaining;
    const before = await remaining();
    const leave = await send('POST', '/hrms/leave/requests', mike, { leaveTypeId: 'lt-0a1c-0', startDate: '2027-01-04', endDate: '2027-01-05' });
    expect(leave.status).toBe(201);
    const [instance] = (await send('GET', '/hrms/approvals/inbox', admin)).body;
    expect(instance).toMatchObject({ entityType: 'leave_request', entityId: leave.body.id, status: 'pending' });
    expect((await send('POST', `/hrms/approvals/instances/${instance.id}/decide`, admin, { decision: 'approve' })).body.status).toBe('approved');
    const decided = (await send('GET', '/hrms/leave/requests', mike)).body.find((r: { id: string }) => r.id === leave.body.id);
    expect(decided).toMatchObject({ status: 'approved', approvalInstanceId: instance.id });
    expect(await remaining()).toBe(before - 2);

    const other = await send('POST', '/hrms/leave/requests', mike, { leaveTypeId: 'lt-0a1c-0', startDate: '2027-02-01', endDate: '2027-02-01' });
    expect((await send('GET', '/hrms/approvals/inbox', admin)).body).toHaveLength(1);
    expect((await send('POST', `/hrms/leave/requests/${other.body.id}/cancel`, mike, {})).status).toBe(200);
    expect((await send('GET', '/hrms/approvals/inbox', admin)).body).toEqual([]);
    const closed = (await send('GET', '/hrms/approvals/instances', admin)).body.find((i: { entityId: string }) => i.entityId === other.body.id);
    expect(closed.status).toBe('cancelled');
  });
});

describe('relations cases', () => {
  it('an anonymous concern names its reporter to no one else, and HR-only comments stay with HR', async () => {
    const mike = await token('member');
    const admin = await token('admin');
    const filed = await send('POST', '/hrms/hr-cases', mike, { type: 'grievance', subject: 'Harassment', description: 'In the canteen', isAnonymous: true });
    expect(filed.status).toBe(201);
    expect(filed.body).toMatchObject({ status: 'open', priority: 'medium', isAnonymous: true, reporter: { firstName: 'Mike' } });
    expect(filed.body.caseRef).toMatch(/^ER-\d{4}-0001$/);
    const path = `/hrms/hr-cases/${filed.body.id}`;

    await send('POST', `${path}/comments`, mike, { body: 'It happened again', visibility: 'internal' });
    await send('POST', `${path}/comments`, admin, { body: 'Interview the witnesses' });
    await send('POST', `${path}/comments`, admin, { body: 'We are looking into it', visibility: 'shared' });

    const asHr = (await send('GET', path, admin)).body;
    expect(asHr.reporter).toBeUndefined();
    expect(asHr.employee).toBeNull();
    expect(JSON.stringify(asHr)).not.toMatch(/Mike/);
    expect(asHr.comments.map((c: { visibility: string; author: { firstName: string } }) => [c.visibility, c.author.firstName])).toEqual([['shared', 'Anonymous'], ['internal', 'Adam'], ['shared', 'Adam']]);
    const listed = (await send('GET', '/hrms/hr-cases', admin)).body.find((c: { id: string }) => c.id === filed.body.id);
    expect(listed).toMatchObject({ _count: { comments: 3 } });
    expect(listed.reporter).toBeUndefined();

    const asReporter = (await send('GET', path, mike)).body;
    expect(asReporter.reporter).toMatchObject({ firstName: 'Mike' });
    expect(asReporter.comments.map((c: { body: string }) => c.body)).toEqual(['It happened again', 'We are looking into it']);
  });

  it('a case moves among the working states, resolves with a warning and closes; moves out of turn and bad input are refused', async () => {
    const mike = await token('member');
    const admin = await token('admin');
    expect((await send('POST', '/hrms/hr-cases', mike, { subject: '  ', description: 'x' })).body.code).toBe('VALIDATION_FAILED');
    expect((await send('POST', '/hrms/hr-cases', mike, { subject: 'a', description: 'x', priority: 'critical' })).status).toBe(400);
    expect((await send('GET', '/hrms/hr-cases', admin)).body).toEqual([]);
    const filed = await send('POST', '/hrms/hr-cases', mike, { subject: 'Overtime', description: 'Unpaid' });
    expect(filed.body).toMatchObject({ type: 'general', reporter: { firstName: 'Mike' }, employee: { firstName: 'Mike' } });
    const path = `/hrms/hr-cases/${filed.body.id}`;
    expect((await send('PATCH', `${path}/status`, admin, { status: 'resolved' })).status).toBe(400);
    expect((await send('PATCH', `${path}/status`, admin, { status: 'action_required' })).body.status).toBe('action_required');
    expect((await send('POST', `${path}/resolve`, admin, { outcome: 'warning_issued', summary: 'Manager warned' })).status).toBe(400);
    const resolved = await send('POST', `${path}/resolve`, admin, { outcome: 'warning_issued', summary: 'Manager warned', warning: { severity: 'written', reason: 'Unpaid overtime' } });
    expect(resolved.body).toMatchObject({ status: 'resolved', resolution: { outcome: 'warning_issued', warning: { severity: 'written' } } });
    expect((await send('PATCH', `${path}/status`, admin, { status: 'open' })).status).toBe(409);
    expect((await send('POST', `${path}/close`, admin)).body.status).toBe('closed');
    expect((await send('POST', `${path}/close`, admin)).status).toBe(409);
  });
});
