import { useMemo, useState, type ReactNode } from 'react';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { Button, ErrorState, ListSkeleton, PAGE_SIZE_OPTIONS, PAGINATION_TEXT, cn } from '@zentrova-one/ui';
import { pageOf, type PageView, type PagerForm } from '../list';

export const LIST_PAGE_TEXT = {
  previous: PAGINATION_TEXT.previous,
  next: PAGINATION_TEXT.next,
  gap: PAGINATION_TEXT.gap,
  navigation: PAGINATION_TEXT.navigation,
  perPage: (n: number) => `${n} / page`,
  selected: (n: number) => `${n} selected`,
  clear: 'Clear',
  selectAll: 'Select all rows on this page',
  selectRow: 'Select row',
};

/** The line under a table: "Showing 1 to 10 of 95 entries", "Showing 1–10 of 95", or the caller's own. */
export type SummaryForm = 'entries' | 'dash' | ((first: number, last: number, total: number) => string);

export function summaryText(form: SummaryForm, first: number, last: number, total: number): string {
  if (typeof form === 'function') return form(first, last, total);
  return form === 'entries' ? PAGINATION_TEXT.summary(first, last, total) : `Showing ${first}–${last} of ${total}`;
}

/**
 * Page and page size of a list. Whenever `resetKey` changes (a search, a filter, a tab), the list
 * shows page 1 again; a page beyond the last shows the last.
 */
export function useListPage<T>(
  rows: readonly T[],
  options: { perPage?: number; onPerPage?: (perPage: number) => void; resetKey?: unknown; form?: PagerForm } = {},
) {
  const [ownPerPage, setPerPageState] = useState(options.perPage ?? PAGE_SIZE_OPTIONS[0]);
  // With `onPerPage` the caller holds the page size (a toolbar of its own shows it).
  const perPage = options.onPerPage ? (options.perPage ?? PAGE_SIZE_OPTIONS[0]) : ownPerPage;
  // A new page size, like a new search, starts again at page 1.
  const resetKey = JSON.stringify([options.resetKey ?? null, perPage]);
  const [state, setState] = useState({ page: 1, key: resetKey });
  const page = state.key === resetKey ? state.page : 1;
  const view = useMemo(() => pageOf(rows, page, perPage, options.form), [rows, page, perPage, options.form]);
  return {
    view,
    page: view.page,
    perPage,
    setPage: (next: number) => setState({ page: next, key: resetKey }),
    setPerPage: (next: number) => {
      setPerPageState(next);
      options.onPerPage?.(next);
      setState({ page: 1, key: resetKey });
    },
  };
}

export interface PagerProps {
  view: Pick<PageView<unknown>, 'page' | 'first' | 'last' | 'total' | 'buttons' | 'hasPrevious' | 'hasNext'>;
  onPage: (page: number) => void;
  summary?: SummaryForm;
  /** Page-size choices; without `onPerPage` no selector is shown. */
  perPage?: number;
  perPageOptions?: readonly number[];
  onPerPage?: (perPage: number) => void;
  perPageLabel?: (n: number) => string;
}

/** The footer of a paged list: the summary, an optional page-size selector and the page buttons. */
export function Pager({ view, onPage, summary = 'entries', perPage, perPageOptions = PAGE_SIZE_OPTIONS, onPerPage, perPageLabel = LIST_PAGE_TEXT.perPage }: PagerProps) {
  return (
    <nav aria-label={LIST_PAGE_TEXT.navigation} className="mt-3 flex flex-wrap items-center justify-between gap-3">
      <p className="text-sm text-text-secondary">{summaryText(summary, view.first, view.last, view.total)}</p>
      <div className="flex items-center gap-1">
        {onPerPage && perPage !== undefined && (
          <select
            aria-label="Rows per page"
            value={perPage}
            onChange={(e) => onPerPage(Number(e.target.value))}
            className="mr-2 h-8 rounded-md border border-border bg-surface px-2 text-sm text-text"
          >
            {perPageOptions.map((n) => (
              <option key={n} value={n}>
                {perPageLabel(n)}
              </option>
            ))}
          </select>
        )}
        <Button variant="ghost" size="icon" className="size-8" aria-label={LIST_PAGE_TEXT.previous} disabled={!view.hasPrevious} onClick={() => onPage(view.page - 1)}>
          <ChevronLeft aria-hidden />
        </Button>
        {view.buttons.map((b, i) =>
          b.kind === 'gap' ? (
            <span key={`gap-${i}`} className="px-1 text-sm text-text-muted">
              {LIST_PAGE_TEXT.gap}
            </span>
          ) : (
            <Button
              key={b.page}
              variant={b.page === view.page ? 'default' : 'ghost'}
              size="sm"
              className="min-w-8 px-2"
              aria-current={b.page === view.page ? 'page' : undefined}
              onClick={() => onPage(b.page)}
            >
              {b.page}
            </Button>
          ),
        )}
        <Button variant="ghost" size="icon" className="size-8" aria-label={LIST_PAGE_TEXT.next} disabled={!view.hasNext} onClick={() => onPage(view.page + 1)}>
          <ChevronRight aria-hidden />
        </Button>
      </div>
    </nav>
  );
}

export interface ListColumn<T> {
  key: string;
  header: ReactNode;
  cell: (row: T) => ReactNode;
  className?: string;
}

export interface ListSelection {
  selected: ReadonlySet<string>;
  onChange: (next: Set<string>) => void;
  selectAllLabel?: string;
  selectRowLabel?: string;
  /** Bulk actions shown beside the count while rows are selected. */
  actions?: ReactNode;
}

