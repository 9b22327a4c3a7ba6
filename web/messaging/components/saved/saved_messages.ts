import { clock } from '../../../app/platform';
import { lastingBackend, type LastingKind } from '../../lib/lasting_backend';
import { activeOrganisationSource } from '../../lib/lasting_drafts';
import { OrganisationRecords, type OrganisationSource, type RecordsBackend } from '../../lib/organisation_records';

/**
 * Saved messages (bookmarks), per organisation and lasting across restarts: rows of type "saved"
 * in the local database's `drafts` table inside the shell, web storage
 * "zentrova-one:<org>:savedMessages" outside. Oldest saved first.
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
    return list.map(savedMessage).filter((m): m is SavedMessage => m !== null).map((m) => [m.id, m]);
  },
  serialiseWeb: (all) => JSON.stringify([...all.values()]),
  toRow: (message) => ({ content: JSON.stringify(message), createdAt: message.savedAt, updatedAt: message.savedAt }),
  fromRow: (content) => savedMessage(parse(content)),
};

export function createSavedMessageStore(
  backend: RecordsBackend<SavedMessage> = lastingBackend(SAVED_KIND),
  organisations: OrganisationSource = activeOrganisationSource,
) {
  const records = new OrganisationRecords(backend, organisations);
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
