import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { columnLetters, shiftFormulaReferences } from './index';

describe('shiftFormulaReferences', () => {
  it.each<[string, number, number, string]>([
    ['=A1+$B$2+Sheet2!C3+LOG10(D4)+"E5"', 1, 1, '=B2+$B$2+Sheet2!D4+LOG10(E5)+"E5"'],
    ['=LOG10 (A1)+SUM	(B2)', 1, 0, '=LOG10 (A2)+SUM	(B3)'],
    ['=A1', -1, 0, '=#REF!'],
    ['=A1', 0, -1, '=#REF!'],
    ['=IV1', 0, 1, '=#REF!'],
    ['=A10000', 1, 0, '=#REF!'],
    ['=$A1+A$1', 2, 3, '=$A3+D$1'],
    ['=$A$1', 500, 200, '=$A$1'],
    ['=a1+b02', 1, 0, '=A2+B3'],
    ['=SUM(A1:B2)', 2, 0, '=SUM(A3:B4)'],
    ["='Q1 2024'!A1+'It''s B2'!B2", 1, 0, "='Q1 2024'!A2+'It''s B2'!B3"],
    ['=AB1!C3', 1, 0, '=AB1!C4'],
    ['=STDEV.S(A1)+_A1+A1.5', 1, 0, '=STDEV.S(A2)+_A1+A2.5'],
    ['="say ""A1"""&A1', 1, 0, '="say ""A1"""&A2'],
    ['=AAAA1+A1234567', 1, 0, '=AAAA1+A1234567'],
    ['=A1', 0, 0, '=A1'],
    ['=a01', 0, 0, '=a01'],
  ])('%s moved by (%d, %d) is %s', (formula, rows, cols, want) => {
    expect(shiftFormulaReferences(formula, rows, cols)).toBe(want);
  });

  // A formula built from pieces, once as typed (any case, leading zeros) and once in normal form.
  const reference = fc
    .record({
      col: fc.integer({ min: 0, max: 255 }),
      row: fc.integer({ min: 0, max: 9_999 }),
      colMark: fc.boolean(),
      rowMark: fc.boolean(),
      lower: fc.boolean(),
      zeros: fc.integer({ min: 0, max: 2 }),
      sheet: fc.constantFrom('', 'Data!', "'Q1 2024'!", "'It''s A1'!"),
    })
    .map((r) => {
      const letters = columnLetters(r.col);
      const typed = `${r.sheet}${r.colMark ? '$' : ''}${r.lower ? letters.toLowerCase() : letters}${r.rowMark ? '$' : ''}${'0'.repeat(Math.min(r.zeros, 6 - String(r.row + 1).length))}${r.row + 1}`;
      const normal = `${r.sheet}${r.colMark ? '$' : ''}${letters}${r.rowMark ? '$' : ''}${r.row + 1}`;
      return { typed, normal };
    });
  const other = fc.constantFrom('+', '-', '*', '/', ',', ':', ' ', '(', ')', '1', '2.5', 'LOG10(', 'SUM(', '"A1 text"', '"B""2"', 'STDEV.S(');
  const piece = fc.oneof(reference, other.map((t) => ({ typed: t, normal: t })));
  // A word followed by "(" (blanks between or not) is a function name, never a reference: an
  // operator keeps a reference apart from a "(" that follows it.
  const joined = (ps: Array<{ typed: string; normal: string }>, pick: 'typed' | 'normal') => {
    let last = '';
    return ps.map((p) => {
      const apart = p.typed.startsWith('(') && /\d$/.test(last);
      if (p.typed.trim() !== '') last = p.typed;
      return apart ? `+ ${p[pick]}` : p[pick];
    }).join(' ');
  };
  const formula = fc.array(piece, { maxLength: 12 }).map((ps) => ({
    typed: `=${joined(ps, 'typed')}`,
    normal: `=${joined(ps, 'normal')}`,
  }));

  it('moving by (r, c) and back gives the formula in normal form when nothing left the grid', () => {
    fc.assert(
      fc.property(formula, fc.integer({ min: -300, max: 300 }), fc.integer({ min: -40, max: 40 }), (f, rows, cols) => {
        fc.pre(rows !== 0 || cols !== 0);
        const moved = shiftFormulaReferences(f.typed, rows, cols);
        fc.pre(!moved.includes('#REF!'));
        expect(shiftFormulaReferences(moved, -rows, -cols)).toBe(f.normal);
      }),
      { numRuns: 2000 },
    );
  });
});
