// Sums, counts, averages and the statistics over numbers.

import { RangeArg } from '../range';
import { FormulaError, isErrorText } from '../values';
import { eachValue, listOf, numbersOf, returned, whole, type Arg, type FormulaFunction } from './args';

function sum(args: Arg[]): number {
  let s = 0;
  for (const a of args) {
    if (typeof a === 'number') s += a;
    else if (a instanceof RangeArg) s += a.sumNumbers();
  }
  return s;
}

function mean(xs: number[]): number {
  let s = 0;
  for (const x of xs) s += x;
  return s / xs.length;
}

function sumOfSquaredDeviations(xs: number[]): number {
  const m = mean(xs);
  let s = 0;
  for (const x of xs) s += (x - m) * (x - m);
  return s;
}

const sample = (root: boolean): FormulaFunction => (args) => {
  const xs = numbersOf(args);
  if (xs.length < 2) return returned('#DIV/0!');
  const v = sumOfSquaredDeviations(xs) / (xs.length - 1);
  return root ? Math.sqrt(v) : v;
};

const population = (root: boolean): FormulaFunction => (args) => {
  const xs = numbersOf(args);
  if (xs.length < 1) return returned('#DIV/0!');
  const v = sumOfSquaredDeviations(xs) / xs.length;
  return root ? Math.sqrt(v) : v;
};

const ranked = (descending: boolean): FormulaFunction => (args) => {
  const xs = listOf(args[0]).filter((v): v is number => typeof v === 'number');
  xs.sort((a, b) => (descending ? b - a : a - b));
  const k = whole(args[1]);
  if (k < 1 || k > xs.length) return returned('#NUM!');
  return xs[k - 1]!;
};

const isBlankItem = (v: unknown) => v === null || v === '';

/** An item of a list as a number for the paired sums: anything else counts 0. */
const numberOr0 = (v: unknown) => (typeof v === 'number' ? v : 0);

export const aggregateFunctions: Record<string, FormulaFunction> = {
  SUM: sum,
  PRODUCT: (args) => numbersOf(args).reduce((p, x) => p * x, 1),
  SUMSQ: (args) => numbersOf(args).reduce((s, x) => s + x * x, 0),
  COUNT: (args) => numbersOf(args).length,
  COUNTA: (args) => {
    let n = 0;
    eachValue(args, (v) => {
      if (!isBlankItem(v) && !isErrorText(v) && !(v instanceof FormulaError)) n++;
    });
    return n;
  },
  COUNTBLANK: (args) => {
    let n = 0;
    eachValue(args, (v) => {
      if (isBlankItem(v)) n++;
    });
    return n;
  },
  AVERAGE: (args) => {
    const xs = numbersOf(args);
    return xs.length === 0 ? 0 : mean(xs);
  },
  MEDIAN: (args) => {
    const xs = numbersOf(args).sort((a, b) => a - b);
    if (xs.length === 0) return 0;
    const mid = xs.length >> 1;
    return xs.length % 2 === 1 ? xs[mid]! : (xs[mid - 1]! + xs[mid]!) / 2;
  },
  MIN: (args) => {
    const xs = numbersOf(args);
    return xs.length === 0 ? 0 : xs.reduce((m, x) => (x < m ? x : m));
  },
  MAX: (args) => {
    const xs = numbersOf(args);
    return xs.length === 0 ? 0 : xs.reduce((m, x) => (x > m ? x : m));
  },
  LARGE: ranked(true),
  SMALL: ranked(false),
  STDEV: sample(true),
  'STDEV.S': sample(true),
  STDEVP: population(true),
  VAR: sample(false),
  'VAR.S': sample(false),
  'VAR.P': population(false),
  SUMPRODUCT: (args) => {
    if (args.length < 2) return sum(args);
    const xs = listOf(args[0]);
    const ys = listOf(args[1]);
    let s = 0;
    for (let i = 0; i < xs.length; i++) s += numberOr0(xs[i]) * numberOr0(ys[i]);
    return s;
  },
  SUMXMY2: (args) => {
    const xs = listOf(args[0]);
    const ys = listOf(args[1]);
    let s = 0;
    for (let i = 0; i < xs.length; i++) {
      const d = numberOr0(xs[i]) - numberOr0(ys[i]);
      s += d * d;
    }
    return s;
  },
};
aggregateFunctions.AVG = aggregateFunctions.AVERAGE!;
