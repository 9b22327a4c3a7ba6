// Who may do what with a meeting or a call, as one table of roles × routes. Each row is one role
// and answers every route of the family; a row that differs from its expectation names the route.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import type { Ctx } from '../../src/core/http.ts';
import { openSession } from '../../src/auth/sessions.ts';
import { signRelayTicket } from '../../src/meetings/join_tokens.ts';
import { ACME, call, connectSocket, connected, emitWithAck, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
const sockets: Socket[] = [];
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
afterEach(() => {
  for (const s of sockets.splice(0)) s.close();
});

const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca'; // hosted by Olivia: its guests are guests of another meeting

/** Two more plain members of Acme, so a call can be between plain members with a plain member left out. */
const EXTRA = { nina: 'nina.member@acme.test', noah: 'noah.member@acme.test' } as const;
type Extra = keyof typeof EXTRA;
type Who = Person | Extra;

beforeEach(async () => {
  await server.reset();
  const { store } = server.app;
  const mike = store.users.byEmail('mike.member@acme.test')!;
  for (const [first, email] of Object.entries(EXTRA)) {
    const user = store.users.insert({ ...mike, id: undefined, email, firstName: first[0].toUpperCase() + first.slice(1), lastName: 'Member', totpSecret: null, mfaRequired: false, mfaEnabled: false } as never);
    store.memberships.insert({ organisationId: ACME, userId: user.id, roleCategory: 'member', isOwner: false, joinedAt: new Date().toISOString() });
  }
});

async function session(who: Who) {
  if (!(who in EXTRA)) return sessionFor(server, who as Person);
  const user = server.app.store.users.byEmail(EXTRA[who as Extra])!;
  const ctx = { req: { headers: {} }, ip: '127.0.0.1' } as unknown as Ctx;
  return { ...(await openSession(server.app, ctx, user)), userId: user.id };
}

const as = async (who: Who) => {
  const s = await session(who);
  const org = ACME;
  return {
    ...s,
    get: (path: string) => call(server, path, { token: s.accessToken, org }),
    post: (path: string, body: unknown = {}) => call(server, path, { method: 'POST', body, token: s.accessToken, org }),
    upload: (meetingId: string) => {
      const form = new FormData();
      form.set('file', new File([new Uint8Array([1, 2, 3])], 'recording.webm', { type: 'video/webm' }));
      form.set('resourceType', 'meeting');
      form.set('resourceId', meetingId);
      return call(server, '/files/upload', { method: 'POST', raw: form, token: s.accessToken, org });
    },
  };
};

/** What the relay answers a "join" with a ticket the server signed for this person and meeting. */
async function relayJoin(ticket: string, roomId: string): Promise<string> {
  const socket = new WebSocket(`${server.url.replace('http', 'ws')}/media-relay`);
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  const first = new Promise<any>((resolve) => socket.once('message', (raw) => resolve(JSON.parse(raw.toString()))));
  socket.send(JSON.stringify({ type: 'join', room_id: roomId, token: ticket }));
  const answer = await Promise.race([first, new Promise((resolve) => setTimeout(() => resolve({ message: 'no answer' }), 3000))]) as any;
  socket.terminate();
  return answer.type === 'connected' ? 'admitted' : answer.message;
}

const ticketFor = (userId: string, meetingId: string, guest = false) =>
  signRelayTicket(server.app.config.callSecret, { meetingId, userId, name: 'Someone', guest });

/**
 * A meeting of the kind asked, made by its host with the invitees, with a line of transcript, a chat
 * message and a recording filed under it.
 */
async function fixture(kind: 'call' | 'meeting', host: Who, invitees: Who[]) {
  const h = await as(host);
  const ids = await Promise.all(invitees.map(async (w) => (await session(w)).userId));
  const { body: meeting } = await h.post('/meetings', { title: 'Private matter', inviteeIds: ids, call: kind === 'call' });
  await h.post(`/meetings/${meeting.id}/join`);
  await h.post(`/meetings/${meeting.id}/transcript-lines`, { lines: [{ text: 'the figures for March', speaker: 'x' }] });
  await h.post(`/meetings/${meeting.id}/messages`, { content: 'see the recording' });
  const { body: recording } = await h.upload(meeting.id);
  expect(recording.id).toBeTruthy();
  return { id: meeting.id as string, joinCode: meeting.joinCode as string, recordingId: recording.id as string };
}

/** Every reading route of one member on a meeting: what each answers. */
async function reads(who: Who, m: { id: string; joinCode: string; recordingId: string }) {
  const me = await as(who);
  const socket = connectSocket(server, me.accessToken);
  sockets.push(socket);
  await connected(socket);
  await emitWithAck(socket, 'join-organisation', ACME);
  return {
    listed: ((await me.get('/meetings')).body as { id: string }[]).some?.((x) => x.id === m.id) ?? false,
    read: (await me.get(`/meetings/${m.id}`)).status,
    byCode: (await me.get(`/meetings/code/${m.joinCode}`)).status,
    ticket: (await me.post(`/meetings/${m.id}/sfu-token`)).status,
    relay: await relayJoin(await ticketFor(me.userId, m.id), m.id),
    transcript: (await me.get(`/meetings/${m.id}/transcript`)).status,
    messages: (await me.get(`/meetings/${m.id}/messages`)).status,
    write: (await me.post(`/meetings/${m.id}/messages`, { content: 'hello' })).status,
    recordingListed: ((await me.get(`/files?resourceType=meeting&resourceId=${m.id}`)).body as { id: string }[]).some?.((f) => f.id === m.recordingId) ?? false,
    recording: (await me.get(`/files/${m.recordingId}/download`)).status,
    upload: (await me.upload(m.id)).status,
    room: (await emitWithAck(socket, 'join-meeting', m.id)).ok,
  };
}

const ALL_READS = { listed: true, read: 200, byCode: 200, ticket: 200, relay: 'admitted', transcript: 200, messages: 200, write: 201, recordingListed: true, recording: 200, upload: 201, room: true };
const NO_READS = {
  listed: false, read: 404, byCode: 404, ticket: 404, relay: 'You no longer have access to this meeting.', transcript: 404, messages: 404, write: 404,
  recordingListed: false, recording: 404, upload: 400, room: false,
};

/** What ending and leaving do: whether this member may end it, and whether their leaving ends it for the others. */
async function endsAndLeaves(who: Who, make: () => Promise<{ id: string }>) {
  const me = await as(who);
  const first = await make();
  const end = (await me.post(`/meetings/${first.id}/end`)).status;
  const second = await make();
  const joined = (await me.post(`/meetings/${second.id}/join`)).status;
  const left = (await me.post(`/meetings/${second.id}/leave`)).status;
  return { end, joined, left, leavingEndsIt: server.app.store.meetings.get(second.id)!.status === 'ended' };
}

describe('a one-to-one call of two plain members (Mike calls Nina)', () => {
  const make = () => fixture('call', 'member', ['nina']);
  it.each<[string, Who, Record<string, unknown>, Record<string, unknown>]>([
    ['the caller', 'member', ALL_READS, { end: 204, joined: 204, left: 204, leavingEndsIt: true }],
    ['the member called', 'nina', ALL_READS, { end: 204, joined: 204, left: 204, leavingEndsIt: true }],
    ['a member not invited', 'noah', NO_READS, { end: 404, joined: 404, left: 404, leavingEndsIt: false }],
    ['an external collaborator', 'external', NO_READS, { end: 404, joined: 404, left: 404, leavingEndsIt: false }],
    ['a conductor not invited', 'manager', ALL_READS, { end: 204, joined: 204, left: 204, leavingEndsIt: false }],
  ])('%s', async (_role, who, readsExpected, endsExpected) => {
    expect(await reads(who, await make())).toEqual(readsExpected);
    expect(await endsAndLeaves(who, make)).toEqual(endsExpected);
  });

  it('a member of another organisation, and a guest of another meeting, are kept off the relay room', async () => {
    const m = await make();
    const bianca = await sessionFor(server, 'borealis');
    expect(await relayJoin(await ticketFor(bianca.userId, m.id), m.id)).toBe('You no longer have access to this meeting.');
    const olivia = await as('owner');
    const link = await olivia.post(`/meetings/${WEEKLY_SYNC}/share-link`);
    const { body: guest } = await call(server, `/meetings/public/join/${link.body.url.split('/join/')[1]}`, { body: { name: 'Visitor' } });
    expect(await relayJoin(guest.token, m.id)).toBe('This ticket is for another call.');
    expect(await relayJoin(await ticketFor(guest.userId, m.id, true), m.id)).toBe('You no longer have access to this meeting.');
    // Nor does a member's bearer token of the wrong kind reach the member routes.
    expect((await call(server, `/meetings/${m.id}`, { token: guest.token, org: ACME })).status).toBe(401);
  });
});

describe('a meeting hosted by a plain member (Mike, with Erin the external collaborator invited)', () => {
  const make = () => fixture('meeting', 'member', ['external']);
  it.each<[string, Who, Record<string, unknown>, Record<string, unknown>]>([
    ['the host', 'member', ALL_READS, { end: 204, joined: 204, left: 204, leavingEndsIt: false }],
    ['an invited external collaborator', 'external', { ...ALL_READS, upload: 201 }, { end: 403, joined: 204, left: 204, leavingEndsIt: false }],
    ['a member not invited', 'noah', ALL_READS, { end: 403, joined: 204, left: 204, leavingEndsIt: false }],
    ['a guest member not invited', 'guest', NO_READS, { end: 404, joined: 404, left: 404, leavingEndsIt: false }],
    ['a conductor not invited', 'manager', ALL_READS, { end: 204, joined: 204, left: 204, leavingEndsIt: false }],
  ])('%s', async (_role, who, readsExpected, endsExpected) => {
    expect(await reads(who, await make())).toEqual(readsExpected);
    expect(await endsAndLeaves(who, make)).toEqual(endsExpected);
  });

  it('a guest of another meeting, and a member of another organisation, read and write nothing of this one', async () => {
    const m = await make();
    const mike = await as('member');
    const olivia = await as('owner');
    const own = (await mike.post(`/meetings/${m.id}/share-link`)).body.url.split('/join/')[1];
    const other = (await olivia.post(`/meetings/${WEEKLY_SYNC}/share-link`)).body.url.split('/join/')[1];
    const { body: stranger } = await call(server, `/meetings/public/join/${other}`, { body: { name: 'Visitor' } });
    const bearer = { Authorization: `Bearer ${stranger.token}` };
    expect((await call(server, `/meetings/public/join/${own}/messages`, { body: { content: 'x' }, headers: bearer })).status).toBe(403);
    expect((await call(server, `/meetings/public/join/${own}/ticket`, { method: 'POST', headers: bearer })).status).toBe(403);
    expect(await relayJoin(stranger.token, m.id)).toBe('This ticket is for another call.');
    const bianca = await sessionFor(server, 'borealis');
    expect(await relayJoin(await ticketFor(bianca.userId, m.id), m.id)).toBe('You no longer have access to this meeting.');
  });

  it('nobody files a recording under a meeting that does not exist', async () => {
    const mike = await as('member');
    const before = server.app.store.files.count();
    expect((await mike.upload('00000000-0000-4000-8000-000000000000')).status).toBe(400);
    expect(server.app.store.files.count()).toBe(before);
  });
});
