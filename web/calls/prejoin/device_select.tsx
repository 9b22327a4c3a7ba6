import { useEffect, useRef, useState, type ReactNode } from 'react';
import { ChevronDown } from 'lucide-react';

export interface DeviceOption {
  id: string;
  label: string;
}

export interface DeviceSelectProps {
  icon: ReactNode;
  label: string;
  options: readonly DeviceOption[];
  onChange(id: string): void;
  ariaLabel: string;
}

/** A button with the chosen device that opens the list; disabled with one choice or none. */
export function DeviceSelect({ icon, label, options, onChange, ariaLabel }: DeviceSelectProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const close = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', close);
    return () => document.removeEventListener('mousedown', close);
  }, [open]);
  return (
    <div ref={root} className="relative">
      <button
        type="button"
        aria-label={ariaLabel}
        aria-haspopup="listbox"
        aria-expanded={open}
        disabled={options.length <= 1}
        onClick={() => setOpen((o) => !o)}
        className="flex w-full items-center gap-2 rounded-md border border-border bg-surface px-3 py-2 text-left text-sm disabled:opacity-70"
      >
        <span className="text-text-secondary">{icon}</span>
        <span className="min-w-0 flex-1 truncate">{label}</span>
        <ChevronDown aria-hidden className="size-4 text-text-secondary" />
      </button>
      {open && (
        <ul role="listbox" className="absolute z-20 mt-1 max-h-56 w-full overflow-auto rounded-md border border-border bg-surface py-1 shadow-lg">
          {options.map((option) => (
            <li key={option.id}>
              <button
                type="button"
                role="option"
                aria-selected={option.label === label}
                onClick={() => {
                  onChange(option.id);
                  setOpen(false);
                }}
                className="w-full px-3 py-1.5 text-left text-sm hover:bg-primary/10"
              >
                {option.label}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
