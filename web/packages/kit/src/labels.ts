import { DAY_MS, LOCAL, daysBetween, readInstant, today, formatCalendarDate, dateInZone, type InstantInput, type Zone } from './dates';

/** Labels shared by list pages: status words, names, counts and relative ages. */

export const EMPTY = '—';

/** `in_progress` → "in progress": every underscore as a blank. */
export function spaced(value: string | null | undefined): string {
  return String(value ?? '').replaceAll('_', ' ');
}

/** `in_progress` → "In Progress": underscores as blanks and every word capitalised. */
export function titleCase(value: string | null | undefined): string {
  return spaced(value).replace(/(^|\s)(\S)/g, (_, space: string, first: string) => space + first.toUpperCase());
}

/** `in_progress` → "In progress": only the first letter capitalised. */
export function sentenceCase(value: string | null | undefined): string {
  const text = spaced(value);
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** A label from a table of known values, else the value in title case, else "—". */
export function labelOf(value: string | null | undefined, labels: Readonly<Record<string, string>> = {}, empty = EMPTY): string {
  if (!value) return empty;
  return Object.hasOwn(labels, value) ? labels[value]! : titleCase(value);
}

/** "1 day", "3 days". */
export function plural(n: number, singular: string, pluralForm = `${singular}s`): string {
  return `${n} ${Math.abs(n) === 1 ? singular : pluralForm}`;
}

/** The first name shown for an embedded record, else a flat name, else "—". */
export function firstName(...names: ReadonlyArray<string | null | undefined>): string {
  for (const name of names) if (typeof name === 'string' && name.trim()) return name.trim();
  return EMPTY;
}

/** "Asha Rao" from first and last name; empty parts left out. */
export function fullName(person: { firstName?: string | null; lastName?: string | null } | null | undefined): string {
  return [person?.firstName, person?.lastName].filter((p) => p && p.trim()).join(' ').trim();
}

/** Initials of the first two words, upper-cased ("Asha Rao" → "AR"); "?" for no name. */
export function initials(name: string | null | undefined): string {
  const words = String(name ?? '').trim().split(/\s+/).filter(Boolean).slice(0, 2);
  return words.map((w) => w.charAt(0).toUpperCase()).join('') || '?';
}

/** Percentage of a part in a whole, rounded; 0 when the whole is 0. */
export function percentOf(part: number, whole: number): number {
  if (!whole || !Number.isFinite(part / whole)) return 0;
  const r = Math.round((part / whole) * 100);
  return r === 0 ? 0 : r;
}

/**
 * How long ago an instant was. Three wordings exist:
 * - "minutes": "just now", "5 min ago", "1 hr ago" / "3 hrs ago", "1 day ago" / "4 days ago";
 * - "short": "just now", "5m ago", "3h ago", "4d ago" (under 7 days), "2w ago" (under 5 weeks), else the date;
 * - "days": "today", "1 day ago", "4 days ago" (under 7), "1 week ago" / "3 weeks ago" (under 30 days),
 *   else the date; days count between calendar days in `zone`.
 */
export function relativeAge(
  value: InstantInput | null | undefined,
  wording: 'minutes' | 'short' | 'days',
  options: { now?: InstantInput; zone?: Zone } = {},
): string {
  const at = readInstant(value);
  if (!at) return EMPTY;
  const now = options.now ?? Date.now();
  const nowMs = now instanceof Date ? now.getTime() : new Date(now).getTime();
  const zone = options.zone ?? LOCAL;
  const ms = Math.max(0, nowMs - at.getTime());
  const minutes = Math.floor(ms / 60_000);
  const hours = Math.floor(ms / 3_600_000);
  const days = Math.floor(ms / DAY_MS);
  const date = formatCalendarDate(dateInZone(at, zone), 'en-GB');
  if (wording === 'minutes') {
    if (minutes < 1) return 'just now';
    if (minutes < 60) return `${minutes} min ago`;
    if (hours < 24) return `${hours} ${hours === 1 ? 'hr' : 'hrs'} ago`;
    return `${plural(days, 'day')} ago`;
  }
  if (wording === 'short') {
    if (minutes < 1) return 'just now';
    if (minutes < 60) return `${minutes}m ago`;
    if (hours < 24) return `${hours}h ago`;
    if (days < 7) return `${days}d ago`;
    if (days < 35) return `${Math.floor(days / 7)}w ago`;
    return date;
  }
  const calendarDays = Math.max(0, daysBetween(dateInZone(at, zone)!, today(zone, nowMs)));
  if (calendarDays === 0) return 'today';
  if (calendarDays < 7) return `${plural(calendarDays, 'day')} ago`;
  if (calendarDays < 30) return `${plural(Math.floor(calendarDays / 7), 'week')} ago`;
  return date;
}

/** Whole years from a date of birth to today in `zone` (null without a readable date or in the future). */
export function ageInYears(dateOfBirth: string | null | undefined, zone: Zone = LOCAL, now: InstantInput = Date.now()): number | null {
  const birth = String(dateOfBirth ?? '').slice(0, 10);
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(birth);
  if (!m) return null;
  const [y, mo, d] = today(zone, now).split('-').map(Number) as [number, number, number];
  let years = y - Number(m[1]);
  if (mo < Number(m[2]) || (mo === Number(m[2]) && d < Number(m[3]))) years -= 1;
  return years >= 0 ? years : null;
}
