/**
 * Opening a 1 MB office document: the local copy read into a fresh document, then the first sync
 * with the collaboration relay (which already holds the same state). Prints milliseconds.
 *   npx tsx bench/office_open.ts
 */
import WebSocket from 'ws';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import { fileURLToPath } from 'node:url';
import { startServer } from '../src/server.ts';
import { openSession } from '../src/auth/sessions.ts';
import type { Ctx } from '../src/core/http.ts';
import { SEEDED_OFFICE_DOC_ID as DOC } from '../src/office/seed.ts';

const server = await startServer({ port: 0, seedPath: fileURLToPath(new URL('../seed.json', import.meta.url)), testControl: true });
const user = server.app.store.users.byEmail('mike.member@acme.test')!;
const tokens = await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as unknown as Ctx, user);
const ticket = async () => {
  const res = await fetch(`${server.url}/office/documents/${DOC}/collab-token`, {
    method: 'POST', headers: { Authorization: `Bearer ${tokens.accessToken}`, 'x-organisation-id': '0a1c0000-0000-4000-8000-00000000ac3e' },
  });
  return ((await res.json()) as { token: string }).token;
};

// A document of about 1 MB: 2,000 paragraphs of 500 characters.
const source = new Y.Doc();
const text = source.getText('body');
for (let i = 0; i < 2000; i++) text.insert(text.length, `${'x'.repeat(499)}\n`);
const local = Y.encodeStateAsUpdate(source);
server.app.store.officeTickets.clear();
// The relay holds the same state already.
Y.applyUpdate(new Y.Doc(), local);
const seedProvider = new WebsocketProvider(`${server.url.replace('http', 'ws')}/office-collab`, DOC, source, { params: { ticket: await ticket() }, WebSocketPolyfill: WebSocket as never, disableBc: true });
await new Promise<void>((r) => seedProvider.once('sync', () => r()));
await new Promise((r) => setTimeout(r, 300));
seedProvider.destroy();

const runs: number[] = [];
for (let i = 0; i < 5; i++) {
  const token = await ticket();
  const start = performance.now();
  const doc = new Y.Doc();
  Y.applyUpdate(doc, local);
  const provider = new WebsocketProvider(`${server.url.replace('http', 'ws')}/office-collab`, DOC, doc, { params: { ticket: token }, WebSocketPolyfill: WebSocket as never, disableBc: true });
  await new Promise<void>((r) => provider.once('sync', () => r()));
  runs.push(performance.now() - start);
  provider.destroy();
  doc.destroy();
}
console.log(`local copy ${(local.length / 1024 / 1024).toFixed(2)} MB; open + first sync: ${runs.map((r) => r.toFixed(0)).join(', ')} ms (median ${runs.sort((a, b) => a - b)[2]!.toFixed(0)} ms)`);
await server.close();
process.exit(0);
