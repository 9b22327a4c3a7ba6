import { records, type LastingKind, type StoredEntry } from '../../app/local';
import { clock } from '../../app/platform';
import type { DraftStore } from '../components/composer/draft_store';

/**
 * The composer's drafts, per organisation and member, lasting across restarts
 * of the app (rows of type "draft" of the local database inside the shell, web
 * storage "zentrova-one:<org>:drafts" outside: draft key to {value, updatedAt},
 * with `memberId` beside them and the key prefixed "<member>/" for drafts of a
 * known member). Reads are synchronous from memory; writes go through in the
 * background.
 */

export interface DraftRecord {
  /** The text as typed, not trimmed. */
  value: string;
  /** ISO 8601; "" for drafts kept in the older plain-text form. */
  updatedAt: string;
}

export interface DraftEntry extends DraftRecord {
  key: string;
}

export interface LastingDraftStore extends DraftStore {
  /** Every draft of the active organisation. */
  entries(): DraftEntry[];
  /** Resolves once the active organisation's drafts are loaded. */
  ready(): Promise<void>;
  /** Resolves once every change so far is stored. */
  flushed(): Promise<void>;
  /** Changes with every load and write; for `useSyncExternalStore`. */
  snapshot(): number;
  subscribe(listener: () => void): () => void;
}

export const draftsStorageKey = (org: string) => `zentrova-one:${org}:drafts`;

function draftRecord(value: unknown): DraftRecord | null {
  if (typeof value === 'string') return { value, updatedAt: '' };
  if (!value || typeof value !== 'object') return null;
  const record = value as Partial<DraftRecord>;
  if (typeof record.value !== 'string') return null;
  return { value: record.value, updatedAt: typeof record.updatedAt === 'string' ? record.updatedAt : '' };
}

const parseJson = (text: string): unknown => {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
};

export const DRAFT_KIND: LastingKind<DraftRecord> = {
  type: 'draft',
  webKey: draftsStorageKey,
  parseWeb(text) {
    const stored = parseJson(text);
    if (!stored || typeof stored !== 'object' || Array.isArray(stored)) return [];
    const entries: StoredEntry<DraftRecord>[] = [];
    for (const [key, value] of Object.entries(stored)) {
      const record = draftRecord(value);
      if (!record) continue;
      const memberId = typeof (value as { memberId?: unknown }).memberId === 'string' ? (value as { memberId: string }).memberId : null;
      const prefix = memberId ? `${memberId}/` : '';
      entries.push({ key: prefix && key.startsWith(prefix) ? key.slice(prefix.length) : key, value: record, memberId });
    }
    return entries;
  },
  serialiseWeb: (entries) =>
    JSON.stringify(
      Object.fromEntries(
        entries.map(({ key, value, memberId }) => (memberId ? [`${memberId}/${key}`, { ...value, memberId }] : [key, value])),
      ),
    ),
  toRow: (record) => ({ content: record.value, createdAt: record.updatedAt, updatedAt: record.updatedAt }),
  fromRow: (content, updatedAt) => ({ value: content, updatedAt }),
};

export function createLastingDraftStore(): LastingDraftStore & { reset(): void } {
  const list = records(DRAFT_KIND);
  return {
    load: (key) => list.get(key)?.value ?? '',
    save(key, text) {
      if (text.trim() === '') list.delete(key);
      else list.set(key, { value: text, updatedAt: new Date(clock().now()).toISOString() });
    },
    clear: (key) => list.delete(key),
    entries: () => list.list().map(([key, record]) => ({ key, ...record })),
    ready: () => list.ready(),
    flushed: () => list.flushed(),
    snapshot: list.snapshot,
    subscribe: list.subscribe,
    reset: () => list.reset(),
  };
}

/** The app's one draft store: pass it to every composer (`drafts={lastingDraftStore}`). */
export const lastingDraftStore = createLastingDraftStore();
