/**
 * An RTCPeerConnection for the desktop shell, whose web view has none: the
 * shell's native WebRTC layer (the "rtc-*" commands and the "rtc-event"
 * event) does the work, and this object has the surface the call engine
 * uses. Installed only inside the shell and only where the web view lacks its
 * own; in a plain browser nothing changes.
 */
import { nativeTrackSource, setVoiceTap, type VoiceTap } from './native_tracks';
import { invokeShell, isDesktopShell, listenShell, type ShellUnlisten } from './runtime';

export interface NativeRtcBridge {
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  listen(event: string, handler: (payload: unknown) => void): Promise<ShellUnlisten>;
  /** Sends raw bytes (a page track's picture or samples) with text headers. */
  push?(command: string, bytes: Uint8Array, headers: Record<string, string>): Promise<unknown>;
}

const shellBridge: NativeRtcBridge = {
  invoke: (command, args) => invokeShell(command, args),
  listen: listenShell,
  push: (command, bytes, headers) => invokeShell(command, bytes, { headers }),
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

/**
 * Which source the shell sends for a page track: the shell's own microphone (the one the member
 * chose) or screen capture for the tracks that stand for them, else the page's own media ("page"):
 * a canvas (the camera's picture with its effect, a shared whiteboard) or a Web Audio graph is sent
 * exactly as the page makes it.
 */
export function nativeSourceFor(track: MediaStreamTrack): { kind: string; source: string; device?: number } {
  const marked = nativeTrackSource(track);
  if (marked && marked.kind === track.kind) return marked.device === undefined ? { kind: marked.kind, source: marked.source } : { ...marked };
  if (track.kind === 'video' && (track.contentHint === 'detail' || /screen/i.test(track.label ?? ''))) return { kind: 'video', source: 'screen' };
  return { kind: track.kind === 'audio' ? 'audio' : 'video', source: 'page' };
}

/** Hands a page track's media to the shell until stopped. */
export interface MediaPump {
  /** For audio: the rate of the samples pushed. */
  sampleRate?: number;
  stop(): void;
}

/** Makes the pumps of page tracks; tests give a stand-in. */
export interface MediaPumps {
  video(track: MediaStreamTrack, push: (bytes: Uint8Array) => Promise<unknown>): MediaPump;
  audio(track: MediaStreamTrack, push: (bytes: Uint8Array) => Promise<unknown>): MediaPump;
}

/** Pictures a second sent of a page's video track (the camera canvas's own rate). */
export const PAGE_VIDEO_FPS = 30;
/** Samples per push of a page's audio track (about 43 ms at 48 kHz). */
export const PAGE_AUDIO_FRAMES = 2048;
/** Pushes of samples kept waiting while one is on its way; older ones are dropped first. */
const PAGE_AUDIO_BACKLOG = 8;

/**
 * A page's picture as JPEG, about 30 times a second, one on its way at a time (a slow shell drops
 * pictures, never builds a queue). A canvas track is read from its canvas; any other track plays in
 * a detached video element first.
 */
function pumpVideo(track: MediaStreamTrack, push: (bytes: Uint8Array) => Promise<unknown>): MediaPump {
  let source = (track as MediaStreamTrack & { canvas?: HTMLCanvasElement }).canvas ?? null;
  let video: HTMLVideoElement | null = null;
  let copy: HTMLCanvasElement | null = null;
  if (!source) {
    video = document.createElement('video');
    video.muted = true;
    video.playsInline = true;
    video.srcObject = new MediaStream([track]);
    void video.play().catch(() => undefined);
    copy = document.createElement('canvas');
  }
  let busy = false;
  let stopped = false;
  const tick = (): void => {
    if (stopped || busy) return;
    if (track.readyState === 'ended') return stop();
    let canvas = source;
    if (!canvas && video && copy) {
      if (!video.videoWidth || !video.videoHeight) return;
      if (copy.width !== video.videoWidth || copy.height !== video.videoHeight) {
        copy.width = video.videoWidth;
        copy.height = video.videoHeight;
      }
      copy.getContext('2d')?.drawImage(video, 0, 0);
      canvas = copy;
    }
    if (!canvas || !canvas.width || !canvas.height) return;
    busy = true;
    canvas.toBlob(
      (blob) => {
        if (!blob || stopped) {
          busy = false;
          return;
        }
        void blob
          .arrayBuffer()
          .then((buffer) => (stopped ? undefined : push(new Uint8Array(buffer))))
          .catch(() => undefined)
          .finally(() => {
            busy = false;
          });
      },
      'image/jpeg',
      0.85,
    );
  };
  // A timer rather than animation frames: those stop while the window is hidden, and the call goes on.
  const timer = setInterval(tick, Math.round(1000 / PAGE_VIDEO_FPS));
  const stop = (): void => {
    if (stopped) return;
    stopped = true;
    clearInterval(timer);
    if (video) {
      video.pause();
      video.srcObject = null;
    }
    source = null;
  };
  tick();
  return { stop };
}

/** A page's sound as mono float samples, in runs of PAGE_AUDIO_FRAMES, sent in order. */
function pumpAudio(track: MediaStreamTrack, push: (bytes: Uint8Array) => Promise<unknown>): MediaPump {
  const Ctx = (globalThis as { AudioContext?: typeof AudioContext }).AudioContext;
  if (!Ctx) return { stop: () => undefined };
  const context = new Ctx();
  const input = context.createMediaStreamSource(new MediaStream([track]));
  const processor = context.createScriptProcessor(PAGE_AUDIO_FRAMES, 1, 1);
  const silent = context.createGain();
  silent.gain.value = 0;
  // A looping silent source keeps the context rendering without a click behind it.
  const keepAlive = context.createBufferSource();
  keepAlive.buffer = context.createBuffer(1, 1, context.sampleRate);
  keepAlive.loop = true;
  keepAlive.connect(silent);
  input.connect(processor);
  processor.connect(silent);
  silent.connect(context.destination);
  keepAlive.start();
  void context.resume().catch(() => undefined);
  const waiting: Uint8Array[] = [];
  let sending = false;
  let stopped = false;
  const send = (): void => {
    if (sending || stopped) return;
    const next = waiting.shift();
    if (!next) return;
    sending = true;
    void push(next)
      .catch(() => undefined)
      .finally(() => {
        sending = false;
        send();
      });
  };
  processor.onaudioprocess = (event) => {
    if (stopped) return;
    if (track.readyState === 'ended') return stop();
    const samples = new Float32Array(event.inputBuffer.getChannelData(0));
    waiting.push(new Uint8Array(samples.buffer));
    while (waiting.length > PAGE_AUDIO_BACKLOG) waiting.shift();
    send();
  };
  const stop = (): void => {
    if (stopped) return;
    stopped = true;
    processor.onaudioprocess = null;
    for (const node of [keepAlive, input, processor, silent]) {
      try {
        if (node instanceof AudioScheduledSourceNode) node.stop();
        node.disconnect();
      } catch {
        // already stopped
      }
    }
    void context.close().catch(() => undefined);
  };
  return { sampleRate: context.sampleRate, stop };
}

export const pageMediaPumps: MediaPumps = { video: pumpVideo, audio: pumpAudio };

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
  /** A live track of a received sound, fed by `take` (which hands over the samples since its last call). */
  voice?(take: (run: (samples: Float32Array) => void) => Promise<void>): VoiceTap | null;
}

