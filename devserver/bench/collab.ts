/**
 * Collaboration relay figures, with the real y-websocket client on loopback:
 *  1. a revoke to the revoked editor's socket closing: from sending DELETE of their grant to the
 *     close event at their client (median and worst of N rounds);
 *  2. 50 documents open with 3 members each on one relay: the relay's memory per room, and its
 *     processor time per room while every member types a character each second.
 * The server runs in a child process, so that only its own memory and work are counted.
 *
 *   npm run bench:collab -w devserver [-- seconds]
 */
import { fork } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import WebSocket from 'ws';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';

const SECONDS = Number(process.argv[2] ?? 20);
const DOCUMENTS = 50;
const MEMBERS = 3;
const ROUNDS = 20;

type Figures = { cpu: NodeJS.CpuUsage; at: number; rss: number; heap: number };

if (process.argv[2] === 'server-process') {
  const { startServer } = await import('../src/server.ts');
  const { sessionFor, ACME } = await import('../test/harness.ts');
  const { SEEDED_OFFICE_SHEET_ID } = await import('../src/office/seed.ts');
  const seedPath = fileURLToPath(new URL('../seed.json', import.meta.url));
  const server = await startServer({ port: 0, seedPath });
  const { store } = server.app;
  const people = ['mona.manager@acme.test', 'mike.member@acme.test', 'adam.admin@acme.test'].map((e) => store.users.byEmail(e)!.id);
  const now = new Date().toISOString();
  const ticket = (documentId: string, userId: string) => {
    const id = `${documentId}-${userId}`;
    store.officeTickets.insert({ id, documentId, userId, expiresAt: Date.now() + 3_600_000 });
    return id;
  };
  const rooms: { id: string; tickets: string[] }[] = [];
  for (let i = 0; i < DOCUMENTS; i++) {
    const doc = store.officeDocuments.insert({
      organisationId: ACME, folderId: null, title: `Bench ${i}`, kind: 'doc', ownerId: people[0]!, meta: {}, updatedAt: now, createdAt: now, lastEditedAt: now, deletedAt: null,
    });
    for (const member of people.slice(1)) {
      store.officePermissions.insert({ documentId: doc.id, principalType: 'user', principalId: member, role: 'editor', expiresAt: null, revokedAt: null, grantedBy: people[0]!, createdAt: now });
    }
    rooms.push({ id: doc.id, tickets: people.map((p) => ticket(doc.id, p)) });
  }
  const manager = (await sessionFor(server, 'manager')).accessToken;
  process.on('message', (m: { ask: string }) => {
    if (m.ask === 'figures') {
      globalThis.gc?.();
      const memory = process.memoryUsage();
      process.send!({ cpu: process.cpuUsage(), at: performance.now(), rss: memory.rss, heap: memory.heapUsed });
    }
    if (m.ask === 'mike-ticket') process.send!({ ticket: ticket(SEEDED_OFFICE_SHEET_ID, people[1]!) });
    if (m.ask === 'stop') void server.close().then(() => process.exit(0));
  });
  process.send!({ url: server.url, rooms, manager, sheet: SEEDED_OFFICE_SHEET_ID, mike: people[1], org: ACME });
} else {
  const child = fork(fileURLToPath(import.meta.url), ['server-process'], { execArgv: ['--import', 'tsx', '--expose-gc'] });
  const ask = <T>(what: string) => new Promise<T>((resolve) => {
    child.once('message', (m) => resolve(m as T));
    child.send({ ask: what });
  });
  const ready = await new Promise<{ url: string; rooms: { id: string; tickets: string[] }[]; manager: string; sheet: string; mike: string; org: string }>((resolve) => child.once('message', (m) => resolve(m as never)));
  const wsBase = `${ready.url.replace('http', 'ws')}/office-collab`;
  const open = (room: string, ticket: string) => {
    const doc = new Y.Doc();
    const provider = new WebsocketProvider(wsBase, room, doc, { params: { ticket }, WebSocketPolyfill: WebSocket as unknown as typeof globalThis.WebSocket, disableBc: true });
    return { doc, provider, synced: new Promise<void>((r) => provider.once('sync', () => r())) };
  };
  const rest = (path: string, method: string, body?: unknown) => fetch(ready.url + path, {
    method, headers: { Authorization: `Bearer ${ready.manager}`, 'x-organisation-id': ready.org, 'Content-Type': 'application/json' }, body: body ? JSON.stringify(body) : undefined,
  });
  const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

  // 1. Revoke to close.
  const latencies: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    await rest(`/office/documents/${ready.sheet}/permissions`, 'POST', { principalType: 'user', principalId: ready.mike, role: 'editor' });
    const { ticket } = await ask<{ ticket: string }>('mike-ticket');
    const mike = open(ready.sheet, ticket);
    await mike.synced;
    const grants = (await (await rest(`/office/documents/${ready.sheet}/permissions`, 'GET')).json()) as { id: string; principalId: string; revokedAt: string | null }[];
    const grant = grants.find((g) => g.principalId === ready.mike && !g.revokedAt)!;
    const closed = new Promise<number>((resolve) => mike.provider.on('connection-close', () => resolve(performance.now())));
    const started = performance.now();
    await rest(`/office/documents/${ready.sheet}/permissions/${grant.id}`, 'DELETE');
    latencies.push((await closed) - started);
    mike.provider.destroy();
  }
  console.log(`revoke to close: median ${median(latencies).toFixed(1)} ms, worst ${Math.max(...latencies).toFixed(1)} ms over ${ROUNDS} rounds`);

  // 2. 50 rooms × 3 members.
  const before = await ask<Figures>('figures');
  const clients = ready.rooms.flatMap((room) => room.tickets.map((t) => open(room.id, t)));
  await Promise.all(clients.map((c) => c.synced));
  await new Promise((r) => setTimeout(r, 1000));
  const opened = await ask<Figures>('figures');
  let typed = 0;
  const typing = setInterval(() => {
    for (const c of clients) {
      const text = c.doc.getText('body');
      text.insert(text.length, 'x');
      typed++;
    }
  }, 1000);
  const start = await ask<Figures>('figures');
  await new Promise((r) => setTimeout(r, SECONDS * 1000));
  clearInterval(typing);
  const end = await ask<Figures>('figures');
  const cpuMs = (end.cpu.user + end.cpu.system - start.cpu.user - start.cpu.system) / 1000;
  const wallS = (end.at - start.at) / 1000;
  const mb = (bytes: number) => (bytes / 1024 / 1024).toFixed(2);
  console.log(`${DOCUMENTS} rooms × ${MEMBERS} members: ${clients.length} sockets, ${typed} edits in ${wallS.toFixed(1)} s`);
  console.log(`memory: rss +${mb(opened.rss - before.rss)} MB, heap +${mb(opened.heap - before.heap)} MB after opening; per room rss ${((opened.rss - before.rss) / DOCUMENTS / 1024).toFixed(0)} KB, heap ${((opened.heap - before.heap) / DOCUMENTS / 1024).toFixed(0)} KB`);
  console.log(`processor: ${(cpuMs / wallS / 10).toFixed(2)} % of one core for all rooms; ${(cpuMs / wallS / DOCUMENTS).toFixed(3)} ms per room per second (3 edits/s each, relayed to 2 others)`);
  const idleStart = await ask<Figures>('figures');
  await new Promise((r) => setTimeout(r, 5000));
  const idleEnd = await ask<Figures>('figures');
  const idleMs = (idleEnd.cpu.user + idleEnd.cpu.system - idleStart.cpu.user - idleStart.cpu.system) / 1000;
  console.log(`idle (sockets open, nobody typing, rights swept every 0.5 s): ${(idleMs / ((idleEnd.at - idleStart.at) / 1000) / DOCUMENTS).toFixed(3)} ms per room per second`);
  for (const c of clients) c.provider.destroy();
  await ask('stop').catch(() => undefined);
  child.kill();
  process.exit(0);
}
