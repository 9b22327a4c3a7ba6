import { toast } from '@zentrova-one/ui';
import type { QueryClient } from '@tanstack/react-query';
import { apiRequest } from '../app/api';
import { queryClient } from '../app/query';
import { outbox, OUTBOX_REFUSED_FALLBACK, type Outbox, type OutboxItem, type OutboxSender } from '../app/local';
import { messageKeys, threadKeys } from './keys';
import type { QueuedMessagePayload } from './lib/outbox_port';
import { applySentMessage } from './lib/sent_message';
import type { Message } from './types';

/**
 * Messaging's offline outbox: the app's generic outbox of kind "message",
 * with messaging's payload and sender. The realtime connection flushes it on
 * every connect (`startMessaging` registers it); a message the server refuses
 * for good stays in its conversation marked as not sent, with retry and discard.
 */

export const outboxRefusedText = (count: number, reason: string) =>
  count === 1
    ? `A message you wrote offline couldn't be sent: ${reason} It is marked "Not sent" in its conversation, where you can retry or discard it.`
    : `${count} messages you wrote offline couldn't be sent: ${reason} They are marked "Not sent" in their conversations, where you can retry or discard them.`;

/** The request body: the payload's fields, with absent ones left out. */
export function outboxRequestBody(payload: QueuedMessagePayload): Record<string, unknown> {
  return Object.fromEntries(Object.entries(payload).filter(([, value]) => value !== undefined && value !== null));
}

/** `sendMessage`: POST /messages with the payload's fields, for the organisation the item was queued in. */
export const postQueuedMessage = (payload: QueuedMessagePayload, organisationId: string) =>
  apiRequest<Message>('/messages', { method: 'POST', body: outboxRequestBody(payload), org: organisationId === 'none' ? null : organisationId });

/**
 * Sends a queued message and puts the stored copy in place of its pending
 * copy at once. The pending copy is found by the client id the payload kept,
 * so this works whether or not the server echoes that id back.
 */
export function deliverQueuedMessage(
  client: QueryClient,
  post: (payload: QueuedMessagePayload, organisationId: string) => Promise<Message | undefined> = postQueuedMessage,
): OutboxSender<QueuedMessagePayload> {
  return async (payload, organisationId) => {
    const stored = await post(payload, organisationId);
    if (stored && typeof stored === 'object' && typeof stored.id === 'string') {
      applySentMessage(client, payload, { ...stored, clientMessageId: stored.clientMessageId || payload.clientMessageId });
    }
    return stored;
  };
}

const refusalListeners = new Set<() => void>();

/** Tells the conversations on screen that messages were refused, so they show them as not sent. */
export function subscribeRefusedMessages(listener: () => void): () => void {
  refusalListeners.add(listener);
  return () => refusalListeners.delete(listener);
}

const toastRefused = (items: OutboxItem<QueuedMessagePayload>[]) => {
  void toast.error(outboxRefusedText(items.length, items[0]?.refusal?.message ?? OUTBOX_REFUSED_FALLBACK));
  for (const listener of [...refusalListeners]) listener();
};

export type MessageOutboxStore = Outbox<QueuedMessagePayload>;

export function createMessageOutbox(
  sender: OutboxSender<QueuedMessagePayload> = deliverQueuedMessage(queryClient),
  onRefused: (items: OutboxItem<QueuedMessagePayload>[]) => void = toastRefused,
): MessageOutboxStore {
  return outbox<QueuedMessagePayload>('message', sender, { onRefused, staleAfterFlush: [messageKeys.all(), threadKeys.all()] });
}

/** The app's one message outbox. */
export const localOutbox = createMessageOutbox();
