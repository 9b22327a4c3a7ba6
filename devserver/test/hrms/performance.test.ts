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
const adam = () => employeeOf('adam.admin@acme.test');
const CYCLE = 'cycle-0a1c-h2';
const at = () => new Date().toISOString();

function insert(family: string, fields: Record<string, unknown>): string {
  return server.app.store.hrmsRecords.insert({ organisationId: ACME, family, createdAt: at(), updatedAt: at(), ...fields }).id;
}
/** A manager review of the member by the manager (named by her employee id). */
const mikeReview = (status = 'pending', extra: Record<string, unknown> = {}) =>
  insert('performance-reviews', { cycleId: CYCLE, employeeId: mike(), type: 'manager', reviewerId: mona(), status, recommendation: null, ...extra });
/** A peer review of the member that the manager was nominated for. */
const peerForMona = () => insert('performance-reviews', { cycleId: CYCLE, employeeId: mike(), type: 'peer', reviewerEmployeeId: mona(), status: 'pending', recommendation: null });
const mikeGoal = () => insert('goals', { employeeId: mike(), kind: 'okr', title: 'Ship', progress: 0, status: 'on_track', keyResults: [{ id: 'kr-t1', title: 'Beta', targetValue: 4, currentValue: 0, unit: null, progress: 0 }] });
const mikePip = () => insert('pips', { employeeId: mike(), status: 'active', objectives: [{ title: 'Tests', dueDate: null, status: 'pending' }] });

const HR: Record<Role, Outcome> = { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403, viewer: 403 };
const VIEWERS: Record<Role, Outcome> = { ...HR, viewer: 'ok' };
const EMPLOYEES: Record<Role, Outcome> = { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 403, outsider: 403, viewer: 'ok' };

/**
 * Who may call which performance route. "viewer" holds only the view right (and HR access) within
 * their own data scope, with an employee record: every cycle, only their own reviews and goals. A cell turns red when any access check of the family is removed.
 */
const ROUTES: Array<[string, string, () => string, unknown, Record<Role, Outcome>]> = [
  ['list cycles', 'GET', () => '/hrms/performance/cycles', undefined, VIEWERS],
  ['create a cycle', 'POST', () => '/hrms/performance/cycles', { name: 'Annual 2027' }, HR],
  ['close a cycle', 'PATCH', () => `/hrms/performance/cycles/${CYCLE}`, { status: 'closed' }, HR],
  ['list reviews', 'GET', () => '/hrms/performance/reviews', undefined, EMPLOYEES],
  ['read the member’s review', 'GET', () => `/hrms/performance/reviews/${mikeReview()}`, undefined, { ...EMPLOYEES, viewer: 404 }],
  ['read another’s review', 'GET', () => `/hrms/performance/reviews/review-${adam()}`, undefined, { ...EMPLOYEES, manager: 404, member: 404, viewer: 404 }],
  ['assign a review', 'POST', () => '/hrms/performance/reviews', () => ({ cycleId: CYCLE, employeeId: mike() }), HR],
  ['submit the member’s review (the manager reviews)', 'PATCH', () => `/hrms/performance/reviews/${mikeReview()}`, { overallRating: 4 }, { ...HR, manager: 'ok', viewer: 404 }],
  ['acknowledge the member’s review', 'POST', () => `/hrms/performance/reviews/${mikeReview('submitted')}/acknowledge`, undefined, { ...HR, owner: 403, admin: 403, member: 'ok', viewer: 404 }],
  ['nominate peer reviewers', 'POST', () => '/hrms/performance/peer-requests', () => ({ employeeId: mike(), reviewerEmployeeIds: [mona()] }), HR],
  ['decline a peer review', 'POST', () => `/hrms/performance/peer-requests/${peerForMona()}/decline`, undefined, { ...HR, owner: 403, admin: 403, manager: 'ok', viewer: 404 }],
  ['recommend on a review', 'POST', () => `/hrms/performance/reviews/${mikeReview('submitted')}/recommend`, { recommendation: 'pip', objectives: [{ title: 'Tests' }] }, { ...HR, viewer: 404 }],
  ['list goals', 'GET', () => '/hrms/goals', undefined, EMPLOYEES],
  ['set one’s own goal', 'POST', () => '/hrms/goals', { kind: 'goal', title: 'Learn Rust' }, EMPLOYEES],
  ['set a goal for the administrator', 'POST', () => '/hrms/goals', () => ({ employeeId: adam(), kind: 'goal', title: 'Hire' }), HR],
  ['move the member’s goal', 'PATCH', () => `/hrms/goals/${mikeGoal()}`, { progress: 40 }, { ...HR, manager: 404, member: 'ok', viewer: 404 }],
  ['move a key result of the member’s goal', 'PATCH', () => (mikeGoal(), '/hrms/goals/key-results/kr-t1'), { currentValue: 2 }, { ...HR, manager: 404, member: 'ok', viewer: 404 }],
  ['list improvement plans', 'GET', () => '/hrms/performance/pips', undefined, EMPLOYEES],
  ['start an improvement plan', 'POST', () => '/hrms/performance/pips', () => ({ employeeId: mike(), objectives: [{ title: 'Tests' }] }), HR],
  ['edit an improvement plan', 'PATCH', () => `/hrms/performance/pips/${mikePip()}`, { objectives: [{ title: 'Docs', status: 'done' }] }, HR],
  ['close an improvement plan', 'POST', () => `/hrms/performance/pips/${mikePip()}/close`, { status: 'completed', note: 'Done' }, HR],
  ['list competencies', 'GET', () => '/hrms/competencies', undefined, VIEWERS],
  ['add a competency', 'POST', () => '/hrms/competencies', { name: 'Mentoring' }, HR],
  ['edit a competency', 'PATCH', () => '/hrms/competencies/comp-0a1c-1', { name: 'Architecture', isActive: false }, HR],
  ['list compensation revisions', 'GET', () => '/hrms/compensation/revisions', undefined, EMPLOYEES],
];

