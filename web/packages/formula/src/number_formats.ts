// The number formats a cell may carry: how a value shows in the grid and the .xlsx format texts.

import { dateOfSerial } from './dates';
import { rupeeText } from './functions/text';
import { isNumericText, numericText, toText, type CellValue } from './values';

export type NumberFormatCode =
  | 'general'
  | 'number'
  | 'number0'
  | 'currency'
  | 'currency_usd'
  | 'accounting'
  | 'percent'
  | 'percent0'
  | 'date'
  | 'time'
  | 'datetime'
  | 'scientific'
  | 'fraction'
  | 'text';

export interface NumberFormat {
  code: NumberFormatCode;
  label: string;
  /** The .xlsx format text; undefined for General. */
  xlsx: string | undefined;
}

/** Positive; negative in parentheses; zero as a dash; text. */
const ACCOUNTING_XLSX = '_("₹"* #,##0.00_);_("₹"* \\(#,##0.00\\);_("₹"* "-"??_);_(@_)';

/** The catalogue in menu order (rupee formats first: the suite's default currency is INR). */
export const NumberFormatCatalogue: readonly NumberFormat[] = [
  { code: 'general', label: 'General', xlsx: undefined },
  { code: 'number', label: 'Number (1,234.56)', xlsx: '#,##0.00' },
  { code: 'number0', label: 'Number, 0 decimals', xlsx: '#,##0' },
  { code: 'currency', label: 'Currency ₹', xlsx: '"₹"#,##0.00' },
  { code: 'currency_usd', label: 'Currency $', xlsx: '"$"#,##0.00' },
  { code: 'accounting', label: 'Accounting ₹', xlsx: ACCOUNTING_XLSX },
  { code: 'percent', label: 'Percent (12.30%)', xlsx: '0.00%' },
  { code: 'percent0', label: 'Percent, 0 decimals', xlsx: '0%' },
  { code: 'date', label: 'Date (dd/mm/yyyy)', xlsx: 'dd/mm/yyyy' },
  { code: 'time', label: 'Time (hh:mm:ss)', xlsx: 'hh:mm:ss' },
  { code: 'datetime', label: 'Date & time', xlsx: 'dd/mm/yyyy hh:mm:ss' },
  { code: 'scientific', label: 'Scientific (1.23E+04)', xlsx: '0.00E+00' },
  { code: 'fraction', label: 'Fraction (1/4)', xlsx: '# ?/?' },
  { code: 'text', label: 'Plain text', xlsx: '@' },
];

const BY_CODE = new Map(NumberFormatCatalogue.map((f) => [f.code as string, f]));

/** A code of the catalogue; anything else counts as General. */
export function catalogueCode(code: string | null | undefined): NumberFormatCode {
  return code && BY_CODE.has(code) ? (code as NumberFormatCode) : 'general';
}

const formatters = new Map<string, Intl.NumberFormat>();
function intl(locale: string | undefined, options: Intl.NumberFormatOptions): Intl.NumberFormat {
  const key = `${locale ?? ''}|${JSON.stringify(options)}`;
  let f = formatters.get(key);
  if (!f) {
    f = new Intl.NumberFormat(locale, options);
    formatters.set(key, f);
  }
  return f;
}

const two = (n: number) => String(n).padStart(2, '0');

function dateText(d: Date): string {
  return `${two(d.getUTCDate())}/${two(d.getUTCMonth() + 1)}/${d.getUTCFullYear()}`;
}

function clockText(seconds: number): string {
  return `${two(Math.floor(seconds / 3600) % 24)}:${two(Math.floor(seconds / 60) % 60)}:${two(seconds % 60)}`;
}

function scientificText(n: number): string {
  const [mantissa, exponent] = n.toExponential(2).split('e') as [string, string];
  const sign = exponent.startsWith('-') ? '-' : '+';
  return `${mantissa}E${sign}${exponent.replace(/^[+-]/, '').padStart(2, '0')}`;
}

function gcd(a: number, b: number): number {
  return b === 0 ? a : gcd(b, a % b);
}

