import { ChevronLeft, ChevronRight } from 'lucide-react';
import { cn } from '../cn';
import { Button } from './button';
import { paginationView } from './pagination_math';

export const PAGINATION_TEXT = {
  previous: 'Previous page',
  next: 'Next page',
  gap: '…',
  navigation: 'Pagination',
  summary: (first: number, last: number, total: number) => `Showing ${first} to ${last} of ${total} entries`,
};

export interface PaginationProps {
  /** The current page, from 1. */
  page: number;
  total: number;
  perPage: number;
  onPage: (page: number) => void;
}

/** "Showing … entries" and the page buttons below a table. */
export function Pagination({ page, total, perPage, onPage }: PaginationProps) {
  const view = paginationView(page, total, perPage);
  return (
    <nav aria-label={PAGINATION_TEXT.navigation} className="mt-3 flex flex-wrap items-center justify-between gap-3">
      <p className="text-sm text-text-secondary">{PAGINATION_TEXT.summary(view.first, view.last, Math.max(0, total))}</p>
      <div className="flex items-center gap-1">
        <Button
          variant="ghost"
          size="icon"
          className="size-8"
          aria-label={PAGINATION_TEXT.previous}
          disabled={!view.hasPrevious}
          onClick={() => onPage(view.page - 1)}
        >
          <ChevronLeft aria-hidden />
        </Button>
        {view.buttons.map((b, i) =>
          b.kind === 'gap' ? (
            <span key={`gap-${i}`} className="px-1 text-sm text-text-muted">
              {PAGINATION_TEXT.gap}
            </span>
          ) : (
            <Button
              key={b.page}
              variant={b.page === view.page ? 'default' : 'ghost'}
              size="sm"
              className={cn('min-w-8 px-2')}
              aria-current={b.page === view.page ? 'page' : undefined}
              onClick={() => onPage(b.page)}
            >
              {b.page}
            </Button>
          ),
        )}
        <Button
          variant="ghost"
          size="icon"
          className="size-8"
          aria-label={PAGINATION_TEXT.next}
          disabled={!view.hasNext}
          onClick={() => onPage(view.page + 1)}
        >
          <ChevronRight aria-hidden />
        </Button>
      </div>
    </nav>
  );
}
