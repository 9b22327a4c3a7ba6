import { groupCandidates } from './candidate_batch';
import { SFU_TEXT } from './constants';
import { layerFor } from './layers';
import { dedupeParticipants, participantOfTrack } from './participants';
import { readQuality } from './quality_stats';
import { recvonlyMidsOf, SfuClient, WEB_VIEW_ASK_MS } from './sfu_client';
import { FakeStream, FakeTrack, FakeTransceiver, fakeEnvironment, relayOffer, type FakePeerConnection } from './sfu_fakes';

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'info').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const flush = () => vi.advanceTimersByTimeAsync(0);

async function joined(options: { audio?: boolean; video?: boolean; stream?: FakeStream } = {}) {
  const fakes = fakeEnvironment();
  const client = new SfuClient(fakes.env);
  const mic = new FakeTrack('audio', 'mic');
  const cam = new FakeTrack('video', 'cam');
  const stream = options.stream ?? new FakeStream([mic, cam]);
  await client.join('room-1', 'Ann', { stream: stream as unknown as MediaStream, audioEnabled: options.audio ?? true, videoEnabled: options.video ?? true }, 'u-ann');
  const socket = fakes.sockets.at(-1)!;
  const pc = fakes.connections.at(-1)!;
  socket.open();
  return { ...fakes, client, socket, pc, mic, cam, stream };
}

/** The relay's first offer with one audio and one video slot. */
function withSlots(pc: FakePeerConnection) {
  pc.transceivers.push(new FakeTransceiver('a0', 'audio'), new FakeTransceiver('v1', 'video'));
}

describe('joining', () => {
  it('fetches a ticket, builds the connection with the fixed settings and sends "join" once the socket opens', async () => {
    const { socket, pc, tickets } = await joined();
    expect(tickets).toEqual(['room-1']);
    expect(pc.config).toMatchObject({ bundlePolicy: 'max-bundle', rtcpMuxPolicy: 'require', iceCandidatePoolSize: 2 });
    expect(pc.config.iceServers?.[0]?.urls).toMatch(/^stun:.*:19302$/);
    expect(socket.sent).toEqual([{ type: 'join', room_id: 'room-1', display_name: 'Ann', user_id: 'u-ann', token: 'ticket-room-1' }]);
  });

  it('uses a ticket it is given, and shows the fallback when the ticket cannot be had', async () => {
    const given = fakeEnvironment();
    await new SfuClient(given.env).join('r', 'G', {}, null, 'guest-ticket');
    given.sockets[0]!.open();
    expect([given.tickets, given.sockets[0]!.sent[0]!.token]).toEqual([[], 'guest-ticket']);

    const failing = fakeEnvironment({ getTicket: async () => Promise.reject(new Error('')) });
    const client = new SfuClient(failing.env);
    await expect(client.join('r', 'A', {}, 'u')).rejects.toThrow();
    expect(client.getState().error).toBe(SFU_TEXT.joinFailed);
  });

  it('retries without ICE servers once, then gives up with the connect text', async () => {
    const configs: RTCConfiguration[] = [];
    const fakes = fakeEnvironment({
      createPeerConnection: (config) => {
        configs.push(config);
        throw new Error('no webrtc');
      },
    });
    const client = new SfuClient(fakes.env);
    await expect(client.join('r', 'A', {}, 'u')).rejects.toThrow(/no webrtc \(fallback RTCPeerConnection\)/);
    expect(configs.map((c) => 'iceServers' in c)).toEqual([true, false]);
    expect(client.getState().error).toBe(SFU_TEXT.connectFailed);
  });
});

