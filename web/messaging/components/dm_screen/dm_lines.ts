import type { User } from '../../../app/api';
import { getChannelDisplayName } from '../../../app/lib';
import type { Presence, PresenceStatus } from '../../../app/navigation';
import { effectivePresence } from '../../../app/realtime';
import type { Channel, Message } from '../../types';

/** Pure readings of the direct messages screen: order, titles, presence, "Seen". */

export const directConversations = (channels: readonly Channel[]) =>
  channels
    .filter((channel) => channel.type === 'direct')
    .sort((a, b) => (Date.parse(b.updatedAt) || 0) - (Date.parse(a.updatedAt) || 0));

export function conversationTitle(channel: Channel, viewerId: string | null, users: ReadonlyMap<string, User>): string {
  return getChannelDisplayName(channel, viewerId, Object.fromEntries(users));
}

export const otherMemberIds = (channel: Channel, viewerId: string | null) =>
  channel.members.map((member) => member.userId).filter((id) => id !== viewerId);

/** The first status other than offline among the other members, in member order. */
export function listPresence(
  ids: readonly string[],
  presence: Readonly<Record<string, Presence>>,
  now: number,
  organisationId: string | null,
): PresenceStatus {
  for (const id of ids) {
    const status = effectivePresence(presence[id], now, organisationId);
    if (status !== 'offline') return status;
  }
  return 'offline';
}

export interface ReadReceipt {
  messageId: string;
  readAt: string;
}

/**
 * "Seen" shows when the other person's last read time is not earlier than the creation of the
 * viewer's newest message. Both are compared as instants: ISO texts with different offsets or
 * precision do not sort as text.
 */
export function isSeen(receipt: ReadReceipt | null | undefined, ownNewest: Message | null | undefined): boolean {
  if (!receipt || !ownNewest) return false;
  const readAt = Date.parse(receipt.readAt);
  const createdAt = Date.parse(ownNewest.createdAt);
  if (Number.isNaN(readAt) || Number.isNaN(createdAt)) return false;
  return readAt >= createdAt;
}

export function newestOwnMessage(messages: readonly Message[], viewerId: string | null): Message | null {
  if (!viewerId) return null;
  for (let i = messages.length - 1; i >= 0; i -= 1) if (messages[i]!.senderId === viewerId && !messages[i]!.pending) return messages[i]!;
  return null;
}

/** Two-digit hours and minutes today, else day and short month. */
export function listTime(iso: string, now: Date): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return '';
  return at.toDateString() === now.toDateString()
    ? at.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' })
    : at.toLocaleDateString([], { day: 'numeric', month: 'short' });
}
