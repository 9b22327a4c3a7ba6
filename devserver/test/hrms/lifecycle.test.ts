import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { hrmsTestState } from '../../src/hrms/records.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

type Role = 'owner' | 'admin' | 'manager' | 'member' | 'guest' | 'outsider' | 'viewer';
type Outcome = 'ok' | 403 | 404 | 409;
const ROLES: Role[] = ['owner', 'admin', 'manager', 'member', 'guest', 'outsider', 'viewer'];

const userId = (email: string) => server.app.store.users.byEmail(email)!.id;
const employeeOf = (email: string) => server.app.store.hrmsRecords.find((r) => r.family === 'employees' && r.organisationId === ACME && r.userId === userId(email))!.id;
const mike = () => employeeOf('mike.member@acme.test');

/** A case of the seed organisation made for one row; `assignee` is the user its one task answers to. */
function exitCase(employeeId: string, assignee: string | null = null): string {
  const at = new Date().toISOString();
  return server.app.store.hrmsRecords.insert({
    organisationId: ACME, family: 'offboarding', employeeId, type: 'resignation', status: 'initiated', createdAt: at, updatedAt: at,
    tasks: [{ id: 't1', title: 'Return laptop', category: 'assets', assigneeUserId: assignee, status: 'pending', completedAt: null }],
  }).id;
}

/**
 * Who may call which lifecycle route. The seed's open exit case (off-0a1c-1) is the manager's own;
 * "viewer" holds the lifecycle view rights, within their own data scope, and nothing that changes
 * them: every onboarding (a family without own records), only their own exit cases.
 */
