/** The sessions page's logic: sorting, the date filter, the time texts, the CSV export and each interviewer's load. */
import { buildCsv } from '@zentrova-one/kit';
import type { InterviewSession } from '../types';
import { labelFrom, RESULT_LABELS, SESSION_STATUS_LABELS } from './labels';

export type DateFilter = 'all' | 'today' | 'week' | 'month';
export const DATE_FILTERS: ReadonlyArray<{ value: DateFilter; label: string }> = [
  { value: 'all', label: 'All dates' },
  { value: 'today', label: 'Today' },
  { value: 'week', label: 'Next 7 days' },
  { value: 'month', label: 'This month' },
];

export const RESULT_CHOICES = [
  { value: 'pass', label: 'Pass', hint: 'Completed — candidate passed', status: 'completed' },
  { value: 'fail', label: 'Fail', hint: 'Completed — candidate failed', status: 'completed' },
  { value: 'no_show', label: 'No show', hint: "Cancelled — candidate didn't join", status: 'cancelled' },
  { value: 'cancelled', label: 'Cancelled', hint: "Cancelled — interview won't happen", status: 'cancelled' },
] as const;

const timeOf = (s: InterviewSession) => (s.scheduledAt ? Date.parse(s.scheduledAt) : NaN);

/** Earliest first; unscheduled sessions first. */
export function sortSessions(sessions: readonly InterviewSession[]): InterviewSession[] {
  return [...sessions].sort((a, b) => {
    const x = timeOf(a);
    const y = timeOf(b);
    if (Number.isNaN(x) || Number.isNaN(y)) return Number.isNaN(x) === Number.isNaN(y) ? 0 : Number.isNaN(x) ? -1 : 1;
    return x - y;
  });
}

const sameLocalDay = (a: Date, b: Date) => a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

/** Whether a session passes the date filter at `now` (local time). Every choice but `all` drops unscheduled sessions. */
export function inDateFilter(session: InterviewSession, filter: DateFilter, now: Date): boolean {
  if (filter === 'all') return true;
  const t = timeOf(session);
  if (Number.isNaN(t)) return false;
  const at = new Date(t);
  if (filter === 'today') return sameLocalDay(at, now);
  if (filter === 'month') return at.getFullYear() === now.getFullYear() && at.getMonth() === now.getMonth();
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
  return t >= midnight && t <= now.getTime() + 7 * 86_400_000;
}

const clock = (d: Date) => `${d.getHours()}:${String(d.getMinutes()).padStart(2, '0')}`;
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** "Unscheduled" and "—", or the date (short month, day, year) and "<start> – <end>". */
export function sessionTimeText(session: InterviewSession): { date: string; time: string } {
  const t = timeOf(session);
  if (Number.isNaN(t)) return { date: 'Unscheduled', time: '—' };
  const start = new Date(t);
  const end = new Date(t + (session.durationMin || 60) * 60_000);
  return { date: `${MONTHS[start.getMonth()]} ${start.getDate()}, ${start.getFullYear()}`, time: `${clock(start)} – ${clock(end)}` };
}

/** interviews.csv, quoted as the talent pool's, outside texts guarded. */
export function sessionsCsv(sessions: readonly InterviewSession[]): string {
  return buildCsv(
    ['Candidate', 'Email', 'Role', 'Type', 'Date', 'Time', 'Status', 'Result', 'Notes'],
    sessions.map((s) => {
      const { date, time } = sessionTimeText(s);
      return [
        s.candidate?.name, s.candidate?.email, s.jobOpening?.title, s.interviewType, date, s.scheduledAt ? time : '',
        labelFrom(SESSION_STATUS_LABELS, s.status), labelFrom(RESULT_LABELS, s.result), s.resultNotes,
      ];
    }),
    { quoteWhenNeeded: true, guardFormulas: true },
  );
}

/** Sessions not cancelled per participant, the five busiest, descending. */
export function workload(sessions: readonly InterviewSession[]): Array<{ userId: string; count: number }> {
  const counts = new Map<string, number>();
  for (const s of sessions) {
    if (s.status === 'cancelled') continue;
    for (const p of s.participants ?? []) counts.set(p.userId, (counts.get(p.userId) ?? 0) + 1);
  }
  return [...counts].map(([userId, count]) => ({ userId, count })).sort((a, b) => b.count - a.count).slice(0, 5);
}

/** The local date and time of a datetime-local field as an ISO time. */
export const localToIso = (value: string): string | undefined => (value ? new Date(value).toISOString() : undefined);
