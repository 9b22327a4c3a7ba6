import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import type { RunningServer } from '../../src/server.ts';
import { restoreInto } from '../../src/office/collab.ts';
import { SEEDED_OFFICE_SHEET_ID as SHEET, SEEDED_OFFICE_SLIDES_ID as SLIDES } from '../../src/office/seed.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

const dir = mkdtempSync(join(tmpdir(), 'office-collab-'));
let server: RunningServer;
const providers: WebsocketProvider[] = [];
beforeAll(async () => {
  process.env.OFFICE_COLLAB_DIR = dir;
  server = await startTestServer();
});
afterAll(async () => {
  await server.close();
  delete process.env.OFFICE_COLLAB_DIR;
  rmSync(dir, { recursive: true, force: true });
});
afterEach(() => {
  for (const p of providers.splice(0)) p.destroy();
});

async function ticket(person: Person, id: string) {
  const session = await sessionFor(server, person);
  return (await call(server, `/office/documents/${id}/collab-token`, { method: 'POST', token: session.accessToken, org: ACME })).body as { token: string; canWrite: boolean };
}

function open(id: string, token: string) {
  const doc = new Y.Doc();
  const provider = new WebsocketProvider(`${server.url.replace('http', 'ws')}/office-collab`, id, doc, {
    params: { ticket: token }, WebSocketPolyfill: WebSocket as unknown as typeof globalThis.WebSocket, disableBc: true,
  });
  providers.push(provider);
  return { doc, provider };
}
const synced = (p: WebsocketProvider) => new Promise<void>((resolve) => (p.synced ? resolve() : p.once('sync', () => resolve())));

describe('collaboration relay', () => {
  it('brings two editors together and relays presence', async () => {
    const a = open(SHEET, (await ticket('member', SHEET)).token);
    const b = open(SHEET, (await ticket('manager', SHEET)).token);
    await Promise.all([synced(a.provider), synced(b.provider)]);
    a.doc.getMap('cells').set('A1', 42);
    b.doc.getText('title').insert(0, 'Budget');
    await vi.waitFor(() => {
      expect(b.doc.getMap('cells').get('A1')).toBe(42);
      expect(a.doc.getText('title').toString()).toBe('Budget');
    });
    a.provider.awareness.setLocalStateField('user', { id: 'mike', name: 'Mike' });
    await vi.waitFor(() => expect([...b.provider.awareness.getStates().values()].some((s) => s.user?.name === 'Mike')).toBe(true));
  });

  it('drops the changes of a member who may only read, while they still receive the others', async () => {
    const viewer = await ticket('member', SLIDES);
    expect(viewer.canWrite).toBe(false);
    const reader = open(SLIDES, viewer.token);
    const owner = open(SLIDES, (await ticket('manager', SLIDES)).token);
    await Promise.all([synced(reader.provider), synced(owner.provider)]);
    reader.doc.getMap('slides').set('s1', 'from the reader');
    owner.doc.getMap('slides').set('s2', 'from the owner');
    await vi.waitFor(() => expect(reader.doc.getMap('slides').get('s2')).toBe('from the owner'));
    await new Promise((r) => setTimeout(r, 200));
    expect(owner.doc.getMap('slides').get('s1')).toBeUndefined();
    const late = open(SLIDES, (await ticket('manager', SLIDES)).token);
    await synced(late.provider);
    expect(late.doc.getMap('slides').toJSON()).toEqual({ s2: 'from the owner' });
  });

  /** The close code a socket to `id` with `token` gets. */
  const closeCodeOf = (id: string, token: string) => {
    const socket = new WebSocket(`${server.url.replace('http', 'ws')}/office-collab/${id}?ticket=${token}`);
    return new Promise<number>((resolve) => socket.on('close', (code) => resolve(code)));
  };

  it('closes a socket without a good ticket with the code that says what to do', async () => {
    const t = await ticket('member', SHEET);
    expect(await closeCodeOf(SHEET, '')).toBe(4403);
    expect(await closeCodeOf(SHEET, 'nope')).toBe(4403);
    expect(await closeCodeOf(SLIDES, t.token)).toBe(4403);
    server.app.store.officeTickets.update(t.token, { expiresAt: Date.now() - 1 });
    // An expired ticket: the client asks for a fresh one.
    expect(await closeCodeOf(SHEET, t.token)).toBe(4401);
  });

  it('keeps a room across a restart of the server', async () => {
    const a = open(SHEET, (await ticket('member', SHEET)).token);
    await synced(a.provider);
    a.doc.getMap('cells').set('B2', 'kept');
    await new Promise((r) => setTimeout(r, 100));
    a.provider.destroy();
    await server.close();
    server = await startTestServer();
    const b = open(SHEET, (await ticket('member', SHEET)).token);
    await synced(b.provider);
    expect(b.doc.getMap('cells').get('B2')).toBe('kept');
  });

  it('restores a saved version as new edits that reach the open editors', async () => {
    const session = await sessionFor(server, 'manager');
    const req = (path: string, body?: unknown) => call(server, path, { method: 'POST', body, token: session.accessToken, org: ACME });
    const a = open(SHEET, (await ticket('manager', SHEET)).token);
    await synced(a.provider);
    a.doc.getMap('cells').set('C3', 'first');
    await vi.waitFor(() => expect(server.app.store.officeDocuments.get(SHEET)).toBeTruthy());
    await new Promise((r) => setTimeout(r, 100));
    await req(`/office/documents/${SHEET}/versions`, { name: 'First' });
    a.doc.getMap('cells').set('C3', 'second');
    a.doc.getMap('cells').set('D4', 'added later');
    await new Promise((r) => setTimeout(r, 100));
    const list = (await call(server, `/office/documents/${SHEET}/versions`, { token: session.accessToken, org: ACME })).body as { id: string; name: string }[];
    const first = list.find((v) => v.name === 'First')!;
    expect((await req(`/office/documents/${SHEET}/versions/${first.id}/restore`)).status).toBe(200);
    await vi.waitFor(() => expect(a.doc.getMap('cells').get('C3')).toBe('first'));
    expect(a.doc.getMap('cells').has('D4')).toBe(false);
  });
});

