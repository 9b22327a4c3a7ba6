import { messageKeys } from '../keys';
import { idsOf, msg, pages, testClient } from '../testing/message_fixtures';
import {
  appendMessage,
  appendPendingMessage,
  isNewerCopy,
  markMessageDeleted,
  replaceMessage,
  withAppended,
  withNewestPageOnly,
  withServerCopy,
  type MessagePages,
} from './message_cache';

const key = messageKeys.channel('c1');

describe('appending to a cached conversation', () => {
  it.each([
    ['a new message goes to the end of the newest page', pages(['m3', 'm4'], ['m1', 'm2']), 'm5', [['m3', 'm4', 'm5'], ['m1', 'm2']]],
    ['a duplicate already on the newest page is left', pages(['m3', 'm4'], ['m1', 'm2']), 'm4', [['m3', 'm4'], ['m1', 'm2']]],
    ['a duplicate on an older page is left (the id check covers every page)', pages(['m3', 'm4'], ['m1', 'm2']), 'm1', [['m3', 'm4'], ['m1', 'm2']]],
    ['an empty newest page takes it', pages([], ['m1']), 'm2', [['m2'], ['m1']]],
  ])('%s', (_name, data, id, want) => {
    expect(idsOf(withAppended(data, msg(id)))).toEqual(want);
  });

  it.each([
    ['takes the place of its queued copy', pages(['m1', 'local-k1', 'local-k2']), [['m1', 's1', 'local-k2']]],
    ['drops the queued copy when the server copy is already there', pages(['m1', 's1', 'local-k1']), [['m1', 's1']]],
  ])('a server copy sent with a client id %s', (_name, data, want) => {
    expect(idsOf(withServerCopy(data, msg('s1', { clientMessageId: 'k1' })))).toEqual(want);
  });

  it('changes nothing when the conversation is not loaded', () => {
    const client = testClient();
    appendMessage(client, key, msg('m1'));
    expect(client.getQueryData(key)).toBeUndefined();
  });

  it('shows a message once whether the send answer or the realtime event comes first', () => {
    for (const order of [['answer', 'event'], ['event', 'answer'], ['event', 'event', 'answer']]) {
      const client = testClient();
      client.setQueryData(key, pages(['m1']));
      for (const _source of order) appendMessage(client, key, msg('m2'));
      expect(idsOf(client.getQueryData(key))).toEqual([['m1', 'm2']]);
    }
  });

  it('adds a local pending copy without an id check and keeps the original pages untouched', () => {
    const client = testClient();
    const before = pages(['m1']);
    client.setQueryData(key, before);
    appendPendingMessage(client, key, msg('local-1', { pending: true }));
    expect(idsOf(client.getQueryData(key))).toEqual([['m1', 'local-1']]);
    expect(idsOf(before)).toEqual([['m1']]);
  });

  it('adds no pending copy of a message whose stored copy a delivery already put there', () => {
    const client = testClient();
    client.setQueryData(key, { pages: [{ items: [msg('m1'), msg('s1', { clientMessageId: 'c1' })] }], pageParams: [undefined] });
    appendPendingMessage(client, key, msg('local-c1', { pending: true }));
    appendPendingMessage(client, key, msg('local-c2', { pending: true }));
    expect(idsOf(client.getQueryData(key))).toEqual([['m1', 's1', 'local-c2']]);
  });

  it('shows a pending copy of a conversation that never loaded, and leaves it stale for the first fetch', () => {
    const client = testClient();
    appendPendingMessage(client, key, msg('local-1', { pending: true }));
    appendPendingMessage(client, key, msg('local-2', { pending: true }));
    expect(idsOf(client.getQueryData(key))).toEqual([['local-1', 'local-2']]);
    expect(client.getQueryState(key)?.dataUpdatedAt).toBe(0);
  });
});

