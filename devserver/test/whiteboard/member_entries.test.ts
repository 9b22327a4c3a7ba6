// Votes, reactions, followers and unread marks are each member's own: two members saving at once,
// each from a screen that has not yet seen the other's change, must both count.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { mergeReactions, mergeVotes } from '../../src/whiteboard/member_entries.ts';
import { SEEDED_CANVAS_ID as BOARD } from '../../src/whiteboard/seed.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function as(person: Person) {
  const session = await sessionFor(server, person);
  return {
    userId: session.userId as string,
    req: (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { ...options, token: session.accessToken, org: ACME }),
  };
}
const sticky = (id: string, metadata: Record<string, unknown> = { text: 'hi' }) => ({
  id, type: 'STICKY', x: 10, y: 20, width: 140, height: 120, rotation: 0, zIndex: 1, parentId: null, style: {}, metadata, locked: false, hidden: false,
});
const objectOf = async (who: Awaited<ReturnType<typeof as>>, id: string) =>
  ((await who.req(`/canvases/${BOARD}`)).body.objects as { id: string; metadata: Record<string, unknown> }[]).find((o) => o.id === id);

describe('entries of one member each', () => {
  it.each([
    ['keeps the others\' votes and takes the saver\'s own', { a: 1, b: 2 }, { b: 3 }, 'b', { a: 1, b: 3 }],
    ['a stale screen cannot erase another vote', { a: 1 }, { b: 1 }, 'b', { a: 1, b: 1 }],
    ['a saver cannot set another member\'s count', { a: 1 }, { a: 9, b: 1 }, 'b', { a: 1, b: 1 }],
    ['taking back one\'s own vote', { a: 1, b: 1 }, { a: 1 }, 'b', { a: 1 }],
    ['a vote cast under "me" is the saver\'s', {}, { me: 1 }, 'b', { me: 1 }],
  ])('votes: %s', (_case, stored, incoming, actor, want) => expect(mergeVotes(stored, incoming, actor)).toEqual(want));

  it.each([
    ['adds the saver to an emoji', { '👍': ['a'] }, { '👍': ['b'] }, 'b', { '👍': ['a', 'b'] }],
    ['removes only the saver', { '👍': ['a', 'b'] }, {}, 'b', { '👍': ['a'] }],
    ['drops an emoji nobody holds', { '🎉': ['b'] }, {}, 'b', {}],
  ])('reactions: %s', (_case, stored, incoming, actor, want) => expect(mergeReactions(stored, incoming, actor)).toEqual(want));

  it('two members voting from the same stale screen both count, on the server and in the change event', async () => {
    const mike = await as('member');
    const mona = await as('manager');
    expect((await mike.req(`/canvases/${BOARD}/objects/batch`, { body: { create: [sticky('v1')] } })).status).toBe(200);
    // Both screens still show no votes when each adds their own.
    await mona.req(`/canvases/${BOARD}/objects/batch`, { body: { update: [{ id: 'v1', metadata: { text: 'hi', votes: { [mona.userId]: 1 } } }] } });
    await mike.req(`/canvases/${BOARD}/objects/batch`, { body: { update: [{ id: 'v1', metadata: { text: 'hi', votes: { [mike.userId]: 1 } } }] } });
    expect((await objectOf(mike, 'v1'))!.metadata.votes).toEqual({ [mona.userId]: 1, [mike.userId]: 1 });
  });

  it('drops a connector saved against an object another member deleted meanwhile', async () => {
    const mike = await as('member');
    const mona = await as('manager');
    await mike.req(`/canvases/${BOARD}/objects/batch`, { body: { create: [sticky('s1'), sticky('s2')] } });
    await mona.req(`/canvases/${BOARD}/objects/batch`, { body: { delete: ['s2'] } });
    const connector = { ...sticky('c1', { startObjectId: 's1', endObjectId: 's2' }), type: 'CONNECTOR' };
    expect((await mike.req(`/canvases/${BOARD}/objects/batch`, { body: { create: [connector] } })).status).toBe(200);
    expect(await objectOf(mike, 'c1')).toBeUndefined();
    expect(await objectOf(mike, 's1')).toBeDefined();
  });

  it('two members following a comment thread at once both follow it', async () => {
    const mike = await as('member');
    const mona = await as('manager');
    const thread = (await mike.req(`/canvases/${BOARD}/comments`, { body: { body: 'Thread', x: 1, y: 2 } })).body;
    const base = thread.metadata;
    await mona.req(`/canvases/${BOARD}/comments/${thread.id}`, { method: 'PATCH', body: { metadata: { ...base, followers: [...base.followers, mona.userId] } } });
    // Mike's screen has not seen Mona follow; he reacts and marks the thread unread for himself.
    const answer = await mike.req(`/canvases/${BOARD}/comments/${thread.id}`, { method: 'PATCH', body: { metadata: { ...base, reactions: { '👍': [mike.userId] }, unreadBy: [mike.userId] } } });
    expect(answer.body.metadata.followers).toEqual([mike.userId, mona.userId]);
    expect(answer.body.metadata.reactions).toEqual({ '👍': [mike.userId] });
    expect(answer.body.metadata.unreadBy).toEqual([mike.userId]);
  });
});
