import { useState, type ReactNode } from 'react';
import { X } from 'lucide-react';
import { Button, StatusBadge, cn } from '@zentrova-one/ui';
import { activityTimeline, type ActivityEntry } from '../activity';

export const DETAIL_PANEL_TEXT = { close: 'Close details' };

export interface DetailTab {
  id: string;
  label: string;
  content: ReactNode;
}

export interface DetailPanelProps {
  title: ReactNode;
  status?: string | null;
  /** The status as shown, when the page words it itself. */
  statusLabel?: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
  tabs: readonly DetailTab[];
  /** The tab shown first (the first tab by default); the panel keeps the choice while it stays open. */
  initialTab?: string;
  onClose: () => void;
  className?: string;
}

/** The panel beside a list: title, status, actions, "Close details", and tabs. */
export function DetailPanel({ title, status, statusLabel, subtitle, actions, tabs, initialTab, onClose, className }: DetailPanelProps) {
  const [chosen, setChosen] = useState(initialTab ?? tabs[0]?.id);
  const shown = tabs.find((t) => t.id === chosen) ?? tabs[0];
  return (
    <aside aria-label={typeof title === 'string' ? title : undefined} className={cn('w-full max-w-md shrink-0 rounded-lg border border-border bg-surface-elevated p-4', className)}>
      <header className="mb-3 flex items-start justify-between gap-2">
        <div className="min-w-0">
          <div className="flex flex-wrap items-center gap-2">
            <h2 className="truncate text-base font-semibold text-text">{title}</h2>
            {statusLabel ?? (status !== undefined && <StatusBadge status={status} />)}
          </div>
          {subtitle && <p className="mt-0.5 text-sm text-text-secondary">{subtitle}</p>}
        </div>
        <div className="flex items-center gap-1">
          {actions}
          <Button variant="ghost" size="icon" className="size-8" aria-label={DETAIL_PANEL_TEXT.close} onClick={onClose}>
            <X aria-hidden />
          </Button>
        </div>
      </header>
      <div role="tablist" className="mb-3 flex gap-1 overflow-x-auto border-b border-border">
        {tabs.map((t) => (
          <button
            key={t.id}
            role="tab"
            type="button"
            aria-selected={t.id === shown?.id}
            onClick={() => setChosen(t.id)}
            className={cn(
              '-mb-px border-b-2 px-3 py-1.5 text-sm whitespace-nowrap',
              t.id === shown?.id ? 'border-primary font-medium text-text' : 'border-transparent text-text-secondary hover:text-text',
            )}
          >
            {t.label}
          </button>
        ))}
      </div>
      <div role="tabpanel">{shown?.content}</div>
    </aside>
  );
}

export interface ActivityListProps {
  entries: readonly ActivityEntry[];
  /** "No activity yet.", "No activity recorded.", as the page words it. */
  emptyText: string;
  /** How a time is shown; the member's local date and time by default. */
  formatTime?: (iso: string) => string;
}

const defaultTime = (iso: string) => new Date(iso).toLocaleString([], { dateStyle: 'medium', timeStyle: 'short' });

/** A record's activity, newest first; entries without a time are left out. */
export function ActivityList({ entries, emptyText, formatTime = defaultTime }: ActivityListProps) {
  const timeline = activityTimeline(entries);
  if (timeline.length === 0) return <p className="text-sm text-text-muted">{emptyText}</p>;
  return (
    <ol className="flex flex-col gap-3">
      {timeline.map((e, i) => (
        <li key={`${e.at}-${i}`} className="flex gap-3">
          <span aria-hidden className={cn('mt-1.5 size-2 shrink-0 rounded-full', e.tone === 'error' ? 'bg-error' : e.tone === 'success' ? 'bg-success' : 'bg-primary')} />
          <div className="min-w-0">
            <p className={cn('text-sm text-text', e.tone === 'error' && 'text-error')}>{e.title}</p>
            {e.detail && <p className="text-xs text-text-secondary">{e.detail}</p>}
            <p className="text-xs text-text-muted">
              <time dateTime={e.at}>{formatTime(e.at)}</time>
            </p>
          </div>
        </li>
      ))}
    </ol>
  );
}
