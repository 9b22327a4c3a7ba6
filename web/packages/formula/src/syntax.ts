// Reads a formula (without its "=") into a syntax tree: tokens, then the grammar by precedence.

import { columnIndex, isValidReference, REFERENCE_FORM } from './references';

export type Token =
  | { t: 'num'; v: number }
  | { t: 'str'; v: string }
  | { t: 'ref'; sheet: string | undefined; row: number; col: number }
  | { t: 'name'; v: string }
  | { t: 'punct'; v: '(' | ')' | ',' | ':' }
  | { t: 'op'; v: string };

export type Node =
  | { k: 'num'; v: number }
  | { k: 'str'; v: string }
  | { k: 'ref'; sheet: string | undefined; row: number; col: number }
  | { k: 'neg' | 'pos'; e: Node }
  | { k: 'cmp' | 'add' | 'mul'; first: Node; ops: string[]; rest: Node[] }
  | { k: 'cmp2' | 'arith2'; op: string; a: Node; b: Node }
  | { k: 'pow'; base: Node; exp: Node }
  | { k: 'call'; name: string; args: ArgNode[] };

export interface RangeNode {
  k: 'range';
  sheet: string | undefined;
  r0: number;
  c0: number;
  r1: number;
  c1: number;
}
export type ArgNode = Node | RangeNode;

/** A formula read once: its tree and every cell and range it refers to (for ordering the work). */
export type Parsed =
  | {
      ok: true;
      node: Node;
      refs: ReadonlyArray<{ sheet: string | undefined; row: number; col: number }>;
      ranges: readonly RangeNode[];
    }
  | { ok: false; code: string };

/** Deeper nesting of parentheses, signs or calls than this is refused, so no input exhausts the stack. */
export const MAX_NESTING = 200;

class SyntaxFault {
  constructor(readonly code: string) {}
}
const fault = (code = '#VALUE!'): never => {
  throw new SyntaxFault(code);
};

const isDigit = (c: number) => c >= 48 && c <= 57;
const isLetter = (c: number) => (c >= 65 && c <= 90) || (c >= 97 && c <= 122);
const isWordChar = (c: number) => isLetter(c) || isDigit(c) || c === 95 || c === 46 || c === 36;
const isBlank = (c: number) => c === 32 || c === 9 || c === 10 || c === 13;

function wordEnd(text: string, at: number): number {
  let j = at;
  while (j < text.length && isWordChar(text.charCodeAt(j))) j++;
  return j;
}

/** End of a sheet name (a letter or "_", then letters, digits, "_" or ".") directly followed by "!", or -1. */
function sheetPrefixEnd(text: string, at: number): number {
  const c = text.charCodeAt(at);
  if (!isLetter(c) && c !== 95) return -1;
  let j = at + 1;
  for (; j < text.length; j++) {
    const d = text.charCodeAt(j);
    if (!isLetter(d) && !isDigit(d) && d !== 95 && d !== 46) break;
  }
  return text.charCodeAt(j) === 33 /* ! */ ? j : -1;
}

function referenceAt(text: string, at: number): { row: number; col: number; end: number } | undefined {
  const end = wordEnd(text, at);
  const ref = REFERENCE_FORM.exec(text.slice(at, end));
  if (!ref) return undefined;
  const col = columnIndex(ref[2]!);
  const row = Number(ref[4]) - 1;
  return isValidReference(row, col) ? { row, col, end } : undefined;
}

/** The run of digits and points at `at`, read as its longest leading decimal number. */
function numberAt(text: string, at: number): { value: number; end: number } {
  let end = at;
  while (end < text.length && (isDigit(text.charCodeAt(end)) || text.charCodeAt(end) === 46)) end++;
  let k = at;
  while (k < end && isDigit(text.charCodeAt(k))) k++;
  const whole = k > at;
  if (k < end && text.charCodeAt(k) === 46) {
    k++;
    const fractionStart = k;
    while (k < end && isDigit(text.charCodeAt(k))) k++;
    if (!whole && k === fractionStart) fault();
  }
  return { value: Number(text.slice(at, k)), end };
}

