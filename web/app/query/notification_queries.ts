import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { notificationCalls as calls } from '../api';
import { useActiveOrganisation } from './use_active_organisation';
import { notificationKeys } from './query_keys';

/** Unread totals by resource type ("other" when a notification names none). */
export interface NotificationCounts {
  total: number;
  counts: Record<string, number>;
}

export function countUnread(items: ReadonlyArray<{ resourceType?: string | null; readAt?: string | null; read?: boolean }>): NotificationCounts {
  const counts: Record<string, number> = {};
  let total = 0;
  for (const item of items) {
    if (item.readAt || item.read === true) continue;
    const type = item.resourceType || 'other';
    counts[type] = (counts[type] ?? 0) + 1;
    total++;
  }
  return { total, counts };
}

function useOrganisation() {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', enabled: id !== null };
}

export function useNotifications(unreadOnly = false) {
  const { org, enabled } = useOrganisation();
  return useQuery({
    queryKey: notificationKeys.list(org, unreadOnly),
    queryFn: () => calls.getNotifications(unreadOnly, 50),
    enabled,
    staleTime: 10_000,
    retry: 2,
  });
}

export function useNotificationPreference(eventType: string) {
  const { org, enabled } = useOrganisation();
  return useQuery({
    queryKey: notificationKeys.preference(org, eventType),
    queryFn: () => calls.getNotificationPreference(eventType),
    enabled,
  });
}

export function useUnreadCount() {
  const { org, enabled } = useOrganisation();
  return useQuery({
    queryKey: notificationKeys.unreadCount(org),
    queryFn: calls.getUnreadCount,
    enabled,
    refetchInterval: 30_000,
    retry: 2,
  });
}

export function useNotificationCounts() {
  const { org, enabled } = useOrganisation();
  return useQuery({
    queryKey: notificationKeys.counts(org),
    queryFn: async () => countUnread((await calls.getNotifications(true, 1000)) ?? []),
    enabled,
  });
}

export function useSetNotificationPreference(eventType: string) {
  const client = useQueryClient();
  const { org } = useOrganisation();
  return useMutation({
    mutationFn: (body: unknown) => calls.setNotificationPreference(eventType, body),
    onSuccess: () => client.invalidateQueries({ queryKey: notificationKeys.preference(org, eventType) }),
  });
}

function useReadChange<V>(call: (v: V) => Promise<void>) {
  const client = useQueryClient();
  const { org } = useOrganisation();
  return useMutation({
    mutationFn: call,
    onSuccess: () =>
      Promise.all([
        client.invalidateQueries({ queryKey: notificationKeys.all(org) }),
        client.invalidateQueries({ queryKey: notificationKeys.unreadCount(org) }),
        client.invalidateQueries({ queryKey: notificationKeys.counts(org) }),
      ]),
  });
}

export const useMarkNotificationRead = () => useReadChange((id: string) => calls.markNotificationRead(id));
export const useMarkAllNotificationsRead = () => useReadChange((_: void) => calls.markAllNotificationsRead());
