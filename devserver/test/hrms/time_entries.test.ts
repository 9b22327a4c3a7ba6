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

let made = 0;
/** A member with exactly these rights (and, unless told, an employee record), signed in. */
async function memberWith(permissions: string[], employee = true): Promise<string> {
  const answer = await call(server, '/__control/members', {
    method: 'POST', body: { email: `logger${(made += 1)}@acme.test`, password: 'Time-Member-2026!', organisationId: ACME, permissions, employee },
  });
  expect(answer.status).toBe(201);
  const user = server.app.store.users.get(answer.body.userId)!;
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken;
}
const clock = (now: string) => call(server, '/__control/hrms/clock', { method: 'POST', body: { now, zone: 'UTC' } });
const send = (token: string, method: string, path: string, body?: unknown) => call(server, path, { method, token, org: ACME, body });
const MEMBER = ['collaboration.access', 'hrms.access'];

/** Files an unlock request as the member and has HR (the owner) decide it. */
async function unlock(token: string, fromDate: string, toDate: string, decision: 'approved' | 'rejected' = 'approved') {
  const filed = await send(token, 'POST', '/hrms/timesheets/access-requests', { fromDate, toDate, reason: '  client visit  ' });
  expect(filed.status).toBe(201);
  const hr = (await sessionFor(server, 'owner')).accessToken;
  expect((await send(hr, 'POST', `/hrms/timesheets/access-requests/${filed.body.id}/review`, { action: decision })).status).toBe(200);
  return filed.body;
}

/** A project of ACME open to its members, with one task. */
function projectWithTask(name: string) {
  const { store } = server.app;
  const project = store.projects.insert({ organisationId: ACME, name, memberIds: [] } as never);
  const task = store.tasks.insert({
    projectId: project.id, title: `${name} launch`, description: null, status: 'todo', priority: 'medium', assigneeId: null,
    startDate: null, dueDate: null, completedAt: null, sourceMessageId: null, sourceChannelId: null, createdBy: project.id, createdAt: new Date().toISOString(),
  } as never);
  return { project, task };
}

describe('unlock requests and grants', () => {
  it('an approved request becomes a grant; pending and rejected ones do not', async () => {
    const token = await memberWith(MEMBER);
    const filed = await unlock(token, '2026-12-07', '2026-12-09');
    expect(filed).toMatchObject({ status: 'pending', reason: 'client visit', employee: { firstName: expect.any(String) } });
    await unlock(token, '2026-12-14', '2026-12-15', 'rejected');
    await send(token, 'POST', '/hrms/timesheets/access-requests', { fromDate: '2026-12-21', toDate: '2026-12-22' });
    const mine = await send(token, 'GET', '/hrms/timesheets/access-requests/mine');
    expect(mine.status).toBe(200);
    expect(mine.body.grants).toEqual([{ fromDate: '2026-12-07', toDate: '2026-12-09' }]);
    expect(mine.body.requests.map((r: { status: string }) => r.status).sort()).toEqual(['approved', 'pending', 'rejected']);
  });

  it.each([
    [{ fromDate: '2026-12-09', toDate: '2026-12-07' }, 'precede'],
    [{ fromDate: '2026-12-07' }, 'dates'],
    [{ fromDate: '2026-02-30', toDate: '2026-03-01' }, 'dates'],
    [{ fromDate: '2026-01-01', toDate: '2026-12-31' }, 'at most'],
    [{ fromDate: '2026-12-07', toDate: '2026-12-08', reason: 7 }, 'reason'],
  ])('a request %j is refused with a clear error', async (body, text) => {
    const token = await memberWith(MEMBER);
    const answer = await send(token, 'POST', '/hrms/timesheets/access-requests', body);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(text);
    expect((await send(token, 'GET', '/hrms/timesheets/access-requests/mine')).body.requests).toEqual([]);
  });

  it('without an employee record the own answer is empty', async () => {
    const token = await memberWith(MEMBER, false);
    expect((await send(token, 'GET', '/hrms/timesheets/access-requests/mine')).body).toEqual({ grants: [], requests: [] });
  });

  it('another member’s requests are not in the own answer', async () => {
    const token = await memberWith(MEMBER);
    await unlock(token, '2026-12-07', '2026-12-09');
    const other = await memberWith(MEMBER);
    expect((await send(other, 'GET', '/hrms/timesheets/access-requests/mine')).body).toEqual({ grants: [], requests: [] });
  });
});

