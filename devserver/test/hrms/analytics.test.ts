import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  server.reset();
  await call(server, '/__control/hrms/clock', { method: 'POST', body: { now: '2026-12-17T06:30:00Z', zone: 'Asia/Kolkata' } });
});

const add = (family: string, fields: Record<string, unknown>) => {
  const at = '2026-12-10T10:00:00Z';
  return server.app.store.hrmsRecords.insert({ organisationId: ACME, family, createdAt: at, updatedAt: at, ...fields }).id;
};
const get = async (path: string) => call(server, path, { token: (await sessionFor(server, 'owner')).accessToken, org: ACME });
const dropAll = (family: string) => {
  for (const r of server.app.store.hrmsRecords.list((x) => x.organisationId === ACME && x.family === family)) server.app.store.hrmsRecords.remove(r.id);
};

describe('the analytics summary', () => {
  it('counts people, leave usage, work time, lifecycle, goals and the last payroll that ran', async () => {
    const before = (await get('/hrms/analytics')).body;
    add('employees', { firstName: 'New', lastName: 'Hire', status: 'active', joiningDate: '2026-12-01', departmentId: 'dep-0a1c-0' });
    add('employees', { firstName: 'Gone', lastName: 'Away', status: 'terminated', joiningDate: '2020-01-01' });
    add('leave-balances', { employeeId: 'x', leaveTypeName: 'Study', entitled: 5, used: 2 });
    add('leave-balances', { employeeId: 'y', leaveTypeName: 'Study', entitled: 5, used: 1 });
    add('goals', { title: 'A', status: 'at_risk' });
    add('onboarding', { status: 'pending', startDate: '2027-01-04' });
    add('onboarding', { status: 'in_progress', startDate: '2026-12-01' });
    const after = (await get('/hrms/analytics')).body;
    expect({
      headcount: after.headcount - before.headcount, recentHires: after.recentHires - before.recentHires, terminations: after.terminations - before.terminations,
      atRisk: after.goals.atRisk - before.goals.atRisk, pendingOnboarding: after.lifecycle.pendingOnboarding - before.lifecycle.pendingOnboarding,
      activeOnboarding: after.lifecycle.activeOnboarding - before.lifecycle.activeOnboarding,
    }).toEqual({ headcount: 1, recentHires: 1, terminations: 1, atRisk: 1, pendingOnboarding: 1, activeOnboarding: 1 });
    expect(after.leave.usageByType).toContainEqual({ name: 'Study', entitled: 10, used: 3 });
    expect(after.byDepartment.find((d: { id: string }) => d.id === 'dep-0a1c-0').count).toBe(before.byDepartment.find((d: { id: string }) => d.id === 'dep-0a1c-0').count + 1);
    expect(after.byStatus.terminated).toBe((before.byStatus.terminated ?? 0) + 1);
  });

  it('averages worked minutes over the last 30 days, leaving out days without work', async () => {
    dropAll('attendance');
    add('attendance', { employeeId: 'e', date: '2026-12-15', workMinutes: 480 });
    add('attendance', { employeeId: 'e', date: '2026-12-16', workedMinutes: 420 });
    add('attendance', { employeeId: 'e', date: '2026-12-14', workMinutes: 0 });
    add('attendance', { employeeId: 'e', date: '2026-10-01', workMinutes: 60 });
    expect((await get('/hrms/analytics')).body.attendance.avgWorkMinutes30d).toBe(450);
  });

  it('the payroll is the latest that ran, its net summed; with none, the answer has no payroll', async () => {
    const period = add('payroll-periods', { name: 'Jan', status: 'processed', startDate: '2027-01-01', endDate: '2027-01-31' });
    add('payroll-periods', { name: 'Feb', status: 'draft', startDate: '2027-02-01', endDate: '2027-02-28' });
    add('payslips', { payrollPeriodId: period, employeeId: 'a', netPay: 1000.5, currency: 'INR' });
    add('payslips', { payrollPeriodId: period, employeeId: 'b', netPay: 2000.25, currency: 'INR' });
    expect((await get('/hrms/analytics')).body.payroll).toEqual({ lastPeriodStatus: 'processed', totalNetLastPeriod: 3000.75 });
    dropAll('payroll-periods');
    expect('payroll' in (await get('/hrms/analytics')).body).toBe(false);
  });
});

describe('a domain drill-down', () => {
  it('leave within the dates and the department, with totals by type and recent lines', async () => {
    dropAll('leave-requests');
    const asha = add('employees', { firstName: 'Asha', lastName: 'Rao', status: 'active', departmentId: 'dep-x' });
    const ravi = add('employees', { firstName: 'Ravi', lastName: 'Nair', status: 'active', departmentId: 'dep-y' });
    add('leave-requests', { employeeId: asha, leaveTypeName: 'Sick', startDate: '2026-12-02', endDate: '2026-12-04', days: 3, status: 'approved' });
    add('leave-requests', { employeeId: asha, leaveTypeName: 'Annual', startDate: '2026-11-02', endDate: '2026-11-02', days: 1, status: 'approved' });
    add('leave-requests', { employeeId: ravi, leaveTypeName: 'Sick', startDate: '2026-12-05', endDate: '2026-12-05', days: 1, status: 'approved' });
    const answer = await get('/hrms/analytics/domain/leave?departmentId=dep-x&from=2026-12-01&to=2026-12-31');
    expect(answer.body).toEqual({
      domain: 'leave', requests: 1, totalDays: 3, byType: { Sick: 3 }, byStatus: { approved: 1 },
      recent: [{ name: 'Asha Rao', type: 'Sick', days: 3, status: 'approved' }],
    });
  });

  it.each([
    ['an unknown domain', '/hrms/analytics/domain/astrology', 404],
    ['a date that is not one', '/hrms/analytics/domain/leave?from=12/01/2026', 400],
  ])('refuses %s', async (_name, path, status) => {
    expect((await get(path)).status).toBe(status);
  });

  it('answers every domain in the list as an object naming it', async () => {
    const domains = ['workforce', 'attendance', 'leave', 'timesheet', 'payroll', 'expenses', 'performance', 'learning', 'engagement', 'attrition', 'offboarding', 'recruitment'];
    for (const domain of domains) expect((await get(`/hrms/analytics/domain/${domain}`)).body.domain).toBe(domain);
  });
});
