// @vitest-environment jsdom
import { setActiveOrganisation } from '../../app/auth';
import { resetLocalDatabase } from '../../app/local';
import { readStoredValue, writeStoredValue } from '../../app/platform';
import { clearAccessToken, storeSessionTokens } from '../../app/auth';
import { memberSource } from '../../app/local';
import { fakeJwt, installFakeClock, installMemoryVault, resetFakes } from '../../app/testing';
import { installFakeShell, removeFakeShell } from '../../app/testing';
import { createSqlPluginDouble, type SqlPluginDouble } from '../../app/testing';
import { createSavedMessageStore, savedMessagesStorageKey } from '../components/saved/saved_messages';
import { createLastingDraftStore, draftsStorageKey } from './lasting_drafts';
import { byNewestDraft, draftTarget } from './draft_targets';

const saved = (id: string) => ({ id, channelId: 'c1', content: `text ${id}`, senderId: 'u1', createdAt: '2026-12-01T10:00:00.000Z' });

beforeEach(() => {
  localStorage.clear();
  resetLocalDatabase();
  installFakeClock(Date.parse('2026-12-16T10:00:00.000Z'));
  setActiveOrganisation('org-a');
});
afterEach(() => {
  removeFakeShell();
  resetFakes();
});

describe('outside the shell', () => {
  it('keeps drafts in web storage under the organisation, reading the older plain-text form', () => {
    writeStoredValue(draftsStorageKey('org-a'), JSON.stringify({ 'channel:old': 'plain text', bad: 42 }));
    const drafts = createLastingDraftStore();
    expect(drafts.load('channel:old')).toBe('plain text');
    drafts.save('channel:c1', 'hello ');
    drafts.save('thread:c1:m1', '   ');
    expect(JSON.parse(readStoredValue(draftsStorageKey('org-a'))!)).toEqual({
      'channel:old': { value: 'plain text', updatedAt: '' },
      'channel:c1': { value: 'hello ', updatedAt: '2026-12-16T10:00:00.000Z' },
    });
  });

  it('reads unreadable JSON as empty and never lists another organisation', () => {
    writeStoredValue(draftsStorageKey('org-a'), '{not json');
    writeStoredValue(draftsStorageKey('org-b'), JSON.stringify({ 'channel:b': { value: 'B', updatedAt: 'x' } }));
    const drafts = createLastingDraftStore();
    expect(drafts.entries()).toEqual([]);
    drafts.save('channel:a', 'A');
    setActiveOrganisation('org-b');
    expect(drafts.entries().map((e) => e.key)).toEqual(['channel:b']);
    expect(drafts.load('channel:a')).toBe('');
  });

  it('toggles a saved message twice back to nothing', () => {
    const store = createSavedMessageStore();
    expect(store.toggle(saved('m1'))).toBe(true);
    expect(JSON.parse(readStoredValue(savedMessagesStorageKey('org-a'))!)).toEqual([{ ...saved('m1'), savedAt: '2026-12-16T10:00:00.000Z' }]);
    expect(store.toggle(saved('m1'))).toBe(false);
    expect(store.isSaved('m1')).toBe(false);
    expect(readStoredValue(savedMessagesStorageKey('org-a'))).toBeNull();
  });
});

describe('inside the shell', () => {
  let database: SqlPluginDouble;
  beforeEach(async () => {
    database = await createSqlPluginDouble();
    installFakeShell((command, args) => database.handle(command, args));
  });

  it('keeps drafts and saved messages as rows of the drafts table that a new launch reads back', async () => {
    const drafts = createLastingDraftStore();
    const savedStore = createSavedMessageStore();
    await drafts.ready();
    drafts.save('channel:c1', 'first');
    drafts.save('channel:c1', 'first draft');
    drafts.save('channel:c2', 'second');
    drafts.clear('channel:c2');
    savedStore.toggle(saved('m1'));
    savedStore.toggle(saved('m2'));
    await Promise.all([drafts.flushed(), savedStore.flushed()]);
    expect(database.rows('SELECT id, type, content FROM drafts ORDER BY rowid')).toEqual([
      { id: 'draft:org-a:channel:c1', type: 'draft', content: 'first draft' },
      { id: 'saved:org-a:m1', type: 'saved', content: JSON.stringify({ ...saved('m1'), savedAt: '2026-12-16T10:00:00.000Z' }) },
      { id: 'saved:org-a:m2', type: 'saved', content: JSON.stringify({ ...saved('m2'), savedAt: '2026-12-16T10:00:00.000Z' }) },
    ]);
    // Web storage of the old origin is gone after a restart; the database is not.
    localStorage.clear();
    const relaunched = createLastingDraftStore();
    await relaunched.ready();
    expect(relaunched.entries()).toEqual([{ key: 'channel:c1', value: 'first draft', updatedAt: '2026-12-16T10:00:00.000Z' }]);
    const relaunchedSaved = createSavedMessageStore();
    await relaunchedSaved.ready();
    expect(relaunchedSaved.list().map((m) => m.id)).toEqual(['m1', 'm2']);
  });

  it('keeps what was typed while the drafts were still loading', async () => {
    database.handle('plugin:sql|load', { db: 'sqlite:zentrova-one.db' });
    database.rows(
      "INSERT INTO drafts (id, organisation_id, type, content, created_at, updated_at) VALUES ('draft:org-a:channel:c1', 'org-a', 'draft', 'stored', 't', 't'), ('draft:org-a:channel:c2', 'org-a', 'draft', 'stored 2', 't', 't')",
    );
    const drafts = createLastingDraftStore();
    drafts.save('channel:c1', 'typed now');
    drafts.clear('channel:c2');
    await drafts.ready();
    await drafts.flushed();
    expect(drafts.entries().map((e) => [e.key, e.value])).toEqual([['channel:c1', 'typed now']]);
    expect(database.rows('SELECT content FROM drafts')).toEqual([{ content: 'typed now' }]);
  });

  it('lists only the rows of the active organisation', async () => {
    const drafts = createLastingDraftStore();
    await drafts.ready();
    drafts.save('channel:a', 'A');
    await drafts.flushed();
    setActiveOrganisation('org-b');
    await drafts.ready();
    expect(drafts.entries()).toEqual([]);
    drafts.save('channel:b', 'B');
    await drafts.flushed();
    expect(database.rows('SELECT organisation_id FROM drafts ORDER BY rowid')).toEqual([{ organisation_id: 'org-a' }, { organisation_id: 'org-b' }]);
  });

  it('falls back to web storage when the database fails, losing nothing', async () => {
    database.failing = true;
    const drafts = createLastingDraftStore();
    await drafts.ready();
    drafts.save('channel:c1', 'kept');
    await drafts.flushed();
    expect(JSON.parse(readStoredValue(draftsStorageKey('org-a'))!)['channel:c1'].value).toBe('kept');
    expect(drafts.load('channel:c1')).toBe('kept');
  });
});

