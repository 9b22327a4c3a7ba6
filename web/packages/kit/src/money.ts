import { roundHalfAway } from './dates';

/**
 * Money on HR screens: an amount beside a currency code. A record without a currency is in INR (also
 * where a screen once fell back to US dollars), amounts are grouped by the en-IN rules (12,34,567),
 * and amounts of different currencies are never added together.
 *
 * The engines differ in what Intl makes of compact notation ("1.2L", "12L", "1.2M" depending on the ICU
 * version), so compact labels are made here from fixed Indian units; everything else is Intl's.
 */

export const DEFAULT_CURRENCY = 'INR';
export const MONEY_LOCALE = 'en-IN';
export const MISSING_AMOUNT = '—';

/** How an amount whose currency code the formatter rejects is shown. */
export type RejectedCodeForm = 'code-first' | 'code-last' | 'plain';

export interface MoneyOptions {
  /** 0 for whole amounts; by default the currency's own digits (2 for INR). */
  fractionDigits?: number;
  /** "<code> <amount>" (default), "<amount> <code>" or the number alone. */
  rejected?: RejectedCodeForm;
  /** Shown for a missing or non-numeric amount. */
  missing?: string;
}

/** The currency of a record: its code trimmed and upper-cased, INR when it has none. */
export function currencyOf(code: string | null | undefined): string {
  const c = typeof code === 'string' ? code.trim().toUpperCase() : '';
  return c || DEFAULT_CURRENCY;
}

const formatters = new Map<string, Intl.NumberFormat | null>();

function cached(key: string, make: () => Intl.NumberFormat): Intl.NumberFormat | null {
  if (!formatters.has(key)) {
    try {
      formatters.set(key, make());
    } catch {
      formatters.set(key, null);
    }
  }
  return formatters.get(key) ?? null;
}

function currencyFormatter(currency: string, fractionDigits: number | undefined): Intl.NumberFormat | null {
  return cached(`c|${currency}|${fractionDigits ?? ''}`, () =>
    new Intl.NumberFormat(MONEY_LOCALE, {
      style: 'currency',
      currency,
      ...(fractionDigits === undefined ? {} : { minimumFractionDigits: fractionDigits, maximumFractionDigits: fractionDigits }),
    }),
  );
}

/** Whether the formatter accepts a currency code. */
export function isUsableCurrency(code: string | null | undefined): boolean {
  return currencyFormatter(currencyOf(code), undefined) !== null;
}

export function readAmount(amount: unknown): number | null {
  if (typeof amount === 'number') return Number.isFinite(amount) ? amount : null;
  if (typeof amount === 'string' && amount.trim() !== '') {
    const n = Number(amount);
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

/** A number grouped by the en-IN rules: 125000 → "1,25,000"; `fractionDigits` fixed, 0 by default. */
export function groupIndian(amount: number, fractionDigits = 0): string {
  const f = cached(`g|${fractionDigits}`, () =>
    new Intl.NumberFormat(MONEY_LOCALE, { minimumFractionDigits: fractionDigits, maximumFractionDigits: fractionDigits }),
  )!;
  return f.format(fractionDigits === 0 ? roundHalfAway(amount) : amount);
}

/**
 * An amount in its currency for the en-IN locale ("₹1,25,000.00"). A rejected code shows the amount
 * grouped beside the code as given, in the order the screen names.
 */
export function formatMoney(amount: unknown, currency?: string | null, options: MoneyOptions = {}): string {
  const n = readAmount(amount);
  if (n === null) return options.missing ?? MISSING_AMOUNT;
  const code = currencyOf(currency);
  const f = currencyFormatter(code, options.fractionDigits);
  const value = options.fractionDigits === 0 ? roundHalfAway(n) : n;
  if (f) return f.format(value);
  const plain = groupIndian(n, options.fractionDigits ?? 2);
  const shown = typeof currency === 'string' && currency.trim() ? currency.trim() : code;
  switch (options.rejected ?? 'code-first') {
    case 'code-last':
      return `${plain} ${shown}`;
    case 'plain':
      return plain;
    default:
      return `${shown} ${plain}`;
  }
}

/** "₹" and the amount rounded to a whole number with en-IN grouping ("₹1,25,000"); a missing amount is "₹0". */
export function formatRupees(amount: unknown): string {
  const n = readAmount(amount) ?? 0;
  const whole = roundHalfAway(n);
  return `${whole < 0 ? '-' : ''}₹${groupIndian(Math.abs(whole))}`;
}

/** The symbol of a currency in the en-IN format ("₹", "$", "€"), else the code. */
export function currencySymbol(currency?: string | null): string {
  const code = currencyOf(currency);
  const f = currencyFormatter(code, 0);
  const part = f?.formatToParts(0).find((p) => p.type === 'currency');
  return part?.value ?? code;
}

const COMPACT_UNITS: ReadonlyArray<{ size: number; suffix: string }> = [
  { size: 1e7, suffix: 'Cr' },
  { size: 1e5, suffix: 'L' },
  { size: 1e3, suffix: 'K' },
];

/**
 * A short label for charts: at most one fraction digit over Indian units, 950 → "950",
 * 12,500 → "12.5K", 1,25,000 → "1.3L", 99,960 → "1L", 2,00,00,000 → "2Cr". With a currency, its symbol goes first.
 */
export function formatCompact(amount: unknown, currency?: string | null): string {
  const n = readAmount(amount) ?? 0;
  const abs = Math.abs(n);
  const sign = n < 0 ? '-' : '';
  const prefix = currency === undefined ? '' : currencySymbol(currency);
  const tenths = (x: number) => roundHalfAway(x * 10) / 10;
  // From the largest unit down; a value that rounds up to the next unit (99,960 → "100K") takes that unit.
  let shown = `${trimTenths(tenths(abs))}`;
  for (let i = COMPACT_UNITS.length - 1; i >= 0; i--) {
    const unit = COMPACT_UNITS[i]!;
    const smaller = COMPACT_UNITS[i + 1];
    const carried = smaller !== undefined && tenths(abs / smaller.size) * smaller.size >= unit.size;
    if (abs >= unit.size || carried) shown = `${trimTenths(tenths(abs / unit.size))}${unit.suffix}`;
  }
  return `${sign}${prefix}${shown}`;
}

function trimTenths(x: number): string {
  return Number.isInteger(x) ? String(x) : x.toFixed(1);
}

export interface CurrencyTotal {
  currency: string;
  amount: number;
}

/**
 * Totals per currency, in the order each currency first appears. A record without a currency counts
 * as INR; amounts that are not numbers are skipped.
 */
export function totalsByCurrency<T>(
  items: readonly T[],
  amountOf: (item: T) => unknown,
  currencyOfItem: (item: T) => string | null | undefined,
): CurrencyTotal[] {
  const totals = new Map<string, number>();
  for (const item of items) {
    const n = readAmount(amountOf(item));
    if (n === null) continue;
    const code = currencyOf(currencyOfItem(item));
    totals.set(code, (totals.get(code) ?? 0) + n);
  }
  return [...totals].map(([currency, amount]) => ({ currency, amount }));
}

/** Totals shown side by side ("₹3,500 + $20"); no totals read as zero in INR. */
export function formatTotals(totals: readonly CurrencyTotal[], options: MoneyOptions = {}): string {
  if (totals.length === 0) return formatMoney(0, DEFAULT_CURRENCY, options);
  return totals.map((t) => formatMoney(t.amount, t.currency, options)).join(' + ');
}
