import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { cellInputValue, cellKey, columnLetters, evaluateFormula, parseCellRef, shiftFormulaReferences } from './index';
import { sheetFixture } from './sheet_fixture';

const noCells = () => null;

describe('grammar', () => {
  it.each<[string, number | string]>([
    ['1+2*3', 7],
    ['(1+2)*3', 9],
    ['10-4-3', 3],
    ['64/4/2', 8],
    ['2*3%4', 2],
    ['2^3^2', 512],
    ['-2^2', -4],
    ['2^-1', 0.5],
    ['--3', 3],
    ['+-3', -3],
    ['7%3', 1],
    ['-7%3', -1],
    ['7%-3', 1],
    ['1/0', '#DIV/0!'],
    ['5%0', '#DIV/0!'],
    ['1<2+3', 1],
    ['1=1=1', 1],
    ['3>2>1', 0],
    ['1.2.3', 1.2],
    ['.5+5.', 5.5],
    ['  1 +  2 ', 3],
    ['"say ""hi"""', 'say "hi"'],
    ['""+1', 1],
    ['" 12 "+1', 13],
    ['"0x10"*1', 16],
    ['"abc"+1', '#VALUE!'],
    ['10^400', '#NUM!'],
    ['(-8)^(1/3)', '#NUM!'],
  ])('%s gives %s', (formula, want) => expect(evaluateFormula(formula, noCells)).toBe(want));

  it.each<[string, number | string]>([
    ['"a"="A"', 1],
    ['"abc"<>"ABC"', 0],
    ['"10">9', 0],
    ['10>9', 1],
    ['"b">"a"', 1],
    ['"B"<"a"', 0],
    ['1="1"', 1],
    ['2<="10"', 0],
  ])('comparison %s gives %s', (formula, want) => expect(evaluateFormula(formula, noCells)).toBe(want));

  it.each<[string, string]>([
    ['TRUE+1', '#NAME?'],
    ['TRUE', '#VALUE!'],
    ['1e5', '#VALUE!'],
    ['2&3', '#VALUE!'],
    ['1;2', '#VALUE!'],
    ['{1}', '#VALUE!'],
    ['.', '#VALUE!'],
    ['"open', '#VALUE!'],
    ["'Sheet", '#VALUE!'],
    ["'Sheet'A1", '#VALUE!'],
    ['1 2', '#VALUE!'],
    ['(1+2', '#VALUE!'],
    ['1+', '#VALUE!'],
    ['', '#VALUE!'],
    ['1==1', '#VALUE!'],
    ['A1:B2', '#VALUE!'],
    ['SUM(A1:B2+1)', '#VALUE!'],
    ['SUM(1,)', '#VALUE!'],
    ['SUM(1 2)', '#VALUE!'],
    ['NOSUCH(1)', '#NAME?'],
    ['XFE1', '#VALUE!'],
    ['XFE1+1', '#NAME?'],
    ['A0+1', '#NAME?'],
  ])('%s is the error %s', (formula, want) => expect(evaluateFormula(formula, noCells)).toBe(want));

  it.each<[string, number]>([
    ['LOG10(100)', 2],
    ['log10 (1000)', 3],
    ['SUM()', 0],
    ['ABS(-2)+LOG10(10)', 3],
  ])('a word followed by "(" is a function even in reference form: %s', (formula, want) =>
    expect(evaluateFormula(formula, noCells)).toBe(want),
  );

  it.each<[string, number | string]>([
    ['IF(1, 2, 1/0)', 2],
    ['IF(0, 1/0, 3)', 3],
    ['IFERROR(1/0, 7)', 7],
    ['IFERROR(NOSUCH(1), 7)', 7],
    ['SUM(1, 1/0, 2)', 3],
    ['ISERROR(1/0)', 1],
    ['ABS(1/0)', '#DIV/0!'],
    ['IF(1/0, 1, 2)', '#DIV/0!'],
    ['LARGE(1, 3)+1', '#NUM!'],
    ['IFERROR(10^400, "too big")', 'too big'],
    ['IFERROR(QUOTIENT(1, 0), "none")', 'none'],
  ])('errors are held until used: %s gives %s', (formula, want) => expect(evaluateFormula(formula, noCells)).toBe(want));

  it('refuses nesting deeper than the stack allows, and reads long flat chains', () => {
    expect(evaluateFormula(`${'('.repeat(5000)}1${')'.repeat(5000)}`, noCells)).toBe('#VALUE!');
    expect(evaluateFormula(`${'-'.repeat(20_000)}1`, noCells)).toBe('#VALUE!');
    expect(evaluateFormula(`${'ABS('.repeat(1000)}1${')'.repeat(1000)}`, noCells)).toBe('#VALUE!');
    expect(evaluateFormula(`${'1+'.repeat(20_000)}1`, noCells)).toBe(20_001);
    expect(evaluateFormula(`${'((1))+'.repeat(50)}1`, noCells)).toBe(51);
  });
});