export function tokenize(text: string): Token[] {
  const out: Token[] = [];
  let i = 0;
  const n = text.length;
  while (i < n) {
    const c = text.charCodeAt(i);
    if (isBlank(c)) {
      i++;
      continue;
    }
    if (isDigit(c) || c === 46) {
      const num = numberAt(text, i);
      out.push({ t: 'num', v: num.value });
      i = num.end;
      continue;
    }
    if (c === 34 /* " */) {
      let s = '';
      let j = i + 1;
      for (;;) {
        if (j >= n) fault();
        if (text.charCodeAt(j) === 34) {
          if (text.charCodeAt(j + 1) === 34) {
            s += '"';
            j += 2;
            continue;
          }
          break;
        }
        s += text[j];
        j++;
      }
      out.push({ t: 'str', v: s });
      i = j + 1;
      continue;
    }
    if (c === 39 /* ' */) {
      let name = '';
      let j = i + 1;
      for (;;) {
        if (j >= n) fault();
        if (text.charCodeAt(j) === 39) {
          if (text.charCodeAt(j + 1) === 39) {
            name += "'";
            j += 2;
            continue;
          }
          break;
        }
        name += text[j];
        j++;
      }
      if (text.charCodeAt(j + 1) !== 33 /* ! */) fault();
      const ref = referenceAt(text, j + 2);
      if (!ref) fault();
      out.push({ t: 'ref', sheet: name, row: ref!.row, col: ref!.col });
      i = ref!.end;
      continue;
    }
    if (isLetter(c) || c === 95 || c === 36) {
      const bang = sheetPrefixEnd(text, i);
      if (bang >= 0) {
        const ref = referenceAt(text, bang + 1);
        if (!ref) fault();
        out.push({ t: 'ref', sheet: text.slice(i, bang), row: ref!.row, col: ref!.col });
        i = ref!.end;
        continue;
      }
      const end = wordEnd(text, i);
      let j = end;
      while (j < n && isBlank(text.charCodeAt(j))) j++;
      const ref = text.charCodeAt(j) === 40 /* ( */ ? undefined : referenceAt(text, i);
      out.push(ref ? { t: 'ref', sheet: undefined, row: ref.row, col: ref.col } : { t: 'name', v: text.slice(i, end).toUpperCase() });
      i = end;
      continue;
    }
    switch (text[i]) {
      case '(':
      case ')':
      case ',':
      case ':':
        out.push({ t: 'punct', v: text[i] as '(' | ')' | ',' | ':' });
        i++;
        continue;
      case '+':
      case '-':
      case '*':
      case '/':
      case '%':
      case '^':
        out.push({ t: 'op', v: text[i]! });
        i++;
        continue;
      case '<':
      case '>':
      case '=': {
        const two = text.slice(i, i + 2);
        const op = two === '<>' || two === '<=' || two === '>=' || two === '==' ? two : text[i]!;
        out.push({ t: 'op', v: op });
        i += op.length;
        continue;
      }
      default:
        fault();
    }
  }
  return out;
}

const COMPARISONS = new Set(['=', '<>', '<', '>', '<=', '>=']);

class Parser {
  private at = 0;
  private depth = 0;
  readonly refs: Array<{ sheet: string | undefined; row: number; col: number }> = [];
  readonly ranges: RangeNode[] = [];

  constructor(private readonly tokens: Token[]) {}

  whole(): Node {
    const node = this.comparison();
    if (this.at < this.tokens.length) fault();
    return node;
  }

  private peek(): Token | undefined {
    return this.tokens[this.at];
  }

  private enter(): void {
    if (++this.depth > MAX_NESTING) fault();
  }

  private comparison(): Node {
    this.enter();
    const first = this.additive();
    let tok = this.peek();
    let node = first;
    if (tok && tok.t === 'op' && COMPARISONS.has(tok.v)) {
      const ops: string[] = [];
      const rest: Node[] = [];
      while (tok && tok.t === 'op' && COMPARISONS.has(tok.v)) {
        this.at++;
        ops.push(tok.v);
        rest.push(this.additive());
        tok = this.peek();
      }
      node = ops.length === 1 ? { k: 'cmp2', op: ops[0]!, a: first, b: rest[0]! } : { k: 'cmp', first, ops, rest };
    }
    this.depth--;
    return node;
  }

  private additive(): Node {
    const first = this.multiplicative();
    let tok = this.peek();
    if (!(tok && tok.t === 'op' && (tok.v === '+' || tok.v === '-'))) return first;
    const ops: string[] = [];
    const rest: Node[] = [];
    while (tok && tok.t === 'op' && (tok.v === '+' || tok.v === '-')) {
      this.at++;
      ops.push(tok.v);
      rest.push(this.multiplicative());
      tok = this.peek();
    }
    return ops.length === 1 ? { k: 'arith2', op: ops[0]!, a: first, b: rest[0]! } : { k: 'add', first, ops, rest };
  }

  private multiplicative(): Node {
    const first = this.unary();
    let tok = this.peek();
    if (!(tok && tok.t === 'op' && (tok.v === '*' || tok.v === '/' || tok.v === '%'))) return first;
    const ops: string[] = [];
    const rest: Node[] = [];
    while (tok && tok.t === 'op' && (tok.v === '*' || tok.v === '/' || tok.v === '%')) {
      this.at++;
      ops.push(tok.v);
      rest.push(this.unary());
      tok = this.peek();
    }
    return ops.length === 1 ? { k: 'arith2', op: ops[0]!, a: first, b: rest[0]! } : { k: 'mul', first, ops, rest };
  }

