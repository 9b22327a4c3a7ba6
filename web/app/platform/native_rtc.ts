/**
 * An RTCPeerConnection for the desktop shell, whose web view has none: the
 * shell's native WebRTC layer (the "rtc-*" commands and the "rtc-event"
 * event) does the work, and this object has the surface the call engine
 * uses. Installed only inside the shell and only where the web view lacks its
 * own; in a plain browser nothing changes.
 */
import { invokeShell, isDesktopShell, listenShell, type ShellUnlisten } from './runtime';

export interface NativeRtcBridge {
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  listen(event: string, handler: (payload: unknown) => void): Promise<ShellUnlisten>;
}

const shellBridge: NativeRtcBridge = {
  invoke: (command, args) => invokeShell(command, args),
  listen: listenShell,
};

type Listener = (event: Event) => void;

/** A small EventTarget with `on<name>` handler properties, as the standard objects have. */
class Emitter {
  private readonly listeners = new Map<string, Set<Listener>>();
  addEventListener(type: string, listener: Listener): void {
    if (!this.listeners.has(type)) this.listeners.set(type, new Set());
    this.listeners.get(type)!.add(listener);
  }
  removeEventListener(type: string, listener: Listener): void {
    this.listeners.get(type)?.delete(listener);
  }
  protected fire(type: string, fields: Record<string, unknown> = {}): void {
    const event = Object.assign(new Event(type), fields);
    const handler = (this as unknown as Record<string, unknown>)[`on${type}`];
    if (typeof handler === 'function') (handler as Listener).call(this, event);
    for (const l of this.listeners.get(type) ?? []) l.call(this, event);
  }
}

export class NativeRTCSessionDescription {
  readonly type: RTCSdpType;
  readonly sdp: string;
  constructor(init: RTCSessionDescriptionInit) {
    this.type = init.type;
    this.sdp = init.sdp ?? '';
  }
  toJSON(): RTCSessionDescriptionInit {
    return { type: this.type, sdp: this.sdp };
  }
}

export class NativeRTCIceCandidate {
  readonly candidate: string;
  readonly sdpMid: string | null;
  readonly sdpMLineIndex: number | null;
  constructor(init: RTCIceCandidateInit = {}) {
    this.candidate = init.candidate ?? '';
    this.sdpMid = init.sdpMid ?? null;
    this.sdpMLineIndex = init.sdpMLineIndex ?? null;
  }
  toJSON(): RTCIceCandidateInit {
    return { candidate: this.candidate, sdpMid: this.sdpMid, sdpMLineIndex: this.sdpMLineIndex };
  }
}

/** Which native source stands for a page track: screen for a track hinted "detail" or labelled as a screen. */
export function nativeSourceFor(track: MediaStreamTrack): { kind: string; source: string } {
  if (track.kind === 'audio') return { kind: 'audio', source: 'microphone' };
  const screen = track.contentHint === 'detail' || /screen/i.test(track.label ?? '');
  return { kind: 'video', source: screen ? 'screen' : 'camera' };
}

interface NativeTransceiverInfo {
  index: number;
  mid: string | null;
  kind: string;
  direction: RTCRtpTransceiverDirection;
  currentDirection: RTCRtpTransceiverDirection | null;
  hasTrack: boolean;
}

/** Makes the page-side stand-in of a remote track (a canvas stream for video, a silent track for audio). */
export interface RemoteTrackMaker {
  video(): { track: MediaStreamTrack; draw(frame: string): void } | null;
  audio(): MediaStreamTrack | null;
  stream(track: MediaStreamTrack, id: string): MediaStream;
}

class NativeSender {
  track: MediaStreamTrack | null = null;
  private parameters: RTCRtpSendParameters = { encodings: [], transactionId: '', codecs: [], headerExtensions: [], rtcp: {} } as RTCRtpSendParameters;
  constructor(private readonly owner: NativeRTCPeerConnection, readonly transceiver: NativeTransceiver) {}
  async replaceTrack(track: MediaStreamTrack | null): Promise<void> {
    await this.owner.putTrack(this.transceiver.index, track);
    this.track = track;
  }
  getParameters(): RTCRtpSendParameters {
    return this.parameters;
  }
  async setParameters(parameters: RTCRtpSendParameters): Promise<void> {
    // Encodings are kept for the engine to read back; the native encoder sends one layer.
    this.parameters = parameters;
  }
}

