// The function library: every function a formula may call, by its name in capitals.

import { FormulaError, type Value } from '../values';
import { aggregateFunctions } from './aggregates';
import type { Arg, FormulaFunction } from './args';
import { criteriaFunctions } from './criteria';
import { dateFunctions } from './dates';
import { financeFunctions } from './finance';
import { logicFunctions } from './logic';
import { lookupFunctions } from './lookup';
import { mathFunctions } from './math';
import { textFunctions } from './text';

export type { Arg, FormulaFunction } from './args';

const LIBRARY = new Map<string, FormulaFunction>(
  Object.entries({
    ...aggregateFunctions,
    ...criteriaFunctions,
    ...logicFunctions,
    ...lookupFunctions,
    ...textFunctions,
    ...dateFunctions,
    ...mathFunctions,
    ...financeFunctions,
  }),
);

/** Names of every function of the library, in alphabetical order. */
export const FUNCTION_NAMES: readonly string[] = [...LIBRARY.keys()].sort();

/** Runs a function on its evaluated arguments; a name outside the library is "#NAME?". */
export function callFunction(name: string, args: Arg[]): Value {
  const fn = LIBRARY.get(name);
  if (!fn) throw new FormulaError('#NAME?');
  return fn(args);
}
