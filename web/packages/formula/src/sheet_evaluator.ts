// Computes a sheet's cells once each, in dependency order, with every cell of a cycle marked "#CYCLE!".
//
// Before a formula runs, the cells it refers to are computed first. The walk is Tarjan's strongly
// connected components on an explicit stack, so a chain of any length never deepens the call stack,
// and a formula only ever runs once every cell it reads is known. A component of more than one cell,
// or a cell that refers to itself, is a cycle: all its cells get "#CYCLE!", whatever cell the walk
// started from. A range's cells are skipped in bulk when every row above them is already computed,
// so a running total (=SUM($A$1:A{r}) down a column) does not revisit its whole range for each row.

import { clippedSize, runParsed, type CellSource, type Resolver } from './evaluate';
import { RangeArg } from './range';
import { isInsideGrid, SHEET_COLUMNS, SHEET_ROWS } from './references';
import { parsedCellFormula, type Parsed, type RangeNode } from './syntax';
import { isNumericText, numericText, rangeValue, type CellValue } from './values';

/** Reads a stored cell's raw text: (zero-based row, column, sheet name) -> the text or nothing. */
export type RawCellReader = (row: number, col: number, sheet: string) => string | null | undefined;

/** Rows per block of a column's values: blocks are made as rows are reached, so a sparse sheet stays small. */
const BLOCK_BITS = 10;
const BLOCK_ROWS = 1 << BLOCK_BITS;
const BLOCK_MASK = BLOCK_ROWS - 1;

interface Column {
  /** Computed values by row in blocks of BLOCK_ROWS; undefined until computed, null for empty. */
  blocks: Array<CellValue[] | undefined>;
  /** Every row from 0 to this one is computed. */
  doneTo: number;
  /** Sums of numbers from a first row (the key) down to `last`, kept to be carried further down. */
  sums?: Map<number, { last: number; sum: number }>;
}

interface SheetCells {
  name: string;
  index: number;
  columns: Array<Column | undefined>;
}

type ParsedOk = Extract<Parsed, { ok: true }>;

interface Frame {
  id: number;
  sheet: SheetCells;
  row: number;
  col: number;
  parsed: ParsedOk;
  index: number;
  low: number;
  selfLoop: boolean;
  refAt: number;
  rangeAt: number;
  rangeCol: number;
  rangeRow: number;
}

const CELLS_PER_SHEET = SHEET_ROWS * SHEET_COLUMNS;

/** A leaf cell's value from its raw text: empty, a number for numeric text, else the text. */
function plainValue(raw: string): CellValue {
  if (raw.charCodeAt(0) === 39 /* ' */) return raw.length > 1 ? raw.slice(1) : null;
  if (raw.trim() === '') return null;
  return isNumericText(raw) ? numericText(raw) : raw;
}

