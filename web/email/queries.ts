// The e-mail hooks: reads with their refresh rules, and the changes with their optimistic steps.
import { useInfiniteQuery, useMutation, useQuery, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { emailApi } from './api';
import { EMAIL_REFRESH_MS, emailKeys } from './keys';
import { toggleStar, type BulkAction } from './lib/bulk';
import { applyBulkToCache, restoreSnapshot, type Pages } from './lib/cache';
import type { ThreadPage } from './types';

export { applyBulkToCache, restoreSnapshot } from './lib/cache';

export const THREAD_PAGE_SIZE = 50;

export const useMailboxes = () => useQuery({ queryKey: emailKeys.mailboxes(), queryFn: emailApi.mailboxes, refetchInterval: EMAIL_REFRESH_MS.mailboxes });
export const useUnreadMap = () => useQuery({ queryKey: emailKeys.unread(), queryFn: emailApi.unread, refetchInterval: EMAIL_REFRESH_MS.unread });

export const useLabels = (mailboxId: string | undefined) =>
  useQuery({ queryKey: emailKeys.labels(mailboxId ?? ''), queryFn: () => emailApi.labels(mailboxId), enabled: Boolean(mailboxId) });

export const useDrafts = (mailboxId: string | undefined) =>
  useQuery({ queryKey: emailKeys.drafts(mailboxId ?? ''), queryFn: () => emailApi.drafts(mailboxId), enabled: Boolean(mailboxId) });

export const useTemplates = (mailboxId: string | undefined) =>
  useQuery({ queryKey: emailKeys.templates(mailboxId ?? ''), queryFn: () => emailApi.templates(mailboxId), enabled: Boolean(mailboxId) });

/** The pages of one list: a folder or a label page by page, or one page of search results. */
export function useThreadPages(mailboxId: string, folder: string, labelId: string | null, search: string) {
  return useInfiniteQuery({
    queryKey: emailKeys.threads(mailboxId, folder, labelId, search),
    queryFn: ({ pageParam }) => (search
      ? emailApi.search(search, mailboxId)
      : emailApi.threads({ mailboxId, folder, labelId, take: THREAD_PAGE_SIZE, cursor: pageParam })),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last: ThreadPage) => (search ? undefined : last.nextCursor),
    refetchInterval: EMAIL_REFRESH_MS.threadPages,
  });
}

export const useDraftRows = (folder: string, mailboxId: string, enabled: boolean) =>
  useQuery({
    queryKey: emailKeys.draftRows(folder, mailboxId),
    queryFn: () => (folder === 'scheduled' ? emailApi.scheduledDrafts(mailboxId) : emailApi.drafts(mailboxId)),
    enabled,
  });

export const useThread = (threadId: string) =>
  useQuery({ queryKey: emailKeys.thread(threadId), queryFn: () => emailApi.thread(threadId), refetchInterval: EMAIL_REFRESH_MS.openThread });

/** Marks each distinct set of unread messages read once (the query never goes stale). */
export function useMarkRead(threadId: string, unreadIds: readonly string[]) {
  const client = useQueryClient();
  return useQuery({
    queryKey: emailKeys.markRead(threadId, unreadIds),
    queryFn: async () => {
      await emailApi.bulk({ action: 'read', messageIds: [...unreadIds] });
      void client.invalidateQueries({ queryKey: emailKeys.unread() });
      return true;
    },
    enabled: unreadIds.length > 0,
    staleTime: Infinity,
    gcTime: Infinity,
    retry: false,
  });
}

export function refreshLists(client: QueryClient): void {
  void client.invalidateQueries({ queryKey: emailKeys.threadsAll() });
  void client.invalidateQueries({ queryKey: emailKeys.unread() });
  void client.invalidateQueries({ queryKey: emailKeys.mailboxes() });
}

/** A bulk action on threads: the lists change at once and come back if the server refuses. */
export function useBulkAction() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ action, threadIds }: { action: BulkAction; threadIds: string[] }) => emailApi.bulk({ action, threadIds }),
    onMutate: async ({ action, threadIds }) => {
      await client.cancelQueries({ queryKey: emailKeys.threadsAll() });
      return applyBulkToCache(client, action, threadIds);
    },
    onError: (_error, _vars, snapshot) => snapshot && restoreSnapshot(client, snapshot),
    onSettled: () => refreshLists(client),
  });
}

export function useStarThread() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ threadId, starred }: { threadId: string; starred: boolean }) => emailApi.threadAction(threadId, starred ? 'star' : 'unstar'),
    onMutate: async ({ threadId, starred }) => {
      await client.cancelQueries({ queryKey: emailKeys.threadsAll() });
      const snapshot = client.getQueriesData<Pages>({ queryKey: emailKeys.threadsAll() });
      for (const [key, data] of snapshot) if (data) client.setQueryData<Pages>(key, { ...data, pages: toggleStar(data.pages, threadId, starred) });
      return snapshot;
    },
    onError: (_error, _vars, snapshot) => snapshot && restoreSnapshot(client, snapshot),
    onSettled: () => refreshLists(client),
  });
}

/** After sending, undoing or discarding: the drafts, their rows, the counts and the lists. */
export function refreshAfterSend(client: QueryClient): void {
  for (const key of [emailKeys.draftsAll(), emailKeys.draftRowsAll(), emailKeys.unread(), emailKeys.threadsAll()]) void client.invalidateQueries({ queryKey: key });
}

export const useDomains = () => useQuery({ queryKey: emailKeys.domains(), queryFn: emailApi.domains });

/** A change to the organisation's domains; the list is fetched again once it is done. A failure shows the app's error toast and changes nothing here. */
export function useDomainChange<V, R>(change: (variables: V) => Promise<R>) {
  const client = useQueryClient();
  return useMutation({ mutationFn: change, onSuccess: () => client.invalidateQueries({ queryKey: emailKeys.domains() }) });
}
