import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import * as Y from 'yjs';
import * as authProtocol from 'y-protocols/auth';
import * as decoding from 'lib0/decoding';
import { WebsocketProvider } from 'y-websocket';
import type { RunningServer } from '../../src/server.ts';
import { MESSAGE_ROOM, READ_ONLY_REASON } from '../../src/collab/relay.ts';
import { roomFileOf } from '../../src/office/collab.ts';
import { SEEDED_OFFICE_SHEET_ID as SHEET } from '../../src/office/seed.ts';
import { SEEDED_CODE_WORKSPACE as WS } from '../../src/code/fixtures.ts';
import { ACME, call, sessionFor, startTestServer, type Person } from '../harness.ts';

const dir = mkdtempSync(join(tmpdir(), 'collab-relay-'));
let server: RunningServer;
const providers: WebsocketProvider[] = [];
const tokens: Partial<Record<Person, string>> = {};

beforeAll(async () => {
  process.env.OFFICE_COLLAB_DIR = dir;
  server = await startTestServer();
});
afterAll(async () => {
  await server.close();
  delete process.env.OFFICE_COLLAB_DIR;
  rmSync(dir, { recursive: true, force: true });
});
beforeEach(async () => {
  await server.reset();
  for (const k of Object.keys(tokens)) delete tokens[k as Person];
});
afterEach(() => {
  for (const p of providers.splice(0)) p.destroy();
  server.app.collab.recheckEnabled = true;
});

async function as(person: Person, path: string, options: { method?: string; body?: unknown } = {}) {
  tokens[person] ??= (await sessionFor(server, person)).accessToken;
  return call(server, path, { ...options, token: tokens[person], org: ACME });
}

/**
 * A member's live client, the real y-websocket provider with what the app's client adds: it asks
 * for its room's record (and sends it back on reconnects) and notes a downgrade to reading.
 */
function live(socketPath: string, room: string, ticket: string) {
  const doc = new Y.Doc();
  const provider = new WebsocketProvider(`${server.url.replace('http', 'ws')}${socketPath}`, room, doc, {
    params: { ticket, generation: '' }, WebSocketPolyfill: WebSocket as unknown as typeof globalThis.WebSocket, disableBc: true,
  });
  providers.push(provider);
  const client = { doc, provider, readOnly: false, closes: [] as { code: number; reason: string; at: number }[] };
  provider.messageHandlers[MESSAGE_ROOM] = (_encoder, decoder, p) => {
    p.params = { ...p.params, generation: decoding.readVarString(decoder) };
  };
  provider.messageHandlers[2] = (_encoder, decoder, p) => {
    authProtocol.readAuthMessage(decoder, p.doc, (_doc, reason) => {
      if (reason === READ_ONLY_REASON) client.readOnly = true;
    });
  };
  provider.on('connection-close', (event) => {
    if (event) client.closes.push({ code: event.code, reason: event.reason, at: performance.now() });
  });
  return client;
}
const synced = (p: WebsocketProvider) => new Promise<void>((resolve) => (p.synced ? resolve() : p.once('sync', () => resolve())));
const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function openSheet(person: Person) {
  const { token } = (await as(person, `/office/documents/${SHEET}/collab-token`, { method: 'POST' })).body as { token: string };
  const client = live('/office-collab', SHEET, token);
  await synced(client.provider);
  return client;
}

const mikesGrant = async () => {
  const grants = (await as('manager', `/office/documents/${SHEET}/permissions`)).body as { id: string; principalType: string; role: string }[];
  return grants.find((g) => g.principalType === 'user' && g.role === 'editor')!;
};

