import { addDays, dateParts, dayOf, type CalendarDate } from '@zentrova-one/kit';
import type { HrCalendarEvent, Holiday, LeaveBalance, LeaveRequest, LeaveType } from '../../types';

const DAY_MS = 86_400_000;

const localMidnight = (date: string | null | undefined): number | null => {
  const p = dateParts(date ? date.slice(0, 10) : null);
  return p ? new Date(p.year, p.month - 1, p.day).getTime() : null;
};

/** Calendar days from the first to the last day, both included, read as local midnights (a clock change in between still counts whole days). */
export function leaveDayCount(start: string | null | undefined, end: string | null | undefined): number {
  const a = localMidnight(start);
  const b = localMidnight(end);
  if (a === null || b === null || b < a) return 0;
  return Math.round((b - a) / DAY_MS) + 1;
}

/** The days a request shows: its own figure, else the count, else 1. */
export const shownDays = (r: Pick<LeaveRequest, 'days' | 'startDate' | 'endDate'>): number => r.days ?? (leaveDayCount(r.startDate, r.endDate) || 1);

/** `pending` and `manager_approved` both await a decision. */
export const isPendingLeave = (status: string): boolean => status === 'pending' || status === 'manager_approved';

/** The days a request covers, at most 62. */
export function coveredDays(r: Pick<LeaveRequest, 'startDate' | 'endDate'>, cap = 62): CalendarDate[] {
  const from = r.startDate?.slice(0, 10);
  const count = Math.min(cap, leaveDayCount(r.startDate, r.endDate));
  return Array.from({ length: count }, (_, i) => addDays(from, i));
}

export interface LeaveSummary {
  entitled: number;
  used: number;
  remaining: number;
  pending: number;
  total: number;
  upcoming: LeaveRequest[];
  upcomingDays: number;
  history: LeaveRequest[];
  /** Ring percentages, 0..100 (0 for a zero denominator). */
  rings: { available: number; used: number; pending: number; upcoming: number };
}

const percent = (part: number, whole: number) => (whole > 0 ? Math.min(100, Math.max(0, (part / whole) * 100)) : 0);

/** The page's figures: balances summed, own requests split into upcoming approved ones and the rest. */
export function leaveSummary(balances: readonly LeaveBalance[], own: readonly LeaveRequest[], today: CalendarDate): LeaveSummary {
  const entitled = balances.reduce((s, b) => s + (b.entitled ?? 0), 0);
  const used = balances.reduce((s, b) => s + (b.used ?? 0), 0);
  const remaining = balances.reduce((s, b) => s + (b.remaining ?? 0), 0);
  const sorted = [...own].sort((a, b) => a.startDate.localeCompare(b.startDate));
  const upcoming = sorted.filter((r) => r.status === 'approved' && r.endDate.slice(0, 10) >= today);
  const history = sorted.filter((r) => !upcoming.includes(r)).reverse();
  const pending = own.filter((r) => isPendingLeave(r.status)).length;
  const upcomingDays = upcoming.reduce((s, r) => s + shownDays(r), 0);
  return {
    entitled, used, remaining, pending, total: own.length, upcoming, upcomingDays, history,
    rings: { available: percent(remaining, entitled), used: percent(used, entitled), pending: percent(pending, own.length), upcoming: percent(upcomingDays, entitled) },
  };
}

export type DayMark = 'approved' | 'pending' | 'other' | null;

/** The 42 days of a calendar month view, from the Sunday on or before the 1st. */
export function sixWeeks(year: number, month: number): CalendarDate[] {
  const first = `${year}-${String(month).padStart(2, '0')}-01`;
  const start = addDays(first, -new Date(Date.UTC(year, month - 1, 1)).getUTCDay());
  return Array.from({ length: 42 }, (_, i) => addDays(start, i));
}

