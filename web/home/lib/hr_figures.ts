import type {
  AttendanceCorrection,
  AttendanceRecord,
  Employee,
  HrmsAnalytics,
  HrmsOverview,
  LeaveRequest,
  PayrollPeriod,
  PerformanceReview,
  ReviewCycle,
} from '../../hr';
import { localDay } from './greeting';

const PENDING_LEAVE = new Set(['pending', 'manager_approved']);
const PRESENT = new Set(['present', 'late', 'wfh', 'half_day', 'remote']);

export const isPendingLeave = (r: LeaveRequest) => PENDING_LEAVE.has(r.status);
export const isOnLeaveOn = (r: LeaveRequest, day: string) => r.status === 'approved' && r.startDate.slice(0, 10) <= day && day <= r.endDate.slice(0, 10);

export function headcountOf(overview: HrmsOverview | undefined, analytics: HrmsAnalytics | undefined, employees: readonly Employee[]): number {
  return overview?.totalEmployees ?? analytics?.headcount ?? employees.length;
}

/** The active cycle that ends last, else the latest cycle that is not closed. */
export function currentCycle(cycles: readonly ReviewCycle[]): ReviewCycle | null {
  const byEnd = (a: ReviewCycle, b: ReviewCycle) => (b.endDate ?? '').localeCompare(a.endDate ?? '');
  const active = cycles.filter((c) => c.status === 'active').sort(byEnd);
  if (active[0]) return active[0];
  return cycles.filter((c) => c.status !== 'closed').sort(byEnd)[0] ?? null;
}

export function reviewCounts(reviews: readonly PerformanceReview[]) {
  const completed = reviews.filter((r) => r.status === 'acknowledged').length;
  const submitted = reviews.filter((r) => r.status === 'submitted').length;
  return { completed, submitted, pending: reviews.length - completed - submitted };
}

export interface AttendanceDay {
  day: string;
  label: string;
  percent: number;
}

/** Share of the headcount present on each of the last seven days, oldest first. */
export function attendanceByDay(records: readonly AttendanceRecord[], headcount: number, now = new Date()): AttendanceDay[] {
  const days: AttendanceDay[] = [];
  for (let back = 6; back >= 0; back--) {
    const date = new Date(now.getFullYear(), now.getMonth(), now.getDate() - back);
    const day = localDay(date);
    const present = new Set(records.filter((r) => r.date.slice(0, 10) === day && (r.checkInAt || PRESENT.has(r.status ?? ''))).map((r) => r.employeeId)).size;
    days.push({
      day,
      label: date.toLocaleDateString('en-GB', { weekday: 'short' }),
      percent: headcount > 0 ? Math.min(100, Math.round((present / headcount) * 100)) : 0,
    });
  }
  return days;
}

export function latestPayroll(periods: readonly PayrollPeriod[]): PayrollPeriod | null {
  return [...periods].sort((a, b) => (b.endDate ?? b.startDate ?? '').localeCompare(a.endDate ?? a.startDate ?? ''))[0] ?? null;
}

export interface ApprovalRow {
  ref: string;
  type: string;
  employee: string;
  dates: string;
  status: string;
}

const refOf = (prefix: string, id: string) => `${prefix}${id.replace(/-/g, '').slice(-4).toUpperCase()}`;
const dateRange = (start: string, end: string) => (start.slice(0, 10) === end.slice(0, 10) ? start.slice(0, 10) : `${start.slice(0, 10)} – ${end.slice(0, 10)}`);

/** Up to three pending leave requests, filled up with pending attendance corrections. */
export function approvalRows(leave: readonly LeaveRequest[], corrections: readonly AttendanceCorrection[]): ApprovalRow[] {
  const rows: ApprovalRow[] = leave
    .filter(isPendingLeave)
    .slice(0, 3)
    .map((r) => ({
      ref: refOf('LV-', r.id),
      type: r.leaveTypeName || 'Leave',
      employee: r.employeeName || '—',
      dates: dateRange(r.startDate, r.endDate),
      status: r.status === 'manager_approved' ? 'Awaiting HR' : 'Pending',
    }));
  for (const c of corrections.filter((c) => c.status === 'pending')) {
    if (rows.length >= 3) break;
    rows.push({ ref: refOf('AC-', c.id), type: 'Attendance Correction', employee: c.employeeName || '—', dates: c.date.slice(0, 10), status: 'Pending' });
  }
  return rows;
}

export interface PeopleActivity {
  key: string;
  name: string;
  text: string;
  at: string;
}

const fullName = (p: { firstName?: string; lastName?: string } | null | undefined) => [p?.firstName, p?.lastName].filter(Boolean).join(' ');

/** Joinings, leave requests and submitted reviews, newest first, at most six. */
export function peopleActivity(employees: readonly Employee[], leave: readonly LeaveRequest[], reviews: readonly PerformanceReview[], inRange: (at: string) => boolean): PeopleActivity[] {
  const items: PeopleActivity[] = [];
  for (const e of employees) {
    const at = e.joiningDate ?? e.createdAt;
    if (at) items.push({ key: `join-${e.id}`, name: fullName(e) || '—', text: 'joined the company', at });
  }
  const leaveText: Record<string, string> = { approved: 'had a leave request approved', rejected: 'had a leave request rejected' };
  for (const r of leave) {
    const at = r.updatedAt ?? r.createdAt;
    if (at) items.push({ key: `leave-${r.id}`, name: r.employeeName || '—', text: leaveText[r.status] ?? 'submitted a leave request', at });
  }
  for (const r of reviews) {
    if (r.status === 'submitted' && r.submittedAt) items.push({ key: `review-${r.id}`, name: fullName(r.employee) || '—', text: 'submitted a performance review', at: r.submittedAt });
  }
  return items.filter((i) => inRange(i.at)).sort((a, b) => new Date(b.at).getTime() - new Date(a.at).getTime()).slice(0, 6);
}
