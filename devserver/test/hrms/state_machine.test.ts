import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import { openSession } from '../../src/auth/sessions.ts';
import { ACME, call, memberSocket, nextEvent, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
const sockets: Socket[] = [];
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());
afterEach(() => {
  for (const s of sockets.splice(0)) s.close();
});

const tokenOf = async (person: Person) => (await sessionFor(server, person)).accessToken;
const LEAVE = { leaveTypeId: 'lt-0a1c-0', startDate: '2027-01-04', endDate: '2027-01-05', days: 2 };

/** A member with exactly these rights (and an employee record), signed in. */
async function memberWith(permissions: string[], employee = true): Promise<string> {
  const made = await call(server, '/__control/members', {
    method: 'POST', body: { email: `t${permissions.length}${employee}@acme.test`, password: 'Test-Member-2026!', organisationId: ACME, permissions, employee },
  });
  expect(made.status).toBe(201);
  const user = server.app.store.users.get(made.body.userId)!;
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken;
}

describe('status moves', () => {
  it('a decision stamps the record, and a second one on the decided record is refused with the reason', async () => {
    const mike = await tokenOf('member');
    const mona = await tokenOf('manager');
    const filed = await call(server, '/hrms/leave/requests', { method: 'POST', token: mike, org: ACME, body: LEAVE });
    expect(filed.body).toMatchObject({ status: 'pending' });
    const approved = await call(server, `/hrms/leave/requests/${filed.body.id}/approve`, { method: 'POST', token: mona, org: ACME, body: { reviewNote: 'Enjoy' } });
    expect(approved.body).toMatchObject({ status: 'approved', reviewNote: 'Enjoy', reviewedAt: expect.any(String) });
    const again = await call(server, `/hrms/leave/requests/${filed.body.id}/reject`, { method: 'POST', token: mona, org: ACME, body: {} });
    expect(again.status).toBe(409);
    expect(again.body.message).toBe('Cannot reject a record that is approved');
    const cancel = await call(server, `/hrms/leave/requests/${filed.body.id}/cancel`, { method: 'POST', token: mike, org: ACME, body: {} });
    expect(cancel.status).toBe(409);
  });

  it('only the filer cancels: another approver may not', async () => {
    const mike = await tokenOf('member');
    const filed = await call(server, '/hrms/leave/requests', { method: 'POST', token: mike, org: ACME, body: LEAVE });
    const byMona = await call(server, `/hrms/leave/requests/${filed.body.id}/cancel`, { method: 'POST', token: await tokenOf('manager'), org: ACME, body: {} });
    expect(byMona.status).toBe(403);
    const byMike = await call(server, `/hrms/leave/requests/${filed.body.id}/cancel`, { method: 'POST', token: mike, org: ACME, body: {} });
    expect(byMike.body).toMatchObject({ status: 'cancelled', cancelledAt: expect.any(String) });
  });

  it('a holder of the approving right decides their own leave, but not their own attendance correction', async () => {
    const token = await memberWith(['hrms.leave.apply', 'hrms.leave.approve', 'hrms.attendance.checkin', 'hrms.attendance.approve']);
    const leave = await call(server, '/hrms/leave/requests', { method: 'POST', token, org: ACME, body: LEAVE });
    expect((await call(server, `/hrms/leave/requests/${leave.body.id}/approve`, { method: 'POST', token, org: ACME, body: {} })).body.status).toBe('approved');
    const day = await call(server, '/hrms/attendance/checkin', { method: 'POST', token, org: ACME });
    const correction = await call(server, '/hrms/attendance/corrections', { method: 'POST', token, org: ACME, body: { attendanceId: day.body.id, reason: 'Left at six' } });
    const own = await call(server, `/hrms/attendance/corrections/${correction.body.id}/approve`, { method: 'POST', token, org: ACME, body: {} });
    expect(own.status).toBe(403);
    expect(own.body.message).toBe('You cannot decide your own request');
  });

  it.each([
    ['an action the family lacks', 'POST', 'promote', {}, 404],
    ['a review without an outcome', 'POST', 'review', { action: 'maybe' }, 400],
  ])('refuses %s', async (_case, method, action, body, status) => {
    const owner = await tokenOf('owner');
    const filed = await call(server, '/hrms/timesheets', { method: 'POST', token: owner, org: ACME, body: { weekStart: '2026-12-14' } });
    const answer = await call(server, `/hrms/timesheets/${filed.body.id}/${action}`, { method, token: owner, org: ACME, body });
    expect(answer.status).toBe(status);
    expect(server.app.store.hrmsRecords.get(filed.body.id)!.status).toBe('draft');
  });

  it('a reviewed timesheet goes submitted → approved with the outcome the body names', async () => {
    const owner = await tokenOf('owner');
    const mike = await tokenOf('member');
    const sheet = await call(server, '/hrms/timesheets', { method: 'POST', token: mike, org: ACME, body: { weekStart: '2026-12-14' } });
    await call(server, `/hrms/timesheets/${sheet.body.id}/submit`, { method: 'POST', token: mike, org: ACME, body: {} });
    const reviewed = await call(server, `/hrms/timesheets/${sheet.body.id}/review`, { method: 'POST', token: owner, org: ACME, body: { action: 'approved', reviewNote: '' } });
    expect(reviewed.body).toMatchObject({ status: 'approved', submittedAt: expect.any(String), reviewedAt: expect.any(String) });
  });
});

