import { addDays, type CalendarDate } from '@zentrova-one/kit';
import type { AttendanceRecord, Employee, LeaveRequest } from '../../types';
import { localMinute, recordDate } from './attendance_figures';

export type DayStatus = 'Present' | 'Late' | 'Absent' | 'On Leave';
export const DAY_STATUSES: readonly DayStatus[] = ['Present', 'Absent', 'On Leave', 'Late'];
export const LATE_AFTER = 570;
export const MAX_PERIOD_DAYS = 62;

/** The day status of one employee: from the day's record, else from approved leave covering the day. */
export function dayStatus(record: AttendanceRecord | undefined, approvedLeave: readonly LeaveRequest[], day: CalendarDate): DayStatus {
  if (record) {
    const s = (record.status ?? '').toLowerCase();
    if (s === 'absent') return 'Absent';
    if (s === 'on_leave' || s === 'leave') return 'On Leave';
    if (s === 'late' || (record.checkInAt && localMinute(record.checkInAt) > LATE_AFTER)) return 'Late';
    return 'Present';
  }
  return approvedLeave.some((l) => l.status === 'approved' && l.startDate.slice(0, 10) <= day && day <= l.endDate.slice(0, 10)) ? 'On Leave' : 'Absent';
}

/** The days of a period: from its start to the earlier of its end and today, at most 62. */
export function periodDays(from: CalendarDate, to: CalendarDate, today: CalendarDate): CalendarDate[] {
  const end = to < from ? from : to;
  const last = end < today ? end : today;
  const days: CalendarDate[] = [];
  for (let d = from; d <= last && days.length < MAX_PERIOD_DAYS; d = addDays(d, 1)) days.push(d);
  return days;
}

/** Records by local date, then by employee. */
export function groupRecords(records: readonly AttendanceRecord[]): Map<CalendarDate, Map<string, AttendanceRecord>> {
  const out = new Map<CalendarDate, Map<string, AttendanceRecord>>();
  for (const r of records) {
    const day = recordDate(r);
    let byEmployee = out.get(day);
    if (!byEmployee) out.set(day, (byEmployee = new Map()));
    byEmployee.set(r.employeeId, r);
  }
  return out;
}

export const activeEmployees = (employees: readonly Employee[]): Employee[] => employees.filter((e) => e.status !== 'terminated');

/** Approved leave by employee, so a day's lookup reads only that employee's requests. */
export function approvedByEmployee(leave: readonly LeaveRequest[]): Map<string, LeaveRequest[]> {
  const out = new Map<string, LeaveRequest[]>();
  for (const l of leave) {
    if (l.status !== 'approved' || !l.employeeId) continue;
    out.set(l.employeeId, [...(out.get(l.employeeId) ?? []), l]);
  }
  return out;
}

export interface DayCounts {
  day: CalendarDate;
  counts: Record<DayStatus, number>;
}

/** The attendance matrix: per day of the period, the count of each status over the active employees. */
export function attendanceMatrix(employees: readonly Employee[], records: readonly AttendanceRecord[], leave: readonly LeaveRequest[], days: readonly CalendarDate[]): DayCounts[] {
  const grouped = groupRecords(records);
  const leaveOf = approvedByEmployee(leave);
  const staff = activeEmployees(employees);
  return days.map((day) => {
    const counts: Record<DayStatus, number> = { Present: 0, Late: 0, Absent: 0, 'On Leave': 0 };
    const ofDay = grouped.get(day);
    for (const e of staff) counts[dayStatus(ofDay?.get(e.id), leaveOf.get(e.id) ?? [], day)] += 1;
    return { day, counts };
  });
}

/** Department rows: total active employees and the present-or-late share of employee-days, largest first. */
export function departmentRows(employees: readonly Employee[], records: readonly AttendanceRecord[], leave: readonly LeaveRequest[], days: readonly CalendarDate[]) {
  const grouped = groupRecords(records);
  const leaveOf = approvedByEmployee(leave);
  const rows = new Map<string, { name: string; total: number; present: number }>();
  for (const e of activeEmployees(employees)) {
    const name = e.department?.name ?? e.departmentName ?? 'Unassigned';
    const row = rows.get(name) ?? { name, total: 0, present: 0 };
    row.total += 1;
    for (const day of days) {
      const s = dayStatus(grouped.get(day)?.get(e.id), leaveOf.get(e.id) ?? [], day);
      if (s === 'Present' || s === 'Late') row.present += 1;
    }
    rows.set(name, row);
  }
  return [...rows.values()]
    .map((r) => ({ name: r.name, total: r.total, presentPercent: days.length ? Math.round((r.present / (r.total * days.length)) * 100) : 0 }))
    .sort((a, b) => b.total - a.total);
}

/** Which trend bars carry a date label: every k-th (k = ceil(days ÷ 6)) and the last. */
export function trendLabelled(count: number): boolean[] {
  const k = Math.max(1, Math.ceil(count / 6));
  return Array.from({ length: count }, (_, i) => i % k === 0 || i === count - 1);
}

/** Worked minutes for the overview: the stored figure, else the running minutes of an open day, else null. */
export function overviewMinutes(r: AttendanceRecord | undefined, now: number): number | null {
  if (!r) return null;
  const stored = r.workedMinutes ?? r.workMinutes;
  if (stored !== undefined && stored !== null) return stored;
  if (r.checkInAt && !r.checkOutAt) return Math.round((now - Date.parse(r.checkInAt)) / 60_000);
  return null;
}
