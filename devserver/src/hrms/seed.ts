import type { Store } from '../core/store.ts';
import { RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { HrmsRecord } from './records.ts';
import { seedLifecycle } from './lifecycle/seed.ts';

const DAY = 86_400_000;
const HOUR = 3_600_000;
const DEPARTMENTS = ['Engineering', 'Operations', 'Sales', 'People'];
const LEAVE_TYPES = ['Annual leave', 'Sick leave'];

/** The employee id of a member in one organisation (a member of two has two records). */
export const employeeIdOf = (userId: string, organisationId: string) => `emp-${organisationId.slice(0, 4)}-${userId}`;

/**
 * Each organisation's HR records, made from its members with dates relative
 * to now: an employee per member who is staff (not external, guest or
 * candidate), departments, leave types, balances and requests, a pending
 * attendance correction, review cycles and reviews, payroll periods,
 * onboarding and offboarding, and a week of attendance history.
 */
export function seedHrms(store: Store): void {
  const nowMs = Date.now();
  const at = (ms: number) => new Date(nowMs + ms).toISOString();
  const dayOffset = (days: number) => new Date(nowMs + days * DAY).toISOString().slice(0, 10);
  for (const organisation of store.organisations.list()) {
    const org = organisation.id;
    const add = (family: string, fields: Partial<HrmsRecord> & { id: string }) =>
      store.hrmsRecords.insert({ organisationId: org, family, createdAt: fields.createdAt ?? at(-30 * DAY), updatedAt: fields.createdAt ?? at(-30 * DAY), ...fields });
    const departments = DEPARTMENTS.map((name, i) => add('departments', { id: `dep-${org.slice(0, 4)}-${i}`, name, description: null, isActive: true }));
    const types = LEAVE_TYPES.map((name, i) => add('leave-types', { id: `lt-${org.slice(0, 4)}-${i}`, name, daysPerYear: i ? 8 : 20, isActive: true }));
    const staff = store.memberships
      .list((m) => m.organisationId === org && !RESTRICTED_CATEGORIES.includes(m.roleCategory))
      .map((m, i) => {
        const user = store.users.get(m.userId)!;
        const department = departments[i % departments.length]!;
        return add('employees', {
          id: employeeIdOf(user.id, org), userId: user.id, membershipId: m.id, firstName: user.firstName, lastName: user.lastName,
          workEmail: user.email, status: 'active', employmentType: 'full_time', departmentId: department.id,
          department: { name: department.name }, departmentName: department.name, joiningDate: dayOffset(-(i * 9 + 3)),
          dateOfBirth: `1990-${dayOffset(i * 3 + 1).slice(5)}`, createdAt: at(-(i * 9 + 3) * DAY),
        });
      });
    staff.forEach((e, i) => {
      types.forEach((t, j) => add('leave-balances', {
        id: `bal-${e.id}-${j}`, employeeId: e.id, leaveTypeId: t.id, leaveTypeName: t.name, entitled: j ? 8 : 20, used: j ? 1 : 6, remaining: j ? 7 : 14,
      }));
      [1, 2, 3, 4, 5, 6].filter((back) => (back + i) % 4 !== 0).forEach((back) => add('attendance', {
        id: `att-${e.id}-${back}`, employeeId: e.id, date: dayOffset(-back), status: 'present', checkInAt: null, checkOutAt: null, presenceStatus: null,
      }));
    });
    const statuses = ['pending', 'manager_approved', 'approved', 'rejected'];
    staff.slice(0, 4).forEach((e, i) => add('leave-requests', {
      id: `leave-${org.slice(0, 8)}-${i}a7f`, employeeId: e.id, employeeName: `${e.firstName} ${e.lastName}`.trim(), leaveTypeId: types[i % 2]!.id,
      leaveTypeName: types[i % 2]!.name, startDate: dayOffset(i === 2 ? -1 : i + 2), endDate: dayOffset(i === 2 ? 1 : i + 3), days: 2,
      status: statuses[i], createdAt: at(-(i + 1) * 5 * HOUR),
    }));
    const second = staff[1];
    if (second) add('attendance-corrections', {
      id: `corr-${org.slice(0, 4)}-00d2`, employeeId: second.id, employeeName: `${second.firstName} ${second.lastName}`, attendanceId: `att-${second.id}-2`,
      date: dayOffset(-2), reason: 'Forgot to check out', status: 'pending',
    });
    add('performance-cycles', { id: `cycle-${org.slice(0, 4)}-h2`, name: 'H2 2026 review', status: 'active', startDate: dayOffset(-40), endDate: dayOffset(20) });
    add('performance-cycles', { id: `cycle-${org.slice(0, 4)}-h1`, name: 'H1 2026 review', status: 'closed', startDate: dayOffset(-220), endDate: dayOffset(-160) });
    staff.forEach((e, i) => add('performance-reviews', {
      id: `review-${e.id}`, employeeId: e.id, employee: { id: e.id, firstName: e.firstName, lastName: e.lastName },
      cycleId: `cycle-${org.slice(0, 4)}-h2`, cycle: { id: `cycle-${org.slice(0, 4)}-h2`, name: 'H2 2026 review' },
      type: 'manager', reviewerId: i > 0 ? staff[0]!.id : null, overallRating: i % 4 < 2 ? 4 : null, ratings: null,
      strengths: null, improvements: null, comments: null, recommendation: null,
      status: ['acknowledged', 'submitted', 'pending', 'pending'][i % 4], submittedAt: i % 4 <= 1 ? at(-(i + 2) * HOUR) : null,
    }));
    add('competencies', { id: `comp-${org.slice(0, 4)}-1`, name: 'System design', category: 'Engineering', description: null, isActive: true });
    add('competencies', { id: `comp-${org.slice(0, 4)}-2`, name: 'Stakeholder communication', category: 'Leadership', description: null, isActive: true });
    // Payroll: last calendar month paid, this one still a draft (UTC months; the ids keep their old names).
    calendarMonths(nowMs).forEach(({ name, startDate, endDate }, i) =>
      add('payroll-periods', { id: `pay-${org.slice(0, 4)}-${i ? 'dec' : 'nov'}`, name, status: i ? 'draft' : 'paid', startDate, endDate }));
    seedLifecycle(add, org, staff, dayOffset, at);
  }
}

/** Last month and this month (UTC) as payroll periods: "November 2026", first and last day. */
function calendarMonths(nowMs: number): Array<{ name: string; startDate: string; endDate: string }> {
  const now = new Date(nowMs);
  return [-1, 0].map((back) => {
    const start = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + back, 1));
    const end = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth() + back + 1, 0));
    const name = start.toLocaleString('en-US', { month: 'long', year: 'numeric', timeZone: 'UTC' });
    return { name, startDate: start.toISOString().slice(0, 10), endDate: end.toISOString().slice(0, 10) };
  });
}
