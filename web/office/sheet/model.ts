/**
 * The workbook as it lives in the collaboration document: sheets, cells with styles, merges,
 * validations, conditional formats, charts and per-sheet view settings, each in a named shared
 * type so that every member's edits merge. The editor and the import/export go through here only.
 */
import * as Y from 'yjs';
import { cellKey, SHEET_COLUMNS, SHEET_ROWS } from '@zentrova-one/formula';

export { SHEET_COLUMNS, SHEET_ROWS };
export const MAIN_SHEET = 'main';

export const SHARED = {
  sheets: 'sheet.sheets',
  cells: 'sheet.cells',
  merges: 'sheet.merges',
  validations: 'sheet.validations',
  cf: 'sheet.cf',
  charts: 'sheet.charts',
  view: 'sheet.view',
} as const;

export interface CellStyle {
  b?: boolean;
  i?: boolean;
  align?: 'left' | 'center' | 'right';
  color?: string;
  bg?: string;
  fmt?: string;
}
/** A patch: a key set to undefined removes that key. */
export type StylePatch = { [K in keyof CellStyle]?: CellStyle[K] | undefined };

export interface CellRange { r1: number; c1: number; r2: number; c2: number }
export interface SheetInfo { id: string; name: string }

export type ValidationKind = 'list' | 'checkbox' | 'date' | 'number';
export interface ValidationRule extends CellRange { id: string; kind: ValidationKind; options?: string; min?: number; max?: number }

export type CfKind = 'gt' | 'lt' | 'eq' | 'between' | 'dataBar' | 'colorScale';
export interface CfRule extends CellRange { id: string; kind: CfKind; v1?: number; v2?: number; color?: string; color2?: string }

export interface ChartInfo extends CellRange { id: string; sheetId: string }

export interface ViewSettings {
  colWidths: Record<number, number>;
  rowHeights: Record<number, number>;
  freezeAt: { r: number; c: number } | null;
  filterText: string;
}
export const EMPTY_VIEW: ViewSettings = { colWidths: {}, rowHeights: {}, freezeAt: null, filterText: '' };

interface CellRecord { v: string; s?: CellStyle }

/** A random id: the platform's UUID, else the time and a random base-36 text. */
export function newId(): string {
  const c = globalThis.crypto as Crypto | undefined;
  if (c && typeof c.randomUUID === 'function') return c.randomUUID();
  return `${Date.now()}-${Math.random().toString(36).slice(2)}`;
}

const cellsOf = (doc: Y.Doc) => doc.getMap<string>(SHARED.cells);
const sheetsOf = (doc: Y.Doc) => doc.getArray<Y.Map<unknown>>(SHARED.sheets);
export const chartsOf = (doc: Y.Doc) => doc.getArray<Y.Map<unknown>>(SHARED.charts);

function isStyleEmpty(s: CellStyle | undefined): boolean {
  return !s || Object.keys(s).length === 0;
}

const HEX_COLOR = /^#[0-9a-f]{6}$/i;
const ALIGNS = new Set(['left', 'center', 'right']);

/**
 * A style as it may be used: what a peer wrote is checked, since the shared document is content
 * from others. Only the known keys with values of their kind are kept (a colour is "#" and six
 * hexadecimal digits, a number format a text); anything else is dropped, never passed on.
 */
export function cleanStyle(value: unknown): CellStyle | undefined {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return undefined;
  const s = value as Record<string, unknown>;
  const out: CellStyle = {};
  if (s.b === true) out.b = true;
  if (s.i === true) out.i = true;
  if (typeof s.align === 'string' && ALIGNS.has(s.align)) out.align = s.align as CellStyle['align'];
  if (typeof s.color === 'string' && HEX_COLOR.test(s.color)) out.color = s.color;
  if (typeof s.bg === 'string' && HEX_COLOR.test(s.bg)) out.bg = s.bg;
  if (typeof s.fmt === 'string' && s.fmt.length <= 40) out.fmt = s.fmt;
  return Object.keys(out).length ? out : undefined;
}

