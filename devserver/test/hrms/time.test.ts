import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { openSession } from '../../src/auth/sessions.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';
import { dayCount, instantOfLocal } from '../../src/hrms/time/zone.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const tokenOf = async (person: Person) => (await sessionFor(server, person)).accessToken;
let made = 0;
/** A member with exactly these rights (and an employee record), signed in. */
async function memberWith(permissions: string[], employee = true): Promise<string> {
  const answer = await call(server, '/__control/members', {
    method: 'POST', body: { email: `time${(made += 1)}@acme.test`, password: 'Time-Member-2026!', organisationId: ACME, permissions, employee },
  });
  expect(answer.status).toBe(201);
  const user = server.app.store.users.get(answer.body.userId)!;
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken;
}
const clock = (now: string, zone = 'Asia/Kolkata') => call(server, '/__control/hrms/clock', { method: 'POST', body: { now, zone } });
const post = (token: string, path: string, body: unknown = {}) => call(server, path, { method: 'POST', token, org: ACME, body });
const get = (token: string, path: string) => call(server, path, { token, org: ACME });
const PUNCHER = ['hrms.attendance.checkin', 'hrms.attendance.checkout', 'hrms.attendance.view'];

describe('wall clocks in a zone', () => {
  it.each([
    ['2026-03-08T09:00:00', 'America/New_York', '2026-03-08T13:00:00.000Z'],
    ['2026-03-07T09:00:00', 'America/New_York', '2026-03-07T14:00:00.000Z'],
    ['2026-12-17T05:15:00', 'Asia/Kolkata', '2026-12-16T23:45:00.000Z'],
    ['2026-12-17T25:15:00', 'UTC', null],
  ])('%s in %s is %s', (text, zone, instant) => expect(instantOfLocal(text, zone)).toBe(instant));

  it.each([
    ['2026-03-27', '2026-03-30', 4],
    ['2026-12-30', '2027-01-02', 4],
    ['2026-05-05', '2026-05-05', 1],
    ['2026-05-05', '2026-05-04', 0],
  ])('%s to %s counts %i days', (from, to, days) => expect(dayCount(from, to)).toBe(days));
});

describe('punches', () => {
  it('are dated in the HR zone; breaks and worked minutes are kept', async () => {
    const token = await memberWith(PUNCHER);
    await clock('2026-12-16T23:45:00Z'); // 05:15 on the 17th in India
    const punched = await post(token, '/hrms/attendance/checkin');
    expect(punched.body).toMatchObject({ date: '2026-12-17', checkInAt: '2026-12-16T23:45:00.000Z', status: 'present' });
    await clock('2026-12-17T06:30:00Z');
    expect((await post(token, '/hrms/attendance/presence', { status: 'lunch' })).body).toMatchObject({ presenceStatus: 'lunch', breakStartedAt: '2026-12-17T06:30:00.000Z' });
    await clock('2026-12-17T07:00:00Z');
    expect((await post(token, '/hrms/attendance/presence', { status: null })).body).toMatchObject({ presenceStatus: null, breakStartedAt: null, breakMinutes: 30 });
    await clock('2026-12-17T07:10:00Z');
    await post(token, '/hrms/attendance/presence', { status: 'tea_break' });
    await clock('2026-12-17T07:25:00Z');
    const out = await post(token, '/hrms/attendance/checkout');
    // 23:45 to 07:25 is 460 minutes, less 45 of breaks (the running one ends at the punch-out).
    expect(out.body).toMatchObject({ breakMinutes: 45, workMinutes: 415, presenceStatus: null });
    expect((await post(token, '/hrms/attendance/checkin')).status).toBe(400);
    const listed = await get(token, '/hrms/attendance?from=2026-12-17&to=2026-12-17');
    expect(listed.body).toEqual([expect.objectContaining({ date: '2026-12-17', workMinutes: 415, breakMinutes: 45 })]);
  });

  it('after 09:30 in the zone a punch-in is late', async () => {
    const token = await memberWith(PUNCHER);
    await clock('2026-12-17T04:01:00Z'); // 09:31 in India
    expect((await post(token, '/hrms/attendance/checkin')).body.status).toBe('late');
  });

  it('a correction HR approves rewrites the day; bad times lose nothing', async () => {
    const token = await memberWith(PUNCHER);
    await clock('2026-12-17T04:30:00Z');
    const day = (await post(token, '/hrms/attendance/checkin')).body;
    const wrong = await post(token, '/hrms/attendance/corrections', { attendanceId: day.id, reason: 'Came early', requestedCheckInAt: '2026-12-18T09:00:00' });
    expect(wrong.status).toBe(400);
    const foreign = await post(token, '/hrms/attendance/corrections', { attendanceId: 'att-x', reason: 'x' });
    expect(foreign.status).toBe(404);
    const filed = await post(token, '/hrms/attendance/corrections', { attendanceId: day.id, reason: 'Came early', requestedCheckInAt: '2026-12-17T09:00:00', requestedCheckOutAt: '2026-12-17T18:00:00' });
    expect(filed.body).toMatchObject({ status: 'pending', date: '2026-12-17' });
    expect((await post(await memberWith(['hrms.attendance.manage']), `/hrms/attendance/corrections/${filed.body.id}/approve`)).status).toBe(403);
    expect((await post(await tokenOf('owner'), `/hrms/attendance/corrections/${filed.body.id}/approve`)).body.status).toBe('approved');
    const [after] = (await get(token, '/hrms/attendance?from=2026-12-17&to=2026-12-17')).body;
    expect(after).toMatchObject({ checkInAt: '2026-12-17T03:30:00.000Z', checkOutAt: '2026-12-17T12:30:00.000Z', workMinutes: 540, status: 'present' });
  });
});

