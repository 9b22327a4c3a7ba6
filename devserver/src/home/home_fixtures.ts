import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, requirePermission, type OrgAccess } from '../auth/guard.ts';
import { notFound } from '../core/http.ts';
import { employeeIdOf, memberAccess, publicAttendance, today } from './home_records.ts';
import type { Router } from '../core/router.ts';

/**
 * Fixed answers for what the home dashboards read from subsystems the
 * server does not model (HR, recruitment, assets, tickets, audit,
 * time, the AI brief). Each organisation's answers are made from its own
 * members, with dates relative to now, so every dashboard has something to show.
 */

const DAY = 86_400_000;
const HOUR = 3_600_000;
const at = (ms: number) => new Date(Date.now() + ms).toISOString();
const dayOffset = (days: number) => new Date(Date.now() + days * DAY).toISOString().slice(0, 10);
const DEPARTMENTS = ['Engineering', 'Operations', 'Sales', 'People'];
const LEAVE_TYPES = ['Annual leave', 'Sick leave'];

function people(app: App, access: OrgAccess) {
  return app.store.memberships
    .list((m) => m.organisationId === access.organisation.id)
    .map((m, i) => {
      const user = app.store.users.get(m.userId)!;
      return {
        id: employeeIdOf(user.id),
        userId: user.id,
        firstName: user.firstName,
        lastName: user.lastName,
        status: 'active',
        departmentName: DEPARTMENTS[i % DEPARTMENTS.length],
        joiningDate: dayOffset(-(i * 9 + 3)),
        createdAt: at(-(i * 9 + 3) * DAY),
      };
    });
}

function leaveRequests(app: App, access: OrgAccess) {
  const staff = people(app, access);
  const statuses = ['pending', 'manager_approved', 'approved', 'rejected'];
  return staff.slice(0, 4).map((e, i) => ({
    id: `leave-${access.organisation.id.slice(0, 8)}-${i}a7f`,
    employeeId: e.id,
    employeeName: `${e.firstName} ${e.lastName}`.trim(),
    leaveTypeName: LEAVE_TYPES[i % 2],
    startDate: dayOffset(i === 2 ? -1 : i + 2),
    endDate: dayOffset(i === 2 ? 1 : i + 3),
    days: 2,
    status: statuses[i],
    createdAt: at(-(i + 1) * 5 * HOUR),
  }));
}

