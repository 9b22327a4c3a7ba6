import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import * as Y from 'yjs';
import * as syncProtocol from 'y-protocols/sync';
import * as encoding from 'lib0/encoding';
import * as decoding from 'lib0/decoding';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, collect, emitWithAck, memberSocket, sessionFor, startTestServer, type Person } from '../harness.ts';
import { SEEDED_CODE_WORKSPACE as WS } from '../../src/code/fixtures.ts';
import { CODE_TICKET_LIFETIME_MS, ticketClock } from '../../src/code/collab.ts';
import type { Socket } from 'socket.io-client';

let server: RunningServer;
const tokens: Partial<Record<Person, string>> = {};
const sockets: Socket[] = [];
const live: WebSocket[] = [];

beforeAll(async () => {
  server = await startTestServer();
});
afterAll(async () => server.close());
afterEach(async () => {
  for (const s of sockets.splice(0)) s.close();
  for (const w of live.splice(0)) w.terminate();
  await server.reset();
  for (const k of Object.keys(tokens)) delete tokens[k as Person];
});

async function as(person: Person, path: string, options: { method?: string; body?: unknown } = {}) {
  tokens[person] ??= (await sessionFor(server, person)).accessToken;
  return call(server, path, { ...options, token: tokens[person], org: ACME });
}
const base = `/code/workspaces/${WS}`;
const content = async (path: string) => (await as('owner', `${base}/files/content?path=${encodeURIComponent(path)}`)).body;

/** A minimal y-websocket client: the shared document, its socket and the close code when it closes. */
async function liveClient(person: Person, path: string, ticket?: string) {
  const token = ticket ?? (await as(person, `${base}/collab-token`, { method: 'POST' })).body.token;
  const doc = new Y.Doc();
  const ws = new WebSocket(`${server.url.replace('http', 'ws')}/code-collab/${WS}/${encodeURIComponent(path)}?ticket=${token}`);
  live.push(ws);
  const closed = new Promise<number>((resolve) => ws.on('close', (code) => resolve(code)));
  let markSynced: () => void;
  const synced = new Promise<void>((resolve) => (markSynced = resolve));
  ws.on('open', () => {
    const e = encoding.createEncoder();
    encoding.writeVarUint(e, 0);
    syncProtocol.writeSyncStep1(e, doc);
    ws.send(encoding.toUint8Array(e));
  });
  ws.on('message', (data: Buffer) => {
    const d = decoding.createDecoder(new Uint8Array(data));
    if (decoding.readVarUint(d) !== 0) return;
    const e = encoding.createEncoder();
    encoding.writeVarUint(e, 0);
    const kind = syncProtocol.readSyncMessage(d, e, doc, 'remote');
    if (encoding.length(e) > 1) ws.send(encoding.toUint8Array(e));
    if (kind === syncProtocol.messageYjsSyncStep2) markSynced();
  });
  doc.on('update', (update: Uint8Array, origin: unknown) => {
    if (origin === 'remote' || ws.readyState !== ws.OPEN) return;
    const e = encoding.createEncoder();
    encoding.writeVarUint(e, 0);
    syncProtocol.writeUpdate(e, update);
    ws.send(encoding.toUint8Array(e));
  });
  return { doc, text: doc.getText('monaco'), ws, closed, synced };
}
const until = async (check: () => boolean) => {
  for (let i = 0; i < 100 && !check(); i++) await new Promise((r) => setTimeout(r, 20));
  expect(check()).toBe(true);
};

