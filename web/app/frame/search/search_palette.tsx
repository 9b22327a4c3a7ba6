import { useEffect, useMemo, useState, type KeyboardEvent } from 'react';
import { Filter, Search, X } from 'lucide-react';
import { Dialog, DialogClose, DialogContent, DialogTitle, cn } from '@zentrova-one/ui';
import { PALETTE_TEXT as T } from './palette_texts';
import { readRecentSearches, writeRecentSearches } from './recent_searches';
import { search as serverSearch, type SearchFunction } from './search_api';
import {
  SEARCH_FILTER_LABELS,
  filterEntries,
  mergeEntries,
  serverEntry,
  withRecentSearch,
  type PaletteEntry,
  type SearchTab,
  type ServerResultKinds,
} from './search_entries';
import { useServerSearch, type SearchFilters } from './use_server_search';

export interface SearchPaletteProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  organisationId: string | null;
  localEntries: readonly PaletteEntry[];
  adminEntries?: readonly PaletteEntry[];
  workspaces?: readonly { id: string; name: string }[];
  authors?: readonly { id: string; name: string }[];
  onChoose(entry: PaletteEntry): void;
  search?: SearchFunction;
  /** Whether the member may open a view; entries leading elsewhere are not offered. */
  canOpen?: (view: string) => boolean;
  /** How the server's results of each kind are labelled and what they open, as the search sources declare. */
  serverKinds?: ServerResultKinds;
}

const NO_KINDS: ServerResultKinds = {};

