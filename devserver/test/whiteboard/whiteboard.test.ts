import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import { SEEDED_CANVAS_ID as BOARD } from '../../src/whiteboard/seed.ts';
import { ACME, call, collect, emitWithAck, memberSocket, nextEvent, sessionFor, startTestServer, type Person } from '../harness.ts';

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

const sticky = (id: string, extra: Record<string, unknown> = {}) => ({
  id, type: 'STICKY', x: 10, y: 20, width: 140, height: 120, rotation: 0, zIndex: 1, parentId: null, style: { stickyColor: 'yellow' }, metadata: { text: 'hi' }, locked: false, hidden: false, ...extra,
});
const connector = (id: string, from: string, to: string) => ({ ...sticky(id), type: 'CONNECTOR', metadata: { startObjectId: from, endObjectId: to } });
const batch = (who: Awaited<ReturnType<typeof as>>, body: unknown, board = BOARD) => who.req(`/canvases/${board}/objects/batch`, { body });
const objectsOf = async (who: Awaited<ReturnType<typeof as>>, board = BOARD) => (await who.req(`/canvases/${board}`)).body.objects as { id: string; [k: string]: unknown }[];

describe('boards', () => {
  it('gives the detail with objects, role and the latest change number', async () => {
    const mike = await as('member');
    const { status, body } = await mike.req(`/canvases/${BOARD}`);
    expect(status).toBe(200);
    expect(body).toMatchObject({ id: BOARD, name: 'Launch plan', role: 'editor', objectVersion: 0, comments: [], collaborators: [], objectCount: 6 });
    expect(body.objects.find((o: { id: string }) => o.id === 'seed-idea')).toMatchObject({ canvasId: BOARD, type: 'STICKY', version: 1 });
    expect((await (await as('manager')).req(`/canvases/${BOARD}`)).body.role).toBe('owner');
  });

  it('creates a private board that others cannot see, lists it for its owner, and deletes it', async () => {
    const mike = await as('member');
    const created = await mike.req('/canvases', { body: { name: 'Mine', visibility: 'private' } });
    expect(created.status).toBe(201);
    expect(created.body).toMatchObject({ name: 'Mine', visibility: 'private', objectCount: 0, isFavorite: false, createdBy: mike.userId });
    const id = created.body.id;
    expect((await mike.req('/canvases')).body.map((c: { id: string }) => c.id)).toContain(id);
    const mona = await as('manager');
    expect((await mona.req(`/canvases/${id}`)).status).toBe(404);
    expect((await mona.req('/canvases')).body.map((c: { id: string }) => c.id)).not.toContain(id);
    expect((await mike.req(`/canvases/${id}/favorite`, { method: 'POST' })).status).toBe(200);
    expect((await mike.req('/canvases?scope=favorites')).body.map((c: { id: string }) => c.id)).toEqual([id]);
    expect((await mike.req(`/canvases/${id}`, { method: 'DELETE' })).status).toBe(204);
    expect((await mike.req(`/canvases/${id}`)).status).toBe(404);
  });

  it.each([
    ['a guest opens an organisation board', 'guest', 'GET', `/canvases/${BOARD}`, undefined, 404],
    ['a guest creates a board', 'guest', 'POST', '/canvases', { name: 'x' }, 403],
    ['a blank name', 'member', 'POST', '/canvases', { name: ' ' }, 400],
    ['a bad visibility', 'member', 'POST', '/canvases', { name: 'x', visibility: 'public' }, 400],
    ['an editor deletes the board', 'member', 'DELETE', `/canvases/${BOARD}`, undefined, 403],
    ['an editor adds a collaborator', 'member', 'POST', `/canvases/${BOARD}/collaborators`, { userId: 'x', role: 'viewer' }, 403],
    ['a path that is not an id', 'member', 'GET', '/canvases/..%2Fx', undefined, 404],
  ] as const)('refuses %s', async (_what, person, method, path, body, status) => {
    expect((await (await as(person)).req(path, { method, body })).status).toBe(status);
    expect((await (await as('manager')).req(`/canvases/${BOARD}`)).body.objects).toHaveLength(6);
  });
});

