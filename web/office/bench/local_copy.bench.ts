// Opening a 1 MB document from its local copy in the shell's database, and writing it back.
import * as Y from 'yjs';
import { bench, describe } from 'vitest';
import type { LocalDatabase } from '../../app/local';
import { databaseCopyStore } from '../local_copy';

const rows = new Map<string, string>();
const db: LocalDatabase = {
  async execute(query, values = []) {
    if (query.startsWith('INSERT')) rows.set(values[0] as string, values[4] as string);
    return [1, 0];
  },
  async select<Row>(query: string, values: readonly unknown[] = []) {
    const content = rows.get(values[0] as string);
    return (query.startsWith('SELECT content') && content ? [{ content }] : []) as Row[];
  },
};
const store = databaseCopyStore(async () => db);

// about 1 MB of text in 2,000 paragraphs written one edit at a time
const source = new Y.Doc();
const text = source.getText('body');
for (let i = 0; i < 2_000; i++) text.insert(text.length, `${'Paragraph text that fills the page. '.repeat(14)}\n`);
const state = Y.encodeStateAsUpdate(source);
rows.set('office-doc:bench', JSON.stringify({ owner: 'u1', unsynced: false, state: Buffer.from(state).toString('base64') }));

describe(`office local copy, ${(state.length / 1024 / 1024).toFixed(2)} MB of state`, () => {
  bench('open from the copy', async () => {
    const doc = new Y.Doc();
    await store.bind('office-doc:bench', doc).whenSynced;
    if (doc.getText('body').length !== text.length) throw new Error('the copy did not open whole');
  }, { iterations: 20 });

  bench('mark it unsynced (rewrites the row)', async () => {
    await store.setInfo('office-doc:bench', { owner: 'u1', unsynced: true });
  }, { iterations: 20 });
});
