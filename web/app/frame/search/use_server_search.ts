import { useEffect, useRef, useState } from 'react';
import { LOCAL_ONLY_TABS, serverTypesOf, type SearchResult, type SearchTab } from './search_entries';
import type { SearchFunction, SearchOptions } from './search_api';

export const SEARCH_DEBOUNCE_MS = 300;

export interface SearchFilters {
  workspaceId?: string;
  authorId?: string;
  /** yyyy-mm-dd */
  from?: string;
  /** yyyy-mm-dd */
  to?: string;
}

export interface ServerSearchInput {
  open: boolean;
  organisationId: string | null;
  query: string;
  tab: SearchTab;
  filters: SearchFilters;
  search: SearchFunction;
}

const hasFilter = (f: SearchFilters) => Boolean(f.workspaceId || f.authorId || f.from || f.to);

function optionsOf(tab: SearchTab, f: SearchFilters): SearchOptions {
  return {
    types: serverTypesOf(tab),
    workspaceId: f.workspaceId || undefined,
    authorId: f.authorId || undefined,
    from: f.from ? new Date(`${f.from}T00:00:00`).toISOString() : undefined,
    to: f.to ? new Date(`${f.to}T23:59:59`).toISOString() : undefined,
  };
}

/**
 * The server's answer to the palette's query, 300 ms after the last change.
 * Every change raises a sequence number; an answer is applied only while its
 * number is still the latest, so a slow early answer never replaces a later one.
 */
export function useServerSearch({ open, organisationId, query, tab, filters, search }: ServerSearchInput) {
  const [results, setResults] = useState<SearchResult[]>([]);
  const [searching, setSearching] = useState(false);
  const sequence = useRef(0);
  const { workspaceId, authorId, from, to } = filters;

  useEffect(() => {
    const mine = ++sequence.current;
    const trimmed = query.trim();
    const current = { workspaceId, authorId, from, to };
    if (!open || (!trimmed && !hasFilter(current)) || LOCAL_ONLY_TABS.includes(tab)) {
      setResults([]);
      setSearching(false);
      return;
    }
    setSearching(true);
    const timer = setTimeout(() => {
      search(trimmed, optionsOf(tab, current)).then(
        (answer) => {
          if (sequence.current !== mine) return;
          setResults(Array.isArray(answer) ? answer : []);
          setSearching(false);
        },
        () => {
          if (sequence.current !== mine) return;
          setResults([]);
          setSearching(false);
        },
      );
    }, SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [open, organisationId, query, tab, workspaceId, authorId, from, to, search]);

  return { results, searching };
}
