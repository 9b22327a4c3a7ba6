/**
 * Conditions of workflows and rules: {path, op, value} read by one safe property walk. A path is
 * dotted names; only own properties are followed, and `__proto__`, `constructor` and `prototype` are
 * refused when saving and never followed. Nothing is evaluated as code.
 */
export interface Condition {
  path: string;
  op: string;
  value?: unknown;
}

export const OPERATORS = ['eq', 'neq', 'gt', 'gte', 'lt', 'lte', 'in', 'nin', 'contains', 'exists'] as const;
const FORBIDDEN = new Set(['__proto__', 'constructor', 'prototype']);
const SEGMENT = /^[A-Za-z0-9_$-]{1,64}$/;

/** The value at a dotted path, or undefined when any step is missing, not an own property, or forbidden. */
export function readPath(root: unknown, path: string): unknown {
  let at: unknown = root;
  for (const segment of path.split('.')) {
    if (FORBIDDEN.has(segment) || at === null || typeof at !== 'object') return undefined;
    if (!Object.prototype.hasOwnProperty.call(at, segment)) return undefined;
    at = (at as Record<string, unknown>)[segment];
  }
  return at;
}

const num = (v: unknown) => (typeof v === 'number' ? v : typeof v === 'string' && v.trim() !== '' ? Number(v) : NaN);
const same = (a: unknown, b: unknown) => a === b || (a !== null && b !== null && typeof a !== 'object' && typeof b !== 'object' && String(a) === String(b));

export function holds(condition: Condition, root: unknown): boolean {
  const actual = readPath(root, condition.path);
  const wanted = condition.value;
  switch (condition.op) {
    case 'eq': return same(actual, wanted);
    case 'neq': return !same(actual, wanted);
    case 'gt': return num(actual) > num(wanted);
    case 'gte': return num(actual) >= num(wanted);
    case 'lt': return num(actual) < num(wanted);
    case 'lte': return num(actual) <= num(wanted);
    case 'in': return Array.isArray(wanted) && wanted.some((w) => same(actual, w));
    case 'nin': return Array.isArray(wanted) && !wanted.some((w) => same(actual, w));
    case 'contains':
      if (Array.isArray(actual)) return actual.some((a) => same(a, wanted));
      return typeof actual === 'string' && typeof wanted === 'string' && actual.toLowerCase().includes(wanted.toLowerCase());
    case 'exists': return (actual !== undefined && actual !== null) === (wanted !== false);
    default: return false;
  }
}

export const allHold = (conditions: readonly Condition[] | undefined | null, root: unknown): boolean => (conditions ?? []).every((c) => holds(c, root));

/** The conditions of a body, checked; a text that says what is wrong otherwise. */
export function checkConditions(input: unknown): Condition[] | string {
  if (!Array.isArray(input)) return 'conditions must be a list';
  if (input.length > 50) return 'At most 50 conditions';
  const out: Condition[] = [];
  for (const [i, c] of input.entries()) {
    if (!c || typeof c !== 'object' || Array.isArray(c)) return `Condition ${i + 1} must be an object`;
    const { path, op, value } = c as Record<string, unknown>;
    if (typeof path !== 'string' || path === '' || path.split('.').some((s) => !SEGMENT.test(s) || FORBIDDEN.has(s))) return `Condition ${i + 1} has an invalid path`;
    if (typeof op !== 'string' || !(OPERATORS as readonly string[]).includes(op)) return `Condition ${i + 1} has an unknown operator ${JSON.stringify(op)} (use ${OPERATORS.join(', ')})`;
    if ((op === 'in' || op === 'nin') && !Array.isArray(value)) return `Condition ${i + 1} needs a list of values`;
    out.push({ path, op, ...(value !== undefined ? { value } : {}) });
  }
  return out;
}