describe('records', () => {
  it('every change tells the organisation with sync {tag "hrms.<family>", resourceId}', async () => {
    const { socket } = await memberSocket(server, 'member', sockets);
    const owner = await tokenOf('owner');
    const next = nextEvent(socket, 'sync');
    const made = await call(server, '/hrms/departments', { method: 'POST', token: owner, org: ACME, body: { name: 'Legal' } });
    expect(await next).toEqual({ tag: 'hrms.departments', resourceId: made.body.id });
    const moved = nextEvent(socket, 'sync');
    await call(server, '/hrms/payroll/periods/pay-0a1c-dec/process', { method: 'POST', token: owner, org: ACME, body: {} });
    expect(await moved).toEqual({ tag: 'hrms.payroll-periods', resourceId: 'pay-0a1c-dec' });
  });

  it.each([
    ['an array body', ['x']],
    ['a missing name', {}],
    ['a blank name', { name: '   ' }],
    ['a name too long', { name: 'x'.repeat(5001) }],
  ])('refuses %s with 400 and stores nothing', async (_case, body) => {
    const owner = await tokenOf('owner');
    const before = (await call(server, '/hrms/departments', { token: owner, org: ACME })).body.length;
    const answer = await call(server, '/hrms/departments', { method: 'POST', token: owner, org: ACME, body });
    expect(answer.status).toBe(400);
    expect((await call(server, '/hrms/departments', { token: owner, org: ACME })).body).toHaveLength(before);
  });

  it('a provider secret is kept but never answered, listed or sent in a sync', async () => {
    const { socket } = await memberSocket(server, 'admin', sockets);
    const owner = await tokenOf('owner');
    const next = nextEvent(socket, 'sync');
    const made = await call(server, '/hrms/integrations', { method: 'POST', token: owner, org: ACME, body: { provider: 'peoplehub', apiKey: 'sk-live-123', clientSecret: 'cs-9' } });
    expect(JSON.stringify(made.body)).not.toMatch(/sk-live|cs-9/);
    expect(JSON.stringify((await call(server, '/hrms/integrations', { token: owner, org: ACME })).body)).not.toMatch(/sk-live|cs-9/);
    expect(JSON.stringify(await next)).not.toMatch(/sk-live|cs-9/);
    expect(server.app.store.hrmsRecords.get(made.body.id)!.apiKey).toBe('sk-live-123');
  });

  it('the own record answers 404 to a member without one and the record to one with one', async () => {
    expect((await call(server, '/hrms/employees/me', { token: await memberWith(['hrms.access'], false), org: ACME })).status).toBe(404);
    expect((await call(server, '/hrms/employees/me', { token: await memberWith(['hrms.leave.apply']), org: ACME })).body).toMatchObject({ firstName: 'Test' });
  });

  it('a member with only the right to apply files for themselves and sees only their own requests', async () => {
    const token = await memberWith(['hrms.leave.apply']);
    const filed = await call(server, '/hrms/leave/requests', { method: 'POST', token, org: ACME, body: { ...LEAVE, employeeId: 'someone-else' } });
    const mine = await call(server, '/hrms/leave/requests', { token, org: ACME });
    expect(mine.body.map((r: { id: string }) => r.id)).toEqual([filed.body.id]);
    expect(filed.body.employeeId).not.toBe('someone-else');
  });
});

describe('HR test controls', () => {
  it('the clock and zone set the stamps and the day', async () => {
    const set = await call(server, '/__control/hrms/clock', { method: 'POST', body: { now: '2026-03-08T06:30:00Z', zone: 'America/New_York' } });
    expect(set.body).toEqual({ now: '2026-03-08T06:30:00.000Z', zone: 'America/New_York' });
    const made = await call(server, '/hrms/departments', { method: 'POST', token: await tokenOf('owner'), org: ACME, body: { name: 'Legal' } });
    expect(made.body.createdAt).toBe('2026-03-08T06:30:00.000Z');
    expect((await call(server, '/__control/hrms/clock', { method: 'POST', body: { zone: 'Mars/Olympus' } })).status).toBe(400);
  });

  it('scan outcomes, provider answers and job steps are set and refused when malformed', async () => {
    expect((await call(server, '/__control/hrms/scan', { method: 'POST', body: { outcome: 'infected' } })).status).toBe(200);
    expect((await call(server, '/__control/hrms/scan', { method: 'POST', body: { outcome: 'maybe' } })).status).toBe(400);
    expect((await call(server, '/__control/hrms/providers/peoplehub', { method: 'POST', body: { employees: [] } })).status).toBeLessThan(300);
    expect((await call(server, '/__control/hrms/jobs/step', { method: 'POST', body: {} })).status).toBe(404);
    expect((await call(server, '/__control/hrms/outbox')).body).toEqual([]);
  });
});
