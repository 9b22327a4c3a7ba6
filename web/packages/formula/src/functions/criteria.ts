// Criteria matching and the functions that count, sum and average what matches.

import { RangeArg } from '../range';
import { FormulaError, isErrorText, numericText, raise, toText, type Value } from '../values';
import { listOf, type Arg, type FormulaFunction } from './args';

const OPERATORS = ['<>', '<=', '>=', '<', '>', '='] as const;

/**
 * Whole-text match without case, "*" standing for any run and "?" for one character. Greedy with
 * one step back to the last "*", so the time stays within text length × pattern length whatever
 * the pattern (a regular expression of many "*" can take exponential time).
 */
export function wildcardMatcher(pattern: string): (text: string) => boolean {
  const p = pattern.toLowerCase();
  return (text) => {
    const t = text.toLowerCase();
    let i = 0;
    let j = 0;
    let star = -1;
    let mark = 0;
    while (j < t.length) {
      const c = p.charCodeAt(i);
      if (i < p.length && (c === 63 /* ? */ || c === t.charCodeAt(j))) {
        i++;
        j++;
      } else if (i < p.length && c === 42 /* * */) {
        star = i++;
        mark = j;
      } else if (star >= 0) {
        i = star + 1;
        j = ++mark;
      } else return false;
    }
    while (i < p.length && p.charCodeAt(i) === 42) i++;
    return i === p.length;
  };
}

const hasWildcard = (t: string) => t.includes('*') || t.includes('?');
const isEmpty = (v: Value | undefined) => v === null || v === undefined || v === '';

/** A test of candidates against one criterion (an error criterion is raised here). */
export function criterionMatcher(criterion: Arg | undefined): (candidate: Value | undefined) => boolean {
  if (criterion instanceof FormulaError) throw criterion;
  const guard = (candidate: Value | undefined) => {
    if (isErrorText(candidate)) raise(candidate);
  };
  if (criterion instanceof RangeArg || isEmpty(criterion)) {
    return (candidate) => {
      guard(candidate);
      return isEmpty(candidate);
    };
  }
  const full = toText(criterion as Value).trim();
  const op = OPERATORS.find((o) => full.startsWith(o)) ?? '';
  const operand = full.slice(op.length).trim();
  const operator = op === '' ? '=' : op;
  const operandNumber = numericText(operand);
  const wildcard = hasWildcard(operand) ? wildcardMatcher(operand) : undefined;
  let plain = operand.startsWith('=') ? operand.slice(1).trim() : operand;
  plain = plain.toLowerCase();
  const plainWildcard = hasWildcard(plain) ? wildcardMatcher(plain) : undefined;

  return (candidate) => {
    guard(candidate);
    if (wildcard && typeof candidate === 'string') {
      const m = wildcard(candidate);
      return operator === '<>' ? !m : m;
    }
    if (typeof candidate === 'number' && !Number.isNaN(operandNumber)) {
      switch (operator) {
        case '<>':
          return candidate !== operandNumber;
        case '<=':
          return candidate <= operandNumber;
        case '>=':
          return candidate >= operandNumber;
        case '<':
          return candidate < operandNumber;
        case '>':
          return candidate > operandNumber;
        default:
          return candidate === operandNumber;
      }
    }
    const t = toText(candidate ?? null).toLowerCase();
    const m = plainWildcard ? plainWildcard(t) : t === plain;
    return operator === '<>' ? !m : m;
  };
}

/** Positions (of the first list) where every list's item matches its criterion. */
function matchingPositions(length: number, pairs: Array<{ items: Value[]; match: (v: Value | undefined) => boolean }>): number[] {
  const out: number[] = [];
  for (let i = 0; i < length; i++) if (pairs.every((p) => p.match(p.items[i]))) out.push(i);
  return out;
}

function pairsFrom(args: Arg[], from: number) {
  const pairs = [];
  for (let i = from; i + 1 < args.length; i += 2) pairs.push({ items: listOf(args[i]), match: criterionMatcher(args[i + 1]) });
  return pairs;
}

function sumAt(items: Value[], positions: number[]): { sum: number; count: number } {
  let sum = 0;
  let count = 0;
  for (const i of positions) {
    const v = items[i];
    if (typeof v === 'number') {
      sum += v;
      count++;
    }
  }
  return { sum, count };
}

function sumIf(args: Arg[]) {
  const items = listOf(args[0]);
  const match = criterionMatcher(args[1]);
  const sums = args.length > 2 ? listOf(args[2]) : items;
  return sumAt(sums, matchingPositions(items.length, [{ items, match }]));
}

function sumIfs(args: Arg[]) {
  const sums = listOf(args[0]);
  return sumAt(sums, matchingPositions(sums.length, pairsFrom(args, 1)));
}

export const criteriaFunctions: Record<string, FormulaFunction> = {
  COUNTIF: (args) => {
    const list = args[0];
    const match = criterionMatcher(args[1]);
    if (!(list instanceof RangeArg)) return listOf(list).filter(match).length;
    const criterion = args[1];
    const count = () => {
      let n = 0;
      list.forEach((v) => {
        if (match(v)) n++;
      });
      return n;
    };
    // The same count over the same cells (a summary repeated down a column) is worked out once.
    if (criterion instanceof RangeArg || criterion instanceof FormulaError) return count();
    return list.remember(`COUNTIF ${typeof criterion} ${String(criterion)}`, count);
  },
  COUNTIFS: (args) => {
    const pairs = pairsFrom(args, 0);
    if (pairs.length === 0) return 0;
    return matchingPositions(pairs[0]!.items.length, pairs).length;
  },
  SUMIF: (args) => sumIf(args).sum,
  SUMIFS: (args) => sumIfs(args).sum,
  AVERAGEIF: (args) => {
    const { sum, count } = sumIf(args);
    return count === 0 ? 0 : sum / count;
  },
  AVERAGEIFS: (args) => {
    const { sum, count } = sumIfs(args);
    return count === 0 ? 0 : sum / count;
  },
};
