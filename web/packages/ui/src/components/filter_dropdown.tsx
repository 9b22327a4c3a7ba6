import { Check, ChevronDown } from 'lucide-react';
import { Button } from './button';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from './dropdown_menu';

export interface FilterOption<T extends string = string> {
  value: T;
  label: string;
}

export interface FilterDropdownProps<T extends string = string> {
  label: string;
  value: T;
  options: readonly FilterOption<T>[];
  onChange: (value: T) => void;
}

/** A button with the filter's name and the chosen option; its menu ticks the chosen one. */
export function FilterDropdown<T extends string = string>({ label, value, options, onChange }: FilterDropdownProps<T>) {
  const chosen = options.find((o) => o.value === value);
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild>
        <Button variant="secondary" size="sm">
          <span className="text-text-secondary">{label}:</span>
          <span>{chosen?.label ?? value}</span>
          <ChevronDown aria-hidden />
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start">
        {options.map((o) => (
          <DropdownMenuItem key={o.value} onSelect={() => onChange(o.value)}>
            <Check aria-hidden className={o.value === value ? 'opacity-100' : 'opacity-0'} />
            {o.label}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
