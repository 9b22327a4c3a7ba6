import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useActiveOrganisationKey } from './use_active_organisation';
import * as api from './ai_action_calls';

export const AI_ACTIONS_REFRESH_MS = 10_000;
export const aiKeys = { pending: () => ['ai-pending-actions'] as const };

/** The organisation's pending AI actions, refetched every 10 s. */
export function usePendingAIActions() {
  const org = useActiveOrganisationKey();
  return useQuery({
    queryKey: aiKeys.pending(),
    queryFn: () => api.getPendingAIActions(),
    enabled: org !== 'none',
    refetchInterval: AI_ACTIONS_REFRESH_MS,
  });
}

function useSettle<T>(call: (input: T) => Promise<void>) {
  const client = useQueryClient();
  return useMutation({ mutationFn: call, onSettled: () => client.invalidateQueries({ queryKey: aiKeys.pending() }) });
}

export const useConfirmAIAction = () => useSettle((input: { id: string; edits?: Record<string, unknown> }) => api.confirmAIAction(input.id, input.edits));
export const useDeclineAIAction = () => useSettle((id: string) => api.declineAIAction(id));