async function signIn(email: string): Promise<string> {
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, server.app.store.users.byEmail(email)!)).accessToken;
}

async function tokenOf(role: Role): Promise<string> {
  if (role === 'outsider') return (await sessionFor(server, 'borealis')).accessToken;
  if (role === 'viewer') {
    await call(server, '/__control/members', {
      method: 'POST', body: { email: 'vera.viewer@acme.test', password: 'Viewer-Only-2026!', organisationId: ACME, permissions: ['hrms.access', 'hrms.performance.view'], employee: true },
    });
    return signIn('vera.viewer@acme.test');
  }
  return (await sessionFor(server, role)).accessToken;
}

describe('who may call which performance route', () => {
  const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));
  it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
    const token = await tokenOf(role);
    const answer = await call(server, path(), { method, token, org: ACME, body: typeof body === 'function' ? body() : body });
    if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
    else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
  });
});

const as = async (role: 'owner' | 'admin' | 'manager' | 'member') => (await sessionFor(server, role)).accessToken;
const send = (token: string, method: string, path: string, body?: unknown) => call(server, path, { method, token, org: ACME, body });

describe('reviews', () => {
  it('assigned, submitted by the reviewer, acknowledged by the employee, and one increment recommended as a draft revision', async () => {
    const owner = await as('owner');
    const cycle = await send(owner, 'POST', '/hrms/performance/cycles', { name: ' Annual 2027 ', startDate: '2027-01-01', endDate: '2027-03-31' });
    expect(cycle.body).toMatchObject({ name: 'Annual 2027', status: 'draft' });
    const review = await send(owner, 'POST', '/hrms/performance/reviews', { cycleId: cycle.body.id, employeeId: mike(), reviewerId: userId('mona.manager@acme.test') });
    expect(review.body).toMatchObject({ type: 'manager', status: 'pending', cycle: { name: 'Annual 2027' }, employee: { id: mike(), firstName: 'Mike' } });
    const path = `/hrms/performance/reviews/${review.body.id}`;
    const manager = await as('manager');
    // The manager reads the reviews about her and by her, not the others'.
    const hers = (await send(manager, 'GET', '/hrms/performance/reviews')).body.map((r: { id: string }) => r.id);
    expect(hers).toEqual([`review-${mona()}`, review.body.id]);
    const submitted = await send(manager, 'PATCH', path, { overallRating: 4, ratings: { quality: 5, teamwork: 3 }, strengths: 'Calm', improvements: null, comments: '  ' });
    expect(submitted.body).toMatchObject({ status: 'submitted', overallRating: 4, ratings: { quality: 5, teamwork: 3 }, strengths: 'Calm', comments: null });
    expect((await send(manager, 'PATCH', path, { overallRating: 5 })).status).toBe(409);
    expect((await send(owner, 'POST', `${path}/acknowledge`)).status).toBe(403);
    expect((await send(await as('member'), 'POST', `${path}/acknowledge`)).body.status).toBe('acknowledged');
    const recommended = await send(owner, 'POST', `${path}/recommend`, { recommendation: 'increment', note: 'Strong year', proposedSalary: { ctc: 1_200_000, currency: 'INR' }, effectiveDate: '2027-04-01' });
    expect(recommended.body).toMatchObject({ recommendation: 'increment', status: 'acknowledged' });
    const again = await send(owner, 'POST', `${path}/recommend`, { recommendation: 'promotion', proposedSalary: { ctc: 1_500_000, currency: 'INR' } });
    expect(again.status).toBe(409);
    const revisions = (await send(owner, 'GET', `/hrms/compensation/revisions?employeeId=${mike()}`)).body;
    expect(revisions).toHaveLength(1);
    expect(revisions[0]).toMatchObject({ type: 'increment', status: 'draft', proposedSalary: { ctc: 1_200_000, currency: 'INR' }, effectiveDate: '2027-04-01', reason: 'Strong year', employee: { firstName: 'Mike' } });
    // The employee sees his own revision; the manager (no compensation right, not his) does not.
    expect((await send(await as('member'), 'GET', '/hrms/compensation/revisions')).body).toHaveLength(1);
    expect((await send(manager, 'GET', '/hrms/compensation/revisions')).body).toHaveLength(0);
  });

  it.each([
    ['the reviewer’s user id', () => userId('mona.manager@acme.test')],
    ['the reviewer’s employee id', () => mona()],
  ])('a reviewer named by %s submits; another employee may not', async (_label, reviewer) => {
    const id = mikeReview('pending', { reviewerId: reviewer() });
    expect((await send(await as('admin'), 'GET', `/hrms/performance/reviews/${id}`)).status).toBe(200);
    expect((await send(await as('member'), 'PATCH', `/hrms/performance/reviews/${id}`, { overallRating: 5 })).status).toBe(403);
    expect((await send(await as('manager'), 'PATCH', `/hrms/performance/reviews/${id}`, { overallRating: 3 })).body.status).toBe('submitted');
  });

  it.each([
    ['an overall rating of 6', { overallRating: 6 }, 'overallRating'],
    ['a rating of half a star', { ratings: { quality: 2.5 } }, 'ratings.quality'],
    ['an unknown criterion', { ratings: { charm: 5 } }, 'ratings.charm'],
    ['a text that is not text', { strengths: 5 }, 'strengths'],
  ])('a submission with %s is refused and the review stays pending', async (_label, body, field) => {
    const id = mikeReview();
    const answer = await send(await as('manager'), 'PATCH', `/hrms/performance/reviews/${id}`, body);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(field);
    expect(server.app.store.hrmsRecords.get(id)!.status).toBe('pending');
  });

  it.each([
    ['no proposed salary', { recommendation: 'increment' }],
    ['a proposed CTC of 0', { recommendation: 'promotion', proposedSalary: { ctc: 0, currency: 'INR' } }],
    ['another currency', { recommendation: 'increment', proposedSalary: { ctc: 10, currency: 'USD' } }],
    ['a plan without objectives', { recommendation: 'pip', objectives: [{ title: '  ' }] }],
    ['an unknown recommendation', { recommendation: 'bonus' }],
  ])('a recommendation with %s is refused and files nothing', async (_label, body) => {
    const id = mikeReview('submitted');
    expect((await send(await as('owner'), 'POST', `/hrms/performance/reviews/${id}/recommend`, body)).status).toBe(400);
    expect(server.app.store.hrmsRecords.get(id)!.recommendation).toBeNull();
    expect(server.app.store.hrmsRecords.list((r) => r.family === 'compensation-revisions' || r.family === 'pips')).toHaveLength(0);
  });

  it('a plan recommended starts an active improvement plan; a pending review takes none; nobody recommends on their own review', async () => {
    const owner = await as('owner');
    const id = mikeReview('submitted');
    const made = await send(owner, 'POST', `/hrms/performance/reviews/${id}/recommend`, { recommendation: 'pip', objectives: [{ title: ' Write tests ' }, { title: '' }] });
    expect(made.body.recommendation).toBe('pip');
    const plans = (await send(owner, 'GET', `/hrms/performance/pips?employeeId=${mike()}`)).body;
    expect(plans).toMatchObject([{ status: 'active', objectives: [{ title: 'Write tests', status: 'pending' }], employee: { firstName: 'Mike' } }]);
    expect((await send(owner, 'POST', `/hrms/performance/reviews/${mikeReview('pending')}/recommend`, { recommendation: 'pip', objectives: [{ title: 'X' }] })).status).toBe(409);
    const adams = insert('performance-reviews', { cycleId: CYCLE, employeeId: adam(), type: 'manager', reviewerId: null, status: 'submitted', recommendation: null });
    expect((await send(await as('admin'), 'POST', `/hrms/performance/reviews/${adams}/recommend`, { recommendation: 'increment', proposedSalary: { ctc: 5, currency: 'INR' } })).status).toBe(403);
  });

  it('nominated peers each get a pending review awaiting them, see who it is about, and may decline it', async () => {
    const owner = await as('owner');
    const made = await send(owner, 'POST', '/hrms/performance/peer-requests', { employeeId: mike(), cycleId: CYCLE, reviewerEmployeeIds: [mona(), adam(), mona()] });
    expect(made.status).toBe(201);
    expect(made.body).toHaveLength(2);
    expect(made.body[0]).toMatchObject({ type: 'peer', status: 'pending', reviewerEmployee: { id: mona() }, employee: { id: mike() } });
    expect(made.body[0]).not.toHaveProperty('reviewerEmployeeId');
    const manager = await as('manager');
    const awaiting = (await send(manager, 'GET', '/hrms/performance/reviews?pendingMyReview=true')).body;
    expect(awaiting.map((r: { id: string }) => r.id)).toEqual([made.body[0].id]);
    expect((await send(owner, 'POST', '/hrms/performance/peer-requests', { employeeId: mike(), reviewerEmployeeIds: [mike()] })).status).toBe(400);
    expect((await send(manager, 'POST', `/hrms/performance/peer-requests/${made.body[0].id}/decline`)).body.status).toBe('cancelled');
    expect((await send(manager, 'GET', '/hrms/performance/reviews?pendingMyReview=true')).body).toEqual([]);
  });
});

