import { describe, expect, it, vi } from 'vitest';
import { NativeRTCPeerConnection, installNativeRtc, nativeSourceFor, type NativeRtcBridge, type RemoteTrackMaker } from './native_rtc';

/** A scripted shell: answers commands from a table and lets the test push "rtc-event" payloads. */
function fakeBridge(answers: Record<string, unknown | ((args: Record<string, unknown>) => unknown)> = {}) {
  const calls: Array<[string, Record<string, unknown>]> = [];
  let push: (payload: unknown) => void = () => {};
  const bridge: NativeRtcBridge = {
    invoke: async <T,>(command: string, args: Record<string, unknown> = {}) => {
      calls.push([command, args]);
      const a = command in answers ? answers[command] : command === 'rtc-create' ? { id: 'pc-1' } : null;
      const value = typeof a === 'function' ? (a as (x: Record<string, unknown>) => unknown)(args) : a;
      if (value instanceof Error) throw value;
      return value as T;
    },
    listen: async (_event, handler) => {
      push = handler;
      return () => {
        push = () => {};
      };
    },
  };
  return { bridge, calls, emit: (payload: unknown) => push(payload) };
}

const tracks: RemoteTrackMaker = {
  video: () => ({ track: { kind: 'video' } as MediaStreamTrack, draw: vi.fn() }),
  audio: () => ({ kind: 'audio' } as MediaStreamTrack),
  stream: (track, id) => ({ id, getTracks: () => [track] }) as unknown as MediaStream,
};

const settle = () => new Promise((r) => setTimeout(r, 0));

