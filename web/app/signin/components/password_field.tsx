import { useId } from 'react';
import { Eye, EyeOff } from 'lucide-react';
import { Input } from '@zentrova-one/ui';

export interface PasswordFieldProps {
  label: string;
  value: string;
  onChange(value: string): void;
  shown: boolean;
  onToggle(): void;
  showLabel: string;
  hideLabel: string;
  autoComplete?: string;
  autoFocus?: boolean;
}

/** A password field with its show/hide button. */
export function PasswordField(p: PasswordFieldProps) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-sm font-medium text-text">
        {p.label}
      </label>
      <div className="relative">
        <Input
          id={id}
          type={p.shown ? 'text' : 'password'}
          value={p.value}
          autoComplete={p.autoComplete}
          autoFocus={p.autoFocus}
          onChange={(e) => p.onChange(e.target.value)}
          className="h-10 pr-10"
        />
        <button
          type="button"
          aria-label={p.shown ? p.hideLabel : p.showLabel}
          title={p.shown ? p.hideLabel : p.showLabel}
          onClick={p.onToggle}
          className="absolute top-1/2 right-2 -translate-y-1/2 cursor-pointer rounded p-1 text-text-muted hover:text-text"
        >
          {p.shown ? <EyeOff aria-hidden className="size-4" /> : <Eye aria-hidden className="size-4" />}
        </button>
      </div>
    </div>
  );
}

export interface TextFieldProps {
  label: string;
  value: string;
  onChange(value: string): void;
  type?: string;
  placeholder?: string;
  autoComplete?: string;
  autoFocus?: boolean;
  inputMode?: 'numeric' | 'text' | 'email';
  maxLength?: number;
  className?: string;
}

/** A labelled one-line field. */
export function TextField(p: TextFieldProps) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-sm font-medium text-text">
        {p.label}
      </label>
      <Input
        id={id}
        type={p.type ?? 'text'}
        value={p.value}
        placeholder={p.placeholder}
        autoComplete={p.autoComplete}
        autoFocus={p.autoFocus}
        inputMode={p.inputMode}
        maxLength={p.maxLength}
        onChange={(e) => p.onChange(e.target.value)}
        className={p.className ?? 'h-10'}
      />
    </div>
  );
}
