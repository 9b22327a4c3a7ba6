/** The content calendar: the range asked of the server, moves, placement in the organisation's zone, hour rows and day cells. */
import { addDays, addMonths, dateParts, mondayOf, monthLabel, shortMonthName, startOfMonth, type CalendarDate } from '@zentrova-one/kit';
import type { SocialPost } from '../types';

export type CalendarView = 'week' | 'month' | 'list';

const midnight = (date: CalendarDate) => `${date}T00:00:00.000Z`;

/** "2 Mar" or "2 Mar 2026". */
export function dayMonth(date: CalendarDate, withYear = false): string {
  const p = dateParts(date)!;
  return `${p.day} ${shortMonthName(p.month)}${withYear ? ` ${p.year}` : ''}`;
}

export interface CalendarRange {
  from: string;
  to: string;
  label: string;
  /** The first day shown: the week's Monday, the grid's first Monday, or the month's 1st. */
  start: CalendarDate;
}

/**
 * The range asked of the server, in UTC midnights, with a day more on each side for posts whose
 * day in the organisation's zone differs from their UTC day.
 */
export function calendarRange(view: CalendarView, cursor: CalendarDate): CalendarRange {
  if (view === 'week') {
    const monday = mondayOf(cursor);
    return { from: midnight(addDays(monday, -1)), to: midnight(addDays(monday, 8)), label: `${dayMonth(monday)} – ${dayMonth(addDays(monday, 6), true)}`, start: monday };
  }
  const first = startOfMonth(cursor);
  if (view === 'month') {
    const start = mondayOf(first);
    return { from: midnight(addDays(start, -1)), to: midnight(addDays(start, 43)), label: monthLabel(first), start };
  }
  return { from: midnight(addDays(first, -1)), to: midnight(addDays(first, 120)), label: `${dayMonth(first)} – ${dayMonth(addDays(first, 119), true)}`, start: first };
}

/** The arrows: seven days, one month or four months; a month move lands on the 1st. */
export function moveCursor(view: CalendarView, cursor: CalendarDate, direction: 1 | -1): CalendarDate {
  if (view === 'week') return addDays(cursor, 7 * direction);
  return startOfMonth(addMonths(startOfMonth(cursor), (view === 'month' ? 1 : 4) * direction));
}

export interface Placed {
  post: SocialPost;
  date: CalendarDate;
  hour: number;
  minute: number;
}

const SLOT_MS = 15 * 60_000;
const DAY_MS = 86_400_000;

/**
 * Each post with a schedule at its day, hour and minute in the zone, in time order. Intl is asked
 * for the zone's offset at the two ends of each UTC day (and, on a day the offset changes, once
 * per quarter hour, on which every change falls), so a month of posts costs a hundred look-ups
 * rather than one per post.
 */
export function placePosts(posts: readonly SocialPost[], zone: string): Placed[] {
  const format = new Intl.DateTimeFormat('en-CA', { timeZone: zone, year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23' });
  const asked = new Map<number, number>();
  const offsetAt = (ms: number) => {
    let offset = asked.get(ms);
    if (offset === undefined) {
      const p = Object.fromEntries(format.formatToParts(new Date(ms)).map((x) => [x.type, x.value]));
      offset = Date.UTC(Number(p.year), Number(p.month) - 1, Number(p.day), Number(p.hour), Number(p.minute), Number(p.second)) - ms;
      asked.set(ms, offset);
    }
    return offset;
  };
  const offsetOf = (ms: number) => {
    const day = Math.floor(ms / DAY_MS) * DAY_MS;
    const start = offsetAt(day);
    return start === offsetAt(day + DAY_MS - SLOT_MS) ? start : offsetAt(Math.floor(ms / SLOT_MS) * SLOT_MS);
  };
  const placed: Placed[] = [];
  for (const post of posts) {
    if (!post.scheduledAt) continue;
    const ms = Date.parse(post.scheduledAt);
    if (Number.isNaN(ms)) continue;
    const wall = new Date(ms + offsetOf(ms));
    const date = `${wall.getUTCFullYear()}-${String(wall.getUTCMonth() + 1).padStart(2, '0')}-${String(wall.getUTCDate()).padStart(2, '0')}`;
    placed.push({ post, date, hour: wall.getUTCHours(), minute: wall.getUTCMinutes() });
  }
  return placed.sort((x, y) => (x.date < y.date ? -1 : x.date > y.date ? 1 : x.hour - y.hour || x.minute - y.minute));
}

/** The week grid's hours: from the earlier of 8:00 and the first post to the later of 20:00 and the last post's next hour. */
export function hourRows(placed: readonly Pick<Placed, 'hour'>[]): number[] {
  const hours = placed.map((p) => p.hour);
  const first = Math.max(0, Math.min(8, ...hours));
  const end = Math.min(24, Math.max(20, ...hours.map((h) => h + 1)));
  return Array.from({ length: Math.max(1, end - first) }, (_, i) => first + i);
}

/** 0 → "12 AM", 13 → "1 PM". */
export const hourLabel = (hour: number): string => `${hour % 12 === 0 ? 12 : hour % 12} ${hour < 12 ? 'AM' : 'PM'}`;

/** 9, 5 → "9:05 AM". */
export const timeLabel = (hour: number, minute: number): string => `${hour % 12 === 0 ? 12 : hour % 12}:${String(minute).padStart(2, '0')} ${hour < 12 ? 'AM' : 'PM'}`;

/** The placed posts by day, in time order. */
export function byDay(placed: readonly Placed[]): Map<CalendarDate, Placed[]> {
  const map = new Map<CalendarDate, Placed[]>();
  for (const p of placed) {
    const day = map.get(p.date);
    if (day) day.push(p);
    else map.set(p.date, [p]);
  }
  return map;
}

/** The 42 days of a month grid. */
export const monthDays = (start: CalendarDate): CalendarDate[] => Array.from({ length: 42 }, (_, i) => addDays(start, i));

/** A day's first three posts and how many more it has. */
export function dayCell<T>(items: readonly T[], shown = 3): { items: T[]; more: number } {
  return { items: items.slice(0, shown), more: Math.max(0, items.length - shown) };
}
