// Date functions over serial dates, all in UTC.

import { dateOfSerial, isWeekday, serialOf, serialOfDate, serialOfDateText, weekdaysBetween } from '../dates';
import { raise } from '../values';
import { listOf, num, text, whole, type Arg, type FormulaFunction } from './args';

/** Farther than this from its start, WORKDAY would pass the last date a spreadsheet holds. */
const MAX_WORKDAY_STEPS = 3_000_000;

function holidays(a: Arg | undefined): Set<number> {
  const out = new Set<number>();
  for (const v of listOf(a)) {
    if (typeof v === 'number') out.add(Math.floor(v));
    else if (typeof v === 'string' && v !== '') {
      const s = serialOfDateText(v);
      if (s !== undefined) out.add(s);
    }
  }
  return out;
}

const datePart = (part: (d: Date) => number): FormulaFunction => (args) => {
  const d = dateOfSerial(Math.floor(num(args[0]) + 0.5));
  return d ? part(d) : raise('#NUM!');
};

export const dateFunctions: Record<string, FormulaFunction> = {
  TODAY: () => Math.floor(serialOf(Date.now())),
  NOW: () => serialOf(Date.now()),
  DATE: (args) => {
    let year = whole(args[0]);
    if (year >= 0 && year <= 99) year += 1900;
    const serial = serialOfDate(year, whole(args[1]), whole(args[2]));
    return Number.isNaN(serial) ? raise('#NUM!') : serial;
  },
  YEAR: datePart((d) => d.getUTCFullYear()),
  MONTH: datePart((d) => d.getUTCMonth() + 1),
  DAY: datePart((d) => d.getUTCDate()),
  DATEVALUE: (args) => serialOfDateText(text(args[0])) ?? raise('#VALUE!'),
  NETWORKDAYS: (args) => {
    let start = whole(args[0]);
    let end = whole(args[1]);
    if (start > end) [start, end] = [end, start];
    let count = weekdaysBetween(start, end);
    for (const h of holidays(args[2])) if (h >= start && h <= end && isWeekday(h)) count--;
    return count;
  },
  WORKDAY: (args) => {
    const start = num(args[0]);
    const days = whole(args[1]);
    const off = holidays(args[2]);
    if (days === 0) return start;
    if (Math.abs(days) > MAX_WORKDAY_STEPS) raise('#NUM!');
    let day = Math.floor(start);
    const step = days >= 0 ? 1 : -1;
    for (let left = Math.abs(days); left > 0; ) {
      day += step;
      if (isWeekday(day) && !off.has(day)) left--;
    }
    return day;
  },
};
