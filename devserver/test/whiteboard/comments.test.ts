import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import { SEEDED_CANVAS_ID as BOARD } from '../../src/whiteboard/seed.ts';
import { ACME, call, emitWithAck, memberSocket, nextEvent, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
const open: Socket[] = [];
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());
afterEach(() => {
  for (const s of open.splice(0)) s.close();
});

async function as(person: Person) {
  const session = await sessionFor(server, person);
  const req = (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { ...options, token: session.accessToken, org: ACME });
  return { ...session, req };
}
const comments = `/canvases/${BOARD}/comments`;

describe('board comments', () => {
  it('reaches the mentioned member live and the board room, and shows in the board detail', async () => {
    const mike = await as('member');
    const mona = await memberSocket(server, 'manager', open);
    const watcher = await memberSocket(server, 'admin', open);
    expect((await emitWithAck(watcher.socket, 'join-canvas', BOARD)).ok).toBe(true);
    const notified = nextEvent(mona.socket, 'notification.created');
    const inRoom = nextEvent(watcher.socket, 'canvas.comment.created');
    const made = await mike.req(comments, { body: { body: '@Mona Manager have a look', mentions: [mona.userId, mona.userId, mike.userId], objectId: 'seed-idea' } });
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ canvasId: BOARD, objectId: 'seed-idea', parentId: null, authorId: mike.userId, status: 'open', metadata: { followers: [mike.userId] } });
    expect(await notified).toMatchObject({ resourceType: 'canvas_comment', resourceId: made.body.id, actorId: mike.userId });
    expect((await inRoom).comment.id).toBe(made.body.id);
    expect((await mike.req(`/canvases/${BOARD}`)).body.comments.map((c: { id: string }) => c.id)).toEqual([made.body.id]);
  });

  it('replies, resolves, keeps only known metadata, and deletes a thread with its replies', async () => {
    const mike = await as('member');
    const thread = (await mike.req(comments, { body: { body: 'Thread', x: 10, y: 20 } })).body;
    const reply = await mike.req(comments, { body: { body: 'Reply', parentId: thread.id } });
    expect(reply.body).toMatchObject({ parentId: thread.id });
    expect((await mike.req(comments, { body: { body: 'Nested', parentId: reply.body.id } })).status).toBe(400);
    expect((await mike.req(`${comments}/${thread.id}`, { method: 'PATCH', body: { status: 'resolved' } })).body.status).toBe('resolved');
    const meta = await mike.req(`${comments}/${thread.id}`, { method: 'PATCH', body: { metadata: { pinned: true, color: '#22c55e', evil: 'x', unreadBy: ['not an id!'] } } });
    expect(meta.body.metadata).toEqual({ pinned: true, color: '#22c55e', unreadBy: [] });
    expect((await mike.req(`${comments}/${thread.id}`, { method: 'DELETE' })).status).toBe(204);
    expect((await mike.req(comments)).body).toEqual([]);
  });

  it.each([
    ['an empty body', { body: '  ' }],
    ['a point that is not a number', { body: 'x', x: 'left' }],
    ['a reply to a comment of no thread', { body: 'x', parentId: '00000000-0000-4000-8000-000000000000' }],
  ])('refuses %s and stores nothing', async (_, body) => {
    const mike = await as('member');
    expect([400, 404]).toContain((await mike.req(comments, { body })).status);
    expect((await mike.req(comments)).body).toEqual([]);
  });

  it('lets viewers read only, and only the thread author or the board owner delete', async () => {
    const mona = await as('manager');
    const mike = await as('member');
    const adam = await as('admin');
    const thread = (await mike.req(comments, { body: { body: 'Mine' } })).body;
    expect((await adam.req(`${comments}/${thread.id}`, { method: 'DELETE' })).status).toBe(403);
    await mona.req(`/canvases/${BOARD}/collaborators`, { body: { userId: adam.userId, role: 'viewer' } });
    expect((await adam.req(comments, { body: { body: 'x' } })).status).toBe(403);
    expect((await adam.req(comments)).body).toHaveLength(1);
    expect((await mona.req(`${comments}/${thread.id}`, { method: 'DELETE' })).status).toBe(204);
  });
});

describe('templates', () => {
  it('lists the built-in templates and makes a board from one with fresh, connected object ids', async () => {
    const mike = await as('member');
    const list = (await mike.req('/canvases/templates')).body as { key: string; builtin: boolean }[];
    expect(list.map((t) => t.key)).toContain('flowchart');
    const made = await mike.req('/canvases/from-template/flowchart', { body: { name: 'Flow', visibility: 'team' } });
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ name: 'Flow', visibility: 'team', objectCount: 7 });
    const again = (await mike.req('/canvases/from-template/flowchart', { body: {} })).body;
    expect(again.name).toBe('Flowchart');
    const objects = (await mike.req(`/canvases/${made.body.id}`)).body.objects as { id: string; type: string; metadata: Record<string, string> }[];
    const ids = new Set(objects.map((o) => o.id));
    for (const c of objects.filter((o) => o.type === 'CONNECTOR')) expect(ids.has(c.metadata.startObjectId!) && ids.has(c.metadata.endObjectId!)).toBe(true);
    const other = (await mike.req(`/canvases/${again.id}`)).body.objects as { id: string }[];
    expect(other.some((o) => ids.has(o.id))).toBe(false);
    expect((await mike.req('/canvases/from-template/nothing', { body: {} })).status).toBe(404);
  });
});
