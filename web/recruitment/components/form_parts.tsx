/** Small form pieces the recruitment dialogs share: a labelled field, a native select, chips, a segmented choice. */
import { useId, useState, type ReactNode } from 'react';
import { X } from 'lucide-react';
import { Button, cn, Input } from '@zentrova-one/ui';
import { addChip } from '../lib/job_form';

export function Field({ label, error, hint, required, children, id }: { label: string; error?: string; hint?: string; required?: boolean; children: (id: string) => ReactNode; id?: string }) {
  const own = useId();
  const fieldId = id ?? own;
  return (
    <div className="flex flex-col gap-1">
      <label htmlFor={fieldId} className="text-sm font-medium text-text">
        {label}
        {required ? <span className="text-error"> *</span> : null}
      </label>
      {children(fieldId)}
      {hint && !error ? <p className="text-xs text-text-secondary">{hint}</p> : null}
      {error ? <p className="text-xs text-error" role="alert">{error}</p> : null}
    </div>
  );
}

export const selectClass = 'h-9 rounded-md border border-border bg-surface px-2 text-sm text-text';
export const textareaClass = 'min-h-20 rounded-md border border-border bg-surface px-3 py-2 text-sm text-text';

export function Segmented({ label, options, value, onChange }: { label: string; options: readonly string[]; value: string; onChange: (v: string) => void }) {
  return (
    <div role="radiogroup" aria-label={label} className="flex flex-wrap gap-1">
      {options.map((o) => (
        <button
          key={o}
          type="button"
          role="radio"
          aria-checked={value === o}
          onClick={() => onChange(o)}
          className={cn('rounded-md border px-3 py-1.5 text-sm', value === o ? 'border-primary bg-primary/10 text-primary' : 'border-border text-text-secondary')}
        >
          {o}
        </button>
      ))}
    </div>
  );
}

/** A list of chips with a text input: Enter or "," adds, Backspace in an empty input removes the last; up to 8 suggestions. */
export function ChipInput({ label, chips, onChange, suggestions = [] }: { label: string; chips: string[]; onChange: (next: string[]) => void; suggestions?: readonly string[] }) {
  const [text, setText] = useState('');
  const offered = suggestions.filter((s) => !chips.some((c) => c.toLowerCase() === s.toLowerCase()) && s.toLowerCase().includes(text.trim().toLowerCase())).slice(0, 8);
  return (
    <div className="flex flex-col gap-1">
      <span className="text-sm font-medium text-text">{label}</span>
      <div className="flex flex-wrap items-center gap-1 rounded-md border border-border p-1.5">
        {chips.map((c) => (
          <span key={c} className="flex items-center gap-1 rounded bg-primary/10 px-2 py-0.5 text-xs text-primary">
            {c}
            <button type="button" aria-label={`Remove ${c}`} onClick={() => onChange(chips.filter((x) => x !== c))}>
              <X className="size-3" aria-hidden />
            </button>
          </span>
        ))}
        <input
          aria-label={label}
          value={text}
          onChange={(e) => setText(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' || e.key === ',') {
              e.preventDefault();
              onChange(addChip(chips, text));
              setText('');
            } else if (e.key === 'Backspace' && !text && chips.length) onChange(chips.slice(0, -1));
          }}
          className="min-w-24 flex-1 bg-transparent px-1 text-sm text-text outline-none"
        />
      </div>
      {offered.length ? (
        <div className="flex flex-wrap gap-1">
          {offered.map((s) => (
            <Button key={s} type="button" size="sm" variant="ghost" className="h-6 px-2 text-xs" onClick={() => onChange(addChip(chips, s))}>
              + {s}
            </Button>
          ))}
        </div>
      ) : null}
    </div>
  );
}

export { Input };
