// Lookups: VLOOKUP, HLOOKUP, INDEX, MATCH and XMATCH.
//
// Matching compares a number with a number exactly and everything else as texts without case.
// Approximate matches pass over empty cells, so a table range longer than its data still finds the
// last row at most the key rather than a blank row below it.

import { RangeArg } from '../range';
import { FormulaError, raise, toText, type Value } from '../values';
import { listOf, num, valueOf, whole, type Arg, type FormulaFunction } from './args';

const isEmpty = (v: Value) => v === null || v === '';

/** Negative, zero or positive as the item sorts before, with or after the key. */
function order(item: Value, key: Value): number {
  if (typeof item === 'number' && typeof key === 'number') return item - key;
  const a = toText(item).toLowerCase();
  const b = toText(key).toLowerCase();
  return a < b ? -1 : a > b ? 1 : 0;
}

function equal(item: Value, key: Value): boolean {
  if (typeof item === 'number' && typeof key === 'number') return item === key;
  return toText(item).toLowerCase() === toText(key).toLowerCase();
}

function rangeArgument(a: Arg | undefined): RangeArg {
  if (a instanceof FormulaError) throw a;
  if (!(a instanceof RangeArg)) raise('#VALUE!');
  return a as RangeArg;
}

/**
 * First positions of a line's items by the equality above: numbers by value, every item by its text
 * without case, and texts alone (a number key also equals a text of its digits).
 */
class ExactIndex {
  private readonly numbers = new Map<number, number>();
  private readonly texts = new Map<string, number>();
  private readonly all = new Map<string, number>();

  constructor(length: number, at: (i: number) => Value) {
    for (let i = 0; i < length; i++) {
      const item = at(i);
      const t = toText(item).toLowerCase();
      if (typeof item === 'number') {
        if (!this.numbers.has(item)) this.numbers.set(item, i);
      } else if (!this.texts.has(t)) this.texts.set(t, i);
      if (!this.all.has(t)) this.all.set(t, i);
    }
  }

  /** The first position equal to the key, or -1. */
  find(key: Value): number {
    if (typeof key !== 'number') return this.all.get(toText(key).toLowerCase()) ?? -1;
    const a = this.numbers.get(key);
    const b = this.texts.get(toText(key).toLowerCase());
    if (a === undefined) return b ?? -1;
    return b === undefined ? a : Math.min(a, b);
  }
}

function exactPosition(range: RangeArg, purpose: string, length: number, at: (i: number) => Value, key: Value): number {
  return range.remember(purpose, () => new ExactIndex(length, at)).find(key);
}

/** Index along a line of `length` items (read by `at`) for an exact or approximate lookup. */
function lineLookup(range: RangeArg, purpose: string, length: number, at: (i: number) => Value, key: Value, approximate: boolean): number {
  if (!approximate) {
    const i = exactPosition(range, purpose, length, at, key);
    return i < 0 ? raise('#N/A') : i;
  }
  let found = -1;
  for (let i = 0; i < length; i++) {
    const item = at(i);
    if (isEmpty(item)) continue;
    if (order(item, key) <= 0) found = i;
    else break;
  }
  return found < 0 ? raise('#N/A') : found;
}

const tableLookup = (vertical: boolean): FormulaFunction => (args) => {
  const key = valueOf(args[0]);
  const table = rangeArgument(args[1]);
  const index = whole(args[2]);
  const width = vertical ? table.cols : table.rows;
  if (index < 1 || index > width) raise('#REF!');
  const approximate = args[3] === undefined || num(args[3]) !== 0;
  if (vertical) {
    const row = lineLookup(table, 'first column', table.rows, (i) => table.at(i, 0), key, approximate);
    return table.at(row, index - 1);
  }
  const col = lineLookup(table, 'first row', table.cols, (j) => table.at(0, j), key, approximate);
  return table.at(index - 1, col);
};

/** Position of the best candidate: the first among equals wins. */
function bestPosition(items: Value[], qualifies: (item: Value) => boolean, better: (a: Value, b: Value) => boolean): number {
  let best = -1;
  for (let i = 0; i < items.length; i++) {
    const item = items[i]!;
    if (isEmpty(item) || !qualifies(item)) continue;
    if (best < 0 || better(item, items[best]!)) best = i;
  }
  return best;
}

/** The first position of a list equal to the key (through a kept index when the list is a range). */
function firstEqual(list: Arg | undefined, items: Value[], key: Value): number {
  if (list instanceof RangeArg) return exactPosition(list, 'all cells', items.length, (i) => items[i]!, key);
  return items.findIndex((item) => equal(item, key));
}

export const lookupFunctions: Record<string, FormulaFunction> = {
  VLOOKUP: tableLookup(true),
  HLOOKUP: tableLookup(false),
  INDEX: (args) => {
    const range = rangeArgument(args[0]);
    const row = whole(args[1]);
    if (args[2] === undefined && (range.rows === 1 || range.cols === 1)) {
      if (row < 1 || row > range.size) raise('#REF!');
      return range.item(row - 1);
    }
    const col = args[2] === undefined ? 1 : whole(args[2]);
    if (row < 1 || row > range.rows || col < 1 || col > range.cols) raise('#REF!');
    return range.at(row - 1, col - 1);
  },
  MATCH: (args) => {
    const key = valueOf(args[0]);
    const items = listOf(args[1]);
    const type = args[2] === undefined ? 1 : num(args[2]);
    let position = -1;
    if (type === 1 || type === -1) {
      for (let i = 0; i < items.length; i++) {
        const item = items[i]!;
        if (isEmpty(item)) continue;
        if (type === 1 ? order(item, key) <= 0 : order(item, key) >= 0) position = i;
      }
    } else {
      position = firstEqual(args[1], items, key);
    }
    return position < 0 ? raise('#N/A') : position + 1;
  },
  XMATCH: (args) => {
    const key = valueOf(args[0]);
    const items = listOf(args[1]);
    const mode = args[2] === undefined ? 0 : num(args[2]);
    let position = firstEqual(args[1], items, key);
    if (position < 0 && mode === -1) position = bestPosition(items, (v) => order(v, key) < 0, (a, b) => order(a, b) > 0);
    if (position < 0 && mode === 1) position = bestPosition(items, (v) => order(v, key) > 0, (a, b) => order(a, b) < 0);
    return position < 0 ? raise('#N/A') : position + 1;
  },
};