/** A stored cell: JSON {v, s}, or an older plain value read as the raw text itself. */
export function readRecord(stored: string | undefined): CellRecord | undefined {
  if (stored === undefined) return undefined;
  if (stored.startsWith('{')) {
    try {
      const parsed = JSON.parse(stored) as unknown;
      if (parsed && typeof parsed === 'object' && typeof (parsed as CellRecord).v === 'string') {
        const rec = parsed as CellRecord;
        const s = cleanStyle(rec.s);
        return s ? { v: rec.v, s } : { v: rec.v };
      }
    } catch {
      // not JSON: an older plain value
    }
  }
  return { v: stored };
}

function writeRecord(map: Y.Map<string>, key: string, rec: CellRecord | undefined) {
  if (!rec || (rec.v === '' && isStyleEmpty(rec.s))) {
    if (map.has(key)) map.delete(key);
    return;
  }
  map.set(key, JSON.stringify(isStyleEmpty(rec.s) ? { v: rec.v } : { v: rec.v, s: rec.s }));
}

const fullKey = (sheetId: string, row: number, col: number) => `${sheetId}:${cellKey(row, col)}`;

/** Adds the first sheet when there is none and moves unprefixed cell keys under it. */
export function ensureFirstSheet(doc: Y.Doc): void {
  if (sheetsOf(doc).length > 0) return;
  doc.transact(() => {
    const sheets = sheetsOf(doc);
    if (sheets.length > 0) return;
    const entry = new Y.Map<unknown>();
    entry.set('id', MAIN_SHEET);
    entry.set('name', 'Sheet1');
    sheets.push([entry]);
    const cells = cellsOf(doc);
    for (const [key, value] of [...cells.entries()]) {
      if (key.includes(':')) continue;
      cells.delete(key);
      cells.set(`${MAIN_SHEET}:${key}`, value);
    }
  });
}

export function listSheets(doc: Y.Doc): SheetInfo[] {
  const seen = new Set<string>();
  const out: SheetInfo[] = [];
  for (const entry of sheetsOf(doc).toArray()) {
    if (!(entry instanceof Y.Map)) continue;
    const id = entry.get('id');
    if (typeof id !== 'string' || !id || seen.has(id)) continue;
    seen.add(id);
    const name = entry.get('name');
    out.push({ id, name: typeof name === 'string' ? name : 'Sheet' });
  }
  return out;
}

/** The name cleaned of [ ] : * ? / \, at most 31 characters, made unique without case. */
export function uniqueSheetName(sheets: SheetInfo[], wanted: string, ownId?: string): string {
  let base = wanted.replace(/[[\]:*?/\\]/g, '').trim().slice(0, 31);
  if (!base) base = 'Sheet';
  const taken = new Set(sheets.filter((s) => s.id !== ownId).map((s) => s.name.toLowerCase()));
  if (!taken.has(base.toLowerCase())) return base;
  for (let n = 2; n <= 99; n++) {
    const candidate = `${base.slice(0, 28)} ${n}`;
    if (!taken.has(candidate.toLowerCase())) return candidate;
  }
  return `${base.slice(0, 24)} ${newId().slice(0, 4)}`;
}

export function addSheet(doc: Y.Doc, name?: string): string {
  const sheets = listSheets(doc);
  const id = newId();
  const entry = new Y.Map<unknown>();
  entry.set('id', id);
  entry.set('name', uniqueSheetName(sheets, name ?? `Sheet${sheets.length + 1}`));
  sheetsOf(doc).push([entry]);
  return id;
}

function sheetEntryIndex(doc: Y.Doc, id: string): number {
  return sheetsOf(doc).toArray().findIndex((e) => e instanceof Y.Map && e.get('id') === id);
}

export function renameSheet(doc: Y.Doc, id: string, name: string): void {
  const index = sheetEntryIndex(doc, id);
  if (index < 0) return;
  const unique = uniqueSheetName(listSheets(doc), name, id);
  sheetsOf(doc).get(index).set('name', unique);
}

