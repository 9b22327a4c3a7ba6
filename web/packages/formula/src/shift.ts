// Moves the relative references of a formula by rows and columns (copy, paste and fill).

import { columnIndex, columnLetters, SHEET_COLUMNS, SHEET_ROWS } from './references';

const REFERENCE_AT = /(\$?)([A-Za-z]{1,3})(\$?)([0-9]{1,6})/y;
const isLetter = (c: number) => (c >= 65 && c <= 90) || (c >= 97 && c <= 122);
const isWordChar = (c: number) => isLetter(c) || (c >= 48 && c <= 57) || c === 95;
const isGlued = (c: number) => isWordChar(c) || c === 46 || c === 36;

/**
 * The formula with each reference moved, "$"-marked parts staying. A reference that would leave the
 * grid becomes "#REF!". Double-quoted texts and single-quoted sheet names are copied unchanged, as
 * is a word of reference form that names a sheet (AB1!C3 moves C3 only); a word glued to a letter,
 * digit, "_", "." or "$" before it, or followed by "(" (blanks between allowed), is not a reference
 * (LOG10( and LOG10 ( stay).
 */
export function shiftFormulaReferences(formula: string, rows: number, cols: number): string {
  if (rows === 0 && cols === 0) return formula;
  let out = '';
  let copied = 0; // formula[copied..i) is still to be copied unchanged
  let i = 0;
  const n = formula.length;
  while (i < n) {
    const c = formula.charCodeAt(i);
    if (c === 34 /* " */ || c === 39 /* ' */) {
      let j = i + 1;
      while (j < n) {
        if (formula.charCodeAt(j) === c) {
          if (formula.charCodeAt(j + 1) === c) j += 2;
          else break;
        } else j++;
      }
      i = j + 1;
      continue;
    }
    if (!(c === 36 || isLetter(c)) || isGlued(formula.charCodeAt(i - 1))) {
      i++;
      continue;
    }
    REFERENCE_AT.lastIndex = i;
    const m = REFERENCE_AT.exec(formula);
    if (!m) {
      i++;
      continue;
    }
    const end = i + m[0].length;
    const after = formula.charCodeAt(end);
    if (after === 33 /* ! */) {
      i = end; // a sheet name
      continue;
    }
    // A function name may stand apart from its "(" (the parser skips blanks): LOG10 (A1) keeps LOG10.
    let next = end;
    while (formula.charCodeAt(next) === 32 || formula.charCodeAt(next) === 9) next++;
    if (isWordChar(after) || formula.charCodeAt(next) === 40 /* ( */) {
      i++;
      continue;
    }
    const [, colMark, letters, rowMark, digits] = m;
    const col = columnIndex(letters!) + (colMark ? 0 : cols);
    const row = Number(digits) - 1 + (rowMark ? 0 : rows);
    out += formula.slice(copied, i);
    out +=
      col < 0 || col >= SHEET_COLUMNS || row < 0 || row >= SHEET_ROWS
        ? '#REF!'
        : `${colMark}${columnLetters(col)}${rowMark}${row + 1}`;
    i = end;
    copied = end;
  }
  return out + formula.slice(copied);
}
