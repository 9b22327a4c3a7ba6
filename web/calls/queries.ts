import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useActiveOrganisation } from '../app/query';
import * as api from './api';
import { meetingKeys } from './keys';

function useOrg() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

export function useMeetings(extraEnabled = true) {
  const { org, enabled } = useOrg();
  return useQuery({
    queryKey: meetingKeys.all(org),
    queryFn: api.getMeetings,
    enabled: enabled && extraEnabled,
    staleTime: 60_000,
    refetchInterval: 30_000,
    retry: 2,
  });
}

/** One meeting, read while an id is given. */
export function useMeeting(id: string | null | undefined) {
  return useQuery({
    queryKey: meetingKeys.one(id ?? ''),
    queryFn: () => api.getMeeting(id!),
    enabled: !!id,
    staleTime: 10_000,
    retry: 2,
  });
}

export function useDeleteEndedMeetings() {
  const client = useQueryClient();
  const { org } = useOrg();
  return useMutation({ mutationFn: (workspaceId?: string | null) => api.deleteEndedMeetings(workspaceId), onSuccess: () => client.invalidateQueries({ queryKey: meetingKeys.all(org) }) });
}
