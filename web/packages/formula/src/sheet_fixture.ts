// A small in-memory workbook for tests and benchmarks: cells by A1 reference, sheet-qualified or not.

import { cellKey, parseCellRef } from './references';
import { createSheetEvaluator, type RawCellReader } from './sheet_evaluator';
import { evaluateFormula, type Resolver } from './evaluate';

export interface SheetFixture {
  reader: RawCellReader;
  /** Reads of each "sheet:row,col" key since the fixture was made. */
  reads: Map<string, number>;
  evaluator(): Resolver;
  /** The value of a cell through a fresh evaluator. */
  value(ref: string): ReturnType<Resolver>;
  /** A formula (without "=") evaluated over the cells through a fresh evaluator. */
  formula(text: string): number | string;
  set(ref: string, raw: string): void;
}

export function sheetFixture(cells: Record<string, string>, defaultSheet = 'main'): SheetFixture {
  const raw = new Map<string, string>();
  const where = (ref: string) => {
    const bang = ref.lastIndexOf('!');
    const sheet = bang < 0 ? defaultSheet : ref.slice(0, bang);
    const pos = parseCellRef(ref.slice(bang + 1));
    if (!pos) throw new Error(`not a cell reference: ${ref}`);
    return { sheet, key: `${sheet}:${cellKey(pos.row, pos.col)}`, ...pos };
  };
  for (const [ref, text] of Object.entries(cells)) raw.set(where(ref).key, text);
  const reads = new Map<string, number>();
  const reader: RawCellReader = (row, col, sheet) => {
    const key = `${sheet}:${cellKey(row, col)}`;
    reads.set(key, (reads.get(key) ?? 0) + 1);
    return raw.get(key);
  };
  const evaluator = () => createSheetEvaluator(reader, defaultSheet);
  return {
    reader,
    reads,
    evaluator,
    value: (ref) => {
      const w = where(ref);
      return evaluator()(w.row, w.col, w.sheet);
    },
    formula: (text) => evaluateFormula(text, evaluator()),
    set: (ref, text) => raw.set(where(ref).key, text),
  };
}

