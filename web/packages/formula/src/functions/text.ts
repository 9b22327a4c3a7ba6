// Text functions: pieces, case, joining, replacing, finding, and numbers written as text.

import { RangeArg } from '../range';
import { FormulaError, raise, toText, type Value } from '../values';
import { boundedText, MAX_TEXT_LENGTH, num, text, whole, type FormulaFunction } from './args';

const rupees = new Intl.NumberFormat('en-IN', { style: 'currency', currency: 'INR', maximumFractionDigits: 2 });

/** Rupees with Indian grouping (₹12,34,567.80). */
export function rupeeText(n: number): string {
  return rupees.format(n);
}

/** TEXT: percent, rupee currency, or a plain number with at most two decimals. */
export function textOfNumber(value: number, format: string): string {
  const f = format.toLowerCase();
  if (f.includes('%')) return `${(value * 100).toFixed(f.includes('0.0') ? 1 : 0)}%`;
  if (f.includes('currency') || f.includes('₹') || f.includes('$')) return rupeeText(value);
  if (Number.isInteger(value)) return toText(value);
  return value.toFixed(2).replace(/0+$/, '').replace(/\.$/, '');
}

/** Every occurrence of `old`, overlapping ones counted, by start position. */
function occurrences(haystack: string, old: string): number[] {
  const out: number[] = [];
  for (let i = haystack.indexOf(old); i >= 0; i = haystack.indexOf(old, i + 1)) out.push(i);
  return out;
}

const find = (ignoreCase: boolean): FormulaFunction => (args) => {
  let needle = text(args[0]);
  let haystack = text(args[1]);
  const start = args[2] === undefined ? 1 : Math.max(1, whole(args[2]));
  if (ignoreCase) {
    needle = needle.toLowerCase();
    haystack = haystack.toLowerCase();
  }
  const at = haystack.indexOf(needle, start - 1);
  return at < 0 ? raise('#VALUE!') : at + 1;
};

export const textFunctions: Record<string, FormulaFunction> = {
  LEFT: (args) => {
    const n = args[1] === undefined ? 1 : Math.max(0, whole(args[1]));
    return text(args[0]).slice(0, n);
  },
  RIGHT: (args) => {
    const t = text(args[0]);
    const n = args[1] === undefined ? 1 : Math.max(0, whole(args[1]));
    return n === 0 ? '' : t.slice(Math.max(0, t.length - n));
  },
  MID: (args) => {
    const t = text(args[0]);
    const start = Math.max(1, whole(args[1]));
    const n = Math.max(0, whole(args[2]));
    return t.slice(start - 1, start - 1 + n);
  },
  LEN: (args) => text(args[0]).length,
  UPPER: (args) => text(args[0]).toUpperCase(),
  LOWER: (args) => text(args[0]).toLowerCase(),
  TRIM: (args) => text(args[0]).trim().replace(/ {2,}/g, ' '),
  PROPER: (args) => text(args[0]).toLowerCase().replace(/(?<=^|\s)./gsu, (c) => c.toUpperCase()),
  CONCAT: (args) => boundedText(args.map((a) => text(a)).join('')),
  TEXTJOIN: (args) => {
    const separator = text(args[0]);
    const skipEmpty = num(args[1]) !== 0;
    const parts: string[] = [];
    const add = (v: Value) => {
      const t = toText(v);
      if (!(skipEmpty && t === '')) parts.push(t);
    };
    for (const a of args.slice(2)) {
      if (a instanceof FormulaError) throw a;
      if (a instanceof RangeArg) a.forEach(add);
      else add(a);
    }
    return boundedText(parts.join(separator));
  },
  SUBSTITUTE: (args) => {
    const t = text(args[0]);
    const old = text(args[1]);
    const replacement = text(args[2]);
    if (old === '') return t;
    if (args[3] === undefined) return boundedText(t.split(old).join(replacement));
    const instance = whole(args[3]);
    const at = occurrences(t, old)[instance - 1];
    if (instance < 1 || at === undefined) return t;
    return boundedText(t.slice(0, at) + replacement + t.slice(at + old.length));
  },
  FIND: find(false),
  SEARCH: find(true),
  EXACT: (args) => (text(args[0]) === text(args[1]) ? 1 : 0),
  VALUE: (args) => num(args[0]),
  TEXT: (args) => textOfNumber(num(args[0]), text(args[1])),
  REPT: (args) => {
    const t = text(args[0]);
    const n = Math.min(1000, Math.max(0, whole(args[1])));
    if (t.length * n > MAX_TEXT_LENGTH) raise('#VALUE!');
    return t.repeat(n);
  },
};
textFunctions.CONCATENATE = textFunctions.CONCAT!;
