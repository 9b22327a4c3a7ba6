import type { App } from '../core/app.ts';
import { badRequest, forbidden, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import type { OrgAccess } from '../auth/guard.ts';
import { holdsRight } from './access.ts';
import { SUMMARY_READS } from './families.ts';
import { nowIso, todayInZone, type HrmsRecord } from './records.ts';
import { hrmsAccess } from './routes.ts';

const DAY = 86_400_000;
const LEFT = new Set(['terminated', 'exited', 'resigned']);
const OPEN_ONBOARDING = ['pending', 'in_progress'];
const OPEN_OFFBOARDING = ['initiated', 'in_progress'];
const RECENT_LINES = 12;
const DATE = /^\d{4}-\d{2}-\d{2}$/;

export const ANALYTICS_DOMAINS = [
  'workforce', 'attendance', 'leave', 'timesheet', 'payroll', 'expenses', 'performance', 'learning', 'engagement', 'attrition', 'offboarding', 'recruitment',
] as const;
type Domain = (typeof ANALYTICS_DOMAINS)[number];

const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? v : typeof v === 'string' && v.trim() !== '' && Number.isFinite(Number(v)) ? Number(v) : 0);
const text = (v: unknown): string => (typeof v === 'string' ? v : '');
const day = (v: unknown): string => text(v).slice(0, 10);
const countBy = <T>(rows: readonly T[], key: (r: T) => string): Record<string, number> => {
  const out: Record<string, number> = {};
  for (const r of rows) {
    const k = key(r) || 'unknown';
    out[k] = (out[k] ?? 0) + 1;
  }
  return out;
};

/** Whether the caller holds one of a summary's rights. */
export function requireSummary(access: OrgAccess, summary: keyof typeof SUMMARY_READS): void {
  const rights: readonly string[] = SUMMARY_READS[summary];
  const held = rights.some((right) => (right.endsWith('.') ? access.role.permissions.some((p) => p === '*' || p.startsWith(right)) : holdsRight(access, right)));
  if (!held) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
}