describe('office rooms while rights change', () => {
  it.each([
    ['a revoke', 4403, async () => as('manager', `/office/documents/${SHEET}/permissions/${(await mikesGrant()).id}`, { method: 'DELETE' })],
    ['a trash', 4404, async () => as('manager', `/office/documents/${SHEET}`, { method: 'DELETE' })],
    ['a purge', 4404, async () => {
      await as('manager', `/office/documents/${SHEET}`, { method: 'DELETE' });
      return as('manager', `/office/documents/${SHEET}/permanent`, { method: 'DELETE' });
    }],
  ] as const)('%s closes the editor at once and none of their later inserts reach the owner', async (_label, code, act) => {
    const owner = await openSheet('manager');
    const mike = await openSheet('member');
    mike.doc.getMap('cells').set('A1', 'before');
    await vi.waitFor(() => expect(owner.doc.getMap('cells').get('A1')).toBe('before'));
    const started = performance.now();
    expect((await act()).status).toBeLessThan(300);
    mike.doc.getMap('cells').set('A2', 'after');
    await vi.waitFor(() => expect(mike.closes.map((c) => c.code)).toContain(code), { timeout: 1000 });
    expect(mike.closes[0]!.at - started).toBeLessThan(1000);
    expect(mike.closes[0]!.reason).not.toBe('');
    await pause(300);
    expect(owner.doc.getMap('cells').has('A2')).toBe(false);
  });

  it('a purge leaves no stored room', async () => {
    const owner = await openSheet('manager');
    owner.doc.getMap('cells').set('B1', 'secret');
    await vi.waitFor(() => expect(existsSync(roomFileOf(dir, SHEET))).toBe(true));
    await as('manager', `/office/documents/${SHEET}`, { method: 'DELETE' });
    await as('manager', `/office/documents/${SHEET}/permanent`, { method: 'DELETE' });
    await vi.waitFor(() => expect(owner.closes.map((c) => c.code)).toContain(4404));
    await pause(700);
    expect(existsSync(roomFileOf(dir, SHEET))).toBe(false);
  });

  it('a grant changed to viewer makes the socket read-only: further inserts are dropped, the owner\'s still arrive', async () => {
    const owner = await openSheet('manager');
    const mike = await openSheet('member');
    await as('manager', `/office/documents/${SHEET}/permissions`, { method: 'POST', body: { principalType: 'user', principalId: (await sessionFor(server, 'member')).userId, role: 'viewer' } });
    await vi.waitFor(() => expect(mike.readOnly).toBe(true), { timeout: 1000 });
    mike.doc.getMap('cells').set('C1', 'dropped');
    owner.doc.getMap('cells').set('C2', 'from the owner');
    await vi.waitFor(() => expect(mike.doc.getMap('cells').get('C2')).toBe('from the owner'));
    await pause(200);
    expect(owner.doc.getMap('cells').has('C1')).toBe(false);
    expect(mike.closes).toEqual([]);
  });

  it('an expired grant closes the socket without any request', async () => {
    const owner = await openSheet('manager');
    const mike = await openSheet('member');
    server.app.store.officePermissions.update((await mikesGrant()).id, { expiresAt: new Date(Date.now() - 1).toISOString() });
    await vi.waitFor(() => expect(mike.closes.map((c) => c.code)).toContain(4403), { timeout: 1500 });
    mike.doc.getMap('cells').set('D1', 'late');
    await pause(200);
    expect(owner.doc.getMap('cells').has('D1')).toBe(false);
  });
});

describe('code rooms follow the file record', () => {
  const base = `/code/workspaces/${WS}`;
  const content = async (path: string) => ((await as('owner', `${base}/files/content?path=${encodeURIComponent(path)}`)).body as { content: string }).content;
  async function openFile(person: Person, path: string) {
    const { token } = (await as(person, `${base}/collab-token`, { method: 'POST' })).body as { token: string };
    const client = live('/code-collab', `${WS}/${encodeURIComponent(path)}`, token);
    await synced(client.provider);
    return client;
  }
  const blip = async (client: ReturnType<typeof live>) => {
    client.provider.disconnect();
    await pause(50);
    client.provider.connect();
    await synced(client.provider);
  };

  it('a rename under a live editor keeps their later text in the renamed file, after a blip too; a new file at the old path holds only its own text', async () => {
    const mike = await openFile('member', 'src/greet.ts');
    expect((await as('owner', `${base}/files/rename`, { method: 'POST', body: { from: 'src/greet.ts', to: 'src/hello.ts' } })).status).toBe(204);
    const text = mike.doc.getText('monaco');
    text.insert(0, '// one\n');
    await blip(mike);
    text.insert(0, '// two\n');
    expect((await as('owner', `${base}/files`, { method: 'PUT', body: { path: 'src/greet.ts', kind: 'file', content: 'fresh\n' } })).status).toBe(200);
    await blip(mike);
    text.insert(0, '// three\n');
    await vi.waitFor(async () => expect(await content('src/hello.ts')).toMatch(/^\/\/ three\n\/\/ two\n\/\/ one\nexport function greet/));
    expect(await content('src/greet.ts')).toBe('fresh\n');
    const newcomer = await openFile('owner', 'src/greet.ts');
    expect(newcomer.doc.getText('monaco').toString()).toBe('fresh\n');
  });

  it('a delete ends the room, and a reconnect from the deleted file is refused even when a new file took its path', async () => {
    const mike = await openFile('member', 'README.md');
    expect((await as('owner', `${base}/files?path=README.md`, { method: 'DELETE' })).status).toBe(204);
    await vi.waitFor(() => expect(mike.closes.map((c) => c.code)).toEqual([4404]), { timeout: 1000 });
    await as('owner', `${base}/files`, { method: 'PUT', body: { path: 'README.md', kind: 'file', content: 'new readme\n' } });
    mike.doc.getText('monaco').insert(0, 'typed after the delete\n');
    mike.provider.connect();
    await vi.waitFor(() => expect(mike.closes.map((c) => c.code)).toEqual([4404, 4404]));
    expect(await content('README.md')).toBe('new readme\n');
  });

  it.each([
    ['removed from the workspace', 'DELETE', undefined, 4403],
    ['made a reviewer', 'PATCH', { role: 'reviewer' }, null],
  ] as const)('a member %s loses writing at once', async (_label, method, body, code) => {
    const owner = await openFile('owner', 'package.json');
    const mike = await openFile('member', 'package.json');
    const mikeId = (await sessionFor(server, 'member')).userId;
    await as('owner', `${base}/members/${mikeId}`, { method, body });
    if (code) await vi.waitFor(() => expect(mike.closes.map((c) => c.code)).toContain(code), { timeout: 1000 });
    else await vi.waitFor(() => expect(mike.readOnly).toBe(true), { timeout: 1000 });
    mike.doc.getText('monaco').insert(0, 'x');
    await pause(300);
    expect(owner.doc.getText('monaco').toString()).not.toContain('x{');
  });
});
