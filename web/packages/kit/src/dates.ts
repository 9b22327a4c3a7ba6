/**
 * Dates for list pages, in one place.
 *
 * Two kinds of value travel through the HR records and must not be mixed up:
 * - an instant ("2026-03-05T09:30:00Z", a `Date`, milliseconds): a moment, which falls on different
 *   calendar days in different time zones;
 * - a calendar date ("2026-03-05", `CalendarDate`): a day, the same day everywhere. It is never turned
 *   into an instant to be compared or shown (`new Date("2026-03-05")` is UTC midnight, which is the
 *   evening before west of Greenwich).
 *
 * Every rule that needs "today" or "the day of an instant" names its zone:
 * - `LOCAL`: the device's own zone (what the member's clock shows);
 * - an IANA name such as "Asia/Kolkata": an organisation's applied zone (`orgZone` turns a missing or
 *   unknown one into UTC);
 * - `UTC`.
 * A screen that would take "today" in UTC for something the member reads as their own day (a form's
 * default date, "upcoming" against today) takes `LOCAL` instead: at 01:00 in Kolkata the UTC date is
 * still yesterday.
 */

export type CalendarDate = string;
export type Zone = string;
export type InstantInput = string | number | Date;

export const LOCAL: Zone = 'local';
export const UTC: Zone = 'UTC';
export const DAY_MS = 86_400_000;

const CALENDAR_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

function pad(n: number, width = 2): string {
  return String(n).padStart(width, '0');
}

