import { apiRequest } from '../api_request';
import { withQuery } from '../api_path';
import type { AiAnswer, DailyBrief, SearchResult } from '../records';

export interface SearchFilters {
  types?: string[];
  workspaceId?: string;
  authorId?: string;
  from?: string;
  to?: string;
}

export const search = (q: string, filters: SearchFilters = {}) =>
  apiRequest<SearchResult[]>(
    withQuery('/search', { q, type: filters.types, workspaceId: filters.workspaceId, authorId: filters.authorId, from: filters.from, to: filters.to }),
  );
export const askAI = (question: string, workspaceId?: string, resourceTypes?: string[]) =>
  apiRequest<AiAnswer>('/ai/ask', { method: 'POST', body: { question, workspaceId, resourceTypes } });
export const dailyDigest = (workspaceId: string | undefined, hours: number) =>
  apiRequest<DailyBrief>('/ai/daily-digest', { method: 'POST', body: { workspaceId, hours } });
