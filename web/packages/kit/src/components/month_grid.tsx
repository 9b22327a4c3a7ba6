import type { ReactNode } from 'react';
import { cn } from '@zentrova-one/ui';
import { addDays, calendarDate, daysInMonth, weekday, type CalendarDate } from '../dates';

export const MONTH_GRID_TEXT = {
  weekdays: ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'] as const,
  more: (n: number) => `+${n} more`,
};

/** The cells of a month from Sunday: blanks (null) before the 1st for its weekday, then every day. */
export function monthCells(year: number, month: number): Array<CalendarDate | null> {
  const first = calendarDate(year, month, 1);
  const cells: Array<CalendarDate | null> = Array.from({ length: weekday(first) }, () => null);
  for (let d = 0; d < daysInMonth(year, month); d++) cells.push(addDays(first, d));
  return cells;
}

export interface MonthGridItem {
  id: string;
  title: string;
}

export interface MonthGridProps {
  year: number;
  /** 1–12. */
  month: number;
  /** Items per calendar date. */
  itemsByDate: ReadonlyMap<CalendarDate, readonly MonthGridItem[]>;
  /** Today's date, marked in the grid (the caller picks the zone). */
  today?: CalendarDate;
  /** At most this many titles per day, then "+<n> more". */
  maxItems?: number;
  onDayClick?: (date: CalendarDate) => void;
  renderItem?: (item: MonthGridItem) => ReactNode;
  label: string;
}

/** A month as a Sunday-first grid with the items of each day. */
export function MonthGrid({ year, month, itemsByDate, today, maxItems = 3, onDayClick, renderItem, label }: MonthGridProps) {
  const cells = monthCells(year, month);
  return (
    <div role="grid" aria-label={label} className="grid grid-cols-7 gap-px overflow-hidden rounded-lg border border-border bg-border">
      {MONTH_GRID_TEXT.weekdays.map((d) => (
        <div key={d} role="columnheader" className="bg-surface px-2 py-1 text-center text-xs font-medium text-text-secondary">
          {d}
        </div>
      ))}
      {cells.map((date, i) => {
        if (!date) return <div key={`blank-${i}`} role="gridcell" aria-hidden className="min-h-20 bg-surface/60" data-blank />;
        const items = itemsByDate.get(date) ?? [];
        const isToday = date === today;
        return (
          <div
            key={date}
            role="gridcell"
            aria-label={date}
            aria-current={isToday ? 'date' : undefined}
            onClick={onDayClick ? () => onDayClick(date) : undefined}
            className={cn('flex min-h-20 flex-col gap-0.5 bg-surface-elevated p-1 text-xs', onDayClick && 'cursor-pointer hover:bg-surface')}
          >
            <span className={cn('self-end rounded-full px-1.5 text-text-secondary', isToday && 'bg-primary text-white')}>{Number(date.slice(8))}</span>
            {items.slice(0, maxItems).map((it) => (
              <span key={it.id} className="truncate rounded bg-primary/10 px-1 text-text">
                {renderItem ? renderItem(it) : it.title}
              </span>
            ))}
            {items.length > maxItems && <span className="text-text-muted">{MONTH_GRID_TEXT.more(items.length - maxItems)}</span>}
          </div>
        );
      })}
      {Array.from({ length: (7 - (cells.length % 7)) % 7 }, (_, i) => (
        <div key={`after-${i}`} aria-hidden className="min-h-20 bg-surface/60" />
      ))}
    </div>
  );
}
