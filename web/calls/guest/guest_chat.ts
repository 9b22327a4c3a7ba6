// The guest room's chat and moderation rules, as plain logic over the server's messages.
import type { MeetingMessage } from '../api';

export interface GuestChatMessage {
  id: string;
  userId: string;
  name: string;
  content: string;
  attachments: { fileId: string; name: string }[];
  replyToId: string | null;
  replyTo: { userId: string; content: string } | null;
  reactions: { emoji: string; userId: string }[];
  createdAt: string;
  updatedAt: string | null;
}

export const CHAT_POLL_MS = 8000;
export const MAX_ATTACHMENT_BYTES = 26_214_400;
export const MAX_GUEST_NAME = 100;
export const MAX_MESSAGE_LENGTH = 10_000;

export function localMessage(item: MeetingMessage): GuestChatMessage {
  return {
    id: item.id,
    userId: item.userId,
    name: item.senderName ?? '',
    content: item.content ?? '',
    attachments: (item.attachments ?? []).map((a) => ({ fileId: a.fileId, name: a.name })),
    replyToId: item.replyToId ?? null,
    replyTo: item.replyTo ?? null,
    reactions: item.reactions ?? [],
    createdAt: item.createdAt,
    updatedAt: item.updatedAt ?? null,
  };
}

/**
 * Folds one poll into the list: messages the previous poll had and this one
 * lacks are gone (deleted), known ids take the server's content, new ids are
 * added. Answers the list (oldest first), the ids of this poll and how many
 * of the added messages are other people's.
 */
export function mergePoll(
  list: readonly GuestChatMessage[],
  items: readonly MeetingMessage[],
  previousPollIds: ReadonlySet<string>,
  selfId: string | null,
): { list: GuestChatMessage[]; pollIds: Set<string>; addedFromOthers: number } {
  const pollIds = new Set(items.map((i) => i.id));
  const byId = new Map(list.filter((m) => !(previousPollIds.has(m.id) && !pollIds.has(m.id))).map((m) => [m.id, m]));
  let addedFromOthers = 0;
  for (const item of items) {
    const incoming = localMessage(item);
    const known = byId.get(item.id);
    if (known) byId.set(item.id, { ...known, content: incoming.content, updatedAt: incoming.updatedAt, reactions: incoming.reactions, replyTo: incoming.replyTo ?? known.replyTo, replyToId: incoming.replyToId ?? known.replyToId });
    else {
      byId.set(item.id, incoming);
      if (item.userId !== selfId) addedFromOthers++;
    }
  }
  return { list: [...byId.values()].sort((a, b) => a.createdAt.localeCompare(b.createdAt)), pollIds, addedFromOthers };
}

/** The room events that only prompt a fresh read of the chat from the server. */
export const CHAT_EVENTS = new Set(['chat', 'chat_update', 'chat_delete']);

export const unreadText = (n: number) => (n > 99 ? '99+' : String(n));

/** What a file choice allows: not empty, at most 25 MB. */
export const acceptableAttachment = (size: number) => size > 0 && size <= MAX_ATTACHMENT_BYTES;

/** The runs of a message that are links; "www." runs gain "https://". */
export function messageParts(text: string): { text: string; href?: string }[] {
  const parts: { text: string; href?: string }[] = [];
  const pattern = /(?:https?:\/\/|www\.)[^\s<>"'()]+/g;
  let last = 0;
  for (const match of text.matchAll(pattern)) {
    if (match.index > last) parts.push({ text: text.slice(last, match.index) });
    parts.push({ text: match[0], href: match[0].startsWith('www.') ? `https://${match[0]}` : match[0] });
    last = match.index + match[0].length;
  }
  if (last < text.length) parts.push({ text: text.slice(last) });
  return parts;
}

export interface ModerationAsk {
  media: 'audio' | 'video';
  enabled: boolean;
}

/**
 * A host's "moderate_media" addressed to this guest, or null. It is obeyed
 * only when the sender is known to be the host; the guest's ticket names no
 * host, so without a host id nothing is obeyed.
 */
export function guestModeration(
  data: Record<string, unknown>,
  sender: { userId?: string | null },
  me: { userId: string | null; participantId: string | null; hostUserId: string | null },
): ModerationAsk | null {
  if (data.kind !== 'moderate_media') return null;
  const addressed = (!!me.userId && data.targetUserId === me.userId) || (!!me.participantId && data.participantId === me.participantId);
  if (!addressed || !me.hostUserId || sender.userId !== me.hostUserId) return null;
  if (typeof data.enabled !== 'boolean') return null;
  return { media: data.media === 'video' ? 'video' : 'audio', enabled: data.enabled };
}
