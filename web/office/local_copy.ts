/**
 * Where an open document's local copy lasts. Inside the shell the page's origin changes at every
 * launch, which would lose an IndexedDB copy with it, so the copy is a row of the shell's local
 * database; in a browser it stays in IndexedDB. Either way each copy records the member it
 * belongs to and whether it holds edits the server may not have yet.
 */
import * as Y from 'yjs';
import { IndexeddbPersistence } from 'y-indexeddb';
import { localDatabase, type LocalDatabase } from '../app/local';
import { isDesktopShell, readStoredValue, writeStoredValue } from '../app/platform';

/** The binding of one document to its stored copy. */
export interface LocalBinding {
  whenSynced: Promise<unknown>;
  destroy(): unknown;
}

export interface CopyInfo {
  /** The member the copy belongs to. */
  owner: string;
  /** Edits made while the server could not take them. */
  unsynced: boolean;
}

export interface CopyStore {
  bind(name: string, doc: Y.Doc): LocalBinding;
  info(name: string): Promise<CopyInfo | null>;
  setInfo(name: string, info: CopyInfo): Promise<void>;
  clear(name: string): Promise<void>;
  names(): Promise<string[]>;
}

/** A copy belongs to a member: at sign-out those with edits not yet on the server are kept for them, the others go. */
export async function clearCopiesAtSignOut(store: CopyStore): Promise<void> {
  for (const name of await store.names()) {
    const info = await store.info(name);
    if (!info?.unsynced) await store.clear(name);
  }
}

// ---- inside the shell: one row of the `drafts` table per copy ----

const TYPE = 'office-doc';
/** Copies are the member's, whatever organisation is active; the row still needs one. */
const NO_ORGANISATION = '';
const SAVE_DELAY_MS = 250;

interface Row {
  owner: string;
  unsynced: boolean;
  /** The whole document state, Base64. */
  state: string;
}

