/** Rows of text cells made into what the preview table shows. */

export const MAX_TABLE_ROWS = 2000;
export const MAX_TABLE_COLUMNS = 100;

export interface PreviewTable {
  header: string[];
  body: string[][];
  /** True when rows past the limit were left out. */
  truncated: boolean;
}

const cellText = (value: unknown): string => (value === null || value === undefined ? '' : String(value));
const isBlankRow = (row: readonly unknown[]) => row.every((cell) => cellText(cell).trim() === '');

/**
 * Blank rows dropped; the first remaining row is the header and the next 2000
 * the body; each row cut to 100 cells and padded to the header's width.
 */
export function buildTable(rows: ReadonlyArray<readonly unknown[]>): PreviewTable {
  const kept = rows.filter((row) => !isBlankRow(row));
  const [first = [], ...rest] = kept;
  const width = Math.min(MAX_TABLE_COLUMNS, Math.max(0, ...kept.slice(0, MAX_TABLE_ROWS + 1).map((row) => row.length)));
  const shape = (row: readonly unknown[]) => Array.from({ length: width }, (_, i) => cellText(row[i]));
  return {
    header: shape(first),
    body: rest.slice(0, MAX_TABLE_ROWS).map(shape),
    truncated: rest.length > MAX_TABLE_ROWS,
  };
}
