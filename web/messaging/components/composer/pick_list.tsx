/** The list that opens above the box for mentions and slash commands; keys stay in the text area. */
import type { ReactNode } from 'react';
import { cn } from '@zentrova-one/ui';

export interface PickListProps<T> {
  label: string;
  heading?: string;
  rows: readonly T[];
  highlight: number;
  rowKey(row: T): string;
  renderRow(row: T): ReactNode;
  onTake(row: T): void;
}

export function PickList<T>({ label, heading, rows, highlight, rowKey, renderRow, onTake }: PickListProps<T>) {
  return (
    <div className="absolute bottom-full left-0 z-20 mb-1 w-72 rounded-md border border-border bg-surface-elevated p-1 shadow-lg">
      {heading && <p className="px-2 py-1 text-xs font-semibold text-text-muted">{heading}</p>}
      <ul role="listbox" aria-label={label}>
        {rows.map((row, index) => (
          <li
            key={rowKey(row)}
            role="option"
            aria-selected={index === highlight}
            // Keep the text area focused: a mouse-down on a row must not blur it.
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => onTake(row)}
            className={cn(
              'flex cursor-pointer items-center gap-2 rounded px-2 py-1.5 text-sm text-text',
              index === highlight && 'bg-primary/10',
            )}
          >
            {renderRow(row)}
          </li>
        ))}
      </ul>
    </div>
  );
}

/** The first two letters of a name in upper case, as a badge. */
export function MemberBadge({ name }: { name: string }) {
  return (
    <span className="flex size-6 items-center justify-center rounded-full bg-mention/15 text-[10px] font-semibold text-mention">
      {name.slice(0, 2).toUpperCase()}
    </span>
  );
}
