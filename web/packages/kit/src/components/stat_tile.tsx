import type { ReactNode } from 'react';
import { ArrowDown, ArrowUp } from 'lucide-react';
import { cn } from '@zentrova-one/ui';
import type { PeriodChange } from '../change';

export interface StatTileProps {
  label: string;
  value: ReactNode;
  /** The change against the previous period (see `periodChange`); nothing shown when null. */
  change?: PeriodChange | null;
  /** "vs last quarter" by default. */
  changeNote?: string;
  /** A badge or note beside the value ("+3 this month", "within 30 days"). */
  note?: ReactNode;
  icon?: ReactNode;
}

/** A figure with its label and, when known, its change against the previous period. */
export function StatTile({ label, value, change, changeNote = 'vs last quarter', note, icon }: StatTileProps) {
  return (
    <div className="flex flex-col gap-1 rounded-lg border border-border bg-surface-elevated p-4" role="group" aria-label={label}>
      <div className="flex items-center justify-between gap-2 text-sm text-text-secondary">
        <span>{label}</span>
        {icon}
      </div>
      <div className="flex items-baseline gap-2">
        <span className="text-2xl font-semibold text-text">{value}</span>
        {note && <span className="text-xs text-text-secondary">{note}</span>}
      </div>
      {change && (
        <p className="flex items-center gap-1 text-xs">
          <span className={cn('flex items-center gap-0.5 font-medium', change.tone === 'success' ? 'text-success' : 'text-error')} data-direction={change.direction}>
            {change.direction === 'up' ? <ArrowUp aria-hidden className="size-3" /> : <ArrowDown aria-hidden className="size-3" />}
            {change.text}
          </span>
          {change.percent !== null && <span className="text-text-muted">{changeNote}</span>}
        </p>
      )}
    </div>
  );
}
