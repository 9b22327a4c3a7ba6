/**
 * CSV files made on the client: every value in double quotes with inner quotes doubled, values
 * separated by commas, rows by a line feed (or CRLF where a screen names it).
 *
 * Exports of HR records keep their values exactly (a bank or payroll program reads them). Exports of
 * text that came from outside (candidates, social posts, prospects) turn on `guardFormulas`: a text
 * starting with =, +, - or @ gets a leading apostrophe, so a spreadsheet shows it instead of running it.
 */

export type CsvValue = string | number | boolean | null | undefined;

export interface CsvOptions {
  /** Row separator; "\n" by default. */
  eol?: '\n' | '\r\n';
  /** Prefix an apostrophe to texts that a spreadsheet would read as a formula. */
  guardFormulas?: boolean;
  /** Quote only values holding a double quote, a comma or a line break (inner quotes doubled); others go bare. */
  quoteWhenNeeded?: boolean;
}

const FORMULA_START = /^[=+\-@]/;

const NEEDS_QUOTES = /[",\r\n]/;

/** One quoted value (with `quoteWhenNeeded`, quoted only when it must be). Numbers and booleans are never guarded: they are not texts. */
export function csvCell(value: CsvValue, guardFormulas = false, quoteWhenNeeded = false): string {
  if (value === null || value === undefined) return quoteWhenNeeded ? '' : '""';
  let text = typeof value === 'number' ? (Number.isFinite(value) ? String(value) : '') : String(value);
  if (guardFormulas && typeof value === 'string' && FORMULA_START.test(text)) text = `'${text}`;
  if (quoteWhenNeeded && !NEEDS_QUOTES.test(text)) return text;
  return `"${text.includes('"') ? text.replaceAll('"', '""') : text}"`;
}

/** The whole file: the header, then one line per row; no separator after the last row. */
export function buildCsv(header: readonly string[] | null, rows: Iterable<readonly CsvValue[]>, options: CsvOptions = {}): string {
  const eol = options.eol ?? '\n';
  const guard = options.guardFormulas ?? false;
  const bare = options.quoteWhenNeeded ?? false;
  const lines: string[] = [];
  if (header) lines.push(header.map((h) => csvCell(h, false, bare)).join(','));
  for (const row of rows) lines.push(row.map((value) => csvCell(value, guard, bare)).join(','));
  return lines.join(eol);
}

export const CSV_TYPE = 'text/csv;charset=utf-8';

/** The file as a blob for the save dialog. */
export function csvBlob(text: string, type: string = CSV_TYPE): Blob {
  return new Blob([text], { type });
}
