import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { dailyDigest } from '../app/api';
import { useActiveOrganisation } from '../app/query';
import * as api from './api';
import { dailyBriefKeys, todoKeys } from './keys';
import { readDailyBrief } from './lib/daily_brief';

function useOrg() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

export function useTodos() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: todoKeys.all(org), queryFn: api.getTodos, enabled, staleTime: 30_000, retry: 2 });
}

function useTodoMutation<V, R>(call: (v: V) => Promise<R>) {
  const client = useQueryClient();
  const { org } = useOrg();
  return useMutation({ mutationFn: call, onSuccess: () => client.invalidateQueries({ queryKey: todoKeys.all(org) }) });
}

export const useCreateTodo = () => useTodoMutation((title: string) => api.createTodo(title));
export const useUpdateTodo = () => useTodoMutation((v: { id: string; completed: boolean }) => api.updateTodo(v.id, v.completed));
export const useDeleteTodo = () => useTodoMutation((id: string) => api.deleteTodo(id));

/** The pending AI actions, read through the assistant's own hook so both share one cache entry. */
export { usePendingAIActions as usePendingAiActions } from '../app/query';

export const BRIEF_HOURS = 24;

/**
 * The daily brief of the last 24 hours, asked for once when first shown; a
 * failure stays until the member refreshes (no automatic retry).
 */
export function useDailyBrief() {
  const { org, enabled } = useOrg();
  return useQuery({
    queryKey: dailyBriefKeys.home(org, BRIEF_HOURS),
    queryFn: async () => readDailyBrief(await dailyDigest(undefined, BRIEF_HOURS)),
    enabled,
    staleTime: Infinity,
    gcTime: Infinity,
    retry: false,
    refetchOnMount: false,
    meta: { suppressErrorToast: true },
  });
}