describe('two members of one organisation on this machine', () => {
  const signInAs = async (sub: string) => {
    await clearAccessToken();
    await storeSessionTokens({ accessToken: fakeJwt({ sub }), refreshToken: `r-${sub}`, expiresIn: 900 });
    await vi.waitFor(() => expect(memberSource.current()).toBe(sub));
  };
  beforeEach(() => void installMemoryVault());
  afterEach(async () => {
    await clearAccessToken();
    await vi.waitFor(() => expect(memberSource.current()).toBeNull());
  });

  it('in web storage: each sees only their own drafts and saved items; an older draft goes to the first member who writes', async () => {
    writeStoredValue(draftsStorageKey('org-a'), JSON.stringify({ 'channel:old': { value: 'older', updatedAt: '' } }));
    const drafts = createLastingDraftStore();
    const savedStore = createSavedMessageStore();
    await signInAs('ann');
    expect(drafts.load('channel:old')).toBe('older');
    drafts.save('channel:c1', 'from Ann');
    savedStore.toggle(saved('m1'));
    await signInAs('bob');
    expect([drafts.load('channel:c1'), drafts.load('channel:old'), savedStore.list()]).toEqual(['', '', []]);
    drafts.save('channel:c1', 'from Bob');
    expect(JSON.parse(readStoredValue(draftsStorageKey('org-a'))!)).toEqual({
      'ann/channel:old': { value: 'older', updatedAt: '', memberId: 'ann' },
      'ann/channel:c1': { value: 'from Ann', updatedAt: '2026-12-16T10:00:00.000Z', memberId: 'ann' },
      'bob/channel:c1': { value: 'from Bob', updatedAt: '2026-12-16T10:00:00.000Z', memberId: 'bob' },
    });
    expect(JSON.parse(readStoredValue(savedMessagesStorageKey('org-a'))!).map((m: { id: string; memberId: string }) => [m.id, m.memberId])).toEqual([['m1', 'ann']]);
    await signInAs('ann');
    expect([drafts.load('channel:c1'), savedStore.isSaved('m1')]).toEqual(['from Ann', true]);
  });

  it('in the local database: rows name their member, and a relaunch lists only the signed-in member', async () => {
    const database = await createSqlPluginDouble();
    installFakeShell((command, args) => database.handle(command, args));
    database.handle('plugin:sql|load', { db: 'sqlite:zentrova-one.db' });
    database.rows("INSERT INTO drafts (id, organisation_id, type, content, created_at, updated_at) VALUES ('draft:org-a:channel:old', 'org-a', 'draft', 'older', 't', 't')");
    await signInAs('ann');
    const drafts = createLastingDraftStore();
    await drafts.ready();
    drafts.save('channel:c1', 'from Ann');
    await drafts.flushed();
    await signInAs('bob');
    await drafts.ready();
    expect(drafts.entries().map((e) => [e.key, e.value])).toEqual([['channel:old', 'older']]);
    drafts.save('channel:c1', 'from Bob');
    await drafts.flushed();
    expect(database.rows('SELECT id, content FROM drafts ORDER BY rowid')).toEqual([
      { id: 'draft:org-a:channel:old', content: 'older' },
      { id: 'draft:org-a/ann:channel:c1', content: 'from Ann' },
      { id: 'draft:org-a/bob:channel:c1', content: 'from Bob' },
    ]);
    const relaunched = createLastingDraftStore();
    await relaunched.ready();
    expect(relaunched.entries().map((e) => [e.key, e.value])).toEqual([['channel:c1', 'from Bob'], ['channel:old', 'older']]);
  });
});

it.each([
  ['channel:c1', { channelId: 'c1', isThread: false }],
  ['thread:c1:m9', { channelId: 'c1', isThread: true }],
  ['formatted', { channelId: null, isThread: false }],
])('the draft %s leads to %o', (key, target) => expect(draftTarget(key)).toEqual(target));

it('sorts drafts newest first with undated ones last', () => {
  const list = [{ updatedAt: '' }, { updatedAt: '2026-01-01' }, { updatedAt: '2026-03-01' }];
  expect(list.sort(byNewestDraft).map((d) => d.updatedAt)).toEqual(['2026-03-01', '2026-01-01', '']);
});
