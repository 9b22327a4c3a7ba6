import { decodeMentions } from '../../lib/mentions';
import { getUserDisplayName } from '../../../app/lib';
import type { User } from '../../../app/api';
import type { Message, Reaction } from '../../types';
import { MESSAGE_ITEM_TEXT as T } from './message_item_text';

/** Pure readings of a message for its row: names, chips, call state, edit results. */

export type UserMap = ReadonlyMap<string, User>;

/** "You" for the viewer, else the display name. */
export function authorLabel(senderId: string, viewerId: string | null | undefined, users: UserMap): string {
  if (viewerId && senderId === viewerId) return T.you;
  return getUserDisplayName(users.get(senderId), T.unknownUser);
}

/** The stored text with each mention as "@" and the display name, or the id for unknown users. */
export function decodedText(content: string, users: UserMap): string {
  return decodeMentions(content, (id) => {
    const user = users.get(id);
    return user ? getUserDisplayName(user) : id;
  });
}

export interface ReactionChip {
  emoji: string;
  count: number;
  mine: boolean;
}

/** One chip per emoji, in the order each emoji first occurs. */
export function reactionChips(reactions: readonly Reaction[], viewerId: string | null | undefined): ReactionChip[] {
  const chips = new Map<string, ReactionChip>();
  for (const { emoji, userId } of reactions) {
    const chip = chips.get(emoji) ?? { emoji, count: 0, mine: false };
    chip.count += 1;
    if (viewerId && userId === viewerId) chip.mine = true;
    chips.set(emoji, chip);
  }
  return [...chips.values()];
}

export const isCallMessage = (message: Message) => message.type === 'call' && !!message.metadata?.kind;
export const isSystemMessage = (message: Message) => message.type === 'system';

/** Whether forwarding may select the message. */
export const isSelectable = (message: Message) =>
  !message.deletedAt && !message.pending && message.type !== 'call' && !isSystemMessage(message);

/**
 * What an edit should store, or null when nothing is to be sent: the typed text trimmed, its
 * mentions encoded; nothing when that is empty or equal to what is stored (trailing blanks alone
 * change nothing).
 */
export function editResult(typed: string, stored: string, encode: (text: string) => string): string | null {
  const result = encode(typed.trim());
  if (!result || result === stored || result === stored.trim()) return null;
  return result;
}

/** The sender name a forwarded copy names: the known user's display name, else the stored name. */
export function forwardedFromName(message: Message, users: UserMap): string | null {
  const forwarded = message.metadata?.forwarded;
  if (!forwarded) return null;
  const known = forwarded.senderId ? users.get(forwarded.senderId) : undefined;
  if (known) return getUserDisplayName(known);
  return forwarded.senderName?.trim() || null;
}

/** Two-digit hours and minutes in the local format. */
export function shortTime(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return '';
  return at.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
}

export const replyCountLabel = (count: number) => `${count}${count === 1 ? T.reply : T.replies}`;