  private unary(): Node {
    const tok = this.peek();
    if (tok && tok.t === 'op' && (tok.v === '-' || tok.v === '+')) {
      this.at++;
      this.enter();
      const e = this.unary();
      this.depth--;
      return { k: tok.v === '-' ? 'neg' : 'pos', e };
    }
    return this.power();
  }

  private power(): Node {
    const base = this.primary();
    const next = this.peek();
    if (next && next.t === 'op' && next.v === '^') {
      this.at++;
      this.enter();
      const exp = this.unary();
      this.depth--;
      return { k: 'pow', base, exp };
    }
    return base;
  }

  private primary(): Node {
    const tok = this.tokens[this.at++];
    if (!tok) return fault();
    switch (tok.t) {
      case 'num':
        return { k: 'num', v: tok.v };
      case 'str':
        return { k: 'str', v: tok.v };
      case 'ref':
        const ref = { k: 'ref', sheet: tok.sheet, row: tok.row, col: tok.col } as const;
        this.refs.push(ref);
        return ref;
      case 'name':
        return this.call(tok.v);
      case 'punct':
        if (tok.v === '(') {
          const inner = this.comparison();
          const close = this.tokens[this.at++];
          if (!close || close.t !== 'punct' || close.v !== ')') fault();
          return inner;
        }
        return fault();
      default:
        return fault();
    }
  }

  private call(name: string): Node {
    const open = this.tokens[this.at];
    if (!open) return fault('#VALUE!');
    if (open.t !== 'punct' || open.v !== '(') return fault('#NAME?');
    this.at++;
    this.enter();
    const args: ArgNode[] = [];
    const first = this.peek();
    if (first && first.t === 'punct' && first.v === ')') {
      this.at++;
    } else {
      for (;;) {
        args.push(this.argument());
        const sep = this.tokens[this.at++];
        if (sep && sep.t === 'punct' && sep.v === ',') continue;
        if (sep && sep.t === 'punct' && sep.v === ')') break;
        fault();
      }
    }
    this.depth--;
    return { k: 'call', name, args };
  }

  private argument(): ArgNode {
    const a = this.tokens[this.at];
    const colon = this.tokens[this.at + 1];
    if (a && a.t === 'ref' && colon && colon.t === 'punct' && colon.v === ':') {
      const b = this.tokens[this.at + 2];
      if (!b || b.t !== 'ref') return fault();
      this.at += 3;
      const range: RangeNode = {
        k: 'range',
        sheet: a.sheet ?? b.sheet,
        r0: Math.min(a.row, b.row),
        c0: Math.min(a.col, b.col),
        r1: Math.max(a.row, b.row),
        c1: Math.max(a.col, b.col),
      };
      this.ranges.push(range);
      return range;
    }
    return this.comparison();
  }
}

const NONE: readonly never[] = Object.freeze([]);

export function parseFormula(text: string): Parsed {
  try {
    const parser = new Parser(tokenize(text));
    const node = parser.whole();
    const { refs, ranges } = parser;
    return { ok: true, node, refs: refs.length > 0 ? refs : NONE, ranges: ranges.length > 0 ? ranges : NONE };
  } catch (e) {
    if (e instanceof SyntaxFault) return { ok: false, code: e.code };
    throw e;
  }
}

const PARSE_CACHE_LIMIT = 100_000;

function cached(cache: Map<string, Parsed>, key: string, parse: () => Parsed): Parsed {
  let parsed = cache.get(key);
  if (parsed === undefined) {
    parsed = parse();
    if (cache.size >= PARSE_CACHE_LIMIT) {
      let drop = PARSE_CACHE_LIMIT / 2;
      for (const old of cache.keys()) {
        cache.delete(old);
        if (--drop === 0) break;
      }
    }
    cache.set(key, parsed);
  }
  return parsed;
}

// Trees shared by every evaluation, so a sheet recomputed after an edit reads only the edited
// formula again; the oldest half is dropped when a cache is full. Cell texts are keyed as stored
// (with their "="): the same text object comes back from the workbook and its hash is reused.
const formulaCache = new Map<string, Parsed>();
const cellCache = new Map<string, Parsed>();

/** The tree of a formula text (without "="). */
export function parsedFormula(text: string): Parsed {
  return cached(formulaCache, text, () => parseFormula(text));
}

/** The tree of a cell's raw text that begins with "=". */
export function parsedCellFormula(raw: string): Parsed {
  return cached(cellCache, raw, () => parseFormula(raw.slice(1)));
}