describe('cycles, goals, plans and competencies', () => {
  it('a cycle closes only while active, is reopened from closed, and stays archived', async () => {
    const owner = await as('owner');
    const path = `/hrms/performance/cycles/${CYCLE}`;
    expect((await send(owner, 'PATCH', path, { status: 'closed' })).body.status).toBe('closed');
    expect((await send(owner, 'PATCH', path, { status: 'closed' })).status).toBe(409);
    expect((await send(owner, 'PATCH', path, { status: 'active' })).body.status).toBe('active');
    expect((await send(owner, 'PATCH', path, { status: 'archived' })).body.status).toBe('archived');
    expect((await send(owner, 'PATCH', path, { status: 'active' })).status).toBe(409);
    expect((await send(owner, 'PATCH', path, { status: 'draft' })).status).toBe(400);
    expect((await send(owner, 'POST', '/hrms/performance/reviews', { cycleId: CYCLE, employeeId: mike() })).status).toBe(409);
    expect((await send(owner, 'POST', '/hrms/performance/cycles', { name: 'X', startDate: '2027-02-01', endDate: '2027-01-01' })).status).toBe(400);
  });

  it('a KPI and an OKR take their progress from current values, within 0–100; progress sent by hand is checked', async () => {
    const member = await as('member');
    const kpi = await send(member, 'POST', '/hrms/goals', { kind: 'kpi', title: 'Releases', metric: 'releases', targetValue: 10 });
    expect(kpi.body).toMatchObject({ employeeId: mike(), currentValue: 0, progress: 0, status: 'on_track', employee: { firstName: 'Mike' } });
    expect((await send(member, 'PATCH', `/hrms/goals/${kpi.body.id}`, { currentValue: 13 })).body.progress).toBe(100);
    expect((await send(member, 'PATCH', `/hrms/goals/${kpi.body.id}`, { progress: 130 })).status).toBe(400);
    expect((await send(member, 'PATCH', `/hrms/goals/${kpi.body.id}`, { progress: 20, status: 'at_risk' })).status).toBe(400);
    expect((await send(member, 'POST', '/hrms/goals', { kind: 'kpi', title: 'No metric', targetValue: 3 })).status).toBe(400);
    const okr = await send(member, 'POST', '/hrms/goals', { kind: 'okr', title: 'Ship v2', keyResults: [{ title: 'Beta', targetValue: 4, unit: 'release' }, { title: 'Docs' }] });
    const [beta, docs] = okr.body.keyResults;
    expect(beta).toMatchObject({ title: 'Beta', targetValue: 4, unit: 'release', currentValue: 0, progress: 0 });
    expect(docs).toMatchObject({ title: 'Docs', targetValue: null, unit: null });
    expect((await send(member, 'PATCH', `/hrms/goals/key-results/${beta.id}`, { currentValue: 2 })).body).toMatchObject({ progress: 25, keyResults: [{ progress: 50 }, { progress: 0 }] });
    expect((await send(member, 'PATCH', `/hrms/goals/key-results/${beta.id}`, { currentValue: -1 })).status).toBe(400);
  });

  it('a plan edit drops untitled objectives but needs one; a closed plan is not edited again', async () => {
    const owner = await as('owner');
    const plan = await send(owner, 'POST', '/hrms/performance/pips', { employeeId: mike(), endDate: '2027-02-01', objectives: [{ title: 'Tests' }] });
    const path = `/hrms/performance/pips/${plan.body.id}`;
    expect((await send(owner, 'POST', '/hrms/performance/pips', { employeeId: mike(), objectives: [{ title: 'Again' }] })).status).toBe(409);
    expect((await send(owner, 'PATCH', path, { objectives: [{ title: ' ' }] })).status).toBe(400);
    const edited = await send(owner, 'PATCH', path, { objectives: [{ title: 'Tests', status: 'done' }, { title: '' }, { title: 'Docs', dueDate: '2027-01-15', status: 'in_progress' }] });
    expect(edited.body.objectives).toEqual([{ title: 'Tests', dueDate: null, status: 'done' }, { title: 'Docs', dueDate: '2027-01-15', status: 'in_progress' }]);
    expect(edited.body.endDate).toBe('2027-02-01');
    expect((await send(owner, 'POST', `${path}/close`, { status: 'active' })).status).toBe(400);
    expect((await send(owner, 'POST', `${path}/close`, { status: 'terminated', note: 'No change' })).body.status).toBe('terminated');
    expect((await send(owner, 'PATCH', path, { objectives: [{ title: 'X' }] })).status).toBe(409);
  });

  it('competency names are required and unique', async () => {
    const owner = await as('owner');
    expect((await send(owner, 'POST', '/hrms/competencies', { name: ' system DESIGN ' })).status).toBe(409);
    expect((await send(owner, 'POST', '/hrms/competencies', { name: '' })).status).toBe(400);
    const edited = await send(owner, 'PATCH', '/hrms/competencies/comp-0a1c-2', { name: 'Communication', category: '', isActive: false });
    expect(edited.body).toMatchObject({ name: 'Communication', category: null, isActive: false });
  });
});
