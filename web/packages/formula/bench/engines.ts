// This engine and an open spreadsheet engine (HyperFormula) side by side on one 100,000-cell sheet:
// the same values cell by cell, the time to compute the sheet, and the time from one edit to every
// value updated (this engine computes the sheet again through a new evaluator, as the editor does;
// HyperFormula updates what depends on the edit). Also the editor's path with a filter on: 10,000
// rows of per-row SUMIF, one edit, then every cell's shown text. Run: npm run bench:engines -w web/packages/formula

import { HyperFormula } from 'hyperformula';
import { createSheetEvaluator, formatCellValue } from '../src/index';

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

const ROWS = Number(process.env.BENCH_ROWS ?? 10_000);
const rnd = seeded(7);
/** 10,000 rows by 10 columns: numbers, arithmetic, a chain, IF with texts and numbers, keys, MOD, COUNTIF over the column every 100th row, a running SUM. */
const sheet: string[][] = Array.from({ length: ROWS }, (_, r) => {
  const n = r + 1;
  return [
    String(Math.floor(rnd() * 100)),
    `=A${n}*2+1`,
    r === 0 ? '=A1' : `=C${r}+A${n}`,
    `=IF(A${n}>50,"hi","lo")`,
    `k${n % 100}`,
    `=IF(MOD(A${n},2)=0,B${n},C${n})`,
    r % 100 === 0 ? `=COUNTIF($A$1:$A$${ROWS},">50")` : `=ABS(C${n}-B${n}*3)`,
    `=ROUND(AVERAGE(A${n}:B${n}),2)`,
    `=SUM($A$1:A${n})`,
    `=MAX(A${n},B${n})-MIN(A${n},C${n})`,
  ];
});

const time = (fn: () => unknown) => {
  const t = performance.now();
  fn();
  return performance.now() - t;
};
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[xs.length >> 1]!;
const ms = (x: number) => `${x.toFixed(0)} ms`;

function ours(): Array<Array<number | string | null | undefined>> {
  const ev = createSheetEvaluator((row, col) => sheet[row]?.[col], 'main');
  return sheet.map((cells, r) => cells.map((_, c) => ev(r, c)));
}

// First computation of each.
let mine: ReturnType<typeof ours> = [];
const oursFirst = time(() => { mine = ours(); });
let hf!: HyperFormula;
const hfFirst = time(() => {
  hf = HyperFormula.buildFromArray(sheet, { licenseKey: 'gpl-v3' });
});
const theirs = hf.getSheetValues(0);

let differ = 0;
let shown = '';
for (let r = 0; r < ROWS; r++) {
  for (let c = 0; c < 10; c++) {
    const a = mine[r]![c];
    const b = theirs[r]![c];
    const same = typeof a === 'number' && typeof b === 'number' ? Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b)) : a === b;
    if (!same) {
      differ++;
      if (!shown) shown = `first difference at row ${r + 1}, column ${c + 1}: ${String(a)} against ${JSON.stringify(b)}`;
    }
  }
}

// One edit to every value updated, alternating the two engines.
const editsOurs: number[] = [];
const editsTheirs: number[] = [];
for (let i = 0; i < 7; i++) {
  const row = Math.floor(rnd() * ROWS);
  const value = String(Math.floor(rnd() * 100));
  sheet[row]![0] = value;
  editsOurs.push(time(() => ours()));
  editsTheirs.push(time(() => {
    hf.setCellContents({ sheet: 0, row, col: 0 }, [[Number(value)]]);
    hf.getSheetValues(0);
  }));
}

console.log(`100,000 cells (10,000 x 10, 80,000 formulas): ${differ === 0 ? 'the same values in every cell' : `${differ} cells differ; ${shown}`}`);
console.log(`  first computation: this engine ${ms(oursFirst)}, HyperFormula ${ms(hfFirst)} (ratio ${(oursFirst / hfFirst).toFixed(2)})`);
console.log(`  one edit to every value: this engine median ${ms(median(editsOurs))}, HyperFormula median ${ms(median(editsTheirs))} (ratio ${(median(editsOurs) / median(editsTheirs)).toFixed(2)})`);

// The editor with a filter on, after one edit: a new evaluator, and every stored cell's shown text tested.
const sumifRows: string[][] = Array.from({ length: ROWS }, (_, r) => [`k${r % 500}`, String(r % 97), `=SUMIF($A$1:$A$${ROWS},A${r + 1},$B$1:$B$${ROWS})`]);
const filterPass: number[] = [];
for (let i = 0; i < 7; i++) {
  sumifRows[Math.floor(rnd() * ROWS)]![1] = String(Math.floor(rnd() * 100));
  filterPass.push(time(() => {
    const ev = createSheetEvaluator((row, col) => sumifRows[row]?.[col], 'main');
    let hits = 0;
    for (let r = 0; r < ROWS; r++) for (let c = 0; c < 3; c++) if (formatCellValue(ev(r, c), undefined).toLowerCase().includes('12')) hits++;
    return hits;
  }));
}
console.log(`10,000 rows of per-row SUMIF, filter on: one edit to every shown text filtered, median ${ms(median(filterPass))} (min ${ms(Math.min(...filterPass))})`);
