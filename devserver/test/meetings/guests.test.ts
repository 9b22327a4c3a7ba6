import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import { signJoinToken, readRelayTicket, signRelayTicket } from '../../src/meetings/join_tokens.ts';
import { ACME, call, emitWithAck, memberSocket, nextEvent, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
const sockets: Socket[] = [];
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());
afterEach(() => {
  for (const s of sockets.splice(0)) s.close();
});

const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca';
const base = (token: string) => `/meetings/public/join/${encodeURIComponent(token)}`;

/** The guest link of the seeded meeting, as its host gets it. */
async function shareLink() {
  const olivia = await sessionFor(server, 'owner');
  const { body } = await call(server, `/meetings/${WEEKLY_SYNC}/share-link`, { method: 'POST', token: olivia.accessToken, org: ACME });
  return { url: body.url as string, expiresAt: body.expiresAt as string, token: (body.url as string).split('/join/')[1] };
}

async function joinAsGuest(token: string, name = 'Visitor') {
  const { body } = await call(server, base(token), { body: { name, email: 'visitor@example.com' } });
  const post = (path: string, payload: unknown, method = 'POST') => call(server, base(token) + path, { method, body: payload, headers: { Authorization: `Bearer ${body.token}` } });
  return { ticket: body, post };
}

describe('guest links', () => {
  it('carries a token the client recognises, valid for the meeting it names', async () => {
    const link = await shareLink();
    expect(link.token).toMatch(/^[A-Za-z0-9_-]+\.\d+\.[a-f0-9]{64}$/);
    expect(Buffer.from(link.token.split('.')[0], 'base64url').toString()).toBe(WEEKLY_SYNC);
    expect(Date.parse(link.expiresAt)).toBeGreaterThan(Date.now());
  });

  const secret = () => server.app.config.callSecret;
  const inAnHour = () => Math.floor(Date.now() / 1000) + 3600;
  it.each<[string, () => Promise<string> | string, number]>([
    ['a valid token', async () => (await shareLink()).token, 200],
    ['an expired token', () => signJoinToken(secret(), WEEKLY_SYNC, Math.floor(Date.now() / 1000) - 1), 410],
    ['a token signed with another secret', () => signJoinToken('not the server secret', WEEKLY_SYNC, inAnHour()), 403],
    ['a token whose expiry was pushed back', async () => (await shareLink()).token.replace(/\.(\d+)\./, (_m, n) => `.${Number(n) + 1}.`), 403],
    ['a token of a meeting that does not exist', () => signJoinToken(secret(), '00000000-0000-4000-8000-000000000000', inAnHour()), 404],
    ['text that is not a token', () => '../../etc/passwd', 400],
  ])('%s', async (_case, tokenOf, status) => {
    const token = await tokenOf();
    const info = await call(server, base(token));
    expect(info.status).toBe(status);
    const join = await call(server, base(token), { body: { name: 'Visitor' } });
    expect(join.status).toBe(status === 200 ? 200 : status);
    if (status !== 200) {
      expect(info.body).not.toHaveProperty('meetingId');
      expect(server.app.store.meetings.get(WEEKLY_SYNC)!.participants).toEqual([]);
    }
  });

  it('answers the meeting\'s information and a guest ticket the relay can verify', async () => {
    const { token } = await shareLink();
    expect((await call(server, base(token))).body).toEqual({
      meetingId: WEEKLY_SYNC, title: 'Weekly sync', type: 'meeting', status: 'scheduled', scheduledAt: expect.any(String), durationMinutes: 30,
    });
    const olivia = await memberSocket(server, 'owner', sockets);
    await emitWithAck(olivia.socket, 'join-meeting', WEEKLY_SYNC);
    const joined = nextEvent(olivia.socket, 'meeting.participant.joined');
    const { ticket } = await joinAsGuest(token, 'Visitor');
    expect(ticket).toEqual({ roomId: WEEKLY_SYNC, displayName: 'Visitor', userId: expect.stringMatching(/^guest\./), token: expect.any(String), title: 'Weekly sync', type: 'meeting', hostUserId: olivia.userId });
    expect(await readRelayTicket(server.app.config.callSecret, ticket.token)).toEqual({ meetingId: WEEKLY_SYNC, userId: ticket.userId, name: 'Visitor', guest: true });
    expect(await joined).toEqual({ meetingId: WEEKLY_SYNC, userId: ticket.userId });
    const meeting = (await call(server, `/meetings/${WEEKLY_SYNC}`, { token: olivia.accessToken, org: ACME })).body;
    expect(meeting.participants).toEqual([{ userId: ticket.userId, guestName: 'Visitor', leftAt: null }]);
  });

  it.each([
    ['no name', {}],
    ['a name over 100 characters', { name: 'x'.repeat(101) }],
    ['an e-mail that is not one', { name: 'V', email: 'nope' }],
  ])('refuses a join with %s', async (_case, body) => {
    const { token } = await shareLink();
    expect((await call(server, base(token), { body })).status).toBe(400);
  });

  it('refuses a link to an ended meeting, and calls never have links', async () => {
    const { token } = await shareLink();
    await call(server, `/__control/meetings/${WEEKLY_SYNC}/end`, { body: {} });
    expect((await call(server, base(token), { body: { name: 'Late' } })).status).toBe(409);
    const mike = await sessionFor(server, 'member');
    const created = await call(server, '/meetings', { body: { title: 'c', call: true }, token: mike.accessToken, org: ACME });
    expect((await call(server, `/meetings/${created.body.id}/share-link`, { method: 'POST', token: mike.accessToken, org: ACME })).status).toBe(400);
  });

  it('expires when the test control moves the link clock past its expiry, and a reset puts the clock back', async () => {
    const { token } = await shareLink();
    const guest = await joinAsGuest(token, 'Early');
    const week = 7 * 86_400_000;
    expect((await call(server, '/__control/meetings/link-clock', { body: { advanceMs: week - 60_000 } })).body).toEqual({ offsetMs: week - 60_000 });
    expect((await call(server, base(token))).status).toBe(200);
    await call(server, '/__control/meetings/link-clock', { body: { advanceMs: 60_000 } });
    expect((await call(server, base(token))).status).toBe(410);
    expect((await guest.post('/messages', { content: 'too late' })).status).toBe(410);
    expect((await call(server, base(token), { body: { name: 'Late' } })).status).toBe(410);
    // a link made now is valid for a week from the moved clock
    const fresh = await shareLink();
    expect(Date.parse(fresh.expiresAt)).toBeGreaterThan(Date.now() + week);
    expect((await call(server, base(fresh.token))).status).toBe(200);
    expect((await call(server, '/__control/meetings/link-clock', { body: { advanceMs: -1 } })).status).toBe(400);
    await server.reset();
    expect((await call(server, base(token))).status).toBe(200);
  });
});

