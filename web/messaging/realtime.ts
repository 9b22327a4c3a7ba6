import type { QueryClient } from '@tanstack/react-query';
import { channelKeys, messageKeys, threadKeys } from './keys';
import type { RealtimeHandlerContext, RealtimeHandlers } from '../app/realtime';
import { appendMessage, markMessageDeleted, patchMessage, replaceMessage } from './lib/message_cache';
import type { Message, Reaction } from './types';

/**
 * Messaging's handling of server events on the one realtime connection: each
 * handler is a plain function over the query cache under messaging's own keys,
 * and `messagingRealtimeHandlers` is what messaging registers with the
 * connection when it starts. Unread counts and the message sound are the
 * connection's own.
 */

export const CHANNEL_EVENTS = ['channel.created', 'channel.updated', 'channel.deleted', 'channel.members_updated'] as const;

const asObject = (value: unknown): Record<string, unknown> | null =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
const text = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);

/** A message event payload, or null when it lacks an id or channel. */
function messageOf(payload: unknown): Message | null {
  const record = asObject(payload);
  return record && text(record.id) && text(record.channelId) ? (record as unknown as Message) : null;
}

export function onChannelEvent(client: QueryClient): void {
  void client.invalidateQueries({ queryKey: channelKeys.all() });
}

/** A new message joins its conversation (a reply joins its thread) unless it is already there. */
export function onMessageCreated(client: QueryClient, payload: unknown): void {
  const message = messageOf(payload);
  if (!message) return;
  if (message.parentMessageId) {
    appendMessage(client, threadKeys.thread(message.parentMessageId), message);
    // The parent's reply count changes; its own update event brings it, the list is refreshed on next use.
    void client.invalidateQueries({ queryKey: messageKeys.channel(message.channelId), exact: true, refetchType: 'none' });
    return;
  }
  appendMessage(client, messageKeys.channel(message.channelId), message);
}

export function onMessageUpdated(client: QueryClient, payload: unknown): void {
  const message = messageOf(payload);
  if (!message) return;
  replaceMessage(client, messageKeys.channel(message.channelId), message);
  if (Array.isArray(message.threadParticipantIds)) {
    client.setQueryData(threadKeys.participants(message.id), { userIds: message.threadParticipantIds });
  }
  if (message.parentMessageId) replaceMessage(client, threadKeys.thread(message.parentMessageId), message);
}

export function onMessageDeleted(client: QueryClient, payload: unknown): void {
  const record = asObject(payload);
  const id = text(record?.id);
  const channelId = text(record?.channelId);
  if (!id || !channelId) return;
  markMessageDeleted(client, messageKeys.channel(channelId), id, text(record!.deletedAt) ?? new Date().toISOString());
  void client.invalidateQueries({ queryKey: threadKeys.all() });
}

export function onReactionUpdated(client: QueryClient, payload: unknown): void {
  const record = asObject(payload);
  const id = text(record?.id);
  const channelId = text(record?.channelId);
  if (!id || !channelId || !Array.isArray(record!.reactions)) return;
  const reactions = record!.reactions as Reaction[];
  patchMessage(client, messageKeys.channel(channelId), id, (message) => ({ ...message, reactions }));
  void client.invalidateQueries({ queryKey: threadKeys.all() });
}

/** Messaging's handlers, by event; the connection runs them after its own handling. */
export const messagingRealtimeHandlers: RealtimeHandlers = {
  events: {
    ...Object.fromEntries(CHANNEL_EVENTS.map((event) => [event, (_payload: unknown, { client }: RealtimeHandlerContext) => onChannelEvent(client)])),
    'message.created': (payload, { client }) => onMessageCreated(client, payload),
    'message.updated': (payload, { client }) => onMessageUpdated(client, payload),
    'message.deleted': (payload, { client }) => onMessageDeleted(client, payload),
    'message.reaction.updated': (payload, { client }) => onReactionUpdated(client, payload),
  },
};
