// Moves the relative references of a formula by rows and columns (copy, paste and fill).

import { columnIndex, columnLetters, SHEET_COLUMNS, SHEET_ROWS } from './references';

const REFERENCE_AT = /(\$?)([A-Za-z]{1,3})(\$?)([0-9]{1,6})/y;
const isWordChar = (c: string | undefined) => c !== undefined && /[A-Za-z0-9_]/.test(c);
const isGlued = (c: string | undefined) => c !== undefined && /[A-Za-z0-9_.$]/.test(c);

/**
 * The formula with each reference moved, "$"-marked parts staying. A reference that would leave the
 * grid becomes "#REF!". Double-quoted texts and single-quoted sheet names are copied unchanged, as
 * is a word of reference form that names a sheet (AB1!C3 moves C3 only); a word glued to a letter,
 * digit, "_", "." or "$" before it, or followed by "(", is not a reference (LOG10( stays).
 */
export function shiftFormulaReferences(formula: string, rows: number, cols: number): string {
  if (rows === 0 && cols === 0) return formula;
  let out = '';
  let i = 0;
  const n = formula.length;
  while (i < n) {
    const ch = formula[i]!;
    if (ch === '"' || ch === "'") {
      let j = i + 1;
      while (j < n) {
        if (formula[j] === ch) {
          if (formula[j + 1] === ch) j += 2;
          else break;
        } else j++;
      }
      out += formula.slice(i, j + 1);
      i = j + 1;
      continue;
    }
    REFERENCE_AT.lastIndex = i;
    const m = isGlued(formula[i - 1]) ? null : REFERENCE_AT.exec(formula);
    const after = m ? formula[i + m[0].length] : undefined;
    if (!m || isWordChar(after) || after === '(' || after === '!') {
      if (m && after === '!') {
        out += m[0];
        i += m[0].length;
        continue;
      }
      out += ch;
      i++;
      continue;
    }
    const [, colMark, letters, rowMark, digits] = m;
    const col = columnIndex(letters!) + (colMark ? 0 : cols);
    const row = Number(digits) - 1 + (rowMark ? 0 : rows);
    out +=
      col < 0 || col >= SHEET_COLUMNS || row < 0 || row >= SHEET_ROWS
        ? '#REF!'
        : `${colMark}${columnLetters(col)}${rowMark}${row + 1}`;
    i += m[0].length;
  }
  return out;
}
