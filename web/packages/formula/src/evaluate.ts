// Evaluates a parsed formula against the cells: operators, references, ranges and function calls.

import { callFunction, type Arg } from './functions';
import { RangeArg } from './range';
import { isInsideGrid, SHEET_COLUMNS, SHEET_ROWS } from './references';
import { parsedFormula, type ArgNode, type Node, type Parsed, type RangeNode } from './syntax';
import {
  finalValue,
  finite,
  FormulaError,
  isErrorText,
  isNumericText,
  numericText,
  raise,
  toNumber,
  toText,
  type CellValue,
  type Value,
} from './values';

/** Reads a cell's value: (zero-based row, column, sheet name or nothing for the current sheet). */
export type Resolver = (row: number, col: number, sheet?: string) => CellValue;

/** Where an evaluation reads its cells. */
export interface CellSource {
  cell(row: number, col: number, sheet: string | undefined): CellValue;
  range(node: RangeNode): RangeArg;
}

/** The part of a range inside the grid (cells beyond it are empty and not read). */
export function clippedSize(node: RangeNode): { rows: number; cols: number } {
  const rows = Math.max(0, Math.min(node.r1, SHEET_ROWS - 1) - node.r0 + 1);
  const cols = Math.max(0, Math.min(node.c1, SHEET_COLUMNS - 1) - node.c0 + 1);
  return { rows, cols };
}

function resolverSource(resolver: Resolver): CellSource {
  return {
    cell: (row, col, sheet) => (isInsideGrid(row, col) ? resolver(row, col, sheet) : null),
    range: (node) => {
      const { rows, cols } = clippedSize(node);
      return new RangeArg(rows, cols, (i, j) => resolver(node.r0 + i, node.c0 + j, node.sheet));
    },
  };
}

function compare(a: Value, b: Value, op: string): boolean {
  let x: number | string;
  let y: number | string;
  if (typeof a === 'string' || typeof b === 'string') {
    x = toText(a).toLowerCase();
    y = toText(b).toLowerCase();
  } else {
    x = toNumber(a);
    y = toNumber(b);
  }
  switch (op) {
    case '=':
      return x === y;
    case '<>':
      return x !== y;
    case '<':
      return x < y;
    case '>':
      return x > y;
    case '<=':
      return x <= y;
    case '>=':
      return x >= y;
    default:
      return raise('#VALUE!');
  }
}

function arithmetic(a: Value, b: Value, op: string): number {
  const x = toNumber(a);
  const y = toNumber(b);
  switch (op) {
    case '+':
      return finite(x + y);
    case '-':
      return finite(x - y);
    case '*':
      return finite(x * y);
    case '/':
      if (y === 0) raise('#DIV/0!');
      return finite(x / y);
    case '%':
      if (y === 0) raise('#DIV/0!');
      return x % y;
    default:
      return raise('#VALUE!');
  }
}

export function evaluateNode(node: Node, src: CellSource): Value {
  switch (node.k) {
    case 'num':
      return node.v;
    case 'str':
      return node.v;
    case 'ref': {
      const v = src.cell(node.row, node.col, node.sheet);
      if (isErrorText(v)) raise(v);
      return v ?? null;
    }
    case 'neg':
      return -toNumber(evaluateNode(node.e, src));
    case 'pos':
      return toNumber(evaluateNode(node.e, src));
    case 'pow':
      return finite(Math.pow(toNumber(evaluateNode(node.base, src)), toNumber(evaluateNode(node.exp, src))));
    case 'cmp2':
      return compare(evaluateNode(node.a, src), evaluateNode(node.b, src), node.op) ? 1 : 0;
    case 'arith2':
      return arithmetic(evaluateNode(node.a, src), evaluateNode(node.b, src), node.op);
    case 'cmp': {
      let left = evaluateNode(node.first, src);
      for (let i = 0; i < node.ops.length; i++) left = compare(left, evaluateNode(node.rest[i]!, src), node.ops[i]!) ? 1 : 0;
      return left;
    }
    case 'add':
    case 'mul': {
      let left = evaluateNode(node.first, src);
      for (let i = 0; i < node.ops.length; i++) left = arithmetic(left, evaluateNode(node.rest[i]!, src), node.ops[i]!);
      return left;
    }
    case 'call': {
      const args = node.args.map((arg) => evaluateArgument(arg, src));
      const result = callFunction(node.name, args);
      if (result instanceof FormulaError) throw result;
      if (typeof result === 'number') return finite(result);
      return result;
    }
  }
}

function evaluateArgument(arg: ArgNode, src: CellSource): Arg {
  if (arg.k === 'range') return src.range(arg);
  try {
    return evaluateNode(arg, src);
  } catch (e) {
    if (e instanceof FormulaError) return e;
    throw e;
  }
}

/** Runs a parsed formula; the engine's own errors become their codes, any other failure "#VALUE!". */
export function runParsed(parsed: Parsed, src: CellSource): number | string {
  if (!parsed.ok) return parsed.code;
  try {
    return finalValue(evaluateNode(parsed.node, src));
  } catch (e) {
    return e instanceof FormulaError ? e.code : '#VALUE!';
  }
}

/** The value of a formula (the text after "="): a number, a text, or an error code. Never throws. */
export function evaluateFormula(formula: string, resolver: Resolver): number | string {
  try {
    return runParsed(parsedFormula(formula), resolverSource(resolver));
  } catch {
    return '#VALUE!';
  }
}

/** Whether the engine reads a formula (the text after "="): a formula it refuses is only a text to others. */
export function formulaParses(formula: string): boolean {
  try {
    return parsedFormula(formula).ok;
  } catch {
    return false;
  }
}

/** The value a cell shows for its raw text: empty text, a number, the text as typed, or a formula's value. */
export function cellInputValue(raw: string | null | undefined, resolver: Resolver): number | string {
  if (raw === null || raw === undefined || raw === '') return '';
  if (raw.charCodeAt(0) === 61 /* = */) return evaluateFormula(raw.slice(1), resolver);
  if (raw.charCodeAt(0) === 39 /* ' */) return raw.slice(1);
  return isNumericText(raw) ? numericText(raw) : raw;
}
