// Criteria matching and the functions that count, sum and average what matches.

import { RangeArg } from '../range';
import { FormulaError, isErrorText, numberText, numericText, raise, toText, type Value } from '../values';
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

/** A list argument's items; a range's are listed once per range while its cells stay the same. */
function itemsOf(a: Arg | undefined): Value[] {
  if (a instanceof RangeArg) return a.remember('items', () => a.values());
  return listOf(a);
}

/**
 * Where each value stands in a range, kept once per range: numbers by value and by their text,
 * texts (and empties) by their lower-case text, and the range's first error text. An equality
 * criterion then finds its matches without testing every cell, so a SUMIF in each of 10,000 rows
 * over the same column reads the column once, not once per row.
 */
interface ValueIndex {
  error?: string;
  numbers: Map<number, number[]>;
  numberTexts: Map<string, number[]>;
  texts: Map<string, number[]>;
}

function add<K>(map: Map<K, number[]>, key: K, at: number) {
  const list = map.get(key);
  if (list) list.push(at);
  else map.set(key, [at]);
}

function valueIndex(range: RangeArg, items: Value[]): ValueIndex {
  return range.remember('value index', () => {
    const index: ValueIndex = { numbers: new Map(), numberTexts: new Map(), texts: new Map() };
    items.forEach((v, at) => {
      if (typeof v === 'number') {
        add(index.numbers, v, at);
        add(index.numberTexts, numberText(v), at);
      } else if (isErrorText(v)) index.error ??= v;
      else if (!(v instanceof FormulaError)) add(index.texts, toText(v).toLowerCase(), at);
    });
    return index;
  });
}

/** Two ascending lists of positions as one. */
function merged(a: number[] | undefined, b: number[] | undefined): number[] {
  if (!a || a.length === 0) return b ?? [];
  if (!b || b.length === 0) return a;
  const out: number[] = [];
  let i = 0;
  let j = 0;
  while (i < a.length || j < b.length) {
    if (j >= b.length || (i < a.length && a[i]! < b[j]!)) out.push(a[i++]!);
    else out.push(b[j++]!);
  }
  return out;
}

/**
 * The positions of a range's cells equal to a criterion, from the range's index, in row order; or
 * undefined when the criterion is no plain equality (an operator, a wildcard, a range, empty).
 * They are the positions the plain test (criterionMatcher) accepts, with the same first error raised.
 */
function equalPositions(list: Arg | undefined, items: Value[], criterion: Arg | undefined): number[] | undefined {
  if (!(list instanceof RangeArg) || criterion instanceof RangeArg || criterion instanceof FormulaError || isEmpty(criterion)) return undefined;
  const full = toText(criterion as Value).trim();
  const op = OPERATORS.find((o) => full.startsWith(o)) ?? '';
  if (op !== '' && op !== '=') return undefined;
  const operand = full.slice(op.length).trim();
  const plain = (operand.startsWith('=') ? operand.slice(1).trim() : operand).toLowerCase();
  if (hasWildcard(operand) || hasWildcard(plain)) return undefined;
  const index = valueIndex(list, items);
  if (index.error !== undefined) raise(index.error);
  const operandNumber = numericText(operand);
  const numbers = Number.isNaN(operandNumber) ? index.numberTexts.get(plain) : index.numbers.get(operandNumber);
  return merged(numbers, index.texts.get(plain));
}

/** Positions (of the first list) where every list's item matches its criterion. */
function matchingPositions(length: number, pairs: Array<{ items: Value[]; match: (v: Value | undefined) => boolean }>, first?: number[]): number[] {
  const out: number[] = [];
  if (first) {
    // The first pair's matches come from its index; the other pairs test only those.
    for (const i of first) if (i < length && pairs.every((p, k) => k === 0 || p.match(p.items[i]))) out.push(i);
    return out;
  }
  for (let i = 0; i < length; i++) if (pairs.every((p) => p.match(p.items[i]))) out.push(i);
  return out;
}

function pairsFrom(args: Arg[], from: number) {
  const pairs = [];
  for (let i = from; i + 1 < args.length; i += 2) pairs.push({ items: itemsOf(args[i]), match: criterionMatcher(args[i + 1]) });
  return pairs;
}

/** The first pair's matches from its index, when its list is as long as the positions walked. */
function firstFromIndex(args: Arg[], from: number, pairs: Array<{ items: Value[] }>, length: number): number[] | undefined {
  const first = pairs[0];
  if (!first || first.items.length !== length) return undefined;
  return equalPositions(args[from], first.items, args[from + 1]);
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
  const items = itemsOf(args[0]);
  const match = criterionMatcher(args[1]);
  const sums = args.length > 2 ? itemsOf(args[2]) : items;
  const positions = equalPositions(args[0], items, args[1]) ?? matchingPositions(items.length, [{ items, match }]);
  return sumAt(sums, positions);
}

function sumIfs(args: Arg[]) {
  const sums = itemsOf(args[0]);
  const pairs = pairsFrom(args, 1);
  return sumAt(sums, matchingPositions(sums.length, pairs, firstFromIndex(args, 1, pairs, sums.length)));
}

export const criteriaFunctions: Record<string, FormulaFunction> = {
  COUNTIF: (args) => {
    const list = args[0];
    const match = criterionMatcher(args[1]);
    if (!(list instanceof RangeArg)) return listOf(list).filter(match).length;
    const criterion = args[1];
    const equal = equalPositions(list, itemsOf(list), criterion);
    if (equal) return equal.length;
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
    const length = pairs[0]!.items.length;
    return matchingPositions(length, pairs, firstFromIndex(args, 0, pairs, length)).length;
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