describe('object batches', () => {
  it('creates, updates and deletes, numbering each change and cascading to attached connectors', async () => {
    const mike = await as('member');
    const first = await batch(mike, { create: [sticky('a1'), sticky('a2'), connector('c1', 'a1', 'a2'), connector('c2', 'c1', 'a2')] });
    expect(first.body).toEqual({ seq: 1 });
    const second = await batch(mike, { update: [{ id: 'a2', x: 99, style: { stickyColor: 'blue' } }] });
    expect(second.body).toEqual({ seq: 2 });
    const objects = await objectsOf(mike);
    expect(objects.find((o) => o.id === 'a2')).toMatchObject({ x: 99, y: 20, style: { stickyColor: 'blue' }, version: 2, createdBy: mike.userId });
    await batch(mike, { delete: ['a1'] });
    const ids = (await objectsOf(mike)).map((o) => o.id);
    expect(ids).toContain('a2');
    expect(ids).not.toEqual(expect.arrayContaining(['a1']));
    expect(ids.filter((id) => id.startsWith('c'))).toEqual([]);
    expect((await mike.req(`/canvases/${BOARD}`)).body.objectVersion).toBe(3);
  });

  it('treats a create of an existing id as a replacement and skips updates and deletes of unknown ids', async () => {
    const mike = await as('member');
    await batch(mike, { create: [sticky('a1', { x: 1 })] });
    const answer = await batch(mike, { create: [sticky('a1', { x: 5, metadata: { text: 'again' } })], update: [{ id: 'ghost', x: 3 }, { id: 'a1', y: 7 }], delete: ['nobody'] });
    expect(answer.status).toBe(200);
    const a1 = (await objectsOf(mike)).find((o) => o.id === 'a1');
    expect(a1).toMatchObject({ x: 5, y: 7, metadata: { text: 'again' }, version: 3 });
    expect((await objectsOf(mike)).some((o) => o.id === 'ghost')).toBe(false);
  });

  it('keeps the object a batch deletes and creates again', async () => {
    const mike = await as('member');
    await batch(mike, { create: [sticky('a1', { x: 1 })] });
    await batch(mike, { delete: ['a1'], create: [sticky('a1', { x: 2 })] });
    expect((await objectsOf(mike)).find((o) => o.id === 'a1')).toMatchObject({ x: 2 });
  });

  it.each([
    ['a create without a type', { create: [{ id: 'a1', x: 1 }] }, 'create[0].type'],
    ['an unknown type', { create: [sticky('a1', { type: 'BOMB' })] }, 'create[0].type'],
    ['a field that is not an object field', { update: [{ id: 'seed-idea', owner: 'me' }] }, 'update[0].owner'],
    ['a number that is not finite', { update: [{ id: 'seed-idea', x: 'far' }] }, 'update[0].x'],
    ['an id with a slash', { delete: ['../x'] }, 'delete[0]'],
    ['style that is not a map', { update: [{ id: 'seed-idea', style: [1] }] }, 'update[0].style'],
  ])('refuses %s with 400 and changes nothing', async (_what, body, named) => {
    const mike = await as('member');
    const answer = await batch(mike, body);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(named);
    const objects = await objectsOf(mike);
    expect(objects).toHaveLength(6);
    expect(objects.find((o) => o.id === 'seed-idea')).toMatchObject({ x: 100, version: 1 });
  });

  it.each(['viewer', 'commenter'] as const)('refuses a %s with 403, also after their role was lowered', async (role) => {
    const mona = await as('manager');
    const mike = await as('member');
    expect((await batch(mike, { create: [sticky('a1')] })).status).toBe(200);
    expect((await mona.req(`/canvases/${BOARD}/collaborators`, { body: { userId: mike.userId, role } })).status).toBe(200);
    expect((await mike.req(`/canvases/${BOARD}`)).body.role).toBe(role);
    expect((await batch(mike, { update: [{ id: 'a1', x: 500 }] })).status).toBe(403);
    expect((await mike.req(`/canvases/${BOARD}/versions`, { body: {} })).status).toBe(403);
    expect((await objectsOf(mike)).find((o) => o.id === 'a1')).toMatchObject({ x: 10 });
  });
});

