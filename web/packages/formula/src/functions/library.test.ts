import { describe, expect, it } from 'vitest';
import { evaluateFormula, FUNCTION_NAMES, FormulaEngine } from '../index';

const LIBRARY = `SUM, SUMIF, SUMIFS, COUNTIFS, AVERAGE, AVG, AVERAGEIF, AVERAGEIFS, MEDIAN, MIN, MAX, LARGE, SMALL,
  STDEV, STDEV.S, STDEVP, VAR, VAR.S, VAR.P, COUNT, COUNTA, COUNTBLANK, COUNTIF, PRODUCT, SUMPRODUCT, SUMSQ,
  SUMXMY2, IF, IFS, SWITCH, AND, OR, NOT, XOR, IFERROR, ISERROR, ISNUMBER, ISTEXT, ISBLANK, VLOOKUP, HLOOKUP,
  INDEX, MATCH, XMATCH, LEFT, RIGHT, MID, LEN, TRIM, UPPER, LOWER, PROPER, CONCAT, CONCATENATE, TEXTJOIN,
  SUBSTITUTE, FIND, SEARCH, EXACT, VALUE, TEXT, REPT, TODAY, NOW, DATE, YEAR, MONTH, DAY, DATEVALUE, NETWORKDAYS,
  WORKDAY, INT, ABS, SQRT, POWER, MOD, QUOTIENT, SIGN, FLOOR, CEILING, EXP, LN, LOG, LOG10, PI, ROUND, ROUNDUP,
  ROUNDDOWN, MROUND, RAND, RANDBETWEEN, PMT, FV, PV, NPV, IRR`
  .split(',')
  .map((name) => name.trim());

describe('the function library', () => {
  it('holds exactly the 96 functions', () => {
    expect(LIBRARY).toHaveLength(96);
    expect([...FUNCTION_NAMES].sort()).toEqual([...LIBRARY].sort());
    expect(FormulaEngine.functionNames).toBe(FUNCTION_NAMES);
  });

  it.each(LIBRARY)('%s is called by its name in any case, even without its arguments', (name) => {
    const value = evaluateFormula(`${name.toLowerCase()}()`, () => null);
    expect(value).not.toBe('#NAME?');
    expect(typeof value === 'string' || Number.isFinite(value)).toBe(true);
  });

  it('answers "#NAME?" for any other name', () => {
    expect(evaluateFormula('SUMM(1)', () => null)).toBe('#NAME?');
    expect(evaluateFormula('CONCATENATE.X(1)', () => null)).toBe('#NAME?');
  });
});