/** Base64 text of little-endian 32-bit floats, as samples. */
export function floatsOf(text: string): Float32Array {
  const binary = atob(text);
  const out = new Float32Array(Math.floor(binary.length / 4));
  const view = new DataView(new ArrayBuffer(4));
  for (let i = 0; i < out.length; i++) {
    for (let k = 0; k < 4; k++) view.setUint8(k, binary.charCodeAt(i * 4 + k));
    out[i] = view.getFloat32(0, true);
  }
  return out;
}

/** How often a recording takes the received sound, and how much it keeps waiting (newest kept). */
const VOICE_TAKE_MS = 40;
const VOICE_MAX_QUEUED = 48000;

/**
 * A received sound as a live track for a recording: its samples are taken from the shell every
 * 40 ms and played, in order, into a stream destination (silence while none are waiting).
 */
function voiceTrack(take: (run: (samples: Float32Array) => void) => Promise<void>): VoiceTap | null {
  const Ctx = (globalThis as { AudioContext?: typeof AudioContext }).AudioContext;
  if (!Ctx) return null;
  const context = new Ctx({ sampleRate: 48000 });
  const out = context.createMediaStreamDestination();
  const player = context.createScriptProcessor(1024, 1, 1);
  const keepAlive = context.createBufferSource();
  keepAlive.buffer = context.createBuffer(1, 1, context.sampleRate);
  keepAlive.loop = true;
  keepAlive.connect(player);
  player.connect(out);
  keepAlive.start();
  void context.resume().catch(() => undefined);
  let queued: Float32Array[] = [];
  let size = 0;
  let offset = 0;
  player.onaudioprocess = (event) => {
    const target = event.outputBuffer.getChannelData(0);
    let at = 0;
    while (at < target.length && queued.length > 0) {
      const head = queued[0]!;
      const n = Math.min(target.length - at, head.length - offset);
      target.set(head.subarray(offset, offset + n), at);
      at += n;
      offset += n;
      if (offset === head.length) {
        queued.shift();
        size -= head.length;
        offset = 0;
      }
    }
    target.fill(0, at);
  };
  let busy = false;
  const timer = setInterval(() => {
    if (busy) return;
    busy = true;
    void take((samples) => {
      queued.push(samples);
      size += samples.length;
      while (size > VOICE_MAX_QUEUED && queued.length > 1) {
        size -= queued.shift()!.length;
        offset = 0;
      }
    })
      .catch(() => undefined)
      .finally(() => {
        busy = false;
      });
  }, VOICE_TAKE_MS);
  const track = out.stream.getAudioTracks()[0];
  if (!track) {
    clearInterval(timer);
    void context.close().catch(() => undefined);
    return null;
  }
  return {
    track,
    stop: () => {
      clearInterval(timer);
      player.onaudioprocess = null;
      queued = [];
      track.stop();
      void context.close().catch(() => undefined);
    },
  };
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
    private readonly takeVoice: (trackId: string, run: (samples: Float32Array) => void) => Promise<void> = async () => undefined,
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
          setVoiceTap(track, () => this.maker.voice?.((run) => this.takeVoice(track.id, run)) ?? null);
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
    this.receiver = new NativeReceiver(
      kind,
      owner.remoteTracks,
      (trackId, enabled) => {
        void owner.command('rtc-set-playback', { trackId, enabled }).catch(() => {});
      },
      async (trackId, run) => {
        const taken = await owner.command<{ rate: number; samples: string }>('rtc-take-voice', { trackId });
        if (taken?.samples) run(floatsOf(taken.samples));
      },
    );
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
  /** The pump of each transceiver that sends a page track, by index. */
  private readonly pumping = new Map<number, MediaPump>();

  constructor(
    config: RTCConfiguration = {},
    private readonly bridge: NativeRtcBridge = shellBridge,
    readonly remoteTracks: RemoteTrackMaker = browserRemoteTracks,
    private readonly pumps: MediaPumps = pageMediaPumps,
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
    for (const pump of this.pumping.values()) pump.stop();
    this.pumping.clear();
    this.id.then((id) => this.bridge.invoke('rtc-close', { id })).catch(() => {});
  }

  /**
   * Puts the source standing for `track` on a transceiver (or takes it off). A page track's media
   * is pushed to the shell from then on, until the track is replaced or the connection closes.
   */
  async putTrack(index: number, track: MediaStreamTrack | null): Promise<void> {
    this.pumping.get(index)?.stop();
    this.pumping.delete(index);
    if (!track) {
      await this.command('rtc-set-track', { index });
      return;
    }
    const source = nativeSourceFor(track);
    if (source.source !== 'page') {
      await this.command('rtc-set-track', { index, ...source });
      return;
    }
    const id = await this.id;
    const push = this.bridge.push;
    if (!push) throw new DOMException('This shell cannot carry a page track.', 'NotSupportedError');
    const send = (bytes: Uint8Array) => (this.closed ? Promise.resolve() : push('rtc-push-media', bytes, { 'x-rtc-id': id, 'x-rtc-index': String(index) }));
    const pump = track.kind === 'audio' ? this.pumps.audio(track, send) : this.pumps.video(track, send);
    try {
      await this.command('rtc-set-track', { index, ...source, ...(pump.sampleRate ? { sampleRate: pump.sampleRate } : {}) });
    } catch (error) {
      pump.stop();
      throw error;
    }
    if (this.closed) pump.stop();
    else this.pumping.set(index, pump);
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
  voice: voiceTrack,
};

/** Puts the native objects in place of the standard ones, inside the shell and only where the web view has none. */
export function installNativeRtc(target: Record<string, unknown> = globalThis as unknown as Record<string, unknown>): boolean {
  if (!isDesktopShell() || typeof target.RTCPeerConnection === 'function') return false;
  target.RTCPeerConnection = NativeRTCPeerConnection;
  target.RTCSessionDescription = NativeRTCSessionDescription;
  target.RTCIceCandidate = NativeRTCIceCandidate;
  return true;
}