describe('negotiation', () => {
  it('places the tracks in the receive-only slots on the first relay offer and announces them', async () => {
    const { socket, pc, mic, cam } = await joined();
    withSlots(pc);
    socket.receive({ type: 'offer', sdp: relayOffer('a0', 'v1') });
    await flush();
    expect(pc.transceivers.map((t) => [t.mid, t.direction, t.sender.track?.id ?? null])).toEqual([
      ['a0', 'sendonly', 'mic'],
      ['v1', 'sendonly', 'cam'],
    ]);
    expect(socket.ofType('publish')).toEqual([
      { type: 'publish', track_id: mic.id, source: 'microphone' },
      { type: 'publish', track_id: cam.id, source: 'camera' },
    ]);
    expect(socket.ofType('answer')).toHaveLength(1);
    expect(socket.ofType('room_event').at(-1)).toEqual({ type: 'room_event', data: { kind: 'media_state', audioEnabled: true, videoEnabled: true, screenSharing: false } });
    // a video track was placed: the client offers again once stable
    expect(socket.ofType('offer')).toHaveLength(1);
  });

  it('rolls a pending local offer back for a relay offer, answers it, then offers the change again', async () => {
    const { socket, pc } = await joined();
    pc.onnegotiationneeded?.();
    await flush();
    expect([pc.signalingState, socket.ofType('offer')]).toEqual(['have-local-offer', [{ type: 'offer', target: 'sfu', sdp: 'local-offer-1' }]]);
    socket.receive({ type: 'offer', sdp: relayOffer() });
    await flush();
    expect(socket.ofType('answer')).toHaveLength(1);
    expect(socket.ofType('offer').map((m) => m.sdp)).toEqual(['local-offer-1', 'local-offer-2']);
  });

  it('reconnects when its own offer cannot be applied, as after a glare the web view refuses the change', async () => {
    const { socket, pc, client, sockets } = await joined();
    withSlots(pc);
    pc.offerError = new Error("Failed to set local offer sdp: Failed to apply demuxer criteria for '2'");
    socket.receive({ type: 'offer', sdp: relayOffer('a0', 'v1') });
    await flush();
    expect(socket.ofType('answer')).toHaveLength(1);
    expect(socket.ofType('offer')).toHaveLength(0);
    expect(client.getState().error).toBe(SFU_TEXT.reconnecting(1));
    await vi.advanceTimersByTimeAsync(1000);
    expect(sockets).toHaveLength(2);
  });

  it('retries a relay offer every 500 ms while the local offer cannot be rolled back, and reconnects on the tenth try', async () => {
    const { socket, pc, client } = await joined();
    pc.onnegotiationneeded?.();
    await flush();
    pc.stuck = true;
    socket.receive({ type: 'offer', sdp: relayOffer() });
    await vi.advanceTimersByTimeAsync(9 * 500 - 1);
    expect(client.getState().error).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    expect(client.getState().error).toBe(SFU_TEXT.reconnecting(1));
    expect(socket.ofType('answer')).toHaveLength(0);
  });

  it('keeps a muted member and a camera turned off unpublished when the relay offers again (and after a reconnect)', async () => {
    const { socket, pc, client, mic, sockets, connections } = await joined();
    withSlots(pc);
    socket.receive({ type: 'offer', sdp: relayOffer('a0', 'v1') });
    await flush();
    await client.toggleAudio(); // mute: the track leaves its sender
    await client.toggleVideo(); // camera off
    expect([mic.enabled, pc.transceivers[0]!.sender.track, client.getState().localAudioEnabled]).toEqual([true, null, false]);
    const published = socket.ofType('publish').length;
    socket.receive({ type: 'offer', sdp: relayOffer('a0', 'v1', 'v2') });
    await flush();
    expect([pc.transceivers[0]!.sender.track, pc.transceivers[1]!.sender.track, socket.ofType('publish').length]).toEqual([null, null, published]);

    socket.onclose?.({ code: 1006 });
    await vi.advanceTimersByTimeAsync(1000);
    const rejoined = connections.at(-1)!;
    withSlots(rejoined);
    sockets.at(-1)!.open();
    sockets.at(-1)!.receive({ type: 'offer', sdp: relayOffer('a0', 'v1') });
    await flush();
    expect(rejoined.transceivers.map((t) => t.sender.track)).toEqual([null, null]);
    expect(sockets.at(-1)!.ofType('room_event').at(-1)?.data).toEqual({ kind: 'media_state', audioEnabled: false, videoEnabled: false, screenSharing: false });
    expect(client.getState().localAudioEnabled).toBe(false);
  });

  it('unmutes into the same sender without a new "publish"', async () => {
    const { socket, pc, client } = await joined();
    withSlots(pc);
    socket.receive({ type: 'offer', sdp: relayOffer('a0', 'v1') });
    await flush();
    await client.toggleAudio();
    await client.toggleAudio();
    expect([pc.transceivers[0]!.sender.track?.id, socket.ofType('publish').length, client.getState().localAudioEnabled]).toEqual(['mic', 2, true]);
  });

  it('queues remote candidates until a remote description is set', async () => {
    const { socket, pc } = await joined();
    socket.receive({ type: 'ice', candidate: 'c1', sdp_m_line_index: 0, sdp_mid: '0' });
    expect(pc.candidates).toEqual([]);
    socket.receive({ type: 'offer', sdp: relayOffer() });
    await flush();
    expect(pc.candidates).toEqual([{ candidate: 'c1', sdpMLineIndex: 0, sdpMid: '0' }]);
  });

  it('sends local candidates of one section within 25 ms as one message', async () => {
    const { socket, pc } = await joined();
    pc.onicecandidate?.({ candidate: { candidate: 'a', sdpMid: '0', sdpMLineIndex: 0 } });
    pc.onicecandidate?.({ candidate: { candidate: 'b', sdpMid: '0', sdpMLineIndex: 0 } });
    await vi.advanceTimersByTimeAsync(24);
    expect(socket.ofType('ice')).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    pc.onicecandidate?.({ candidate: { candidate: 'c', sdpMid: '1', sdpMLineIndex: 1 } });
    pc.onicecandidate?.({ candidate: null });
    expect(socket.ofType('ice').map((m) => m.candidate)).toEqual([['a', 'b'], 'c']);
  });
});

