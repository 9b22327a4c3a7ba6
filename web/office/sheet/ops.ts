/** The editor's pure steps: fill series, conditional formats, sort order, clipboard text, list options. */
import { shiftFormulaReferences } from '@zentrova-one/formula';
import type { CellRange, CfRule } from './model';

const PLAIN_NUMBER = /^-?\d+(\.\d+)?$/;
const TEXT_NUMBER = /^(.*?)(\d+)(\s*)$/;

const round10 = (n: number) => {
  const r = Math.round(n * 1e10) / 1e10;
  return Object.is(r, -0) ? '0' : String(r);
};

/** Moves a formula; other texts stay. */
export function moveRaw(raw: string, rows: number, cols: number): string {
  return raw.startsWith('=') ? `=${shiftFormulaReferences(raw.slice(1), rows, cols)}` : raw;
}

/**
 * The values of `count` new cells continuing `source` (one column or row, in order) forwards or
 * backwards: number series, "Item 1" series, or the values repeated with formulas moved.
 * `distance(k)` is how far the k-th new cell lies from the source cell it repeats.
 */
export function seriesFill(source: string[], count: number, forwards: boolean): string[] {
  const filled = source.filter((v) => v !== '');
  if (filled.length === 0) return Array.from({ length: count }, () => '');
  const n = source.length;
  if (filled.every((v) => PLAIN_NUMBER.test(v))) {
    const nums = filled.map(Number);
    const step = nums.length > 1 ? (nums[nums.length - 1]! - nums[0]!) / (nums.length - 1) : 1;
    return Array.from({ length: count }, (_, i) => round10(forwards ? nums[nums.length - 1]! + step * (i + 1) : nums[0]! - step * (i + 1)));
  }
  const parts = filled.map((v) => TEXT_NUMBER.exec(v));
  if (parts.every((p) => p && !PLAIN_NUMBER.test(p[0]) && p[1] === parts[0]![1] && p[3] === parts[0]![3])) {
    const [, lead, , tail] = parts[0]!;
    const nums = parts.map((p) => Number(p![2]));
    const step = nums.length > 1 ? (nums[nums.length - 1]! - nums[0]!) / (nums.length - 1) : 1;
    return Array.from({ length: count }, (_, i) => `${lead}${round10(forwards ? nums[nums.length - 1]! + step * (i + 1) : nums[0]! - step * (i + 1))}${tail}`);
  }
  // Repeat in order, each formula moved by the distance from its source cell to the new one.
  return Array.from({ length: count }, (_, i) => {
    const index = forwards ? i % n : n - 1 - (i % n);
    const position = forwards ? n + i : -(i + 1);
    return moveRaw(source[index]!, position - index, 0);
  });
}

export type FillPlan = { dir: 'down' | 'up' | 'right' | 'left' | 'block'; range: CellRange };

/**
 * Where a fill goes for a pointer at (row, col); null inside the source. Straight down/up within the
 * source's columns (or sideways within its rows) continues a series; anywhere else the block
 * spanned by source and pointer repeats the source, shrunk to at most `cap` new cells.
 */
export function fillTarget(src: CellRange, row: number, col: number, rows: number, cols: number, cap = 32_768): FillPlan | null {
  if (row >= src.r1 && row <= src.r2 && col >= src.c1 && col <= src.c2) return null;
  const dy = row < src.r1 ? src.r1 - row : row > src.r2 ? row - src.r2 : 0;
  const dx = col < src.c1 ? src.c1 - col : col > src.c2 ? col - src.c2 : 0;
  const width = src.c2 - src.c1 + 1;
  const height = src.r2 - src.r1 + 1;
  if (dy >= dx && dx === 0) {
    const n = Math.min(dy, Math.floor(cap / width));
    if (row > src.r2) return { dir: 'down', range: { r1: src.r2 + 1, c1: src.c1, r2: Math.min(rows - 1, src.r2 + n), c2: src.c2 } };
    return { dir: 'up', range: { r1: Math.max(0, src.r1 - n), c1: src.c1, r2: src.r1 - 1, c2: src.c2 } };
  }
  if (dx > dy && dy === 0) {
    const n = Math.min(dx, Math.floor(cap / height));
    if (col > src.c2) return { dir: 'right', range: { r1: src.r1, c1: src.c2 + 1, r2: src.r2, c2: Math.min(cols - 1, src.c2 + n) } };
    return { dir: 'left', range: { r1: src.r1, c1: Math.max(0, src.c1 - n), r2: src.r2, c2: src.c1 - 1 } };
  }
  // The block keeps the source's far side fixed and is shrunk, larger excess first, never below the source.
  let extraRows = dy, extraCols = dx;
  const down = row > src.r2, right = col > src.c2;
  extraRows = Math.min(extraRows, down ? rows - 1 - src.r2 : src.r1);
  extraCols = Math.min(extraCols, right ? cols - 1 - src.c2 : src.c1);
  while ((height + extraRows) * (width + extraCols) > cap + height * width) {
    if (extraRows >= extraCols) extraRows -= Math.max(1, Math.floor(extraRows / 2));
    else extraCols -= Math.max(1, Math.floor(extraCols / 2));
  }
  return {
    dir: 'block',
    range: {
      r1: down ? src.r1 : src.r1 - extraRows, r2: down ? src.r2 + extraRows : src.r2,
      c1: right ? src.c1 : src.c1 - extraCols, c2: right ? src.c2 + extraCols : src.c2,
    },
  };
}

