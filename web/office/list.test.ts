import { bulkFailureText, LatestOnly, mergePage, nextSort, runBulk, sortDocuments, uploadRefusal } from './list';
import type { OfficeDocument } from './types';

const doc = (id: string, title = id, lastEditedAt = '2026-01-01T00:00:00Z'): OfficeDocument => ({ id, title, kind: 'doc', ownerId: 'u', lastEditedAt });

describe('pages of documents', () => {
  it('replaces on page 0 and appends later pages, a repeated document listed once with its newer record', () => {
    const first = [doc('a'), doc('b')];
    expect(mergePage(first, 0, [doc('c')]).map((d) => d.id)).toEqual(['c']);
    const merged = mergePage(first, 1, [doc('b', 'B new'), doc('c')]);
    expect(merged.map((d) => [d.id, d.title])).toEqual([['a', 'a'], ['b', 'B new'], ['c', 'c']]);
  });

  it('lets only the newest request through', () => {
    const latest = new LatestOnly();
    const old = latest.next();
    const fresh = latest.next();
    expect([latest.isLatest(old), latest.isLatest(fresh)]).toEqual([false, true]);
  });
});

describe('sorting', () => {
  const list = [doc('1', 'beta', '2026-01-02T00:00:00Z'), doc('2', 'Álpha', '2026-01-03T00:00:00Z'), doc('3', 'gamma', '2026-01-01T00:00:00Z')];
  it.each([
    ['modified', 'desc', ['2', '1', '3']],
    ['modified', 'asc', ['3', '1', '2']],
    ['name', 'asc', ['2', '1', '3']],
  ] as const)('by %s %s', (key, dir, ids) => expect(sortDocuments(list, key, dir).map((d) => d.id)).toEqual(ids));

  it('flips on the same key and starts a new key at its own direction', () => {
    expect(nextSort({ key: 'modified', dir: 'desc' }, 'modified')).toEqual({ key: 'modified', dir: 'asc' });
    expect(nextSort({ key: 'modified', dir: 'desc' }, 'name')).toEqual({ key: 'name', dir: 'asc' });
    expect(nextSort({ key: 'name', dir: 'asc' }, 'modified')).toEqual({ key: 'modified', dir: 'desc' });
  });
});

describe('upload refusals', () => {
  it.each<[string, number, string | null]>([
    ['big.pdf', 209_715_200, null],
    ['big.pdf', 209_715_201, 'big.pdf is larger than the 200 MB upload limit.'],
    ['SETUP.EXE', 10, "SETUP.EXE: this file type can't be uploaded."],
    ['notes.js', 1, "notes.js: this file type can't be uploaded."],
    ['notes.json', 1, null],
  ])('%s of %d bytes', (name, size, refusal) => expect(uploadRefusal({ name, size })).toBe(refusal));
});

describe('bulk actions', () => {
  it('counts what went through and names what failed', async () => {
    const docs = [doc('a', 'A'), doc('b', 'B'), doc('c', 'C')];
    const outcome = await runBulk(docs, (d) => (d.id === 'b' ? Promise.reject(new Error('no')) : Promise.resolve()));
    expect(outcome.done).toBe(2);
    expect(bulkFailureText(outcome)).toBe('1 failed: “B”');
    expect(bulkFailureText(await runBulk(docs, () => Promise.resolve()))).toBeNull();
  });
});
