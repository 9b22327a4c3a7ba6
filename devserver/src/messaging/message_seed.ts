import type { Store } from '../core/store.ts';

/** A seeded message: its sender by e-mail, its time as minutes before the seed was applied. */
export interface SeedMessage {
  id?: string;
  channelId: string;
  sender: string;
  content: string;
  minutesAgo?: number;
  parentId?: string;
  reactions?: { emoji: string; user: string }[];
  pinned?: boolean;
}

/** Puts the seed's messages into the store, in the order given. */
export function applyMessageSeed(store: Store, messages: SeedMessage[], userId: (email: string) => string): void {
  const now = Date.now();
  messages.forEach((m, i) => {
    if (!store.channels.has(m.channelId)) throw new Error(`Seed message ${m.id ?? i} names unknown channel ${m.channelId}`);
    const at = new Date(now - (m.minutesAgo ?? 0) * 60_000).toISOString();
    const senderId = userId(m.sender);
    store.messages.insert({
      id: m.id, seq: i + 1, channelId: m.channelId, senderId, parentMessageId: m.parentId ?? null, content: m.content, type: null,
      metadata: null, attachmentFileIds: [], reactions: (m.reactions ?? []).map((r) => ({ emoji: r.emoji, userId: userId(r.user) })),
      threadParticipantIds: [], clientMessageId: null, pinnedAt: m.pinned ? at : null, pinnedUntil: null, editedAt: null, deletedAt: null,
      createdAt: at, updatedAt: at,
    });
    if (m.parentId) {
      const parent = store.messages.get(m.parentId);
      if (!parent) throw new Error(`Seed message ${m.id ?? i} replies to unknown message ${m.parentId}`);
      store.messages.update(parent.id, { threadParticipantIds: [...new Set([...parent.threadParticipantIds, parent.senderId, senderId])] });
    }
  });
}
