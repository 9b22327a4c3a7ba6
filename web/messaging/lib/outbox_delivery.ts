import type { QueryClient } from '@tanstack/react-query';
import type { ConnectionState } from '../../app/navigation';
import { messageKeys, threadKeys } from '../keys';
import type { Message, SendMessageInput } from '../types';
import type { MessageOutbox } from './outbox_port';

/** Sends the queued messages oldest first, removing each once stored; stops at the first failure. Answers how many went. */
export async function flushOutbox(outbox: MessageOutbox, send: (input: SendMessageInput) => Promise<Message>): Promise<number> {
  let sent = 0;
  for (const item of await outbox.list()) {
    try {
      await send(item.payload);
    } catch {
      break;
    }
    await outbox.remove(item.id);
    sent++;
  }
  return sent;
}

export interface OutboxDeliveryDeps {
  client: QueryClient;
  outbox: MessageOutbox;
  send(input: SendMessageInput): Promise<Message>;
  setConnection(state: ConnectionState): void;
  setPendingCount(count: number): void;
}

/**
 * What the connection runs on every connect, after joining its rooms: count the
 * queue, and when it holds anything deliver it ("syncing"), then recount and
 * refresh conversations so the pending copies give way to the stored messages.
 * A connect that comes while a delivery is running joins that one.
 */
export function createOutboxDelivery(deps: OutboxDeliveryDeps): () => Promise<number> {
  let running: Promise<number> | null = null;
  const deliver = async () => {
    const queued = await deps.outbox.count();
    deps.setPendingCount(queued);
    if (queued === 0) return 0;
    deps.setConnection('syncing');
    let sent = 0;
    try {
      sent = await flushOutbox(deps.outbox, deps.send);
    } finally {
      deps.setConnection('connected');
      deps.setPendingCount(await deps.outbox.count().catch(() => queued - sent));
      void deps.client.invalidateQueries({ queryKey: messageKeys.all() });
      void deps.client.invalidateQueries({ queryKey: threadKeys.all() });
    }
    return sent;
  };
  return () => (running ??= deliver().finally(() => (running = null)));
}