describe('leave', () => {
  const LEAVE = { leaveTypeId: 'lt-0a1c-1', startDate: '2027-01-04', endDate: '2027-01-05', days: 9 };
  const balance = async (token: string) => (await get(token, '/hrms/leave/balances')).body.find((b: { leaveTypeId: string }) => b.leaveTypeId === 'lt-0a1c-1');

  it('counts the days itself and refuses what breaks the rules, keeping nothing', async () => {
    const mike = await tokenOf('member');
    const filed = await post(mike, '/hrms/leave/requests', LEAVE);
    expect(filed.body).toMatchObject({ days: 2, leaveTypeName: 'Sick leave', status: 'pending' });
    const before = (await get(mike, '/hrms/leave/requests?mine=true')).body.length;
    for (const [body, status] of [
      [{ ...LEAVE, endDate: '2027-01-03' }, 400],
      [{ ...LEAVE, startDate: '2027-02-30' }, 400],
      [{ ...LEAVE, endDate: '2027-01-14' }, 400], // 11 days, 7 remaining
      [{ ...LEAVE, leaveTypeId: 'lt-none' }, 404],
    ] as const) expect((await post(mike, '/hrms/leave/requests', body)).status).toBe(status);
    expect((await get(mike, '/hrms/leave/requests?mine=true')).body.length).toBe(before);
  });

  it('approval spends the balance; a two-step type needs HR after the manager', async () => {
    const mike = await tokenOf('member');
    const owner = await tokenOf('owner');
    const mona = await tokenOf('manager');
    await call(server, '/hrms/leave/types/lt-0a1c-1', { method: 'PATCH', token: owner, org: ACME, body: { requiresHrApproval: true } });
    const filed = await post(mike, '/hrms/leave/requests', LEAVE);
    expect((await post(mona, `/hrms/leave/requests/${filed.body.id}/approve`)).body.status).toBe('manager_approved');
    expect((await post(mike, `/hrms/leave/requests/${filed.body.id}/cancel`)).status).toBe(409);
    expect((await post(mona, `/hrms/leave/requests/${filed.body.id}/approve`)).status).toBe(403);
    expect((await balance(mike)).remaining).toBe(7);
    expect((await post(owner, `/hrms/leave/requests/${filed.body.id}/approve`)).body.status).toBe('approved');
    expect(await balance(mike)).toMatchObject({ used: 3, remaining: 5 });
  });

  it('only the filer cancels, and only while pending', async () => {
    const mike = await tokenOf('member');
    const filed = await post(mike, '/hrms/leave/requests', LEAVE);
    expect((await post(await tokenOf('owner'), `/hrms/leave/requests/${filed.body.id}/cancel`)).status).toBe(403);
    expect((await post(mike, `/hrms/leave/requests/${filed.body.id}/cancel`)).body.status).toBe('cancelled');
  });

  it('a used leave type is deactivated instead of deleted; an unused one goes', async () => {
    const owner = await tokenOf('owner');
    const gone = await call(server, '/hrms/leave/types/lt-0a1c-1', { method: 'DELETE', token: owner, org: ACME });
    expect(gone.body).toEqual({ deactivated: true });
    expect((await get(owner, '/hrms/leave/types/lt-0a1c-1')).body.isActive).toBe(false);
    expect((await post(await tokenOf('member'), '/hrms/leave/requests', LEAVE)).status).toBe(400);
    const fresh = await post(owner, '/hrms/leave/types', { name: 'Study', code: 'ST', annualQuota: 5, quotaPeriod: 'month', accrual: 'quarterly' });
    expect(fresh.body).toMatchObject({ accrual: 'monthly', isActive: true });
    expect((await call(server, `/hrms/leave/types/${fresh.body.id}`, { method: 'DELETE', token: owner, org: ACME })).status).toBeLessThan(300);
  });

  it('encashments: encashable types within the balance; HR decides, approval spends', async () => {
    const owner = await tokenOf('owner');
    const mike = await tokenOf('member');
    expect((await post(mike, '/hrms/leave/encashments', { leaveTypeId: 'lt-0a1c-1', days: 1 })).status).toBe(400);
    await call(server, '/hrms/leave/types/lt-0a1c-1', { method: 'PATCH', token: owner, org: ACME, body: { encashable: true, encashmentCap: 3 } });
    for (const days of [0, 1.25, 4]) expect((await post(mike, '/hrms/leave/encashments', { leaveTypeId: 'lt-0a1c-1', days })).status).toBe(400);
    const asked = await post(mike, '/hrms/leave/encashments', { leaveTypeId: 'lt-0a1c-1', days: 2.5 });
    expect(asked.body).toMatchObject({ status: 'pending', leaveType: { name: 'Sick leave' } });
    expect((await post(await tokenOf('manager'), `/hrms/leave/encashments/${asked.body.id}/review`, { action: 'approved' })).status).toBe(403);
    expect((await post(owner, `/hrms/leave/encashments/${asked.body.id}/review`, { action: 'paid' })).status).toBe(409);
    expect((await post(owner, `/hrms/leave/encashments/${asked.body.id}/review`, { action: 'approved' })).body.status).toBe('approved');
    expect((await post(owner, `/hrms/leave/encashments/${asked.body.id}/review`, { action: 'paid' })).body.status).toBe('paid');
    expect((await balance(mike)).remaining).toBe(4.5);
  });
});