/** Removes a sheet with its cells and merges; the last remaining sheet stays. */
export function deleteSheet(doc: Y.Doc, id: string): boolean {
  if (listSheets(doc).length <= 1) return false;
  const index = sheetEntryIndex(doc, id);
  if (index < 0) return false;
  doc.transact(() => {
    sheetsOf(doc).delete(index, 1);
    const cells = cellsOf(doc);
    const prefix = `${id}:`;
    for (const key of [...cells.keys()]) if (key.startsWith(prefix)) cells.delete(key);
    doc.getMap<string>(SHARED.merges).delete(id);
  });
  return true;
}

function storedCell(doc: Y.Doc, sheetId: string, row: number, col: number): CellRecord | undefined {
  const cells = cellsOf(doc);
  const key = cellKey(row, col);
  let stored = cells.get(`${sheetId}:${key}`);
  if (stored === undefined && sheetId === MAIN_SHEET) stored = cells.get(key);
  return readRecord(stored);
}

export function readCell(doc: Y.Doc, sheetId: string, row: number, col: number): string {
  return storedCell(doc, sheetId, row, col)?.v ?? '';
}

export function readStyle(doc: Y.Doc, sheetId: string, row: number, col: number): CellStyle | undefined {
  return storedCell(doc, sheetId, row, col)?.s;
}

/** Writes a raw text, keeping the style; an empty text on an unstyled cell removes it. */
export function writeCell(doc: Y.Doc, sheetId: string, row: number, col: number, text: string): void {
  const existing = storedCell(doc, sheetId, row, col);
  writeRecord(cellsOf(doc), fullKey(sheetId, row, col), { v: text, s: existing?.s });
}

/** Writes a raw text and replaces the style (undefined: none). */
export function writeCellWithStyle(doc: Y.Doc, sheetId: string, row: number, col: number, text: string, style: CellStyle | undefined): void {
  writeRecord(cellsOf(doc), fullKey(sheetId, row, col), { v: text, s: style });
}

export interface SheetCells {
  raw: Map<string, string>;
  styles: Map<string, CellStyle>;
}

/** Every stored cell of a sheet by cellKey. */
export function readSheetCells(doc: Y.Doc, sheetId: string): SheetCells {
  const raw = new Map<string, string>();
  const styles = new Map<string, CellStyle>();
  const prefix = `${sheetId}:`;
  for (const [key, stored] of cellsOf(doc).entries()) {
    let local: string;
    if (key.startsWith(prefix)) local = key.slice(prefix.length);
    else if (sheetId === MAIN_SHEET && !key.includes(':')) {
      if (cellsOf(doc).has(prefix + key)) continue;
      local = key;
    } else continue;
    const rec = readRecord(stored);
    if (!rec) continue;
    if (rec.v !== '') raw.set(local, rec.v);
    if (rec.s) styles.set(local, rec.s);
  }
  return { raw, styles };
}

/** Removes every cell of a sheet in one transaction. */
export function clearSheet(doc: Y.Doc, sheetId: string): void {
  doc.transact(() => {
    const cells = cellsOf(doc);
    const prefix = `${sheetId}:`;
    for (const key of [...cells.keys()]) {
      if (key.startsWith(prefix) || (sheetId === MAIN_SHEET && !key.includes(':'))) cells.delete(key);
    }
  });
}

/** Applies a style patch (or clears every style when there is none) to every cell of the ranges. */
export function applyStyle(doc: Y.Doc, sheetId: string, ranges: CellRange[], patch: StylePatch | null): void {
  const cells = cellsOf(doc);
  doc.transact(() => {
    for (const range of ranges) {
      for (let r = range.r1; r <= range.r2; r++) {
        for (let c = range.c1; c <= range.c2; c++) {
          const existing = storedCell(doc, sheetId, r, c);
          const style: Record<string, unknown> = patch ? { ...(existing?.s ?? {}) } : {};
          if (patch) {
            for (const [k, v] of Object.entries(patch)) {
              if (v === undefined || v === null || v === false) delete style[k];
              else style[k] = v;
            }
          }
          writeRecord(cells, fullKey(sheetId, r, c), { v: existing?.v ?? '', s: style as CellStyle });
        }
      }
    }
  });
}