describe('guest tickets', () => {
  it('are renewed through the link once expired, for the same guest, and never past the link or for a guest who was not there', async () => {
    const { token } = await shareLink();
    const guest = await joinAsGuest(token, 'Visitor');
    const renew = (bearer: string) => call(server, base(token) + '/ticket', { method: 'POST', headers: { Authorization: `Bearer ${bearer}` } });
    // Two hours and a minute on, the ticket no longer writes, but it still renews.
    await call(server, '/__control/meetings/link-clock', { body: { advanceMs: 2 * 3_600_000 + 60_000 } });
    expect((await guest.post('/messages', { content: 'late' })).status).toBe(403);
    const renewed = await renew(guest.ticket.token);
    expect(renewed.status).toBe(200);
    expect(renewed.body).toEqual({ ...guest.ticket, token: expect.any(String) });
    expect(renewed.body.token).not.toBe(guest.ticket.token);
    const fresh = await call(server, base(token) + '/messages', { body: { content: 'back again' }, headers: { Authorization: `Bearer ${renewed.body.token}` } });
    expect(fresh.body).toMatchObject({ userId: guest.ticket.userId, senderName: 'Visitor' });
    // A ticket signed for a guest who never joined, or a forged one, renews nothing.
    const stranger = await signRelayTicket(server.app.config.callSecret, { meetingId: WEEKLY_SYNC, userId: 'guest.stranger', name: 'X', guest: true });
    expect((await renew(stranger)).status).toBe(403);
    expect((await renew(`${guest.ticket.token}x`)).status).toBe(403);
    // Past the link's week, nothing renews.
    await call(server, '/__control/meetings/link-clock', { body: { advanceMs: 7 * 86_400_000 } });
    expect((await renew(renewed.body.token)).status).toBe(410);
  });
});

describe('files shared in the chat', () => {
  it('open on the other side: a guest\'s for the meeting\'s members, a member\'s for the link\'s guests, and nothing else through the link', async () => {
    const { token } = await shareLink();
    const guest = await joinAsGuest(token, 'Visitor');
    const data = new FormData();
    data.set('file', new File([new TextEncoder().encode('guest notes')], 'guest.txt', { type: 'text/plain' }));
    const fromGuest = (await call(server, base(token) + '/attachments', { method: 'POST', raw: data, headers: { Authorization: `Bearer ${guest.ticket.token}` } })).body;
    const guestFile = fromGuest.attachments[0].fileId;
    const mona = await sessionFor(server, 'manager');
    const asMona = (path: string, options: Parameters<typeof call>[2] = {}) => call(server, path, { ...options, token: mona.accessToken, org: ACME });
    const opened = await asMona(`/files/${guestFile}/download`);
    expect(opened.status).toBe(200);
    expect(opened.body).toBe('guest notes');
    // Someone the meeting is closed to does not get it.
    const erin = await sessionFor(server, 'external');
    expect((await call(server, `/files/${guestFile}/download`, { token: erin.accessToken, org: ACME })).status).toBe(404);

    const form = new FormData();
    form.set('file', new File([new TextEncoder().encode('member slides')], 'slides.txt', { type: 'text/plain' }));
    form.set('resourceType', 'meeting');
    form.set('resourceId', WEEKLY_SYNC);
    const uploaded = (await asMona('/files/upload', { method: 'POST', raw: form })).body;
    const unshared = await fetch(server.url + base(token) + `/files/${uploaded.id}`);
    expect(unshared.status).toBe(404);
    await asMona(`/meetings/${WEEKLY_SYNC}/messages`, { body: { content: 'the slides', attachments: [{ fileId: uploaded.id }] } });
    const shared = await fetch(server.url + base(token) + `/files/${uploaded.id}`);
    expect(shared.status).toBe(200);
    expect(await shared.text()).toBe('member slides');
    // Another meeting's link does not open it.
    const olivia = await sessionFor(server, 'owner');
    const other = await call(server, '/meetings', { body: { title: 'Other' }, token: olivia.accessToken, org: ACME });
    const otherLink = (await call(server, `/meetings/${other.body.id}/share-link`, { method: 'POST', token: olivia.accessToken, org: ACME })).body.url.split('/join/')[1];
    expect((await fetch(server.url + base(otherLink) + `/files/${uploaded.id}`)).status).toBe(404);
  });
});