/**
 * The receiving half of a transceiver. As in a browser, its track exists from the start (of the
 * transceiver's kind, silent or blank until media arrives), and the "track" event hands out that
 * same object. Received audio plays natively: turning its track's `enabled` off (a call on hold)
 * silences it there.
 */
class NativeReceiver {
  private made: MediaStreamTrack | null | undefined;
  private drawFrame: ((frame: string) => void) | null = null;
  private level = 0;
  private levelAt = 0;
  constructor(
    private readonly kind: string,
    private readonly maker: RemoteTrackMaker,
    private readonly setPlayback: (trackId: string, enabled: boolean) => void,
  ) {}
  get track(): MediaStreamTrack | null {
    if (this.made === undefined) {
      if (this.kind === 'video') {
        const video = this.maker.video();
        this.made = video?.track ?? null;
        this.drawFrame = video?.draw ?? null;
      } else {
        const track = this.maker.audio();
        if (track) {
          let on = track.enabled ?? true;
          Object.defineProperty(track, 'enabled', {
            configurable: true,
            get: () => on,
            set: (next: boolean) => {
              if (on === !!next) return;
              on = !!next;
              this.setPlayback(track.id, on);
            },
          });
        }
        this.made = track;
      }
    }
    return this.made;
  }
  draw(frame: string): void {
    this.drawFrame?.(frame);
  }
  setLevel(level: number): void {
    this.level = level;
    this.levelAt = performance.now();
  }
  getSynchronizationSources(): RTCRtpSynchronizationSource[] {
    if (!this.levelAt) return [];
    return [{ source: 0, audioLevel: this.level, timestamp: this.levelAt, rtpTimestamp: 0 } as RTCRtpSynchronizationSource];
  }
}

class NativeTransceiver {
  readonly sender: NativeSender;
  readonly receiver: NativeReceiver;
  mid: string | null = null;
  currentDirection: RTCRtpTransceiverDirection | null = null;
  stopped = false;
  private dir: RTCRtpTransceiverDirection;
  constructor(
    private readonly owner: NativeRTCPeerConnection,
    readonly index: number,
    readonly kind: string,
    direction: RTCRtpTransceiverDirection,
  ) {
    this.dir = direction;
    this.sender = new NativeSender(owner, this);
    this.receiver = new NativeReceiver(kind, owner.remoteTracks, (trackId, enabled) => {
      void owner.command('rtc-set-playback', { trackId, enabled }).catch(() => {});
    });
  }
  get direction(): RTCRtpTransceiverDirection {
    return this.dir;
  }
  set direction(next: RTCRtpTransceiverDirection) {
    const changed = next !== this.dir;
    this.dir = next;
    void this.owner.command('rtc-set-direction', { index: this.index, direction: next }).catch(() => {});
    // While a remote offer is being answered, the answer carries the new direction.
    if (changed && this.owner.signalingState === 'stable' && this.mid !== null) this.owner.needNegotiation();
  }
  setCodecPreferences(): void {
    // The native layer offers its own codecs (Opus, VP8); preferences are accepted and not applied.
  }
  stop(): void {
    this.stopped = true;
    this.direction = 'inactive';
    void this.sender.replaceTrack(null).catch(() => {});
  }
}

export class NativeRTCPeerConnection extends Emitter {
  connectionState: RTCPeerConnectionState = 'new';
  iceConnectionState: RTCIceConnectionState = 'new';
  iceGatheringState: RTCIceGatheringState = 'new';
  signalingState: RTCSignalingState = 'stable';
  localDescription: NativeRTCSessionDescription | null = null;
  remoteDescription: NativeRTCSessionDescription | null = null;
  onicecandidate: Listener | null = null;
  onconnectionstatechange: Listener | null = null;
  oniceconnectionstatechange: Listener | null = null;
  onicegatheringstatechange: Listener | null = null;
  onsignalingstatechange: Listener | null = null;
  onnegotiationneeded: Listener | null = null;
  ontrack: Listener | null = null;

  private readonly id: Promise<string>;
  private readonly transceivers: NativeTransceiver[] = [];
  private readonly receiverByTrack = new Map<string, NativeReceiver>();
  private unlisten: ShellUnlisten | null = null;
  private closed = false;
  private negotiationQueued = false;
  private config: RTCConfiguration;
  /** A local offer the native connection has not been given yet (see `setLocalDescription`). */
  private heldOffer: { previous: NativeRTCSessionDescription | null } | null = null;

