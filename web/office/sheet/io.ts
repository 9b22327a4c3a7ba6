/**
 * Spreadsheet import and export. .csv, .tsv, .xls and .ods go through SheetJS, .xlsx through
 * ExcelJS; both load on first use. Import gives plain sheets (texts, styles, merges) and a list of
 * what it could not keep; export writes the workbook and lists what the chosen format loses.
 * Nothing here touches the DOM, so the import also runs inside a worker.
 */
import { formulaParses, numberFormatFromXlsx, parseCellRef, textCellRaw, xlsxNumberFormat } from '@zentrova-one/formula';
import { cleanStyle, SHEET_COLUMNS, SHEET_ROWS, type CellRange, type CellStyle, type ImportedSheet } from './model';
import { boundXlsxPackage, PackageTooLarge, type BoundedSheet, type ImportLimits } from './xlsx_bounds';

export type { ImportedSheet };

export interface FidelityIssue { sheet: string; feature: string; detail?: string }

export interface ExportedCell { row: number; column: number; value: string; style?: CellStyle; result?: number | string }
export interface ExportedSheet {
  name: string;
  cells: ExportedCell[];
  merges: CellRange[];
  dvRules: number;
  cfRules: number;
  charts: number;
  viewState: boolean;
}

export const MAX_IMPORT_SHEETS = 26;
/** Files above this size are refused before any parsing. */
export const MAX_IMPORT_BYTES = 50 * 1024 * 1024;

export const XLSX_TYPE = 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet';
export const ODS_TYPE = 'application/vnd.oasis.opendocument.spreadsheet';
export const CSV_TYPE = 'text/csv;charset=utf-8';

/** A file that cannot be read; the message is shown to the member as it is. */
export class SheetImportError extends Error {}

/** "1 link", "2 links". */
export function count(n: number, word: string, plural = `${word}s`): string {
  return `${n} ${n === 1 ? word : plural}`;
}

/** Functions that .xlsx stores with the "_xlfn." prefix. */
export const XLFN_FUNCTIONS = ['IFS', 'SWITCH', 'XOR', 'CONCAT', 'TEXTJOIN', 'XMATCH', 'STDEV.S', 'VAR.S', 'VAR.P'];

/** Applies `change` to the parts of a formula outside string literals. */
function outsideStrings(formula: string, change: (part: string) => string): string {
  return formula.split(/("(?:[^"]|"")*")/).map((part, i) => (i % 2 === 1 ? part : change(part))).join('');
}

/** The formula as the engine reads it: future-function prefixes dropped. */
export function formulaFromXlsx(formula: string): string {
  return outsideStrings(formula, (part) => part.replace(/_xl(?:fn|ws)\./gi, ''));
}

const XLFN_PATTERN = new RegExp(`(^|[^A-Za-z0-9_.])(${XLFN_FUNCTIONS.map((f) => f.replace('.', '\\.')).join('|')})(?=\\s*\\()`, 'gi');
/** The formula as .xlsx stores it: the prefixed functions regain "_xlfn.". */
export function formulaToXlsx(formula: string): string {
  return outsideStrings(formula, (part) => part.replace(XLFN_PATTERN, (_m, lead: string, name: string) => `${lead}_xlfn.${name.toUpperCase()}`));
}

/** Days from 1899-12-30, the serials of the 1900 system the engine uses. */
const EPOCH_1900 = Date.UTC(1899, 11, 30);
export function serialOfDate(date: Date): number {
  return Math.round(((date.getTime() - EPOCH_1900) / 86_400_000) * 1e10) / 1e10;
}

function numberText(n: number): string {
  if (Object.is(n, -0)) return '0';
  return String(Math.round(n * 1e10) / 1e10);
}

const ending = (name: string) => name.toLowerCase().slice(name.lastIndexOf('.') + 1);
/** Whether a file is read as an .xlsx package: any ending but .csv, .tsv, .xls and .ods. */
export const readsAsXlsx = (name: string) => !['csv', 'tsv', 'xls', 'ods'].includes(ending(name));

/** Reads a file into sheets; issues are appended to the list given. */
export async function importSheets(file: { name: string; arrayBuffer(): Promise<ArrayBuffer>; size?: number }, issues: FidelityIssue[] = [], limits?: ImportLimits): Promise<ImportedSheet[]> {
  if ((file.size ?? 0) > MAX_IMPORT_BYTES) throw new SheetImportError(`The file is larger than ${MAX_IMPORT_BYTES / 1024 / 1024} MB`);
  const bytes = await file.arrayBuffer();
  if (bytes.byteLength > MAX_IMPORT_BYTES) throw new SheetImportError(`The file is larger than ${MAX_IMPORT_BYTES / 1024 / 1024} MB`);
  const kind = ending(file.name);
  try {
    if (kind === 'csv' || kind === 'tsv') return await importDelimited(bytes, kind === 'tsv' ? '\t' : ',');
    if (kind === 'xls' || kind === 'ods') {
      if (!looksLike(kind, new Uint8Array(bytes, 0, Math.min(8, bytes.byteLength)))) throw new SheetImportError(`${file.name} is not a .${kind} file`);
      return await importWithSheetJs(bytes, issues);
    }
    return await importXlsx(bytes, issues, limits);
  } catch (error) {
    if (error instanceof SheetImportError) throw error;
    if (error instanceof PackageTooLarge) throw new SheetImportError(`${file.name} is too large to import: ${error.message}`);
    throw new SheetImportError(`Could not read ${file.name}: the file is damaged or not a spreadsheet of that kind`);
  }
}