/** What each day of the shown month carries: approved own leave, else pending own leave, else a holiday or calendar item. */
export function dayMarks(
  days: readonly CalendarDate[], month: string, own: readonly LeaveRequest[], holidays: readonly Holiday[], feed: readonly HrCalendarEvent[],
): Map<CalendarDate, DayMark> {
  const approved = new Set<string>();
  const pending = new Set<string>();
  for (const r of own) {
    if (r.status === 'approved') coveredDays(r).forEach((d) => approved.add(d));
    else if (isPendingLeave(r.status)) coveredDays(r).forEach((d) => pending.add(d));
  }
  const other = new Set<string>(holidays.map((h) => h.date.slice(0, 10)));
  for (const e of feed) {
    const from = dayOf(e.startAt);
    const to = dayOf(e.endAt) ?? from;
    if (!from || !to) continue;
    for (let d = from, n = 0; d <= to && n < 62; d = addDays(d, 1), n++) other.add(d);
  }
  const marks = new Map<CalendarDate, DayMark>();
  for (const d of days) {
    if (d.slice(0, 7) !== month) continue;
    marks.set(d, approved.has(d) ? 'approved' : pending.has(d) ? 'pending' : other.has(d) ? 'other' : null);
  }
  return marks;
}

export type LeaveLook = 'sick' | 'vacation' | 'remote' | 'casual' | 'personal' | 'generic0' | 'generic1' | 'generic2' | 'generic3';

const LOOKS: Array<[LeaveLook, string[]]> = [
  ['sick', ['sick', 'medical', 'health']],
  ['vacation', ['vacation', 'annual', 'travel', 'trip', 'holiday']],
  ['remote', ['home', 'remote', 'wfh']],
  ['casual', ['casual']],
  ['personal', ['personal', 'errand']],
];

/** The icon family of a request card by its type name; other names by the character codes of the type id. */
export function leaveLook(typeName: string | null | undefined, typeId: string | null | undefined): LeaveLook {
  const name = (typeName ?? '').toLowerCase();
  const hit = LOOKS.find(([, words]) => words.some((w) => name.includes(w)));
  if (hit) return hit[0];
  const sum = [...(typeId ?? '')].reduce((s, c) => s + c.charCodeAt(0), 0);
  return `generic${sum % 4}` as LeaveLook;
}

/** The policy card's quota and its line of facts. */
export function policyFacts(t: LeaveType): { quota: string; line: string } {
  const quota = t.annualQuota === null || t.annualQuota === undefined ? 'As per policy' : `${t.annualQuota} days / ${t.quotaPeriod === 'month' ? 'month' : 'year'}`;
  let line = t.code ? `${t.code} · ` : '';
  line += t.isPaid === false ? 'Unpaid leave' : 'Paid leave';
  if (t.accrual && t.accrual !== 'upfront') line += ` · ${t.accrual.replace('_', ' ')} accrual`;
  if ((t.carryForward ?? 0) > 0) line += ` · carries up to ${t.carryForward}d`;
  if ((t.maxConsecutiveDays ?? 0) > 0) line += ` · max ${t.maxConsecutiveDays}d/request`;
  if (t.encashable) line += ` · encashable${(t.encashmentCap ?? 0) > 0 ? ` (≤${t.encashmentCap}d)` : ''}`;
  return { quota, line };
}

/** The quota cell of the policy table: "—", "<q>/yr" or "<q>/mo", with a yearly accrual other than none and annual. */
export function quotaCell(t: LeaveType): string {
  if (t.annualQuota === null || t.annualQuota === undefined) return '—';
  if (t.quotaPeriod !== 'year') return `${t.annualQuota}/mo`;
  const accrual = t.accrual && t.accrual !== 'none' && t.accrual !== 'annual' ? ` · ${t.accrual.replace('_', ' ')}` : '';
  return `${t.annualQuota}/yr${accrual}`;
}

/** "<n> day requested." or the refusal of a range that ends before it starts; null until both dates are set. */
export function requestedText(from: string, to: string): { ok: boolean; text: string } | null {
  if (!from || !to) return null;
  const n = leaveDayCount(from, to);
  if (n < 1) return { ok: false, text: 'End date must be on or after the start date.' };
  return { ok: true, text: `${n} ${n === 1 ? 'day' : 'days'} requested.` };
}
