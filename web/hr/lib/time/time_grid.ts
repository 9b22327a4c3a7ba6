import {
  addDays, addMonths, buildCsv, endOfMonth, formatCalendarDate, fullName, mondayOf, monthLabel, startOfMonth, weekday, type CalendarDate,
} from '@zentrova-one/kit';
import type { AttendanceRecord, Employee, Holiday, LeaveRequest } from '../../types';
import { recordDate } from './attendance_figures';

export const GRID_FULL_DAY = 480;
export const GRID_OVERTIME = 540;
const MAX_LEAVE_DAYS = 400;

export type CellKind = 'future' | 'absent' | 'leave' | 'wfh' | 'halfday' | 'work' | 'notlogged' | 'overtime' | 'holiday' | 'off';

export interface GridCell {
  kind: CellKind;
  text: string;
  tooltip?: string;
  minutes: number;
}

/** "8h" or "7.5h". */
export function hoursText(minutes: number): string {
  const h = minutes / 60;
  return Number.isInteger(h) ? `${h}h` : `${h.toFixed(1)}h`;
}

/** Worked minutes of a record: stored, else today's running minutes since the punch-in; null otherwise. */
export function gridMinutes(r: AttendanceRecord, today: CalendarDate, now: number): number | null {
  const stored = r.workMinutes ?? r.workedMinutes;
  if (stored !== undefined && stored !== null) return stored;
  if (recordDate(r) === today && r.checkInAt) return Math.max(0, Math.round((now - Date.parse(r.checkInAt)) / 60_000));
  return null;
}

export interface DayContext {
  today: CalendarDate;
  now: number;
  leaveName?: string | null;
  holidayName?: string | null;
}

/** One cell of the grid by the rules of the legend. */
export function gridCell(day: CalendarDate, record: AttendanceRecord | undefined, ctx: DayContext, weekdayOfDay = weekday(day)): GridCell {
  if (day > ctx.today) return { kind: 'future', text: '–', minutes: 0 };
  if (record) {
    const status = (record.status ?? '').toLowerCase();
    const minutes = gridMinutes(record, ctx.today, ctx.now);
    const worked = minutes ?? 0;
    if (status === 'absent') return { kind: 'absent', text: 'A', minutes: 0 };
    if (status === 'leave') return { kind: 'leave', text: 'L', tooltip: 'Leave', minutes: 0 };
    if (status === 'wfh' || status === 'remote') return { kind: 'wfh', text: minutes ? hoursText(worked) : 'WFH', minutes: worked };
    if (status === 'half_day') return { kind: 'halfday', text: minutes ? hoursText(worked) : 'HD', minutes: worked };
    if (!minutes) return record.checkInAt ? { kind: 'work', text: 'In', tooltip: 'Checked in', minutes: 0 } : { kind: 'notlogged', text: '–', minutes: 0 };
    if (worked >= GRID_OVERTIME) return { kind: 'overtime', text: hoursText(worked), minutes: worked };
    if (worked >= GRID_FULL_DAY) return { kind: 'work', text: hoursText(worked), minutes: worked };
    return { kind: 'halfday', text: hoursText(worked), minutes: worked };
  }
  if (ctx.leaveName !== undefined) return { kind: 'leave', text: 'L', tooltip: ctx.leaveName || 'Leave', minutes: 0 };
  if (ctx.holidayName !== undefined) return { kind: 'holiday', text: 'H', tooltip: ctx.holidayName ?? '', minutes: 0 };
  if (weekdayOfDay === 0 || weekdayOfDay === 6) return { kind: 'off', text: '–', minutes: 0 };
  return { kind: 'notlogged', text: '·', tooltip: 'Not logged', minutes: 0 };
}

/** Approved leave by employee and day ("<employee>|<day>" → the type name), at most 400 days a request. */
export function leaveDays(requests: readonly LeaveRequest[]): Map<string, string | null> {
  const out = new Map<string, string | null>();
  for (const r of requests) {
    if (r.status !== 'approved' || !r.employeeId) continue;
    const end = r.endDate.slice(0, 10);
    for (let d = r.startDate.slice(0, 10), n = 0; d <= end && n < MAX_LEAVE_DAYS; d = addDays(d, 1), n++) out.set(`${r.employeeId}|${d}`, r.leaveTypeName ?? null);
  }
  return out;
}

export interface GridRow {
  employee: Employee;
  cells: GridCell[];
  totalMinutes: number;
  overtimeMinutes: number;
  leaveDays: number;
}

