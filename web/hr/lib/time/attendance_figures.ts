import { addDays, addMonths, LOCAL, mondayOf, periodChange, startOfMonth, today as todayIn, type CalendarDate, type PeriodChange } from '@zentrova-one/kit';
import type { AttendanceRecord } from '../../types';

/** Minutes of the standard day, the targets of the tiles and the day bar's frame. */
export const STANDARD_DAY = 540;
export const FULL_DAY = 480;
export const WEEK_TARGET = 2400;
export const MONTH_TARGET = 9600;
export const OVERTIME_TARGET = 1680;
export const BAR_START = 360;
export const BAR_SPAN = 840;

const MINUTE = 60_000;

/** The day of a record: its first ten characters. */
export const recordDate = (r: Pick<AttendanceRecord, 'date'>): string => String(r.date ?? '').slice(0, 10);

/** Worked minutes as the server stored them (either name), else 0. */
export const storedMinutes = (r: AttendanceRecord): number => r.workMinutes ?? r.workedMinutes ?? 0;

/** Finished breaks plus the running one so far. */
export function breakSoFar(r: AttendanceRecord, now: number): number {
  const running = r.breakStartedAt ? Math.max(0, (now - Date.parse(r.breakStartedAt)) / MINUTE) : 0;
  return (r.breakMinutes ?? 0) + running;
}

/** Whether the record is the open day being worked (punched in, not out, dated today). */
export const isOpen = (r: AttendanceRecord, today: CalendarDate): boolean => recordDate(r) === today && Boolean(r.checkInAt) && !r.checkOutAt;

/** Production in (fractional) minutes: live for today's open day, stored for every other. */
export function production(r: AttendanceRecord, today: CalendarDate, now: number): number {
  if (!isOpen(r, today)) return storedMinutes(r);
  return Math.max(0, (now - Date.parse(r.checkInAt!)) / MINUTE - breakSoFar(r, now));
}

export function sumRange(records: readonly AttendanceRecord[], from: CalendarDate, to: CalendarDate, today: CalendarDate, now: number): number {
  let sum = 0;
  for (const r of records) {
    const d = recordDate(r);
    if (d >= from && d <= to) sum += production(r, today, now);
  }
  return sum;
}

export interface AttendanceFigures {
  today: CalendarDate;
  todayRecord: AttendanceRecord | undefined;
  todayMinutes: number;
  yesterday: number;
  week: number;
  lastWeek: number;
  month: number;
  lastMonth: number;
  overtime: number;
  lastOvertime: number;
  changes: { day: PeriodChange | null; week: PeriodChange | null; month: PeriodChange | null; overtime: PeriodChange | null };
}

/** Every live figure of the page at one instant, over the loaded records only. */
export function attendanceFigures(records: readonly AttendanceRecord[], now: number, zone = LOCAL): AttendanceFigures {
  const today = todayIn(zone, now);
  const yesterdayDate = addDays(today, -1);
  const monday = mondayOf(today);
  const monthStart = startOfMonth(today);
  const lastMonthStart = startOfMonth(addMonths(today, -1));
  const lastMonthEnd = addDays(monthStart, -1);
  let todayRecord: AttendanceRecord | undefined;
  let todayMinutes = 0, yesterday = 0, week = 0, lastWeek = 0, month = 0, lastMonth = 0, overtime = 0, lastOvertime = 0;
  const lastWeekStart = addDays(monday, -7);
  const lastWeekEnd = addDays(monday, -1);
  for (const r of records) {
    const d = recordDate(r);
    const p = production(r, today, now);
    if (d === today) {
      todayRecord = r;
      todayMinutes = p;
    }
    if (d === yesterdayDate) yesterday = storedMinutes(r);
    if (d >= monday && d <= today) week += p;
    if (d >= lastWeekStart && d <= lastWeekEnd) lastWeek += p;
    if (d >= monthStart && d <= today) month += p;
    if (d >= monthStart) overtime += Math.max(0, p - STANDARD_DAY);
    if (d >= lastMonthStart && d <= lastMonthEnd) {
      lastMonth += p;
      lastOvertime += Math.max(0, storedMinutes(r) - STANDARD_DAY);
    }
  }
  return {
    today, todayRecord, todayMinutes, yesterday, week, lastWeek, month, lastMonth, overtime, lastOvertime,
    changes: {
      day: periodChange(todayMinutes, yesterday),
      week: periodChange(week, lastWeek),
      month: periodChange(month, lastMonth),
      overtime: periodChange(overtime, lastOvertime),
    },
  };
}

