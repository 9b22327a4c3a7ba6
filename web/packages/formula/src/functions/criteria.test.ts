import { describe, expect, it } from 'vitest';
import { sheetFixture } from '../sheet_fixture';
import { wildcardMatcher } from './criteria';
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