/** The team grid: a row per employee, a cell per day, with the row's totals. */
export function timeGrid(
  employees: readonly Employee[], records: readonly AttendanceRecord[], leave: readonly LeaveRequest[], holidays: readonly Holiday[], days: readonly CalendarDate[], today: CalendarDate, now: number,
): GridRow[] {
  // Lookups by employee, then by day; each day's weekday and holiday are read once.
  const byEmployee = new Map<string, Map<string, AttendanceRecord>>();
  for (const r of records) {
    let days = byEmployee.get(r.employeeId);
    if (!days) byEmployee.set(r.employeeId, (days = new Map()));
    days.set(recordDate(r), r);
  }
  const onLeave = leaveDays(leave);
  const holidayOf = new Map(holidays.map((h) => [h.date.slice(0, 10), h.name]));
  const dayInfo = days.map((day) => ({ day, weekday: weekday(day), holiday: holidayOf.has(day) ? holidayOf.get(day) : undefined }));
  return employees.map((employee) => {
    let totalMinutes = 0, overtimeMinutes = 0, leaveCount = 0;
    const own = byEmployee.get(employee.id);
    const cells = dayInfo.map(({ day, weekday: wd, holiday }) => {
      const key = `${employee.id}|${day}`;
      const leaveName = onLeave.get(key);
      const cell = gridCell(day, own?.get(day), { today, now, leaveName, holidayName: holiday }, wd);
      totalMinutes += cell.minutes;
      overtimeMinutes += Math.max(0, cell.minutes - GRID_FULL_DAY);
      if (leaveName !== undefined) leaveCount += 1;
      return cell;
    });
    return { employee, cells, totalMinutes, overtimeMinutes, leaveDays: leaveCount };
  });
}

export type GridPeriod = 'month' | 'week';

/** The days shown: every day of the anchor's month, or Monday to Sunday around it. */
export function gridDays(anchor: CalendarDate, period: GridPeriod): CalendarDate[] {
  const first = period === 'month' ? startOfMonth(anchor) : mondayOf(anchor);
  const last = period === 'month' ? endOfMonth(anchor) : addDays(first, 6);
  const days: CalendarDate[] = [];
  for (let d = first; d <= last; d = addDays(d, 1)) days.push(d);
  return days;
}

/** The anchor a step back or forward: a month, or seven days. */
export const stepAnchor = (anchor: CalendarDate, period: GridPeriod, step: 1 | -1): CalendarDate =>
  period === 'month' ? addMonths(startOfMonth(anchor), step) : addDays(anchor, 7 * step);

const dayMonth = (d: CalendarDate) => formatCalendarDate(d).slice(0, 6);

/** "December 2026", or "07 Dec – 13 Dec 2026". */
export function gridLabel(days: readonly CalendarDate[], period: GridPeriod): string {
  const first = days[0]!;
  if (period === 'month') return monthLabel(first);
  return `${dayMonth(first)} – ${formatCalendarDate(days[days.length - 1]!)}`;
}

/** Column head: short weekday and two-digit day ("Wed", "16"). */
export function dayHead(day: CalendarDate): { weekday: string; day: string } {
  return { weekday: WEEKDAYS[weekday(day)]!, day: day.slice(8, 10) };
}
const WEEKDAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

/** "Wed, 16 Dec 2026". */
export const longDay = (day: CalendarDate): string => `${WEEKDAYS[weekday(day)]}, ${formatCalendarDate(day)}`;

/** Search by name or department name, then the chosen department (by id, else by name). */
export function filterGridEmployees(
  employees: readonly Employee[], departments: ReadonlyArray<{ id: string; name: string }>, search: string, departmentId: string,
): Employee[] {
  const nameOf = new Map(departments.map((d) => [d.id, d.name]));
  const q = search.trim().toLowerCase();
  const chosen = departmentId === 'all' ? null : departmentId;
  return employees.filter((e) => {
    const department = departmentName(e, nameOf);
    if (chosen && e.departmentId !== chosen && (e.departmentId || department !== nameOf.get(chosen))) return false;
    if (!q) return true;
    return fullName(e).toLowerCase().includes(q) || department.toLowerCase().includes(q);
  });
}

/** The employee's department name as the records carry it. */
export function departmentName(e: Employee, nameOf?: ReadonlyMap<string, string>): string {
  return e.department?.name ?? e.departmentName ?? (e.departmentId ? nameOf?.get(e.departmentId) : undefined) ?? '';
}

export interface GridFigures {
  totalMinutes: number;
  overtimeMinutes: number;
  activeEmployees: number;
  leaveDays: number;
}

/** The tiles over the shown rows and the period. */
export function gridFigures(rows: readonly GridRow[]): GridFigures {
  const out: GridFigures = { totalMinutes: 0, overtimeMinutes: 0, activeEmployees: 0, leaveDays: 0 };
  for (const r of rows) {
    out.totalMinutes += r.totalMinutes;
    out.overtimeMinutes += r.overtimeMinutes;
    out.leaveDays += r.leaveDays;
    if (r.totalMinutes > 0) out.activeEmployees += 1;
  }
  return out;
}

/** One employee's period: hours, days with worked minutes, the average per such day (null without any), leave days. */
export function rowSummary(row: GridRow): { minutes: number; daysLogged: number; average: number | null; leaveDays: number } {
  const daysLogged = row.cells.filter((c) => c.minutes > 0).length;
  return { minutes: row.totalMinutes, daysLogged, average: daysLogged ? row.totalMinutes / daysLogged : null, leaveDays: row.leaveDays };
}

/** The export: employee, department, a column per day in minutes, the total; formulas in names are neutralised. */
export function gridCsv(rows: readonly GridRow[], days: readonly CalendarDate[]): string {
  return buildCsv(
    ['Employee', 'Department', ...days, 'Total (min)'],
    rows.map((r) => [fullName(r.employee) || r.employee.id, departmentName(r.employee), ...r.cells.map((c) => Math.round(c.minutes)), Math.round(r.totalMinutes)]),
    { guardFormulas: true },
  );
}
