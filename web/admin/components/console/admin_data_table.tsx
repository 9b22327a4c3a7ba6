// The console's shared table over the kit's list page: search, the three-step sort, page sizes, column choice and the CSV export.
import { useMemo, useState, type ReactNode } from 'react';
import { ArrowDown, ArrowUp, ChevronDown, Columns3, Download } from 'lucide-react';
import { Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, EmptyState, Input } from '@zentrova-one/ui';
import { ListPage, csvBlob, type ListColumn } from '@zentrova-one/kit';
import { saveBlobToDisk } from '../../../app/files';
import { cellValue, nextSort, searchRows, sortRows, tableCsv, type AdminColumn, type SortState } from '../../lib/admin_table';

export const ADMIN_TABLE_TEXT = {
  search: 'Search',
  rows: ' rows',
  columns: 'Columns',
  export: ' Export',
  failed: 'Couldn\u2019t load this data.',
  empty: 'Nothing here yet',
};

export const PAGE_SIZES = [10, 25, 50, 100] as const;

export interface AdminTableColumn<T> extends AdminColumn<T> {
  /** The cell; by default the value as text, or "—". */
  render?: (row: T) => ReactNode;
}

export interface AdminDataTableProps<T> {
  columns: readonly AdminTableColumn<T>[];
  rows: readonly T[];
  rowKey: (row: T) => string;
  label: string;
  loading?: boolean;
  error?: boolean;
  retry?: () => void;
  searchable?: boolean;
  searchPlaceholder?: string;
  searchText?: (row: T) => string;
  toolbar?: ReactNode;
  exportName?: string;
  emptyTitle?: string;
  emptyDescription?: string;
  pageSize?: number;
}

const shownValue = (value: ReturnType<typeof cellValue>) => (value === null || value === undefined || value === '' ? '—' : String(value));

export function AdminDataTable<T>(props: AdminDataTableProps<T>) {
  const { columns, rows, rowKey, label, searchText, exportName } = props;
  const [query, setQuery] = useState('');
  const [sort, setSort] = useState<SortState>(null);
  const [perPage, setPerPage] = useState(props.pageSize ?? PAGE_SIZES[0]);
  const [hidden, setHidden] = useState<ReadonlySet<string>>(new Set());

  const view = useMemo(() => sortRows(searchRows(rows, query, searchText), columns, sort), [rows, query, searchText, columns, sort]);
  const shown = columns.filter((c) => !hidden.has(c.id));
  const listColumns: ListColumn<T>[] = shown.map((c) => ({
    key: c.id,
    className: c.className,
    header: c.unsortable ? (
      c.header
    ) : (
      <button type="button" className="inline-flex items-center gap-1" onClick={() => setSort((s) => nextSort(s, c.id))}>
        {c.header}
        {sort?.column === c.id && (sort.direction === 'asc' ? <ArrowUp className="h-3 w-3" aria-label="ascending" /> : <ArrowDown className="h-3 w-3" aria-label="descending" />)}
      </button>
    ),
    cell: (row) => (c.render ? c.render(row) : shownValue(cellValue(c, row))),
  }));

  const toggle = (id: string) =>
    setHidden((h) => {
      const next = new Set(h);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  const exportCsv = () => {
    if (exportName) void saveBlobToDisk(csvBlob(tableCsv(columns, view, hidden), 'text/csv'), `${exportName}.csv`);
  };

  const toolbar = (
    <div className="mb-3 flex flex-wrap items-center gap-2">
      {props.searchable !== false && (
        <Input
          aria-label={props.searchPlaceholder ?? ADMIN_TABLE_TEXT.search}
          placeholder={props.searchPlaceholder ?? ADMIN_TABLE_TEXT.search}
          value={query}
          onChange={(e) => setQuery(e.target.value)}
          className="max-w-xs"
        />
      )}
      {props.toolbar}
      <div className="ml-auto flex gap-2">
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="secondary" size="sm">
              {`${perPage}${ADMIN_TABLE_TEXT.rows}`}
              <ChevronDown className="h-3 w-3" aria-hidden />
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {PAGE_SIZES.map((size) => (
              <DropdownMenuItem key={size} onSelect={() => setPerPage(size)}>{`${size}${ADMIN_TABLE_TEXT.rows}`}</DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="secondary" size="sm">
              <Columns3 className="h-4 w-4" aria-hidden />
              {ADMIN_TABLE_TEXT.columns}
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="end">
            {columns.map((c) => (
              <DropdownMenuItem key={c.id} onSelect={(e) => { e.preventDefault(); toggle(c.id); }}>
                <input type="checkbox" readOnly checked={!hidden.has(c.id)} aria-hidden className="mr-2" />
                {c.header}
              </DropdownMenuItem>
            ))}
          </DropdownMenuContent>
        </DropdownMenu>
        {exportName && (
          <Button variant="secondary" size="sm" disabled={view.length === 0} onClick={exportCsv}>
            <Download className="h-4 w-4" aria-hidden />
            {ADMIN_TABLE_TEXT.export}
          </Button>
        )}
      </div>
    </div>
  );

  return (
    <ListPage
      rows={view}
      columns={listColumns}
      rowKey={rowKey}
      label={label}
      perPage={perPage}
      onPerPage={setPerPage}
      resetKey={`${query}|${perPage}`}
      loading={props.loading}
      error={props.error ? { message: ADMIN_TABLE_TEXT.failed, onRetry: () => props.retry?.() } : null}
      toolbar={toolbar}
      empty={<EmptyState title={props.emptyTitle ?? ADMIN_TABLE_TEXT.empty} description={props.emptyDescription} />}
    />
  );
}
