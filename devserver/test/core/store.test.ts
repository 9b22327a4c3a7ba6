import { describe, expect, it } from 'vitest';
import { AREAS } from '../../src/areas.ts';
import { Collection } from '../../src/core/collection.ts';
import { Store } from '../../src/core/store.ts';
import { call, sessionFor, startTestServer, ACME } from '../harness.ts';

describe('store of the areas', () => {
  it('refuses a collection name that two areas add', () => {
    const store = new Store();
    store.add('todos', new Collection());
    expect(() => store.add('todos', new Collection())).toThrow('Collection todos is added twice');
  });

  it('holds every collection the areas add, and a reset puts each back to the seed', async () => {
    const server = await startTestServer();
    try {
      const store = server.app.store as unknown as Record<string, { clear(): void } | undefined>;
      const names = ['users', 'sessions', 'organisations', 'memberships', 'channels', 'messages', 'files', 'blobs', 'meetings', 'callRings', 'projects', 'tasks', 'todos', 'attendance', 'tickets', 'notifications', 'aiActions', 'emailProviders'];
      for (const name of names) expect(store[name], name).toBeDefined();
      expect(AREAS.map((a) => a.name)).toEqual(expect.arrayContaining(['auth', 'organisations', 'messaging', 'files', 'meetings', 'control']));
      const mike = await sessionFor(server, 'member');
      await call(server, '/todos', { token: mike.accessToken, org: ACME, body: { title: 'water the plants' } });
      expect(server.app.store.todos.count()).toBe(1);
      await server.reset();
      expect([server.app.store.todos.count(), server.app.store.sessions.count(), server.app.store.channels.count()]).toEqual([0, 0, 5]);
    } finally {
      await server.close();
    }
  });
});
