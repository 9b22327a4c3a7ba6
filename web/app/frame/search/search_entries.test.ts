import {
  fileEntries,
  filterEntries,
  mergeEntries,
  serverEntry as entryOf,
  serverKindsOf,
  serverTypesOf,
  withRecentSearch,
  type PaletteEntry,
  type SearchResult,
  type ServerResultKinds,
} from './search_entries';

// Stand-ins for the kinds the features' search sources declare.
const KINDS: ServerResultKinds = {
  message: { label: 'Message', entry: (r) => ({ view: 'channel', params: { channelId: r.metadata?.channelId ?? r.resourceId } }) },
  meeting: { label: 'Meeting', entry: (r) => ({ view: 'meeting', params: { meetingId: r.resourceId } }) },
  file: { label: 'File', entry: () => ({ view: 'files' }) },
  user: { label: 'Member', entry: (r) => ({ view: 'members', userId: r.resourceId }) },
};
const serverEntry = (r: SearchResult, formatDate?: (iso: string) => string) => entryOf(r, KINDS, formatDate);

const entry = (id: string, type: string, title: string, extra: Partial<PaletteEntry> = {}): PaletteEntry => ({
  id, type, title, subtitle: `${type} subtitle`, view: 'channel', ...extra,
});

describe('search entries', () => {
  it.each([
    [{ resourceType: 'message', resourceId: 'm1', metadata: { channelId: 'c9' } }, 'Message', 'channel', { channelId: 'c9' }],
    [{ resourceType: 'message', resourceId: 'm1' }, 'Message', 'channel', { channelId: 'm1' }],
    [{ resourceType: 'file', resourceId: 'f1' }, 'File', 'files', undefined],
    [{ resourceType: 'mystery', resourceId: 'x1' }, 'mystery', 'channel', undefined],
    [{ resourceType: 'toString', resourceId: 'x2' }, 'toString', 'channel', undefined],
  ])('maps server result %o as its declared kind says', (partial, type, view, params) => {
    const e = serverEntry({ id: 'r', updatedAt: '2026-01-02T00:00:00Z', ...partial }, () => 'DATE');
    expect(e).toMatchObject({ type, view, subtitle: `${type} · DATE`, sourceKey: `${partial.resourceType}:${partial.resourceId}` });
    expect(e.params).toEqual(params);
    expect(e.userId).toBeUndefined();
  });

  it('shows every kind as an unknown one while no source declares it', () => {
    expect(entryOf({ id: 'r', resourceType: 'message', resourceId: 'm1', metadata: { channelId: 'c9' } })).toMatchObject({ type: 'message', view: 'channel' });
  });

  it("gathers the sources' kinds, the first source keeping a kind two declare", () => {
    const first = { label: 'Task', entry: () => ({ view: 'project' }) };
    const second = { label: 'Other task', entry: () => ({ view: 'home' }) };
    const kinds = serverKindsOf([{ serverKinds: { task: first } }, {}, { serverKinds: { task: second, file: KINDS.file! } }]);
    expect(kinds).toEqual({ task: first, file: KINDS.file });
    expect(serverKindsOf([{}, {}])).toEqual({});
    const odd = serverKindsOf([{ serverKinds: { constructor: second } }]);
    expect(Object.hasOwn(odd, 'constructor') && odd.constructor).toBe(second);
  });

  it('titles a server result by title, else the first 60 characters of content, else its id', () => {
    expect(serverEntry({ id: 'r', resourceType: 'file', resourceId: 'f', title: 'Plan' }).title).toBe('Plan');
    expect(serverEntry({ id: 'r', resourceType: 'file', resourceId: 'f', content: 'x'.repeat(80) }).title).toBe('x'.repeat(60));
    expect(serverEntry({ id: 'r', resourceType: 'file', resourceId: 'f' }).title).toBe('f');
  });

  it('merges by key with the later entry taking the earlier place', () => {
    const local = [entry('c1', 'Channel', '#general', { sourceKey: 'channel:c1' }), entry('c2', 'Channel', '#random')];
    const server = [entry('r1', 'Channel', '#general (server)', { sourceKey: 'channel:c1' }), entry('r2', 'Message', 'hello')];
    expect(mergeEntries(local, server).map((e) => e.title)).toEqual(['#general (server)', '#random', 'hello']);
  });

  it.each([
    ['', 'All', ['#general', '#random', 'Mona']],
    ['GEN', 'All', ['#general']],
    ['subtitle', 'Members', ['Mona']],
    ['', 'Channels', ['#general', '#random']],
    ['nothing', 'All', []],
  ] as const)('filters %j in tab %s', (query, tab, titles) => {
    const entries = [entry('c1', 'Channel', '#general'), entry('c2', 'Channel', '#random'), entry('u1', 'Member', 'Mona')];
    expect(filterEntries(entries, query, tab).map((e) => e.title)).toEqual(titles);
  });

  it('asks the server for the singular type of a tab', () => {
    expect(serverTypesOf('All')).toEqual([]);
    expect(serverTypesOf('Messages')).toEqual(['message']);
    expect(serverTypesOf('Files')).toEqual(['file']);
  });

  it('keeps one recent entry per text, newest first, at most eight', () => {
    let recent: string[] = [];
    for (const q of ['a', 'b', 'a']) recent = withRecentSearch(recent, q);
    expect(recent).toEqual(['a', 'b']);
    for (const q of ['c', 'd', 'e', 'f', 'g', 'h', 'i']) recent = withRecentSearch(recent, q);
    expect(recent).toEqual(['i', 'h', 'g', 'f', 'e', 'd', 'c', 'a']);
    expect(withRecentSearch(recent, '  ')).toEqual(recent);
  });
});

