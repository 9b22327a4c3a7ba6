import type { ReactNode } from 'react';
import { cn } from '@zentrova-one/ui';

/** A settings section: heading, optional intro, content on a card. */
export function SectionFrame({ title, intro, children }: { title: string; intro?: string; children: ReactNode }) {
  return (
    <section aria-label={title} className="flex flex-col gap-4">
      <div>
        <h2 className="text-lg font-semibold text-text">{title}</h2>
        {intro && <p className="mt-1 text-sm text-text-secondary">{intro}</p>}
      </div>
      <div className="flex flex-col gap-4 rounded-lg border border-border bg-surface-elevated p-5">{children}</div>
    </section>
  );
}

/** An on/off switch with its label and an optional note. */
export function Toggle(props: { label: string; note?: string; checked: boolean; disabled?: boolean; onChange(next: boolean): void }) {
  return (
    <label className={cn('flex items-start justify-between gap-4', props.disabled && 'opacity-60')}>
      <span className="flex flex-col">
        <span className="text-sm font-medium text-text">{props.label}</span>
        {props.note && <span className="text-xs text-text-secondary">{props.note}</span>}
      </span>
      <button
        type="button"
        role="switch"
        aria-checked={props.checked}
        aria-label={props.label}
        disabled={props.disabled}
        onClick={() => props.onChange(!props.checked)}
        className={cn(
          'relative mt-0.5 inline-flex h-5 w-9 shrink-0 cursor-pointer rounded-full transition-colors disabled:cursor-not-allowed',
          props.checked ? 'bg-primary' : 'bg-border',
        )}
      >
        <span className={cn('absolute top-0.5 size-4 rounded-full bg-white shadow transition-transform', props.checked ? 'translate-x-4.5' : 'translate-x-0.5')} />
      </button>
    </label>
  );
}

/** A labelled text field. */
export function Field(props: { label: string; value: string; onChange(value: string): void; type?: string; readOnly?: boolean; autoComplete?: string; inputMode?: 'numeric' | 'text' }) {
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="font-medium text-text">{props.label}</span>
      <input
        className="h-9 w-full rounded-md border border-border bg-surface-elevated px-3 text-sm text-text focus-visible:border-primary focus-visible:ring-2 focus-visible:ring-primary/30 focus-visible:outline-none read-only:bg-surface"
        type={props.type ?? 'text'}
        value={props.value}
        readOnly={props.readOnly}
        autoComplete={props.autoComplete}
        inputMode={props.inputMode}
        onChange={(e) => props.onChange(e.target.value)}
      />
    </label>
  );
}
