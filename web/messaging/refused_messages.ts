import { useCallback, useEffect, useState } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import type { OutboxItem } from '../app/local';
import { useAppStore } from '../app/navigation';
import { messageKeys } from './keys';
import { appendPendingMessage, withoutMessage, type MessagePages } from './lib/message_cache';
import type { QueuedMessagePayload } from './lib/outbox_port';
import { pendingMessage } from './lib/send_or_queue';
import { localOutbox, subscribeRefusedMessages, type MessageOutboxStore } from './local_outbox';
import type { Message } from './types';

/**
 * Messages written offline that the server refused for good, shown in their
 * conversation in their place (by the time they were written) and marked as
 * not sent, with retry and discard. Thread replies stay in the outbox's list
 * until retried or discarded there.
 */

const UNSENT_PREFIX = 'unsent-';

/** The row a refused item shows as. */
export function unsentMessage(item: OutboxItem<QueuedMessagePayload>, senderId: string): Message {
  const { payload } = item;
  return {
    id: `${UNSENT_PREFIX}${item.id}`,
    channelId: payload.channelId,
    senderId,
    parentMessageId: payload.parentMessageId ?? null,
    content: payload.content,
    metadata: null,
    attachments: [],
    reactions: [],
    createdAt: item.createdAt,
    updatedAt: item.createdAt,
    pending: true,
    notSent: true,
  };
}

/** The conversation with the not-sent rows in their place by time; equal times keep the server's first. */
export function withUnsent(messages: readonly Message[], unsent: readonly Message[]): readonly Message[] {
  if (unsent.length === 0) return messages;
  const out = [...messages];
  for (const row of unsent) {
    const at = out.findIndex((message) => message.createdAt > row.createdAt);
    out.splice(at === -1 ? out.length : at, 0, row);
  }
  return out;
}

export function useUnsentMessages(channelId: string, senderId: string | null, box: MessageOutboxStore = localOutbox) {
  const client = useQueryClient();
  const [items, setItems] = useState<OutboxItem<QueuedMessagePayload>[]>([]);
  const reload = useCallback(() => {
    void box.listRefused().then(
      (all) => setItems(all.filter((item) => item.payload.channelId === channelId && !item.payload.parentMessageId)),
      () => setItems([]),
    );
  }, [box, channelId]);
  useEffect(() => {
    reload();
    return subscribeRefusedMessages(reload);
  }, [reload]);

  const itemOf = (message: Message) => items.find((item) => `${UNSENT_PREFIX}${item.id}` === message.id);
  const refreshCounts = async () => useAppStore.getState().setPendingCount(await box.count().catch(() => 0));

  const retry = async (message: Message) => {
    const item = itemOf(message);
    if (!item) return;
    // Shown as pending until the outbox delivers it; the delivery puts the stored copy in its place.
    // The copy goes in before the message is queued again: once queued, any flush (the outbox's own
    // retry, the connection's) may deliver it at once, and a copy added after that would stay.
    const key = messageKeys.channel(channelId);
    const pending = { ...pendingMessage(item.payload, item.payload.clientMessageId), createdAt: item.createdAt, senderId: message.senderId };
    appendPendingMessage(client, key, pending);
    try {
      await box.retry(item);
    } catch (error) {
      client.setQueryData<MessagePages>(key, (data) => withoutMessage(data, pending.id));
      throw error;
    }
    reload();
    await refreshCounts();
    if (useAppStore.getState().connection === 'connected') {
      await box.flush().catch(() => 0);
      await refreshCounts();
      reload();
    }
  };
  const discard = async (message: Message) => {
    const item = itemOf(message);
    if (!item) return;
    await box.discard(item.id);
    reload();
  };
  const messages = items.map((item) => unsentMessage(item, senderId ?? 'me'));
  return { messages, retry, discard };
}