describe('the offer watchdog', () => {
  it('rolls an unanswered offer back and offers again, and reconnects at the fourth stale offer', async () => {
    const { socket, pc, client } = await joined();
    pc.onnegotiationneeded?.();
    await flush();
    await vi.advanceTimersByTimeAsync(6000);
    expect(socket.ofType('offer')).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(6000);
    await vi.advanceTimersByTimeAsync(6000);
    expect([socket.ofType('offer').length, client.getState().error]).toEqual([4, null]);
    await vi.advanceTimersByTimeAsync(6000);
    expect(client.getState().error).toBe(SFU_TEXT.reconnecting(1));
  });
});

describe('reconnecting', () => {
  it('waits 1, 2, 4, 8, 15 and then 30 s between attempts and ends the call after the tenth', async () => {
    const { client, sockets } = await joined();
    const delays: number[] = [];
    for (let attempt = 1; attempt <= 10; attempt++) {
      sockets.at(-1)!.onclose?.({ code: 1006 });
      expect(client.getState().error).toBe(SFU_TEXT.reconnecting(attempt));
      const before = sockets.length;
      let waited = 0;
      while (sockets.length === before) {
        await vi.advanceTimersByTimeAsync(500);
        waited += 500;
      }
      delays.push(waited / 1000);
    }
    expect(delays).toEqual([1, 2, 4, 8, 15, 30, 30, 30, 30, 30]);
    sockets.at(-1)!.onclose?.({ code: 1006 });
    expect(client.getState().error).toBe(SFU_TEXT.lost);
  });

  it('asks a ticket source again at every reconnect, so a guest joins with a renewed ticket', async () => {
    const fakes = fakeEnvironment();
    const client = new SfuClient(fakes.env);
    const issued = ['first', 'renewed'];
    await client.join('room-1', 'Gil', { audioEnabled: false, videoEnabled: false }, 'guest.1', async () => issued.shift()!);
    fakes.sockets[0]!.open();
    fakes.sockets[0]!.onclose?.({ code: 1006 });
    await vi.advanceTimersByTimeAsync(1000);
    fakes.sockets[1]!.open();
    expect(fakes.sockets.map((s) => s.ofType('join')[0]?.token)).toEqual(['first', 'renewed']);
    expect(fakes.tickets).toEqual([]);
  });

  it('a connection that reaches "connected" resets the count; leaving starts no reconnect', async () => {
    const { client, sockets, connections } = await joined();
    sockets[0]!.onclose?.({ code: 1006 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(client.reconnectAttempt).toBe(1);
    const rejoined = connections.at(-1)!;
    rejoined.setConnection('connected');
    expect([client.reconnectAttempt, client.getState().connected, client.getState().error]).toEqual([0, true, null]);
    client.leave();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(sockets).toHaveLength(2);
  });

  it('rejoins 1 s after a DTLS role error with the media still live', async () => {
    const { client, socket, pc, mic, sockets } = await joined();
    pc.onnegotiationneeded?.();
    await flush();
    pc.answerError = new Error('Failed to set SSL role for the transport');
    socket.receive({ type: 'answer', sdp: 'relay-answer' });
    await flush();
    expect(mic.readyState).toBe('live');
    await vi.advanceTimersByTimeAsync(1000);
    expect(sockets).toHaveLength(2);
    expect(client.getState().localStream?.getAudioTracks()[0]).toBe(mic);
    expect(mic.readyState).toBe('live');
  });
});

describe('the room', () => {
  it('keeps one entry per person, never the member themself, and drops the streams of those who leave', async () => {
    const { socket, client, pc } = await joined();
    socket.receive({ type: 'connected', participant_id: 'p-me' });
    socket.receive({
      type: 'room_state',
      participants: [
        { id: 'p-me', display_name: 'Ann', user_id: 'u-ann' },
        { id: 'p1', display_name: 'Bo', user_id: 'u-bo' },
        { id: 'p2', display_name: 'Bo again', user_id: 'u-bo' },
        { id: 'p3', display_name: 'Guest' },
      ],
    });
    socket.receive({ type: 'participant_joined', participant_id: 'p4', display_name: 'Bo third', user_id: 'u-bo' });
    expect(client.getState().participants.map((p) => p.id)).toEqual(['p1', 'p3']);
    const screen = new FakeTrack('video', 'p1::screen');
    pc.ontrack?.({ track: new FakeTrack('audio', 'p1::mic'), streams: [new FakeStream([], 'p1')] });
    pc.ontrack?.({ track: screen, streams: [new FakeStream([], 'screen-p1')] });
    pc.ontrack?.({ track: new FakeTrack('audio', 'x-p3'), streams: [] });
    expect(client.getState().remoteStreams.map((e) => e.participantId)).toEqual(['p1', 'screen-p1', 'p3']);
    socket.receive({ type: 'participant_left', participant_id: 'p1' });
    expect(client.getState().remoteStreams.map((e) => e.participantId)).toEqual(['p3']);
  });

  it('removes a stream on "track_removed" without telling subscribers, and hands other events on', async () => {
    const { socket, client, pc } = await joined();
    const seen: unknown[] = [];
    client.onRoomEvent((event) => seen.push(event));
    pc.ontrack?.({ track: new FakeTrack('video', 'p1::cam'), streams: [new FakeStream([], 'p1')] });
    socket.receive({ type: 'room_event', from: 'p1', data: { kind: 'track_removed', streamId: 'p1' } });
    socket.receive({ type: 'room_event', data: { kind: 'hand', raised: true } });
    socket.receive('not json');
    expect(client.getState().remoteStreams).toEqual([]);
    expect(seen).toEqual([{ from: '', displayName: 'Participant', data: { kind: 'hand', raised: true } }]);
  });

  it('ends the call on "disconnect" and tells the subscribers; a "disconnect" after leaving changes nothing', async () => {
    const { socket, client, mic } = await joined();
    const ended = vi.fn();
    client.onTerminated(ended);
    socket.receive({ type: 'disconnect' });
    expect([client.getState().error, ended.mock.calls.length, mic.readyState]).toEqual([SFU_TEXT.ended, 1, 'ended']);
    socket.receive({ type: 'disconnect' });
    expect(ended).toHaveBeenCalledTimes(1);
  });

  it('shows a relay error as the state before the room is known, as a toast after', async () => {
    const { socket, client, toasts } = await joined();
    socket.receive({ type: 'error', message: '' });
    expect(client.getState().error).toBe(SFU_TEXT.serverProblemRejoin);
    socket.receive({ type: 'room_state', participants: [] });
    socket.receive({ type: 'error', message: '' });
    expect(toasts).toEqual([SFU_TEXT.serverProblem]);
  });
});

describe('hold', () => {
  it('withdraws every sent track and silences received ones; resuming restores the tracks that have not ended', async () => {
    const { socket, pc, client, mic, cam } = await joined();
    withSlots(pc);
    socket.receive({ type: 'offer', sdp: relayOffer('a0', 'v1') });
    await flush();
    pc.connectionState = 'connected';
    await client.setHeld(true);
    expect(pc.transceivers.map((t) => [t.sender.track, t.receiver.track.enabled])).toEqual([
      [null, false],
      [null, false],
    ]);
    expect(socket.ofType('room_event').at(-1)?.data).toEqual({ kind: 'media_state', audioEnabled: false, videoEnabled: false, screenSharing: false });
    cam.stop();
    await client.setHeld(false);
    expect(pc.transceivers.map((t) => [t.sender.track?.id ?? null, t.receiver.track.enabled])).toEqual([
      ['mic', true],
      [null, true],
    ]);
    expect([client.getState().localAudioEnabled, mic.enabled]).toEqual([true, true]);
  });

  it.each([
    ['before the relay offered its slots', false],
    ['once connected and sending', true],
  ])('taking a call that is not on hold off hold changes nothing: %s', async (_when, offered) => {
    const { socket, pc, client } = await joined();
    if (offered) {
      withSlots(pc);
      socket.receive({ type: 'offer', sdp: relayOffer('a0', 'v1') });
      await flush();
    }
    pc.connectionState = 'connected';
    const sent = socket.ofType('room_event').length;
    await client.setHeld(false);
    expect([client.getState().localAudioEnabled, client.getState().localVideoEnabled]).toEqual([true, true]);
    expect(socket.ofType('room_event').length).toBe(sent);
  });

  it('holding twice and resuming once brings the tracks back', async () => {
    const { socket, pc, client } = await joined();
    withSlots(pc);
    socket.receive({ type: 'offer', sdp: relayOffer('a0', 'v1') });
    await flush();
    pc.connectionState = 'connected';
    await client.setHeld(true);
    await client.setHeld(true);
    await client.setHeld(false);
    expect(pc.transceivers.map((t) => t.sender.track?.id ?? null)).toEqual(['mic', 'cam']);
    expect([client.getState().localAudioEnabled, client.getState().localVideoEnabled]).toEqual([true, true]);
  });
});

it('ending one of two calls leaves the tracks and native sources the other uses live', async () => {
  const mic = new FakeTrack('audio', 'shared-mic');
  const cam = new FakeTrack('video', 'own-cam');
  const stopped: string[] = [];
  const fakes = fakeEnvironment({ stopNativeSourceOf: (track) => void stopped.push(track.id) });
  const held = new SfuClient(fakes.env);
  const active = new SfuClient(fakes.env);
  await held.join('r1', 'Ann', { stream: new FakeStream([mic]) as unknown as MediaStream }, 'u');
  await active.join('r2', 'Ann', { stream: new FakeStream([mic, cam]) as unknown as MediaStream, videoEnabled: true }, 'u');
  active.leave();
  expect([mic.readyState, cam.readyState, stopped]).toEqual(['live', 'ended', ['own-cam']]);
  held.leave();
  expect([mic.readyState, stopped]).toEqual(['ended', ['own-cam', 'shared-mic']]);
});

describe('inside the shell, the web view asked for devices of its own', () => {
  const cam = () => new FakeTrack('video', 'shared-cam');
  // A fresh module each time: the calls other tests left joined would count as calls in progress.
  let SfuClient: typeof import('./sfu_client').SfuClient;
  beforeEach(async () => {
    vi.resetModules();
    ({ SfuClient } = await import('./sfu_client'));
  });
  it.each([
    // The held call sends the very native tracks the answered call is given.
    ['sends the same native tracks', () => new FakeTrack('audio', 'shared-mic'), null],
    // The held call swapped its microphone for the web view's at its join, so the answered call's
    // native microphone is a fresh track; the web view is still not asked again.
    ['sends the web view microphone', () => new FakeTrack('audio', 'native-mic'), new FakeTrack('audio', 'held-web-view-mic')],
  ])('a call answered while another that %s is held keeps its native tracks and reaches the relay', async (_case, answeredMic, heldMic) => {
    const shared = cam();
    const mic = answeredMic();
    const asked: unknown[] = [];
    const fakes = fakeEnvironment({
      inShell: () => true,
      getUserMedia: async (constraints) => {
        asked.push(constraints);
        return new FakeStream([new FakeTrack(constraints.video ? 'video' : 'audio', 'web-view')]) as unknown as MediaStream;
      },
    });
    const held = new SfuClient(fakeEnvironment({ inShell: () => true }).env);
    const answered = new SfuClient(fakes.env);
    await held.join('r1', 'Ann', { stream: new FakeStream([heldMic ?? mic, shared]) as unknown as MediaStream, videoEnabled: true }, 'u');
    await answered.join('r2', 'Ann', { stream: new FakeStream([mic, shared]) as unknown as MediaStream, videoEnabled: true }, 'u');
    expect(asked).toEqual([]);
    expect(fakes.sockets).toHaveLength(1);
    expect(answered.getState().localStream!.getTracks().map((t) => `${t.id} ${t.readyState}`)).toEqual([`${mic.id} live`, 'shared-cam live']);
    held.leave();
    answered.leave();
  });

  it('a web view microphone in the native one\'s place stops the native source through its store', async () => {
    const stopped: string[] = [];
    const fakes = fakeEnvironment({
      inShell: () => true,
      stopNativeSourceOf: (track) => void stopped.push(track.id),
      getUserMedia: async (constraints) => {
        if (constraints.video) throw new Error('no camera');
        return new FakeStream([new FakeTrack('audio', 'web-view-mic')]) as unknown as MediaStream;
      },
    });
    const client = new SfuClient(fakes.env);
    await client.join('r', 'Ann', { stream: new FakeStream([new FakeTrack('audio', 'native-mic'), cam()]) as unknown as MediaStream, videoEnabled: true }, 'u');
    expect([client.getState().localStream!.getTracks().map((t) => t.id), stopped]).toEqual([['shared-cam', 'web-view-mic'], ['native-mic']]);
    client.leave();
  });

  it('a web view that never answers leaves the native tracks, and the call goes on to the relay', async () => {
    const late: Array<(stream: MediaStream) => void> = [];
    const fakes = fakeEnvironment({ inShell: () => true, getUserMedia: () => new Promise((resolve) => void late.push(resolve)) });
    const client = new SfuClient(fakes.env);
    let done = false;
    void client.join('r', 'Ann', { stream: new FakeStream([new FakeTrack('audio', 'native-mic'), cam()]) as unknown as MediaStream, videoEnabled: true }, 'u').then(() => (done = true));
    await vi.advanceTimersByTimeAsync(WEB_VIEW_ASK_MS - 1);
    expect([done, fakes.sockets.length]).toEqual([false, 0]);
    // The microphone's ask gave up; the camera's waits as long.
    await vi.advanceTimersByTimeAsync(WEB_VIEW_ASK_MS + 1);
    expect([done, fakes.sockets.length]).toEqual([true, 1]);
    expect(client.getState().localStream!.getTracks().map((t) => `${t.id} ${t.readyState}`)).toEqual(['native-mic live', 'shared-cam live']);
    // Answers that come after all are not kept running.
    const answers = late.map((answer, i) => {
      const track = new FakeTrack(i === 0 ? 'audio' : 'video', `late-${i}`);
      answer(new FakeStream([track]) as unknown as MediaStream);
      return track;
    });
    await flush();
    expect(answers.map((t) => t.readyState)).toEqual(['ended', 'ended']);
    client.leave();
  });
});

describe('rules', () => {
  it.each([
    ['a screen', 'screen-p1', null, 2, 'f'],
    ['the speaker in a crowd', 'p1', 'p1', 7, 'f'],
    ['seven others', 'p2', 'p1', 7, 'q'],
    ['six others', 'p2', 'p1', 6, 'h'],
  ])('layer of %s', (_name, id, speaker, others, rid) => {
    expect(layerFor(id, speaker, others)).toBe(rid);
  });

  it('groups candidates by section in order of first appearance', () => {
    expect(
      groupCandidates([
        { candidate: 'a', sdpMid: '0', sdpMLineIndex: 0 },
        { candidate: 'b', sdpMid: '1', sdpMLineIndex: 1 },
        { candidate: 'c', sdpMid: '0', sdpMLineIndex: 0 },
        { candidate: 'd' },
      ]).map((m) => [m.sdp_mid, m.sdp_m_line_index, m.candidate]),
    ).toEqual([
      ['0', 0, ['a', 'c']],
      ['1', 1, 'b'],
      ['', 0, 'd'],
    ]);
  });

  it('dedupes by user id, else by participant id, keeping the first', () => {
    expect(
      dedupeParticipants([
        { id: 'p1', displayName: 'A', userId: 'u1' },
        { id: 'p2', displayName: 'A2', userId: 'u1' },
        { id: 'p3', displayName: 'G' },
        { id: 'p3', displayName: 'G again' },
      ]).map((p) => p.displayName),
    ).toEqual(['A', 'G']);
  });

  it.each([
    ['a screen stream', 't', 'screen-p1', 'screen-p1'],
    ['a stream named for its participant', 't', 'p1', 'p1'],
    ['a track id that begins with the participant', 'p2::cam', 'other', 'p2'],
    ['a track id that ends with the participant', 'cam-p2', null, 'p2'],
    ['otherwise the stream id', 't', 'other', 'other'],
    ['otherwise the track id', 't', null, 't'],
  ])('owner of %s', (_name, trackId, streamId, owner) => {
    expect(participantOfTrack(trackId, streamId, [{ id: 'p1', displayName: '' }, { id: 'p2', displayName: '' }])).toBe(owner);
  });

  it('reads the mids of receive-only sections', () => {
    expect([...recvonlyMidsOf(`v=0\r\nm=audio 9 X\r\na=mid:0\r\na=recvonly\r\nm=video 9 X\r\na=mid:1\r\na=sendrecv`)]).toEqual(['0']);
  });

  it('works out bit rates against the previous reading of the same report', () => {
    const previous = new Map([['in-v', { id: 'in-v', type: 'inbound-rtp', kind: 'video', timestamp: 1000, bytesReceived: 1000 }]]);
    const quality = readQuality(
      [
        { id: 'pair', type: 'candidate-pair', nominated: true, currentRoundTripTime: 0.042, timestamp: 2000 },
        { id: 'in-v', type: 'inbound-rtp', kind: 'video', timestamp: 2000, bytesReceived: 126_000, packetsLost: 3, jitter: 0.01 },
        { id: 'in-a', type: 'inbound-rtp', kind: 'audio', timestamp: 2000, bytesReceived: 500 },
      ],
      previous,
      2000,
    );
    expect(quality).toEqual({ audio: { packetsLost: 0, jitter: 0, bitrate: 0 }, video: { packetsLost: 3, jitter: 0.01, bitrate: 1_000_000 }, rtt: 42, timestamp: 2000 });
  });
});
