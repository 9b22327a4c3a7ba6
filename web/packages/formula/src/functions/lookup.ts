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
  if (typeof item === 'number' || typeof key === 'number') return toText(item).toLowerCase() === toText(key).toLowerCase();
  return order(item, key) === 0;
}

function rangeArgument(a: Arg | undefined): RangeArg {
  if (a instanceof FormulaError) throw a;
  if (!(a instanceof RangeArg)) raise('#VALUE!');
  return a as RangeArg;
}

/** Index along a line of `length` items (read by `at`) for an exact or approximate lookup. */
function lineLookup(length: number, at: (i: number) => Value, key: Value, approximate: boolean): number {
  if (!approximate) {
    for (let i = 0; i < length; i++) if (equal(at(i), key)) return i;
    return raise('#N/A');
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
    const row = lineLookup(table.rows, (i) => table.at(i, 0), key, approximate);
    return table.at(row, index - 1);
  }
  const col = lineLookup(table.cols, (j) => table.at(0, j), key, approximate);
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
      position = items.findIndex((item) => equal(item, key));
    }
    return position < 0 ? raise('#N/A') : position + 1;
  },
  XMATCH: (args) => {
    const key = valueOf(args[0]);
    const items = listOf(args[1]);
    const mode = args[2] === undefined ? 0 : num(args[2]);
    let position = items.findIndex((item) => equal(item, key));
    if (position < 0 && mode === -1) position = bestPosition(items, (v) => order(v, key) < 0, (a, b) => order(a, b) > 0);
    if (position < 0 && mode === 1) position = bestPosition(items, (v) => order(v, key) > 0, (a, b) => order(a, b) < 0);
    return position < 0 ? raise('#N/A') : position + 1;
  },
};
