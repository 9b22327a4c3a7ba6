// Recalculation figures on seeded sheets: one edit to all values updated, parsing, and a fill.
// Run: npm run bench -w web/packages/formula

import { createSheetEvaluator, shiftFormulaReferences } from '../src/index';
import { parseFormula } from '../src/syntax';

/** A small seeded generator (mulberry32), so every run builds the same sheets. */
function seeded(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

type Grid = Array<Array<string | undefined>>;
type Workbook = Map<string, Grid>;

function grid(rows: number, cols: number, cell: (r: number, c: number) => string | undefined): Grid {
  return Array.from({ length: rows }, (_, r) => Array.from({ length: cols }, (_, c) => cell(r, c)));
}

/** S: 1,000 rows by 10 columns, half of them formulas. */
function smallSheet(): Workbook {
  const rnd = seeded(1);
  const main = grid(1_000, 10, (r, c) => {
    const n = r + 1;
    switch (c) {
      case 5: return `=A${n}+B${n}`;
      case 6: return `=IF(C${n}>50, D${n}*2, E${n})`;
      case 7: return `=SUM(A${n}:E${n})`;
      case 8: return r === 0 ? '=F1' : `=I${n - 1}+F${n}`;
      case 9: return `=ROUND(AVERAGE(A${n}:C${n}), 2)`;
      default: return String(Math.round(rnd() * 10_000) / 100);
    }
  });
  return new Map([['main', main]]);
}

/**
 * M: 10,000 rows by 20 columns: a chain (=B{r-1}+A{r}), IF, VLOOKUP into a 1,000-row table on
 * another sheet, a cross-sheet reference, a running =SUM($A$1:A{r}), COUNTIF over all 10,000 rows
 * on every 100th row, and plain numbers and texts.
 */
function mediumSheet(): Workbook {
  const rnd = seeded(2);
  const main = grid(10_000, 20, (r, c) => {
    const n = r + 1;
    switch (c) {
      case 0: return String(Math.floor(rnd() * 100));
      case 1: return r === 0 ? '=A1' : `=B${r}+A${n}`;
      case 2: return `=IF(A${n}>50, A${n}*2, A${n}/2)`;
      case 3: return String(1 + Math.floor(rnd() * 1_000));
      case 4: return `=VLOOKUP(D${n}, Lookup!$A$1:$B$1000, 2, 0)`;
      case 5: return `=Data!A${n}*2`;
      case 6: return `=SUM($A$1:A${n})`;
      case 7: return n % 100 === 0 ? '=COUNTIF($A$1:$A$10000, ">50")' : String(n);
      case 8: return `item ${n}`;
      case 9: return `=C${n}+F${n}`;
      case 10: return `=MAX(A${n}, C${n})`;
      default: return String(Math.round(rnd() * 1e6) / 100);
    }
  });
  const lookup = grid(1_000, 2, (r, c) => (c === 0 ? String(r + 1) : String(Math.round(rnd() * 1e4))));
  const data = grid(10_000, 1, () => String(Math.floor(rnd() * 1_000)));
  return new Map([['main', main], ['Lookup', lookup], ['Data', data]]);
}

function recalcAll(book: Workbook): number {
  const sheet = book.get('main')!;
  const ev = createSheetEvaluator((row, col, name) => book.get(name)?.[row]?.[col], 'main');
  let checksum = 0;
  for (let r = 0; r < sheet.length; r++) {
    const cols = sheet[r]!.length;
    for (let c = 0; c < cols; c++) {
      const v = ev(r, c);
      if (typeof v === 'number') checksum += v;
    }
  }
  return checksum;
}

function time(fn: () => unknown): number {
  const t = performance.now();
  fn();
  return performance.now() - t;
}

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[s.length >> 1]!;
}

const ms = (x: number) => `${x.toFixed(1)} ms`;

function editBench(name: string, book: Workbook, edits: number): void {
  const sheet = book.get('main')!;
  const first = time(() => recalcAll(book));
  const rnd = seeded(3);
  const samples: number[] = [];
  for (let i = 0; i < edits; i++) {
    const r = Math.floor(rnd() * sheet.length);
    sheet[r]![0] = String(Math.floor(rnd() * 100));
    samples.push(time(() => recalcAll(book)));
  }
  let formulas = 0;
  const texts: string[] = [];
  for (const g of book.values()) for (const row of g) for (const t of row) if (t?.startsWith('=')) { formulas++; texts.push(t.slice(1)); }
  const parse = time(() => {
    for (const t of texts) parseFormula(t);
  });
  console.log(
    `${name}: ${sheet.length} x ${sheet[0]!.length}, ${formulas} formulas | first computation ${ms(first)} | ` +
      `edit to all values: median ${ms(median(samples))} (min ${ms(Math.min(...samples))}, max ${ms(Math.max(...samples))}, ${edits} edits) | ` +
      `parse every formula ${ms(parse)} | edit ÷ baseline ${(median(samples) / base).toFixed(2)}`,
  );
}

function fillBench(): void {
  // Fill 128 rows by 256 columns (32,768 cells) from one formula, then show the sheet.
  const source = '=A1+$B$1*2+SUM(A1:C1)';
  const rows = 128;
  const cols = 256;
  const main: Grid = grid(rows + 1, cols + 3, (r, c) => (r === 0 ? String(c + 1) : undefined));
  const fills: number[] = [];
  for (let k = 0; k < 7; k++)
    fills.push(
      time(() => {
        for (let r = 1; r <= rows; r++) for (let c = 0; c < cols; c++) main[r]![c] = shiftFormulaReferences(source, r - 1, c);
      }),
    );
  const book: Workbook = new Map([['main', main]]);
  const first = time(() => recalcAll(book));
  const again = time(() => recalcAll(book));
  console.log(
    `fill: 32,768 cells moved in median ${ms(median(fills))} (first ${ms(fills[0]!)}); ` +
      `sheet computed after the fill ${ms(first)} (new formulas read), again ${ms(again)}`,
  );
}

/**
 * A fixed piece of plain JavaScript timed beside the figures (machines here are shared): sorting
 * 200,000 seeded numbers and summing 10 million. Figures are also given as multiples of it.
 */
function baseline(): number {
  const rnd = seeded(4);
  const xs = Array.from({ length: 200_000 }, rnd);
  const ys = new Float64Array(10_000_000).map((_, i) => i % 97);
  const samples: number[] = [];
  for (let i = 0; i < 7; i++)
    samples.push(
      time(() => {
        [...xs].sort((a, b) => a - b);
        let s = 0;
        for (let j = 0; j < ys.length; j++) s += ys[j]!;
        return s;
      }),
    );
  return median(samples);
}

const base = baseline();
console.log(`baseline (sort 200,000 numbers and sum 10 million): median ${ms(base)}`);
editBench('S', smallSheet(), 21);
fillBench();
editBench('M', mediumSheet(), 11);
