// How functions take their arguments: as a single value, as a list, or all of them together.

import { RangeArg } from '../range';
import { FormulaError, toNumber, toText, type Value } from '../values';

/** An argument: a range, a value, or the error its evaluation raised (held until used). */
export type Arg = Value | RangeArg;
export type FormulaFunction = (args: Arg[]) => Value;

/** Texts longer than a cell may hold are refused, so no formula can grow a text without bound. */
export const MAX_TEXT_LENGTH = 32_767;

/** Empty or missing gives empty, an error is raised, a range gives its first cell. */
export function valueOf(a: Arg | undefined): Value {
  if (a === undefined || a === null) return null;
  if (a instanceof FormulaError) throw a;
  if (a instanceof RangeArg) return a.first();
  return a;
}

/** Missing gives no items, an error is raised, a range all its cells row by row, else one item. */
export function listOf(a: Arg | undefined): Value[] {
  if (a === undefined) return [];
  if (a instanceof FormulaError) throw a;
  if (a instanceof RangeArg) return a.values();
  return [a];
}

/** Every argument in order, ranges expanded, error arguments left out. */
export function eachValue(args: Arg[], fn: (v: Value) => void): void {
  for (const a of args) {
    if (a instanceof FormulaError) continue;
    if (a instanceof RangeArg) a.forEach(fn);
    else fn(a);
  }
}

/** The numbers among all values (texts, empties and error texts are not numbers). */
export function numbersOf(args: Arg[]): number[] {
  const out: number[] = [];
  eachValue(args, (v) => {
    if (typeof v === 'number') out.push(v);
  });
  return out;
}

export const num = (a: Arg | undefined): number => toNumber(valueOf(a));
export const text = (a: Arg | undefined): string => toText(valueOf(a));
export const whole = (a: Arg | undefined): number => Math.floor(num(a));

export function boundedText(t: string): string {
  if (t.length > MAX_TEXT_LENGTH) throw new FormulaError('#VALUE!');
  return t;
}

export const returned = (code: string): FormulaError => new FormulaError(code);
