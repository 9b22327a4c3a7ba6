// Values of the formula engine and the conversions every operator and function applies.

/** A cell's value as the outside sees it: a number, a text, or empty (null or undefined). */
export type CellValue = number | string | null | undefined;

/** Error codes the engine produces. A text beginning with "#" read from a cell also counts as one. */
export const ERROR_CODES = ['#VALUE!', '#DIV/0!', '#NAME?', '#N/A', '#NUM!', '#REF!', '#CYCLE!'] as const;

/**
 * An error inside the engine. Thrown, it stops the evaluation of the expression ("raised"); as a
 * value, it is an argument held until a function uses it or a function's own error result.
 */
export class FormulaError {
  constructor(readonly code: string) {}
}

export const EMPTY = null;
/** A value inside the engine: number, text, empty or a held error. */
export type Value = number | string | null | FormulaError;

export function raise(code: string): never {
  throw new FormulaError(code);
}

export function isErrorText(v: unknown): v is string {
  return typeof v === 'string' && v.charCodeAt(0) === 35; /* '#' */
}

/**
 * Numeric text: blanks around an optional sign and a decimal number with an optional exponent,
 * "Infinity", or an unsigned 0x / 0o / 0b integer. Returns NaN when the text is none of these.
 */
export function numericText(text: string): number {
  const t = text.trim();
  if (t === '') return NaN;
  return Number(t);
}

export function isNumericText(text: string): boolean {
  return !Number.isNaN(numericText(text));
}

/**
 * A stored text that begins with an apostrophe is the text after it, as it is: never a formula and
 * never a number ("'=1+2" shows =1+2, "'007" shows 007).
 */
export const TEXT_MARK = "'";

/** The raw text that keeps a text as text: marked when it would read as a formula, a number or a mark. */
export function textCellRaw(text: string): string {
  if (text === '') return text;
  const first = text.charCodeAt(0);
  return first === 61 /* = */ || first === 39 /* ' */ || isNumericText(text) ? TEXT_MARK + text : text;
}

/** The number of a value: empty gives 0, a numeric text its number, an error is raised. */
export function toNumber(v: Value | undefined): number {
  if (typeof v === 'number') return v;
  if (v === null || v === undefined) return 0;
  if (v instanceof FormulaError) throw v;
  if (v === '') return 0;
  const n = numericText(v);
  if (Number.isNaN(n)) raise('#VALUE!');
  return n;
}

/** Shortest decimal form that reads back to the same double; exponent form from 1e21 and below 1e-6. */
export function numberText(n: number): string {
  return Object.is(n, -0) ? '0' : String(n);
}

/** The text of a value: empty gives the empty text, a number its shortest form, an error is raised. */
export function toText(v: Value | undefined): string {
  if (typeof v === 'string') return v;
  if (typeof v === 'number') return numberText(v);
  if (v === null || v === undefined) return '';
  throw v;
}

/** A cell value read inside a range: numeric texts become numbers, error texts stay texts. */
export function rangeValue(v: CellValue): Value {
  if (typeof v !== 'string' || v === '' || isErrorText(v)) return v ?? null;
  const n = numericText(v);
  return Number.isNaN(n) ? v : n;
}

/** The result of a whole formula: errors by their code, empty as 0, an unfinite number as "#NUM!". */
export function finalValue(v: Value | undefined): number | string {
  if (v instanceof FormulaError) return v.code;
  if (typeof v === 'string') return v;
  if (v === null || v === undefined) return 0;
  return Number.isFinite(v) ? v : '#NUM!';
}

/** A number that must be finite, else "#NUM!" is raised. */
export function finite(n: number): number {
  if (!Number.isFinite(n)) raise('#NUM!');
  return n;
}