/** The global search dialog: what the client holds merged with the server's full-text answers. */
export function SearchPalette(props: SearchPaletteProps) {
  const { open, onOpenChange, organisationId, localEntries, adminEntries = [], workspaces = [], authors = [], onChoose, serverKinds = NO_KINDS } = props;
  const [query, setQuery] = useState('');
  const [tab, setTab] = useState<SearchTab>('All');
  const [selected, setSelected] = useState(0);
  const [showFilters, setShowFilters] = useState(false);
  const [filters, setFilters] = useState<SearchFilters>({});
  const [recent, setRecent] = useState<string[]>([]);

  useEffect(() => {
    if (open) setRecent(readRecentSearches(organisationId));
  }, [open, organisationId]);
  useEffect(() => setSelected(0), [organisationId]);

  const { results, searching } = useServerSearch({
    open,
    organisationId,
    query,
    tab,
    filters,
    search: props.search ?? serverSearch,
  });

  const merged = useMemo(
    () => mergeEntries(localEntries, results.map((r) => serverEntry(r, serverKinds)), adminEntries),
    [localEntries, results, adminEntries, serverKinds],
  );
  const { canOpen } = props;
  const entries = useMemo(() => filterEntries(merged, query, tab, canOpen), [merged, query, tab, canOpen]);
  const current = entries[Math.min(selected, entries.length - 1)];

  const choose = (entry: PaletteEntry | undefined) => {
    if (!entry) return;
    if (query.trim()) {
      const next = withRecentSearch(recent, query);
      writeRecentSearches(organisationId, next);
      setRecent(next);
    }
    onChoose(entry);
    onOpenChange(false);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (entries.length === 0) return;
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setSelected((s) => (s + 1) % entries.length);
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected((s) => (s - 1 + entries.length) % entries.length);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      choose(current);
    }
  };

  const anyFilter = Boolean(filters.workspaceId || filters.authorId || filters.from || filters.to);
  const emptyQuery = !query.trim() && !anyFilter;

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
        <DialogContent
          aria-describedby={undefined}
          data-testid="search-palette"
          className="top-[10vh] flex max-h-[75vh] max-w-[46rem] translate-y-0 flex-col overflow-hidden rounded-xl p-0 shadow-2xl [&>button:last-child]:hidden"
          onKeyDown={onKeyDown}
        >
          <DialogTitle className="sr-only">{T.title}</DialogTitle>
          <div className="flex shrink-0 items-center gap-2 border-b border-border px-3">
            <Search aria-hidden className="size-4 shrink-0 text-text-muted" />
            <input
              autoFocus
              aria-label={T.placeholder}
              placeholder={T.placeholder}
              value={query}
              onChange={(e) => {
                setQuery(e.target.value);
                setSelected(0);
              }}
              className="h-12 min-w-0 flex-1 bg-transparent text-sm text-text outline-none placeholder:text-text-muted"
            />
            <button type="button" aria-label={T.toggleFilters} onClick={() => setShowFilters((v) => !v)} className="rounded p-1.5 text-text-muted hover:bg-border/60">
              <Filter aria-hidden className="size-4" />
            </button>
            <DialogClose aria-label={T.close} className="rounded p-1.5 text-text-muted hover:bg-border/60">
              <X aria-hidden className="size-4" />
            </DialogClose>
          </div>
          {showFilters && (
            <div className="flex shrink-0 flex-wrap items-center gap-2 border-b border-border px-3 py-2 text-xs">
              <select aria-label={T.allWorkspaces} value={filters.workspaceId ?? ''} onChange={(e) => setFilters((f) => ({ ...f, workspaceId: e.target.value }))} className="rounded border border-border bg-surface px-2 py-1">
                <option value="">{T.allWorkspaces}</option>
                {workspaces.map((w) => <option key={w.id} value={w.id}>{w.name}</option>)}
              </select>
              <select aria-label={T.anyAuthor} value={filters.authorId ?? ''} onChange={(e) => setFilters((f) => ({ ...f, authorId: e.target.value }))} className="rounded border border-border bg-surface px-2 py-1">
                <option value="">{T.anyAuthor}</option>
                {authors.map((a) => <option key={a.id} value={a.id}>{a.name}</option>)}
              </select>
              <label className="flex items-center gap-1">{T.from}<input type="date" value={filters.from ?? ''} onChange={(e) => setFilters((f) => ({ ...f, from: e.target.value }))} className="rounded border border-border bg-surface px-1" /></label>
              <label className="flex items-center gap-1">{T.to}<input type="date" value={filters.to ?? ''} onChange={(e) => setFilters((f) => ({ ...f, to: e.target.value }))} className="rounded border border-border bg-surface px-1" /></label>
              {anyFilter && <button type="button" onClick={() => setFilters({})} className="text-primary underline">{T.clearFilters}</button>}
            </div>
          )}
          <div role="tablist" className="flex shrink-0 gap-1 overflow-x-auto border-b border-border px-2 py-1.5">
            {SEARCH_FILTER_LABELS.map((label) => (
              <button
                key={label}
                type="button"
                role="tab"
                aria-selected={tab === label}
                onClick={() => { setTab(label); setSelected(0); }}
                className={cn('shrink-0 rounded-md px-2.5 py-1 text-xs', tab === label ? 'bg-primary text-primary-foreground' : 'text-text-secondary hover:bg-border/60')}
              >
                {label}
              </button>
            ))}
          </div>
          <div className="flex min-h-0 flex-1">
            <ul role="listbox" aria-label={T.title} className="min-h-48 flex-1 overflow-y-auto p-1.5">
              {emptyQuery && recent.length > 0 && tab === 'All' && (
                <li className="px-2 pt-1 pb-2">
                  <div className="mb-1 text-xs font-medium text-text-muted">{T.recent}</div>
                  <div className="flex flex-wrap gap-1">
                    {recent.map((r) => (
                      <button key={r} type="button" onClick={() => setQuery(r)} className="rounded-full border border-border px-2 py-0.5 text-xs text-text-secondary hover:bg-border/60">{r}</button>
                    ))}
                  </div>
                </li>
              )}
              {emptyQuery && recent.length === 0 && entries.length === 0 && <li className="p-6 text-center text-sm text-text-muted">{T.typeToSearch}</li>}
              {!emptyQuery && entries.length === 0 && (
                <li className="p-6 text-center text-sm text-text-muted">
                  {T.noResults}{query.trim() ? ` for "${query.trim()}"` : ''}
                </li>
              )}
              {entries.map((entry, index) => (
                <li
                  key={`${entry.sourceKey ?? entry.type}:${entry.id}`}
                  role="option"
                  aria-selected={entry === current}
                  onMouseEnter={() => setSelected(index)}
                  onClick={() => choose(entry)}
                  className={cn('flex cursor-pointer items-center gap-3 rounded-md px-2.5 py-2', entry === current && 'bg-primary/10')}
                >
                  <span className="shrink-0 rounded bg-surface px-1.5 py-0.5 text-[10px] font-medium text-text-secondary uppercase">{entry.type}</span>
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm text-text">{entry.title}</span>
                    <span className="block truncate text-xs text-text-muted">{entry.subtitle}</span>
                  </span>
                </li>
              ))}
            </ul>
            {current && (
              <aside className="hidden w-64 shrink-0 border-l border-border p-3 md:block">
                <div className="mb-1 text-xs font-medium text-text-muted">{T.preview}</div>
                <div className="text-sm font-medium text-text">{current.title}</div>
                <p className="mt-1 text-xs whitespace-pre-wrap text-text-secondary">{current.preview ?? current.subtitle}</p>
              </aside>
            )}
          </div>
          <div className="flex shrink-0 items-center justify-between gap-2 border-t border-border px-3 py-1.5 text-[11px] text-text-muted">
            <span data-testid="search-count">{T.results(entries.length)}{searching ? T.searching : ''}</span>
            <span className="hidden gap-3 sm:flex"><span>{T.hintMove}</span><span>{T.hintOpen}</span><span>{T.hintClose}</span></span>
          </div>
        </DialogContent>
    </Dialog>
  );
}
