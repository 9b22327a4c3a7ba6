import { addDays, type CalendarDate } from '@zentrova-one/kit';
import type { Shift, ShiftAssignment } from '../../types';

export const DEFAULT_OFF = [0, 6];
const DAY_NAMES = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday'];
export const SHORT_DAYS = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];

const minutesOf = (hhmm: string) => {
  const [h, m] = hhmm.split(':').map(Number);
  return (h ?? 0) * 60 + (m ?? 0);
};

/** Start and end in minutes of the day (an end at or before the start runs past midnight) and the span. */
export function shiftSpan(s: Pick<Shift, 'startTime' | 'endTime'>): { start: number; end: number; span: number } {
  const start = minutesOf(s.startTime);
  let end = minutesOf(s.endTime);
  if (end <= start) end += 1440;
  return { start, end, span: end - start };
}

export const workTime = (s: Pick<Shift, 'startTime' | 'endTime' | 'breakMinutes'>): number => {
  const { span } = shiftSpan(s);
  return span - Math.min(s.breakMinutes ?? 60, span);
};

export const offDays = (s: Pick<Shift, 'weeklyOff'>): number[] => s.weeklyOff ?? DEFAULT_OFF;

/** "hh:mm AM" of minutes of the day (past midnight wraps). */
export function clock12(minutes: number): string {
  const m = ((minutes % 1440) + 1440) % 1440;
  const h = Math.floor(m / 60);
  return `${String(h % 12 === 0 ? 12 : h % 12).padStart(2, '0')}:${String(m % 60).padStart(2, '0')} ${h < 12 ? 'AM' : 'PM'}`;
}

/** "<h>h <m>m", or "<h>h" for whole hours. */
export const duration = (minutes: number): string => (minutes % 60 ? `${Math.floor(minutes / 60)}h ${minutes % 60}m` : `${Math.floor(minutes / 60)}h`);

/** "7h (10:00 PM – 06:00 AM)". */
export function workHours(s: Shift): string {
  const { start, span } = shiftSpan(s);
  return `${duration(workTime(s))} (${clock12(start)} – ${clock12(start + span)})`;
}

/** The timeline's break: centred in the span. */
export function breakWindow(s: Shift): { breakStart: number; breakEnd: number } {
  const { start, span } = shiftSpan(s);
  const brk = Math.min(s.breakMinutes ?? 60, span);
  const breakStart = start + (span - brk) / 2;
  return { breakStart, breakEnd: breakStart + brk };
}

export type AssignmentStatus = 'Upcoming' | 'Ended' | 'Active';

export function assignmentStatus(a: Pick<ShiftAssignment, 'effectiveFrom' | 'effectiveTo'>, today: CalendarDate): AssignmentStatus {
  if (a.effectiveFrom.slice(0, 10) > today) return 'Upcoming';
  if (a.effectiveTo && a.effectiveTo.slice(0, 10) < today) return 'Ended';
  return 'Active';
}

/** The assignment in force on a day: covering it, the latest start winning. */
export function effectiveAssignment<A extends Pick<ShiftAssignment, 'effectiveFrom' | 'effectiveTo'>>(assignments: readonly A[], day: CalendarDate): A | undefined {
  let best: A | undefined;
  for (const a of assignments) {
    if (a.effectiveFrom.slice(0, 10) > day || (a.effectiveTo && a.effectiveTo.slice(0, 10) < day)) continue;
    if (!best || a.effectiveFrom > best.effectiveFrom) best = a;
  }
  return best;
}

export interface ScheduleCell {
  day: CalendarDate;
  text: string;
  off: boolean;
}

/** An employee's week from Monday: "Weekly Off", "<code or name> <start> - <end>", or "—". */
export function weekSchedule(assignments: readonly ShiftAssignment[], shifts: ReadonlyMap<string, Shift>, monday: CalendarDate): ScheduleCell[] {
  return Array.from({ length: 7 }, (_, i) => {
    const day = addDays(monday, i);
    const a = effectiveAssignment(assignments, day);
    const shift = a ? (a.shift ?? shifts.get(a.shiftId)) : undefined;
    if (!shift) return { day, text: '—', off: false };
    const weekday = (i + 1) % 7;
    if (offDays(shift).includes(weekday)) return { day, text: 'Weekly Off', off: true };
    return { day, text: `${shift.code || shift.name} ${shift.startTime} - ${shift.endTime}`, off: false };
  });
}

export const offLabel = (days: readonly number[]): string => [...days].sort((a, b) => a - b).map((d) => SHORT_DAYS[d]).join(', ');
export const offFull = (days: readonly number[]): string => [...days].sort((a, b) => a - b).map((d) => DAY_NAMES[d]).join(', ');

export type ShiftStatusFilter = 'all' | 'active' | 'inactive';

/** The weekly-off choices: each distinct set of off days among the shifts, by its short label. */
export const offChoices = (shifts: readonly Pick<Shift, 'weeklyOff'>[]): string[] => [...new Set(shifts.map((s) => offLabel(offDays(s))))].sort();

/** The listed shifts: name or code matching the search, the status and the weekly off chosen. */
export function filterShifts<S extends Pick<Shift, 'name' | 'code' | 'isActive' | 'weeklyOff'>>(shifts: readonly S[], search: string, status: ShiftStatusFilter, off: string): S[] {
  const q = search.trim().toLowerCase();
  return shifts.filter((s) =>
    (!q || `${s.name} ${s.code ?? ''}`.toLowerCase().includes(q))
    && (status === 'all' || (status === 'active') === (s.isActive !== false))
    && (off === 'all' || offLabel(offDays(s)) === off));
}

/** "Delete 1 shift?" or "Delete 3 shifts?". */
export const deleteQuestion = (n: number): string => `Delete ${n} ${n === 1 ? 'shift' : 'shifts'}?`;

/** The timeline's markers and its closing text. */
export function shiftTimeline(s: Shift): { markers: Array<{ label: string; at: string }>; text: string; breakPercent: [number, number] } {
  const { start, span } = shiftSpan(s);
  const { breakStart, breakEnd } = breakWindow(s);
  const brk = breakEnd - breakStart;
  return {
    markers: [
      { label: 'Work', at: clock12(start) },
      { label: 'Break', at: clock12(Math.round(breakStart)) },
      { label: 'Work', at: clock12(Math.round(breakEnd)) },
      { label: 'End', at: clock12(start + span) },
    ],
    text: `${duration(workTime(s))} work time (including ${brk}m break)`,
    breakPercent: span ? [((breakStart - start) / span) * 100, ((breakEnd - start) / span) * 100] : [0, 0],
  };
}

/** Monday to Sunday of a shift: "Weekly Off" or "<start> – <end>" on the 12-hour clock. */
export function schedulePreview(s: Shift): Array<{ day: string; text: string; off: boolean }> {
  const { start, span } = shiftSpan(s);
  return [1, 2, 3, 4, 5, 6, 0].map((d) => {
    const off = offDays(s).includes(d);
    return { day: DAY_NAMES[d]!, text: off ? 'Weekly Off' : `${clock12(start)} – ${clock12(start + span)}`, off };
  });
}
