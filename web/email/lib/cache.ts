// The optimistic step of a bulk action on every cached thread list, and the snapshot that undoes it.
import type { InfiniteData, QueryClient, QueryKey } from '@tanstack/react-query';
import { emailKeys } from '../keys';
import type { ThreadPage } from '../types';
import { rewritePages, type BulkAction } from './bulk';

export type Pages = InfiniteData<ThreadPage, string | undefined>;
export type Snapshot = Array<[QueryKey, Pages | undefined]>;

/** Rewrites every cached thread list for a bulk action; answers the snapshot that undoes it. */
export function applyBulkToCache(client: QueryClient, action: BulkAction, threadIds: readonly string[]): Snapshot {
  const ids = new Set(threadIds);
  const snapshot = client.getQueriesData<Pages>({ queryKey: emailKeys.threadsAll() });
  for (const [key, data] of snapshot) {
    if (!data) continue;
    const folder = String(key[3] ?? '');
    client.setQueryData<Pages>(key, { ...data, pages: rewritePages({ folder, pages: data.pages }, action, ids) });
  }
  return snapshot;
}

export function restoreSnapshot(client: QueryClient, snapshot: Snapshot): void {
  for (const [key, data] of snapshot) client.setQueryData(key, data);
}