export interface ListPageProps<T> {
  /** The rows after search, filters and sorting. */
  rows: readonly T[];
  columns: readonly ListColumn<T>[];
  rowKey: (row: T) => string;
  /** The table's name for assistive technology ("Expense Claims"). */
  label: string;
  pager?: PagerForm;
  summary?: SummaryForm;
  /**
   * The page size: the first one, fixed unless `perPageOptions` are given (the pager then offers
   * them); held by the caller when `onPerPage` is given (for the kit's `TableToolbar` above the table).
   */
  perPage?: number;
  onPerPage?: (perPage: number) => void;
  perPageOptions?: readonly number[];
  perPageLabel?: (n: number) => string;
  /** A change of this value (search, filters, tab) returns to page 1. */
  resetKey?: unknown;
  /** Filters and search above the table. */
  toolbar?: ReactNode;
  /** Shown instead of the table when `rows` is empty. */
  empty: ReactNode;
  loading?: boolean;
  error?: { message?: string; onRetry: () => void } | null;
  onRowClick?: (row: T) => void;
  activeKey?: string | null;
  selection?: ListSelection;
  /** Beside the table: the detail panel of the open row. */
  aside?: ReactNode;
  /**
   * For rows the server has already paged: the table shows every row given and this footer (the
   * server's page and its buttons) replaces the kit's pager.
   */
  footer?: ReactNode;
}

/**
 * A list page's table: toolbar, selectable rows, a detail panel beside it, and the pager in one of the
 * four forms. Rows arrive already searched, filtered and sorted (see `searchRows`, `filterRows`,
 * `sortRows`); the page only pages them.
 */
export function ListPage<T>(props: ListPageProps<T>) {
  const { rows, columns, rowKey, label, pager = 'four-and-last', summary = 'entries', perPageOptions, perPageLabel, resetKey, toolbar, empty, loading, error, onRowClick, activeKey, selection, aside, footer } = props;
  const list = useListPage(rows, { perPage: props.perPage, onPerPage: props.onPerPage, resetKey, form: pager });
  const shown = footer === undefined ? list.view.rows : rows;
  const pageKeys = shown.map(rowKey);
  const allOnPage = selection !== undefined && pageKeys.length > 0 && pageKeys.every((k) => selection.selected.has(k));

  const toggleAll = () => {
    if (!selection) return;
    const next = new Set(selection.selected);
    for (const k of pageKeys) {
      if (allOnPage) next.delete(k);
      else next.add(k);
    }
    selection.onChange(next);
  };
  const toggleOne = (key: string) => {
    if (!selection) return;
    const next = new Set(selection.selected);
    if (next.has(key)) next.delete(key);
    else next.add(key);
    selection.onChange(next);
  };

  let body: ReactNode;
  if (loading) body = <ListSkeleton rows={5} />;
  else if (error) body = <ErrorState message={error.message} onRetry={error.onRetry} />;
  else if (rows.length === 0) body = empty;
  else
    body = (
      <>
        <div className="overflow-x-auto rounded-lg border border-border">
          <table aria-label={label} className="w-full text-left text-sm">
            <thead className="bg-surface text-xs text-text-secondary uppercase">
              <tr>
                {selection && (
                  <th scope="col" className="w-10 px-3 py-2">
                    <input type="checkbox" aria-label={selection.selectAllLabel ?? LIST_PAGE_TEXT.selectAll} checked={allOnPage} onChange={toggleAll} />
                  </th>
                )}
                {columns.map((c) => (
                  <th key={c.key} scope="col" className={cn('px-3 py-2 font-medium', c.className)}>
                    {c.header}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {shown.map((row) => {
                const key = rowKey(row);
                return (
                  <tr
                    key={key}
                    data-active={activeKey === key || undefined}
                    onClick={onRowClick ? () => onRowClick(row) : undefined}
                    className={cn('border-t border-border', onRowClick && 'cursor-pointer hover:bg-surface', activeKey === key && 'bg-primary/5')}
                  >
                    {selection && (
                      <td className="px-3 py-2" onClick={(e) => e.stopPropagation()}>
                        <input type="checkbox" aria-label={selection.selectRowLabel ?? LIST_PAGE_TEXT.selectRow} checked={selection.selected.has(key)} onChange={() => toggleOne(key)} />
                      </td>
                    )}
                    {columns.map((c) => (
                      <td key={c.key} className={cn('px-3 py-2 text-text', c.className)}>
                        {c.cell(row)}
                      </td>
                    ))}
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
        {footer !== undefined ? footer : <Pager
          view={list.view}
          onPage={list.setPage}
          summary={summary}
          perPage={list.perPage}
          perPageOptions={perPageOptions}
          onPerPage={perPageOptions && !props.onPerPage ? list.setPerPage : undefined}
          perPageLabel={perPageLabel}
        />}
      </>
    );

  return (
    <div className="flex gap-4">
      <div className="min-w-0 flex-1">
        {toolbar}
        {selection && selection.selected.size > 0 && (
          <div className="mb-2 flex items-center gap-3 text-sm text-text-secondary" role="status">
            <span>{LIST_PAGE_TEXT.selected(selection.selected.size)}</span>
            {selection.actions}
            <Button size="sm" variant="ghost" onClick={() => selection.onChange(new Set())}>
              {LIST_PAGE_TEXT.clear}
            </Button>
          </div>
        )}
        {body}
      </div>
      {aside}
    </div>
  );
}
