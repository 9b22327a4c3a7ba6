import { GENDER_OPTIONS } from './options';

/** Shown where a value is missing. */
export const EMPTY_VALUE = '—';

type DateInput = string | number | Date | null | undefined;

function isEmpty(value: unknown): value is null | undefined | '' {
  return value === null || value === undefined || value === '';
}

function readDate(value: string | number | Date): Date | null {
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** The local date; an unreadable value is shown as it is. */
export function formatDate(value: DateInput): string {
  if (isEmpty(value)) return EMPTY_VALUE;
  const date = readDate(value);
  return date ? date.toLocaleDateString() : String(value);
}

/** The local time with two-digit hour and minute. */
export function formatTime(value: DateInput): string {
  if (isEmpty(value)) return EMPTY_VALUE;
  const date = readDate(value);
  return date ? date.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' }) : EMPTY_VALUE;
}

/** A number of minutes as "2h 5m". */
export function formatMinutes(minutes: number | null | undefined): string {
  if (minutes === null || minutes === undefined || !Number.isFinite(minutes)) return EMPTY_VALUE;
  const hours = Math.trunc(minutes / 60);
  return `${hours}h ${minutes - hours * 60}m`;
}

/** The label of a gender value; an unlisted value with underscores as blanks and words capitalised. */
export function genderLabel(value: string | null | undefined): string {
  if (isEmpty(value)) return EMPTY_VALUE;
  const listed = GENDER_OPTIONS.find((o) => o.value === value);
  if (listed) return listed.label;
  return value
    .split('_')
    .join(' ')
    .replace(/(^|\s)(\S)/g, (_, space: string, first: string) => space + first.toUpperCase());
}

/** A file size in attachment lists: whole kilobytes, at least 1. */
export function formatAttachmentSize(bytes: number): string {
  const kb = Number.isFinite(bytes) ? Math.round(bytes / 1024) : 0;
  return `${Math.max(1, kb)} KB`;
}
