import fc from 'fast-check';
import { describe, expect, it, vi } from 'vitest';
import { evaluateFormula } from '../evaluate';
import { RangeArg } from '../range';
import { sheetFixture } from '../sheet_fixture';
import { rangeValue } from '../values';
import { criterionMatcher, wildcardMatcher } from './criteria';
import { evaluates } from './library_fixture';

describe('criteria functions', () => {
  it.each<[string, number | string]>([
    ['COUNTIF(K1:K4, 5)', 1],
    ['COUNTIF(K1:K4, "5")', 1],
    ['COUNTIF(K1:K4, "<>5")', 3],
    ['COUNTIF(K1:K4, ">5")', 1],
    ['COUNTIF(K1:K4, ">=5")', 2],
    ['COUNTIF(K1:K4, "<6")', 1],
    ['COUNTIF(K1:K4, " = five ")', 1],
    ['COUNTIF(K1:K4, "FIVE")', 1],
    ['COUNTIF(K1:K4, ">f")', 0],
    ['COUNTIF(K1:K4, "")', 1],
    ['COUNTIF(K1:K4, Z1)', 1],
    ['COUNTIF(K1:K4, K1:K2)', 1],
    ['COUNTIF(C1:C4, "ap*")', 2],
    ['COUNTIF(C1:C4, "<>ap*")', 2],
    ['COUNTIF(C1:C4, "?anana")', 1],
    ['COUNTIF(C1:C4, "a.*")', 0],
    ['COUNTIF(A1:A5, "1*")', 1],
    ['COUNTIF(D1:D3, 4)', '#oops'],
    ['COUNTIF(A1:A5, 1/0)', '#DIV/0!'],
    ['COUNTIFS(M1:M4, "a", L1:L4, ">15")', 1],
    ['COUNTIFS(M1:M4, "b")', 2],
    ['COUNTIFS()', 0],
    ['SUMIF(M1:M4, "a", L1:L4)', 40],
    ['SUMIF(L1:L4, ">15")', 90],
    ['SUMIFS(L1:L4, M1:M4, "b", L1:L4, "<40")', 20],
    ['AVERAGEIF(M1:M4, "b", L1:L4)', 30],
    ['AVERAGEIF(M1:M4, "c", L1:L4)', 0],
    ['AVERAGEIFS(L1:L4, M1:M4, "a")', 20],
  ])('%s gives %s', evaluates);
});

describe('wildcards', () => {
  it.each<[string, string, boolean]>([
    ['a*', 'Apple', true],
    ['*le', 'apple', true],
    ['a?ple', 'apple', true],
    ['a?ple', 'aple', false],
    ['*', '', true],
    ['?', '', false],
    ['a*b*c', 'aXXbYYc', true],
    ['a*b*c', 'aXXcYYb', false],
    ['[a].+', '[A].+', true],
    ['**a', 'ba', true],
  ])('%s against %s is %s', (pattern, text, want) => expect(wildcardMatcher(pattern)(text)).toBe(want));

  it('matches a pattern of many stars against long texts without backtracking (a regular expression would not finish)', () => {
    const cells: Record<string, string> = { B1: `=COUNTIF(A1:A200, "${'*a'.repeat(12)}*b")` };
    for (let r = 1; r <= 200; r++) cells[`A${r}`] = 'a'.repeat(80);
    expect(sheetFixture(cells).value('B1')).toBe(0);
  });
});

describe('criteria over a range index', () => {
  const cellTexts = fc.constantFrom('', '5', '5.0', ' 5 ', '-0', '0', 'x', 'X', "'=x", "'5", 'a b', '10', 'TRUE');
  const criteria = fc.constantFrom('5', '"5"', '"=5"', '"x"', '"=x"', '"==x"', '""', '"="', '0', '"0"', '"X"', '"a b"', '"10"', '"true"');

  it('SUMIF, COUNTIF, SUMIFS and COUNTIFS find what a test of every cell finds', () => {
    fc.assert(
      fc.property(fc.array(cellTexts, { minLength: 1, maxLength: 12 }), fc.array(cellTexts, { minLength: 12, maxLength: 12 }), criteria, (keys, other, criterion) => {
        const cells: Record<string, string> = {};
        keys.forEach((t, i) => {
          cells[`A${i + 1}`] = t;
          cells[`B${i + 1}`] = String(i + 1);
          cells[`C${i + 1}`] = other[i]!;
        });
        const n = keys.length;
        const sheet = sheetFixture(cells);
        const ev = sheet.evaluator();
        const match = criterionMatcher(evaluateFormula(criterion, ev));
        const viaRange = (i: number) => rangeValue(ev(i, 0) ?? null);
        const matching = Array.from({ length: n }, (_, i) => i).filter((i) => match(viaRange(i)));
        const otherMatch = criterionMatcher('x');
        const both = matching.filter((i) => otherMatch(rangeValue(ev(i, 2) ?? null)));
        expect(sheet.formula(`SUMIF(A1:A${n}, ${criterion}, B1:B${n})`)).toBe(matching.reduce((s, i) => s + i + 1, 0));
        expect(sheet.formula(`COUNTIF(A1:A${n}, ${criterion})`)).toBe(matching.length);
        expect(sheet.formula(`SUMIFS(B1:B${n}, A1:A${n}, ${criterion}, C1:C${n}, "x")`)).toBe(both.reduce((s, i) => s + i + 1, 0));
        expect(sheet.formula(`COUNTIFS(A1:A${n}, ${criterion}, C1:C${n}, "x")`)).toBe(both.length);
      }),
      { numRuns: 300 },
    );
  });

  it('raises the first error of the range, as a test of every cell does', () => {
    const sheet = sheetFixture({ A1: 'x', A2: '#oops', A3: '#later', B1: '1', B2: '2', B3: '3' });
    expect(sheet.formula('SUMIF(A1:A3, "x", B1:B3)')).toBe('#oops');
    expect(sheet.formula('COUNTIF(A1:A3, "x")')).toBe('#oops');
  });

  it('lists a column once for a SUMIF in each of its rows, not once per row', () => {
    const listed = vi.spyOn(RangeArg.prototype, 'values');
    const cells: Record<string, string> = {};
    for (let r = 1; r <= 2_000; r++) {
      cells[`A${r}`] = `k${r % 50}`;
      cells[`B${r}`] = String(r);
      cells[`C${r}`] = `=SUMIF($A$1:$A$2000, A${r}, $B$1:$B$2000)`;
    }
    const sheet = sheetFixture(cells);
    const ev = sheet.evaluator();
    for (let r = 0; r < 2_000; r++) ev(r, 2);
    expect(ev(0, 2)).toBe(Array.from({ length: 40 }, (_, k) => 1 + 50 * k).reduce((a, b) => a + b, 0));
    // The criteria column and the sum column, each once for the whole sheet.
    expect(listed).toHaveBeenCalledTimes(2);
    listed.mockRestore();
  });
});
