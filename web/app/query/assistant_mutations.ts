import { useMutation } from '@tanstack/react-query';
import { assistantCalls as calls } from '../api';

/** Search, questions to the assistant and the daily brief: asked on demand, nothing cached. */
export function useSearch() {
  return useMutation({ mutationFn: (v: { query: string; filters?: calls.SearchFilters }) => calls.search(v.query, v.filters) });
}

export function useAskAI() {
  return useMutation({
    mutationFn: (v: { question: string; workspaceId?: string; resourceTypes?: string[] }) =>
      calls.askAI(v.question, v.workspaceId, v.resourceTypes),
  });
}

export function useDailyDigest() {
  return useMutation({ mutationFn: (v: { workspaceId?: string; hours: number }) => calls.dailyDigest(v.workspaceId, v.hours) });
}
