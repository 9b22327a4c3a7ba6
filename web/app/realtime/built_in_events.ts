import type { QueryClient, QueryKey } from '@tanstack/react-query';
import type { BoundedIdSet, SoundGate } from '../lib';
import { presenceStatusOf } from './presence';
import type { PresenceStatus } from '../navigation';

/**
 * What the connection itself does with each server event before the
 * handlers that features and screens registered see it: the session, presence,
 * unread counts and sounds, and the cached data of the families that have no
 * feature folder of their own yet. One row per event family. Messaging's
 * conversations, calls' ring and the project rooms are handled by their own registered handlers.
 */

export interface EventContext {
  client: QueryClient;
  /** The active organisation key ("none" without one). */
  org: string;
  /** The signed-in user and session, from the access token. */
  sub: string | null;
  sid: string | null;
  /** True when the conversation is on screen in a visible window. */
  channelOnScreen(channelId: string): boolean;
  incrementChannelUnread(channelId: string): void;
  countedMessages: BoundedIdSet;
  sounds: SoundGate;
  playNotificationSound(): void;
  setUserPresence(userId: string, status: PresenceStatus, organisationId: string, at: number): void;
  now(): number;
  signOut(): void;
  onNotification(payload: Record<string, unknown>): void;
}

type Payload = Record<string, unknown>;
type Handler = (ctx: EventContext, payload: Payload) => void;

const text = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);

function invalidate(ctx: EventContext, ...keys: QueryKey[]): void {
  for (const queryKey of keys) void ctx.client.invalidateQueries({ queryKey });
}

function countUnreadAndSound(ctx: EventContext, message: Payload): void {
  const id = text(message.id);
  const channelId = text(message.channelId);
  if (!id || !channelId || message.senderId === ctx.sub || ctx.countedMessages.has(id)) return;
  ctx.countedMessages.add(id);
  if (ctx.channelOnScreen(channelId)) return;
  ctx.incrementChannelUnread(channelId);
  if (ctx.sounds.allow(id)) ctx.playNotificationSound();
}

const handlers: Record<string, Handler> = {
  // The conversation lists are messaging's; the connection counts unread messages and sounds once.
  'message.created': (ctx, p) => countUnreadAndSound(ctx, p),
  'notification.created': (ctx, p) => ctx.onNotification(p),
  'user.updated': (ctx, p) => {
    invalidate(ctx, ['users'], ['me']);
    if (!ctx.sub || p.userId !== ctx.sub) return;
    const revokedHere = p.allSessionsRevoked === true && (!text(p.keptSessionId) || p.keptSessionId !== ctx.sid);
    if (p.active === false || revokedHere) ctx.signOut();
  },
  'ai.action.requested': (ctx) => invalidate(ctx, ['ai-pending-actions']),
  presence: (ctx, p) => {
    const room = text(p.room);
    const userId = text(p.userId);
    if (!room?.startsWith('organisation:') || !userId) return;
    ctx.setUserPresence(userId, presenceStatusOf(p.status), room.slice('organisation:'.length), ctx.now());
  },
};
/** Events the connection leaves wholly to the features' and screens' handlers. */
const RELAYED_ONLY = [
  'channel.created',
  'channel.updated',
  'channel.deleted',
  'channel.members_updated',
  'message.updated',
  'message.deleted',
  'message.reaction.updated',
  'call.response',
  'call.unavailable',
  'typing',
  'read-receipt',
  'meeting.created',
  'meeting.started',
  'voice.room.created',
  'meeting.ended',
  'call.ended',
  'meeting.participants.invited',
  'meeting.participant.joined',
  'meeting.participant.left',
  'meeting.chat.created',
  'meeting.reaction.created',
  'meeting.raise_hand.changed',
  'meeting.recording.changed',
  'meeting.chat.updated',
  'meeting.chat.deleted',
  'meeting.screen.shared',
  'call.incoming',
];

/** Every server event the connection subscribes to (besides `sync`). */
export const SERVER_EVENTS: readonly string[] = [...Object.keys(handlers), ...RELAYED_ONLY];

/** Runs the connection's own handling of `event`; unknown events pass untouched. */
export function handleBuiltInEvent(ctx: EventContext, event: string, payload: unknown): void {
  const handler = handlers[event];
  if (!handler) return;
  const p = payload && typeof payload === 'object' && !Array.isArray(payload) ? (payload as Payload) : {};
  handler(ctx, p);
}