describe('replacing and deleting by id', () => {
  const edited = (id: string, content: string, second: number, extra: Partial<ReturnType<typeof msg>> = {}) =>
    msg(id, { content, updatedAt: new Date(Date.UTC(2026, 0, 1, 9, 0, second)).toISOString(), ...extra });

  type Step = ['replace', ReturnType<typeof msg>] | ['delete', string] | ['append', ReturnType<typeof msg>];
  it.each<[string, Step[], string | undefined, boolean]>([
    ['an edit replaces the text on an older page', [['replace', edited('m1', 'fixed', 10)]], 'fixed', false],
    ['two edits in order end with the later', [['replace', edited('m1', 'first', 10)], ['replace', edited('m1', 'second', 20)]], 'second', false],
    ['two edits out of order keep the later', [['replace', edited('m1', 'second', 20)], ['replace', edited('m1', 'first', 10)]], 'second', false],
    ['a deletion empties the text and keeps the place', [['delete', 'm1']], '', true],
    ['a late edit does not bring a deleted message back', [['delete', 'm1'], ['replace', edited('m1', 'revived', 30)]], '', true],
    ['a late copy of the sent message does not undo an edit', [['replace', edited('m1', 'fixed', 10)], ['append', msg('m1')]], 'fixed', false],
    ['an edit of a message not loaded changes nothing', [['replace', edited('zz', 'x', 10)]], 'text m1', false],
    ['a deletion of a message not loaded changes nothing', [['delete', 'zz']], 'text m1', false],
  ])('%s', (_name, steps, content, deleted) => {
    const client = testClient();
    client.setQueryData(key, pages(['m3'], ['m1', 'm2']));
    for (const step of steps) {
      if (step[0] === 'replace') replaceMessage(client, key, step[1]);
      else if (step[0] === 'append') appendMessage(client, key, step[1]);
      else markMessageDeleted(client, key, step[1], '2026-01-01T10:00:00.000Z');
    }
    const data = client.getQueryData<MessagePages>(key)!;
    expect(idsOf(data)).toEqual([['m3'], ['m1', 'm2']]);
    const m1 = data.pages[1]!.items[0]!;
    expect(m1.content).toBe(content);
    expect(Boolean(m1.deletedAt)).toBe(deleted);
    if (deleted) expect(m1.attachments).toEqual([]);
  });

  it('keeps a deleted message deleted but lets a newer deleted copy through', () => {
    const gone = msg('m1', { deletedAt: '2026-01-01T10:00:00.000Z', content: '' });
    expect(isNewerCopy(gone, msg('m1'))).toBe(false);
    expect(isNewerCopy(gone, { ...gone, updatedAt: '2026-01-01T11:00:00.000Z' })).toBe(true);
  });
});

describe('cutting a conversation back to a fresh newest page', () => {
  // Message mN was written N seconds into the minute; local-kN is a queued copy sent with client id kN.
  const m = (id: string) => msg(id, id.startsWith('local-') ? { pending: true } : {}, Number(id.replace(/\D/g, '')));
  const cached = (...ids: string[][]): MessagePages => ({
    pages: ids.map((page, i) => ({ items: page.map(m), ...(i < ids.length - 1 ? { nextCursor: `old${i}` } : {}) })),
    pageParams: ids.map((_, i) => (i === 0 ? undefined : `old${i - 1}`)),
  });
  const fetched = (ids: string[], fields: Record<string, Partial<ReturnType<typeof msg>>> = {}) => ({
    items: ids.map((id) => ({ ...m(id), ...fields[id] })),
    nextCursor: 'fresh',
  });

  it.each<[string, MessagePages, ReturnType<typeof fetched>, string[]]>([
    ['the fetched page replaces every page, older ones dropped', cached(['m5', 'm6', 'm7'], ['m1', 'm2']), fetched(['m6', 'm7']), ['m6', 'm7']],
    ['messages that arrived after the fetched page was read stay after it', cached(['m5', 'm6', 'm7', 'm8']), fetched(['m6', 'm7']), ['m6', 'm7', 'm8']],
    ['messages the cache had not got yet come with the fetched page', cached(['m5', 'm6']), fetched(['m6', 'm7', 'm8']), ['m6', 'm7', 'm8']],
    ['a queued copy the server has not stored stays, wherever it sat',
      cached(['m5', 'local-k6', 'm7']), fetched(['m5', 'm7']), ['m5', 'm7', 'local-k6']],
    ['a queued copy the server has stored gives way to it',
      cached(['m5', 'local-k6']), fetched(['m5', 'm6'], { m6: { clientMessageId: 'k6' } }), ['m5', 'm6']],
    ['without its newest message in the cache, later ones are told by time',
      cached(['m2', 'm9']), fetched(['m3', 'm4']), ['m3', 'm4', 'm9']],
  ])('%s', (_name, data, fresh, want) => {
    const cut = withNewestPageOnly(data, fresh)!;
    expect(idsOf(cut)).toEqual([want]);
    expect(cut.pages[0]!.nextCursor).toBe('fresh');
    expect(cut.pageParams).toEqual([undefined]);
  });

  it('takes the fetched copy of a message over the cached one', () => {
    const cut = withNewestPageOnly(cached(['m5', 'm6']), fetched(['m5', 'm6'], { m5: { content: 'edited' } }));
    expect(cut!.pages[0]!.items[0]!.content).toBe('edited');
  });

  it('changes nothing for an empty fetched page or a conversation not loaded', () => {
    const data = cached(['m5']);
    expect(withNewestPageOnly(data, { items: [] })).toBe(data);
    expect(withNewestPageOnly(undefined, fetched(['m5']))).toBeUndefined();
  });
});
