// Form rows of the people screens: a labelled text, number, date or select field, and a box.
import { useId, type ReactNode } from 'react';
import { Input, cn } from '@zentrova-one/ui';

export function Field({ label, note, children, className }: { label: ReactNode; note?: ReactNode; children: (id: string) => ReactNode; className?: string }) {
  const id = useId();
  return (
    <div className={cn('flex flex-col gap-1', className)}>
      <label htmlFor={id} className="text-sm font-medium text-text">
        {label}
      </label>
      {children(id)}
      {note && <p className="text-xs text-text-muted">{note}</p>}
    </div>
  );
}

export function TextField(props: { label: ReactNode; value: string; onChange: (v: string) => void; type?: string; placeholder?: string; note?: ReactNode; step?: string; className?: string; disabled?: boolean }) {
  return (
    <Field label={props.label} note={props.note} className={props.className}>
      {(id) => (
        <Input id={id} type={props.type ?? 'text'} step={props.step} value={props.value} placeholder={props.placeholder} disabled={props.disabled} onChange={(e) => props.onChange(e.target.value)} />
      )}
    </Field>
  );
}

export interface Choice {
  value: string;
  label: string;
}

export const selectClass = 'h-9 w-full rounded-md border border-border bg-surface-elevated px-2 text-sm text-text disabled:opacity-50';

export function SelectField(props: { label: ReactNode; value: string; onChange: (v: string) => void; choices: readonly Choice[]; note?: ReactNode; disabled?: boolean; className?: string }) {
  return (
    <Field label={props.label} note={props.note} className={props.className}>
      {(id) => (
        <select id={id} className={selectClass} value={props.value} disabled={props.disabled} onChange={(e) => props.onChange(e.target.value)}>
          {props.choices.map((c) => (
            <option key={c.value} value={c.value}>
              {c.label}
            </option>
          ))}
        </select>
      )}
    </Field>
  );
}

export function CheckField({ label, checked, onChange, note }: { label: ReactNode; checked: boolean; onChange: (v: boolean) => void; note?: ReactNode }) {
  const id = useId();
  return (
    <div className="flex items-center gap-2">
      <input id={id} type="checkbox" className="size-4" checked={checked} onChange={(e) => onChange(e.target.checked)} />
      <label htmlFor={id} className="text-sm text-text">
        {label} {note && <span className="text-text-muted">{note}</span>}
      </label>
    </div>
  );
}

/** "full_time" as "Full time"; "prefer_not_to_say" as "Prefer not to say". */
export const sentence = (code: string | null | undefined): string => {
  if (!code) return '';
  const spaced = code.replace(/_/g, ' ');
  return spaced[0]!.toUpperCase() + spaced.slice(1);
};

export const fullNameOf = (p: { firstName?: string | null; lastName?: string | null } | null | undefined): string =>
  `${p?.firstName ?? ''} ${p?.lastName ?? ''}`.trim();
