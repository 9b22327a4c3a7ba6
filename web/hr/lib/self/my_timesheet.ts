// The member's week of logged time: the week's days, the grid by project and task, the figures,
// the days HR opened for logging and what the entry and unlock dialogs allow.
import { LOCAL, addDays, dayOf, instantAt, isCalendarDate, mondayOf, today, type CalendarDate, type InstantInput } from '@zentrova-one/kit';
import type { TimeEntry, TimesheetAccessRequest, TimesheetGrant } from '../../types';

export const WEEK_TARGET_MINUTES = 2400;
export const MAX_ENTRY_MINUTES = 1440;
export const AD_HOC_GROUP = 'Internal / Ad-hoc';
export const AD_HOC_CODE = 'INT';
/** Group colours, taken in turn. */
export const GROUP_COLOURS = ['#6366f1', '#0ea5e9', '#10b981', '#f59e0b', '#ef4444', '#8b5cf6'] as const;

export interface ShownWeek {
  /** Monday to Sunday, local calendar dates. */
  days: CalendarDate[];
  monday: CalendarDate;
  sunday: CalendarDate;
  /** Local Monday 00:00 and seven days later, as instants for the read. */
  from: string;
  to: string;
  /** The week before, for comparison. */
  previousFrom: string;
}

/** The local week `offset` weeks from the current one (0 = this week). */
export function shownWeek(offset: number, now: InstantInput = Date.now()): ShownWeek {
  const monday = addDays(mondayOf(today(LOCAL, now)), offset * 7);
  const days = Array.from({ length: 7 }, (_, i) => addDays(monday, i));
  return {
    days,
    monday,
    sunday: addDays(monday, 6),
    from: instantAt(monday).toISOString(),
    to: instantAt(addDays(monday, 7)).toISOString(),
    previousFrom: instantAt(addDays(monday, -7)).toISOString(),
  };
}

/** The day of an entry: a date text as it is, an instant as the member's local date. */
export function entryDay(entry: Pick<TimeEntry, 'date'>): CalendarDate | null {
  const text = String(entry.date ?? '');
  if (isCalendarDate(text)) return text;
  return dayOf(text, LOCAL);
}

/** Entries of the given days only (the server answers every date the bounds touch). */
export const entriesOfDays = (entries: readonly TimeEntry[], days: readonly CalendarDate[]): TimeEntry[] => {
  const wanted = new Set(days);
  return entries.filter((e) => wanted.has(entryDay(e) ?? ''));
};

export interface GridRow {
  key: string;
  name: string;
  /** Per shown day, that day's entries. */
  cells: TimeEntry[][];
  dayMinutes: number[];
  total: number;
}

export interface GridGroup {
  key: string;
  name: string;
  code: string;
  colour: string;
  rows: GridRow[];
  total: number;
}

export interface WeekGrid {
  groups: GridGroup[];
  dayTotals: number[];
  total: number;
}

export const rowName = (entry: TimeEntry): string => entry.task?.title?.trim() || entry.label?.trim() || 'General';
const rowKey = (entry: TimeEntry): string => entry.taskId ?? (entry.label?.trim() || 'general');
export const projectCode = (projectId: string): string => projectId.slice(-6).toUpperCase();

