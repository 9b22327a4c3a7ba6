// Cell references in A1 notation: columns in bijective base 26, zero-based positions, cell keys.

/** Rows and columns of the spreadsheet's grid; cells beyond it read as empty. */
export const SHEET_ROWS = 10_000;
export const SHEET_COLUMNS = 256;
/** Bounds of a valid reference (beyond them a text of reference form is an ordinary name). */
export const MAX_REFERENCE_COLUMNS = 16_384;
export const MAX_REFERENCE_ROWS = 1_048_576;

export interface CellPosition {
  row: number;
  col: number;
}

/** Optional "$", 1–3 letters, optional "$", 1–6 digits; groups: $ mark, letters, $ mark, digits. */
export const REFERENCE_FORM = /^(\$?)([A-Za-z]{1,3})(\$?)([0-9]{1,6})$/;

/** Zero-based column of 1–3 letters (A = 0, Z = 25, AA = 26). */
export function columnIndex(letters: string): number {
  let n = 0;
  for (let i = 0; i < letters.length; i++) n = n * 26 + ((letters.charCodeAt(i) | 32) - 96);
  return n - 1;
}

/** Letters of a zero-based column index (0 gives A, 25 gives Z, 26 gives AA). */
export function columnLetters(index: number): string {
  let n = Math.floor(index) + 1;
  let out = '';
  while (n > 0) {
    const r = (n - 1) % 26;
    out = String.fromCharCode(65 + r) + out;
    n = Math.floor((n - 1) / 26);
  }
  return out;
}

/** The key of a cell in stored maps and caches: "row,column", zero-based (A1 is "0,0"). */
export function cellKey(row: number, col: number): string {
  return `${row},${col}`;
}

export function isValidReference(row: number, col: number): boolean {
  return row >= 0 && row < MAX_REFERENCE_ROWS && col >= 0 && col < MAX_REFERENCE_COLUMNS;
}

export function isInsideGrid(row: number, col: number): boolean {
  return row >= 0 && row < SHEET_ROWS && col >= 0 && col < SHEET_COLUMNS;
}

/** {row, col} of a valid reference text (blanks around it ignored), else undefined. */
export function parseCellRef(text: string): CellPosition | undefined {
  const m = REFERENCE_FORM.exec(text.trim());
  if (!m) return undefined;
  const col = columnIndex(m[2]!);
  const row = Number(m[4]) - 1;
  return isValidReference(row, col) ? { row, col } : undefined;
}