function fractionText(value: number): string {
  const sign = value < 0 ? '-' : '';
  const abs = Math.abs(value);
  let whole = Math.floor(abs);
  const rest = abs - whole;
  const withSign = (t: string) => (t === '0' ? t : sign + t);
  if (rest < 0.0001) return withSign(toText(whole));
  let best = { n: 0, d: 1, error: Infinity };
  for (let d = 1; d <= 16; d++) {
    const n = Math.round(rest * d);
    const error = Math.abs(rest - n / d);
    if (error < best.error) best = { n, d, error };
  }
  if (best.n === 0) return withSign(toText(whole));
  const g = gcd(best.n, best.d);
  const n = best.n / g;
  const d = best.d / g;
  whole += Math.floor(n / d);
  const remainder = n % d;
  if (remainder === 0) return withSign(toText(whole));
  return withSign(whole === 0 ? `${remainder}/${d}` : `${whole} ${remainder}/${d}`);
}

/** The text a cell shows for its value under a number format (General for unknown codes). */
export function formatCellValue(value: CellValue, code: string | null | undefined, locale?: string): string {
  const format = catalogueCode(code);
  const plain = typeof value === 'string' ? value : toText(value ?? null);
  if (format === 'general' || format === 'text') return plain;
  let n: number;
  if (typeof value === 'number') n = value;
  else if (typeof value === 'string' && isNumericText(value)) n = numericText(value);
  else return plain;
  if (!Number.isFinite(n)) return plain;
  switch (format) {
    case 'number':
      return intl(locale, { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(n);
    case 'number0':
      return intl(locale, { maximumFractionDigits: 0 }).format(n);
    case 'currency':
      return rupeeText(n);
    case 'currency_usd':
      return intl('en-US', { style: 'currency', currency: 'USD', maximumFractionDigits: 2 }).format(n);
    case 'accounting': {
      const t = intl('en-IN', { style: 'currency', currency: 'INR', minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(Math.abs(n));
      return n < 0 ? `(${t})` : t;
    }
    case 'percent':
      return intl(locale, { style: 'percent', minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(n);
    case 'percent0':
      return intl(locale, { style: 'percent', maximumFractionDigits: 0 }).format(n);
    case 'date': {
      const d = dateOfSerial(Math.floor(n));
      return d ? dateText(d) : plain;
    }
    case 'time': {
      const f = n - Math.floor(n);
      return clockText(Math.round(f * 86_400) % 86_400);
    }
    case 'datetime': {
      // A time that rounds up to midnight shows as 00:00:00 of the next day.
      let day = Math.floor(n);
      let seconds = Math.round((n - day) * 86_400);
      if (seconds >= 86_400) {
        day += 1;
        seconds -= 86_400;
      }
      const d = dateOfSerial(day);
      return d ? `${dateText(d)} ${clockText(seconds)}` : plain;
    }
    case 'scientific':
      return scientificText(n);
    case 'fraction':
      return fractionText(n);
  }
}

/** The .xlsx format text of a code; undefined for General (and any code outside the catalogue). */
export function xlsxNumberFormat(code: string | null | undefined): string | undefined {
  return BY_CODE.get(catalogueCode(code))?.xlsx;
}

/**
 * The parts of a format text that are format marks: quoted literals, escaped characters and
 * bracketed colours, conditions and locales ([Red], [>100], [$-409]) are dropped; elapsed-time
 * brackets ([h], [mm], [ss]) stay.
 */
function formatMarks(format: string): string {
  return format
    .replace(/"[^"]*"/g, '')
    .replace(/\\./g, '')
    .replace(/\[(?![hms]+\])[^\]]*\]/g, '');
}

/** The catalogue code for an .xlsx format text; undefined for General, empty or unrecognised. */
export function numberFormatFromXlsx(format: string | null | undefined): NumberFormatCode | undefined {
  const f = (format ?? '').toLowerCase();
  if (f.trim() === '' || f.trim() === 'general') return undefined;
  const marks = formatMarks(f);
  const date = /[yd]/.test(marks);
  const time = /[hs]/.test(marks) || (date && /(:m)|(m+:)/.test(marks));
  if (date && time) return 'datetime';
  if (date) return 'date';
  if (time) return 'time';
  if (marks.includes('e+') || marks.includes('e-')) return 'scientific';
  if (marks.includes('%')) return marks.includes('0.0') ? 'percent' : 'percent0';
  // "[$€-407]" is a currency bracket: only its symbol counts ("[$-409]" is a locale alone).
  const money = f.replace(/\[\$([^\]-]*)(?:-[0-9a-f]+)?\]/g, '$1');
  if (money.includes('$')) return 'currency_usd';
  if (/[₹€£]/.test(money)) return 'currency';
  if (marks.includes('?/?')) return 'fraction';
  if (f.trim() === '@') return 'text';
  if (/[0#]/.test(marks)) return (marks.match(/0/g) ?? []).length >= 2 ? 'number' : 'number0';
  return undefined;
}
