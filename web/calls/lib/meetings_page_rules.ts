// What the meetings page derives from meetings: times, groups, countdowns, the calendar, sizes and invite lists.
import { getAppliedTimeZone } from '../../app/lib';
import type { Meeting, MeetingCalendarEvent } from '../api';
import { isGuestUserId, isListedMeeting } from './meeting_rules';

const at = (text: string | null | undefined): number | null => {
  if (!text) return null;
  const ms = Date.parse(text);
  return Number.isNaN(ms) ? null : ms;
};

export const startTime = (m: Meeting): number | null => at(m.scheduledAt) ?? at(m.startedAt) ?? at(m.createdAt);
export const pastSortTime = (m: Meeting): number | null => at(m.endedAt) ?? at(m.startedAt) ?? at(m.scheduledAt) ?? at(m.createdAt);

/** When it ends: its end, else a running meeting's start plus its length (60 min), else a scheduled start plus its length. */
export function endEstimate(m: Meeting): number | null {
  const ended = at(m.endedAt);
  if (ended !== null) return ended;
  const started = at(m.startedAt);
  if (m.status === 'started' && started !== null) return started + (m.durationMinutes ?? 60) * 60_000;
  const scheduled = at(m.scheduledAt);
  if (scheduled !== null && m.durationMinutes) return scheduled + m.durationMinutes * 60_000;
  return null;
}

/** The host, the invitees and the members who took part, each once. */
export function memberIds(m: Meeting): string[] {
  const ids = [m.createdBy ?? '', ...(m.invitees ?? []).map((i) => i.userId), ...(m.participants ?? []).filter((p) => !p.guestName).map((p) => p.userId)];
  return [...new Set(ids.filter((id) => id && !isGuestUserId(id)))];
}

export const guestCount = (m: Meeting) => (m.participants ?? []).filter((p) => p.guestName || isGuestUserId(p.userId)).length;

/** "In 5 min", "In 2h", "In 23h 59m" for a scheduled meeting within the next 24 hours; else null. */
export function countdown(m: Meeting, now: number): string | null {
  const when = at(m.scheduledAt);
  if (m.status !== 'scheduled' || when === null) return null;
  const left = when - now;
  if (left <= 0 || left > 86_400_000) return null;
  const n = Math.round(left / 60_000);
  if (n < 60) return `In ${n} min`;
  const rest = n % 60;
  return `In ${Math.floor(n / 60)}h${rest ? ` ${rest}m` : ''}`;
}

const STRIPES = ['violet', 'emerald', 'orange', 'pink', 'blue', 'cyan'] as const;
export type StripeColour = (typeof STRIPES)[number] | 'success' | 'offline';

export function stripeColour(m: Meeting): StripeColour {
  if (m.status === 'started') return 'success';
  if (m.status === 'ended') return 'offline';
  let h = 0;
  for (let i = 0; i < m.id.length; i++) h = (Math.imul(h, 31) + m.id.charCodeAt(i)) | 0;
  return STRIPES[Math.abs(h) % 6]!;
}

const pad = (n: number) => String(n).padStart(2, '0');
const ymdKey = (year: number, month: number, day: number) => `${year}-${pad(month)}-${pad(day)}`;

/** The day of an instant as "YYYY-MM-DD", in the zone dates are shown in (the organisation's when set). */
export function dayKey(ms: number): string {
  const zone = getAppliedTimeZone();
  const parts = new Intl.DateTimeFormat('en-US', { year: 'numeric', month: 'numeric', day: 'numeric', ...(zone ? { timeZone: zone } : {}) }).formatToParts(new Date(ms));
  const part = (type: string) => Number(parts.find((p) => p.type === type)?.value);
  return ymdKey(part('year'), part('month'), part('day'));
}

/** Days since the epoch of a day key, for counting days between two keys. */
const dayNumber = (key: string) => {
  const [y, m, d] = key.split('-').map(Number) as [number, number, number];
  return Date.UTC(y, m - 1, d) / 86_400_000;
};

/** A group's heading: "Today", "Tomorrow", "Yesterday" with the long date beneath, else the short date. */
export function dayLabel(ms: number, now: number): { label: string; detail: string | null } {
  const diff = dayNumber(dayKey(ms)) - dayNumber(dayKey(now));
  const long = new Date(ms).toLocaleDateString(undefined, { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' });
  const near = { 0: 'Today', 1: 'Tomorrow', [-1]: 'Yesterday' } as Record<number, string>;
  if (near[diff]) return { label: near[diff]!, detail: long };
  return { label: new Date(ms).toLocaleDateString(undefined, { weekday: 'short', day: 'numeric', month: 'short', year: 'numeric' }), detail: null };
}

export function fileSizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1_048_576) return `${(bytes / 1024).toFixed(0)} KB`;
  if (bytes < 1_073_741_824) return `${(bytes / 1_048_576).toFixed(1)} MB`;
  return `${(bytes / 1_073_741_824).toFixed(2)} GB`;
}

export interface DayGroup {
  key: string;
  at: number;
  meetings: Meeting[];
}

function group(meetings: Meeting[], time: (m: Meeting) => number | null): DayGroup[] {
  const groups = new Map<string, DayGroup>();
  for (const m of meetings) {
    const ms = time(m) ?? 0;
    const key = dayKey(ms);
    const g = groups.get(key) ?? { key, at: ms, meetings: [] };
    g.meetings.push(m);
    groups.set(key, g);
  }
  return [...groups.values()];
}