describe('converting objects to tasks', () => {
  const WEBSITE = 'ce8a63f9-88cb-4874-9cdb-9def23e11ad0';

  it('makes a task in the project for each object on the board, named by its text', async () => {
    const mike = await as('member');
    const answer = await mike.req(`/canvases/${BOARD}/ai/convert`, { body: { objectIds: ['seed-idea', 'seed-shape', 'nowhere'], target: 'task', projectId: WEBSITE } });
    expect(answer.status).toBe(200);
    expect(answer.body.tasks.map((t: { objectId: string }) => t.objectId)).toEqual(['seed-idea', 'seed-shape']);
    const titles = (await mike.req(`/projects/${WEBSITE}/tasks`)).body.map((t: { title: string }) => t.title);
    expect(titles).toEqual(expect.arrayContaining(['Announce on the blog', 'Press kit']));
  });

  it.each([
    ['a project that is not there', { objectIds: ['seed-idea'], target: 'task', projectId: '00000000-0000-4000-8000-000000000000' }, 'member', 404],
    ['another target', { objectIds: ['seed-idea'], target: 'epic', projectId: WEBSITE }, 'member', 400],
    ['a member without the right to make tasks', { objectIds: ['seed-idea'], target: 'task', projectId: WEBSITE }, 'guest', 404],
  ] as const)('refuses %s', async (_what, body, person, status) => {
    expect((await (await as(person)).req(`/canvases/${BOARD}/ai/convert`, { body })).status).toBe(status);
    expect((await (await as('member')).req(`/projects/${WEBSITE}/tasks`)).body.some((t: { title: string }) => t.title === 'Announce on the blog')).toBe(false);
  });
});

describe('versions', () => {
  it('saves a snapshot and restores it as a numbered change', async () => {
    const mike = await as('member');
    expect((await mike.req(`/canvases/${BOARD}/versions`, { body: { label: 'Before' } })).status).toBe(201);
    await batch(mike, { create: [sticky('a1')], delete: ['seed-goal'] });
    const versions = (await mike.req(`/canvases/${BOARD}/versions`)).body;
    expect(versions).toEqual([expect.objectContaining({ version: 1, label: 'Before', objectCount: 6 })]);
    const restored = await mike.req(`/canvases/${BOARD}/versions/1/restore`, { method: 'POST' });
    expect(restored.body.seq).toBe(2);
    expect(restored.body.objects.map((o: { id: string }) => o.id).sort()).toEqual(['seed-frame', 'seed-goal', 'seed-idea', 'seed-link-1', 'seed-link-2', 'seed-shape']);
    expect((await mike.req(`/canvases/${BOARD}`)).body).toMatchObject({ objectVersion: 2, objectCount: 6 });
    expect((await mike.req(`/canvases/${BOARD}/versions/9/restore`, { method: 'POST' })).status).toBe(404);
  });
});

describe('the board room', () => {
  it('tells members who joined, relays cursors with the sender and sends changes with actor and number', async () => {
    const mike = await memberSocket(server, 'member', open);
    const mona = await memberSocket(server, 'manager', open);
    expect((await emitWithAck(mike.socket, 'join-canvas', BOARD)).ok).toBe(true);
    const joined = nextEvent(mike.socket, 'canvas.user.joined');
    expect((await emitWithAck(mona.socket, 'join-canvas', BOARD)).ok).toBe(true);
    expect(await joined).toEqual({ canvasId: BOARD, userId: mona.userId });

    const cursor = nextEvent(mike.socket, 'canvas.op');
    mona.socket.emit('canvas.op', { canvasId: BOARD, kind: 'cursor', payload: { x: 5, y: 6, name: 'Mona', color: '#059669' }, userId: 'forged' });
    expect(await cursor).toEqual({ canvasId: BOARD, kind: 'cursor', payload: { x: 5, y: 6, name: 'Mona', color: '#059669' }, userId: mona.userId });

    const changed = nextEvent(mike.socket, 'canvas.objects.changed');
    const monaHttp = await as('manager');
    await batch(monaHttp, { create: [sticky('a1')], update: [{ id: 'seed-idea', x: 1 }], delete: ['seed-shape'] });
    expect(await changed).toEqual({
      canvasId: BOARD, actorId: mona.userId, seq: 1,
      created: [expect.objectContaining({ id: 'a1', canvasId: BOARD, version: 1, createdBy: mona.userId })],
      updated: [{ id: 'seed-idea', x: 1 }],
      deletedIds: ['seed-shape', 'seed-link-1', 'seed-link-2'],
    });

    const left = nextEvent(mike.socket, 'canvas.user.left');
    mona.socket.emit('leave-canvas', BOARD);
    expect(await left).toEqual({ canvasId: BOARD, userId: mona.userId });
  });

  it('keeps out members who may not see the board, and their cursors', async () => {
    const gary = await memberSocket(server, 'guest', open);
    const mike = await memberSocket(server, 'member', open);
    expect((await emitWithAck(gary.socket, 'join-canvas', BOARD)).ok).toBe(false);
    await emitWithAck(mike.socket, 'join-canvas', BOARD);
    const seen = collect(mike.socket, 'canvas.op');
    gary.socket.emit('canvas.op', { canvasId: BOARD, kind: 'cursor', payload: { x: 1, y: 1 } });
    await new Promise((r) => setTimeout(r, 150));
    expect(seen).toEqual([]);
  });

  it('says a member left when their socket closes', async () => {
    const mike = await memberSocket(server, 'member', open);
    const mona = await memberSocket(server, 'manager', open);
    await emitWithAck(mike.socket, 'join-canvas', BOARD);
    await emitWithAck(mona.socket, 'join-canvas', BOARD);
    const left = nextEvent(mike.socket, 'canvas.user.left');
    mona.socket.close();
    expect(await left).toEqual({ canvasId: BOARD, userId: mona.userId });
  });
});