/** The source cell a block-fill target repeats: the same place modulo the source's size. */
export function blockSource(src: CellRange, row: number, col: number): { r: number; c: number } {
  const h = src.r2 - src.r1 + 1, w = src.c2 - src.c1 + 1;
  const mod = (a: number, n: number) => ((a % n) + n) % n;
  return { r: src.r1 + mod(row - src.r1, h), c: src.c1 + mod(col - src.c1, w) };
}

const HEX = /^#[0-9a-f]{6}$/i;
function rgb(color: string | undefined): [number, number, number] {
  if (!color || !HEX.test(color)) return [200, 200, 200];
  return [parseInt(color.slice(1, 3), 16), parseInt(color.slice(3, 5), 16), parseInt(color.slice(5, 7), 16)];
}

export interface CfLook { bg?: string; bar?: { width: number; color: string } }

/** What the rules covering a cell do to it; later rules override earlier ones. */
export function conditionalLook(rules: CfRule[], row: number, col: number, value: number, extent: (rule: CfRule) => { min: number; max: number }): CfLook {
  const look: CfLook = {};
  for (const rule of rules) {
    if (row < rule.r1 || row > rule.r2 || col < rule.c1 || col > rule.c2) continue;
    const v1 = rule.v1;
    switch (rule.kind) {
      case 'gt': if (value > (v1 ?? 0)) look.bg = rule.color ?? '#fecaca'; break;
      case 'lt': if (value < (v1 ?? 0)) look.bg = rule.color ?? '#bfdbfe'; break;
      case 'eq': if (value === (v1 ?? 0)) look.bg = rule.color ?? '#fde68a'; break;
      case 'between': if (value >= (v1 ?? -Infinity) && value <= (rule.v2 ?? Infinity)) look.bg = rule.color ?? '#ddd6fe'; break;
      case 'dataBar': case 'colorScale': {
        const { min, max } = extent(rule);
        const f = Math.min(1, Math.max(0, (value - min) / (max - min || 1)));
        if (rule.kind === 'dataBar') look.bar = { width: f, color: rule.color ?? '#6366f1' };
        else {
          const a = rgb(rule.color ?? '#f87171');
          const b = rgb(rule.color2 ?? '#4ade80');
          look.bg = `rgb(${a.map((x, i) => Math.round(x + (b[i]! - x) * f)).join(', ')})`;
        }
      }
    }
  }
  return look;
}

const collator = new Intl.Collator(undefined, { numeric: true });
/** Row order under a header: by displayed text with numeric collation, stable, empty first. */
export function sortedRowOrder(rows: number[], shown: (row: number) => string): number[] {
  return rows.map((r, i) => ({ r, i, v: shown(r) })).sort((a, b) => collator.compare(a.v, b.v) || a.i - b.i).map((x) => x.r);
}

/** Clipboard text as rows of cells: CR removed, one trailing empty row dropped. */
export function parseClipboardText(text: string): string[][] {
  const lines = text.replace(/\r/g, '').split('\n');
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  return lines.map((l) => l.split('\t'));
}

/** A list rule's choices: a reference or range gives the distinct shown values (at most 500), else comma-separated texts. */
export function listOptions(options: string, readRange: (range: string) => string[] | undefined): string[] {
  const text = options.trim();
  if (!text.includes(',') && /^\$?[A-Za-z]{1,3}\$?\d{1,6}(:\$?[A-Za-z]{1,3}\$?\d{1,6})?$/.test(text)) {
    const values = readRange(text.replace(/\$/g, ''));
    if (values) return [...new Set(values.filter((v) => v !== ''))].slice(0, 500);
  }
  return text.split(',').map((v) => v.trim()).filter((v) => v !== '');
}
