// Conditions, logical functions and the tests of a value's kind.

import { FormulaError, isErrorText, type Value } from '../values';
import { num, returned, valueOf, type Arg, type FormulaFunction } from './args';

/** The value of an argument, or undefined when the argument is an error (held or an error text). */
function valueUnlessError(a: Arg | undefined): Value | undefined {
  if (a instanceof FormulaError) return undefined;
  const v = valueOf(a);
  return isErrorText(v) ? undefined : v;
}

const truths = (args: Arg[]) => args.map((a) => num(valueOf(a)) !== 0);

function strictlyEqual(a: Value, b: Value): boolean {
  return typeof a === typeof b && a === b;
}

export const logicFunctions: Record<string, FormulaFunction> = {
  IF: (args) => (num(args[0]) !== 0 ? valueOf(args[1]) : valueOf(args[2])),
  IFS: (args) => {
    for (let i = 0; i < args.length; i += 2) if (num(args[i]) !== 0) return valueOf(args[i + 1]);
    return returned('#N/A');
  },
  SWITCH: (args) => {
    const subject = valueOf(args[0]);
    const pairs = Math.floor((args.length - 1) / 2);
    for (let p = 0; p < pairs; p++) if (strictlyEqual(valueOf(args[1 + 2 * p]), subject)) return valueOf(args[2 + 2 * p]);
    return args.length % 2 === 0 ? valueOf(args[args.length - 1]) : returned('#N/A');
  },
  AND: (args) => (truths(args).every(Boolean) ? 1 : 0),
  OR: (args) => (truths(args).some(Boolean) ? 1 : 0),
  XOR: (args) => (truths(args).filter(Boolean).length % 2 === 1 ? 1 : 0),
  NOT: (args) => (num(args[0]) === 0 ? 1 : 0),
  IFERROR: (args) => {
    const v = valueUnlessError(args[0]);
    return v === undefined ? valueOf(args[1]) : v;
  },
  ISERROR: (args) => (valueUnlessError(args[0]) === undefined ? 1 : 0),
  // A held error is no number, text or blank: these answer 0 for it rather than raising it.
  ISNUMBER: (args) => (typeof valueUnlessError(args[0]) === 'number' ? 1 : 0),
  ISTEXT: (args) => (typeof valueUnlessError(args[0]) === 'string' ? 1 : 0),
  ISBLANK: (args) => {
    const v = valueUnlessError(args[0]);
    return v === null || v === '' ? 1 : 0;
  },
};