describe('NativeRTCPeerConnection', () => {
  it('drives offer, descriptions and candidates through the shell with its own id', async () => {
    const { bridge, calls } = fakeBridge({ 'rtc-create-offer': { type: 'offer', sdp: 'v=0 offer' }, 'rtc-transceivers': [] });
    const pc = new NativeRTCPeerConnection({ iceServers: [{ urls: 'stun:127.0.0.1:3478' }], iceTransportPolicy: 'relay' }, bridge, tracks);
    const offer = await pc.createOffer();
    await pc.setLocalDescription(offer);
    await pc.addIceCandidate({ candidate: 'candidate:1 1 UDP 1 127.0.0.1 5000 typ host', sdpMid: '0', sdpMLineIndex: 0 });
    expect(calls).toEqual([
      ['rtc-create', { iceServers: [{ urls: 'stun:127.0.0.1:3478', username: undefined, credential: undefined }], iceTransportPolicy: 'relay' }],
      ['rtc-create-offer', { iceRestart: false, id: 'pc-1' }],
      ['rtc-set-local-description', { type: 'offer', sdp: 'v=0 offer', id: 'pc-1' }],
      ['rtc-transceivers', { id: 'pc-1' }],
      ['rtc-add-ice-candidate', { candidate: 'candidate:1 1 UDP 1 127.0.0.1 5000 typ host', sdpMid: '0', sdpMLineIndex: 0, id: 'pc-1' }],
    ]);
    expect(pc.localDescription?.sdp).toBe('v=0 offer');
  });

  it('turns native events into the standard events, only for its own connection', async () => {
    const { bridge, emit } = fakeBridge();
    const pc = new NativeRTCPeerConnection({}, bridge, tracks);
    const seen: string[] = [];
    pc.onconnectionstatechange = () => seen.push(`connection:${pc.connectionState}`);
    pc.addEventListener('signalingstatechange', () => seen.push(`signaling:${pc.signalingState}`));
    pc.onicecandidate = (e) => seen.push(`candidate:${(e as RTCPeerConnectionIceEvent).candidate?.candidate ?? 'end'}`);
    pc.ontrack = (e) => seen.push(`track:${(e as RTCTrackEvent).track.kind}:${(e as RTCTrackEvent).streams[0]?.id}`);
    await settle();
    emit({ id: 'pc-2', type: 'statechange', connectionState: 'connected' });
    emit({ id: 'pc-1', type: 'statechange', connectionState: 'connecting', signalingState: 'have-local-offer' });
    emit({ id: 'pc-1', type: 'icecandidate', candidate: 'candidate:x', sdpMLineIndex: 0, sdpMid: '0' });
    emit({ id: 'pc-1', type: 'icecandidate', candidate: null });
    emit({ id: 'pc-1', type: 'track', kind: 'video', mid: '1', trackId: 'p1::cam', streamIds: ['p1'] });
    emit({ id: 'pc-1', type: 'statechange', connectionState: 'connected' });
    await settle();
    await settle();
    expect(seen).toEqual(['signaling:have-local-offer', 'connection:connecting', 'candidate:candidate:x', 'candidate:end', 'track:video:p1', 'connection:connected']);
  });

  it('reports the audio level of a received track as its synchronisation source', async () => {
    const { bridge, emit } = fakeBridge();
    const pc = new NativeRTCPeerConnection({}, bridge, tracks);
    await settle();
    emit({ id: 'pc-1', type: 'track', kind: 'audio', mid: '0', trackId: 'p1::mic', streamIds: ['p1'] });
    emit({ id: 'pc-1', type: 'audiolevel', trackId: 'p1::mic', audioLevel: 0.4 });
    await settle();
    await settle();
    const receiver = pc.getReceivers().find((r) => r.track?.id === 'p1::mic');
    expect(receiver?.getSynchronizationSources()[0]?.audioLevel).toBe(0.4);
  });

  it('gives the slots of a remote offer receiver tracks of their kind at once, and the track event hands out the same one', async () => {
    const slots = [
      { index: 0, mid: '0', kind: 'audio', direction: 'recvonly', currentDirection: null, hasTrack: false },
      { index: 1, mid: '1', kind: 'video', direction: 'recvonly', currentDirection: null, hasTrack: false },
    ];
    const draws: Array<ReturnType<typeof vi.fn>> = [];
    const maker: RemoteTrackMaker = {
      ...tracks,
      video: () => {
        const draw = vi.fn();
        draws.push(draw);
        return { track: { kind: 'video' } as MediaStreamTrack, draw };
      },
    };
    const { bridge, emit } = fakeBridge({ 'rtc-transceivers': slots });
    const pc = new NativeRTCPeerConnection({}, bridge, maker);
    await pc.setRemoteDescription({ type: 'offer', sdp: 'v=0 offer' });
    // the call engine looks for a free slot of a kind by its receiver's track before answering
    expect(pc.getTransceivers().map((t) => [t.mid, t.receiver.track?.kind, t.sender.track])).toEqual([
      ['0', 'audio', null],
      ['1', 'video', null],
    ]);
    const video = pc.getTransceivers()[1]!.receiver.track;
    let given: MediaStreamTrack | null = null;
    pc.ontrack = (e) => (given = (e as RTCTrackEvent).track);
    emit({ id: 'pc-1', type: 'track', kind: 'video', mid: '1', trackId: 'p1::camera', streamIds: ['p1'] });
    await settle();
    await settle();
    expect(given).toBe(video);
    expect(video?.id).toBe('p1::camera');
    emit({ id: 'pc-1', type: 'frame', trackId: 'p1::camera', frame: 'data:image/jpeg;base64,AA' });
    await settle();
    await settle();
    expect(draws).toHaveLength(1);
    expect(draws[0]).toHaveBeenCalledWith('data:image/jpeg;base64,AA');
  });

  it('silences received audio natively when its track is turned off (a call on hold), and plays it again', async () => {
    const { bridge, calls, emit } = fakeBridge();
    const maker: RemoteTrackMaker = { ...tracks, audio: () => ({ kind: 'audio', enabled: true }) as MediaStreamTrack };
    const pc = new NativeRTCPeerConnection({}, bridge, maker);
    let track: MediaStreamTrack | null = null;
    pc.ontrack = (e) => (track = (e as RTCTrackEvent).track);
    await settle();
    emit({ id: 'pc-1', type: 'track', kind: 'audio', mid: '0', trackId: 'p1::microphone', streamIds: ['p1'] });
    await settle();
    await settle();
    track!.enabled = false;
    track!.enabled = false;
    track!.enabled = true;
    await settle();
    const playback = calls.filter(([name]) => name === 'rtc-set-playback').map(([, args]) => args);
    expect(playback).toEqual([
      { trackId: 'p1::microphone', enabled: false, id: 'pc-1' },
      { trackId: 'p1::microphone', enabled: true, id: 'pc-1' },
    ]);
    expect(track!.enabled).toBe(true);
  });

  it('asks for negotiation as a browser does: for a new transceiver or a changed direction, not for the engine\'s own requests', async () => {
    const slots = [{ index: 0, mid: '0', kind: 'video', direction: 'recvonly', currentDirection: null, hasTrack: false }];
    const { bridge, emit } = fakeBridge({ 'rtc-transceivers': slots, 'rtc-add-transceiver': { index: 1 } });
    const pc = new NativeRTCPeerConnection({}, bridge, tracks);
    let asked = 0;
    pc.onnegotiationneeded = () => (asked += 1);
    await settle();
    emit({ id: 'pc-1', type: 'negotiationneeded' });
    await settle();
    await settle();
    expect(asked).toBe(0);
    // a slot of the remote offer turned to sending while it is answered: the answer carries it
    await pc.setRemoteDescription({ type: 'offer', sdp: 'v=0 offer' });
    emit({ id: 'pc-1', type: 'statechange', signalingState: 'have-remote-offer' });
    await settle();
    await settle();
    pc.getTransceivers()[0]!.direction = 'sendonly';
    await settle();
    expect(asked).toBe(0);
    emit({ id: 'pc-1', type: 'statechange', signalingState: 'stable' });
    await settle();
    await settle();
    pc.getTransceivers()[0]!.direction = 'inactive';
    pc.addTransceiver('video', { direction: 'sendonly' });
    await settle();
    await settle();
    expect(asked).toBe(2);
  });

  /** A connection negotiated once (the relay's offer answered), with the native commands it sent since. */
  async function negotiated() {
    const fake = fakeBridge({ 'rtc-create-offer': { type: 'offer', sdp: 'v=0 second' }, 'rtc-create-answer': { type: 'answer', sdp: 'v=0 answer' }, 'rtc-transceivers': [] });
    const pc = new NativeRTCPeerConnection({}, fake.bridge, tracks);
    await pc.setRemoteDescription({ type: 'offer', sdp: 'v=0 relay 1' });
    await pc.setLocalDescription(await pc.createAnswer());
    await settle();
    const states: string[] = [];
    pc.onsignalingstatechange = () => states.push(pc.signalingState);
    fake.calls.length = 0;
    const sent = () => fake.calls.filter(([c]) => c.startsWith('rtc-set-')).map(([c, a]) => `${c}:${String(a.type)}`);
    return { ...fake, pc, states, sent };
  }

  it.each([
    ['a rollback', (pc: NativeRTCPeerConnection) => pc.setLocalDescription({ type: 'rollback' })],
    ["the other side's offer", (pc: NativeRTCPeerConnection) => pc.setRemoteDescription({ type: 'offer', sdp: 'v=0 relay 2' })],
  ])('keeps a renegotiation offer from the native connection, so that %s rolls it back as a browser does', async (_, meet) => {
    const { pc, states, sent, emit } = await negotiated();
    await pc.setLocalDescription(await pc.createOffer());
    expect(pc.signalingState).toBe('have-local-offer');
    expect(pc.localDescription?.sdp).toBe('v=0 second');
    // the native connection, still stable, says so meanwhile: the page's state stands
    emit({ id: 'pc-1', type: 'statechange', signalingState: 'stable' });
    await settle();
    expect(pc.signalingState).toBe('have-local-offer');
    await meet(pc);
    expect(pc.localDescription?.sdp).toBe('v=0 answer');
    expect(states.slice(0, 2)).toEqual(['have-local-offer', 'stable']);
    expect(sent().filter((c) => c.startsWith('rtc-set-local-description'))).toEqual([]);
  });

  it("gives the native connection a held offer together with its answer", async () => {
    const { pc, states, sent } = await negotiated();
    await pc.setLocalDescription(await pc.createOffer());
    await pc.setRemoteDescription({ type: 'answer', sdp: 'v=0 relay answer' });
    expect(sent()).toEqual(['rtc-set-local-description:offer', 'rtc-set-remote-description:answer']);
    expect(pc.signalingState).toBe('stable');
    expect(states).toEqual(['have-local-offer', 'stable']);
    expect(pc.localDescription?.sdp).toBe('v=0 second');
    expect(pc.remoteDescription?.sdp).toBe('v=0 relay answer');
  });

  it('passes a native refusal on as the error and refuses every call once closed', async () => {
    const { bridge, calls } = fakeBridge({ 'rtc-set-remote-description': new Error('The session description is not valid SDP.') });
    const pc = new NativeRTCPeerConnection({}, bridge, tracks);
    await expect(pc.setRemoteDescription({ type: 'offer', sdp: 'garbage' })).rejects.toThrow('The session description is not valid SDP.');
    expect(pc.remoteDescription).toBeNull();
    pc.close();
    await settle();
    expect(calls.at(-1)).toEqual(['rtc-close', { id: 'pc-1' }]);
    await expect(pc.createOffer()).rejects.toThrow('The RTCPeerConnection is closed.');
    expect(pc.connectionState).toBe('closed');
  });

  it('maps page tracks to native sources and puts them on their transceiver', async () => {
    const { bridge, calls } = fakeBridge({ 'rtc-add-transceiver': { index: 3 } });
    const pc = new NativeRTCPeerConnection({}, bridge, tracks);
    const camera = { kind: 'video', label: 'canvas', contentHint: '' } as MediaStreamTrack;
    pc.addTransceiver(camera, { direction: 'sendonly' });
    await settle();
    await settle();
    expect(calls.slice(1)).toEqual([
      ['rtc-add-transceiver', { kind: 'video', direction: 'sendonly', id: 'pc-1' }],
      ['rtc-set-track', { index: 3, kind: 'video', source: 'camera', id: 'pc-1' }],
    ]);
  });

  it.each([
    [{ kind: 'audio', label: 'x' }, { kind: 'audio', source: 'microphone' }],
    [{ kind: 'video', label: 'cam', contentHint: 'motion' }, { kind: 'video', source: 'camera' }],
    [{ kind: 'video', label: 'cam', contentHint: 'detail' }, { kind: 'video', source: 'screen' }],
    [{ kind: 'video', label: 'Screen 1' }, { kind: 'video', source: 'screen' }],
  ])('takes %o from the native source %o', (track, want) => expect(nativeSourceFor(track as MediaStreamTrack)).toEqual(want));
});

describe('installNativeRtc', () => {
  it('installs only inside the shell and only where the web view has none', () => {
    const target: Record<string, unknown> = {};
    expect(installNativeRtc(target)).toBe(false); // no shell bridge here
    const g = globalThis as unknown as { window?: unknown };
    const before = g.window;
    g.window = { __ZENTROVA_ONE__: { invoke: async () => null, listen: async () => () => {} } };
    try {
      const own = function RTCPeerConnection() {};
      expect(installNativeRtc({ RTCPeerConnection: own })).toBe(false);
      expect(installNativeRtc(target)).toBe(true);
      expect(target.RTCPeerConnection).toBe(NativeRTCPeerConnection);
    } finally {
      g.window = before;
    }
  });
});