describe('references', () => {
  const sheet = sheetFixture({
    A1: '6',
    B1: 'abc',
    C1: '#hello',
    D1: '',
    E1: ' 7 ',
    'Data!A1': '3',
    'Data!B1': '=A1*10',
    "My data!A1": '4',
    "It's!A1": '5',
  });

  it.each<[string, number | string]>([
    ['A1*2', 12],
    ['a1*2', 12],
    ['$A$1+A$1+$A1', 18],
    ['B1="ABC"', 1],
    ['C1', '#hello'],
    ['C1+1', '#hello'],
    ['D1+1', 1],
    ['D1=0', 1],
    ['D1=""', 1],
    ['Z99', 0],
    ['E1+1', 8],
    ['IF(A1>5, "big", "small")', 'big'],
    ['Data!A1*2', 6],
    ['Data!B1', 30],
    ["'My data'!A1", 4],
    ["'It''s'!A1", 5],
    ['SUM(Data!A1:B1)', 33],
    ['SUM(Data!A1:A1, A1)', 9],
    ['XFD999999', 0],
  ])('%s gives %s', (formula, want) => expect(sheet.formula(formula)).toBe(want));
});

describe('cellInputValue', () => {
  it.each<[string | undefined, number | string]>([
    [' 12 ', 12],
    ['0x10', 16],
    ['1e3', 1000],
    ['-2.5', -2.5],
    ['abc', 'abc'],
    [' ', ' '],
    ['', ''],
    [undefined, ''],
    ['=1+1', 2],
    ['=', '#VALUE!'],
    ['="x"', 'x'],
    ["'=1+2", '=1+2'],
    ["'007", '007'],
    ["''x", "'x"],
  ])('%j shows %j', (raw, want) => expect(cellInputValue(raw, noCells)).toBe(want));
});

describe('cell references', () => {
  it.each<[string, { row: number; col: number } | undefined]>([
    ['A1', { row: 0, col: 0 }],
    [' $b$7 ', { row: 6, col: 1 }],
    ['AA10', { row: 9, col: 26 }],
    ['A000001', { row: 0, col: 0 }],
    ['XFD999999', { row: 999_998, col: 16_383 }],
    ['XFD1048576', undefined],
    ['XFE1', undefined],
    ['A0', undefined],
    ['A1048577', undefined],
    ['AAAA1', undefined],
    ['A1234567', undefined],
    ['1A', undefined],
    ['A1B', undefined],
    ['', undefined],
  ])('parseCellRef(%j)', (text, want) => expect(parseCellRef(text)).toEqual(want));

  it.each([
    [0, 'A'],
    [25, 'Z'],
    [26, 'AA'],
    [255, 'IV'],
    [701, 'ZZ'],
    [702, 'AAA'],
    [16_383, 'XFD'],
  ])('columnLetters(%d) is %s', (index, want) => expect(columnLetters(index)).toBe(want));

  it('keys cells by zero-based row and column', () => {
    expect(cellKey(0, 0)).toBe('0,0');
    expect(cellKey(9, 26)).toBe('9,26');
  });
});

describe('any input', () => {
  const pieces = fc.constantFrom(
    '1', '2.5', '.', '"a"', '"', "'", "'S'!A1", 'Data!B2', 'A1', '$B$2', 'A1:B3', 'SUM(', 'IF(', 'VLOOKUP(',
    'INDEX(', 'MATCH(', 'TEXT(', 'REPT(', 'LOG10(', 'NOSUCH(', 'TRUE', ')', ',', ':', '+', '-', '*', '/', '%',
    '^', '=', '<>', '<=', '&', ';', ' ', '#', 'e', '1e5',
  );
  const sheet = sheetFixture({ A1: '3', B2: '=A1*2', B3: 'text', 'Data!B2': '#oops', 'S!A1': '=S!A1' });

  it('always ends as a finite number or a text, never a throw', () => {
    fc.assert(
      fc.property(fc.oneof(fc.array(pieces, { maxLength: 14 }).map((p) => p.join('')), fc.string()), (formula) => {
        const ev = sheet.evaluator();
        for (const v of [evaluateFormula(formula, ev), cellInputValue(`=${formula}`, noCells)]) {
          expect(typeof v === 'string' || Number.isFinite(v)).toBe(true);
        }
        expect(typeof shiftFormulaReferences(`=${formula}`, 3, -2)).toBe('string');
      }),
      { numRuns: 3000 },
    );
  });
});
