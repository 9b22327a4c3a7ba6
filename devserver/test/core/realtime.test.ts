import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import {
  ACME, BOREALIS, CHANNELS, call, collect, connectSocket, connected, emitWithAck, memberSocket, nextEvent, sessionFor, startTestServer, type Person,
} from '../harness.ts';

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

const member = (person: Person, organisationId = ACME) => memberSocket(server, person, sockets, organisationId);

const settle = () => new Promise((r) => setTimeout(r, 150));

describe('handshake', () => {
  it.each([
    ['no token', async () => undefined, /unauthorized/],
    ['a forged token', async () => 'eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ4In0.c2lnbmF0dXJl', /unauthorized/],
    ['an expired token', async () => {
      const s = await sessionFor(server, 'member');
      await call(server, '/__control/expire-token', { body: { accessToken: s.accessToken } });
      return s.accessToken;
    }, /expired/],
    ['a token of a revoked session', async () => {
      const s = await sessionFor(server, 'member');
      await call(server, '/auth/logout', { body: { refreshToken: s.refreshToken } });
      return s.accessToken;
    }, /revoked/],
  ])('refuses %s with a text naming it', async (_case, tokenOf, text) => {
    const socket = connectSocket(server, await tokenOf());
    sockets.push(socket);
    await expect(connected(socket)).rejects.toThrow(text);
  });

  it('refuses a token whose JWT lifetime has run out', async () => {
    const s = await sessionFor(server, 'member');
    const old = await server.app.signer.sign(s.userId, s.sessionId, 0, 900, Date.now() - 3600_000);
    const socket = connectSocket(server, old);
    sockets.push(socket);
    await expect(connected(socket)).rejects.toThrow(/expired/);
  });
});

describe('rooms', () => {
  it.each([
    ['the organisation room of another organisation', 'join-organisation', BOREALIS],
    ['a private channel it is not in', 'join', CHANNELS.leadership],
    ['a channel of another organisation', 'join', CHANNELS.labNotes],
    ['a channel that does not exist', 'join', 'ffffffff-0000-4000-8000-000000000000'],
    ['a non-text room id', 'join', { $ne: null }],
  ])('a member cannot join %s', async (_case, event, arg) => {
    const intruder = await member('external');
    const insider = await member('owner');
    const room = typeof arg === 'string' ? (event === 'join' ? `channel:${arg}` : `organisation:${arg}`) : 'channel:x';
    expect(await emitWithAck(intruder.socket, event, arg)).toEqual({ ok: false, message: 'forbidden' });
    const seen = collect(intruder.socket, 'typing');
    await call(server, '/__control/emit', { body: { room, event: 'typing', payload: { leaked: true } } });
    insider.socket.emit('join', CHANNELS.leadership);
    await settle();
    expect(seen).toEqual([]);
  });

  it('a guest may join a private channel it was added to, but not a public one', async () => {
    const guest = await member('guest');
    expect(await emitWithAck(guest.socket, 'join', CHANNELS.partners)).toEqual({ ok: true });
    expect((await emitWithAck(guest.socket, 'join', CHANNELS.general)).ok).toBe(false);
  });
});

