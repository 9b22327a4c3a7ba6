import { useMemo, useState } from 'react';
import { Check, Search } from 'lucide-react';
import { Badge, cn } from '@zentrova-one/ui';
import { filterMemberOptions, type MemberOption } from './member_option';

export const MEMBER_PICKER_TEXT = {
  search: 'Search members',
  list: 'Organisation members',
  empty: 'No organisation members available.',
  noMatch: 'No members match.',
  loading: 'Loading members…',
  external: 'External',
  selected: (n: number) => `${n} selected`,
};
const T = MEMBER_PICKER_TEXT;

export interface MemberPickerProps {
  options: readonly MemberOption[];
  selected: readonly string[];
  onChange(selected: string[]): void;
  loading?: boolean;
  label?: string;
}

/** A searchable list of organisation members to tick; shared by the create dialogs and messaging. */
export function MemberPicker({ options, selected, onChange, loading = false, label = T.search }: MemberPickerProps) {
  const [query, setQuery] = useState('');
  const shown = useMemo(() => filterMemberOptions(options, query), [options, query]);
  const chosen = new Set(selected);
  const toggle = (userId: string) =>
    onChange(chosen.has(userId) ? selected.filter((id) => id !== userId) : [...selected, userId]);

  return (
    <div data-testid="member-picker" className="flex flex-col gap-2">
      <label className="flex items-center gap-2 rounded-md border border-border bg-surface px-2">
        <Search aria-hidden className="size-4 text-text-muted" />
        <input
          aria-label={label}
          placeholder={label}
          value={query}
          onChange={(e) => setQuery(e.target.value)}
          className="h-9 min-w-0 flex-1 bg-transparent text-sm text-text outline-none placeholder:text-text-muted"
        />
        {selected.length > 0 && <span className="text-xs text-text-muted">{T.selected(selected.length)}</span>}
      </label>
      <ul role="listbox" aria-multiselectable aria-label={T.list} className="max-h-56 overflow-y-auto rounded-md border border-border">
        {loading && options.length === 0 && <li className="p-3 text-sm text-text-muted">{T.loading}</li>}
        {!loading && options.length === 0 && <li className="p-3 text-sm text-text-muted">{T.empty}</li>}
        {options.length > 0 && shown.length === 0 && <li className="p-3 text-sm text-text-muted">{T.noMatch}</li>}
        {shown.map((o) => {
          const on = chosen.has(o.userId);
          return (
            <li key={o.userId} role="option" aria-selected={on}>
              <button
                type="button"
                onClick={() => toggle(o.userId)}
                className={cn('flex w-full items-center gap-2.5 px-3 py-2 text-left hover:bg-border/40', on && 'bg-primary/8')}
              >
                <span className={cn('flex size-4 shrink-0 items-center justify-center rounded border', on ? 'border-primary bg-primary text-primary-foreground' : 'border-border')}>
                  {on && <Check aria-hidden className="size-3" />}
                </span>
                <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-border text-xs font-semibold text-text">
                  {o.name.charAt(0).toUpperCase()}
                </span>
                <span className="min-w-0 flex-1">
                  <span className="block truncate text-sm text-text">{o.name}</span>
                  <span className="block truncate text-xs text-text-muted">{o.roleName}</span>
                </span>
                {o.external && <Badge variant="warning">{T.external}</Badge>}
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