const two = (n: number) => String(n).padStart(2, '0');

/** "H.MM": whole hours, a point and the remaining minutes (450 gives "7.30"). */
export function hoursDotMinutes(minutes: number): string {
  const m = Math.max(0, Math.floor(minutes));
  return `${Math.floor(m / 60)}.${two(m % 60)}`;
}

/** "HHh MMm". */
export function hoursAndMinutes(minutes: number): string {
  const m = Math.max(0, Math.floor(minutes));
  return `${two(Math.floor(m / 60))}h ${two(m % 60)}m`;
}

/** The running clock "HH:MM:SS" of fractional minutes. */
export function runningClock(minutes: number): string {
  const s = Math.max(0, Math.floor(minutes * 60));
  return `${two(Math.floor(s / 3600))}:${two(Math.floor(s / 60) % 60)}:${two(s % 60)}`;
}

/** Minute of the local day of an instant. */
export function localMinute(instant: string | number): number {
  const d = new Date(instant);
  return d.getHours() * 60 + d.getMinutes();
}

/** "HH:MM" of an instant on the local clock. */
export function localTime(instant: string | null | undefined): string {
  if (!instant) return '—';
  const d = new Date(instant);
  return `${two(d.getHours())}:${two(d.getMinutes())}`;
}

export function greeting(now: number): string {
  const h = new Date(now).getHours();
  return h < 12 ? 'Good Morning' : h < 18 ? 'Good Afternoon' : 'Good Evening';
}

export interface DayBreakdown {
  total: number | null;
  productive: number | null;
  breaks: number | null;
  overtime: number | null;
}

/** Total, productive, break and overtime minutes of today's record ("—" without a punch-in). */
export function dayBreakdown(r: AttendanceRecord | undefined, today: CalendarDate, now: number): DayBreakdown {
  if (!r?.checkInAt) return { total: null, productive: null, breaks: null, overtime: null };
  const end = r.checkOutAt ? Date.parse(r.checkOutAt) : now;
  const total = Math.max(0, (end - Date.parse(r.checkInAt)) / MINUTE);
  const productive = production(r, today, now);
  return { total, productive, breaks: Math.max(0, total - productive), overtime: Math.max(0, productive - STANDARD_DAY) };
}

export interface DayBar {
  start: number;
  productiveEnd: number;
  end: number;
}

const clamp01 = (x: number) => Math.min(1, Math.max(0, x));

/** The day bar from 06:00 to 20:00 as fractions: productive from the start, break after it up to the end. */
export function dayBar(r: AttendanceRecord | undefined, today: CalendarDate, now: number): DayBar | null {
  if (!r?.checkInAt) return null;
  const start = clamp01((localMinute(r.checkInAt) - BAR_START) / BAR_SPAN);
  const end = clamp01(((r.checkOutAt ? localMinute(r.checkOutAt) : localMinute(now)) - BAR_START) / BAR_SPAN);
  const productiveEnd = Math.min(end, start + production(r, today, now) / BAR_SPAN);
  return { start, productiveEnd, end };
}

/** Overtime of a record in whole minutes, rounded. */
export const overtimeMinutes = (r: AttendanceRecord, today: CalendarDate, now: number): number => Math.max(0, Math.round(production(r, today, now) - STANDARD_DAY));

/** The CSV lines of the report: date, punches as ISO texts, status, production and overtime in minutes. */
export function attendanceReport(rows: readonly AttendanceRecord[], today: CalendarDate, now: number): string {
  const lines = ['Date,Check In,Check Out,Status,Production (min),Overtime (min)'];
  for (const r of rows) {
    const p = Math.round(production(r, today, now));
    lines.push([recordDate(r), r.checkInAt ?? '', r.checkOutAt ?? '', r.status ?? '', p, Math.max(0, p - STANDARD_DAY)].join(','));
  }
  return lines.join('\n');
}