describe('member and access entries', () => {
  it('lets a server user result take the place of the local member entry', () => {
    const local = [MEMBER];
    const server = [serverEntry({ id: 'user:u1', resourceType: 'user', resourceId: 'u1', title: 'Mona Manager', updatedAt: null })];
    const merged = mergeEntries(local, server);
    expect(merged).toHaveLength(1);
    expect(merged[0]).toMatchObject({ type: 'Member', view: 'members', userId: 'u1', sourceKey: 'user:u1' });
  });

  it('leaves out entries whose view the member may not open', () => {
    const entries = [entry('c1', 'Channel', '#general'), entry('p1', 'Employee', 'Payroll run', { view: 'payroll' })];
    expect(filterEntries(entries, '', 'All', (view) => view !== 'payroll').map((e) => e.id)).toEqual(['c1']);
  });
});

const MEETING: PaletteEntry = { id: 'm1', type: 'Meeting', title: 'Standup', subtitle: 'Live', view: 'meeting', params: { meetingId: 'm1' } };
const MEMBER: PaletteEntry = { id: 'u1', type: 'Member', title: 'Mona Manager', subtitle: 'Manager', view: 'members', userId: 'u1', sourceKey: 'user:u1' };

describe('meeting and file entries', () => {
  it('lets the server result of a meeting or file take the local entry\'s place', () => {
    const local = [MEETING, ...fileEntries([{ id: 'f1', originalName: 'plan.pdf' }])];
    const server = [
      serverEntry({ id: 'r1', resourceType: 'meeting', resourceId: 'm1', title: 'Standup (server)' }),
      serverEntry({ id: 'r2', resourceType: 'file', resourceId: 'f1', title: 'plan.pdf (server)' }),
    ];
    expect(mergeEntries(local, server).map((e) => e.title)).toEqual(['Standup (server)', 'plan.pdf (server)']);
  });

  it('names files by their original name and finds them in the Files tab', () => {
    const files = fileEntries([{ id: 'f1', originalName: 'Budget 2026.xlsx' }]);
    expect(files).toEqual([{ id: 'f1', type: 'File', title: 'Budget 2026.xlsx', subtitle: 'Shared file', view: 'files' }]);
    const meetings = [{ ...MEETING, title: 'Budget review', subtitle: 'Ended' }];
    expect(filterEntries([...files, ...meetings], 'budget', 'Files').map((e) => e.id)).toEqual(['f1']);
    expect(filterEntries([...files, ...meetings], 'budget', 'Meetings').map((e) => e.id)).toEqual(['m1']);
  });
});
