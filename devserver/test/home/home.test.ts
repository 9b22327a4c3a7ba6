import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

describe('personal to-dos', () => {
  it('are created, completed, reopened and deleted by their owner', async () => {
    const { accessToken: token } = await sessionFor(server, 'member');
    const made = await call(server, '/todos', { method: 'POST', token, org: ACME, body: { title: '  Write the brief  ' } });
    expect(made.status).toBe(200);
    expect(made.body).toMatchObject({ title: 'Write the brief', completedAt: null, dueDate: null });
    const done = await call(server, `/todos/${made.body.id}`, { method: 'PATCH', token, org: ACME, body: { completed: true } });
    expect(done.body.completedAt).toEqual(expect.any(String));
    const reopened = await call(server, `/todos/${made.body.id}`, { method: 'PATCH', token, org: ACME, body: { completed: false } });
    expect(reopened.body.completedAt).toBeNull();
    expect((await call(server, '/todos', { token, org: ACME })).body).toHaveLength(1);
    expect((await call(server, `/todos/${made.body.id}`, { method: 'DELETE', token, org: ACME })).status).toBeLessThan(300);
    expect((await call(server, '/todos', { token, org: ACME })).body).toEqual([]);
  });

  it('belong to one member in one organisation', async () => {
    const mike = (await sessionFor(server, 'member')).accessToken;
    const mona = (await sessionFor(server, 'manager')).accessToken;
    const made = await call(server, '/todos', { method: 'POST', token: mike, org: ACME, body: { title: 'Mine' } });
    expect((await call(server, '/todos', { token: mona, org: ACME })).body).toEqual([]);
    expect((await call(server, '/todos', { token: mike, org: BOREALIS })).body).toEqual([]);
    expect((await call(server, `/todos/${made.body.id}`, { method: 'PATCH', token: mona, org: ACME, body: { completed: true } })).status).toBe(404);
    expect((await call(server, `/todos/${made.body.id}`, { method: 'DELETE', token: mona, org: ACME })).status).toBe(404);
  });

  it.each([
    ['no title', { method: 'POST', body: {} }],
    ['a blank title', { method: 'POST', body: { title: '   ' } }],
    ['a title too long', { method: 'POST', body: { title: 'x'.repeat(201) } }],
    ['a bad due date', { method: 'POST', body: { title: 'x', dueDate: 'tomorrow' } }],
  ])('refuses %s with 400 and stores nothing', async (_case, options) => {
    const { accessToken: token } = await sessionFor(server, 'member');
    expect((await call(server, '/todos', { ...options, token, org: ACME })).status).toBe(400);
    expect((await call(server, '/todos', { token, org: ACME })).body).toEqual([]);
  });

  it('refuses a completion flag that is not a boolean', async () => {
    const { accessToken: token } = await sessionFor(server, 'member');
    const made = await call(server, '/todos', { method: 'POST', token, org: ACME, body: { title: 'x' } });
    expect((await call(server, `/todos/${made.body.id}`, { method: 'PATCH', token, org: ACME, body: { completed: 'yes' } })).status).toBe(400);
  });
});

describe('attendance punches', () => {
  it('check in, take a break, check out', async () => {
    // A punch after 09:30 in the HR zone counts as late: the HR clock stands at 08:00 there.
    await call(server, '/__control/hrms/clock', { method: 'POST', body: { now: '2026-12-17T02:30:00Z', zone: 'Asia/Kolkata' } });
    const { accessToken: token } = await sessionFor(server, 'member');
    const me = await call(server, '/hrms/employees/me', { token, org: ACME });
    const inAt = await call(server, '/hrms/attendance/checkin', { method: 'POST', token, org: ACME });
    expect(inAt.body).toMatchObject({ employeeId: me.body.id, status: 'present', checkOutAt: null });
    expect((await call(server, '/hrms/attendance/checkin', { method: 'POST', token, org: ACME })).status).toBe(400);
    expect((await call(server, '/hrms/attendance/presence', { method: 'POST', token, org: ACME, body: { status: 'lunch' } })).body.presenceStatus).toBe('lunch');
    expect((await call(server, '/hrms/attendance/presence', { method: 'POST', token, org: ACME, body: { status: 'nap' } })).status).toBe(400);
    const out = await call(server, '/hrms/attendance/checkout', { method: 'POST', token, org: ACME });
    expect(out.body).toMatchObject({ checkOutAt: expect.any(String), presenceStatus: null });
    const days = await call(server, `/hrms/attendance?employeeId=${me.body.id}&from=2026-12-17&to=2026-12-17`, { token, org: ACME });
    expect(days.body).toHaveLength(1);
  });

  it('a guest may not check in and has no employee record', async () => {
    const { accessToken: token } = await sessionFor(server, 'candidate');
    expect((await call(server, '/hrms/attendance/checkin', { method: 'POST', token, org: ACME })).status).toBe(403);
    expect((await call(server, '/hrms/employees/me', { token, org: ACME })).status).toBe(404);
  });
});

describe('dashboard fixtures', () => {
  it.each([
    '/hrms/overview', '/hrms/analytics', '/hrms/employees', '/hrms/employees/birthdays?days=7', '/hrms/attendance/corrections?status=pending',
    '/hrms/leave/balances', '/hrms/leave/requests', '/hrms/performance/cycles', '/hrms/performance/reviews', '/hrms/payroll/periods',
    '/hrms/onboarding', '/hrms/offboarding', '/interview/overview', '/interview/jobs', '/interview/sessions?upcoming=true',
    '/interview/evaluations/pending', `/organisations/${ACME}/tickets`, `/organisations/${ACME}/assets`, '/meetings', '/time-entries', '/ai/actions/pending',
  ])('%s answers the organisation’s members and refuses others with 403', async (path) => {
    const { accessToken } = await sessionFor(server, 'owner');
    const answer = await call(server, path, { token: accessToken, org: ACME });
    expect(answer.status).toBe(200);
    const outsider = (await sessionFor(server, 'borealis')).accessToken;
    expect((await call(server, path, { token: outsider, org: ACME })).status).toBe(403);
  });

  it('the daily brief is a fenced JSON text of sections', async () => {
    const { accessToken } = await sessionFor(server, 'member');
    const answer = await call(server, '/ai/daily-digest', { method: 'POST', token: accessToken, org: ACME, body: { hours: 24 } });
    expect(answer.body.raw).toMatch(/^```json\n\{"sections":/);
  });

  it('audit events need admin.audit.view', async () => {
    const admin = (await sessionFor(server, 'admin')).accessToken;
    const member = (await sessionFor(server, 'member')).accessToken;
    expect((await call(server, '/audit/events?take=50', { token: admin, org: ACME })).body.length).toBeGreaterThan(0);
    expect((await call(server, '/audit/events?take=50', { token: member, org: ACME })).status).toBe(403);
  });

  it('leave requests filter by status and the caller’s own', async () => {
    const { accessToken: token, userId } = await sessionFor(server, 'owner');
    const pending = await call(server, '/hrms/leave/requests?status=manager_approved', { token, org: ACME });
    expect(pending.body.map((r: { status: string }) => r.status)).toEqual(['manager_approved']);
    const mine = await call(server, '/hrms/leave/requests?mine=true', { token, org: ACME });
    expect(mine.body.length).toBeGreaterThan(0);
    expect(mine.body.every((r: { employeeId: string }) => r.employeeId.endsWith(`-${userId}`))).toBe(true);
  });
});
