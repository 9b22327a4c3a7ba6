import type { SfuEnvironment, SfuSocket } from './sfu_client';

/** Stand-ins for the page's media, peer connection and socket, recording what the client does. */

let nextId = 0;

export class FakeTrack {
  enabled = true;
  readyState: 'live' | 'ended' = 'live';
  contentHint = '';
  private listeners = new Map<string, Array<() => void>>();
  constructor(
    readonly kind: 'audio' | 'video',
    readonly id = `${kind}-${++nextId}`,
  ) {}
  stop() {
    this.readyState = 'ended';
  }
  addEventListener(event: string, listener: () => void) {
    this.listeners.set(event, [...(this.listeners.get(event) ?? []), listener]);
  }
  fire(event: string) {
    if (event === 'ended') this.readyState = 'ended';
    for (const listener of this.listeners.get(event) ?? []) listener();
  }
  applyConstraints() {
    return Promise.resolve();
  }
}

export class FakeStream {
  private tracks: FakeTrack[];
  constructor(
    tracks: FakeTrack[] = [],
    readonly id = `stream-${++nextId}`,
  ) {
    this.tracks = [...tracks];
  }
  getTracks() {
    return [...this.tracks];
  }
  getAudioTracks() {
    return this.tracks.filter((t) => t.kind === 'audio');
  }
  getVideoTracks() {
    return this.tracks.filter((t) => t.kind === 'video');
  }
  addTrack(track: FakeTrack) {
    this.tracks.push(track);
  }
  removeTrack(track: FakeTrack) {
    this.tracks = this.tracks.filter((t) => t !== track);
  }
}

export class FakeSender {
  parameters: Record<string, unknown> = { encodings: [] };
  constructor(public track: FakeTrack | null = null) {}
  async replaceTrack(track: FakeTrack | null) {
    this.track = track;
  }
  getParameters() {
    return this.parameters;
  }
  async setParameters(parameters: Record<string, unknown>) {
    this.parameters = parameters;
  }
}

export class FakeTransceiver {
  direction = 'recvonly';
  currentDirection: string | null = null;
  readonly sender: FakeSender;
  readonly receiver: { track: FakeTrack; getSynchronizationSources: () => Array<{ audioLevel: number }> };
  constructor(
    public mid: string | null,
    kind: 'audio' | 'video',
    sendTrack: FakeTrack | null = null,
  ) {
    this.sender = new FakeSender(sendTrack);
    this.receiver = { track: new FakeTrack(kind), getSynchronizationSources: () => [] };
  }
  stop() {
    this.currentDirection = 'stopped';
  }
}

type Description = { type: string; sdp?: string };

export class FakePeerConnection {
  connectionState: RTCPeerConnectionState = 'new';
  iceConnectionState: RTCIceConnectionState = 'new';
  signalingState: RTCSignalingState = 'stable';
  localDescription: Description | null = null;
  remoteDescription: Description | null = null;
  transceivers: FakeTransceiver[] = [];
  candidates: unknown[] = [];
  closed = false;
  restarts = 0;
  /** Refuses rollbacks (a web view stuck in have-local-offer). */
  stuck = false;
  answerError: Error | null = null;
  /** Refuses the member's own offers (a web view that cannot apply its offer). */
  offerError: Error | null = null;
  private offers = 0;
  onconnectionstatechange: (() => void) | null = null;
  oniceconnectionstatechange: (() => void) | null = null;
  onnegotiationneeded: (() => void) | null = null;
  onicecandidate: ((e: { candidate: unknown }) => void) | null = null;
  ontrack: ((e: { track: FakeTrack; streams: FakeStream[] }) => void) | null = null;
  constructor(readonly config: RTCConfiguration) {}
  async createOffer() {
    return { type: 'offer', sdp: `local-offer-${++this.offers}` };
  }
  async createAnswer() {
    return { type: 'answer', sdp: 'local-answer' };
  }
  async setLocalDescription(d: Description) {
    if (d.type === 'rollback') {
      if (!this.stuck) this.signalingState = 'stable';
      return;
    }
    if (d.type === 'offer' && this.offerError) throw this.offerError;
    this.localDescription = d;
    this.signalingState = d.type === 'offer' ? 'have-local-offer' : 'stable';
  }
  async setRemoteDescription(d: Description) {
    if (d.type === 'answer' && this.answerError) throw this.answerError;
    this.remoteDescription = d;
    this.signalingState = d.type === 'offer' ? 'have-remote-offer' : 'stable';
  }
  async addIceCandidate(c: unknown) {
    this.candidates.push(c);
  }
  getTransceivers() {
    return this.transceivers;
  }
  getReceivers() {
    return this.transceivers.map((t) => t.receiver);
  }
  addTransceiver(track: FakeTrack, init: { direction: string }) {
    const t = new FakeTransceiver(`new-${this.transceivers.length}`, track.kind, track);
    t.direction = init.direction;
    this.transceivers.push(t);
    return t;
  }
  async getStats() {
    return new Map();
  }
  restartIce() {
    this.restarts += 1;
  }
  setConfiguration() {}
  close() {
    this.closed = true;
    this.connectionState = 'closed';
  }
  setConnection(state: RTCPeerConnectionState) {
    this.connectionState = state;
    this.onconnectionstatechange?.();
  }
}

export class FakeSocket implements SfuSocket {
  sent: Array<Record<string, unknown>> = [];
  closed = false;
  onopen: SfuSocket['onopen'] = null;
  onmessage: SfuSocket['onmessage'] = null;
  onerror: SfuSocket['onerror'] = null;
  onclose: SfuSocket['onclose'] = null;
  send(text: string) {
    this.sent.push(JSON.parse(text) as Record<string, unknown>);
  }
  close() {
    this.closed = true;
    this.onclose?.({ code: 1000, reason: '', wasClean: true });
  }
  open() {
    this.onopen?.({});
  }
  receive(message: unknown) {
    this.onmessage?.({ data: typeof message === 'string' ? message : JSON.stringify(message) });
  }
  ofType(type: string) {
    return this.sent.filter((m) => m.type === type);
  }
}

/** An environment over the fakes; `sockets` and `connections` collect what the client opened. */
export function fakeEnvironment(overrides: Partial<SfuEnvironment> = {}) {
  const sockets: FakeSocket[] = [];
  const connections: FakePeerConnection[] = [];
  const toasts: string[] = [];
  const tickets: string[] = [];
  const env: Partial<SfuEnvironment> = {
    createSocket: () => {
      const socket = new FakeSocket();
      sockets.push(socket);
      return socket;
    },
    createPeerConnection: (config) => {
      const pc = new FakePeerConnection(config);
      connections.push(pc);
      return pc as unknown as RTCPeerConnection;
    },
    getTicket: async (roomId) => {
      tickets.push(roomId);
      return `ticket-${roomId}`;
    },
    getUserMedia: undefined,
    getDisplayMedia: undefined,
    makeStream: (tracks) => new FakeStream((tracks ?? []) as unknown as FakeTrack[]) as unknown as MediaStream,
    inShell: () => false,
    onOnline: () => () => undefined,
    toastError: (text) => void toasts.push(text),
    ...overrides,
  };
  return { env, sockets, connections, toasts, tickets };
}

/** An offer of the relay whose sections are receive-only slots with these mids. */
export const relayOffer = (...mids: string[]) =>
  ['v=0', ...mids.flatMap((mid) => [`m=${mid.startsWith('a') ? 'audio' : 'video'} 9 UDP/TLS/RTP/SAVPF 111`, `a=mid:${mid}`, 'a=recvonly'])].join('\r\n');