describe('the HR calendar', () => {
  it('shows private events only to their owner; only HR adds organisation events', async () => {
    const mike = await tokenOf('member');
    const owner = await tokenOf('owner');
    const event = { title: 'Dentist', startAt: '2027-01-10T04:00:00Z', endAt: '2027-01-10T05:00:00Z', allDay: false, visibility: 'private' };
    expect((await post(mike, '/hrms/calendar/events', event)).status).toBe(201);
    expect((await post(mike, '/hrms/calendar/events', { ...event, visibility: 'organisation' })).status).toBe(403);
    expect((await post(mike, '/hrms/calendar/events', { ...event, title: ' ' })).status).toBe(400);
    await post(owner, '/hrms/calendar/events', { ...event, title: 'Offsite', visibility: 'organisation' });
    await post(owner, '/hrms/holidays', { name: 'Republic Day', date: '2026-01-26', isRecurring: true });
    const range = '?from=2027-01-01T00:00:00Z&to=2027-01-31T23:59:59Z';
    const mine = (await get(mike, `/hrms/calendar${range}`)).body;
    expect(mine.events.map((e: { title: string }) => e.title).sort()).toEqual(['Dentist', 'Offsite']);
    expect(mine.holidays).toEqual([expect.objectContaining({ title: 'Republic Day', type: 'holiday', allDay: true })]);
    expect((await get(owner, `/hrms/calendar${range}`)).body.events.map((e: { title: string }) => e.title)).toEqual(['Offsite']);
  });
});

