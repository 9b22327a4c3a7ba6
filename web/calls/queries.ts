import { useMutation, useQuery, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { useActiveOrganisation } from '../app/query';
import * as api from './api';
import { availabilityKeys, calendarKeys, meetingKeys } from './keys';

function useOrg() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

function useInvalidate() {
  const client = useQueryClient();
  return (...keys: QueryKey[]) => Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey }))).then(() => undefined);
}

/** The organisation's meetings, kept fresh every 30 s. */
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

export function useCalendarEvents(range: api.CalendarRange = {}) {
  const { org, enabled } = useOrg();
  const from = range.from ?? null;
  const to = range.to ?? null;
  return useQuery({
    queryKey: calendarKeys.range(org, from, to),
    queryFn: () => api.getCalendarEvents({ from, to }),
    enabled,
    staleTime: 60_000,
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

/** When the invitees are busy; read while a query is given. */
export function useMeetingAvailability(query: api.AvailabilityQuery | null | undefined) {
  const { org, enabled } = useOrg();
  return useQuery({
    queryKey: availabilityKeys.query(org, query?.userIds ?? [], query?.from ?? null, query?.to ?? null),
    queryFn: () => api.getMeetingAvailability(query!),
    enabled: enabled && !!query,
    staleTime: 30_000,
    retry: 1,
  });
}

export function useCreateMeeting() {
  const invalidate = useInvalidate();
  const { org } = useOrg();
  return useMutation({ mutationFn: api.createMeeting, onSuccess: () => invalidate(meetingKeys.all(org), calendarKeys.all()) });
}

export function useStartMeeting() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: api.startMeeting,
    onSuccess: (_meeting, id) => invalidate(meetingKeys.lists(), meetingKeys.one(id), calendarKeys.all()),
  });
}

/** Ends a meeting; the lists refresh even when ending fails, since someone else may have ended it meanwhile. */
export function useEndMeeting() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: api.endMeeting,
    onSettled: (_result, _error, id) => invalidate(meetingKeys.lists(), meetingKeys.one(id), calendarKeys.all()),
  });
}

export function useCreateVoiceRoom() {
  const invalidate = useInvalidate();
  const { org } = useOrg();
  return useMutation({ mutationFn: api.createVoiceRoom, onSuccess: () => invalidate(meetingKeys.all(org)) });
}

export function useDeleteEndedMeetings() {
  const invalidate = useInvalidate();
  const { org } = useOrg();
  return useMutation({
    mutationFn: (workspaceId?: string | null) => api.deleteEndedMeetings(workspaceId),
    onSuccess: () => invalidate(meetingKeys.all(org)),
  });
}

export function useSendMeetingGuestInvites() {
  return useMutation({ mutationFn: ({ id, emails }: { id: string; emails: readonly string[] }) => api.sendMeetingGuestInvites(id, emails) });
}
