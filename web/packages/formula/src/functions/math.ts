// Mathematics: rounding, powers, logarithms, remainders and random numbers.

import { raise } from '../values';
import { num, type FormulaFunction } from './args';

/**
 * A product or quotient read back at 15 significant digits, so that binary noise (1.005 × 100 =
 * 100.49999999999999) does not decide a rounding the decimal number would not.
 */
const clean = (x: number) => (Number.isFinite(x) ? Number(x.toPrecision(15)) : x);

function roundTo(x: number, digits: number, round: (y: number) => number): number {
  if (digits >= 0) {
    const f = 10 ** digits;
    return (Math.sign(x) * round(Math.abs(clean(x * f)))) / f;
  }
  const g = 10 ** -digits;
  return Math.sign(x) * round(Math.abs(clean(x / g))) * g;
}

const positive = (x: number, allowZero: boolean) => {
  if (x < 0 || (!allowZero && x === 0)) raise('#NUM!');
  return x;
};

const stepped = (round: (y: number) => number): FormulaFunction => (args) => {
  const x = num(args[0]);
  const step = Math.abs(num(args[1]));
  if (step === 0) raise('#NUM!');
  return round(clean(x / step)) * step;
};

export const mathFunctions: Record<string, FormulaFunction> = {
  INT: (args) => Math.floor(num(args[0])),
  ABS: (args) => Math.abs(num(args[0])),
  SIGN: (args) => Math.sign(num(args[0])) || 0,
  EXP: (args) => Math.exp(num(args[0])),
  PI: () => Math.PI,
  POWER: (args) => num(args[0]) ** num(args[1]),
  SQRT: (args) => Math.sqrt(positive(num(args[0]), true)),
  LN: (args) => Math.log(positive(num(args[0]), false)),
  LOG10: (args) => Math.log10(positive(num(args[0]), false)),
  LOG: (args) => {
    const x = positive(num(args[0]), false);
    return args[1] === undefined ? Math.log10(x) : Math.log(x) / Math.log(num(args[1]));
  },
  MOD: (args) => {
    const n = num(args[0]);
    const d = num(args[1]);
    if (d === 0) raise('#DIV/0!');
    return n - d * Math.floor(n / d);
  },
  QUOTIENT: (args) => {
    const d = num(args[1]);
    if (d === 0) raise('#NUM!');
    return Math.trunc(num(args[0]) / d);
  },
  FLOOR: stepped(Math.floor),
  CEILING: stepped(Math.ceil),
  ROUND: (args) => roundTo(num(args[0]), num(args[1]), (y) => Math.floor(y + 0.5)),
  ROUNDUP: (args) => roundTo(num(args[0]), num(args[1]), Math.ceil),
  ROUNDDOWN: (args) => roundTo(num(args[0]), num(args[1]), Math.floor),
  MROUND: (args) => {
    const x = num(args[0]);
    const m = num(args[1]);
    if (m === 0) raise('#DIV/0!');
    return Math.floor(clean(x / m) + 0.5) * m;
  },
  RAND: () => Math.random(),
  RANDBETWEEN: (args) => {
    const low = Math.ceil(num(args[0]));
    const high = Math.floor(num(args[1]));
    if (high < low) raise('#NUM!');
    return low + Math.floor(Math.random() * (high - low + 1));
  },
};