/** A date from its year, month (1–12) and day, as "YYYY-MM-DD". */
export function calendarDate(year: number, month: number, day: number): CalendarDate {
  const d = new Date(0);
  d.setUTCFullYear(year, month - 1, day);
  return `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
}

/** The parts of a well-formed, existing calendar date; null otherwise ("2026-02-30" is not a date). */
export function dateParts(text: string | null | undefined): { year: number; month: number; day: number } | null {
  const m = typeof text === 'string' ? CALENDAR_DATE.exec(text) : null;
  if (!m) return null;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

export function isCalendarDate(text: unknown): text is CalendarDate {
  return typeof text === 'string' && dateParts(text) !== null;
}

export function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/** Reads an instant; null when it cannot be read. A bare calendar date is not an instant. */
export function readInstant(value: InstantInput | null | undefined): Date | null {
  if (value === null || value === undefined || value === '') return null;
  if (typeof value === 'string' && CALENDAR_DATE.test(value)) return null;
  const date = value instanceof Date ? new Date(value.getTime()) : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

const zoneFormatters = new Map<string, Intl.DateTimeFormat>();

function zoneFormatter(zone: Zone): Intl.DateTimeFormat {
  let f = zoneFormatters.get(zone);
  if (!f) {
    f = new Intl.DateTimeFormat('en-US', {
      timeZone: zone,
      hourCycle: 'h23',
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      hour: 'numeric',
      minute: 'numeric',
      second: 'numeric',
    });
    zoneFormatters.set(zone, f);
  }
  return f;
}

/** Whether the runtime knows this IANA zone name. */
export function isKnownZone(zone: string | null | undefined): zone is string {
  if (!zone || zone === LOCAL) return false;
  try {
    zoneFormatter(zone);
    return true;
  } catch {
    return false;
  }
}

/** An organisation's applied zone; UTC when none is applied or the name is unknown. */
export function orgZone(applied: string | null | undefined): Zone {
  return isKnownZone(applied) ? applied : UTC;
}

interface WallClock {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
}

/** The wall clock of an instant in a zone. */
function wallClock(ms: number, zone: Zone): WallClock {
  if (zone === LOCAL) {
    const d = new Date(ms);
    return {
      year: d.getFullYear(),
      month: d.getMonth() + 1,
      day: d.getDate(),
      hour: d.getHours(),
      minute: d.getMinutes(),
      second: d.getSeconds(),
    };
  }
  if (zone === UTC) {
    const d = new Date(ms);
    return {
      year: d.getUTCFullYear(),
      month: d.getUTCMonth() + 1,
      day: d.getUTCDate(),
      hour: d.getUTCHours(),
      minute: d.getUTCMinutes(),
      second: d.getUTCSeconds(),
    };
  }
  const out: Record<string, number> = {};
  for (const part of zoneFormatter(zone).formatToParts(new Date(ms))) {
    if (part.type !== 'literal') out[part.type] = Number(part.value);
  }
  return {
    year: out.year!,
    month: out.month!,
    day: out.day!,
    hour: out.hour! % 24,
    minute: out.minute!,
    second: out.second!,
  };
}

function toMs(value: InstantInput): number {
  return value instanceof Date ? value.getTime() : typeof value === 'number' ? value : new Date(value).getTime();
}

/** The calendar date on which an instant falls in a zone; null when the instant cannot be read. */
export function dateInZone(instant: InstantInput | null | undefined, zone: Zone): CalendarDate | null {
  const date = readInstant(instant);
  if (!date) return null;
  const w = wallClock(date.getTime(), zone);
  return calendarDate(w.year, w.month, w.day);
}

/** Today in a zone (the device's zone by default). */
export function today(zone: Zone = LOCAL, now: InstantInput = Date.now()): CalendarDate {
  const w = wallClock(toMs(now), zone);
  return calendarDate(w.year, w.month, w.day);
}

/**
 * The day a record's date field names: a calendar date as it is, an instant by the day it falls on
 * in `zone`. (A field that holds a date written as an instant, read by its first ten characters,
 * goes through `datePart` instead.)
 */
export function dayOf(value: InstantInput | null | undefined, zone: Zone = LOCAL): CalendarDate | null {
  if (typeof value === 'string' && isCalendarDate(value)) return value;
  return dateInZone(value, zone);
}

/** The first ten characters of a date-or-instant text, when they form a calendar date. */
export function datePart(value: string | null | undefined): CalendarDate | null {
  if (typeof value !== 'string') return null;
  const head = value.slice(0, 10);
  return isCalendarDate(head) ? head : null;
}

/** The instant at which a wall-clock time of a calendar date happens in a zone. */
export function instantAt(date: CalendarDate, time = '00:00:00', zone: Zone = LOCAL): Date {
  const p = dateParts(date);
  const t = /^(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(time);
  if (!p || !t) throw new RangeError(`Not a date and time: ${date} ${time}`);
  const [h, m, s] = [Number(t[1]), Number(t[2]), Number(t[3] ?? 0)];
  if (zone === LOCAL) return new Date(p.year, p.month - 1, p.day, h, m, s);
  const wanted = Date.UTC(p.year, p.month - 1, p.day, h, m, s);
  if (zone === UTC) return new Date(wanted);
  // Guess the zone's offset at that moment, then correct once for a clock change in between.
  let guess = wanted;
  for (let i = 0; i < 3; i++) {
    const w = wallClock(guess, zone);
    const shown = Date.UTC(w.year, w.month - 1, w.day, w.hour, w.minute, w.second);
    if (shown === wanted) break;
    guess += wanted - shown;
  }
  return new Date(guess);
}

/** The first and last moments of a calendar date in a zone, as ISO texts (a day's from/to range). */
export function dayRange(date: CalendarDate, zone: Zone = LOCAL): { from: string; to: string } {
  return { from: instantAt(date, '00:00:00', zone).toISOString(), to: instantAt(date, '23:59:59', zone).toISOString() };
}

function dayNumber(date: CalendarDate): number {
  const p = dateParts(date);
  if (!p) throw new RangeError(`Not a calendar date: ${date}`);
  return Math.round(Date.UTC(p.year, p.month - 1, p.day) / DAY_MS);
}

function fromDayNumber(n: number): CalendarDate {
  const d = new Date(n * DAY_MS);
  return calendarDate(d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate());
}

export function addDays(date: CalendarDate, days: number): CalendarDate {
  return fromDayNumber(dayNumber(date) + Math.trunc(days));
}

/** Moves by whole months; a day the target month lacks becomes its last day (31 Mar − 1 month = 28/29 Feb). */
export function addMonths(date: CalendarDate, months: number): CalendarDate {
  const p = dateParts(date);
  if (!p) throw new RangeError(`Not a calendar date: ${date}`);
  const index = p.year * 12 + (p.month - 1) + Math.trunc(months);
  const year = Math.floor(index / 12);
  const month = index - year * 12 + 1;
  return calendarDate(year, month, Math.min(p.day, daysInMonth(year, month)));
}

/** Whole days from one calendar date to another (negative when `to` is earlier). */
export function daysBetween(from: CalendarDate, to: CalendarDate): number {
  return dayNumber(to) - dayNumber(from);
}

/** Day of the week, Sunday 0 to Saturday 6. */
export function weekday(date: CalendarDate): number {
  return (((dayNumber(date) + 4) % 7) + 7) % 7;
}

/** The Monday of the week a date lies in (Sunday belongs to the week that began six days before). */
export function mondayOf(date: CalendarDate): CalendarDate {
  return addDays(date, -((weekday(date) + 6) % 7));
}

export function startOfMonth(date: CalendarDate): CalendarDate {
  return `${date.slice(0, 8)}01`;
}

export function endOfMonth(date: CalendarDate): CalendarDate {
  const p = dateParts(date);
  if (!p) throw new RangeError(`Not a calendar date: ${date}`);
  return calendarDate(p.year, p.month, daysInMonth(p.year, p.month));
}

/** Rounds halves away from zero, alike for gains and losses (Math.round(−2.5) is −2). Never −0. */
export function roundHalfAway(x: number): number {
  const r = Math.sign(x) * Math.round(Math.abs(x));
  return r === 0 ? 0 : r;
}

function noNegativeZero(x: number): number {
  return x === 0 ? 0 : x;
}

/**
 * Days from today to a date, where both are days: `target` is a calendar date (or a date-or-instant
 * text whose first ten characters are one) and today is taken in `zone`. Null without a readable date.
 * Because both sides are days, the answer is exact; rounding only matters for instants.
 */
export function daysUntilDate(
  target: string | null | undefined,
  zone: Zone = LOCAL,
  now: InstantInput = Date.now(),
): number | null {
  const day = datePart(target ?? null);
  return day === null ? null : daysBetween(today(zone, now), day);
}

/** Days to an instant, ceil((target − now) ÷ 1 day): a part of a day left counts as a whole one. */
export function daysLeftCeil(target: InstantInput | null | undefined, now: InstantInput = Date.now()): number | null {
  const t = readInstant(target);
  return t ? noNegativeZero(Math.ceil((t.getTime() - toMs(now)) / DAY_MS)) : null;
}

/** Days to an instant, round((target − now) ÷ 1 day), halves away from zero. */
export function daysLeftRound(target: InstantInput | null | undefined, now: InstantInput = Date.now()): number | null {
  const t = readInstant(target);
  return t ? roundHalfAway((t.getTime() - toMs(now)) / DAY_MS) : null;
}

/** Quarter number of a calendar date: year × 4 + the quarter of the year (0–3). */
export function quarterIndex(date: CalendarDate): number {
  const p = dateParts(date);
  if (!p) throw new RangeError(`Not a calendar date: ${date}`);
  return p.year * 4 + Math.floor((p.month - 1) / 3);
}

/** The quarter number of a record's date (calendar date, or an instant's day in `zone`); null when unreadable. */
export function quarterOf(value: InstantInput | null | undefined, zone: Zone = LOCAL): number | null {
  const day = dayOf(value ?? null, zone);
  return day === null ? null : quarterIndex(day);
}

export function startOfQuarter(date: CalendarDate): CalendarDate {
  const q = quarterIndex(date);
  return calendarDate(Math.floor(q / 4), (q % 4) * 3 + 1, 1);
}

/**
 * Counts (or sums) the values of this quarter and of the quarter before, by each item's date.
 * "The quarter of the date three months ago" is always the previous quarter; taking it as a quarter
 * number avoids month arithmetic that overflows (31 May − 3 months).
 */
export function quarterTotals<T>(
  items: readonly T[],
  dateOf: (item: T) => InstantInput | null | undefined,
  options: { zone?: Zone; now?: InstantInput; value?: (item: T) => number } = {},
): { current: number; previous: number } {
  const zone = options.zone ?? LOCAL;
  const current = quarterIndex(today(zone, options.now ?? Date.now()));
  let cur = 0;
  let prev = 0;
  for (const item of items) {
    const q = quarterOf(dateOf(item), zone);
    if (q === null) continue;
    const v = options.value ? options.value(item) : 1;
    if (!Number.isFinite(v)) continue;
    if (q === current) cur += v;
    else if (q === current - 1) prev += v;
  }
  return { current: cur, previous: prev };
}

const monthFormatters = new Map<string, Intl.DateTimeFormat>();

function cachedFormat(key: string, make: () => Intl.DateTimeFormat): Intl.DateTimeFormat {
  let f = monthFormatters.get(key);
  if (!f) {
    f = make();
    monthFormatters.set(key, f);
  }
  return f;
}

/**
 * Shows a calendar date without letting any zone move it: the day is read at noon UTC and formatted
 * in UTC. `style` "en-GB" gives "05 Mar 2026"; "locale" the member's own short form.
 */
export function formatCalendarDate(
  value: string | null | undefined,
  style: 'en-GB' | 'locale' | 'day-month' = 'en-GB',
  empty = '—',
): string {
  const day = datePart(value ?? null);
  if (!day) return value ? String(value) : empty;
  const at = new Date(`${day}T12:00:00Z`);
  const f =
    style === 'en-GB'
      ? cachedFormat('gb', () => new Intl.DateTimeFormat('en-GB', { timeZone: UTC, day: '2-digit', month: 'short', year: 'numeric' }))
      : style === 'day-month'
        ? cachedFormat('dm', () => new Intl.DateTimeFormat('en-GB', { timeZone: UTC, day: 'numeric', month: 'short' }))
        : cachedFormat('loc', () => new Intl.DateTimeFormat(undefined, { timeZone: UTC, day: '2-digit', month: 'short', year: 'numeric' }));
  return f.format(at);
}

/** Short month name of a month number (1–12), "Jan". */
export function shortMonthName(month: number): string {
  const f = cachedFormat('mon', () => new Intl.DateTimeFormat('en-US', { timeZone: UTC, month: 'short' }));
  return f.format(new Date(Date.UTC(2000, month - 1, 15)));
}

/** "March 2026" for a date in that month. */
export function monthLabel(date: CalendarDate): string {
  const f = cachedFormat('monthyear', () => new Intl.DateTimeFormat('en-US', { timeZone: UTC, month: 'long', year: 'numeric' }));
  return f.format(new Date(`${startOfMonth(date)}T12:00:00Z`));
}

/** Whether a record's date lies in the last `days` days (now − days × 1 day to now or later). */
export function withinLastDays(value: InstantInput | null | undefined, days: number, now: InstantInput = Date.now()): boolean {
  const day = typeof value === 'string' && isCalendarDate(value) ? instantAt(value, '00:00:00', LOCAL) : readInstant(value);
  if (!day) return false;
  return day.getTime() >= toMs(now) - days * DAY_MS;
}