export function createSheetEvaluator(read: RawCellReader, defaultSheet: string): Resolver {
  const sheets = new Map<string, SheetCells>();
  const onStack = new Map<number, Frame>();
  // What functions work out over a range (lookup indexes, counts, sums), kept while the cells stay.
  const remembered = new Map<string, unknown>();
  let counter = 0;

  function sheetCells(name: string): SheetCells {
    let s = sheets.get(name);
    if (!s) {
      s = { name, index: sheets.size, columns: [] };
      sheets.set(name, s);
    }
    return s;
  }

  function column(sheet: SheetCells, col: number): Column {
    let c = sheet.columns[col];
    if (!c) {
      c = { blocks: [], doneTo: -1 };
      sheet.columns[col] = c;
    }
    return c;
  }

  function valueAt(c: Column | undefined, row: number): CellValue {
    return c?.blocks[row >> BLOCK_BITS]?.[row & BLOCK_MASK];
  }

  function readRaw(sheet: SheetCells, row: number, col: number): string | null | undefined {
    try {
      const raw = read(row, col, sheet.name);
      return raw === null || raw === undefined ? raw : String(raw);
    } catch {
      return '#VALUE!';
    }
  }

  // The current cell's sheet while a formula runs: references without a sheet name read it.
  let current: SheetCells = sheetCells(defaultSheet);

  function known(sheet: SheetCells, row: number, col: number): CellValue {
    if (!isInsideGrid(row, col)) return null;
    const v = valueAt(sheet.columns[col], row);
    return v !== undefined ? v : compute(sheet, row, col);
  }

  const source: CellSource = {
    cell: (row, col, sheet) => known(sheet === undefined ? current : sheetCells(sheet), row, col),
    range: (node) => {
      const sheet = node.sheet === undefined ? current : sheetCells(node.sheet);
      const { rows, cols } = clippedSize(node);
      const { r0, c0 } = node;
      return new RangeArg(
        rows,
        cols,
        (i, j) => {
          const v = valueAt(sheet.columns[c0 + j], r0 + i);
          return v !== undefined ? v : known(sheet, r0 + i, c0 + j);
        },
        () => columnSum(sheet, c0, r0, r0 + rows - 1),
        (purpose, build) => {
          const key = `${sheet.index}|${r0}|${c0}|${rows}|${cols}|${purpose}`;
          let kept = remembered.get(key);
          if (kept === undefined) {
            kept = build();
            remembered.set(key, kept);
          }
          return kept;
        },
      );
    },
  };

  /**
   * The sum of the numbers of one column from `first` to `last`. A sum from the same first row is
   * carried on from where it ended, adding in the same order as from scratch (so the same result to
   * the last bit): a running total down a column costs one addition a row, not the whole range.
   */
  function columnSum(sheet: SheetCells, col: number, first: number, last: number): number {
    const c = column(sheet, col);
    const sums = (c.sums ??= new Map());
    const kept = sums.get(first);
    let sum = 0;
    let row = first;
    if (kept && kept.last <= last) {
      sum = kept.sum;
      row = kept.last + 1;
    }
    for (; row <= last; row++) {
      let v = valueAt(c, row);
      if (v === undefined) v = known(sheet, row, col);
      const n = typeof v === 'number' ? v : typeof v === 'string' ? rangeValue(v) : null;
      if (typeof n === 'number') sum += n;
    }
    if (!kept || kept.last < last) sums.set(first, { last, sum });
    return sum;
  }

  function store(sheet: SheetCells, row: number, col: number, value: CellValue): void {
    const c = column(sheet, col);
    const b = row >> BLOCK_BITS;
    (c.blocks[b] ??= new Array<CellValue>(BLOCK_ROWS))[row & BLOCK_MASK] = value;
  }

  function run(frame: Frame): CellValue {
    const saved = current;
    current = frame.sheet;
    try {
      return runParsed(frame.parsed, source);
    } finally {
      current = saved;
    }
  }

  /**
   * Looks at one dependency of `from`: a computed cell is passed over, a plain cell is computed at
   * once, a cell on the walk's stack lowers `from`'s link, and a new formula cell is returned to
   * be walked next.
   */
  function visit(from: Frame, sheet: SheetCells, row: number, col: number): Frame | undefined {
    if (!isInsideGrid(row, col)) return undefined;
    const c = column(sheet, col);
    if (valueAt(c, row) !== undefined) return undefined;
    const id = sheet.index * CELLS_PER_SHEET + col * SHEET_ROWS + row;
    const open = onStack.get(id);
    if (open) {
      if (open === from) from.selfLoop = true;
      else if (open.index < from.low) from.low = open.index;
      return undefined;
    }
    return start(sheet, row, col, id);
  }

  /** Computes a plain cell at once; for a formula cell returns a new frame of the walk. */
  function start(sheet: SheetCells, row: number, col: number, id: number): Frame | undefined {
    const raw = readRaw(sheet, row, col);
    if (raw === null || raw === undefined) {
      store(sheet, row, col, null);
      return undefined;
    }
    if (raw.charCodeAt(0) !== 61 /* = */) {
      store(sheet, row, col, plainValue(raw));
      return undefined;
    }
    const parsed = parsedCellFormula(raw);
    if (!parsed.ok) {
      store(sheet, row, col, parsed.code);
      return undefined;
    }
    const index = counter++;
    const frame: Frame = {
      id, sheet, row, col, parsed, index, low: index, selfLoop: false,
      refAt: 0, rangeAt: 0, rangeCol: -1, rangeRow: 0,
    };
    onStack.set(id, frame);
    return frame;
  }

  /** The next dependency of a frame that must be walked, or undefined once all are known. */
  function nextDependency(f: Frame): Frame | undefined {
    const { refs, ranges } = f.parsed;
    while (f.refAt < refs.length) {
      const ref = refs[f.refAt++]!;
      const next = visit(f, ref.sheet === undefined ? f.sheet : sheetCells(ref.sheet), ref.row, ref.col);
      if (next) return next;
    }
    while (f.rangeAt < ranges.length) {
      const range: RangeNode = ranges[f.rangeAt]!;
      const sheet = range.sheet === undefined ? f.sheet : sheetCells(range.sheet);
      const lastRow = Math.min(range.r1, SHEET_ROWS - 1);
      const lastCol = Math.min(range.c1, SHEET_COLUMNS - 1);
      if (f.rangeCol < 0) {
        f.rangeCol = range.c0;
        f.rangeRow = -1;
      }
      while (f.rangeCol <= lastCol) {
        const c = column(sheet, f.rangeCol);
        if (f.rangeRow < 0) {
          while (c.doneTo + 1 < SHEET_ROWS && valueAt(c, c.doneTo + 1) !== undefined) c.doneTo++;
          f.rangeRow = Math.max(range.r0, c.doneTo + 1);
        }
        while (f.rangeRow <= lastRow) {
          const row = f.rangeRow++;
          if (valueAt(c, row) !== undefined) continue;
          const next = visit(f, sheet, row, f.rangeCol);
          if (next) return next;
        }
        f.rangeCol++;
        f.rangeRow = -1;
      }
      f.rangeAt++;
      f.rangeCol = -1;
    }
    return undefined;
  }

  function compute(sheet: SheetCells, row: number, col: number): CellValue {
    const id = sheet.index * CELLS_PER_SHEET + col * SHEET_ROWS + row;
    if (onStack.has(id)) return '#CYCLE!';
    const root = start(sheet, row, col, id);
    if (!root) return valueAt(sheet.columns[col], row);
    const first = nextDependency(root);
    if (!first && root.low === root.index) {
      // Everything it reads is known already: the usual case when a sheet is read top to bottom.
      store(sheet, row, col, root.selfLoop ? '#CYCLE!' : run(root));
      onStack.delete(id);
      return valueAt(sheet.columns[col], row);
    }
    const walk: Frame[] = first ? [root, first] : [root];
    const pending: Frame[] = first ? [root, first] : [root];
    while (walk.length > 0) {
      const f = walk[walk.length - 1]!;
      const next = nextDependency(f);
      if (next) {
        walk.push(next);
        pending.push(next);
        continue;
      }
      walk.pop();
      if (f.low === f.index) {
        const members: Frame[] = [];
        let m: Frame;
        do {
          m = pending.pop()!;
          members.push(m);
        } while (m !== f);
        if (members.length > 1 || f.selfLoop) {
          for (const cell of members) store(cell.sheet, cell.row, cell.col, '#CYCLE!');
        } else {
          store(f.sheet, f.row, f.col, run(f));
        }
        for (const cell of members) onStack.delete(cell.id);
      }
      const parent = walk[walk.length - 1];
      if (parent && f.low < parent.low) parent.low = f.low;
    }
    // Left open only when it closes a loop through a walk further out: a cycle.
    const v = valueAt(sheet.columns[col], row);
    return v === undefined ? '#CYCLE!' : v;
  }

  return (row, col, sheet) => known(sheetCells(sheet ?? defaultSheet), row, col);
}