describe('the whiteboard AI', () => {
  it('generates a diagram that the asker receives as a change of the AI, saved on the board', async () => {
    const mike = await memberSocket(server, 'member', open);
    await emitWithAck(mike.socket, 'join-canvas', BOARD);
    const changed = nextEvent(mike.socket, 'canvas.objects.changed');
    const http = await as('member');
    const answer = await http.req(`/canvases/${BOARD}/ai/generate`, { body: { prompt: 'authentication flow: client, gateway, auth service, database' } });
    expect(answer.status).toBe(200);
    expect(answer.body.kind).toBe('architecture');
    expect(answer.body.created).toHaveLength(7);
    expect(answer.body.created.filter((o: { type: string }) => o.type === 'SHAPE').map((o: { style: { text: string } }) => o.style.text))
      .toEqual(['client', 'gateway', 'auth service', 'database']);
    const event = await changed;
    expect(event).toMatchObject({ canvasId: BOARD, actorId: 'whiteboard-ai', seq: 1 });
    expect(event.actorId).not.toBe(mike.userId);
    expect((await objectsOf(http)).length).toBe(6 + 7);
  });

  it('summarizes, finds risks and organizes the chosen objects into a grid', async () => {
    const mike = await as('member');
    await batch(mike, { create: [sticky('q1', { x: 900, y: 900, metadata: { text: 'Who signs off the budget?' } })] });
    const summary = await mike.req(`/canvases/${BOARD}/ai/summarize`, { body: {} });
    expect(summary.body.summary).toMatch(/^This whiteboard holds 7 objects: .*\n.*Announce on the blog/s);
    const risks = await mike.req(`/canvases/${BOARD}/ai/risks`, { body: {} });
    expect(risks.body).toEqual({ count: 1, risks: [{ objectId: 'q1', text: 'Open question or risk: Who signs off the budget?', type: 'risk' }] });
    const organized = await mike.req(`/canvases/${BOARD}/ai/organize`, { body: { objectIds: ['seed-idea', 'q1', 'missing'] } });
    expect(organized.body).toEqual({ moved: 1 });
    const q1 = (await objectsOf(mike)).find((o) => o.id === 'q1');
    expect(q1).toMatchObject({ y: 120 });
  });

  it.each([
    ['a prompt that is missing', 'generate', {}, 400],
    ['a kind outside the set', 'generate', { prompt: 'x', kind: 'poem' }, 400],
    ['an anchor that is not a point', 'generate', { prompt: 'x', anchor: { x: 'a' } }, 400],
    ['object ids that are not a list', 'organize', { objectIds: 'seed-idea' }, 400],
  ])('refuses %s with 400 and changes nothing', async (_name, action, body, status) => {
    const mike = await as('member');
    expect((await mike.req(`/canvases/${BOARD}/ai/${action}`, { body })).status).toBe(status);
    expect(await objectsOf(mike)).toHaveLength(6);
  });

  it('lets a viewer summarize and find risks but not generate or organize', async () => {
    const mona = await as('manager');
    const mike = await as('member');
    await mona.req(`/canvases/${BOARD}/collaborators`, { body: { userId: mike.userId, role: 'viewer' } });
    expect((await mike.req(`/canvases/${BOARD}/ai/summarize`, { body: {} })).status).toBe(200);
    expect((await mike.req(`/canvases/${BOARD}/ai/risks`, { body: {} })).status).toBe(200);
    expect((await mike.req(`/canvases/${BOARD}/ai/generate`, { body: { prompt: 'a flow' } })).status).toBe(403);
    expect((await mike.req(`/canvases/${BOARD}/ai/organize`, { body: {} })).status).toBe(403);
    expect(await objectsOf(mike)).toHaveLength(6);
  });
});
