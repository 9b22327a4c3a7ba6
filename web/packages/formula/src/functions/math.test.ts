import { describe, expect, it } from 'vitest';
import { evaluates, library } from './library_fixture';

describe('mathematics', () => {
  it.each<[string, number | string]>([
    ['INT(-2.5)', -3],
    ['ABS(-2)', 2],
    ['SIGN(-3)', -1],
    ['SIGN(0)', 0],
    ['EXP(1)', Math.E],
    ['PI()', Math.PI],
    ['POWER(2, 10)', 1024],
    ['SQRT(16)', 4],
    ['SQRT(0)', 0],
    ['SQRT(-1)', '#NUM!'],
    ['LN(1)', 0],
    ['LN(0)', '#NUM!'],
    ['LOG10(1000)', 3],
    ['LOG10(-1)', '#NUM!'],
    ['LOG(8, 2)', 3],
    ['LOG(100)', 2],
    ['LOG(8, 1)', '#NUM!'],
    ['LOG(0, 2)', '#NUM!'],
    ['IFERROR(SQRT(-1), "neg")', 'neg'],
    ['MOD(-7, 3)', 2],
    ['MOD(7, -3)', -2],
    ['MOD(7, 0)', '#DIV/0!'],
    ['QUOTIENT(-7, 2)', -3],
    ['QUOTIENT(7, 0)', '#NUM!'],
    ['FLOOR(7, 2)', 6],
    ['FLOOR(-7, 2)', -8],
    ['CEILING(7, -2)', 8],
    ['CEILING(2.5, 0.1)', 2.5],
    ['FLOOR(7, 0)', '#NUM!'],
    ['ROUND(2.5, 0)', 3],
    ['ROUND(-2.5, 0)', -3],
    ['ROUND(1.005, 2)', 1.01],
    ['ROUND(1234.5678, -2)', 1200],
    ['ROUND(1234.5678, 1.9)', Math.round(1234.5678 * 10 ** 1.9) / 10 ** 1.9],
    ['ROUNDUP(1.21, 1)', 1.3],
    ['ROUNDUP(-1.21, 1)', -1.3],
    ['ROUNDUP(0.1*3, 1)', 0.3],
    ['ROUNDDOWN(1.29, 1)', 1.2],
    ['ROUNDDOWN(-1.29, 1)', -1.2],
    ['MROUND(10, 3)', 9],
    ['MROUND(-2.5, 1)', -2],
    ['MROUND(7.5, 5)', 10],
    ['MROUND(1, 0)', '#DIV/0!'],
    ['RANDBETWEEN(5, 3)', '#NUM!'],
    ['RANDBETWEEN(3.2, 3.9)', '#NUM!'],
  ])('%s gives %s', evaluates);

  it('draws RAND in [0, 1) and RANDBETWEEN inside its bounds', () => {
    for (let i = 0; i < 200; i++) {
      const r = library.formula('RAND()') as number;
      expect(r >= 0 && r < 1).toBe(true);
      const n = library.formula('RANDBETWEEN(1.5, 4)') as number;
      expect([2, 3, 4]).toContain(n);
    }
  });
});
