import type { QueryClient, QueryKey } from '@tanstack/react-query';

export interface SyncRefresher {
  /** Marks the keys stale; a mounted query refetches unless a fetch of it is already under way. */
  invalidate(queryKey: QueryKey): Promise<void>;
  dispose(): void;
}

/**
 * Refreshes for `sync` events without a storm: a query that is fetching keeps
 * its request (nothing is cancelled and sent again) and is fetched once more
 * when it settles, so a burst of events costs at most one request in flight
 * and one follow-up per key, and the last change is never missed.
 */
export function createSyncRefresher(client: QueryClient): SyncRefresher {
  const again = new Set<string>();
  const cache = client.getQueryCache();
  const unsubscribe = cache.subscribe((event) => {
    if (event.type !== 'updated') return;
    const query = event.query;
    if (query.state.fetchStatus !== 'idle' || !again.delete(query.queryHash)) return;
    void client.invalidateQueries({ queryKey: query.queryKey, exact: true }, { cancelRefetch: false });
  });
  return {
    invalidate(queryKey) {
      for (const query of cache.findAll({ queryKey })) if (query.state.fetchStatus === 'fetching') again.add(query.queryHash);
      return client.invalidateQueries({ queryKey }, { cancelRefetch: false });
    },
    dispose: unsubscribe,
  };
}