/** The week grid: by project (ad-hoc work last in its own group), then by task or label, one cell per day. */
export function buildWeekGrid(entries: readonly TimeEntry[], days: readonly CalendarDate[]): WeekGrid {
  const index = new Map(days.map((d, i) => [d, i]));
  const groups = new Map<string, GridGroup>();
  const rowsByGroup = new Map<string, Map<string, GridRow>>();
  const dayTotals = days.map(() => 0);
  let total = 0;
  for (const entry of entries) {
    const day = index.get(entryDay(entry) ?? '');
    if (day === undefined) continue;
    const groupKey = entry.projectId ?? '';
    let found = groups.get(groupKey);
    if (!found) {
      found = {
        key: groupKey,
        name: entry.projectId ? entry.project?.name?.trim() || projectCode(entry.projectId) : AD_HOC_GROUP,
        code: entry.projectId ? projectCode(entry.projectId) : AD_HOC_CODE,
        colour: GROUP_COLOURS[groups.size % GROUP_COLOURS.length] ?? GROUP_COLOURS[0],
        rows: [],
        total: 0,
      };
      groups.set(groupKey, found);
      rowsByGroup.set(groupKey, new Map());
    }
    const group = found;
    const rows = rowsByGroup.get(groupKey)!;
    const key = rowKey(entry);
    let made = rows.get(key);
    if (!made) {
      made = { key, name: rowName(entry), cells: days.map(() => []), dayMinutes: days.map(() => 0), total: 0 };
      rows.set(key, made);
      group.rows.push(made);
    }
    const row = made;
    const minutes = Number(entry.minutes) || 0;
    row.cells[day]!.push(entry);
    row.dayMinutes[day]! += minutes;
    row.total += minutes;
    group.total += minutes;
    dayTotals[day]! += minutes;
    total += minutes;
  }
  return { groups: [...groups.values()], dayTotals, total };
}

export interface WeekFigures {
  total: number;
  billable: number;
  nonBillable: number;
  billableShare: number;
  /** Percentage change against last week; null when last week had no time. */
  change: number | null;
  daysLogged: number;
  expectedDays: number;
  onTrack: boolean;
  progress: number;
}

const sumMinutes = (entries: readonly TimeEntry[]) => entries.reduce((s, e) => s + (Number(e.minutes) || 0), 0);

/** The week's figures; `now` decides how many working days of the week have begun. */
export function weekFigures(week: readonly TimeEntry[], lastWeek: readonly TimeEntry[], days: readonly CalendarDate[], now: InstantInput = Date.now()): WeekFigures {
  const total = sumMinutes(week);
  const billable = sumMinutes(week.filter((e) => e.billable !== false));
  const previous = sumMinutes(lastWeek);
  const current = today(LOCAL, now);
  const daysLogged = new Set(week.map((e) => entryDay(e)).filter(Boolean)).size;
  const expectedDays = days.slice(0, 5).filter((d) => d <= current).length;
  return {
    total,
    billable,
    nonBillable: total - billable,
    billableShare: total > 0 ? Math.round((billable / total) * 100) : 0,
    change: previous > 0 ? Math.round(((total - previous) / previous) * 100) : null,
    daysLogged,
    expectedDays,
    onTrack: daysLogged >= expectedDays,
    progress: Math.min(100, Math.round((total / WEEK_TARGET_MINUTES) * 100)),
  };
}

export const changeText = (change: number): string => `${change >= 0 ? '↑' : '↓'} ${Math.abs(change)}%`;

/** "7h 05m" (tiles and panels). */
export function formatHoursMinutes(minutes: number): string {
  const m = Math.max(0, Math.round(minutes));
  return `${Math.floor(m / 60)}h ${String(m % 60).padStart(2, '0')}m`;
}

/** "2h", "2h 05m" or "-" for no time (grid cells). */
export function formatCell(minutes: number): string {
  if (!minutes) return '-';
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m ? `${h}h ${String(m).padStart(2, '0')}m` : `${h}h`;
}

// ---- grants ----

const dateOf = (text: string | null | undefined) => String(text ?? '').slice(0, 10);

export const isGrantedDay = (grants: readonly TimesheetGrant[], date: CalendarDate): boolean =>
  grants.some((g) => dateOf(g.fromDate) <= date && date <= dateOf(g.toDate));

export const grantedDays = (grants: readonly TimesheetGrant[], days: readonly CalendarDate[]): CalendarDate[] => days.filter((d) => isGrantedDay(grants, d));

/** Today when it is granted, else the week's first granted day, else today. */
export function defaultEntryDate(grants: readonly TimesheetGrant[], days: readonly CalendarDate[], now: InstantInput = Date.now()): CalendarDate {
  const current = today(LOCAL, now);
  if (isGrantedDay(grants, current)) return current;
  return grantedDays(grants, days)[0] ?? current;
}

