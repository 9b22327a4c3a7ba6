import { clock } from '../../../app/platform';
import { records as lastingRecords, type LastingKind } from '../../../app/local';

/**
 * Saved messages (bookmarks), per organisation and member and lasting across restarts: rows of
 * type "saved" in the local database's `drafts` table inside the shell, web storage
 * "zentrova-one:<org>:savedMessages" outside (each entry with `memberId` beside its fields when
 * its member is known). Oldest saved first.
 */

export interface SavedMessage {
  id: string;
  channelId: string;
  content: string;
  senderId: string;
  createdAt: string;
  savedAt: string;
}

export type SavedMessageInput = Omit<SavedMessage, 'savedAt'>;

export const savedMessagesStorageKey = (org: string) => `zentrova-one:${org}:savedMessages`;

const text = (value: unknown) => (typeof value === 'string' ? value : '');

function savedMessage(value: unknown): SavedMessage | null {
  if (!value || typeof value !== 'object') return null;
  const v = value as Record<string, unknown>;
  if (typeof v.id !== 'string' || !v.id) return null;
  return { id: v.id, channelId: text(v.channelId), content: text(v.content), senderId: text(v.senderId), createdAt: text(v.createdAt), savedAt: text(v.savedAt) };
}

function parse(textValue: string): unknown {
  try {
    return JSON.parse(textValue);
  } catch {
    return null;
  }
}

export const SAVED_KIND: LastingKind<SavedMessage> = {
  type: 'saved',
  webKey: savedMessagesStorageKey,
  parseWeb(stored) {
    const list = parse(stored);
    if (!Array.isArray(list)) return [];
    return list.flatMap((entry: unknown) => {
      const message = savedMessage(entry);
      const memberId = (entry as { memberId?: unknown } | null)?.memberId;
      return message ? [{ key: message.id, value: message, memberId: typeof memberId === 'string' && memberId ? memberId : null }] : [];
    });
  },
  serialiseWeb: (entries) => JSON.stringify(entries.map(({ value, memberId }) => (memberId ? { ...value, memberId } : value))),
  toRow: (message) => ({ content: JSON.stringify(message), createdAt: message.savedAt, updatedAt: message.savedAt }),
  fromRow: (content) => savedMessage(parse(content)),
};

export function createSavedMessageStore() {
  const records = lastingRecords(SAVED_KIND);
  return {
    list: (): SavedMessage[] => records.list().map(([, message]) => message),
    isSaved: (messageId: string) => records.has(messageId),
    /** Removes the entry when present, else appends it saved now; answers whether it is saved afterwards. */
    toggle(message: SavedMessageInput): boolean {
      if (records.has(message.id)) {
        records.delete(message.id);
        return false;
      }
      const { id, channelId, content, senderId, createdAt } = message;
      records.set(id, { id, channelId, content, senderId, createdAt, savedAt: new Date(clock().now()).toISOString() });
      return true;
    },
    ready: () => records.ready(),
    flushed: () => records.flushed(),
    snapshot: records.snapshot,
    subscribe: records.subscribe,
    reset: () => records.reset(),
  };
}

export type SavedMessageStore = ReturnType<typeof createSavedMessageStore>;

/** The app's one saved-message store. */
export const savedMessageStore = createSavedMessageStore();