  constructor(
    config: RTCConfiguration = {},
    private readonly bridge: NativeRtcBridge = shellBridge,
    readonly remoteTracks: RemoteTrackMaker = browserRemoteTracks,
  ) {
    super();
    this.config = config;
    const listening = bridge.listen('rtc-event', (payload) => this.onNativeEvent(payload as NativeEvent));
    this.id = bridge
      .invoke<{ id: string }>('rtc-create', configArgs(config))
      .then(async ({ id }) => {
        this.unlisten = await listening;
        if (this.closed) void bridge.invoke('rtc-close', { id }).catch(() => {});
        return id;
      });
    this.id.catch(() => {});
  }

  /** Runs a command on this connection; fails once it is closed. */
  async command<T = unknown>(name: string, args: Record<string, unknown> = {}): Promise<T> {
    if (this.closed) throw new DOMException('The RTCPeerConnection is closed.', 'InvalidStateError');
    const id = await this.id;
    return this.bridge.invoke<T>(name, { ...args, id });
  }

  async createOffer(options: RTCOfferOptions = {}): Promise<RTCSessionDescriptionInit> {
    return this.command('rtc-create-offer', { iceRestart: options.iceRestart ?? false });
  }
  async createAnswer(): Promise<RTCSessionDescriptionInit> {
    return this.command('rtc-create-answer');
  }
  /**
   * webrtcbin cannot roll a local offer back, and a browser's offer is rolled back whenever the
   * other side's offer meets it (the relay drops ours then). So once the connection has been
   * negotiated, a local offer stays with the page until its answer comes: the native connection
   * takes the offer and the answer together, and a rollback only forgets the offer.
   */
  async setLocalDescription(description?: RTCSessionDescriptionInit): Promise<void> {
    let d = description;
    if (!d || !d.type) d = this.signalingState === 'have-remote-offer' ? await this.createAnswer() : await this.createOffer();
    if (d.type === 'rollback' && this.heldOffer) {
      this.forgetHeldOffer();
      return;
    }
    if (d.type === 'offer' && this.signalingState === 'stable' && this.remoteDescription && !this.closed) {
      this.heldOffer = { previous: this.localDescription };
      this.localDescription = new NativeRTCSessionDescription(d);
      this.setSignalingState('have-local-offer');
      return;
    }
    await this.command('rtc-set-local-description', { type: d.type, sdp: d.sdp ?? '' });
    this.localDescription = d.type === 'rollback' ? null : new NativeRTCSessionDescription(d);
    await this.refreshTransceivers();
  }
  async setRemoteDescription(description: RTCSessionDescriptionInit): Promise<void> {
    const held = this.heldOffer;
    if (held && description.type === 'offer') {
      // The other side's offer rolls ours back, as it does in a browser.
      this.forgetHeldOffer();
    } else if (held && description.type === 'answer' && this.localDescription) {
      const offer = this.localDescription;
      try {
        await this.command('rtc-set-local-description', { type: 'offer', sdp: offer.sdp });
      } catch (error) {
        this.forgetHeldOffer();
        throw error;
      }
      this.heldOffer = null;
    }
    await this.command('rtc-set-remote-description', { type: description.type, sdp: description.sdp ?? '' });
    this.remoteDescription = new NativeRTCSessionDescription(description);
    if (held && description.type === 'answer') this.setSignalingState('stable');
    await this.refreshTransceivers();
  }
  async addIceCandidate(candidate?: RTCIceCandidateInit | null): Promise<void> {
    const c = candidate ?? {};
    await this.command('rtc-add-ice-candidate', {
      candidate: c.candidate ?? '',
      ...(c.sdpMid != null ? { sdpMid: c.sdpMid } : {}),
      ...(c.sdpMLineIndex != null ? { sdpMLineIndex: c.sdpMLineIndex } : {}),
    });
  }
  addTransceiver(trackOrKind: MediaStreamTrack | string, init: RTCRtpTransceiverInit = {}): NativeTransceiver {
    const kind = typeof trackOrKind === 'string' ? trackOrKind : trackOrKind.kind;
    const direction = init.direction ?? 'sendrecv';
    const t = new NativeTransceiver(this, this.transceivers.length, kind, direction);
    this.transceivers.push(t);
    const added = this.command<{ index: number }>('rtc-add-transceiver', { kind, direction }).then(async (info) => {
      (t as { index: number }).index = info.index;
      if (typeof trackOrKind !== 'string') await t.sender.replaceTrack(trackOrKind);
    });
    added.catch(() => {});
    void added.finally(() => this.needNegotiation());
    return t;
  }
  addTrack(track: MediaStreamTrack): NativeSender {
    return this.addTransceiver(track, { direction: 'sendrecv' }).sender;
  }
  removeTrack(sender: NativeSender): void {
    void sender.replaceTrack(null).catch(() => {});
  }
  getTransceivers(): NativeTransceiver[] {
    return [...this.transceivers];
  }
  getSenders(): NativeSender[] {
    return this.transceivers.map((t) => t.sender);
  }
  getReceivers(): NativeReceiver[] {
    return this.transceivers.map((t) => t.receiver);
  }
  getConfiguration(): RTCConfiguration {
    return this.config;
  }
  setConfiguration(config: RTCConfiguration): void {
    this.config = config;
    void this.command('rtc-set-configuration', configArgs(config)).catch(() => {});
  }
  restartIce(): void {
    // The native engine has no ICE restart; the next offer asks for one and the call engine's own
    // reconnect (a fresh connection) is the fallback when the relay does not recover.
    this.needNegotiation();
  }