function readJsonList(map: Y.Map<string>, key: string): unknown[] {
  const stored = map.get(key);
  if (typeof stored !== 'string') return [];
  try {
    const parsed = JSON.parse(stored) as unknown;
    return Array.isArray(parsed) ? parsed : [];
  } catch {
    return [];
  }
}

function writeJsonList(map: Y.Map<string>, key: string, list: unknown[]) {
  if (list.length === 0) {
    if (map.has(key)) map.delete(key);
  } else map.set(key, JSON.stringify(list));
}

const isInt = (v: unknown): v is number => typeof v === 'number' && Number.isInteger(v);

/** A range with four integers in order, else undefined. */
export function readRange(value: unknown): CellRange | undefined {
  if (!value || typeof value !== 'object') return undefined;
  const { r1, c1, r2, c2 } = value as Record<string, unknown>;
  if (!isInt(r1) || !isInt(c1) || !isInt(r2) || !isInt(c2) || r1 > r2 || c1 > c2 || r1 < 0 || c1 < 0) return undefined;
  return { r1, c1, r2, c2 };
}

export function readMerges(doc: Y.Doc, sheetId: string): CellRange[] {
  return readJsonList(doc.getMap<string>(SHARED.merges), sheetId).map(readRange).filter((r): r is CellRange => !!r);
}
export function writeMerges(doc: Y.Doc, sheetId: string, merges: CellRange[]): void {
  writeJsonList(doc.getMap<string>(SHARED.merges), sheetId, merges.map(({ r1, c1, r2, c2 }) => ({ r1, c1, r2, c2 })));
}

function withIds<T>(list: unknown[]): T[] {
  return list.filter((e): e is T => !!e && typeof e === 'object' && typeof (e as { id?: unknown }).id === 'string' && !!readRange(e));
}

export function readValidations(doc: Y.Doc, sheetId: string): ValidationRule[] {
  return withIds<ValidationRule>(readJsonList(doc.getMap<string>(SHARED.validations), sheetId));
}
export function writeValidations(doc: Y.Doc, sheetId: string, rules: ValidationRule[]): void {
  writeJsonList(doc.getMap<string>(SHARED.validations), sheetId, rules);
}
export function readConditionalFormats(doc: Y.Doc, sheetId: string): CfRule[] {
  return withIds<CfRule>(readJsonList(doc.getMap<string>(SHARED.cf), sheetId));
}
export function writeConditionalFormats(doc: Y.Doc, sheetId: string, rules: CfRule[]): void {
  writeJsonList(doc.getMap<string>(SHARED.cf), sheetId, rules);
}

export function readCharts(doc: Y.Doc, sheetId?: string): ChartInfo[] {
  const out: ChartInfo[] = [];
  for (const entry of chartsOf(doc).toArray()) {
    if (!(entry instanceof Y.Map)) continue;
    const chart = { id: entry.get('id'), sheetId: entry.get('sheetId'), r1: entry.get('r1'), c1: entry.get('c1'), r2: entry.get('r2'), c2: entry.get('c2') };
    if (typeof chart.id !== 'string' || typeof chart.sheetId !== 'string' || !readRange(chart)) continue;
    if (sheetId === undefined || chart.sheetId === sheetId) out.push(chart as ChartInfo);
  }
  return out;
}
export function addChart(doc: Y.Doc, sheetId: string, range: CellRange): string {
  const id = newId();
  const entry = new Y.Map<unknown>();
  for (const [k, v] of Object.entries({ id, sheetId, r1: range.r1, c1: range.c1, r2: range.r2, c2: range.c2 })) entry.set(k, v);
  chartsOf(doc).push([entry]);
  return id;
}
export function removeChart(doc: Y.Doc, id: string): void {
  const index = chartsOf(doc).toArray().findIndex((e) => e instanceof Y.Map && e.get('id') === id);
  if (index >= 0) chartsOf(doc).delete(index, 1);
}

