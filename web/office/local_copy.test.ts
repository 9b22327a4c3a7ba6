import * as Y from 'yjs';
import type { LocalDatabase } from '../app/local';
import { clearCopiesAtSignOut, databaseCopyStore, type CopyInfo, type CopyStore } from './local_copy';

/** The `drafts` table as the shell keeps it, for the statements the copy store runs. */
function fakeDatabase() {
  const rows = new Map<string, { type: string; content: string }>();
  const db: LocalDatabase = {
    async execute(query, values = []) {
      const [id, , type, content] = values as string[];
      if (query.startsWith('INSERT')) rows.set(id!, { type: type!, content: content! });
      else if (query.startsWith('DELETE')) rows.delete(values[0] as string);
      return [1, 0];
    },
    async select<Row>(query: string, values: readonly unknown[] = []) {
      if (query.startsWith('SELECT content')) {
        const row = rows.get(values[0] as string);
        return (row && row.type === values[1] ? [{ content: row.content }] : []) as Row[];
      }
      return [...rows].filter(([, r]) => r.type === values[0]).map(([id]) => ({ id })) as Row[];
    },
  };
  return { rows, db: async () => db };
}

describe('the local copy inside the shell', () => {
  it('keeps the document and its member across a restart of the app', async () => {
    const { db, rows } = fakeDatabase();
    const first = databaseCopyStore(db);
    await first.setInfo('office-doc:d1', { owner: 'u1', unsynced: true });
    const doc = new Y.Doc();
    const binding = first.bind('office-doc:d1', doc);
    await binding.whenSynced;
    doc.getText('t').insert(0, 'written offline');
    binding.destroy();
    await vi.waitFor(() => expect(rows.get('office-doc:d1')!.content).toContain('"state":"A'));

    // a new launch: a new store and a new document over the same table
    const again = databaseCopyStore(db);
    const reopened = new Y.Doc();
    await again.bind('office-doc:d1', reopened).whenSynced;
    expect(reopened.getText('t').toString()).toBe('written offline');
    expect(await again.info('office-doc:d1')).toEqual({ owner: 'u1', unsynced: true });
  });

  it('writes edits shortly after they are made, without waiting for the document to close', async () => {
    const { db, rows } = fakeDatabase();
    const store = databaseCopyStore(db);
    const doc = new Y.Doc();
    await store.bind('office-doc:d2', doc).whenSynced;
    doc.getText('t').insert(0, 'x');
    await vi.waitFor(() => expect(rows.has('office-doc:d2')).toBe(true));
    const copy = new Y.Doc();
    await databaseCopyStore(db).bind('office-doc:d2', copy).whenSynced;
    expect(copy.getText('t').toString()).toBe('x');
  });

  it('reads a damaged row as no copy', async () => {
    const { db, rows } = fakeDatabase();
    rows.set('office-doc:d3', { type: 'office-doc', content: '{not json' });
    const store = databaseCopyStore(db);
    expect(await store.info('office-doc:d3')).toBeNull();
    const doc = new Y.Doc();
    await store.bind('office-doc:d3', doc).whenSynced;
    expect(doc.getText('t').toString()).toBe('');
  });
});

it('at sign-out keeps the copies with edits the server does not have and clears the rest', async () => {
  const infos = new Map<string, CopyInfo>([['a', { owner: 'u1', unsynced: true }], ['b', { owner: 'u1', unsynced: false }], ['c', { owner: 'u2', unsynced: false }]]);
  const store: CopyStore = {
    bind: () => ({ whenSynced: Promise.resolve(), destroy: () => {} }),
    info: async (name) => infos.get(name) ?? null,
    setInfo: async (name, info) => void infos.set(name, info),
    clear: async (name) => void infos.delete(name),
    names: async () => [...infos.keys()],
  };
  await clearCopiesAtSignOut(store);
  expect([...infos.keys()]).toEqual(['a']);
});