  /** Fires "negotiationneeded" once for changes made together (a new transceiver, a changed direction). */
  needNegotiation(): void {
    if (this.closed || this.negotiationQueued) return;
    this.negotiationQueued = true;
    queueMicrotask(() => {
      this.negotiationQueued = false;
      if (!this.closed) this.fire('negotiationneeded');
    });
  }
  async getStats(): Promise<Map<string, Record<string, unknown>>> {
    const reports = await this.command<Array<Record<string, unknown>>>('rtc-get-stats');
    return new Map(reports.map((r) => [String(r.id), r]));
  }
  close(): void {
    if (this.closed) return;
    this.closed = true;
    this.signalingState = 'closed';
    this.connectionState = 'closed';
    this.unlisten?.();
    this.id.then((id) => this.bridge.invoke('rtc-close', { id })).catch(() => {});
  }

  /** Puts the native source standing for `track` on a transceiver (or takes it off). */
  async putTrack(index: number, track: MediaStreamTrack | null): Promise<void> {
    await this.command('rtc-set-track', track ? { index, ...nativeSourceFor(track) } : { index });
  }

  private forgetHeldOffer(): void {
    if (!this.heldOffer) return;
    this.localDescription = this.heldOffer.previous;
    this.heldOffer = null;
    this.setSignalingState('stable');
  }

  private setSignalingState(state: RTCSignalingState): void {
    if (this.closed || this.signalingState === state) return;
    this.signalingState = state;
    this.fire('signalingstatechange');
  }

  private async refreshTransceivers(): Promise<void> {
    const list = await this.command<NativeTransceiverInfo[]>('rtc-transceivers');
    for (const info of list) {
      let t = this.transceivers.find((x) => x.index === info.index);
      if (!t) {
        t = new NativeTransceiver(this, info.index, info.kind, info.direction);
        this.transceivers.push(t);
      }
      t.mid = info.mid;
      t.currentDirection = info.currentDirection;
    }
  }

  private async onNativeEvent(event: NativeEvent): Promise<void> {
    if (this.closed || !event || event.id !== (await this.id.catch(() => null))) return;
    switch (event.type) {
      case 'icecandidate':
        this.fire('icecandidate', {
          candidate: event.candidate
            ? new NativeRTCIceCandidate({ candidate: event.candidate, sdpMid: event.sdpMid ?? null, sdpMLineIndex: event.sdpMLineIndex ?? null })
            : null,
        });
        return;
      case 'negotiationneeded':
        // webrtcbin asks again after answers that already carried the change (a track put into a slot
        // of the remote offer), and each needless offer meets the relay's next one head on, which it
        // cannot roll back. The page decides as a browser does (see `needNegotiation`).
        return;
      case 'statechange':
        this.applyStates(event);
        return;
      case 'track':
        this.onTrack(event);
        return;
      case 'frame':
        if (event.trackId && event.frame) this.receiverByTrack.get(event.trackId)?.draw(event.frame);
        return;
      case 'audiolevel':
        if (event.trackId && typeof event.audioLevel === 'number') this.receiverByTrack.get(event.trackId)?.setLevel(event.audioLevel);
        return;
    }
  }

  private applyStates(e: NativeEvent): void {
    const pairs: Array<[keyof NativeRTCPeerConnection & string, string | undefined, string]> = [
      ['signalingState', e.signalingState, 'signalingstatechange'],
      ['iceGatheringState', e.iceGatheringState, 'icegatheringstatechange'],
      ['iceConnectionState', e.iceConnectionState, 'iceconnectionstatechange'],
      ['connectionState', e.connectionState, 'connectionstatechange'],
    ];
    for (const [key, value, type] of pairs) {
      if (!value || (this as unknown as Record<string, unknown>)[key] === value) continue;
      // While the page holds an offer, the page's signalling state is the one that counts.
      if (key === 'signalingState' && this.heldOffer) continue;
      (this as unknown as Record<string, unknown>)[key] = value;
      this.fire(type);
    }
  }

