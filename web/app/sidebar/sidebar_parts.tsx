import { useState, type ReactNode } from 'react';
import { ChevronDown } from 'lucide-react';
import { Badge, cn } from '@zentrova-one/ui';

/** The pieces the workspace sidebar is built of: collapsible sections, link rows, empty lines. */

export function Section({ title, children }: { title: string; children: ReactNode }) {
  const [open, setOpen] = useState(true);
  return (
    <section className="mt-3">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((v) => !v)}
        className="flex w-full items-center gap-1 px-2 py-1 text-[11px] font-semibold tracking-wide text-text-muted uppercase"
      >
        <ChevronDown aria-hidden className={cn('size-3 transition-transform', !open && '-rotate-90')} />
        {title}
      </button>
      {open && <ul className="flex flex-col gap-0.5">{children}</ul>}
    </section>
  );
}

export interface RowProps {
  label: string;
  icon: ReactNode;
  active?: boolean;
  badge?: number;
  /** A second line under the label. */
  subtext?: string;
  /** A tag after the label ("Client"). */
  tag?: ReactNode;
  onClick(): void;
  testId?: string;
}

export function Row({ label, icon, active, badge, subtext, tag, onClick, testId }: RowProps) {
  return (
    <li>
      <button
        type="button"
        data-testid={testId}
        onClick={onClick}
        aria-current={active ? 'page' : undefined}
        className={cn(
          'flex w-full items-center gap-2 rounded-md px-2.5 py-1.5 text-left text-sm',
          active ? 'bg-primary/12 font-medium text-primary' : 'text-text-secondary hover:bg-border/50 hover:text-text',
        )}
      >
        {icon}
        {subtext === undefined ? (
          <span className="min-w-0 flex-1 truncate">{label}</span>
        ) : (
          <span className="min-w-0 flex-1">
            <span className="block truncate">{label}</span>
            <span className="block truncate text-xs text-text-muted">{subtext}</span>
          </span>
        )}
        {tag}
        {badge ? <Badge>{badge}</Badge> : null}
      </button>
    </li>
  );
}

export function Empty({ text }: { text: string }) {
  return <li className="px-3 py-1 text-xs text-text-muted">{text}</li>;
}

