import { buildCsv, type CsvValue } from '@zentrova-one/kit';

/** The rules of the console's shared table: search, the three-step sort, hidden columns and the CSV export. */

export type CellValue = string | number | null | undefined;

export interface AdminColumn<T> {
  id: string;
  header: string;
  /** The value sorted and exported; by default the row's field named by the id. */
  value?: (row: T) => CellValue;
  unsortable?: boolean;
  /** A column of buttons: shown, never exported. */
  noExport?: boolean;
  className?: string;
}

export type SortState = { column: string; direction: 'asc' | 'desc' } | null;

export function cellValue<T>(column: AdminColumn<T>, row: T): CellValue {
  if (column.value) return column.value(row);
  const field = (row as Record<string, unknown>)[column.id];
  return typeof field === 'string' || typeof field === 'number' ? field : field === null || field === undefined ? field : String(field);
}

/** none → ascending → descending → none; another column starts ascending. */
export function nextSort(current: SortState, column: string): SortState {
  if (!current || current.column !== column) return { column, direction: 'asc' };
  return current.direction === 'asc' ? { column, direction: 'desc' } : null;
}

const collator = new Intl.Collator(undefined, { numeric: false, sensitivity: 'base' });

/** Two numbers compare numerically; anything else as text in locale order, missing values as empty text. */
export function compareValues(a: CellValue, b: CellValue): number {
  if (typeof a === 'number' && typeof b === 'number') return a - b;
  return collator.compare(a === null || a === undefined ? '' : String(a), b === null || b === undefined ? '' : String(b));
}

/** A new array; without a sort (or with an unknown column) the rows keep their arrival order. Ties keep it too. */
export function sortRows<T>(rows: readonly T[], columns: readonly AdminColumn<T>[], sort: SortState): T[] {
  const column = sort && columns.find((c) => c.id === sort.column && !c.unsortable);
  if (!column) return [...rows];
  const sign = sort.direction === 'asc' ? 1 : -1;
  return rows
    .map((row, index) => ({ row, index, value: cellValue(column, row) }))
    .sort((x, y) => sign * compareValues(x.value, y.value) || x.index - y.index)
    .map((x) => x.row);
}

/** The rows whose search text holds the trimmed, lower-cased query; all rows without a query or a search text. */
export function searchRows<T>(rows: readonly T[], query: string, searchText?: (row: T) => string): T[] {
  const q = query.trim().toLowerCase();
  if (!q || !searchText) return [...rows];
  return rows.filter((row) => searchText(row).toLowerCase().includes(q));
}

/**
 * The CSV of the visible columns over every given row: a field holding a double quote, a comma or a
 * line break is quoted with inner quotes doubled; missing values are empty. Texts that a spreadsheet
 * would run as a formula (=, +, -, @) get a leading apostrophe: names, subjects and file names come
 * from outside.
 */
export function tableCsv<T>(columns: readonly AdminColumn<T>[], rows: readonly T[], hidden: ReadonlySet<string> = new Set()): string {
  const shown = columns.filter((c) => !hidden.has(c.id) && !c.noExport);
  return buildCsv(
    shown.map((c) => c.header),
    rows.map((row) => shown.map((c) => cellValue(c, row) as CsvValue)),
    { quoteWhenNeeded: true, guardFormulas: true },
  );
}