/**
 * SheetJS reads almost anything as text rows, so a damaged binary would arrive as junk cells:
 * the file must start as its kind does (.xls: a compound file, BIFF or XML/HTML; .ods: a zip or XML).
 */
function looksLike(kind: 'xls' | 'ods', head: Uint8Array): boolean {
  const starts = (...b: number[]) => b.every((v, i) => head[i] === v);
  const xml = head.length > 0 && (head[0] === 0x3c || starts(0xef, 0xbb, 0xbf, 0x3c));
  if (kind === 'ods') return starts(0x50, 0x4b, 0x03, 0x04) || xml;
  return starts(0xd0, 0xcf, 0x11, 0xe0) || starts(0x09, 0x08) || starts(0x09, 0x04) || starts(0x09, 0x02) || starts(0x09, 0x00) || xml;
}

async function sheetJs() {
  const mod = await import('@e965/xlsx');
  return ((mod as unknown as { default?: typeof mod }).default ?? mod) as typeof mod;
}

async function excelJs() {
  const mod = await import('exceljs');
  return ((mod as unknown as { default?: typeof mod }).default ?? mod) as typeof mod;
}

/** Loads both readers, so an import started afterwards only reads (a worker warms itself with this). */
export async function loadImportLibraries(): Promise<void> {
  await Promise.all([excelJs(), sheetJs()]);
}

async function importDelimited(bytes: ArrayBuffer, separator: string): Promise<ImportedSheet[]> {
  const XLSX = await sheetJs();
  const text = new TextDecoder('utf-8').decode(bytes).replace(/^\uFEFF/, '');
  const workbook = XLSX.read(text, { type: 'string', FS: separator, raw: true, dense: true });
  const first = workbook.Sheets[workbook.SheetNames[0] ?? ''];
  const rows = first ? XLSX.utils.sheet_to_json<unknown[]>(first, { header: 1, raw: false, defval: '', blankrows: false }) : [];
  // A field that begins with "=" or an apostrophe is a text: it is marked, so it never runs as a formula.
  const texts = rows.map((row) => row.map((v) => {
    const t = v == null ? '' : String(v).trim();
    return t.startsWith('=') || t.startsWith("'") ? `'${t}` : t;
  }));
  while (texts.length && texts[texts.length - 1]!.every((v) => v === '')) texts.pop();
  return [{ name: 'Sheet1', rows: texts, styles: [], merges: [], clipped: false }];
}

function mergeInside(m: CellRange): boolean {
  return m.r2 < SHEET_ROWS && m.c2 < SHEET_COLUMNS;
}

/** The raw text of a SheetJS cell: its value by type (numbers as numbers, never as their formatted text). */
function sheetJsCellText(cell: { t?: string; v?: unknown; w?: string }, dayShift: number): string {
  const v = cell.v;
  switch (cell.t) {
    case 'n':
      return typeof v === 'number' && Number.isFinite(v) ? numberText(v + dayShift) : '';
    case 'b':
      return v ? 'TRUE' : 'FALSE';
    case 'd':
      return v instanceof Date && !Number.isNaN(v.getTime()) ? numberText(serialOfDate(v)) : '';
    case 'e':
      return cell.w ?? '#VALUE!';
    case 's':
      return textCellRaw(v == null ? '' : String(v));
    default:
      return v == null ? '' : textCellRaw(String(v));
  }
}

