import { SignJWT } from 'jose';
import { PictureLossIndication, RtcpPayloadSpecificFeedback } from 'werift';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import type { Socket } from 'socket.io-client';
import { ACME, call, emitWithAck, memberSocket, sessionFor, startTestServer, type Person } from '../harness.ts';
import { RelayClient } from './relay_client.ts';

let server: RunningServer;
const clients: RelayClient[] = [];
const sockets: Socket[] = [];
beforeAll(async () => {
  server = await startTestServer({ callLeaveGraceMs: 200 });
});
afterAll(() => server.close());
beforeEach(() => server.reset());
afterEach(async () => {
  for (const s of sockets.splice(0)) s.close();
  await Promise.all(clients.splice(0).map((c) => c.close()));
});

const WEEKLY_SYNC = '76c8104a-c7c9-47d0-a0d1-4dde147b27ca'; // hosted by Olivia, Mona and Mike invited
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

async function ticketOf(person: Person, meetingId = WEEKLY_SYNC): Promise<{ token: string; userId: string; accessToken: string }> {
  const session = await sessionFor(server, person);
  const { status, body } = await call(server, `/meetings/${meetingId}/sfu-token`, { method: 'POST', token: session.accessToken, org: ACME });
  expect(status).toBe(200);
  return { token: body.token, userId: session.userId, accessToken: session.accessToken };
}

async function joined(person: Person, options: Parameters<typeof RelayClient.open>[3] = {}) {
  const ticket = await ticketOf(person);
  const client = await RelayClient.open(server, ticket.token, WEEKLY_SYNC, options);
  clients.push(client);
  const connected = await client.next((m) => m.type === 'connected');
  return { client, participantId: connected.participant_id as string, ...ticket };
}

/** Waits for a condition; generous, since a busy machine slows ICE and DTLS down a lot. */
const until = async (check: () => boolean, timeoutMs = 30_000) => {
  const end = Date.now() + timeoutMs;
  while (!check()) {
    if (Date.now() > end) throw new Error('condition not met in time');
    await sleep(50);
  }
};

