import type { App } from '../core/app.ts';
import { notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { holdsRight, ownEmployee, readReach } from './access.ts';
import { familyByName } from './families.ts';
import { requireSummary } from './analytics.ts';
import { publicRecord, todayInZone } from './records.ts';
import { hrmsAccess, listOf } from './routes.ts';

const DAY = 86_400_000;

/** The own record, the summaries and the day-based reads the dashboards and screens share. */
export function registerDashboardRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string, family: string) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === family);

  router.get('/hrms/employees/me', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const me = ownEmployee(app, access);
    if (!me) throw notFound('No employee record');
    return publicRecord(me);
  });

  router.get('/hrms/overview', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireSummary(access, 'overview');
    const org = access.organisation.id;
    const staff = inOrg(org, 'employees');
    const departments = new Map<string, number>();
    for (const e of staff) if (e.departmentName) departments.set(String(e.departmentName), (departments.get(String(e.departmentName)) ?? 0) + 1);
    return {
      totalEmployees: staff.length,
      presentToday: store.attendance.count((d) => d.organisationId === org && d.date === todayInZone() && d.checkInAt !== null),
      pendingLeaveRequests: inOrg(org, 'leave-requests').filter((r) => r.status === 'pending' || r.status === 'manager_approved').length,
      pendingCorrections: inOrg(org, 'attendance-corrections').filter((r) => r.status === 'pending').length,
      byDepartment: [...departments].map(([name, count]) => ({ name, count })),
    };
  });

  router.get('/hrms/employees/birthdays', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const days = Math.min(Math.max(Number(ctx.query.get('days') ?? 7) || 7, 0), 366);
    const today = todayInZone();
    const start = Date.parse(`${today}T00:00:00Z`);
    return inOrg(access.organisation.id, 'employees')
      .filter((e) => typeof e.dateOfBirth === 'string')
      .map((e) => {
        const [, m, d] = String(e.dateOfBirth).split('-');
        let next = Date.parse(`${today.slice(0, 4)}-${m}-${d}T00:00:00Z`);
        if (next < start) next = Date.parse(`${Number(today.slice(0, 4)) + 1}-${m}-${d}T00:00:00Z`);
        return { e, daysUntil: Math.round((next - start) / DAY), date: new Date(next).toISOString().slice(0, 10) };
      })
      .filter((b) => b.daysUntil <= days)
      .sort((a, b) => a.daysUntil - b.daysUntil)
      .map(({ e, daysUntil, date }) => ({ id: e.id, userId: e.userId ?? null, firstName: e.firstName, lastName: e.lastName, departmentName: e.departmentName ?? null, date, daysUntil }));
  });

  /** Balances: the caller's own without an employee id; another employee's needs the family's view right. */
  router.get('/hrms/leave/balances', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const family = familyByName('leave-balances');
    const reach = readReach(access, family);
    const asked = ctx.query.get('employeeId');
    const me = ownEmployee(app, access);
    const employeeId = asked || me?.id;
    if (reach === 'none' || (asked && asked !== me?.id && reach !== 'all')) return listOf(app, ctx, family);
    return inOrg(access.organisation.id, 'leave-balances').filter((b) => b.employeeId === employeeId).map(publicRecord);
  });

  /** Attendance days: the punches of the day and the kept history, within a range, for one employee or all. */
  router.get('/hrms/attendance', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    const org = access.organisation.id;
    const employeeId = ctx.query.get('employeeId');
    const from = ctx.query.get('from') ?? '0000-00-00';
    const to = ctx.query.get('to') ?? '9999-99-99';
    const me = ownEmployee(app, access);
    const everyone = holdsRight(access, 'hrms.attendance.view') && access.role.dataScopes.some((s) => (s.module === 'hrms' || s.module === '*') && s.scope !== 'own');
    const punches = store.attendance.list((d) => d.organisationId === org).map((d) => ({
      id: d.id, employeeId: inOrg(org, 'employees').find((e) => e.userId === d.userId)?.id ?? null, date: d.date, checkInAt: d.checkInAt,
      checkOutAt: d.checkOutAt, status: d.status ?? (d.checkInAt ? 'present' : 'absent'), presenceStatus: d.presenceStatus,
      breakStartedAt: d.breakStartedAt ?? null, breakMinutes: d.breakMinutes ?? 0, workMinutes: d.workMinutes ?? null,
    }));
    const history = inOrg(org, 'attendance').map(publicRecord) as Array<{ employeeId?: string | null; date?: string }>;
    return [...punches, ...history]
      .filter((d) => String(d.date) >= from && String(d.date) <= to)
      .filter((d) => !employeeId || d.employeeId === employeeId)
      .filter((d) => everyone || (me && d.employeeId === me.id));
  });
}
