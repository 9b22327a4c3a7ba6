import type { QueryClient } from '@tanstack/react-query';
import { channelKeys, messageKeys, threadKeys } from './keys';
import type { AlertMemory } from './lib/alert_memory';
import { appendMessage, markMessageDeleted, patchMessage, replaceMessage } from './lib/message_cache';
import type { Message, Reaction } from './types';

/**
 * Messaging's handling of server events on the one realtime connection: each
 * handler is a plain function over the query cache, and
 * `registerMessagingRealtime` registers them with whatever registration the
 * connection offers.
 */

export type RealtimeHandler = (payload: unknown) => void;

/** The part of the realtime connection messaging registers with. */
export interface RealtimeRegistration {
  on(event: string, handler: RealtimeHandler): () => void;
}

export const CHANNEL_EVENTS = ['channel.created', 'channel.updated', 'channel.deleted', 'channel.members_updated'] as const;

export interface UnreadAlertDeps {
  memory: AlertMemory;
  /** The signed-in user (`sub` of the access token), or null. */
  ownUserId(): string | null;
  /** Active view `channel` or `dm` on this channel, with the page visible. */
  isChannelOnScreen(channelId: string): boolean;
  incrementChannelUnread(channelId: string): void;
  playNotificationSound(): void;
  now?(): number;
}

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

/** Counts a message from someone else in a channel not on screen once, and sounds at most once a second. */
export function countUnread(payload: unknown, deps: UnreadAlertDeps): void {
  const record = asObject(payload);
  const id = text(record?.id);
  const channelId = text(record?.channelId);
  if (!id || !channelId) return;
  const own = deps.ownUserId();
  if (own && record!.senderId === own) return;
  if (!deps.memory.firstSighting(id)) return;
  if (deps.isChannelOnScreen(channelId)) return;
  deps.incrementChannelUnread(channelId);
  if (deps.memory.claimSound(id, (deps.now ?? Date.now)())) deps.playNotificationSound();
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

/**
 * Registers messaging's handlers; answers the function that removes them all.
 * Without `alerts` (a connection that counts unread messages itself) only the
 * cache is patched.
 */
export function registerMessagingRealtime(registration: RealtimeRegistration, client: QueryClient, alerts?: UnreadAlertDeps): () => void {
  const offs = [
    ...CHANNEL_EVENTS.map((event) => registration.on(event, () => onChannelEvent(client))),
    registration.on('message.created', (payload) => {
      if (alerts) countUnread(payload, alerts);
      onMessageCreated(client, payload);
    }),
    registration.on('message.updated', (payload) => onMessageUpdated(client, payload)),
    registration.on('message.deleted', (payload) => onMessageDeleted(client, payload)),
    registration.on('message.reaction.updated', (payload) => onReactionUpdated(client, payload)),
  ];
  return () => offs.forEach((off) => off());
}