export const grantsText = (grants: readonly TimesheetGrant[]): string => grants.map((g) => `${dateOf(g.fromDate)} – ${dateOf(g.toDate)}`).join(', ');

export type AccessState = 'loading' | 'failed' | 'loaded';

/** Whether the member may add entries to the shown week. */
export function mayAddEntries(manager: boolean, access: AccessState, grants: readonly TimesheetGrant[], days: readonly CalendarDate[]): boolean {
  return manager || access === 'failed' || grantedDays(grants, days).length > 0;
}

export type HeaderAction =
  | { kind: 'add'; disabled: boolean }
  | { kind: 'requested'; tooltip: string }
  | { kind: 'request' };

/** The header's one action. */
export function headerAction(manager: boolean, access: AccessState, grants: readonly TimesheetGrant[], requests: readonly TimesheetAccessRequest[], days: readonly CalendarDate[]): HeaderAction {
  if (!manager && access === 'loading') return { kind: 'add', disabled: true };
  if (mayAddEntries(manager, access, grants, days)) return { kind: 'add', disabled: false };
  const pending = requests.find((r) => r.status === 'pending');
  if (pending) return { kind: 'requested', tooltip: `Requested ${dateOf(pending.fromDate)} – ${dateOf(pending.toDate)} — awaiting HR approval` };
  return { kind: 'request' };
}

// ---- the entry dialog ----

/** Whole non-negative number from a field; empty or invalid counts 0. */
const fieldNumber = (text: string): number => {
  const n = Number(text);
  return text.trim() !== '' && Number.isFinite(n) && n >= 0 ? n : 0;
};

export const entryMinutes = (hours: string, minutes: string): number => Math.round(fieldNumber(hours) * 60 + fieldNumber(minutes));

export interface EntryForm {
  projectId: string;
  taskId: string;
  label: string;
  date: string;
  hours: string;
  minutes: string;
  billable: boolean;
  description: string;
}

/** Why the form may not be saved, as the message under it (null: no message), and whether it may be. */
export function entryCheck(form: EntryForm, grants: readonly TimesheetGrant[], skipGrants: boolean, now: InstantInput = Date.now()): { ok: boolean; message: string | null } {
  const minutes = entryMinutes(form.hours, form.minutes);
  const current = today(LOCAL, now);
  let message: string | null = null;
  if (form.date && form.date > current) message = "Time can't be logged for a future date.";
  else if (form.date && !skipGrants && !isGrantedDay(grants, form.date)) message = `HR approved time entry for ${grantsText(grants)} only.`;
  const ok = minutes > 0 && minutes <= MAX_ENTRY_MINUTES && isCalendarDate(form.date) && message === null && (form.taskId !== '' || form.label.trim() !== '');
  return { ok, message };
}

export function entryBody(form: EntryForm): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  if (form.projectId) body.projectId = form.projectId;
  if (form.taskId) body.taskId = form.taskId;
  else body.label = form.label.trim();
  if (form.description.trim()) body.description = form.description.trim();
  body.date = form.date;
  body.minutes = entryMinutes(form.hours, form.minutes);
  body.billable = form.billable;
  return body;
}

/** The cell dialog's hours as minutes, or null outside 1 to 1,440. */
export function cellMinutes(hours: string): number | null {
  const n = Number(hours);
  if (hours.trim() === '' || !Number.isFinite(n)) return null;
  const minutes = Math.round(n * 60);
  return minutes >= 1 && minutes <= MAX_ENTRY_MINUTES ? minutes : null;
}

/** The newest entries by creation, newest first. */
export const recentEntries = (entries: readonly TimeEntry[], count = 5): TimeEntry[] =>
  [...entries].sort((a, b) => String(b.createdAt ?? '').localeCompare(String(a.createdAt ?? ''))).slice(0, count);

export const lastUpdated = (entries: readonly TimeEntry[]): string | null =>
  entries.reduce<string | null>((latest, e) => (e.updatedAt && (!latest || e.updatedAt > latest) ? e.updatedAt : latest), null);
