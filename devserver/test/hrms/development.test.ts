import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { openSession } from '../../src/auth/sessions.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

type Role = 'owner' | 'admin' | 'manager' | 'member' | 'guest' | 'outsider' | 'viewer';
type Outcome = 'ok' | 403 | 404;
const ROLES: Role[] = ['owner', 'admin', 'manager', 'member', 'guest', 'outsider', 'viewer'];

const userId = (email: string) => server.app.store.users.byEmail(email)!.id;
const employeeOf = (email: string) => server.app.store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === ACME && r.userId === userId(email))!.id;
const mike = () => employeeOf('mike.member@acme.test');
const mona = () => employeeOf('mona.manager@acme.test');
const vera = () => employeeOf('vera.viewer@acme.test');
const at = () => new Date().toISOString();

function insert(family: string, fields: Record<string, unknown>): string {
  return server.app.store.hrmsRecords.insert({ organisationId: ACME, family, createdAt: at(), updatedAt: at(), ...fields }).id;
}
const oneOnOne = (manager: string, report: string) => insert('one-on-ones', {
  managerEmployeeId: manager, employeeId: report, scheduledAt: '2027-01-04T10:00:00.000Z', durationMinutes: 30, recurrence: 'none', status: 'scheduled',
  summary: null, meetingId: null, meetingLink: null,
  agendaItems: [{ id: 'agenda-t1', text: 'Roadmap', isDone: false }],
  actionItems: [{ id: 'action-t1', text: 'Write it up', assigneeEmployeeId: report, dueDate: null, status: 'open', externalTodoId: null }], notes: [],
});
/** Mona's one-on-one with Mike: the viewer is no party to it. */
const monaMike = () => oneOnOne(mona(), mike());
/** Mona's one-on-one with the viewer: the viewer is its report. */
const monaVera = () => oneOnOne(mona(), vera());

const HR: Record<Role, Outcome> = { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 };
const VIEWERS: Record<Role, Outcome> = { ...HR, viewer: 'ok' };

/**
 * Who may call which feedback and one-on-one route. "viewer" holds the two view rights (and HR
 * access) with an employee record, and not the scheduling right. A cell turns red when any access
 * check of the two families is removed.
 */
const ROUTES: Array<[string, string, () => string, unknown, Record<Role, Outcome>]> = [
  ['list feedback', 'GET', () => '/hrms/feedback', undefined, VIEWERS],
  ['give feedback', 'POST', () => '/hrms/feedback', () => ({ employeeId: mike(), kind: 'praise', visibility: 'public', isAnonymous: false, message: 'Thanks' }), VIEWERS],
  ['list one-on-ones', 'GET', () => '/hrms/one-on-ones', undefined, VIEWERS],
  ['schedule a one-on-one', 'POST', () => '/hrms/one-on-ones', () => ({ employeeId: mike(), scheduledAt: '2027-01-05T09:00:00.000Z', durationMinutes: 30, recurrence: 'weekly' }), HR],
  ['reschedule another’s one-on-one', 'PATCH', () => `/hrms/one-on-ones/${monaMike()}`, { scheduledAt: '2027-01-06T09:00:00.000Z', durationMinutes: 45 }, { ...HR, viewer: 404 }],
  ['reschedule one’s own as the report', 'PATCH', () => `/hrms/one-on-ones/${monaVera()}`, { scheduledAt: '2027-01-06T09:00:00.000Z', durationMinutes: 45 }, HR],
  ['cancel one’s own as the report', 'POST', () => `/hrms/one-on-ones/${monaVera()}/cancel`, undefined, HR],
  ['complete one’s own as the report', 'POST', () => `/hrms/one-on-ones/${monaVera()}/complete`, {}, HR],
  ['add an agenda item to another’s', 'POST', () => `/hrms/one-on-ones/${monaMike()}/agenda-items`, { text: 'Hiring' }, { ...HR, viewer: 404 }],
  ['add an agenda item to one’s own', 'POST', () => `/hrms/one-on-ones/${monaVera()}/agenda-items`, { text: 'Hiring' }, VIEWERS],
  ['tick an agenda item of another’s', 'PATCH', () => (monaMike(), '/hrms/one-on-ones/agenda-items/agenda-t1'), { isDone: true }, { ...HR, viewer: 404 }],
  ['tick an agenda item of one’s own', 'PATCH', () => (monaVera(), '/hrms/one-on-ones/agenda-items/agenda-t1'), { isDone: true }, VIEWERS],
  ['add an action item to another’s', 'POST', () => `/hrms/one-on-ones/${monaMike()}/action-items`, () => ({ text: 'Docs', assigneeEmployeeId: mike() }), { ...HR, viewer: 404 }],
  ['add an action item to one’s own', 'POST', () => `/hrms/one-on-ones/${monaVera()}/action-items`, () => ({ text: 'Docs', assigneeEmployeeId: vera() }), VIEWERS],
  ['finish an action item of another’s', 'PATCH', () => (monaMike(), '/hrms/one-on-ones/action-items/action-t1'), { status: 'done' }, { ...HR, viewer: 404 }],
  ['finish an action item of one’s own', 'PATCH', () => (monaVera(), '/hrms/one-on-ones/action-items/action-t1'), { status: 'done' }, VIEWERS],
  ['add a note to another’s', 'POST', () => `/hrms/one-on-ones/${monaMike()}/notes`, { text: 'Went well', visibility: 'shared' }, { ...HR, viewer: 404 }],
  ['add a note to one’s own', 'POST', () => `/hrms/one-on-ones/${monaVera()}/notes`, { text: 'Went well', visibility: 'shared' }, VIEWERS],
];