describe('shifts and timesheets', () => {
  it('HR assigns a night shift; the employee reads their own assignments', async () => {
    const owner = await tokenOf('owner');
    const shift = await post(owner, '/hrms/shifts', { name: 'Night', code: 'N', startTime: '22:00', endTime: '06:00', weeklyOff: [6, 0, 0] });
    expect(shift.body).toMatchObject({ graceMinutes: 15, breakMinutes: 60, weeklyOff: [0, 6], assignments: [] });
    expect((await post(owner, '/hrms/shifts', { name: 'Bad', startTime: '24:00', endTime: '06:00' })).status).toBe(400);
    const mike = await tokenOf('member');
    const me = (await get(mike, '/hrms/employees/me')).body;
    expect((await post(mike, `/hrms/shifts/${shift.body.id}/assign`, { employeeId: me.id, effectiveFrom: '2027-01-01' })).status).toBe(403);
    expect((await post(owner, `/hrms/shifts/${shift.body.id}/assign`, { employeeId: me.id, effectiveFrom: '2027-01-05', effectiveTo: '2027-01-01' })).status).toBe(400);
    const assigned = await post(owner, `/hrms/shifts/${shift.body.id}/assign`, { employeeId: me.id, effectiveFrom: '2027-01-01' });
    expect(assigned.status).toBe(201);
    expect((await get(owner, `/hrms/shifts/${shift.body.id}`)).body.assignments).toHaveLength(1);
    expect((await get(mike, `/hrms/shifts/employees/${me.id}`)).body).toEqual([expect.objectContaining({ effectiveFrom: '2027-01-01', shift: expect.objectContaining({ name: 'Night' }) })]);
    expect((await get(await tokenOf('member'), `/hrms/shifts/employees/emp-0a1c-none`)).status).toBe(403);
  });

  it('only the owner edits a draft or rejected sheet; a manager decides a submitted one', async () => {
    const mike = await tokenOf('member');
    const owner = await tokenOf('owner');
    expect((await post(mike, '/hrms/timesheets', { weekStart: '2026-12-15' })).status).toBe(400);
    const sheet = (await post(mike, '/hrms/timesheets', { weekStart: '2026-12-14' })).body;
    expect((await post(mike, '/hrms/timesheets', { weekStart: '2026-12-14' })).status).toBe(409);
    expect((await post(mike, `/hrms/timesheets/${sheet.id}/lines`, { date: '2026-12-21', minutes: 60 })).status).toBe(400);
    const line = await post(mike, `/hrms/timesheets/${sheet.id}/lines`, { date: '2026-12-15', minutes: 450, label: 'Release' });
    expect(line.body).toMatchObject({ totalMinutes: 450 });
    expect((await post(owner, `/hrms/timesheets/${sheet.id}/lines`, { date: '2026-12-15', minutes: 60 })).status).toBe(403);
    await post(mike, `/hrms/timesheets/${sheet.id}/submit`);
    expect((await post(mike, `/hrms/timesheets/${sheet.id}/lines`, { date: '2026-12-15', minutes: 60 })).status).toBe(409);
    expect((await post(await tokenOf('manager'), `/hrms/timesheets/${sheet.id}/review`, { action: 'approved' })).status).toBe(403);
    expect((await post(owner, `/hrms/timesheets/${sheet.id}/review`, { action: 'rejected', reviewNote: 'Split it' })).body).toMatchObject({ status: 'rejected' });
    expect((await post(mike, `/hrms/timesheets/${sheet.id}/lines`, { date: '2026-12-16', minutes: 30 })).body.totalMinutes).toBe(480);
  });
});