const ROUTES: Array<[string, string, () => string, unknown, Record<Role, Outcome>]> = [
  ['list onboarding', 'GET', () => '/hrms/onboarding', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 'ok' }],
  ['list onboarding templates', 'GET', () => '/hrms/onboarding/templates', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 'ok' }],
  ['create a template', 'POST', () => '/hrms/onboarding/templates', { name: 'Sales', tasks: [{ title: 'CRM access' }] }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['edit a template', 'PATCH', () => '/hrms/onboarding/templates/onbt-0a1c-1', { name: 'Eng', tasks: [] }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['delete a template', 'DELETE', () => '/hrms/onboarding/templates/onbt-0a1c-1', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['start an onboarding', 'POST', () => '/hrms/onboarding', { candidateName: 'Ravi', startDate: '2099-01-04' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['tick an onboarding task', 'POST', () => '/hrms/onboarding/onb-0a1c-2/tasks/onb-0a1c-2-t5/complete', {}, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['cancel an onboarding', 'POST', () => '/hrms/onboarding/onb-0a1c-1/cancel', {}, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['send a welcome e-mail', 'POST', () => '/hrms/onboarding/onb-0a1c-2/welcome-email', {}, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['list offboarding cases', 'GET', () => '/hrms/offboarding', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, viewer: 'ok' }],
  ['read the manager’s exit case', 'GET', () => '/hrms/offboarding/off-0a1c-1', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 404, guest: 403, outsider: 403, viewer: 404 }],
  ['initiate an offboarding', 'POST', () => '/hrms/offboarding', () => ({ employeeId: mike(), type: 'termination' }), { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['resign', 'POST', () => '/hrms/offboarding/resign', { noticePeriodDays: 30 }, { owner: 'ok', admin: 'ok', manager: 409, member: 'ok', guest: 403, outsider: 403, viewer: 'ok' }],
  ['save exit notes', 'PATCH', () => '/hrms/offboarding/off-0a1c-1', { exitInterviewNotes: 'Calm' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['change the notice', 'PATCH', () => '/hrms/offboarding/off-0a1c-1/notice', { noticeWaived: true }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['assign the handover', 'PATCH', () => '/hrms/offboarding/off-0a1c-1/knowledge-transfer', () => ({ knowledgeTransferToId: mike(), notes: 'Runbooks' }), { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['record the exit interview', 'POST', () => '/hrms/offboarding/off-0a1c-1/exit-interview', { rating: 4, reasonCategory: 'relocation', rehireEligible: true }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['tick a task of the member’s own case', 'POST', () => `/hrms/offboarding/${exitCase(mike())}/tasks/t1/complete`, {}, { owner: 'ok', admin: 'ok', manager: 404, member: 'ok', guest: 404, outsider: 403, viewer: 404 }],
  ['tick a task assigned to the manager', 'POST', () => `/hrms/offboarding/${exitCase(mike(), userId('mona.manager@acme.test'))}/tasks/t1/complete`, {}, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 404, outsider: 403, viewer: 404 }],
  ['complete an offboarding', 'POST', () => '/hrms/offboarding/off-0a1c-1/complete', {}, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['cancel an offboarding', 'POST', () => '/hrms/offboarding/off-0a1c-1/cancel', {}, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['list probation records', 'GET', () => '/hrms/probation', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, viewer: 'ok' }],
  ['read the member’s probation (the manager reviews it)', 'GET', () => '/hrms/probation/prob-0a1c-1', undefined, { owner: 'ok', admin: 'ok', manager: 'ok', member: 404, guest: 403, outsider: 403, viewer: 404 }],
  ['start a probation', 'POST', () => '/hrms/probation', () => ({ employeeId: employeeOf('adam.admin@acme.test'), durationDays: 60 }), { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['complete a probation review', 'POST', () => '/hrms/probation/prob-0a1c-1/reviews/prob-0a1c-1-r2/complete', { rating: 4, comments: 'Good' }, { owner: 'ok', admin: 'ok', manager: 'ok', member: 404, guest: 403, outsider: 403, viewer: 404 }],
  ['decide a probation', 'POST', () => '/hrms/probation/prob-0a1c-1/decision', { decision: 'confirmed' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['list alumni', 'GET', () => '/hrms/alumni', undefined, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 'ok' }],
  ['note an alumni record', 'PATCH', () => '/hrms/alumni/alum-0a1c-1', { notes: 'Rehire after 2027' }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
  ['change rehire eligibility', 'PATCH', () => '/hrms/alumni/alum-0a1c-1', { eligibleForRehire: false }, { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 }],
];

async function tokenOf(role: Role): Promise<string> {
  if (role === 'outsider') return (await sessionFor(server, 'borealis')).accessToken;
  if (role === 'viewer') {
    const made = await call(server, '/__control/members', {
      method: 'POST',
      body: { email: 'vera.viewer@acme.test', password: 'Viewer-Only-2026!', organisationId: ACME, permissions: ['hrms.access', 'hrms.onboarding.view', 'hrms.offboarding.view', 'hrms.alumni.view'], employee: true },
    });
    const { openSession } = await import('../../src/auth/sessions.ts');
    return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, server.app.store.users.get(made.body.userId)!)).accessToken;
  }
  return (await sessionFor(server, role)).accessToken;
}

describe('who may call which lifecycle route', () => {
  const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));
  it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
    const token = await tokenOf(role);
    const answer = await call(server, path(), { method, token, org: ACME, body: typeof body === 'function' ? body() : body });
    if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
    else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
  });
});

const as = async (role: 'owner' | 'member') => (await sessionFor(server, role)).accessToken;
const send = (token: string, method: string, path: string, body?: unknown) => call(server, path, { method, token, org: ACME, body });

describe('onboarding', () => {
  it('a template with a blank task title is refused and nothing kept', async () => {
    const owner = await as('owner');
    const bad = await send(owner, 'POST', '/hrms/onboarding/templates', { name: 'Ops', tasks: [{ title: 'Badge' }, { title: '  ' }] });
    expect(bad.status).toBe(400);
    expect(bad.body.message).toContain('tasks[1].title');
    expect((await send(owner, 'GET', '/hrms/onboarding/templates')).body.map((t: { name: string }) => t.name)).toEqual(['Engineering joiner']);
  });

  it('an instance from a template dates its tasks, starts with the first tick, completes with the last and then cancels no more', async () => {
    const owner = await as('owner');
    const started = await send(owner, 'POST', '/hrms/onboarding', { candidateName: 'Ravi Iyer', candidateEmail: 'Ravi@Example.test', templateId: 'onbt-0a1c-1', startDate: '2099-03-01' });
    expect(started.status).toBe(201);
    expect(started.body).toMatchObject({ status: 'pending', sourceType: 'interview', template: { name: 'Engineering joiner' }, candidateEmail: 'ravi@example.test' });
    expect(started.body.tasks.map((t: { dueDate: string }) => t.dueDate)).toEqual(['2099-03-01', '2099-03-02', '2099-03-03']);
    const path = `/hrms/onboarding/${started.body.id}`;
    const [a, b, c] = started.body.tasks.map((t: { id: string }) => t.id);
    expect((await send(owner, 'POST', `${path}/tasks/${a}/complete`)).body.status).toBe('in_progress');
    expect((await send(owner, 'POST', `${path}/tasks/nope/complete`)).status).toBe(404);
    await send(owner, 'POST', `${path}/tasks/${b}/complete`);
    const done = await send(owner, 'POST', `${path}/tasks/${c}/complete`);
    expect(done.body).toMatchObject({ status: 'completed' });
    expect(done.body.completedAt).toBeTruthy();
    // Reopening a task of a completed instance keeps it completed.
    expect((await send(owner, 'POST', `${path}/tasks/${c}/reopen`)).body.status).toBe('completed');
    expect((await send(owner, 'POST', `${path}/cancel`)).status).toBe(409);
  });

  it.each([
    ['no start date', { candidateName: 'X' }],
    ['an impossible start date', { candidateName: 'X', startDate: '2099-02-30' }],
    ['neither employee nor candidate', { startDate: '2099-01-01' }],
    ['an employee of no one', { employeeId: 'emp-nobody', startDate: '2099-01-01' }],
    ['a template of no one', { candidateName: 'X', startDate: '2099-01-01', templateId: 'onbt-nobody' }],
  ])('starting with %s is refused and nothing kept', async (_name, body) => {
    const owner = await as('owner');
    expect((await send(owner, 'POST', '/hrms/onboarding', body)).status).toBe(400);
    expect((await send(owner, 'GET', '/hrms/onboarding')).body).toHaveLength(3);
  });

  it('an employee has one open onboarding at a time; without a template the default checklist applies', async () => {
    const owner = await as('owner');
    const first = await send(owner, 'POST', '/hrms/onboarding', { employeeId: employeeOf('adam.admin@acme.test'), startDate: '2099-01-04' });
    expect(first.body.tasks.length).toBeGreaterThan(3);
    expect(first.body.employee).toMatchObject({ firstName: 'Adam' });
    expect((await send(owner, 'POST', '/hrms/onboarding', { employeeId: employeeOf('adam.admin@acme.test'), startDate: '2099-02-04' })).status).toBe(409);
    expect((await send(owner, 'GET', '/hrms/onboarding?status=pending')).body.map((r: { id: string }) => r.id)).toContain(first.body.id);
    expect((await send(owner, 'GET', '/hrms/onboarding?status=everything')).status).toBe(400);
  });

  it.each([
    ['a new joiner at their work address', 'manual', ['mike.member@acme.test']],
    ['a rehire at their personal address', 'rehire', ['mike.home@example.test']],
  ])('the welcome e-mail reaches %s', async (_name, sourceType, emails) => {
    const owner = await as('owner');
    const store = server.app.store.hrmsRecords;
    store.update(mike(), { personalEmail: 'mike.home@example.test' });
    store.update('onb-0a1c-2', { sourceType });
    const sent = await send(owner, 'POST', '/hrms/onboarding/onb-0a1c-2/welcome-email');
    expect(sent.body).toEqual({ emails });
    expect(hrmsTestState.outbox.at(-1)?.to).toBe(emails[0]);
  });
});

describe('offboarding', () => {
  it('HR initiates once, the employee ticks their task, completing terminates them and lists them among the alumni, and the closed case changes no more', async () => {
    const owner = await as('owner');
    const member = await as('member');
    const made = await send(owner, 'POST', '/hrms/offboarding', { employeeId: mike(), type: 'termination', noticePeriodDays: 15, lastWorkingDate: '2099-01-15' });
    expect(made.body).toMatchObject({ status: 'initiated', type: 'termination', noticePeriodDays: 15, lastWorkingDate: '2099-01-15', employee: { firstName: 'Mike' } });
    expect((await send(owner, 'POST', '/hrms/offboarding', { employeeId: mike() })).status).toBe(409);
    const path = `/hrms/offboarding/${made.body.id}`;
    expect((await send(member, 'GET', '/hrms/offboarding')).body.map((c: { id: string }) => c.id)).toEqual([made.body.id]);
    expect((await send(member, 'POST', `${path}/tasks/${made.body.tasks[1].id}/complete`)).body.status).toBe('in_progress');
    await send(owner, 'POST', `${path}/exit-interview`, { rating: 2, reasonCategory: 'management', rehireEligible: false });
    expect((await send(owner, 'POST', `${path}/complete`)).body.status).toBe('completed');
    expect(server.app.store.hrmsRecords.get(mike())).toMatchObject({ status: 'terminated', terminationDate: '2099-01-15' });
    const alumni = (await send(owner, 'GET', '/hrms/alumni')).body;
    const joined = String(server.app.store.hrmsRecords.get(mike())!.joiningDate);
    expect(alumni.filter((a: { employeeId: string }) => a.employeeId === mike())).toEqual([expect.objectContaining({
      employee: { firstName: 'Mike', lastName: 'Member', workEmail: 'mike.member@acme.test', personalEmail: null }, exitDate: '2099-01-15', exitType: 'termination',
      eligibleForRehire: false, exitReason: 'management', notes: null, status: 'active', tenureDays: Math.round((Date.parse('2099-01-15') - Date.parse(joined)) / 86_400_000),
    })]);
    for (const [method, suffix, body] of [['PATCH', '/notice', { noticeWaived: true }], ['POST', '/cancel', {}], ['POST', `/tasks/${made.body.tasks[0].id}/complete`, {}]] as const) {
      expect((await send(owner, method, `${path}${suffix}`, body)).status).toBe(409);
    }
    expect((await send(owner, 'POST', '/hrms/offboarding', { employeeId: mike() })).status).toBe(409);
  });

  it('a case whose employee record is gone keeps the names it was filed with', async () => {
    const answer = await send(await as('owner'), 'GET', '/hrms/offboarding/off-0a1c-2');
    expect(answer.body.employee).toEqual({ id: null, firstName: 'Former', lastName: 'Colleague', userId: null });
  });

  it('a resignation is always for the caller’s own record, whatever the body names', async () => {
    const member = await as('member');
    const made = await send(member, 'POST', '/hrms/offboarding/resign', { employeeId: employeeOf('olivia.owner@acme.test'), reason: 'Moving', noticePeriodDays: 10 });
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ type: 'resignation', reason: 'Moving', employee: { id: mike() } });
    expect(made.body.resignationDate).toMatch(/^\d{4}-\d{2}-\d{2}$/);
  });

  it.each([
    ['an unknown type', 'POST', '', () => ({ employeeId: mike(), type: 'vanished' })],
    ['a negative notice', 'POST', '', () => ({ employeeId: mike(), noticePeriodDays: -1 })],
    ['a rating of 6', 'POST', '/off-0a1c-1/exit-interview', () => ({ rating: 6 })],
    ['an unknown reason category', 'POST', '/off-0a1c-1/exit-interview', () => ({ rating: 3, reasonCategory: 'boredom' })],
    ['a negative buyout', 'PATCH', '/off-0a1c-1/notice', () => ({ noticeBuyout: -5 })],
    ['a handover to the leaver', 'PATCH', '/off-0a1c-1/knowledge-transfer', () => ({ knowledgeTransferToId: employeeOf('mona.manager@acme.test') })],
  ])('%s is refused and nothing kept', async (_name, method, suffix, body) => {
    const owner = await as('owner');
    const before = (await send(owner, 'GET', '/hrms/offboarding')).body;
    const answer = await send(owner, method, `/hrms/offboarding${suffix}`, body());
    expect(answer.status, JSON.stringify(answer.body)).toBe(400);
    expect((await send(owner, 'GET', '/hrms/offboarding')).body).toEqual(before);
  });
});

describe('alumni', () => {
  const patch = async (body: unknown) => send(await as('owner'), 'PATCH', '/hrms/alumni/alum-0a1c-1', body);
  const record = () => server.app.store.hrmsRecords.get('alum-0a1c-1')!;

  it('HR notes a record (blank clears the note) and changes eligibility only while it is active', async () => {
    expect((await patch({ notes: '  Strong support engineer  ' })).body).toMatchObject({ notes: 'Strong support engineer', eligibleForRehire: true });
    expect((await patch({ notes: '   ' })).body.notes).toBeNull();
    expect((await patch({ eligibleForRehire: false })).body.eligibleForRehire).toBe(false);
    server.app.store.hrmsRecords.update('alum-0a1c-1', { status: 'archived' });
    expect((await patch({ eligibleForRehire: true })).status).toBe(409);
    expect(record().eligibleForRehire).toBe(false);
    expect((await patch({ notes: 'Archived with care' })).body.notes).toBe('Archived with care');
  });

  it.each([
    ['eligibility that is not a boolean', { eligibleForRehire: 'yes' }],
    ['notes that are not text', { notes: 42 }],
    ['a body with neither', { status: 'rehired' }],
  ])('%s is refused and nothing kept', async (_name, body) => {
    const before = { ...record() };
    expect((await patch(body)).status).toBe(400);
    expect(record()).toEqual(before);
  });

  it('another organisation’s record is not found', async () => {
    const alien = server.app.store.hrmsRecords.find((r) => r.family === 'alumni' && r.organisationId !== ACME)!;
    expect((await call(server, `/hrms/alumni/${alien.id}`, { method: 'PATCH', token: await as('owner'), org: ACME, body: { notes: 'x' } })).status).toBe(404);
  });
});

describe('probation', () => {
  const decide = (token: string, body: unknown) => send(token, 'POST', '/hrms/probation/prob-0a1c-1/decision', body);

  it('a period gets its review schedule, and an employee has one open period at a time', async () => {
    const owner = await as('owner');
    const adam = employeeOf('adam.admin@acme.test');
    const made = await send(owner, 'POST', '/hrms/probation', { employeeId: adam, startDate: '2099-01-01', durationDays: 45, reviewerEmployeeId: employeeOf('mona.manager@acme.test') });
    expect(made.body).toMatchObject({ status: 'active', startDate: '2099-01-01', endDate: '2099-02-15', durationDays: 45, employee: { firstName: 'Adam' } });
    expect(made.body.reviews.map((r: { kind: string; dueAt: string }) => [r.kind, r.dueAt.slice(0, 10)])).toEqual([['30-day', '2099-01-31'], ['Final', '2099-02-15']]);
    expect((await send(owner, 'POST', '/hrms/probation', { employeeId: adam })).status).toBe(409);
    expect((await send(owner, 'POST', '/hrms/probation', { employeeId: mike(), reviewerEmployeeId: mike() })).status).toBe(400);
  });

  it('an extension without days adds 30 to the current end, a second one adds to the extended end', async () => {
    const owner = await as('owner');
    const end = server.app.store.hrmsRecords.get('prob-0a1c-1')!.endDate as string;
    const plus = (d: string, n: number) => new Date(Date.parse(`${d}T00:00:00Z`) + n * 86_400_000).toISOString().slice(0, 10);
    expect((await decide(owner, { decision: 'extended' })).body).toMatchObject({ status: 'extended', extendedEndDate: plus(end, 30) });
    expect((await decide(owner, { decision: 'extended', extensionDays: 10, reason: 'More time' })).body).toMatchObject({ extendedEndDate: plus(end, 40), decision: { reason: 'More time', extensionDays: 10 } });
  });

  it('a closed record accepts neither decisions nor review completion', async () => {
    const owner = await as('owner');
    const manager = (await sessionFor(server, 'manager')).accessToken;
    expect((await decide(owner, { decision: 'confirmed' })).body.status).toBe('confirmed');
    expect(server.app.store.hrmsRecords.get(mike())!.confirmationDate).toBeTruthy();
    expect((await decide(owner, { decision: 'terminated' })).status).toBe(409);
    expect((await send(manager, 'POST', '/hrms/probation/prob-0a1c-1/reviews/prob-0a1c-1-r2/complete', { rating: 3 })).status).toBe(409);
  });

  it.each([
    ['a rating of 0', 'prob-0a1c-1-r2', { rating: 0 }, 400],
    ['a review already completed', 'prob-0a1c-1-r1', { rating: 5 }, 409],
    ['a review of no one', 'nope', { rating: 5 }, 404],
  ])('completing %s is refused and nothing kept', async (_name, reviewId, body, status) => {
    const manager = (await sessionFor(server, 'manager')).accessToken;
    const before = server.app.store.hrmsRecords.get('prob-0a1c-1')!.reviews;
    expect((await send(manager, 'POST', `/hrms/probation/prob-0a1c-1/reviews/${reviewId}/complete`, body)).status).toBe(status);
    expect(server.app.store.hrmsRecords.get('prob-0a1c-1')!.reviews).toEqual(before);
  });

  it('an unknown decision is refused', async () => {
    expect((await decide(await as('owner'), { decision: 'maybe' })).status).toBe(400);
  });
});
