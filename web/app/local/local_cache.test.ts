// @vitest-environment jsdom
import {
  installFakeClock,
  resetFakes,
  installFakeShell,
  removeFakeShell,
  createSqlPluginDouble,
  type SqlPluginDouble,
} from '../testing';
import { LocalCache } from './local_cache';
import { resetLocalDatabase } from './local_database';

let database: SqlPluginDouble;

beforeEach(async () => {
  localStorage.clear();
  resetLocalDatabase();
  database = await createSqlPluginDouble();
  installFakeShell((command, args) => database.handle(command, args));
});
afterEach(() => {
  removeFakeShell();
  resetFakes();
});

describe('LocalCache', () => {
  it("keeps each organisation's value under the same name apart", async () => {
    await LocalCache.put('sidebar', 'org-a', { open: true });
    await LocalCache.put('sidebar', 'org-b', { open: false });
    await expect(LocalCache.get('sidebar', 'org-a')).resolves.toEqual({ open: true });
    await expect(LocalCache.get('sidebar', 'org-b')).resolves.toEqual({ open: false });
    await LocalCache.delete('sidebar', 'org-b');
    await expect(LocalCache.get('sidebar', 'org-a')).resolves.toEqual({ open: true });
    await expect(LocalCache.get('sidebar', 'org-b')).resolves.toBeNull();
  });

  it('a put of an existing key replaces its value and time and keeps its organisation', async () => {
    const time = installFakeClock(Date.UTC(2026, 0, 1));
    await LocalCache.put('drafts', 'org-a', [1]);
    time.clock.time += 60_000;
    await LocalCache.put('drafts', 'org-a', [1, 2]);
    expect(database.rows('SELECT * FROM cache')).toEqual([
      { key: 'zentrova-one:org-a:drafts', organisation_id: 'org-a', value: '[1,2]', cached_at: '2026-01-01T00:01:00.000Z' },
    ]);
  });

  it('an organisation id cannot forge another scope', async () => {
    await LocalCache.put('b:x', 'a', 'one');
    await LocalCache.put('x', 'a:b', 'two');
    await expect(LocalCache.get('b:x', 'a')).resolves.toBe('one');
    await expect(LocalCache.get('x', 'a:b')).resolves.toBe('two');
  });

  it('answers a stored text that is not JSON as it is', async () => {
    database.handle('plugin:sql|load', { db: 'sqlite:zentrova-one.db' });
    database.handle('plugin:sql|execute', {
      db: 'sqlite:zentrova-one.db',
      query: 'INSERT INTO cache (key, organisation_id, value, cached_at) VALUES (?, ?, ?, ?)',
      values: ['zentrova-one:org-a:legacy', 'org-a', 'plain text', 'x'],
    });
    await expect(LocalCache.get('legacy', 'org-a')).resolves.toBe('plain text');
  });

  it('falls back to web storage while the database fails, and outside the shell', async () => {
    database.failing = true;
    await LocalCache.put('k', 'org-a', 1);
    await expect(LocalCache.get('k', 'org-a')).resolves.toBe(1);
    await expect(LocalCache.get('k', 'org-b')).resolves.toBeNull();
    removeFakeShell();
    await LocalCache.put('k', 'org-b', 2);
    await expect(LocalCache.get('k', 'org-b')).resolves.toBe(2);
    await LocalCache.delete('k', 'org-b');
    await expect(LocalCache.get('k', 'org-b')).resolves.toBeNull();
  });
});