async function signIn(email: string): Promise<string> {
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, server.app.store.users.byEmail(email)!)).accessToken;
}
async function addVera(): Promise<string> {
  await call(server, '/__control/members', {
    method: 'POST', body: { email: 'vera.viewer@acme.test', password: 'Viewer-Only-2026!', organisationId: ACME, permissions: ['hrms.access', 'hrms.feedback.view', 'hrms.oneonone.view'], employee: true },
  });
  return signIn('vera.viewer@acme.test');
}
async function tokenOf(role: Role): Promise<string> {
  if (role === 'outsider') return (await sessionFor(server, 'borealis')).accessToken;
  if (role === 'viewer') return addVera();
  return (await sessionFor(server, role)).accessToken;
}

describe('who may call which feedback and one-on-one route', () => {
  const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));
  it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
    const token = await tokenOf(role);
    if (role !== 'viewer') await addVera();
    const answer = await call(server, path(), { method, token, org: ACME, body: typeof body === 'function' ? body() : body });
    if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
    else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
  });
});

const send = (token: string, method: string, path: string, body?: unknown) => call(server, path, { method, token, org: ACME, body });
const owner = async () => (await sessionFor(server, 'owner')).accessToken;

describe('feedback', () => {
  it('anonymous feedback names its author to the author only; a recognition is never anonymous', async () => {
    const vToken = await addVera();
    const given = await send(vToken, 'POST', '/hrms/feedback', { employeeId: mike(), kind: 'constructive', visibility: 'public', isAnonymous: true, message: ' Shorter stand-ups ' });
    expect(given.status).toBe(201);
    expect(given.body).toMatchObject({ isAnonymous: true, message: 'Shorter stand-ups', authorEmployeeId: vera(), author: { id: vera(), firstName: 'Test' } });
    const named = await send(vToken, 'POST', '/hrms/feedback', { employeeId: mike(), kind: 'praise', visibility: 'public', isAnonymous: true, message: 'Great demo' });
    expect(named.body).toMatchObject({ isAnonymous: false, author: { id: vera() } });
    // The owner (who reads every feedback) sees no author on the anonymous one, not even an id.
    const seen = (await send(await owner(), 'GET', '/hrms/feedback')).body as Array<Record<string, unknown>>;
    const anonymous = seen.find((f) => f.id === given.body.id)!;
    expect(anonymous).not.toHaveProperty('author');
    expect(anonymous).not.toHaveProperty('authorEmployeeId');
    expect(JSON.stringify(anonymous)).not.toContain(vera());
    expect(seen.find((f) => f.id === named.body.id)).toMatchObject({ author: { id: vera() } });
  });

  it('private feedback reaches its recipient and author; managers-only feedback the recipient’s manager', async () => {
    const vToken = await addVera();
    const recipient = mona();
    await send(vToken, 'POST', '/hrms/feedback', { employeeId: recipient, kind: 'praise', visibility: 'private', message: 'Private' });
    await send(vToken, 'POST', '/hrms/feedback', { employeeId: mike(), kind: 'praise', visibility: 'manager', message: 'For managers' });
    await send(vToken, 'POST', '/hrms/feedback', { employeeId: mike(), kind: 'praise', visibility: 'public', message: 'Public' });
    await call(server, '/__control/members', {
      method: 'POST', body: { email: 'pia.peer@acme.test', password: 'Viewer-Only-2026!', organisationId: ACME, permissions: ['hrms.access', 'hrms.feedback.view'], employee: true },
    });
    const pia = await signIn('pia.peer@acme.test');
    expect((await send(pia, 'GET', '/hrms/feedback')).body.map((f: { message: string }) => f.message)).toEqual(['Public']);
    expect((await send(vToken, 'GET', '/hrms/feedback')).body).toHaveLength(3);
    expect((await send(vToken, 'GET', `/hrms/feedback?employeeId=${mike()}&kind=praise`)).body).toHaveLength(2);
  });

  it.each([
    ['no recipient', { kind: 'praise', message: 'Hi' }, 'employeeId'],
    ['an unknown kind', { employeeId: 'MIKE', kind: 'kudos', message: 'Hi' }, 'kind'],
    ['an unknown visibility', { employeeId: 'MIKE', kind: 'praise', visibility: 'team', message: 'Hi' }, 'visibility'],
    ['a blank message', { employeeId: 'MIKE', kind: 'praise', message: '   ' }, 'message'],
    ['oneself as recipient', { employeeId: 'VERA', kind: 'praise', message: 'Me' }, 'yourself'],
  ])('refuses %s and stores nothing', async (_label, body, word) => {
    const vToken = await addVera();
    const b = JSON.parse(JSON.stringify(body).replace('MIKE', mike()).replace('VERA', vera()));
    const answer = await send(vToken, 'POST', '/hrms/feedback', b);
    expect(answer.status).toBe(400);
    expect(JSON.stringify(answer.body)).toContain(word);
    expect((await send(vToken, 'GET', '/hrms/feedback')).body).toHaveLength(0);
  });
});