  private onTrack(e: NativeEvent): void {
    const trackId = e.trackId ?? `remote-${e.mid ?? ''}`;
    const kind = e.kind === 'video' ? 'video' : 'audio';
    let transceiver = this.transceivers.find((t) => t.mid === e.mid);
    if (!transceiver) {
      transceiver = new NativeTransceiver(this, e.mlineIndex ?? this.transceivers.length, kind, 'recvonly');
      transceiver.mid = e.mid ?? null;
      this.transceivers.push(transceiver);
    }
    const track = transceiver.receiver.track;
    if (!track) return;
    Object.defineProperty(track, 'id', { value: trackId, configurable: true });
    // A track silenced before its media arrived (a call held meanwhile) stays silent.
    if (kind === 'audio' && !track.enabled) void this.command('rtc-set-playback', { trackId, enabled: false }).catch(() => {});
    this.receiverByTrack.set(trackId, transceiver.receiver);
    const streams = (e.streamIds ?? []).map((sid) => this.remoteTracks.stream(track, sid));
    this.fire('track', { track, streams, receiver: transceiver.receiver, transceiver });
  }
}

interface NativeEvent {
  id: string;
  type: string;
  candidate?: string | null;
  sdpMid?: string | null;
  sdpMLineIndex?: number | null;
  connectionState?: string;
  iceConnectionState?: string;
  iceGatheringState?: string;
  signalingState?: string;
  mid?: string;
  mlineIndex?: number;
  kind?: string;
  trackId?: string;
  streamIds?: string[];
  frame?: string;
  audioLevel?: number;
}

function configArgs(config: RTCConfiguration): Record<string, unknown> {
  return {
    iceServers: (config.iceServers ?? []).map((s) => ({ urls: s.urls, username: s.username, credential: s.credential })),
    iceTransportPolicy: config.iceTransportPolicy ?? 'all',
  };
}

let silentContext: AudioContext | null = null;

/**
 * Remote video reaches the page as JPEG frame texts; each is drawn into a canvas whose capture stream is
 * the track (only the newest waiting frame is kept). Remote audio plays natively, so its page track is silent.
 */
export const browserRemoteTracks: RemoteTrackMaker = {
  video() {
    if (typeof document === 'undefined') return null;
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 360;
    const stream = (canvas as HTMLCanvasElement & { captureStream?: (fps?: number) => MediaStream }).captureStream?.(30);
    const track = stream?.getVideoTracks()[0];
    if (!track) return null;
    const ctx = canvas.getContext('2d');
    let waiting: string | null = null;
    let busy = false;
    const next = (): void => {
      if (busy || !waiting) return;
      const frame = waiting;
      waiting = null;
      busy = true;
      const image = new Image();
      image.onload = () => {
        if (canvas.width !== image.width || canvas.height !== image.height) {
          canvas.width = image.width;
          canvas.height = image.height;
        }
        ctx?.drawImage(image, 0, 0);
        busy = false;
        next();
      };
      image.onerror = () => {
        busy = false;
        next();
      };
      image.src = frame;
    };
    return {
      track,
      draw(frame: string) {
        waiting = frame;
        next();
      },
    };
  },
  audio() {
    const Ctx = (globalThis as { AudioContext?: typeof AudioContext }).AudioContext;
    if (!Ctx) return null;
    // One context serves every silent stand-in (a page may only have a few).
    silentContext ??= new Ctx();
    return silentContext.createMediaStreamDestination().stream.getAudioTracks()[0] ?? null;
  },
  stream(track, id) {
    const stream = new MediaStream([track]);
    Object.defineProperty(stream, 'id', { value: id, configurable: true });
    return stream;
  },
};

/** Puts the native objects in place of the standard ones, inside the shell and only where the web view has none. */
export function installNativeRtc(target: Record<string, unknown> = globalThis as unknown as Record<string, unknown>): boolean {
  if (!isDesktopShell() || typeof target.RTCPeerConnection === 'function') return false;
  target.RTCPeerConnection = NativeRTCPeerConnection;
  target.RTCSessionDescription = NativeRTCSessionDescription;
  target.RTCIceCandidate = NativeRTCIceCandidate;
  return true;
}