export function registerAnalyticsRoutes(router: Router, app: App): void {
  const { store } = app;
  const inOrg = (org: string, family: string) => store.hrmsRecords.list((r) => r.organisationId === org && r.family === family);

  /** Worked minutes of every day record of the organisation: today's punches and the kept history. */
  const workDays = (org: string): Array<{ employeeId: string | null; date: string; minutes: number | null; status: string }> => {
    const staffByUser = new Map(inOrg(org, 'employees').map((e) => [e.userId, e.id]));
    const punches = store.attendance.list((d) => d.organisationId === org).map((d) => ({
      employeeId: (staffByUser.get(d.userId) as string | undefined) ?? null, date: d.date, minutes: d.workMinutes ?? null, status: d.status ?? (d.checkInAt ? 'present' : 'absent'),
    }));
    const history = inOrg(org, 'attendance').map((r) => ({
      employeeId: text(r.employeeId) || null, date: day(r.date), minutes: typeof r.workMinutes === 'number' ? r.workMinutes : typeof r.workedMinutes === 'number' ? r.workedMinutes : null, status: text(r.status),
    }));
    return [...punches, ...history];
  };

  /** The last payroll that ran (the latest period past its draft), with its payslips' net. */
  const lastPayroll = (org: string) => {
    const periods = inOrg(org, 'payroll-periods').filter((p) => p.status !== 'draft').sort((a, b) => day(b.endDate).localeCompare(day(a.endDate)));
    const last = periods[0];
    if (!last) return undefined;
    const slips = inOrg(org, 'payslips').filter((s) => s.payrollPeriodId === last.id);
    return { lastPeriodStatus: text(last.status), totalNetLastPeriod: Math.round(slips.reduce((sum, s) => sum + num(s.netPay), 0) * 100) / 100 };
  };

  router.get('/hrms/analytics', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireSummary(access, 'analytics');
    const org = access.organisation.id;
    const today = todayInZone();
    const monthAgo = new Date(Date.parse(nowIso()) - 30 * DAY).toISOString().slice(0, 10);
    const employees = inOrg(org, 'employees');
    const staff = employees.filter((e) => !LEFT.has(text(e.status)));
    const departments = inOrg(org, 'departments');
    const leave = inOrg(org, 'leave-requests');
    const types = new Map(inOrg(org, 'leave-types').map((t) => [t.id, text(t.name)]));
    const usage = new Map<string, { name: string; entitled: number; used: number }>();
    for (const b of inOrg(org, 'leave-balances')) {
      const name = text(b.leaveTypeName) || types.get(text(b.leaveTypeId)) || 'Leave';
      const row = usage.get(name) ?? { name, entitled: 0, used: 0 };
      row.entitled += num(b.entitled);
      row.used += num(b.used);
      usage.set(name, row);
    }
    const recentDays = workDays(org).filter((d) => d.date >= monthAgo && d.date <= today && d.minutes !== null && d.minutes > 0);
    const goals = inOrg(org, 'goals');
    const onboarding = inOrg(org, 'onboarding');
    return {
      headcount: staff.length,
      recentHires: staff.filter((e) => day(e.joiningDate) >= monthAgo && day(e.joiningDate) <= today).length,
      terminations: employees.filter((e) => LEFT.has(text(e.status))).length,
      byDepartment: departments.map((d) => ({ id: d.id, name: text(d.name), count: staff.filter((e) => e.departmentId === d.id).length })),
      byStatus: countBy(employees, (e) => text(e.status)),
      leave: {
        pendingRequests: leave.filter((r) => r.status === 'pending' || r.status === 'manager_approved').length,
        approvedThisMonth: leave.filter((r) => r.status === 'approved' && day(r.startDate).slice(0, 7) === today.slice(0, 7)).length,
        usageByType: [...usage.values()],
      },
      attendance: {
        presentToday: store.attendance.count((d) => d.organisationId === org && d.date === today && d.checkInAt !== null),
        avgWorkMinutes30d: recentDays.length ? Math.round(recentDays.reduce((s, d) => s + (d.minutes ?? 0), 0) / recentDays.length) : 0,
        pendingCorrections: inOrg(org, 'attendance-corrections').filter((r) => r.status === 'pending').length,
      },
      lifecycle: {
        activeOnboarding: onboarding.filter((r) => r.status === 'in_progress').length,
        activeOffboarding: inOrg(org, 'offboarding').filter((r) => OPEN_OFFBOARDING.includes(text(r.status))).length,
        upcomingReviews: inOrg(org, 'performance-reviews').filter((r) => r.status === 'pending' || r.status === 'in_progress').length,
        pendingOnboarding: onboarding.filter((r) => r.status === 'pending').length,
      },
      goals: { atRisk: goals.filter((g) => g.status === 'at_risk').length, onTrack: goals.filter((g) => g.status === 'on_track').length },
      ...(lastPayroll(org) ? { payroll: lastPayroll(org) } : {}),
    };
  });

  /** One domain's figures, over the employees the filter keeps and the records dated within it. */
  router.get('/hrms/analytics/domain/:domain', async (ctx) => {
    const access = await hrmsAccess(app, ctx);
    requireSummary(access, 'analytics');
    const domain = ctx.params.domain as Domain;
    if (!ANALYTICS_DOMAINS.includes(domain)) throw notFound(`Unknown analytics domain; one of ${ANALYTICS_DOMAINS.join(', ')}`);
    const from = ctx.query.get('from') || null;
    const to = ctx.query.get('to') || null;
    for (const [name, value] of [['from', from], ['to', to]] as const) {
      if (value !== null && !DATE.test(value)) throw badRequest(`${name} must be a date (YYYY-MM-DD)`, 'VALIDATION_FAILED');
    }
    const departmentId = ctx.query.get('departmentId') || null;
    const employmentType = ctx.query.get('employmentType') || null;
    const org = access.organisation.id;
    const employees = inOrg(org, 'employees').filter((e) => (!departmentId || e.departmentId === departmentId) && (!employmentType || e.employmentType === employmentType));
    const kept = new Set(employees.map((e) => e.id));
    const filtered = departmentId !== null || employmentType !== null;
    const inRange = (d: string) => Boolean(d) && (!from || d >= from) && (!to || d <= to);
    const dated = (rows: HrmsRecord[], field: string) => rows.filter((r) => (from || to ? inRange(day(r[field] ?? r.createdAt)) : true));
    const ofStaff = (rows: HrmsRecord[]) => rows.filter((r) => !filtered || kept.has(text(r.employeeId)));
    const records = (family: string, dateField = 'createdAt') => dated(ofStaff(inOrg(org, family)), dateField);
    const name = (id: unknown) => {
      const e = employees.find((x) => x.id === id);
      return e ? `${text(e.firstName)} ${text(e.lastName)}`.trim() : null;
    };
    const recent = (rows: HrmsRecord[], pick: (r: HrmsRecord) => Record<string, unknown>) =>
      [...rows].sort((a, b) => text(b.createdAt).localeCompare(text(a.createdAt))).slice(0, RECENT_LINES).map(pick);

    switch (domain) {
      case 'workforce': {
        const staff = employees.filter((e) => !LEFT.has(text(e.status)));
        const joined = employees.filter((e) => inRange(day(e.joiningDate)));
        return {
          domain, headcount: staff.length, joinedInRange: from || to ? joined.length : null,
          byStatus: countBy(employees, (e) => text(e.status)), byEmploymentType: countBy(staff, (e) => text(e.employmentType)),
          byDepartment: inOrg(org, 'departments').map((d) => ({ name: text(d.name), count: staff.filter((e) => e.departmentId === d.id).length })).filter((d) => d.count > 0),
        };
      }
      case 'attendance': {
        const days = workDays(org).filter((d) => (!filtered || (d.employeeId !== null && kept.has(d.employeeId))) && (!(from || to) || inRange(d.date)));
        const worked = days.filter((d) => (d.minutes ?? 0) > 0);
        return {
          domain, dayRecords: days.length, byStatus: countBy(days, (d) => d.status),
          avgWorkMinutes: worked.length ? Math.round(worked.reduce((s, d) => s + (d.minutes ?? 0), 0) / worked.length) : null,
          pendingCorrections: ofStaff(inOrg(org, 'attendance-corrections')).filter((r) => r.status === 'pending').length,
        };
      }
      case 'leave': {
        const rows = records('leave-requests', 'startDate');
        const approved = rows.filter((r) => r.status === 'approved');
        const byType: Record<string, number> = {};
        for (const r of approved) byType[text(r.leaveTypeName) || 'Leave'] = (byType[text(r.leaveTypeName) || 'Leave'] ?? 0) + num(r.days);
        return {
          domain, requests: rows.length, totalDays: approved.reduce((s, r) => s + num(r.days), 0), byType, byStatus: countBy(rows, (r) => text(r.status)),
          recent: recent(rows, (r) => ({ name: name(r.employeeId) ?? text(r.employeeName), type: text(r.leaveTypeName) || 'Leave', days: num(r.days), status: text(r.status) })),
        };
      }
      case 'timesheet': {
        const rows = records('timesheets', 'weekStart');
        return {
          domain, sheets: rows.length, totalMinutes: rows.reduce((s, r) => s + num(r.totalMinutes), 0), byStatus: countBy(rows, (r) => text(r.status)),
          pendingUnlocks: ofStaff(inOrg(org, 'timesheet-access-requests')).filter((r) => r.status === 'pending').length,
        };
      }
      case 'payroll': {
        const periods = dated(inOrg(org, 'payroll-periods'), 'endDate');
        const ids = new Set(periods.map((p) => p.id));
        const slips = ofStaff(inOrg(org, 'payslips')).filter((s) => ids.has(text(s.payrollPeriodId)));
        return {
          domain, periods: periods.length, payslips: slips.length, totalNet: Math.round(slips.reduce((s, x) => s + num(x.netPay), 0) * 100) / 100,
          byStatus: countBy(periods, (p) => text(p.status)),
          recent: recent(periods, (p) => ({ name: text(p.name), status: text(p.status), endDate: day(p.endDate) })),
        };
      }
      case 'expenses': {
        const rows = records('expense-claims');
        return { domain, claims: rows.length, totalAmount: Math.round(rows.reduce((s, r) => s + num(r.amount ?? r.totalAmount), 0) * 100) / 100, byStatus: countBy(rows, (r) => text(r.status)) };
      }
      case 'performance': {
        const reviews = records('performance-reviews');
        const goals = records('goals');
        return { domain, reviews: reviews.length, byStatus: countBy(reviews, (r) => text(r.status)), goals: countBy(goals, (g) => text(g.status)), openPlans: records('pips').filter((p) => p.status === 'active').length };
      }
      case 'learning': {
        const rows = records('learning-enrollments');
        return { domain, enrollments: rows.length, completed: rows.filter((r) => r.status === 'completed').length, byStatus: countBy(rows, (r) => text(r.status)) };
      }
      case 'engagement': {
        const surveys = dated(inOrg(org, 'engagement-surveys'), 'createdAt');
        const feedback = records('feedback');
        return { domain, surveys: surveys.length, feedback: feedback.length, byKind: countBy(feedback, (f) => text(f.kind)) };
      }
      case 'attrition': {
        const left = employees.filter((e) => LEFT.has(text(e.status)));
        const staff = employees.length - left.length;
        return { domain, exits: left.length, headcount: staff, attritionPercent: employees.length ? Math.round((left.length / employees.length) * 1000) / 10 : 0, byStatus: countBy(left, (e) => text(e.status)) };
      }
      case 'offboarding': {
        const rows = records('offboarding');
        return {
          domain, cases: rows.length, open: rows.filter((r) => OPEN_OFFBOARDING.includes(text(r.status))).length, byStatus: countBy(rows, (r) => text(r.status)), byType: countBy(rows, (r) => text(r.type)),
          recent: recent(rows, (r) => ({ name: name(r.employeeId), type: text(r.type), status: text(r.status) })),
        };
      }
      case 'recruitment': {
        const rows = dated(inOrg(org, 'requisitions'), 'createdAt');
        const onboarding = records('onboarding', 'startDate');
        return { domain, requisitions: rows.length, byStatus: countBy(rows, (r) => text(r.status)), onboardingStarted: onboarding.filter((r) => OPEN_ONBOARDING.includes(text(r.status))).length };
      }
    }
  });
}