describe('guest chat', () => {
  it('needs the guest\'s ticket to write, and lets a guest change only their own messages', async () => {
    const { token } = await shareLink();
    const ann = await joinAsGuest(token, 'Ann');
    const bob = await joinAsGuest(token, 'Bob');
    expect((await call(server, base(token) + '/messages', { body: { content: 'no ticket' } })).status).toBe(403);
    const forged = await call(server, base(token) + '/messages', { body: { content: 'x' }, headers: { Authorization: `Bearer ${ann.ticket.token}x` } });
    expect(forged.status).toBe(403);
    const message = (await ann.post('/messages', { content: 'hi from Ann' })).body;
    expect(message).toMatchObject({ userId: ann.ticket.userId, senderName: 'Ann', content: 'hi from Ann' });
    expect((await call(server, base(token) + '/messages')).body.items.map((m: any) => m.content)).toEqual(['hi from Ann']);
    expect((await bob.post(`/messages/${message.id}`, { content: 'edited by Bob' }, 'PATCH')).status).toBe(403);
    expect((await bob.post(`/messages/${message.id}`, undefined, 'DELETE')).status).toBe(403);
    expect((await bob.post(`/messages/${message.id}/reactions`, { emoji: '👍' })).body).toEqual({ reactions: [{ emoji: '👍', userId: bob.ticket.userId }] });
    expect((await ann.post(`/messages/${message.id}`, { content: 'edited' }, 'PATCH')).status).toBe(204);
    expect((await ann.post(`/messages/${message.id}`, undefined, 'DELETE')).status).toBe(204);
    expect((await call(server, base(token) + '/messages')).body.items).toEqual([]);
  });

  it('refuses a ticket of another meeting', async () => {
    const { token } = await shareLink();
    const olivia = await sessionFor(server, 'owner');
    const other = await call(server, '/meetings', { body: { title: 'Other' }, token: olivia.accessToken, org: ACME });
    const otherLink = await call(server, `/meetings/${other.body.id}/share-link`, { method: 'POST', token: olivia.accessToken, org: ACME });
    const stranger = await joinAsGuest(otherLink.body.url.split('/join/')[1]);
    const crossed = await call(server, base(token) + '/messages', { body: { content: 'x' }, headers: { Authorization: `Bearer ${stranger.ticket.token}` } });
    expect(crossed.status).toBe(403);
  });

  const form = (bytes: number, content = 'see attached') => {
    const data = new FormData();
    data.set('file', new File([new Uint8Array(bytes)], 'notes.bin', { type: 'application/octet-stream' }));
    data.set('content', content);
    return data;
  };

  // 25 MB goes up and comes back: slow on a loaded machine, so these get a long time limit.
  it.each([
    ['a file of exactly 25 MB', 26_214_400, 201],
    ['one byte more', 26_214_401, 413],
    ['an empty file', 0, 400],
  ])('an attachment of %s', async (_case, size, status) => {
    const { token } = await shareLink();
    const guest = await joinAsGuest(token);
    const answer = await call(server, base(token) + '/attachments', { method: 'POST', raw: form(size), headers: { Authorization: `Bearer ${guest.ticket.token}` } });
    expect(answer.status).toBe(status);
    if (status === 201) {
      expect(answer.body.attachments).toEqual([{ fileId: expect.any(String), name: 'notes.bin', mimeType: 'application/octet-stream', size }]);
      const file = await fetch(server.url + base(token) + `/files/${answer.body.attachments[0].fileId}`);
      expect(file.headers.get('content-disposition')).toMatch(/^attachment/);
      expect((await file.arrayBuffer()).byteLength).toBe(size);
    } else {
      expect(server.app.store.files.count((f) => f.resourceType === 'meeting')).toBe(0);
    }
  }, 90_000);
});