describe('time entries', () => {
  beforeEach(() => clock('2026-12-10T12:00:00Z'));

  it('are logged on granted days and refused on others, within the limits', async () => {
    const token = await memberWith(MEMBER);
    await unlock(token, '2026-12-07', '2026-12-09');
    const { project: { id: projectId, name }, task } = projectWithTask('Apollo');
    const logged = await send(token, 'POST', '/time-entries', { projectId, taskId: task.id, label: 'ignored', date: '2026-12-08', minutes: 90, billable: false });
    expect(logged.status).toBe(201);
    expect(logged.body).toMatchObject({ projectId, project: { name }, taskId: task.id, task: { title: task.title }, label: null, date: '2026-12-08', minutes: 90, billable: false });

    const refused = await send(token, 'POST', '/time-entries', { label: 'Standup', date: '2026-12-10', minutes: 30 });
    expect(refused.status).toBe(403);
    expect(refused.body.message).toContain('2026-12-10');

    const week = await send(token, 'GET', `/time-entries?from=${encodeURIComponent('2026-12-07T00:00:00.000Z')}&to=${encodeURIComponent('2026-12-14T00:00:00.000Z')}`);
    expect(week.body.map((e: { minutes: number }) => e.minutes)).toEqual([90]);
  });

  it.each([
    [{ label: 'x', date: '2026-12-08', minutes: 0 }, 400],
    [{ label: 'x', date: '2026-12-08', minutes: 1441 }, 400],
    [{ label: 'x', date: '2026-12-08', minutes: 12.5 }, 400],
    [{ label: '   ', date: '2026-12-08', minutes: 30 }, 400],
    [{ label: 'x', date: '2026-12-12', minutes: 30 }, 400],
    [{ label: 'x', date: 'yesterday', minutes: 30 }, 400],
    [{ label: 'x', date: '2026-12-08', minutes: 30, billable: 'yes' }, 400],
    [{ projectId: 'no-such-project', label: 'x', date: '2026-12-08', minutes: 30 }, 404],
    [{ label: 'x', date: '2026-12-08', minutes: 1440 }, 201],
  ])('%j answers %i', async (body, status) => {
    const token = await memberWith(MEMBER);
    await unlock(token, '2026-12-01', '2026-12-31');
    expect((await send(token, 'POST', '/time-entries', body)).status).toBe(status);
  });

  it('a task of another project is refused', async () => {
    const token = await memberWith(MEMBER);
    await unlock(token, '2026-12-07', '2026-12-09');
    const a = projectWithTask('Apollo');
    const b = projectWithTask('Borealis');
    const answer = await send(token, 'POST', '/time-entries', { projectId: a.project.id, taskId: b.task.id, date: '2026-12-08', minutes: 30 });
    expect(answer.status).toBe(400);
  });

  it('holders of hrms.timesheet.manage log on any past day without grants', async () => {
    const token = await memberWith([...MEMBER, 'hrms.timesheet.manage']);
    expect((await send(token, 'POST', '/time-entries', { label: 'Audit', date: '2026-11-02', minutes: 60 })).status).toBe(201);
  });

  it('updates keep to 1 to 1,440 minutes and to the member’s own entries', async () => {
    const token = await memberWith(MEMBER);
    await unlock(token, '2026-12-07', '2026-12-09');
    const { body: entry } = await send(token, 'POST', '/time-entries', { label: 'Review', date: '2026-12-07', minutes: 60 });
    for (const minutes of [0, 1441, '90']) expect((await send(token, 'PATCH', `/time-entries/${entry.id}`, { minutes })).status).toBe(400);
    expect((await send(token, 'PATCH', `/time-entries/${entry.id}`, {})).status).toBe(400);
    expect((await send(token, 'PATCH', `/time-entries/${entry.id}`, { minutes: 1440 })).body.minutes).toBe(1440);
    expect((await send(token, 'PATCH', `/time-entries/${entry.id}`, { billable: false })).body).toMatchObject({ billable: false, minutes: 1440 });

    const other = await memberWith(MEMBER);
    expect((await send(other, 'PATCH', `/time-entries/${entry.id}`, { minutes: 5 })).status).toBe(404);
    expect((await send(other, 'GET', '/time-entries')).body).toEqual([]);
  });

  it('outsiders of the organisation are refused with 403', async () => {
    const outsider = (await sessionFor(server, 'borealis')).accessToken;
    expect((await send(outsider, 'GET', '/time-entries')).status).toBe(403);
    expect((await send(outsider, 'POST', '/time-entries', { label: 'x', date: '2026-12-08', minutes: 30 })).status).toBe(403);
  });
});