describe('media relay', { timeout: 60_000 }, () => {
  it('admits members with tickets and forwards one member\'s audio and video to the other', async () => {
    const olivia = await joined('owner', { publish: true });
    expect(olivia.client.messages.map((m) => m.type).slice(0, 2)).toEqual(['connected', 'room_state']);
    expect(olivia.client.messages[1].participants).toEqual([]);
    const mona = await joined('manager');
    // Identity comes from the ticket, not from what "join" claims.
    const state = await mona.client.next((m) => m.type === 'room_state');
    const monaUserId = (await sessionFor(server, 'manager')).userId;
    expect(state.participants).toEqual([{ id: olivia.participantId, display_name: expect.any(String), user_id: olivia.userId }]);
    const joinedMsg = await olivia.client.next((m) => m.type === 'participant_joined');
    expect(joinedMsg).toEqual({ type: 'participant_joined', participant_id: mona.participantId, display_name: expect.any(String), user_id: monaUserId });

    olivia.client.startMedia();
    const audio = () => `${olivia.client.participantId}::microphone`;
    const video = () => `${olivia.client.participantId}::camera`;
    await until(() => (mona.client.packets.get(audio()) ?? 0) > 5 && (mona.client.packets.get(video()) ?? 0) > 5);
    expect(mona.client.streams.get(audio())).toBe(olivia.client.participantId);
    // Nothing comes back to the sender.
    expect([...olivia.client.packets.keys()]).toEqual([]);
  });

  it('passes a subscriber\'s picture request on to the sender of that picture, whichever of its own SSRCs signs it', async () => {
    const olivia = await joined('owner', { publish: true });
    const mona = await joined('manager', { publish: true });
    olivia.client.startMedia();
    mona.client.startMedia();
    const camera = `${olivia.participantId}::camera`;
    await until(() => (mona.client.packets.get(camera) ?? 0) > 5);
    const oliviaCamera = olivia.client.pc.getTransceivers().find((t) => t.sender.track === olivia.client.local.video)!.sender;
    let requests = 0;
    oliviaCamera.onPictureLossIndication.subscribe(() => requests++);
    const forwarded = mona.client.pc.getTransceivers().find((t) => t.receiver.remoteTrackId === camera)!;
    const mediaSsrc = await new Promise<number>((resolve) => forwarded.receiver.track.onReceiveRtp.once((rtp) => resolve(rtp.header.ssrc)));
    // A member that sends too signs its feedback with one of its own outgoing streams, as browsers and webrtcbin do.
    const monaCamera = mona.client.pc.getTransceivers().find((t) => t.sender.track === mona.client.local.video)!.sender;
    for (let i = 0; i < 3; i++) {
      await forwarded.dtlsTransport.sendRtcp([new RtcpPayloadSpecificFeedback({ feedback: new PictureLossIndication({ senderSsrc: monaCamera.ssrc, mediaSsrc }) })]);
      await sleep(100);
    }
    // The relay's own request when the forward started may come on top.
    await until(() => requests >= 3, 5000);
  });

  it('refuses a forged, expired or other room\'s ticket with an error and a disconnect', async () => {
    const key = new TextEncoder().encode(server.app.config.callSecret);
    const claims = { mid: WEEKLY_SYNC, name: 'Mallory', guest: false };
    const forged = await new SignJWT(claims).setProtectedHeader({ alg: 'HS256' }).setSubject('x').setAudience('media-relay').setExpirationTime('1h').sign(new TextEncoder().encode('not the secret'));
    const expired = await new SignJWT(claims).setProtectedHeader({ alg: 'HS256' }).setSubject('x').setAudience('media-relay').setExpirationTime(Math.floor(Date.now() / 1000) - 10).sign(key);
    const valid = (await ticketOf('owner')).token;
    for (const [token, roomId, text] of [
      [forged, WEEKLY_SYNC, 'Your access to this call is invalid or has expired.'],
      [expired, WEEKLY_SYNC, 'Your access to this call is invalid or has expired.'],
      [undefined, WEEKLY_SYNC, 'Your access to this call is invalid or has expired.'],
      [valid, 'another-room', 'This ticket is for another call.'],
    ] as const) {
      const client = await RelayClient.open(server, token, roomId);
      clients.push(client);
      const closed = client.closed();
      expect(await client.next((m) => m.type === 'error')).toEqual({ type: 'error', message: text });
      await client.next((m) => m.type === 'disconnect');
      expect(await closed).toBe(1008);
      expect(client.messages.some((m) => m.type === 'connected')).toBe(false);
    }
  });

  it('tells the others when a member drops out, stops their tracks and marks them left after the grace period', async () => {
    const olivia = await joined('owner', { publish: true });
    const mona = await joined('manager');
    olivia.client.startMedia();
    await until(() => (mona.client.packets.get(`${olivia.client.participantId}::camera`) ?? 0) > 0);
    expect(server.app.store.meetings.get(WEEKLY_SYNC)!.participants.find((p) => p.userId === olivia.userId)?.leftAt).toBeNull();

    expect((await call(server, `/__control/meetings/${WEEKLY_SYNC}/drop`, { body: { userId: olivia.userId } })).body).toEqual({ disconnected: 1 });
    expect(await mona.client.next((m) => m.type === 'participant_left' && m.participant_id === olivia.client.participantId)).toBeTruthy();
    await until(() => !!server.app.store.meetings.get(WEEKLY_SYNC)!.participants.find((p) => p.userId === olivia.userId)?.leftAt);
  });

  it('answers a member\'s own offer, forwards a shared screen in stream "screen-<pid>", and withdraws it with "track_removed"', async () => {
    const olivia = await joined('owner', { publish: true });
    const mona = await joined('manager');
    await olivia.client.next((m) => m.type === 'offer');
    await sleep(300);
    await olivia.client.shareScreen();
    olivia.client.startMedia();
    const screen = () => `${olivia.client.participantId}::screen`;
    await until(() => (mona.client.packets.get(screen()) ?? 0) > 5);
    expect(mona.client.streams.get(screen())).toBe(`screen-${olivia.client.participantId}`);
    olivia.client.send({ type: 'unpublish', track_id: olivia.client.published.get('screen') });
    expect(await mona.client.next((m) => m.type === 'room_event' && m.data.kind === 'track_removed')).toEqual({
      type: 'room_event', from: olivia.client.participantId, display_name: expect.any(String), user_id: olivia.userId,
      data: { kind: 'track_removed', streamId: `screen-${olivia.client.participantId}` },
    });
  });

  it.each([
    ['with nothing else open', true, false],
    ['while the relay connection stays', false, true],
  ])('a member whose realtime socket in the meeting drops %s: counts as left after the grace period: %s', async (_name, left, onRelay) => {
    const mona = await memberSocket(server, 'manager', sockets);
    expect((await emitWithAck(mona.socket, 'join-meeting', WEEKLY_SYNC)).ok).toBe(true);
    await call(server, `/meetings/${WEEKLY_SYNC}/join`, { method: 'POST', token: mona.accessToken, org: ACME, body: {} });
    if (onRelay) await joined('manager');
    const leftAt = () => server.app.store.meetings.get(WEEKLY_SYNC)!.participants.find((p) => p.userId === mona.userId)?.leftAt;
    expect(leftAt()).toBeNull();
    mona.socket.disconnect();
    await sleep(600);
    expect(!!leftAt()).toBe(left);
  });

  it('keeps a member present who comes back within the grace period', async () => {
    const olivia = await joined('owner');
    await olivia.client.close();
    await joined('owner');
    await sleep(400);
    expect(server.app.store.meetings.get(WEEKLY_SYNC)!.participants.find((p) => p.userId === olivia.userId)?.leftAt).toBeNull();
  });

  it('admits a guest with the ticket of a guest link and names them as the link join did', async () => {
    const olivia = await joined('owner');
    const { body: link } = await call(server, `/meetings/${WEEKLY_SYNC}/share-link`, { method: 'POST', token: olivia.accessToken, org: ACME });
    const joinToken = link.url.split('/join/')[1];
    const { body: guest } = await call(server, `/meetings/public/join/${encodeURIComponent(joinToken)}`, { body: { name: 'Gwen Guest' } });
    const client = await RelayClient.open(server, guest.token, guest.roomId, { userId: 'pretend-member' });
    clients.push(client);
    const state = await client.next((m) => m.type === 'room_state');
    expect(state.participants).toEqual([{ id: olivia.participantId, display_name: expect.any(String), user_id: olivia.userId }]);
    expect(await olivia.client.next((m) => m.type === 'participant_joined')).toMatchObject({ display_name: 'Gwen Guest', user_id: guest.userId });
  });

  it('relays room events stamped with the sender from the ticket', async () => {
    const olivia = await joined('owner');
    const mona = await joined('manager');
    olivia.client.send({ type: 'room_event', user_id: 'someone-else', from: 'p-forged', data: { kind: 'raise_hand', userId: 'someone-else', raised: true } });
    expect(await mona.client.next((m) => m.type === 'room_event')).toEqual({
      type: 'room_event', from: olivia.participantId, display_name: expect.any(String), user_id: olivia.userId,
      data: { kind: 'raise_hand', userId: 'someone-else', raised: true },
    });
    olivia.client.send({ type: 'room_event', data: 'not an object' });
    expect(await olivia.client.next((m) => m.type === 'error')).toEqual({ type: 'error', message: 'Invalid message.' });
  });

  it.each([
    ['error', { message: 'Relay overloaded' }, { type: 'error', message: 'Relay overloaded' }],
    ['disconnect', {}, { type: 'disconnect' }],
    ['offer', {}, { type: 'offer', sdp: expect.stringContaining('m=audio') }],
  ])('test control makes the relay send %s to the member named', async (action, extra, want) => {
    const olivia = await joined('owner');
    const mona = await joined('manager');
    await olivia.client.next((m) => m.type === 'offer');
    const before = olivia.client.messages.filter((m) => m.type === action).length;
    const { body } = await call(server, `/__control/meetings/${WEEKLY_SYNC}/relay`, { body: { action, userId: olivia.userId, ...extra } });
    expect(body).toEqual({ count: 1 });
    await until(() => olivia.client.messages.filter((m) => m.type === action).length > before);
    expect(olivia.client.messages.filter((m) => m.type === action).at(-1)).toEqual(want);
    // Only the member named hears it (the others may see offers of their own renegotiation).
    if (action !== 'offer') expect(mona.client.messages.some((m) => m.type === action)).toBe(false);
  });

  it('test control "drop" closes the member\'s relay socket without a word, and the others hear them leave', async () => {
    const olivia = await joined('owner');
    const mona = await joined('manager');
    const closed = olivia.client.closed();
    const { body } = await call(server, `/__control/meetings/${WEEKLY_SYNC}/relay`, { body: { action: 'drop', email: 'olivia.owner@acme.test' } });
    expect(body).toEqual({ count: 1 });
    expect(await closed).toBe(1006);
    expect(olivia.client.messages.some((m) => m.type === 'disconnect' || m.type === 'error')).toBe(false);
    expect(await mona.client.next((m) => m.type === 'participant_left')).toEqual({ type: 'participant_left', participant_id: olivia.participantId });
  });

  /** The relay's signalling state with the member, as test control reports it. */
  const relaySignaling = async (participantId: string) => {
    const { body } = await call(server, '/__control/relay');
    return body.rooms.flatMap((r: any) => r.participants).find((p: any) => p.participantId === participantId)?.signaling as string;
  };
  const lastSent = (client: RelayClient, type: string) => client.sent.filter((m) => m.type === type).at(-1)?.at ?? 0;
  /** Joins and waits for the first offer and answer to be done on both sides. */
  const negotiated = async (person: Person, options: Parameters<typeof RelayClient.open>[3] = {}) => {
    const member = await joined(person, options);
    await until(() => member.client.sent.some((m) => m.type === 'answer'));
    const end = Date.now() + 30_000;
    while ((await relaySignaling(member.participantId)) !== 'stable') {
      if (Date.now() > end) throw new Error('the first answer did not reach the relay');
      await sleep(100);
    }
    return member;
  };

  it.each([
    ['loses the member\'s next answer: the relay\'s offer stays unanswered', { lose: true }, null],
    ['holds the member\'s next answer back', { delayMs: 2000 }, 2000],
  ])('test control "answer" %s', async (_name, fault, delayMs) => {
    const olivia = await negotiated('owner');
    const set = await call(server, `/__control/meetings/${WEEKLY_SYNC}/relay`, { body: { action: 'answer', userId: olivia.userId, ...fault } });
    expect(set.body).toEqual({ count: 1 });

    // A fresh offer of the relay: the member answers it at once, the relay does not take the answer yet.
    const answers = olivia.client.sent.filter((m) => m.type === 'answer').length;
    await call(server, `/__control/meetings/${WEEKLY_SYNC}/relay`, { body: { action: 'offer', userId: olivia.userId } });
    await until(() => olivia.client.sent.filter((m) => m.type === 'answer').length > answers);
    const answeredAt = lastSent(olivia.client, 'answer');
    expect(await relaySignaling(olivia.participantId)).toBe('have-local-offer');
    if (delayMs === null) {
      await sleep(1500);
      expect(await relaySignaling(olivia.participantId)).toBe('have-local-offer');
      return;
    }
    while ((await relaySignaling(olivia.participantId)) !== 'stable') {
      expect(Date.now() - answeredAt).toBeLessThan(delayMs + 20_000);
      await sleep(50);
    }
    expect(Date.now() - answeredAt).toBeGreaterThanOrEqual(delayMs);
  });

  it.each([
    ['loses the relay\'s next answer: the member\'s offer stays unanswered', { lose: true }, null],
    ['holds the relay\'s next answer back', { delayMs: 2000 }, 2000],
  ])('test control "answer" with side "relay" %s', async (_name, fault, delayMs) => {
    const olivia = await negotiated('owner', { publish: true });
    const set = await call(server, `/__control/meetings/${WEEKLY_SYNC}/relay`, { body: { action: 'answer', side: 'relay', userId: olivia.userId, ...fault } });
    expect(set.body).toEqual({ count: 1 });

    // The member offers a shared screen; the relay answers it (its side is stable again) but the answer is held.
    await olivia.client.shareScreen();
    const offeredAt = lastSent(olivia.client, 'offer');
    if (delayMs === null) {
      // The relay took the offer (the screen is published) and is stable, yet the member hears no answer.
      const end = Date.now() + 30_000;
      while (!(await call(server, '/__control/relay')).body.rooms[0].participants[0].published.some((p: any) => p.source === 'screen')) {
        if (Date.now() > end) throw new Error('the relay did not take the offer');
        await sleep(100);
      }
      await sleep(1500);
      expect(await relaySignaling(olivia.participantId)).toBe('stable');
      expect(olivia.client.messages.some((m) => m.type === 'answer')).toBe(false);
      expect(olivia.client.pc.signalingState).toBe('have-local-offer');
      return;
    }
    await olivia.client.next((m) => m.type === 'answer', delayMs + 20_000);
    expect(Date.now() - offeredAt).toBeGreaterThanOrEqual(delayMs);
    await until(() => olivia.client.pc.signalingState === 'stable');
  });

  it('test control "answer" names the member and checks its fault', async () => {
    const olivia = await joined('owner');
    await joined('manager');
    const relay = (body: object) => call(server, `/__control/meetings/${WEEKLY_SYNC}/relay`, { body: { action: 'answer', ...body } });
    expect((await relay({ userId: olivia.userId, lose: true })).body).toEqual({ count: 1 });
    expect((await relay({ all: true, delayMs: 100, times: 3 })).body).toEqual({ count: 2 });
    for (const bad of [{ side: 'both' }, { delayMs: -1 }, { delayMs: 60_001 }, { delayMs: 1.5 }, { lose: 'yes' }, { times: 0 }]) {
      expect((await relay({ all: true, ...bad })).status).toBe(400);
    }
  });

  it('ending the meeting sends everyone "disconnect"', async () => {
    const olivia = await joined('owner');
    const closed = olivia.client.closed();
    await call(server, `/__control/meetings/${WEEKLY_SYNC}/end`, { body: {} });
    await olivia.client.next((m) => m.type === 'disconnect');
    expect(await closed).toBe(1000);
  });
});