describe('templates', () => {
  it('give what the template held when saved: not later edits, not after the source is trashed', async () => {
    const mike = await sessionFor(server, 'member');
    const adam = await sessionFor(server, 'admin');
    const as = (s: typeof mike) => (path: string, body?: unknown, method = 'POST') => call(server, path, { method, body, token: s.accessToken, org: ACME });
    const source = (await as(mike)('/office/documents', { kind: 'doc', title: 'Private plan' })).body as { id: string };
    await as(mike)(`/office/documents/${source.id}`, { meta: { page: { size: 'A4' }, compatibility: { sourceFileId: 'private-file' } } }, 'PATCH');
    const a = open(source.id, (await ticket('member', source.id)).token);
    await synced(a.provider);
    a.doc.getMap('cells').set('A1', 'shared layout');
    await new Promise((r) => setTimeout(r, 100));
    const template = (await as(mike)('/office/templates', { kind: 'doc', title: 'Plan template', documentId: source.id })).body as { id: string };
    a.doc.getMap('cells').set('B1', 'written after saving the template');
    await new Promise((r) => setTimeout(r, 100));
    // Adam cannot read the source at all.
    expect((await as(adam)(`/office/documents/${source.id}`, undefined, 'GET')).status).toBe(404);
    await as(mike)(`/office/documents/${source.id}`, undefined, 'DELETE');
    const made = await as(adam)('/office/documents', { kind: 'doc', title: 'Mine', templateId: template.id });
    expect(made.status).toBe(201);
    expect(made.body.meta).toEqual({ page: { size: 'A4' } });
    const b = open(made.body.id, (await ticket('admin', made.body.id)).token);
    await synced(b.provider);
    expect(b.doc.getMap('cells').get('A1')).toBe('shared layout');
    expect(b.doc.getMap('cells').has('B1')).toBe(false);
  });

  it('are used only inside their organisation', async () => {
    const mona = await sessionFor(server, 'manager');
    const bianca = await sessionFor(server, 'borealis');
    const template = (await call(server, '/office/templates', { method: 'POST', body: { kind: 'sheet', title: 'Acme only', documentId: SHEET }, token: mona.accessToken, org: ACME })).body as { id: string };
    const answer = await call(server, '/office/documents', { method: 'POST', body: { kind: 'sheet', templateId: template.id }, token: bianca.accessToken, org: BOREALIS });
    expect(answer.status).toBe(404);
  });
});

describe('restoreInto', () => {
  it('brings back text, keyed entries, lists and XML while keeping the history', () => {
    const old = new Y.Doc();
    old.getText('t').insert(0, 'hello');
    old.getMap('m').set('a', 1);
    old.getArray('l').insert(0, [1, 2]);
    const p = new Y.XmlElement('paragraph');
    p.insert(0, [new Y.XmlText('para')]);
    old.getXmlFragment('x').insert(0, [p]);
    const doc = new Y.Doc();
    Y.applyUpdate(doc, Y.encodeStateAsUpdate(old));
    doc.getText('t').insert(5, ' world');
    doc.getMap('m').set('b', 2);
    doc.getArray('l').push([3]);
    const before = Y.encodeStateVector(doc);
    const other = new Y.Doc();
    Y.applyUpdate(other, Y.encodeStateAsUpdate(doc));
    restoreInto(doc, Y.encodeStateAsUpdate(old));
    expect(doc.getText('t').toString()).toBe('hello');
    expect(doc.getMap('m').toJSON()).toEqual({ a: 1 });
    expect(doc.getArray('l').toJSON()).toEqual([1, 2]);
    expect(doc.getXmlFragment('x').toString()).toBe('<paragraph>para</paragraph>');
    // New operations, not a swap: the update since `before` is what another member needs.
    Y.applyUpdate(other, Y.encodeStateAsUpdate(doc, before));
    expect(other.getText('t').toString()).toBe('hello');
  });
});