describe('a weekly sheet on submit', () => {
  beforeEach(() => clock('2026-12-12T12:00:00Z'));

  it('takes the week’s time entries beside its manual lines, afresh at each submit, and only the owner’s', async () => {
    const token = await memberWith([...MEMBER, 'hrms.timesheet.view']);
    const other = await memberWith(MEMBER);
    await unlock(token, '2026-12-06', '2026-12-12');
    await unlock(other, '2026-12-07', '2026-12-08');
    const { project, task } = projectWithTask('Apollo');
    await send(token, 'POST', '/time-entries', { projectId: project.id, taskId: task.id, date: '2026-12-08', minutes: 90 });
    await send(token, 'POST', '/time-entries', { label: 'Standup', date: '2026-12-07', minutes: 15, billable: false });
    await send(token, 'POST', '/time-entries', { label: 'Last week', date: '2026-12-06', minutes: 60 });
    await send(other, 'POST', '/time-entries', { label: 'Not mine', date: '2026-12-08', minutes: 45 });
    const sheet = (await send(token, 'POST', '/hrms/timesheets', { weekStart: '2026-12-07' })).body;
    await send(token, 'POST', `/hrms/timesheets/${sheet.id}/lines`, { date: '2026-12-09', minutes: 30, label: 'Review' });

    const submitted = await send(token, 'POST', `/hrms/timesheets/${sheet.id}/submit`);
    expect(submitted.status).toBe(200);
    const pick = (lines: Array<Record<string, unknown>>) => lines.map(({ date, minutes, label, billable, source }) => ({ date, minutes, label, billable, source }));
    expect(pick(submitted.body.lines)).toEqual([
      { date: '2026-12-09', minutes: 30, label: 'Review', billable: false, source: 'manual' },
      { date: '2026-12-07', minutes: 15, label: 'Standup', billable: false, source: 'time_entry' },
      { date: '2026-12-08', minutes: 90, label: 'Apollo · Apollo launch', billable: true, source: 'time_entry' },
    ]);
    expect(submitted.body.totalMinutes).toBe(135);

    // Rejected, the sheet keeps its lines; on the next submit the entries are read again, not doubled.
    const hr = (await sessionFor(server, 'owner')).accessToken;
    await send(hr, 'POST', `/hrms/timesheets/${sheet.id}/review`, { action: 'rejected', reviewNote: 'Add Friday' });
    await send(token, 'POST', '/time-entries', { label: 'Friday', date: '2026-12-11', minutes: 60 });
    const again = await send(token, 'POST', `/hrms/timesheets/${sheet.id}/submit`);
    expect(again.body.lines.filter((l: { source: string }) => l.source === 'time_entry')).toHaveLength(3);
    expect(again.body.totalMinutes).toBe(195);
    const pulled = again.body.lines.find((l: { label: string }) => l.label === 'Friday');
    await send(hr, 'POST', `/hrms/timesheets/${sheet.id}/review`, { action: 'rejected' });
    expect((await send(token, 'DELETE', `/hrms/timesheets/${sheet.id}/lines/${pulled.id}`)).body.code).toBe('NOT_MANUAL');
  });
});
