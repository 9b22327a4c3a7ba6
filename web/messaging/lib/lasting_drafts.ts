import { activeOrganisationKey, subscribeActiveOrganisation } from '../../app/auth';
import { clock } from '../../app/platform';
import type { DraftStore } from '../components/composer/draft_store';
import { lastingBackend, type LastingKind } from './lasting_backend';
import { OrganisationRecords, type OrganisationSource, type RecordsBackend } from './organisation_records';

/**
 * The composer's drafts, per organisation, lasting across restarts of the app
 * (the local database inside the shell, web storage "zentrova-one:<org>:drafts"
 * outside). Reads are synchronous from memory; writes go through in the background.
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
    const entries: Array<[string, DraftRecord]> = [];
    for (const [key, value] of Object.entries(stored)) {
      const record = draftRecord(value);
      if (record) entries.push([key, record]);
    }
    return entries;
  },
  serialiseWeb: (all) => JSON.stringify(Object.fromEntries(all)),
  toRow: (record) => ({ content: record.value, createdAt: record.updatedAt, updatedAt: record.updatedAt }),
  fromRow: (content, updatedAt) => ({ value: content, updatedAt }),
};

export const activeOrganisationSource: OrganisationSource = { current: activeOrganisationKey, subscribe: subscribeActiveOrganisation };

export function createLastingDraftStore(
  backend: RecordsBackend<DraftRecord> = lastingBackend(DRAFT_KIND),
  organisations: OrganisationSource = activeOrganisationSource,
): LastingDraftStore & { reset(): void } {
  const records = new OrganisationRecords(backend, organisations);
  return {
    load: (key) => records.get(key)?.value ?? '',
    save(key, text) {
      if (text.trim() === '') records.delete(key);
      else records.set(key, { value: text, updatedAt: new Date(clock().now()).toISOString() });
    },
    clear: (key) => records.delete(key),
    entries: () => records.list().map(([key, record]) => ({ key, ...record })),
    ready: () => records.ready(),
    flushed: () => records.flushed(),
    snapshot: records.snapshot,
    subscribe: records.subscribe,
    reset: () => records.reset(),
  };
}

/** The app's one draft store: pass it to every composer (`drafts={lastingDraftStore}`). */
export const lastingDraftStore = createLastingDraftStore();
