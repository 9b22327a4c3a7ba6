import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { Socket } from 'socket.io-client';
import type { RunningServer } from '../../src/server.ts';
import {
  ACME, BOREALIS, CHANNELS, collect, memberSocket, nextEvent, sessionFor, startTestServer, type Person,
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
const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca'; // Olivia, Mona and Mike

describe('call ring', () => {
  it('rings online members, reports offline ones unavailable, and routes the answer back to the caller', async () => {
    const olivia = await member('owner');
    const mike = await member('member');
    const mona = await sessionFor(server, 'manager'); // signed in but not connected
    const incoming = nextEvent(mike.socket, 'call.incoming');
    const unavailable = nextEvent(olivia.socket, 'call.unavailable');
    olivia.socket.emit('call.ring', { meetingId: WEEKLY_SYNC, userIds: [mike.userId, mona.userId], kind: 'video', title: 'Quick call', channelId: CHANNELS.general, callerName: 'Forged Name' });
    // Exactly what the incoming-call screen reads; the caller's name is the one on record.
    expect(await incoming).toEqual({ meetingId: WEEKLY_SYNC, callerId: olivia.userId, callerName: 'Olivia Owner', kind: 'video', title: 'Quick call', channelId: CHANNELS.general });
    expect(await unavailable).toEqual({ meetingId: WEEKLY_SYNC, userIds: [mona.userId] });
    const response = nextEvent(olivia.socket, 'call.response');
    mike.socket.emit('call.response', { meetingId: WEEKLY_SYNC, response: 'accepted', userId: 'forged', userName: 'Forged' });
    expect(await response).toEqual({ meetingId: WEEKLY_SYNC, userId: mike.userId, response: 'accepted', userName: 'Mike Member' });
  });

  it('rings as an audio call when the ring names no kind, and refuses a kind other than audio or video', async () => {
    const olivia = await member('owner');
    const mike = await member('member');
    const incoming = nextEvent(mike.socket, 'call.incoming');
    expect(await olivia.socket.timeout(3000).emitWithAck('call.ring', { meetingId: WEEKLY_SYNC, userIds: [mike.userId], kind: 'voice' })).toEqual({ ok: false, message: 'invalid ring' });
    olivia.socket.emit('call.ring', { meetingId: WEEKLY_SYNC, userIds: [mike.userId] });
    expect(await incoming).toMatchObject({ kind: 'audio' });
  });

  it('ignores an answer other than accepted or declined', async () => {
    const olivia = await member('owner');
    const mike = await member('member');
    const responses = collect(olivia.socket, 'call.response');
    const incoming = nextEvent(mike.socket, 'call.incoming');
    olivia.socket.emit('call.ring', { meetingId: WEEKLY_SYNC, userIds: [mike.userId] });
    await incoming;
    mike.socket.emit('call.response', { meetingId: WEEKLY_SYNC, response: 'maybe later' });
    await settle();
    expect(responses).toEqual([]);
  });

  it('does not ring someone outside the caller\'s organisation, and only the caller may cancel', async () => {
    const mike = await member('member');
    const bianca = await member('borealis', BOREALIS);
    const mona = await member('manager');
    const rings = collect(bianca.socket, 'call.incoming');
    const ended = collect(mona.socket, 'call.ended');
    mike.socket.emit('call.ring', { meetingId: WEEKLY_SYNC, userIds: [bianca.userId, mona.userId] });
    await nextEvent(mona.socket, 'call.incoming');
    bianca.socket.emit('call.cancel', { meetingId: WEEKLY_SYNC, userIds: [mona.userId] });
    await settle();
    expect(rings).toEqual([]);
    expect(ended).toEqual([]);
    const cancel = nextEvent(mona.socket, 'call.ended');
    mike.socket.emit('call.cancel', { meetingId: WEEKLY_SYNC, userIds: [mona.userId] });
    expect(await cancel).toEqual({ meetingId: WEEKLY_SYNC });
  });
});

describe('what may ring', () => {
  it.each<[string, Person, string]>([
    ['a meeting that does not exist', 'owner', '00000000-0000-4000-8000-000000000000'],
    ['a meeting a guest is not in', 'guest', WEEKLY_SYNC],
  ])('rings nobody for %s', async (_case, caller, meetingId) => {
    const ringer = await member(caller);
    const mona = await member('manager');
    const rings = collect(mona.socket, 'call.incoming');
    expect(await ringer.socket.timeout(3000).emitWithAck('call.ring', { meetingId, userIds: [mona.userId] })).toEqual({ ok: false, message: 'meeting not found' });
    await settle();
    expect(rings).toEqual([]);
    expect(server.app.store.callRings.size).toBe(0);
  });

  it('forgets a ring when nobody is left ringing, so another member can ring the meeting', async () => {
    const mike = await member('member');
    const olivia = await member('owner');
    const mona = await sessionFor(server, 'manager'); // not connected: unavailable
    const unavailable = nextEvent(mike.socket, 'call.unavailable');
    mike.socket.emit('call.ring', { meetingId: WEEKLY_SYNC, userIds: [mona.userId] });
    await unavailable;
    expect(server.app.store.callRings.size).toBe(0);
    const incoming = nextEvent(mike.socket, 'call.incoming');
    olivia.socket.emit('call.ring', { meetingId: WEEKLY_SYNC, userIds: [mike.userId] });
    expect(await incoming).toMatchObject({ meetingId: WEEKLY_SYNC, callerId: olivia.userId });
  });
});