export function readView(doc: Y.Doc, sheetId: string): ViewSettings {
  const stored = doc.getMap<string>(SHARED.view).get(`view:${sheetId}`);
  if (typeof stored !== 'string') return EMPTY_VIEW;
  try {
    const v = JSON.parse(stored) as Partial<ViewSettings> | null;
    if (!v || typeof v !== 'object') return EMPTY_VIEW;
    const freeze = v.freezeAt && isInt(v.freezeAt.r) && isInt(v.freezeAt.c) ? { r: v.freezeAt.r, c: v.freezeAt.c } : null;
    return {
      colWidths: v.colWidths && typeof v.colWidths === 'object' ? v.colWidths : {},
      rowHeights: v.rowHeights && typeof v.rowHeights === 'object' ? v.rowHeights : {},
      freezeAt: freeze,
      filterText: typeof v.filterText === 'string' ? v.filterText : '',
    };
  } catch {
    return EMPTY_VIEW;
  }
}
export function writeView(doc: Y.Doc, sheetId: string, view: ViewSettings): void {
  doc.getMap<string>(SHARED.view).set(`view:${sheetId}`, JSON.stringify(view));
}

/** A sheet as it comes from a file: texts by row, styles, merges. */
export interface ImportedSheet {
  name: string;
  rows: string[][];
  styles: Array<{ row: number; column: number; style: CellStyle }>;
  merges: CellRange[];
  clipped: boolean;
}

/** Replaces every sheet, cell and merge with the imported sheets, in one transaction. */
export function replaceAllSheets(doc: Y.Doc, imported: ImportedSheet[]): string[] {
  const ids: string[] = [];
  doc.transact(() => {
    const cells = cellsOf(doc);
    const merges = doc.getMap<string>(SHARED.merges);
    const sheets = sheetsOf(doc);
    for (const key of [...cells.keys()]) cells.delete(key);
    for (const key of [...merges.keys()]) merges.delete(key);
    sheets.delete(0, sheets.length);
    const placed: SheetInfo[] = [];
    imported.forEach((sheet, index) => {
      const id = index === 0 ? MAIN_SHEET : newId();
      const name = uniqueSheetName(placed, sheet.name || `Sheet${index + 1}`);
      placed.push({ id, name });
      const entry = new Y.Map<unknown>();
      entry.set('id', id);
      entry.set('name', name);
      sheets.push([entry]);
      ids.push(id);
      // Each cell is written once, with its style when it has one.
      const styled = new Map<number, CellStyle>();
      for (const { row, column, style } of sheet.styles) {
        if (row < SHEET_ROWS && column < SHEET_COLUMNS && !isStyleEmpty(style)) styled.set(row * SHEET_COLUMNS + column, style);
      }
      const rows = Math.min(sheet.rows.length, SHEET_ROWS);
      for (let r = 0; r < rows; r++) {
        const row = sheet.rows[r]!;
        const prefix = `${id}:${r},`;
        for (let c = 0; c < Math.min(row.length, SHEET_COLUMNS); c++) {
          const value = row[c]!;
          const style = styled.get(r * SHEET_COLUMNS + c);
          if (style) styled.delete(r * SHEET_COLUMNS + c);
          if (value !== '' || style) cells.set(prefix + c, JSON.stringify(style ? { v: value, s: style } : { v: value }));
        }
      }
      // Styled cells beyond their sheet's rows (an empty, formatted cell).
      for (const [at, style] of styled) cells.set(fullKey(id, Math.floor(at / SHEET_COLUMNS), at % SHEET_COLUMNS), JSON.stringify({ v: '', s: style }));
      const inside = sheet.merges.filter((m) => m.r2 < SHEET_ROWS && m.c2 < SHEET_COLUMNS);
      if (inside.length) writeMerges(doc, id, inside);
    });
  });
  return ids;
}

/** The shared types that undo covers (view settings are each member's own). */
export function undoScope(doc: Y.Doc): Y.AbstractType<unknown>[] {
  return [SHARED.cells, SHARED.sheets, SHARED.charts, SHARED.merges, SHARED.validations, SHARED.cf].map((name) =>
    name === SHARED.sheets || name === SHARED.charts ? doc.getArray(name) : doc.getMap(name)) as Y.AbstractType<unknown>[];
}

/** One undo history of this member's own edits; edits within 300 ms undo together. */
export function createUndoManager(doc: Y.Doc): Y.UndoManager {
  return new Y.UndoManager(undoScope(doc), { captureTimeout: 300 });
}
