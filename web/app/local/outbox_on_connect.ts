import { useAppStore } from '../navigation/app_store';
import type { ConnectionState } from '../navigation/view_params';
import { queryClient } from '../query/query_client';
import { countOfflineMessages, flushOutbox } from './offline_outbox';

/** What delivery on connect reports to; the app's store and query cache unless a test gives others. */
export interface OutboxConnectTargets {
  setPendingCount(count: number): void;
  setConnection(state: ConnectionState): void;
  invalidateMessages(): void;
}

function appTargets(): OutboxConnectTargets {
  return {
    setPendingCount: (count) => useAppStore.getState().setPendingCount(count),
    setConnection: (state) => useAppStore.getState().setConnection(state),
    invalidateMessages: () => {
      void queryClient.invalidateQueries({ queryKey: ['messages'] });
      void queryClient.invalidateQueries({ queryKey: ['thread'] });
    },
  };
}

/**
 * Delivery of the outbox when the realtime connection (re)connects: count the
 * queued messages; when there are any, show "syncing", send them, show
 * "connected", count again, and refresh the message lists so the queued
 * copies give way to the server's. Answers the number sent.
 */
export async function deliverOutboxOnConnect(to: OutboxConnectTargets = appTargets()): Promise<number> {
  const queued = await countOfflineMessages();
  to.setPendingCount(queued);
  if (queued === 0) return 0;
  to.setConnection('syncing');
  let sent = 0;
  try {
    sent = await flushOutbox();
  } finally {
    to.setConnection('connected');
    to.setPendingCount(await countOfflineMessages());
    to.invalidateMessages();
  }
  return sent;
}