/** A date or time format code (colours, conditions and quoted or escaped literals left out). */
export function isDateFormat(format: string): boolean {
  const bare = format.replace(/"[^"]*"|\\.|\[[^\]]*\]|_.|\*./g, '');
  return /[dmyhs]/i.test(bare) && !/^[#0.,%\s?/eE+-]*$/.test(bare) && !/general/i.test(bare);
}

async function importWithSheetJs(bytes: ArrayBuffer, issues: FidelityIssue[]): Promise<ImportedSheet[]> {
  const XLSX = await sheetJs();
  // Dense sheets hold only the cells the file has; rows past the grid are not read at all.
  const workbook = XLSX.read(new Uint8Array(bytes), { type: 'array', dense: true, cellFormula: true, cellStyles: true, cellNF: true, cellDates: false, sheetRows: SHEET_ROWS + 1 });
  const names = workbook.SheetNames;
  if (names.length > MAX_IMPORT_SHEETS) issues.push({ sheet: '(workbook)', feature: 'Sheets', detail: `${count(names.length - MAX_IMPORT_SHEETS, 'additional sheet')} not imported (limit ${MAX_IMPORT_SHEETS})` });
  // Serials of a 1904-system workbook are moved to the engine's 1900 system.
  const dayShift = workbook.Workbook?.WBProps?.date1904 ? DAYS_1904 : 0;
  return names.slice(0, MAX_IMPORT_SHEETS).map((name) => {
    const ws = workbook.Sheets[name]!;
    const label = name || 'Sheet';
    const fullRef = (ws['!fullref'] as string | undefined) ?? ws['!ref'];
    const full = fullRef ? XLSX.utils.decode_range(fullRef) : { s: { r: 0, c: 0 }, e: { r: -1, c: -1 } };
    type SheetJsCell = { t?: string; v?: unknown; w?: string; f?: string; z?: string | number; l?: unknown; c?: unknown[]; s?: unknown };
    const data = ((ws as unknown as { '!data'?: Array<Array<SheetJsCell | undefined> | undefined> })['!data'] ?? []);
    const rows: string[][] = [];
    const styles: ImportedSheet['styles'] = [];
    let formulas = 0, links = 0, comments = 0, styled = 0;
    for (let r = 0; r < Math.min(data.length, SHEET_ROWS); r++) {
      const cells = data[r];
      if (!cells) continue;
      const row: string[] = [];
      for (let c = 0; c < Math.min(cells.length, SHEET_COLUMNS); c++) {
        const cell = cells[c];
        if (!cell) continue;
        if (cell.f) formulas++;
        if (cell.l) links++;
        if (cell.c && cell.c.length) comments++;
        if (cell.s && typeof cell.s === 'object' && Object.keys(cell.s).length) styled++;
        const z = typeof cell.z === 'string' ? cell.z : undefined;
        const dated = cell.t === 'n' && !!z && isDateFormat(z);
        while (row.length < c) row.push('');
        // Only dates move to the 1900 system; a time alone (below one day) is the same in both.
        row[c] = sheetJsCellText(cell, dated && typeof cell.v === 'number' && cell.v >= 1 ? dayShift : 0);
        // Numbers keep the look of their format where the catalogue has one (dates above all).
        if (cell.t === 'n' && z && z !== 'General') {
          const code = numberFormatFromXlsx(z) ?? (isDateFormat(z) ? 'date' : undefined);
          if (code && code !== 'general') styles.push({ row: r, column: c, style: { fmt: code } });
        }
      }
      while (rows.length < r) rows.push([]);
      rows[r] = row;
    }
    while (rows.length && rows[rows.length - 1]!.every((v) => v === '')) rows.pop();
    const allMerges = ((ws['!merges'] ?? []) as Array<{ s: { r: number; c: number }; e: { r: number; c: number } }>).map((m) => ({ r1: m.s.r, c1: m.s.c, r2: m.e.r, c2: m.e.c }));
    const merges = allMerges.filter(mergeInside);
    const hiddenCols = ((ws['!cols'] ?? []) as Array<{ hidden?: boolean; wpx?: number; wch?: number; width?: number } | undefined>);
    const hiddenRows = ((ws['!rows'] ?? []) as Array<{ hidden?: boolean; hpx?: number; hpt?: number } | undefined>);
    const push = (feature: string, n: number, detail: string) => { if (n > 0) issues.push({ sheet: label, feature, detail }); };
    push('Formulas', formulas, `${count(formulas, 'formula')} kept as values`);
    push('Hyperlinks', links, count(links, 'link'));
    push('Comments', comments, count(comments, 'cell'));
    push('Cell formatting', styled, `${count(styled, 'styled cell')} — fonts, fills and alignment aren't imported for this format`);
    const hc = hiddenCols.filter((c) => c?.hidden).length;
    const hr = hiddenRows.filter((r) => r?.hidden).length;
    push('Hidden columns', hc, count(hc, 'column'));
    push('Hidden rows', hr, count(hr, 'row'));
    // Some producers write every column with the sheet's default width: a width counts as set
    // when it differs from the one most columns have.
    const widthOf = (c: { wpx?: number; wch?: number; width?: number }) => c.width ?? c.wch ?? c.wpx;
    const widths = new Map<number | undefined, number>();
    for (const c of hiddenCols) if (c && !c.hidden) widths.set(widthOf(c), (widths.get(widthOf(c)) ?? 0) + 1);
    const usual = hiddenCols.length > 1 ? [...widths].sort((a, b) => b[1] - a[1])[0]?.[0] : undefined;
    const sized = hiddenCols.filter((c) => c && !c.hidden && widthOf(c) && widthOf(c) !== usual).length + hiddenRows.filter((r) => r && !r.hidden && (r.hpx || r.hpt)).length;
    push('Custom sizes', sized, `${sized} row/columns with custom sizes`);
    if (ws['!autofilter']) issues.push({ sheet: label, feature: 'AutoFilter' });
    const dropped = allMerges.length - merges.length;
    push('Merged ranges', dropped, `${count(dropped, 'range')} outside the grid dropped`);
    const clipped = full.e.c >= SHEET_COLUMNS || full.e.r >= SHEET_ROWS;
    return { name: label, rows, styles, merges, clipped };
  });
}

type XlsxCell = import('exceljs').Cell;
type XlsxWorksheet = import('exceljs').Worksheet;

const argbColor = (argb: unknown): string | undefined =>
  typeof argb === 'string' && /^[0-9a-f]{8}$/i.test(argb) ? `#${argb.slice(2).toUpperCase()}` : undefined;

/** The raw text a cell arrives as: its formula, a value as text, or its display text. */
function xlsxCellText(cell: XlsxCell, dayShift: number): string {
  const value = cell.value as unknown;
  if (value === null || value === undefined) return '';
  if (typeof value === 'object' && value !== null && ('formula' in value || 'sharedFormula' in value)) {
    // A shared formula's other cells hold only a pointer to the first one; ExcelJS moves its text here.
    const formula = cell.formula;
    if (formula) return `=${formulaFromXlsx(formula)}`;
    const result = (value as { result?: unknown }).result;
    return result == null ? '' : String(result);
  }
  if (value instanceof Date) {
    if (Number.isNaN(value.getTime())) return '';
    const serial = serialOfDate(value) + dayShift;
    // In a 1904-system workbook a time alone (below one day in that system) stays a time, not a day of 1904.
    return numberText(cell.worksheet.workbook.properties.date1904 || dayShift ? (serial - DAYS_1904 >= 0 && serial - DAYS_1904 < 1 ? serial - DAYS_1904 : serial) : serial);
  }
  if (typeof value === 'number') return numberText(value);
  if (typeof value === 'boolean') return value ? 'TRUE' : 'FALSE';
  if (typeof value === 'string') return textCellRaw(value);
  if (typeof value === 'object' && 'richText' in value) return textCellRaw(((value as { richText: Array<{ text: string }> }).richText ?? []).map((p) => p.text).join(''));
  if (typeof value === 'object' && 'text' in value) return textCellRaw(String((value as { text: unknown }).text ?? ''));
  if (typeof value === 'object' && 'error' in value) return String((value as { error: unknown }).error);
  return cell.text ?? '';
}


/** Days between the 1900 and the 1904 systems' day zero. */
const DAYS_1904 = 1462;

async function importXlsx(bytes: ArrayBuffer, issues: FidelityIssue[], limits?: ImportLimits): Promise<ImportedSheet[]> {
  const ExcelJS = await excelJs();
  // The reader gets the package cut to the grid and within the budgets (see xlsx_bounds.ts).
  const bounded = await boundXlsxPackage(bytes, limits);
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(bounded.bytes as unknown as ArrayBuffer);
  // ExcelJS knows the 1904 system only when written as "1"; written as "true" its dates come out 1462 days early.
  const dayShift = bounded.date1904 && !workbook.properties.date1904 ? DAYS_1904 : 0;
  const worksheets = workbook.worksheets;
  if (worksheets.length > MAX_IMPORT_SHEETS) issues.push({ sheet: '(workbook)', feature: 'Sheets', detail: `${count(worksheets.length - MAX_IMPORT_SHEETS, 'additional sheet')} not imported (limit ${MAX_IMPORT_SHEETS})` });
  const names = (workbook.definedNames as unknown as { model?: unknown[] }).model ?? [];
  if (names.length) issues.push({ sheet: '(workbook)', feature: 'Named ranges', detail: count(names.length, 'name') });
  return worksheets.slice(0, MAX_IMPORT_SHEETS).map((ws) => readWorksheet(ws, issues, dayShift, bounded.sheets.get(ws.name), bounded.defaultFont));
}

/** The cells a row holds, by column from 1; never the empty places between them. */
function eachStoredCell(row: import('exceljs').Row, visit: (cell: XlsxCell, column: number) => void): void {
  const stored = (row as unknown as { _cells?: Array<XlsxCell | undefined> })._cells;
  if (Array.isArray(stored)) stored.forEach((cell, index) => { if (cell) visit(cell, index + 1); });
  else row.eachCell((cell, column) => visit(cell, column));
}

function readWorksheet(ws: XlsxWorksheet, issues: FidelityIssue[], dayShift: number, bounds: BoundedSheet | undefined, defaultFont: { size?: number; name?: string; argb?: string }): ImportedSheet {
  const label = ws.name || 'Sheet';
  const rows: string[][] = [];
  const styles: ImportedSheet['styles'] = [];
  let links = 0, notes = 0, unknownFormats = 0, advanced = 0;
  // Only the rows and cells the file holds are visited (a sheet naming A1 and XFD1048576 holds two).
  ws.eachRow({ includeEmpty: false }, (xrow, r) => {
    if (r > SHEET_ROWS) return;
    const row: string[] = [];
    eachStoredCell(xrow, (cell, c) => {
      if (c > SHEET_COLUMNS) return;
      // A merged cell's other cells repeat the first one's value in ExcelJS; the grid keeps it once.
      const text = cell.isMerged && cell.master !== cell ? '' : xlsxCellText(cell, dayShift);
      while (row.length < c - 1) row.push('');
      row[c - 1] = text;
      if (cell.hyperlink) links++;
      if (cell.note) notes++;
      const style: CellStyle = {};
      const font = cell.font ?? {};
      if (font.bold) style.b = true;
      if (font.italic) style.i = true;
      const h = cell.alignment?.horizontal;
      if (h === 'left' || h === 'center' || h === 'right') style.align = h;
      // The workbook's default font colour is no colour of the cell's own.
      const color = argbColor(font.color?.argb);
      if (color && font.color?.argb?.toUpperCase() !== defaultFont.argb) style.color = color;
      const fill = cell.fill as { type?: string; pattern?: string; fgColor?: { argb?: string } } | undefined;
      if (fill?.type === 'pattern' && fill.pattern === 'solid') {
        const bg = argbColor(fill.fgColor?.argb);
        if (bg) style.bg = bg;
      }
      const numFmt = cell.numFmt;
      if (numFmt && numFmt !== 'General') {
        const code = numberFormatFromXlsx(numFmt);
        if (code && code !== 'general') style.fmt = code;
        else if (!code) {
          unknownFormats++;
          // A date keeps its serial; it still shows as a date.
          if (cell.value instanceof Date || isDateFormat(numFmt)) style.fmt = 'date';
        }
      }
      // Sizes and names other than the workbook's default font (Calibri 11 when it names none).
      const other = font.size !== undefined && font.size !== (defaultFont.size ?? 11) || (font.name && font.name !== (defaultFont.name ?? 'Calibri')) || font.underline || font.strike || font.vertAlign;
      const align = cell.alignment ?? {};
      const borders = cell.border && Object.values(cell.border).some((b) => b && typeof b === 'object' && 'style' in b && b.style);
      if (other || borders || (align.vertical && align.vertical !== 'bottom') || align.wrapText || align.indent || align.textRotation || align.shrinkToFit) advanced++;
      if (Object.keys(style).length) styles.push({ row: r - 1, column: c - 1, style });
    });
    while (rows.length < r - 1) rows.push([]);
    rows[r - 1] = row;
  });
  while (rows.length && rows[rows.length - 1]!.every((v) => v === '')) rows.pop();
  const model = ws.model as unknown as { merges?: string[] };
  const allMerges = (model.merges ?? []).map(mergeFromText).filter((m): m is CellRange => !!m);
  const merges = allMerges.filter(mergeInside);
  const push = (feature: string, detail?: string) => issues.push(detail === undefined ? { sheet: label, feature } : { sheet: label, feature, detail });
  if (links) push('Hyperlinks', count(links, 'link'));
  if (notes) push('Comments', count(notes, 'cell'));
  if (unknownFormats) push('Number formats', `${count(unknownFormats, 'format')} not in the catalogue`);
  if (advanced) push('Advanced formatting', `${count(advanced, 'cell')} with borders, fonts or alignment beyond bold/italic/colors`);
  const dv = Object.keys((ws as unknown as { dataValidations?: { model?: object } }).dataValidations?.model ?? {}).length;
  if (dv) push('Data validation', count(dv, 'rule'));
  const cf = ((ws as unknown as { conditionalFormattings?: Array<{ rules?: unknown[] }> }).conditionalFormattings ?? []).reduce((n, f) => n + (f.rules?.length ?? 0), 0);
  if (cf) push('Conditional formatting', count(cf, 'rule'));
  const images = ws.getImages().length;
  if (images) push('Images', count(images, 'image'));
  const tables = Object.keys((ws as unknown as { tables?: object }).tables ?? {}).length;
  if (tables) push('Tables', count(tables, 'table'));
  if (ws.autoFilter) push('AutoFilter');
  if ((ws as unknown as { sheetProtection?: unknown }).sheetProtection) push('Sheet protection');
  if (ws.state && ws.state !== 'visible') push('Sheet visibility', `sheet is ${ws.state}`);
  const pane = ws.views?.find((v) => v.state === 'frozen' || v.state === 'split');
  if (pane) push('Frozen/split panes', pane.state === 'split' ? 'split view' : 'frozen rows/columns');
  const columns = (ws.columns ?? []) as Array<{ hidden?: boolean; width?: number; isCustomWidth?: boolean }>;
  const hiddenCols = columns.filter((c) => c?.hidden).length;
  let hiddenRows = 0, sizedRows = 0;
  ws.eachRow({ includeEmpty: true }, (row) => { if (row.hidden) hiddenRows++; else if (row.height) sizedRows++; });
  if (hiddenCols) push('Hidden columns', count(hiddenCols, 'column'));
  if (hiddenRows) push('Hidden rows', count(hiddenRows, 'row'));
  // A column without a width of its own reads as the reader's default width.
  const sized = columns.filter((c) => c && !c.hidden && c.width && c.isCustomWidth !== false).length + sizedRows;
  if (sized) push('Custom sizes', `${sized} row/columns with custom sizes`);
  const hf = ws.headerFooter as unknown as Record<string, unknown> | undefined;
  if ((hf && Object.values(hf).some((v) => typeof v === 'string' && v)) || ((ws as unknown as { rowBreaks?: unknown[] }).rowBreaks ?? []).length) push('Print settings', 'headers/footers or page breaks');
  const dropped = allMerges.length - merges.length + (bounds?.droppedMerges ?? 0);
  if (dropped) push('Merged ranges', `${count(dropped, 'range')} outside the grid dropped`);
  return { name: label, rows, styles, merges, clipped: !!bounds?.clipped || ws.rowCount > SHEET_ROWS || ws.columnCount > SHEET_COLUMNS };
}

/** "A1:B2" as a range, when ordered. */
export function mergeFromText(text: string): CellRange | undefined {
  const [a, b] = text.split(':');
  const start = a ? parseCellRef(a) : undefined;
  const end = b ? parseCellRef(b) : start;
  if (!start || !end || start.row > end.row || start.col > end.col) return undefined;
  return { r1: start.row, c1: start.col, r2: end.row, c2: end.col };
}

const PLAIN_NUMBER = /^-?\d+(\.\d+)?$/;

/**
 * Sheet names as .xlsx and .ods allow them: the characters [ ] : * ? / \\ removed, no apostrophe
 * at either end, at most 31 characters, unique without case.
 */
export function exportSheetNames(names: string[]): string[] {
  const used = new Set<string>();
  const clean = (name: string) => name.replace(/[[\]:*?/\\]/g, '').replace(/^'+|'+$/g, '');
  return names.map((wanted, index) => {
    const base = clean(clean(wanted).slice(0, 31)) || `Sheet${index + 1}`;
    let name = base;
    for (let n = 2; used.has(name.toLowerCase()); n++) name = `${clean(base.slice(0, 27))}_${n}`;
    used.add(name.toLowerCase());
    return name;
  });
}

/** What a cell is in another program: a formula only when the engine reads it, else a text or a number. */
export type WrittenCell =
  | { kind: 'empty' }
  | { kind: 'formula'; formula: string; result?: number | string }
  | { kind: 'number'; value: number }
  | { kind: 'text'; value: string };

export function writtenCell(cell: ExportedCell): WrittenCell {
  const v = cell.value;
  if (v === '') return { kind: 'empty' };
  // A marked text is the text after its mark, whatever it looks like.
  if (v.charCodeAt(0) === 39 /* ' */) return v.length > 1 ? { kind: 'text', value: v.slice(1) } : { kind: 'empty' };
  if (v.startsWith('=') && v.length > 1) {
    // A formula the engine refuses (=cmd|' /C calc'!A0, a joining "&") would be run by another program: it stays a text.
    if (!formulaParses(v.slice(1))) return { kind: 'text', value: v };
    return cell.result === undefined ? { kind: 'formula', formula: v.slice(1) } : { kind: 'formula', formula: v.slice(1), result: cell.result };
  }
  if (PLAIN_NUMBER.test(v)) return { kind: 'number', value: Number(v) };
  return { kind: 'text', value: v };
}

export async function exportXlsx(sheets: ExportedSheet[]): Promise<Blob> {
  const ExcelJS = await excelJs();
  const workbook = new ExcelJS.Workbook();
  workbook.calcProperties = { fullCalcOnLoad: true };
  const names = exportSheetNames(sheets.map((s) => s.name));
  sheets.forEach((sheet, index) => {
    const ws = workbook.addWorksheet(names[index]);
    for (const cell of sheet.cells) {
      if (cell.row >= SHEET_ROWS || cell.column >= SHEET_COLUMNS) continue;
      const target = ws.getCell(cell.row + 1, cell.column + 1);
      const written = writtenCell(cell);
      if (written.kind === 'formula') target.value = { formula: formulaToXlsx(written.formula), result: written.result ?? '' } as never;
      else if (written.kind === 'empty') target.value = null;
      else target.value = written.value;
      // Styles are content from peers: only what a style may hold is written.
      const s = cleanStyle(cell.style);
      if (!s) continue;
      if (s.b || s.i || s.color) target.font = { ...(s.b ? { bold: true } : {}), ...(s.i ? { italic: true } : {}), ...(s.color ? { color: { argb: `FF${s.color.slice(1).toUpperCase()}` } } : {}) };
      if (s.bg) target.fill = { type: 'pattern', pattern: 'solid', fgColor: { argb: `FF${s.bg.slice(1).toUpperCase()}` } };
      if (s.align) target.alignment = { horizontal: s.align };
      const fmt = s.fmt ? xlsxNumberFormat(s.fmt) : undefined;
      if (fmt) target.numFmt = fmt;
    }
    for (const m of sheet.merges) {
      try { ws.mergeCells(m.r1 + 1, m.c1 + 1, m.r2 + 1, m.c2 + 1); } catch { /* overlapping: skipped */ }
    }
  });
  const buffer = await workbook.xlsx.writeBuffer();
  return new Blob([buffer as ArrayBuffer], { type: XLSX_TYPE });
}

/** The dense grid of raw texts up to the last used row and column inside the grid. */
function denseGrid<T extends string | number>(sheet: ExportedSheet, pick: (cell: ExportedCell) => T, reach: CellRange[] = []): T[][] {
  let lastRow = -1, lastCol = -1;
  for (const m of reach) {
    lastRow = Math.max(lastRow, m.r2);
    lastCol = Math.max(lastCol, m.c2);
  }
  for (const c of sheet.cells) {
    if (c.row >= SHEET_ROWS || c.column >= SHEET_COLUMNS || pick(c) === '') continue;
    lastRow = Math.max(lastRow, c.row);
    lastCol = Math.max(lastCol, c.column);
  }
  const grid = Array.from({ length: lastRow + 1 }, () => Array.from({ length: lastCol + 1 }, () => '' as T));
  for (const c of sheet.cells) if (c.row >= 0 && c.column >= 0 && c.row <= lastRow && c.column <= lastCol) grid[c.row]![c.column] = pick(c);
  return grid;
}

/** Letters of a column number from 1 (1 is A). */
function lettersOf(n: number): string {
  let out = '';
  for (; n > 0; n = Math.floor((n - 1) / 26)) out = String.fromCharCode(65 + ((n - 1) % 26)) + out;
  return out;
}

const ODS_REFERENCE = /(?:('(?:[^']|'')+'|[A-Za-z_][A-Za-z0-9_.]*)!)?(\$?[A-Za-z]{1,3}\$?\d{1,7})(?::(\$?[A-Za-z]{1,3}\$?\d{1,7}))?(?![A-Za-z0-9_(!])/y;

/**
 * A formula the engine reads, in OpenFormula as .ods stores it: references in brackets with a
 * point before the cell ([.A1], [.A1:.A3], [$'Q1 plan'.B2]), arguments separated by ";", texts kept.
 */
export function odsFormula(formula: string): string {
  let out = '';
  let i = 0;
  while (i < formula.length) {
    const ch = formula[i]!;
    if (ch === '"') {
      let j = i + 1;
      while (j < formula.length && !(formula[j] === '"' && formula[j + 1] !== '"')) j += formula[j] === '"' ? 2 : 1;
      out += formula.slice(i, j + 1);
      i = j + 1;
      continue;
    }
    const before = i > 0 ? formula[i - 1]! : '';
    if (!/[A-Za-z0-9_.$]/.test(before)) {
      ODS_REFERENCE.lastIndex = i;
      const m = ODS_REFERENCE.exec(formula);
      if (m && (m[1] || /^\$?[A-Za-z]{1,3}\$?\d/.test(m[2]!))) {
        const sheet = m[1] ? `$${m[1].startsWith("'") ? m[1] : `'${m[1]}'`}` : '';
        const upper = (r: string) => r.toUpperCase();
        out += `[${sheet}.${upper(m[2]!)}${m[3] ? `:.${upper(m[3])}` : ''}]`;
        i = ODS_REFERENCE.lastIndex;
        continue;
      }
    }
    out += ch === ',' ? ';' : ch;
    i++;
  }
  return `of:=${out}`;
}

export async function exportOds(sheets: ExportedSheet[]): Promise<Blob> {
  const XLSX = await sheetJs();
  const workbook = XLSX.utils.book_new();
  // The writer refuses [ ] : * ? / \ and repeated names, so names are made safe as for .xlsx.
  const names = exportSheetNames(sheets.map((s) => s.name));
  // The writer turns a formula into OpenFormula its own way (commas inside texts too); each formula
  // is written as a placeholder and put in its place afterwards, written here.
  const formulas: string[] = [];
  sheets.forEach((sheet, index) => {
    const name = names[index]!;
    const inside = sheet.merges.filter(mergeInside);
    const written = new Map<ExportedCell, WrittenCell>();
    for (const c of sheet.cells) written.set(c, writtenCell(c));
    const valueOf = (c: ExportedCell): string | number => {
      const w = written.get(c)!;
      if (w.kind === 'empty') return '';
      if (w.kind === 'formula') return w.result ?? '';
      return w.value;
    };
    // A merge below the last value still needs its rows, or the writer leaves it out.
    const grid = denseGrid<string | number>(sheet, (c) => (written.get(c)!.kind === 'formula' ? 0 : valueOf(c)), inside);
    const ws = XLSX.utils.aoa_to_sheet(grid);
    for (const c of sheet.cells) {
      const w = written.get(c)!;
      if (w.kind !== 'formula' || c.row >= grid.length || c.column >= (grid[c.row]?.length ?? 0)) continue;
      const result = w.result ?? '';
      const cell = typeof result === 'number' ? { t: 'n', v: result } : { t: 's', v: result };
      (cell as { f?: string }).f = `ZZFORMULA${formulas.length}ZZ`;
      formulas.push(odsFormula(w.formula));
      ws[XLSX.utils.encode_cell({ r: c.row, c: c.column })] = cell as never;
    }
    const merges = inside.map((m) => ({ s: { r: m.r1, c: m.c1 }, e: { r: m.r2, c: m.c2 } }));
    if (merges.length) ws['!merges'] = merges;
    XLSX.utils.book_append_sheet(workbook, ws, name);
  });
  let out = XLSX.write(workbook, { bookType: 'ods', type: 'array' }) as ArrayBuffer;
  if (formulas.length) out = await placeOdsFormulas(out, formulas);
  return new Blob([out], { type: ODS_TYPE });
}

const escapeXml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/** Puts each formula where the writer left its placeholder. */
async function placeOdsFormulas(ods: ArrayBuffer, formulas: string[]): Promise<ArrayBuffer> {
  const mod = await import('jszip');
  const JSZip = ((mod as unknown as { default?: typeof mod }).default ?? mod) as unknown as typeof import('jszip');
  const zip = await JSZip.loadAsync(ods);
  const content = zip.file('content.xml');
  if (!content) return ods;
  const xml = (await content.async('string')).replace(/table:formula="of:=ZZFORMULA(\d+)ZZ"/g, (_m, n: string) => `table:formula="${escapeXml(formulas[Number(n)] ?? '')}"`);
  zip.file('content.xml', xml);
  // The type entry stays first and stored, as the format asks.
  const mimetype = zip.file('mimetype');
  if (mimetype) zip.file('mimetype', await mimetype.async('string'), { compression: 'STORE' });
  return zip.generateAsync({ type: 'arraybuffer', compression: 'DEFLATE' });
}

/** What a cell writes to .csv: a formula's computed value; a text another program would run as a formula gets an apostrophe. */
export function csvField(cell: ExportedCell): string {
  const written = writtenCell(cell);
  let text = written.kind === 'formula'
    ? (written.result === undefined ? '' : typeof written.result === 'number' ? numberText(written.result) : written.result)
    : written.kind === 'empty' ? '' : written.kind === 'number' ? cell.value : written.value;
  if (/^[=+\-@\t\r]/.test(text) && !/^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(text)) text = `'${text}`;
  return text;
}

/** The first sheet as .csv: every field quoted, quotes doubled, rows joined by CR LF. */
export function csvText(sheet: ExportedSheet): string {
  const grid = denseGrid(sheet, csvField);
  return grid.map((row) => row.map((v) => `"${v.replace(/"/g, '""')}"`).join(',')).join('\r\n');
}

export function exportCsv(sheet: ExportedSheet): Blob {
  return new Blob([csvText(sheet)], { type: CSV_TYPE });
}

/** What the chosen format loses. */
export function exportLossReport(format: 'xlsx' | 'ods' | 'csv', sheets: ExportedSheet[]): FidelityIssue[] {
  const issues: FidelityIssue[] = [];
  const styledCount = (s: ExportedSheet) => s.cells.filter((c) => c.style && Object.keys(c.style).length).length;
  const chosen = format === 'csv' ? sheets.slice(0, 1) : sheets;
  if (format === 'csv' && sheets.length > 1) issues.push({ sheet: '(workbook)', feature: 'Multiple sheets', detail: `only "${sheets[0]!.name}" was exported` });
  for (const sheet of chosen) {
    const styled = styledCount(sheet);
    if (format === 'csv') {
      if (styled) issues.push({ sheet: sheet.name, feature: 'Formatting', detail: `${count(styled, 'styled cell')} not included` });
      if (sheet.merges.length) issues.push({ sheet: sheet.name, feature: 'Merged cells', detail: `${count(sheet.merges.length, 'range')} not included` });
      const formulas = sheet.cells.filter((c) => writtenCell(c).kind === 'formula').length;
      if (formulas) issues.push({ sheet: sheet.name, feature: 'Formulas', detail: `${count(formulas, 'formula')} exported as their values` });
    }
    if (format === 'ods' && styled) issues.push({ sheet: sheet.name, feature: 'Cell formatting', detail: `${count(styled, 'styled cell')} — .ods export keeps values and merges only` });
  }
  for (const sheet of sheets) {
    if (sheet.dvRules) issues.push({ sheet: sheet.name, feature: 'Data validation', detail: count(sheet.dvRules, 'rule') });
    if (sheet.cfRules) issues.push({ sheet: sheet.name, feature: 'Conditional formatting', detail: count(sheet.cfRules, 'rule') });
    if (sheet.charts) issues.push({ sheet: sheet.name, feature: 'Charts', detail: count(sheet.charts, 'chart') });
    if (sheet.viewState) issues.push({ sheet: sheet.name, feature: 'View settings', detail: "freeze panes, sizes and filters aren't exported" });
  }
  return issues;
}

/** One report line: sheet — feature (detail). */
export function issueLine(issue: FidelityIssue): string {
  return `${issue.sheet} — ${issue.feature}${issue.detail ? ` (${issue.detail})` : ''}`;
}