describe('relayed messages', () => {
  it('stamps typing with the sender from the token, whatever the payload claims', async () => {
    const mike = await member('member');
    const mona = await member('manager');
    await emitWithAck(mike.socket, 'join', CHANNELS.general);
    await emitWithAck(mona.socket, 'join', CHANNELS.general);
    const typing = nextEvent(mona.socket, 'typing');
    mike.socket.emit('typing', { room: `channel:${CHANNELS.general}`, isTyping: true, userId: mona.userId, senderId: mona.userId });
    expect(await typing).toEqual({ room: `channel:${CHANNELS.general}`, isTyping: true, userId: mike.userId });
  });

  it('relays presence and read receipts to the room but never to a room the sender is not in', async () => {
    const mike = await member('member');
    const mona = await member('manager');
    const presence = nextEvent(mona.socket, 'presence');
    mike.socket.emit('presence', { room: `organisation:${ACME}`, status: 'away' });
    expect(await presence).toEqual({ room: `organisation:${ACME}`, status: 'away', userId: mike.userId });

    await emitWithAck(mona.socket, 'join', CHANNELS.leadership);
    const receipts = collect(mona.socket, 'read-receipt');
    mike.socket.emit('message.read', { room: `channel:${CHANNELS.leadership}`, messageId: 'm1' });
    await emitWithAck(mike.socket, 'join', CHANNELS.general);
    await emitWithAck(mona.socket, 'join', CHANNELS.general);
    const receipt = nextEvent(mona.socket, 'read-receipt');
    mike.socket.emit('message.read', { room: `channel:${CHANNELS.general}`, messageId: 'm2', userId: 'someone-else' });
    expect(await receipt).toEqual({ room: `channel:${CHANNELS.general}`, messageId: 'm2', userId: mike.userId, readAt: expect.any(String) });
    expect(receipts).toHaveLength(1);
  });

  it('maps an unknown presence status to offline', async () => {
    const mike = await member('member');
    const mona = await member('manager');
    const presence = nextEvent(mona.socket, 'presence');
    mike.socket.emit('presence', { room: `organisation:${ACME}`, status: '<script>' });
    expect((await presence).status).toBe('offline');
  });
});

describe('server events', () => {
  it('sends sync after a change and notification.created to the member', async () => {
    const mike = await member('member');
    const sync = nextEvent(mike.socket, 'sync');
    const admin = await sessionFor(server, 'admin');
    await call(server, `/organisations/${ACME}/profile`, { method: 'PATCH', token: admin.accessToken, body: { companyName: 'Acme Two' } });
    expect(await sync).toEqual({ tag: 'organisation.updated', resourceId: ACME });

    const note = nextEvent(mike.socket, 'notification.created');
    await call(server, '/__control/notifications', { body: { email: 'mike.member@acme.test', title: 'Hello', resourceType: 'task' } });
    expect(await note).toMatchObject({ title: 'Hello', resourceType: 'task', read: false });
  });

  it('sends sync with the file tag after an upload', async () => {
    const mike = await member('member');
    const sync = nextEvent(mike.socket, 'sync');
    const form = new FormData();
    form.append('file', new Blob(['x']), 'x.bin');
    const uploaded = await call(server, '/files/upload', { method: 'POST', raw: form, token: mike.accessToken, org: ACME });
    expect(await sync).toEqual({ tag: 'file.created', resourceId: uploaded.body.id });
  });

  it('closes the sockets of a revoked session from the server side', async () => {
    const mike = await member('member');
    const closed = nextEvent(mike.socket, 'disconnect');
    await call(server, `/auth/sessions/${mike.sessionId}`, { method: 'DELETE', token: mike.accessToken });
    expect(await closed).toBe('io server disconnect');
  });

  it('the test control disconnects a member\'s sockets', async () => {
    const mike = await member('member');
    const closed = nextEvent(mike.socket, 'disconnect');
    expect((await call(server, '/__control/disconnect', { body: { email: 'mike.member@acme.test' } })).body).toEqual({ disconnected: 1 });
    expect(await closed).toBe('io server disconnect');
  });
});

describe('malformed client messages', () => {
  const events = ['join-organisation', 'join', 'join-project', 'join-meeting', 'leave', 'typing', 'presence', 'message.read', 'call.ring', 'call.cancel', 'call.response'];
  const payloads = [null, 42, 'text', [], [1, 2], { room: 42 }, { room: 'organisation:x', status: { a: 1 } }, { meetingId: 'm', userIds: 'all' }, { meetingId: { $gt: '' } }];

  it('are ignored without harming the server or the connection', async () => {
    const mike = await member('member');
    for (const event of events) for (const payload of payloads) mike.socket.emit(event, payload);
    mike.socket.emit('no-such-event', { x: 1 });
    expect(await emitWithAck(mike.socket, 'join', CHANNELS.general)).toEqual({ ok: true });
    expect(mike.socket.connected).toBe(true);
    expect((await call(server, '/health')).status).toBe(200);
  });
});

