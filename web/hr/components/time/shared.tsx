import type { ReactNode } from 'react';
import { useEffect, useState } from 'react';

/** The current instant, renewed every `everyMs` (every second by default). */
export function useNow(everyMs = 1000): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const id = window.setInterval(() => setNow(Date.now()), everyMs);
    return () => window.clearInterval(id);
  }, [everyMs]);
  return now;
}

/** A bordered section with a title row. */
export function Section({ title, actions, children, testId }: { title: ReactNode; actions?: ReactNode; children: ReactNode; testId?: string }) {
  return (
    <section className="rounded-lg border border-border bg-surface-elevated p-4" data-testid={testId}>
      <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
        <h2 className="text-sm font-semibold">{title}</h2>
        {actions}
      </div>
      {children}
    </section>
  );
}

/** A labelled native select. */
export function Choice<T extends string>({ label, value, options, onChange, hideLabel }: { label: string; value: T; options: ReadonlyArray<readonly [T, string]>; onChange: (v: T) => void; hideLabel?: boolean }) {
  return (
    <label className="flex items-center gap-2 text-sm">
      <span className={hideLabel ? 'sr-only' : 'text-text-secondary'}>{label}</span>
      <select className="h-8 rounded-md border border-border bg-surface px-2 text-sm" value={value} onChange={(e) => onChange(e.target.value as T)} aria-label={label}>
        {options.map(([v, text]) => (
          <option key={v} value={v}>
            {text}
          </option>
        ))}
      </select>
    </label>
  );
}

/** A labelled form field. */
export function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="text-text-secondary">{label}</span>
      {children}
    </label>
  );
}

export const inputClass = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
