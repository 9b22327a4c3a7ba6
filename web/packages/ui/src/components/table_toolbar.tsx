import { ChevronDown, Search } from 'lucide-react';
import { PAGE_SIZE_OPTIONS } from '../format/options';
import { Button } from './button';
import { Input } from './input';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from './dropdown_menu';

export const TABLE_TOOLBAR_TEXT = {
  rowsPerPage: 'Row Per Page',
  entries: 'Entries',
  search: 'Search',
};

export interface TableToolbarProps {
  query: string;
  onQuery: (query: string) => void;
  perPage?: number;
  /** Without it the page size is shown but cannot be changed. */
  onPerPage?: (perPage: number) => void;
}

/** Page size and search above a table. */
export function TableToolbar({ query, onQuery, perPage = PAGE_SIZE_OPTIONS[0], onPerPage }: TableToolbarProps) {
  return (
    <div className="mb-3 flex flex-wrap items-center justify-between gap-3">
      <div className="flex items-center gap-2 text-sm text-text-secondary">
        <span>{TABLE_TOOLBAR_TEXT.rowsPerPage}</span>
        {onPerPage ? (
          <DropdownMenu>
            <DropdownMenuTrigger asChild>
              <Button variant="secondary" size="sm" aria-label={TABLE_TOOLBAR_TEXT.rowsPerPage}>
                {perPage}
                <ChevronDown aria-hidden />
              </Button>
            </DropdownMenuTrigger>
            <DropdownMenuContent align="start" className="min-w-20">
              {PAGE_SIZE_OPTIONS.map((size) => (
                <DropdownMenuItem key={size} onSelect={() => onPerPage(size)}>
                  {size}
                </DropdownMenuItem>
              ))}
            </DropdownMenuContent>
          </DropdownMenu>
        ) : (
          <span className="rounded-md border border-border px-2 py-1 text-text">{perPage}</span>
        )}
        <span>{TABLE_TOOLBAR_TEXT.entries}</span>
      </div>
      <div className="relative w-full max-w-64">
        <Search aria-hidden className="pointer-events-none absolute top-1/2 left-2.5 size-4 -translate-y-1/2 text-text-muted" />
        <Input
          type="search"
          aria-label={TABLE_TOOLBAR_TEXT.search}
          placeholder={TABLE_TOOLBAR_TEXT.search}
          value={query}
          onChange={(e) => onQuery(e.target.value)}
          className="pl-8"
        />
      </div>
    </div>
  );
}
