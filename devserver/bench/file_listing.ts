/**
 * The file listing under the access rule with 50,000 stored files: GET /files for a member who may
 * read a part of them (files of channels they are in and not, of projects, bugs and meetings,
 * other members' My Drive files, files attached to messages), and a resource page
 * (GET /files?resourceType=channel&resourceId=…), a page of 100 and of 1,000, and for scale the whole
 * unpaged listing. Prints the median milliseconds a page.
 *   npx tsx bench/file_listing.ts [files] [rounds]
 */
import { fileURLToPath } from 'node:url';
import { startServer } from '../src/server.ts';
import { openSession } from '../src/auth/sessions.ts';
import type { Ctx } from '../src/core/http.ts';

const COUNT = Number(process.argv[2] ?? 50_000);
const ROUNDS = Number(process.argv[3] ?? 15);
const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const server = await startServer({ port: 0, seedPath: fileURLToPath(new URL('../seed.json', import.meta.url)) });
const { store } = server.app;
const byEmail = (email: string) => store.users.byEmail(email)!;
const mike = byEmail('mike.member@acme.test');
const others = ['olivia.owner@acme.test', 'mona.manager@acme.test', 'adam.admin@acme.test'].map((e) => byEmail(e).id);
const channels = store.channels.list((c) => c.organisationId === ORG).map((c) => c.id);
const projects = store.projects.list((p) => p.organisationId === ORG).map((p) => p.id);
const bugs = store.qaBugs.list().map((b) => b.id);
const meetings = store.meetings.list((m) => m.organisationId === ORG).map((m) => m.id);
const places: Array<[string | null, string[]]> = [[null, []], ['channel', channels], ['project', projects], ['qa-bug', bugs], ['meeting', meetings]];

const now = new Date().toISOString();
for (let i = 0; i < COUNT; i++) {
  const [resourceType, ids] = places[i % places.length]!;
  const uploaderId = i % 7 === 0 ? mike.id : others[i % others.length]!;
  store.files.insert({
    organisationId: ORG, originalName: `file-${i}.txt`, mimeType: 'text/plain', size: 10, status: 'processed', metadata: {},
    resourceType, resourceId: resourceType ? ids[i % ids.length]! : null, workspaceId: null, folderId: null, driveId: null,
    uploaderId, sha256: null, version: 1, trashedAt: null, trashedWith: null, createdAt: now, updatedAt: now,
  });
}
// A few hundred messages carrying unfiled files, as chat attachments do.
const unfiled = store.files.list((f) => f.resourceType === null && f.uploaderId !== mike.id).slice(0, 500);
for (const [i, f] of unfiled.entries()) {
  store.messages.insert({
    seq: 1_000_000 + i, channelId: channels[i % channels.length]!, senderId: f.uploaderId, parentMessageId: null, content: 'see file', type: null,
    metadata: null, attachmentFileIds: [f.id], reactions: [], threadParticipantIds: [], clientMessageId: null, pinnedAt: null, pinnedUntil: null,
    editedAt: null, deletedAt: null, createdAt: now, updatedAt: now,
  });
}

const { accessToken } = await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as unknown as Ctx, mike);
const headers = { Authorization: `Bearer ${accessToken}`, 'x-organisation-id': ORG };
async function timed(path: string): Promise<{ ms: number; count: number }> {
  const start = performance.now();
  const res = await fetch(server.url + path, { headers });
  const body = (await res.json()) as unknown[];
  return { ms: performance.now() - start, count: body.length };
}
const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;
for (const path of ['/files?take=100', '/files?take=1000', `/files?resourceType=channel&resourceId=${channels[0]}&take=100`, '/files?resourceType=qa-bug&take=100', '/files']) {
  await timed(path);
  const runs: number[] = [];
  let count = 0;
  for (let i = 0; i < ROUNDS; i++) {
    const r = await timed(path);
    runs.push(r.ms);
    count = r.count;
  }
  console.log(`${COUNT} files, ${path}: ${count} readable, median ${median(runs).toFixed(1)} ms a page (goal < 50 ms)`);
}
await server.close();