const toBase64 = (bytes: Uint8Array) => {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
};
function fromBase64(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

const SELECT = 'SELECT content FROM drafts WHERE id = ? AND type = ?';
const UPSERT =
  'INSERT INTO drafts (id, organisation_id, workspace_id, type, content, created_at, updated_at) VALUES (?, ?, NULL, ?, ?, ?, ?) ' +
  'ON CONFLICT(id) DO UPDATE SET content = excluded.content, updated_at = excluded.updated_at';
const DELETE = 'DELETE FROM drafts WHERE id = ? AND type = ?';
const NAMES = 'SELECT id FROM drafts WHERE type = ?';

function parseRow(content: string | undefined): Row | null {
  if (!content) return null;
  try {
    const row = JSON.parse(content) as Partial<Row>;
    if (typeof row.owner !== 'string' || typeof row.state !== 'string') return null;
    return { owner: row.owner, unsynced: row.unsynced === true, state: row.state };
  } catch {
    return null;
  }
}

/** The copy store on the shell's database; `db` is given by tests. */
export function databaseCopyStore(db: () => Promise<LocalDatabase | null> = localDatabase): CopyStore {
  const need = async () => {
    const handle = await db();
    if (!handle) throw new Error('The local database is not available');
    return handle;
  };
  const read = async (name: string) => parseRow((await (await need()).select<{ content: string }>(SELECT, [name, TYPE]))[0]?.content);
  const write = async (name: string, row: Row) => {
    const now = new Date().toISOString();
    await (await need()).execute(UPSERT, [name, NO_ORGANISATION, TYPE, JSON.stringify(row), now, now]);
  };
  // Writes of one copy run one after another, so an older state never lands after a newer one.
  const queues = new Map<string, Promise<unknown>>();
  const serial = (name: string, job: () => Promise<unknown>) => {
    const next = (queues.get(name) ?? Promise.resolve()).then(job, job).catch(() => undefined);
    queues.set(name, next);
    return next;
  };

  return {
    bind(name, doc) {
      let timer: ReturnType<typeof setTimeout> | null = null;
      let loaded = false;
      const save = () => serial(name, async () => {
        const old = await read(name);
        await write(name, { owner: old?.owner ?? '', unsynced: old?.unsynced ?? false, state: toBase64(Y.encodeStateAsUpdate(doc)) });
      });
      const onUpdate = (_update: Uint8Array, origin: unknown) => {
        if (origin === binding || !loaded) return;
        if (timer) clearTimeout(timer);
        timer = setTimeout(() => {
          timer = null;
          void save();
        }, SAVE_DELAY_MS);
      };
      const binding: LocalBinding = {
        whenSynced: serial(name, async () => {
          const row = await read(name).catch(() => null);
          if (row?.state) Y.applyUpdate(doc, fromBase64(row.state), binding);
          loaded = true;
        }),
        destroy() {
          doc.off('update', onUpdate);
          if (timer) {
            clearTimeout(timer);
            timer = null;
            // the last edits are written before the document goes away
            const state = toBase64(Y.encodeStateAsUpdate(doc));
            void serial(name, async () => {
              const old = await read(name);
              await write(name, { owner: old?.owner ?? '', unsynced: old?.unsynced ?? false, state });
            });
          }
        },
      };
      doc.on('update', onUpdate);
      return binding;
    },
    async info(name) {
      const row = await read(name).catch(() => null);
      return row ? { owner: row.owner, unsynced: row.unsynced } : null;
    },
    setInfo: (name, info) => serial(name, async () => {
      const old = await read(name);
      await write(name, { ...info, state: old?.state ?? '' });
    }).then(() => undefined),
    clear: (name) => serial(name, async () => (await need()).execute(DELETE, [name, TYPE])).then(() => undefined),
    async names() {
      const rows = await (await need()).select<{ id: string }>(NAMES, [TYPE]);
      return rows.map((r) => r.id);
    },
  };
}

// ---- in a browser: IndexedDB, with the owners in web storage ----

const INDEX_KEY = 'zentrova-one:office-copies';

function readIndex(): Record<string, CopyInfo> {
  try {
    const parsed = JSON.parse(readStoredValue(INDEX_KEY) ?? '{}') as unknown;
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, CopyInfo>) : {};
  } catch {
    return {};
  }
}
const writeIndex = (index: Record<string, CopyInfo>) => writeStoredValue(INDEX_KEY, Object.keys(index).length ? JSON.stringify(index) : null);

export const indexedDbCopyStore: CopyStore = {
  bind: (name, doc) => new IndexeddbPersistence(name, doc),
  info: async (name) => readIndex()[name] ?? null,
  setInfo: async (name, info) => writeIndex({ ...readIndex(), [name]: info }),
  clear: (name) => new Promise<void>((resolve) => {
    const { [name]: _gone, ...rest } = readIndex();
    writeIndex(rest);
    const request = indexedDB.deleteDatabase(name);
    request.onsuccess = request.onerror = request.onblocked = () => resolve();
  }),
  names: async () => Object.keys(readIndex()),
};

/** The store for this run: the shell's database inside the shell, IndexedDB in a browser. */
export const copyStore = (): CopyStore => (isDesktopShell() ? databaseCopyStore() : indexedDbCopyStore);

/** A member's copy holding edits the server does not have yet. */
export interface PendingCopy {
  name: string;
  documentId: string;
}

/** The document a copy's name is of: "office-doc:" + document id, then ":" + member for copies kept per member. */
export const documentOfCopy = (name: string) => name.replace(/^office-doc:/, '').split(':')[0] ?? '';

/** The member's copies with edits that never reached the server, to send or discard. */
export async function pendingCopies(store: CopyStore, userId: string): Promise<PendingCopy[]> {
  const out: PendingCopy[] = [];
  for (const name of await store.names()) {
    const info = await store.info(name).catch(() => null);
    if (info?.owner === userId && info.unsynced) out.push({ name, documentId: documentOfCopy(name) });
  }
  return out;
}