describe('one-on-ones', () => {
  it('scheduling makes a meeting the report is invited to and told of; an action item becomes the assignee’s to-do', async () => {
    const token = await owner();
    const ownerEmployee = employeeOf('olivia.owner@acme.test');
    const made = await send(token, 'POST', '/hrms/one-on-ones', { employeeId: mike(), scheduledAt: '2027-01-05T09:00:00.000Z', durationMinutes: 0, recurrence: 'biweekly' });
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ managerEmployeeId: ownerEmployee, employeeId: mike(), durationMinutes: 30, status: 'scheduled', employee: { firstName: 'Mike' } });
    const meeting = server.app.store.meetings.get(made.body.meetingId)!;
    expect(meeting).toMatchObject({ scheduledAt: '2027-01-05T09:00:00.000Z', durationMinutes: 30, recurrence: 'biweekly', inviteeIds: [userId('mike.member@acme.test')] });
    expect(server.app.store.notifications.list((n) => n.userId === userId('mike.member@acme.test') && n.resourceId === meeting.id)).toHaveLength(1);

    const withItem = await send(token, 'POST', `/hrms/one-on-ones/${made.body.id}/action-items`, { text: 'Draft the plan', assigneeEmployeeId: mike(), dueDate: '2027-01-12' });
    const item = withItem.body.actionItems[0];
    expect(item).toMatchObject({ text: 'Draft the plan', assignee: { firstName: 'Mike' }, status: 'open', dueDate: '2027-01-12' });
    const mikeToken = (await sessionFor(server, 'member')).accessToken;
    const todos = (await call(server, '/todos', { token: mikeToken, org: ACME })).body as Array<{ id: string; title: string; completedAt: string | null }>;
    expect(todos.find((t) => t.id === item.externalTodoId)).toMatchObject({ title: 'Draft the plan', completedAt: null });
    await send(token, 'PATCH', `/hrms/one-on-ones/action-items/${item.id}`, { status: 'done' });
    expect(server.app.store.todos.get(item.externalTodoId)!.completedAt).not.toBeNull();
    // Someone outside the one-on-one cannot be given an action item.
    const outside = await send(token, 'POST', `/hrms/one-on-ones/${made.body.id}/action-items`, { text: 'X', assigneeEmployeeId: mona() });
    expect(outside.status).toBe(400);

    await send(token, 'POST', `/hrms/one-on-ones/${made.body.id}/cancel`);
    expect(server.app.store.meetings.get(meeting.id)!.status).toBe('ended');
    expect((await send(token, 'POST', `/hrms/one-on-ones/${made.body.id}/complete`, {})).status).toBe(409);
  });

  it('private notes reach their author only; a linked meeting takes no outside link; outside links are http(s) only', async () => {
    const vToken = await addVera();
    const id = monaVera();
    const token = await owner();
    await send(vToken, 'POST', `/hrms/one-on-ones/${id}/notes`, { text: 'Mine alone', visibility: 'private' });
    await send(vToken, 'POST', `/hrms/one-on-ones/${id}/notes`, { text: 'For both', visibility: 'shared' });
    const mine = (await send(vToken, 'GET', '/hrms/one-on-ones')).body[0];
    expect(mine.notes.map((n: { text: string }) => n.text)).toEqual(['Mine alone', 'For both']);
    expect(mine.notes[0]).toEqual({ id: expect.any(String), text: 'Mine alone', visibility: 'private', author: { firstName: 'Test' } });
    const theirs = (await send(token, 'GET', '/hrms/one-on-ones')).body.find((o: { id: string }) => o.id === id);
    expect(theirs.notes.map((n: { text: string }) => n.text)).toEqual(['For both']);

    for (const bad of ['javascript:alert(1)', 'ftp://x.test/a', 'not a link']) {
      const answer = await send(token, 'PATCH', `/hrms/one-on-ones/${id}`, { meetingLink: bad });
      expect(answer.status, bad).toBe(400);
    }
    const linked = await send(token, 'PATCH', `/hrms/one-on-ones/${id}`, { meetingLink: ' https://meet.example.test/abc ' });
    expect(linked.body).toMatchObject({ meetingLink: 'https://meet.example.test/abc', durationMinutes: 30 });
    const made = await send(token, 'POST', '/hrms/one-on-ones', { employeeId: mike(), scheduledAt: '2027-01-05T09:00:00.000Z' });
    expect((await send(token, 'PATCH', `/hrms/one-on-ones/${made.body.id}`, { meetingLink: 'https://x.test' })).status).toBe(409);
  });

  it.each([
    ['no time', { employeeId: 'MIKE' }, 'scheduledAt'],
    ['a date without a time', { employeeId: 'MIKE', scheduledAt: '2027-01-05' }, 'scheduledAt'],
    ['a negative duration', { employeeId: 'MIKE', scheduledAt: '2027-01-05T09:00:00Z', durationMinutes: -15 }, 'durationMinutes'],
    ['an unknown recurrence', { employeeId: 'MIKE', scheduledAt: '2027-01-05T09:00:00Z', recurrence: 'daily' }, 'recurrence'],
    ['the manager as report', { employeeId: 'OWNER', scheduledAt: '2027-01-05T09:00:00Z' }, 'different'],
  ])('scheduling refuses %s and stores nothing', async (_label, body, word) => {
    const token = await owner();
    const b = JSON.parse(JSON.stringify(body).replace('MIKE', mike()).replace('OWNER', employeeOf('olivia.owner@acme.test')));
    const answer = await send(token, 'POST', '/hrms/one-on-ones', b);
    expect(answer.status).toBe(400);
    expect(JSON.stringify(answer.body)).toContain(word);
    expect((await send(token, 'GET', '/hrms/one-on-ones')).body).toHaveLength(0);
  });
});
