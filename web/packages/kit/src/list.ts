import { paginationView, LISTED_PAGE_COUNT, type PageButton } from '@zentrova-one/ui';

/**
 * The client side of a list page: the server returns whole lists, which are searched, filtered,
 * sorted and paged here. Everything is plain functions over rows, so a page recomputes its view on
 * every keystroke without touching React state beyond the inputs.
 */

export type { PageButton };

/**
 * The four page-button forms:
 * - "four-and-last": 1 to 4, then "…" and the last page when there are more than four (the kit's `Pagination`);
 * - "five-and-last": 1 to 5, then "…" and the last page when there are more than five;
 * - "all-or-four-and-last": every page when there are at most five, else 1, 2, 3, 4, "…", last;
 * - "all-or-four-and-current": every page when there are at most five, else 1 to 4, the current page
 *   when it lies beyond 4, and "…" while pages follow it;
 * - "all-or-seven": every page when there are at most seven, else 1, 2, p − 1, p, p + 1, the
 *   second-to-last and the last (those that exist, once each, in order), with "…" between two that
 *   are not neighbours;
 * - "all-or-window": every page when there are at most seven, else 1–5, "…", last near the start;
 *   1, "…", the last five near the end; otherwise 1, "…", p − 1, p, p + 1, "…", last.
 */
export type PagerForm = 'four-and-last' | 'five-and-last' | 'all-or-four-and-last' | 'all-or-four-and-current' | 'all-or-seven' | 'all-or-window';

export interface PageView<T> {
  rows: T[];
  page: number;
  pageCount: number;
  first: number;
  last: number;
  total: number;
  buttons: PageButton[];
  hasPrevious: boolean;
  hasNext: boolean;
}

function range(from: number, to: number): PageButton[] {
  const out: PageButton[] = [];
  for (let p = from; p <= to; p++) out.push({ kind: 'page', page: p });
  return out;
}

export function pagerButtons(form: PagerForm, page: number, pageCount: number): PageButton[] {
  switch (form) {
    case 'four-and-last':
      return paginationView(page, pageCount, 1).buttons;
    case 'five-and-last':
      return pageCount > 5 ? [...range(1, 5), { kind: 'gap' }, { kind: 'page', page: pageCount }] : range(1, pageCount);
    case 'all-or-four-and-last':
      return pageCount > 5 ? [...range(1, LISTED_PAGE_COUNT), { kind: 'gap' }, { kind: 'page', page: pageCount }] : range(1, pageCount);
    case 'all-or-four-and-current': {
      if (pageCount <= 5) return range(1, pageCount);
      const buttons = range(1, LISTED_PAGE_COUNT);
      if (page > LISTED_PAGE_COUNT) buttons.push({ kind: 'page', page });
      if (page < pageCount) buttons.push({ kind: 'gap' });
      return buttons;
    }
    case 'all-or-seven': {
      if (pageCount <= 7) return range(1, pageCount);
      const pages = [...new Set([1, 2, page - 1, page, page + 1, pageCount - 1, pageCount])].filter((p) => p >= 1 && p <= pageCount).sort((a, b) => a - b);
      const buttons: PageButton[] = [];
      pages.forEach((p, i) => {
        if (i > 0 && p - pages[i - 1]! > 1) buttons.push({ kind: 'gap' });
        buttons.push({ kind: 'page', page: p });
      });
      return buttons;
    }
    case 'all-or-window': {
      if (pageCount <= 7) return range(1, pageCount);
      const gap: PageButton = { kind: 'gap' };
      const first: PageButton = { kind: 'page', page: 1 };
      const last: PageButton = { kind: 'page', page: pageCount };
      if (page <= 4) return [...range(1, 5), gap, last];
      if (page > pageCount - 4) return [first, gap, ...range(pageCount - 4, pageCount)];
      return [first, gap, ...range(page - 1, page + 1), gap, last];
    }
  }
}

/** One page of rows. A page beyond the last (the list shrank under it) shows the last page. */
export function pageOf<T>(rows: readonly T[], page: number, perPage: number, form: PagerForm = 'four-and-last'): PageView<T> {
  const view = paginationView(page, rows.length, perPage);
  const size = Math.max(1, Math.floor(perPage) || 1);
  return {
    rows: rows.slice((view.page - 1) * size, view.page * size),
    page: view.page,
    pageCount: view.pageCount,
    first: view.first,
    last: view.last,
    total: rows.length,
    buttons: pagerButtons(form, view.page, view.pageCount),
    hasPrevious: view.hasPrevious,
    hasNext: view.hasNext,
  };
}

/** Folds a text for matching: lower case, accents kept, blanks trimmed. */
export function fold(text: unknown): string {
  return text === null || text === undefined ? '' : String(text).toLowerCase();
}

/**
 * Rows whose fields contain the query (case-insensitive). An empty or blank query keeps every row.
 * `fields` gives the texts a row is searched by.
 */
export function searchRows<T>(rows: readonly T[], query: string, fields: (row: T) => ReadonlyArray<unknown>): T[] {
  const q = fold(query).trim();
  if (!q) return rows.slice();
  return rows.filter((row) => fields(row).some((f) => fold(f).includes(q)));
}

const haystackCache = new WeakMap<readonly unknown[], Map<string, string[]>>();

