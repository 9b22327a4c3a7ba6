/** How many page numbers are listed before the gap and the last page. */
export const LISTED_PAGE_COUNT = 4;

export type PageButton = { kind: 'page'; page: number } | { kind: 'gap' };

export interface PaginationView {
  pageCount: number;
  /** The page shown, held within 1..pageCount. */
  page: number;
  first: number;
  last: number;
  buttons: PageButton[];
  hasPrevious: boolean;
  hasNext: boolean;
}

/**
 * The numbers of a paged list. A page beyond the end (the list shrank under it) is treated as
 * the last page, so the range never reads backwards.
 */
export function paginationView(page: number, total: number, perPage: number): PaginationView {
  const size = Math.max(1, Math.floor(perPage) || 1);
  const count = Math.max(0, Math.floor(total) || 0);
  const pageCount = Math.max(1, Math.ceil(count / size));
  const current = Math.min(pageCount, Math.max(1, Math.floor(page) || 1));
  const first = count === 0 ? 0 : (current - 1) * size + 1;
  const last = Math.min(count, current * size);
  const buttons: PageButton[] = [];
  for (let p = 1; p <= Math.min(LISTED_PAGE_COUNT, pageCount); p++) buttons.push({ kind: 'page', page: p });
  if (pageCount > LISTED_PAGE_COUNT) buttons.push({ kind: 'gap' }, { kind: 'page', page: pageCount });
  return { pageCount, page: current, first, last, buttons, hasPrevious: current > 1, hasNext: current < pageCount };
}
