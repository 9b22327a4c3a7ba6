import { apiRequest, withQuery } from '../../api';
import type { SearchResult } from './search_entries';

export interface SearchOptions {
  types?: readonly string[];
  workspaceId?: string;
  authorId?: string;
  from?: string;
  to?: string;
}

/** Full-text search across the organisation (GET /search). */
export function search(query: string, options: SearchOptions = {}): Promise<SearchResult[]> {
  return apiRequest<SearchResult[]>(
    withQuery('/search', {
      q: query,
      type: options.types && options.types.length > 0 ? options.types : undefined,
      workspaceId: options.workspaceId,
      authorId: options.authorId,
      from: options.from,
      to: options.to,
    }),
  );
}

export type SearchFunction = typeof search;