export function registerHomeFixtureRoutes(router: Router, app: App): void {
  const get = (pattern: string, answer: (access: OrgAccess, ctx: Parameters<Parameters<Router['get']>[1]>[0]) => unknown) =>
    router.get(pattern, async (ctx) => answer(await memberAccess(app, ctx), ctx));

  router.post('/ai/daily-digest', async (ctx) => {
    const access = await memberAccess(app, ctx);
    const unread = app.store.notifications.count((n) => n.userId === access.user.id && !n.read);
    const sections = [
      { title: 'Highlights', items: [`${unread} unread notification${unread === 1 ? '' : 's'} in your inbox.`, 'Two leave requests are waiting for a decision.'] },
      { title: 'Coming up', items: ['Quarterly planning review tomorrow at 10:00.'] },
    ];
    return { raw: `\`\`\`json\n${JSON.stringify({ sections })}\n\`\`\``, model: 'fixture' };
  });

  get('/hrms/overview', (access) => {
    const staff = people(app, access);
    return {
      totalEmployees: staff.length,
      presentToday: app.store.attendance.count((d) => d.organisationId === access.organisation.id && d.date === today() && d.checkInAt !== null),
      pendingLeaveRequests: 2,
      pendingCorrections: 1,
      byDepartment: DEPARTMENTS.map((name) => ({ name, count: staff.filter((e) => e.departmentName === name).length })).filter((d) => d.count > 0),
    };
  });
  get('/hrms/analytics', (access) => ({ headcount: people(app, access).length, upcomingReviews: 3, recentHires: 2 }));
  get('/hrms/employees', (access) => people(app, access));
  get('/hrms/employees/me', (access) => {
    const me = people(app, access).find((e) => e.userId === access.user.id);
    if (!me || access.membership.roleCategory === 'guest' || access.membership.roleCategory === 'candidate') throw notFound('No employee record');
    return me;
  });
  get('/hrms/employees/birthdays', (access) =>
    people(app, access)
      .slice(1, 3)
      .map((e, i) => ({ id: e.id, userId: e.userId, firstName: e.firstName, lastName: e.lastName, departmentName: e.departmentName, date: dayOffset(i * 3) })),
  );
  get('/hrms/attendance', (access, ctx) => {
    const employeeId = ctx.query.get('employeeId');
    const from = ctx.query.get('from') ?? '0000-00-00';
    const to = ctx.query.get('to') ?? '9999-99-99';
    const own = app.store.attendance
      .list((d) => d.organisationId === access.organisation.id && d.date >= from && d.date <= to)
      .map(publicAttendance);
    const history = people(app, access).flatMap((e, i) =>
      [1, 2, 3, 4, 5, 6].filter((back) => (back + i) % 4 !== 0).map((back) => ({ id: `att-${e.id}-${back}`, employeeId: e.id, date: dayOffset(-back), status: 'present', checkInAt: null, checkOutAt: null, presenceStatus: null })),
    );
    return [...own, ...history.filter((d) => d.date >= from && d.date <= to)].filter((d) => !employeeId || d.employeeId === employeeId);
  });
  get('/hrms/attendance/corrections', (access) => {
    const e = people(app, access)[1];
    return e ? [{ id: 'corr-7c1e-00d2', employeeId: e.id, employeeName: `${e.firstName} ${e.lastName}`, date: dayOffset(-2), status: 'pending' }] : [];
  });
  get('/hrms/leave/balances', () => [
    { id: 'bal-annual', leaveTypeName: 'Annual leave', entitled: 20, used: 6, remaining: 14 },
    { id: 'bal-sick', leaveTypeName: 'Sick leave', entitled: 8, used: 1, remaining: 7 },
  ]);
  get('/hrms/leave/requests', (access, ctx) => {
    const mine = ctx.query.get('mine') === 'true';
    const status = ctx.query.get('status');
    return leaveRequests(app, access)
      .filter((r) => !mine || r.employeeId === employeeIdOf(access.user.id))
      .filter((r) => !status || r.status === status);
  });
  get('/hrms/performance/cycles', () => [
    { id: 'cycle-h2', name: 'H2 2026 review', status: 'active', startDate: dayOffset(-40), endDate: dayOffset(20) },
    { id: 'cycle-h1', name: 'H1 2026 review', status: 'closed', startDate: dayOffset(-220), endDate: dayOffset(-160) },
  ]);
  get('/hrms/performance/reviews', (access) =>
    people(app, access).map((e, i) => ({
      id: `review-${e.id}`,
      employee: { id: e.id, firstName: e.firstName, lastName: e.lastName },
      cycle: { id: 'cycle-h2', name: 'H2 2026 review' },
      status: ['acknowledged', 'submitted', 'in_progress', 'pending'][i % 4],
      submittedAt: i % 4 === 1 ? at(-(i + 2) * HOUR) : null,
    })),
  );
  get('/hrms/payroll/periods', () => [
    { id: 'pay-nov', name: 'November 2026', status: 'paid', startDate: dayOffset(-46), endDate: dayOffset(-16) },
    { id: 'pay-dec', name: 'December 2026', status: 'processing', startDate: dayOffset(-15), endDate: dayOffset(15) },
  ]);
  get('/hrms/onboarding', () => [
    { id: 'onb-1', status: 'pending', startDate: dayOffset(5) },
    { id: 'onb-2', status: 'in_progress', startDate: dayOffset(-3) },
    { id: 'onb-3', status: 'completed', startDate: dayOffset(-30) },
  ]);
  get('/hrms/offboarding', () => [
    { id: 'off-1', status: 'in_progress' },
    { id: 'off-2', status: 'completed' },
  ]);

  get('/interview/overview', () => ({
    openJobs: 2,
    totalCandidates: 9,
    interviewsToday: 1,
    pendingEvaluations: 2,
    candidatesByStage: { applied: 4, screening: 2, interview: 2, offer: 1 },
  }));
  get('/interview/jobs', () => [
    { id: 'job-1', title: 'Senior Backend Engineer', department: 'Engineering', status: 'open' },
    { id: 'job-2', title: 'People Partner', department: 'People', status: 'open' },
  ]);
  get('/interview/sessions', () => [{ id: 'session-1', candidateName: 'Priya Raman', scheduledAt: at(3 * HOUR), status: 'scheduled' }]);
  get('/interview/evaluations/pending', () => [{ id: 'eval-1' }, { id: 'eval-2' }]);

  const inPathOrganisation = (pattern: string, answer: (access: OrgAccess) => unknown) =>
    router.get(pattern, async (ctx) => {
      return answer(organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId));
    });
  inPathOrganisation('/organisations/:organisationId/assets', (access) => {
    const first = people(app, access)[0];
    return [
      { id: 'asset-1', name: 'MacBook Pro 14', status: 'assigned', currentAssignment: first ? { assigneeUserId: first.userId } : null, createdAt: at(-40 * DAY) },
      { id: 'asset-2', name: 'Dell U2723 monitor', status: 'available', createdAt: at(-12 * DAY) },
      { id: 'asset-3', name: 'ThinkPad X1', status: 'maintenance', createdAt: at(-3 * DAY) },
    ];
  });

  get('/audit/events', (access) => {
    requirePermission(access, 'admin.audit.view');
    const actor = access.user.id;
    const event = (n: number, type: string, minutesAgo: number, payload: Record<string, unknown> = {}, actorId: string | null = actor) => ({
      id: `audit-${n}`, eventType: `zentrova-one.${type}`, subject: type, actorId, resourceType: type.split('.')[0], resourceId: `r-${n}`,
      timestamp: at(-minutesAgo * 60_000), storedAt: at(-minutesAgo * 60_000), payload,
    });
    return [
      event(1, 'user.signed_in', 2),
      event(2, 'channel.created', 45, { name: 'design-review' }),
      event(3, 'ticket.created', 150, { priority: 'high', subject: 'VPN drops every hour' }),
      event(4, 'meeting.created', 60 * 26, { title: 'Quarterly planning' }),
      event(5, 'task.completed', 60 * 50, { title: 'Ship the home page' }, null),
    ];
  });

  get('/time-entries', () => [
    { id: 'time-1', date: today(), minutes: 95, billable: true, label: null, task: { title: 'Release checklist' } },
    { id: 'time-2', date: today(), minutes: 40, billable: false, label: 'Interviews', task: null },
  ]);
}