export interface MeetingLists {
  listed: Meeting[];
  live: Meeting[];
  scheduled: Meeting[];
  nextWeek: Meeting[];
  upcoming: DayGroup[];
  past: DayGroup[];
}

/** The page's lists: live and scheduled meetings, the next seven days, and the day groups of both tabs. */
export function meetingLists(all: readonly Meeting[], now: number, selectedDay: string | null): MeetingLists {
  const listed = all.filter(isListedMeeting);
  const live = listed.filter((m) => m.status === 'started');
  const scheduled = listed.filter((m) => m.status === 'scheduled').sort((a, b) => (startTime(a) ?? 0) - (startTime(b) ?? 0));
  const nextWeek = scheduled.filter((m) => (startTime(m) ?? 0) - now <= 604_800_000).slice(0, 6);
  const shown = selectedDay ? scheduled.filter((m) => dayKey(startTime(m) ?? 0) === selectedDay) : scheduled;
  const upcoming = group(shown, startTime).sort((a, b) => a.key.localeCompare(b.key));
  if (live.length) upcoming.unshift({ key: `live-${dayKey(now)}`, at: now, meetings: live });
  const ended = listed
    .filter((m) => m.status === 'ended')
    .sort((a, b) => (b.endedAt ?? b.createdAt ?? '').localeCompare(a.endedAt ?? a.createdAt ?? ''));
  const past = group(ended, pastSortTime).sort((a, b) => b.key.localeCompare(a.key));
  return { listed, live, scheduled, nextWeek, upcoming, past };
}

export interface CalendarEntry {
  id: string;
  title: string;
  time: number;
}

/** Day key to entries: calendar events first, then scheduled meetings that no event stands for; each day by time. */
export function calendarEntries(events: readonly MeetingCalendarEvent[], listed: readonly Meeting[]): Map<string, CalendarEntry[]> {
  const days = new Map<string, CalendarEntry[]>();
  const add = (entry: CalendarEntry) => days.set(dayKey(entry.time), [...(days.get(dayKey(entry.time)) ?? []), entry]);
  const noted = new Set<string>();
  for (const e of events) {
    const time = at(e.startsAt);
    if (time === null) continue;
    add({ id: `cal:${e.id}`, title: e.title, time });
    if (e.sourceId) noted.add(e.sourceId);
  }
  for (const m of listed) {
    const time = at(m.scheduledAt);
    if (time !== null && !noted.has(m.id)) add({ id: m.id, title: m.title, time });
  }
  for (const list of days.values()) list.sort((a, b) => a.time - b.time);
  return days;
}

/** The cells of a month grid (Sunday first): the previous month's tail, the month, the next month's head. */
export function monthCells(year: number, month: number): { key: string; day: number; inMonth: boolean }[] {
  // calendar arithmetic on UTC dates: the cells name days, not instants
  const utc = (y: number, m: number, d: number) => new Date(Date.UTC(y, m, d));
  const keyOf = (d: Date) => ymdKey(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
  const days = utc(year, month + 1, 0).getUTCDate();
  const cells: { key: string; day: number; inMonth: boolean }[] = [];
  for (let i = utc(year, month, 1).getUTCDay(); i > 0; i--) {
    const d = utc(year, month, 1 - i);
    cells.push({ key: keyOf(d), day: d.getUTCDate(), inMonth: false });
  }
  for (let d = 1; d <= days; d++) cells.push({ key: keyOf(utc(year, month, d)), day: d, inMonth: true });
  for (let d = 1; cells.length % 7 !== 0; d++) cells.push({ key: keyOf(utc(year, month + 1, d)), day: d, inMonth: false });
  return cells;
}

/** The year and month (0-based) of an instant, in the zone dates are shown in. */
export function monthOf(ms: number): { year: number; month: number } {
  const [y, m] = dayKey(ms).split('-').map(Number) as [number, number];
  return { year: y, month: m - 1 };
}

/** Addresses typed for guest invites: split at white space, commas and semicolons, lower case, each once. */
export function guestEmails(text: string): string[] {
  return [...new Set(text.split(/[\s,;]+/).map((part) => part.trim().toLowerCase()).filter(Boolean))];
}

/** The transcript as lines "speaker: text"; a line's speaker, else the member's name, else the user id. */
export function transcriptText(items: readonly { speaker?: string | null; userId?: string | null; text: string }[], nameOf: (userId: string) => string | null): string {
  return items.map((item) => `${item.speaker || (item.userId ? nameOf(item.userId) : null) || item.userId || ''}: ${item.text}`).join('\n');
}

export const SUMMARY_PROMPT =
  'Summarize this meeting transcript. Structure your answer as: 1) Summary (2-3 sentences), 2) Key decisions, 3) Action items with owners.';

export const summarySource = (title: string, lines: string) => `Meeting: ${title}\n\nTranscript:\n${lines}`;

/** The schedule dialog's first time: an hour from now, minutes rounded to a quarter, seconds cleared. */
export function defaultScheduleTime(now: number): number {
  const d = new Date(now + 3_600_000);
  d.setMinutes(Math.round(d.getMinutes() / 15) * 15, 0, 0);
  return d.getTime();
}
