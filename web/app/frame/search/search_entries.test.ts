import { adminSectionEntries, channelEntries, directChannelWith, fileEntries, filterEntries, meetingEntries, memberEntries, mergeEntries, projectEntries, serverEntry, serverTypesOf, withRecentSearch, type PaletteEntry } from './search_entries';

const entry = (id: string, type: string, title: string, extra: Partial<PaletteEntry> = {}): PaletteEntry => ({
  id, type, title, subtitle: `${type} subtitle`, view: 'channel', ...extra,
});

describe('search entries', () => {
  it('names channels and direct conversations', () => {
    const entries = channelEntries(
      [{ id: 'c1', name: 'general', type: 'public' }, { id: 'd1', name: '', type: 'direct' }],
      () => 'Mona Manager',
    );
    expect(entries).toEqual([
      { id: 'c1', type: 'Channel', title: '#general', subtitle: 'Workspace channel', view: 'channel', params: { channelId: 'c1' } },
      { id: 'd1', type: 'Message', title: 'Mona Manager', subtitle: 'Direct message', view: 'dm', params: { channelId: 'd1' } },
    ]);
  });

  it.each([
    [{ resourceType: 'message', resourceId: 'm1', metadata: { channelId: 'c9' } }, 'Message', 'channel', { channelId: 'c9' }],
    [{ resourceType: 'message', resourceId: 'm1' }, 'Message', 'channel', { channelId: 'm1' }],
    [{ resourceType: 'voice-room', resourceId: 'v1' }, 'Voice room', 'voice', { meetingId: 'v1' }],
    [{ resourceType: 'meeting', resourceId: 'mt1' }, 'Meeting', 'meeting', { meetingId: 'mt1' }],
    [{ resourceType: 'meeting-chat', resourceId: 'mm1', metadata: { meetingId: 'mt1' } }, 'Meeting message', 'meeting', { meetingId: 'mt1' }],
    [{ resourceType: 'file', resourceId: 'f1' }, 'File', 'files', undefined],
    [{ resourceType: 'task', resourceId: 't1', metadata: { projectId: 'p1' } }, 'Task', 'project', { projectId: 'p1' }],
    [{ resourceType: 'mystery', resourceId: 'x1' }, 'mystery', 'channel', undefined],
  ])('maps server result %o', (partial, type, view, params) => {
    const e = serverEntry({ id: 'r', updatedAt: '2026-01-02T00:00:00Z', ...partial }, () => 'DATE');
    expect(e).toMatchObject({ type, view, subtitle: `${type} · DATE`, sourceKey: `${partial.resourceType}:${partial.resourceId}` });
    expect(e.params).toEqual(params);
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

describe('member, admin and access entries', () => {
  it('lets a server user result take the place of the local member entry', () => {
    const local = memberEntries([{ userId: 'u1', name: 'Mona Manager', roleName: 'Manager' }]);
    const server = [serverEntry({ id: 'user:u1', resourceType: 'user', resourceId: 'u1', title: 'Mona Manager', updatedAt: null })];
    const merged = mergeEntries(local, server);
    expect(merged).toHaveLength(1);
    expect(merged[0]).toMatchObject({ type: 'Member', view: 'members', userId: 'u1', sourceKey: 'user:u1' });
  });

  it('names admin sections and opens them in the admin view', () => {
    expect(adminSectionEntries([{ id: 'audit', label: 'Audit Logs', description: 'Searchable record.' }])).toEqual([{
      id: 'audit', type: 'Admin', title: 'Admin: Audit Logs', subtitle: 'Searchable record.', view: 'admin',
      params: { adminSection: 'audit' }, sourceKey: 'admin-section:audit',
    }]);
  });

  it.each([
    ['the one-to-one conversation', 'u1', 'd1'],
    ['no group conversation for a member of it', 'u3', undefined],
    ['nothing for a stranger', 'u9', undefined],
  ])('finds %s', (_case, userId, found) => {
    const channels = [
      { id: 'c1', type: 'public', members: [{ userId: 'me' }, { userId: 'u1' }] },
      { id: 'g1', type: 'direct', members: [{ userId: 'me' }, { userId: 'u1' }, { userId: 'u3' }] },
      { id: 'd1', type: 'direct', members: [{ userId: 'me' }, { userId: 'u1' }] },
    ];
    expect(directChannelWith(channels, 'me', userId)?.id).toBe(found);
  });

  it('leaves out entries whose view the member may not open', () => {
    const entries = [entry('c1', 'Channel', '#general'), entry('p1', 'Employee', 'Payroll run', { view: 'payroll' })];
    expect(filterEntries(entries, '', 'All', (view) => view !== 'payroll').map((e) => e.id)).toEqual(['c1']);
  });
});

describe('project entries', () => {
  it('shows the status with blanks for underscores and opens the project', () => {
    expect(projectEntries([{ id: 'p1', name: 'Website relaunch', status: 'on_hold' }])).toEqual([
      { id: 'p1', type: 'Project', title: 'Website relaunch', subtitle: 'Status: on hold', view: 'project', params: { projectId: 'p1' } },
    ]);
  });
});

describe('meeting and file entries', () => {
  const at = (d: Date) => `AT ${d.toISOString()}`;

  it.each([
    ['a started meeting', { status: 'started', scheduledAt: '2026-03-04T09:30:00Z' }, 'Live'],
    ['an ended meeting', { status: 'ended', scheduledAt: '2026-03-04T09:30:00Z' }, 'Ended'],
    ['a scheduled meeting', { status: 'scheduled', scheduledAt: '2026-03-04T09:30:00Z' }, 'AT 2026-03-04T09:30:00.000Z'],
    ['a meeting without a time', { status: 'scheduled', scheduledAt: null }, 'Upcoming'],
    ['a time that does not parse', { status: 'scheduled', scheduledAt: 'soon' }, 'Upcoming'],
  ])('says when %s is', (_case, fields, subtitle) => {
    expect(meetingEntries([{ id: 'm1', title: 'Standup', ...fields }], at)[0]!.subtitle).toBe(subtitle);
  });

  it.each([
    ['voice_room', 'voice'],
    ['voice_call', 'voice'],
    ['meeting', 'meeting'],
    ['call', 'meeting'],
    [undefined, 'meeting'],
  ])('opens a meeting of type %s in the %s view with its id', (type, view) => {
    expect(meetingEntries([{ id: 'm1', title: 'Standup', type, status: 'scheduled' }])).toEqual([
      { id: 'm1', type: 'Meeting', title: 'Standup', subtitle: 'Upcoming', view, params: { meetingId: 'm1' } },
    ]);
  });

  it('shows a scheduled time as short month, day, hour and minute', () => {
    const subtitle = meetingEntries([{ id: 'm1', title: 'Standup', status: 'scheduled', scheduledAt: '2026-03-04T09:30:00' }])[0]!.subtitle;
    expect(subtitle).toBe(new Date('2026-03-04T09:30:00').toLocaleString(undefined, { month: 'short', day: 'numeric', hour: '2-digit', minute: '2-digit' }));
    expect(subtitle).toMatch(/30/);
    expect(subtitle).not.toMatch(/2026/);
  });

  it('lets the server result of a meeting or file take the local entry\'s place', () => {
    const local = [...meetingEntries([{ id: 'm1', title: 'Standup', status: 'started' }]), ...fileEntries([{ id: 'f1', originalName: 'plan.pdf' }])];
    const server = [
      serverEntry({ id: 'r1', resourceType: 'meeting', resourceId: 'm1', title: 'Standup (server)' }),
      serverEntry({ id: 'r2', resourceType: 'file', resourceId: 'f1', title: 'plan.pdf (server)' }),
    ];
    expect(mergeEntries(local, server).map((e) => e.title)).toEqual(['Standup (server)', 'plan.pdf (server)']);
  });

  it('names files by their original name and finds them in the Files tab', () => {
    const files = fileEntries([{ id: 'f1', originalName: 'Budget 2026.xlsx' }]);
    expect(files).toEqual([{ id: 'f1', type: 'File', title: 'Budget 2026.xlsx', subtitle: 'Shared file', view: 'files' }]);
    const meetings = meetingEntries([{ id: 'm1', title: 'Budget review', status: 'ended' }]);
    expect(filterEntries([...files, ...meetings], 'budget', 'Files').map((e) => e.id)).toEqual(['f1']);
    expect(filterEntries([...files, ...meetings], 'budget', 'Meetings').map((e) => e.id)).toEqual(['m1']);
  });
});
