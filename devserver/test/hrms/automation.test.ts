import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { fillPlaceholders, placeholderProblem } from '../../src/hrms/ops/automation.ts';
import { ACME, PEOPLE, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const token = async (p: Person) => (await sessionFor(server, p)).accessToken;
const userId = (p: Person) => server.app.store.users.byEmail(PEOPLE[p].email)!.id;
const send = (method: string, path: string, t: string, body?: unknown) => call(server, path, { method, token: t, org: ACME, body });
const RULE = {
  name: 'Long leave', eventType: 'zentrova-one.hrms.leave.requested', conditions: [{ path: 'payload.days', op: 'gte', value: 2 }],
  actions: [
    { type: 'notify', recipient: 'role', roleName: 'Administrator', title: 'Leave from {{payload.employeeName}} for {{payload.days}} days', body: 'Starts {{ payload.startDate }}{{payload}}' },
    { type: 'create_task', recipient: 'requester', title: 'Hand over before {{payload.startDate}}' },
  ],
};

describe('placeholders', () => {
  it.each([
    ['a plain value', 'Hi {{payload.name}}', 'Hi Asha'],
    ['a number, as text', '{{payload.days}} days', '2 days'],
    ['a missing path', 'x{{payload.nothing}}y', 'xy'],
    ['an object', '[{{payload}}]', '[]'],
    ['a value that looks like a placeholder stays text', '{{payload.note}}', '{{payload.secret}}'],
    ['inherited names are not read', '{{payload.toString}}|{{payload.__proto__}}', '|'],
  ])('%s', (_name, text, filled) => {
    expect(fillPlaceholders(text, { payload: { name: 'Asha', days: 2, note: '{{payload.secret}}', secret: 'hidden' } })).toBe(filled);
  });
  it('saving refuses forbidden and malformed paths', () => {
    expect(placeholderProblem('{{payload.employeeName}}')).toBeNull();
    expect(placeholderProblem('{{payload.__proto__.x}}')).toMatch(/invalid placeholder/);
    expect(placeholderProblem('{{constructor}}')).toMatch(/invalid placeholder/);
    expect(placeholderProblem('{{a b}}')).toMatch(/invalid placeholder/);
  });
});

describe('automation rules', () => {
  it('a matching leave request notifies the role with filled texts, gives the requester a task and records the run', async () => {
    const admin = await token('admin');
    const mike = await token('member');
    const made = await send('POST', '/hrms/automation/rules', admin, RULE);
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ isActive: true, _count: { runs: 0 } });
    await send('POST', '/hrms/leave/requests', mike, { leaveTypeId: 'lt-0a1c-0', startDate: '2027-03-01', endDate: '2027-03-01' });
    expect((await send('GET', '/hrms/automation/runs', admin)).body).toEqual([]);
    await send('POST', '/hrms/leave/requests', mike, { leaveTypeId: 'lt-0a1c-0', startDate: '2027-03-08', endDate: '2027-03-09' });
    const runs = (await send('GET', `/hrms/automation/runs?ruleId=${made.body.id}`, admin)).body;
    expect(runs).toMatchObject([{ status: 'succeeded', eventType: RULE.eventType }]);
    const note = server.app.store.notifications.find((n) => n.userId === userId('admin') && n.resourceId === made.body.id)!;
    expect(note).toMatchObject({ title: 'Leave from Mike Member for 2 days', body: 'Starts 2027-03-08', organisationId: ACME });
    expect(server.app.store.todos.find((t) => t.userId === userId('member') && t.title === 'Hand over before 2027-03-08')).toBeTruthy();

    expect((await send('PATCH', `/hrms/automation/rules/${made.body.id}`, admin, { isActive: false })).body.isActive).toBe(false);
    await send('POST', '/hrms/leave/requests', mike, { leaveTypeId: 'lt-0a1c-0', startDate: '2027-04-05', endDate: '2027-04-06' });
    expect((await send('GET', '/hrms/automation/rules', admin)).body[0]._count.runs).toBe(1);
  });

  it.each([
    ['no action', { ...RULE, actions: [] }, /at least one action/],
    ['an empty subject', { ...RULE, eventType: '  ' }, /eventType must be an HR event subject/],
    ['an outside subject', { ...RULE, eventType: 'other.app.event' }, /eventType must be an HR event subject/],
    ['conditions that are not a list', { ...RULE, conditions: {} }, /conditions must be a list/],
    ['an unknown operator', { ...RULE, conditions: [{ path: 'payload.days', op: 'regex', value: '.' }] }, /unknown operator/],
    ['a forbidden placeholder', { ...RULE, actions: [{ type: 'notify', recipient: 'actor', title: '{{payload.__proto__}}' }] }, /invalid placeholder/],
    ['a role recipient without a role', { ...RULE, actions: [{ type: 'notify', recipient: 'role', title: 'Hi' }] }, /needs a role name/],
    ['an employee of nowhere', { ...RULE, actions: [{ type: 'create_task', recipient: 'employee', employeeId: 'emp-none', title: 'Hi' }] }, /employee of this organisation/],
  ])('a rule with %s is refused and nothing is saved', async (_name, body, message) => {
    const admin = await token('admin');
    const answer = await send('POST', '/hrms/automation/rules', admin, body);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toMatch(message);
    expect((await send('GET', '/hrms/automation/rules', admin)).body).toEqual([]);
  });

  it('only switching on and off changes a rule; deleting it removes its runs', async () => {
    const admin = await token('admin');
    const { body } = await send('POST', '/hrms/automation/rules', admin, RULE);
    expect((await send('PATCH', `/hrms/automation/rules/${body.id}`, admin, { name: 'Renamed' })).status).toBe(400);
    expect((await send('PATCH', `/hrms/automation/rules/${body.id}`, admin, { isActive: 'no' })).status).toBe(400);
    await send('POST', '/hrms/leave/requests', await token('member'), { leaveTypeId: 'lt-0a1c-0', startDate: '2027-03-08', endDate: '2027-03-09' });
    expect((await send('DELETE', `/hrms/automation/rules/${body.id}`, admin)).status).toBe(204);
    expect((await send('GET', '/hrms/automation/runs', admin)).body).toEqual([]);
  });
});