describe('code workspaces', () => {
  it('lists the workspace only to its members, with the record fields of the client', async () => {
    const mine = await as('member', '/code/workspaces');
    expect(mine.body.map((w: { id: string }) => w.id)).toEqual([WS]);
    expect(Object.keys(mine.body[0]).sort()).toEqual(['createdBy', 'description', 'id', 'members', 'mode', 'name', 'status', 'updatedAt']);
    expect((await as('external', '/code/workspaces')).body).toEqual([]);
    expect((await as('external', base)).status).toBe(404);
  });

  it('creates a workspace with its creator as owner', async () => {
    const made = await as('member', '/code/workspaces', { body: { name: 'Tools', mode: 'review' } });
    expect(made.status).toBe(200);
    expect(made.body.members).toEqual([expect.objectContaining({ role: 'owner' })]);
    expect((await as('member', '/code/workspaces', { body: { name: '', mode: 'x' } })).status).toBe(400);
  });

  it.each([
    ['reviewer', 'manager', 403],
    ['editor', 'member', 200],
    ['admin', 'admin', 200],
  ] as const)('a workspace %s (%s) saving a file gets %i', async (_role, person, status) => {
    const answer = await as(person, `${base}/files`, { method: 'PUT', body: { path: 'README.md', content: 'x', expectedVersion: 1 } });
    expect(answer.status).toBe(status);
  });

  it('refuses a save based on a stale version and keeps the newer text', async () => {
    expect((await as('owner', `${base}/files`, { method: 'PUT', body: { path: 'src/app.ts', content: 'one', expectedVersion: 1 } })).body).toEqual({ version: 2 });
    const stale = await as('member', `${base}/files`, { method: 'PUT', body: { path: 'src/app.ts', content: 'two', expectedVersion: 1 } });
    expect(stale.status).toBe(409);
    expect(stale.body.message).toMatch(/conflict/i);
    expect(await content('src/app.ts')).toEqual({ content: 'one', version: 2, language: 'typescript' });
  });

  it.each(['../etc/passwd', '/abs', 'a//b', 'a/./b', 'a\\b'])('refuses the path %j', async (path) => {
    const answer = await as('owner', `${base}/files`, { method: 'PUT', body: { path, kind: 'file', content: '' } });
    expect(answer.status).toBe(400);
    expect((await as('owner', `${base}/files`)).body).toHaveLength(6);
  });

  it('renames a folder with its files, comments and live document, and announces it to the room', async () => {
    const { socket } = await memberSocket(server, 'member', sockets);
    expect((await emitWithAck(socket, 'join-code-workspace', WS)).ok).toBe(true);
    const events = collect(socket, 'code.document.moved');
    const peer = await liveClient('member', 'src/greet.ts');
    await peer.synced;
    peer.text.insert(0, '// edited live\n');
    await as('owner', `${base}/comments`, { body: { path: 'src/greet.ts', startLine: 1, endLine: 1, body: 'hi' } });
    expect((await as('owner', `${base}/files/rename`, { body: { from: 'src', to: 'lib' } })).status).toBe(204);
    const paths = (await as('owner', `${base}/files`)).body.map((f: { path: string }) => f.path).sort();
    expect(paths).toEqual(['README.md', 'lib', 'lib/app.ts', 'lib/greet.test.ts', 'lib/greet.ts', 'package.json']);
    expect((await content('lib/greet.ts')).content).toMatch(/^\/\/ edited live\n/);
    expect((await as('owner', `${base}/comments`)).body[0].path).toBe('lib/greet.ts');
    const rejoined = await liveClient('owner', 'lib/greet.ts');
    await rejoined.synced;
    expect(rejoined.text.toString()).toMatch(/^\/\/ edited live\n/);
    await until(() => events.length === 1);
    expect(events[0]).toEqual({ workspaceId: WS, path: 'lib', from: 'src' });
  });

  it('relays live edits between members and drops those of members who may not write', async () => {
    const [a, b, reviewer] = [await liveClient('owner', 'README.md'), await liveClient('member', 'README.md'), await liveClient('manager', 'README.md')];
    await Promise.all([a.synced, b.synced, reviewer.synced]);
    a.text.insert(0, 'A');
    await until(() => b.text.toString().startsWith('A# Website'));
    reviewer.text.insert(0, 'R');
    await new Promise((r) => setTimeout(r, 100));
    expect(a.text.toString().startsWith('R')).toBe(false);
    await new Promise((r) => setTimeout(r, 400));
    expect((await content('README.md')).content).toBe('A# Website relaunch\n\nShared code of the relaunch.\n');
  });

  it('accepts a suggestion into the live document of every member and bumps the version', async () => {
    const [a, b] = [await liveClient('owner', 'src/greet.ts'), await liveClient('member', 'src/greet.ts')];
    await Promise.all([a.synced, b.synced]);
    const made = await as('manager', `${base}/suggestions`, { body: { path: 'src/greet.ts', startLine: 2, endLine: 2, proposedText: 'Hi', originalText: 'Hello' } });
    expect(made.status).toBe(200);
    expect((await as('manager', `${base}/suggestions/${made.body.id}/accept`, { method: 'POST' })).status).toBe(403);
    expect((await as('member', `${base}/suggestions/${made.body.id}/accept`, { method: 'POST' })).status).toBe(204);
    await until(() => a.text.toString().includes('`Hi, ${name}!`') && b.text.toString().includes('`Hi, ${name}!`'));
    expect(await content('src/greet.ts')).toMatchObject({ version: 2 });
    expect((await as('owner', `${base}/suggestions`)).body[0].status).toBe('accepted');
  });

  it('refuses a suggestion whose original text is gone instead of overwriting the lines', async () => {
    const made = await as('manager', `${base}/suggestions`, { body: { path: 'src/greet.ts', startLine: 2, endLine: 2, proposedText: 'x', originalText: 'Hello' } });
    await as('owner', `${base}/files`, { method: 'PUT', body: { path: 'src/greet.ts', content: 'export const greet = 1;\n', expectedVersion: 1 } });
    expect((await as('owner', `${base}/suggestions/${made.body.id}/accept`, { method: 'POST' })).status).toBe(409);
    expect((await content('src/greet.ts')).content).toBe('export const greet = 1;\n');
  });

  it('closes a socket that brings an expired ticket with the code the client refreshes on', async () => {
    const token = (await as('owner', `${base}/collab-token`, { method: 'POST' })).body.token;
    const later = Date.now() + CODE_TICKET_LIFETIME_MS + 1000;
    const real = ticketClock.now;
    ticketClock.now = () => later;
    try {
      expect(await (await liveClient('owner', 'README.md', token)).closed).toBe(4401);
    } finally {
      ticketClock.now = real;
    }
    expect(await (await liveClient('owner', 'README.md', 'not-a-ticket')).closed).toBe(4403);
  });

  it('threads replies under their root and lets only writers decide', async () => {
    const root = (await as('manager', `${base}/comments`, { body: { path: 'README.md', startLine: 1, endLine: 2, body: '  Title?  ' } })).body;
    expect(root.body).toBe('Title?');
    const reply = (await as('member', `${base}/comments`, { body: { path: 'README.md', startLine: 1, endLine: 2, body: 'Yes', parentId: root.id } })).body;
    expect(reply).toMatchObject({ parentId: root.id, threadId: root.id });
    expect((await as('member', `${base}/comments/${root.id}`, { method: 'PATCH', body: { status: 'resolved' } })).body.status).toBe('resolved');
    expect((await as('member', `${base}/comments/${root.id}`, { method: 'DELETE' })).status).toBe(403);
    expect((await as('manager', `${base}/comments/${root.id}`, { method: 'DELETE' })).status).toBe(204);
    expect((await as('owner', `${base}/comments`)).body).toEqual([]);
  });
});