/**
 * `searchRows` with the searched texts folded once per list (`searchId` names the set of fields):
 * each keystroke then only looks for the query in prepared texts. Fields are kept apart, so a query
 * never matches across two of them.
 */
export function searchRowsOnce<T>(rows: readonly T[], searchId: string, query: string, fields: (row: T) => ReadonlyArray<unknown>): T[] {
  const q = fold(query).trim();
  if (!q) return rows.slice();
  let byId = haystackCache.get(rows);
  if (!byId) {
    byId = new Map();
    haystackCache.set(rows, byId);
  }
  let haystacks = byId.get(searchId);
  if (!haystacks) {
    haystacks = rows.map((row) => fields(row).map(fold).join('\u0000'));
    byId.set(searchId, haystacks);
  }
  const found: T[] = [];
  for (let i = 0; i < rows.length; i++) if (haystacks[i]!.includes(q)) found.push(rows[i]!);
  return found;
}

/** A filter that is off while its value is "all" (or empty). */
export function whenChosen<T, V>(value: V | 'all' | '' | null | undefined, test: (row: T, value: V) => boolean): ((row: T) => boolean) | null {
  if (value === 'all' || value === '' || value === null || value === undefined) return null;
  return (row) => test(row, value as V);
}

/** Rows that pass every filter given (nulls are filters that are off). */
export function filterRows<T>(rows: readonly T[], filters: ReadonlyArray<((row: T) => boolean) | null | undefined>): T[] {
  const active = filters.filter((f): f is (row: T) => boolean => typeof f === 'function');
  if (active.length === 0) return rows.slice();
  return rows.filter((row) => active.every((f) => f(row)));
}

export type SortValue = string | number | null | undefined;

const collator = new Intl.Collator(undefined, { sensitivity: 'base', numeric: true });

/** Compares two sort values: missing values last whatever the direction; texts by the locale's collation. */
export function compareValues(a: SortValue, b: SortValue, direction: 'asc' | 'desc' = 'asc'): number {
  const aMissing = a === null || a === undefined || a === '';
  const bMissing = b === null || b === undefined || b === '';
  if (aMissing || bMissing) return aMissing === bMissing ? 0 : aMissing ? 1 : -1;
  const order = typeof a === 'number' && typeof b === 'number' ? a - b : collator.compare(String(a), String(b));
  return direction === 'asc' ? order : -order;
}

/**
 * A stable sort by one key (rows with equal keys keep their order). Keys are read once per row, so
 * sorting 10,000 rows calls `key` 10,000 times, not once per comparison.
 */
export function sortRows<T>(rows: readonly T[], key: (row: T) => SortValue, direction: 'asc' | 'desc' = 'asc'): T[] {
  const keyed = rows.map((row, index) => ({ row, index, value: key(row) }));
  keyed.sort((x, y) => compareValues(x.value, y.value, direction) || x.index - y.index);
  return keyed.map((k) => k.row);
}

const sortCache = new WeakMap<readonly unknown[], Map<string, unknown[]>>();

/**
 * `sortRows`, remembered per list and sort: a page sorts its rows once when the data or the chosen
 * order changes, and each keystroke only searches and filters the sorted rows (filtering keeps the
 * order). `sortId` names the order ("name", "createdAt"); the list is the server's answer, whose
 * identity changes when it is read again.
 */
export function sortRowsOnce<T>(rows: readonly T[], sortId: string, key: (row: T) => SortValue, direction: 'asc' | 'desc' = 'asc'): T[] {
  let byOrder = sortCache.get(rows);
  if (!byOrder) {
    byOrder = new Map();
    sortCache.set(rows, byOrder);
  }
  const id = `${direction}:${sortId}`;
  let sorted = byOrder.get(id) as T[] | undefined;
  if (!sorted) {
    sorted = sortRows(rows, key, direction);
    byOrder.set(id, sorted);
  }
  return sorted;
}

/** Newest first by an ISO time (texts of one form compare as times); rows without one go last. */
export function newestFirst<T>(rows: readonly T[], timeOf: (row: T) => string | null | undefined): T[] {
  return sortRows(rows, (row) => {
    const t = timeOf(row);
    const ms = t ? Date.parse(t) : NaN;
    return Number.isNaN(ms) ? null : ms;
  }, 'desc');
}

/**
 * The first `keep` entries by value, largest first, with the rest summed as one `otherLabel` entry
 * when that sum is above 0.
 */
export function topWithOther<T extends { label: string; value: number }>(entries: readonly T[], keep: number, otherLabel: string): Array<{ label: string; value: number }> {
  const sorted = [...entries].sort((a, b) => b.value - a.value);
  const kept = sorted.slice(0, keep).map((e) => ({ label: e.label, value: e.value }));
  const rest = sorted.slice(keep).reduce((sum, e) => sum + e.value, 0);
  return rest > 0 ? [...kept, { label: otherLabel, value: rest }] : kept;
}

/** Sums values per group label, in first-seen order. */
export function sumBy<T>(rows: readonly T[], labelOf: (row: T) => string, valueOf: (row: T) => number = () => 1): Array<{ label: string; value: number }> {
  const sums = new Map<string, number>();
  for (const row of rows) {
    const v = valueOf(row);
    if (!Number.isFinite(v)) continue;
    const label = labelOf(row);
    sums.set(label, (sums.get(label) ?? 0) + v);
  }
  return [...sums].map(([label, value]) => ({ label, value }));
}
