// Serial dates: days counted from 1899-12-30 00:00 UTC, the fraction being the time of day.

export const DAY_MS = 86_400_000;
const EPOCH_MS = Date.UTC(1899, 11, 30);

export function serialOf(ms: number): number {
  return (ms - EPOCH_MS) / DAY_MS;
}

/** The UTC date of a serial, or undefined when it lies outside the dates a Date can hold. */
export function dateOfSerial(serial: number): Date | undefined {
  const d = new Date(EPOCH_MS + serial * DAY_MS);
  return Number.isNaN(d.getTime()) ? undefined : d;
}

/** Serial of a UTC calendar date; months and days outside their range roll over. */
export function serialOfDate(year: number, month: number, day: number): number {
  const d = new Date(0);
  d.setUTCFullYear(year, month - 1, day);
  d.setUTCHours(0, 0, 0, 0);
  return serialOf(d.getTime());
}

const MONTHS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];

function validDate(year: number, month: number, day: number): number | undefined {
  if (month < 1 || month > 12 || day < 1) return undefined;
  const serial = serialOfDate(year, month, day);
  const d = dateOfSerial(serial);
  return d && d.getUTCMonth() === month - 1 && d.getUTCDate() === day ? serial : undefined;
}

function monthNumber(name: string): number | undefined {
  const i = MONTHS.indexOf(name.slice(0, 3).toLowerCase());
  return i < 0 || (name.length > 3 && !/^[a-z]+$/i.test(name)) ? undefined : i + 1;
}

const ISO = /^(\d{4})-(\d{1,2})-(\d{1,2})(?:[T ](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?\s*(Z|[+-]\d{2}:?\d{2})?)?$/i;
const DAY_FIRST = /^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4})$/;
const DAY_MONTH_NAME = /^(\d{1,2})[\s-]+([A-Za-z]+)\.?,?[\s-]+(\d{4})$/;
const MONTH_NAME_DAY = /^([A-Za-z]+)\.?\s+(\d{1,2}),?\s+(\d{4})$/;

/**
 * The serial of the UTC date a text names, or undefined. Read: ISO 8601 dates (2024-03-15, with
 * an optional time; a time with an offset counts by its UTC date), day-first numeric dates as the
 * grid shows them (15/03/2024, 15-03-2024, 15.03.2024), and English month names (15 Mar 2024,
 * March 15, 2024).
 */
export function serialOfDateText(text: string): number | undefined {
  const t = text.trim();
  let m = ISO.exec(t);
  if (m) {
    if (m[7]) {
      const ms = Date.parse(t.replace(' ', 'T'));
      return Number.isNaN(ms) ? undefined : Math.floor(serialOf(ms));
    }
    return validDate(Number(m[1]), Number(m[2]), Number(m[3]));
  }
  if ((m = DAY_FIRST.exec(t))) return validDate(Number(m[3]), Number(m[2]), Number(m[1]));
  if ((m = DAY_MONTH_NAME.exec(t))) {
    const month = monthNumber(m[2]!);
    return month === undefined ? undefined : validDate(Number(m[3]), month, Number(m[1]));
  }
  if ((m = MONTH_NAME_DAY.exec(t))) {
    const month = monthNumber(m[1]!);
    return month === undefined ? undefined : validDate(Number(m[3]), month, Number(m[2]));
  }
  return undefined;
}

/** Saturday and Sunday are not working days (serial 0 is a Saturday). */
export function isWeekday(serial: number): boolean {
  return ((serial % 7) + 7) % 7 >= 2;
}

/** Working days from `start` to `end` inclusive (start ≤ end), counted without walking them. */
export function weekdaysBetween(start: number, end: number): number {
  const total = end - start + 1;
  const weeks = Math.floor(total / 7);
  let count = weeks * 5;
  for (let s = start + weeks * 7; s <= end; s++) if (isWeekday(s)) count++;
  return count;
}
