import { humanizeError } from '../../app/api';
import { getPrivacySettingsHint, isDesktopShell } from '../../app/bridge';
import { createScreenFrameStream, type ScreenFrameStream } from '../../app/bridge';
import { toast } from '@zentrova-one/ui';
import { getSfuToken } from '../api';
import { stopNativeSourceOf } from '../media/native_sources';
import { groupCandidates, type LocalCandidate } from './candidate_batch';
import {
  ACTIVE_SPEAKER_PERIOD_MS,
  ICE_BATCH_DELAY_MS,
  ICE_RESTART_DELAY_MS,
  ICE_SERVERS,
  OFFER_STALE_MS,
  OFFER_WATCHDOG_PERIOD_MS,
  PEER_CONNECTION_SETTINGS,
  reconnectDelay,
  REMOTE_OFFER_RETRY_MS,
  REMOTE_OFFER_TRIES,
  SFU_MAX_RECONNECT_ATTEMPTS,
  SFU_TEXT,
  SFU_URL,
  SSL_ROLE_REJOIN_DELAY_MS,
  STALE_OFFERS_BEFORE_RECONNECT,
  STATS_PERIOD_MS,
} from './constants';
import { activeSpeaker, layerFor, type LayerRid } from './layers';
import {
  dedupeParticipants,
  isSelf,
  ownerOf,
  participantFromWire,
  participantOfStream,
  participantOfTrack,
  type RemoteStreamEntry,
  type RoomParticipant,
  type WireParticipant,
} from './participants';
import { readQuality, type CallQualityStats, type StatsReport } from './quality_stats';
import { applySenderParameters, CAMERA_CONSTRAINTS, MEDIA_TEXT, SIMULCAST_LAYERS } from './sender_parameters';
import { sfuDebug } from './sfu_debug_log';

/** The media choices of a call join, made by the prejoin screens. */
export interface CallMediaOptions {
  stream?: MediaStream | null;
  audioEnabled?: boolean;
  videoEnabled?: boolean;
  audioInputId?: string;
  audioInputLabel?: string;
  videoInputId?: string;
  videoInputLabel?: string;
  audioOutputId?: string;
}

export interface SfuState {
  localStream: MediaStream | null;
  screenStream: MediaStream | null;
  remoteStreams: RemoteStreamEntry[];
  participants: RoomParticipant[];
  myParticipantId: string | null;
  connected: boolean;
  localAudioEnabled: boolean;
  localVideoEnabled: boolean;
  screenShareEnabled: boolean;
  error: string | null;
  screenShareError: string | null;
  qualityStats: CallQualityStats | null;
  activeSpeakerId: string | null;
}

export interface RoomEvent {
  from: string;
  displayName: string;
  userId?: string;
  data: Record<string, unknown> & { kind?: string };
}

/** The socket the client speaks to the relay through (a WebSocket). */
export interface SfuSocket {
  send(text: string): void;
  close(): void;
  onopen: ((event: unknown) => void) | null;
  onmessage: ((event: { data: unknown }) => void) | null;
  onerror: ((event: unknown) => void) | null;
  onclose: ((event: { code?: number; reason?: string; wasClean?: boolean }) => void) | null;
}

/** What the client takes from the page; tests hand in stand-ins. */
export interface SfuEnvironment {
  createSocket(url: string): SfuSocket;
  createPeerConnection(config: RTCConfiguration): RTCPeerConnection;
  getTicket(roomId: string): Promise<string>;
  getUserMedia?: (constraints: MediaStreamConstraints) => Promise<MediaStream>;
  getDisplayMedia?: (constraints: DisplayMediaStreamOptions) => Promise<MediaStream>;
  makeStream(tracks?: MediaStreamTrack[]): MediaStream;
  inShell(): boolean;
  /** The native camera or microphone source that made a track, stopped when the call stops its media. */
  stopNativeSourceOf?(track: MediaStreamTrack): void;
  onOnline?(run: () => void): () => void;
  toastError(text: string): void;
}

function pageEnvironment(): SfuEnvironment {
  const media = typeof navigator !== 'undefined' ? navigator.mediaDevices : undefined;
  return {
    createSocket: (url) => new WebSocket(url) as unknown as SfuSocket,
    createPeerConnection: (config) => new RTCPeerConnection(config),
    getTicket: async (roomId) => (await getSfuToken(roomId)).token,
    getUserMedia: media?.getUserMedia && window.isSecureContext ? (c) => media.getUserMedia(c) : undefined,
    getDisplayMedia: media?.getDisplayMedia ? (c) => media.getDisplayMedia(c) : undefined,
    makeStream: (tracks) => new MediaStream(tracks ?? []),
    inShell: isDesktopShell,
    stopNativeSourceOf,
    onOnline: (run) => {
      window.addEventListener('online', run);
      return () => window.removeEventListener('online', run);
    },
    toastError: (text) => toast.error(text),
  };
}

type Listener = () => void;

interface JoinParams {
  roomId: string;
  displayName: string;
  options: CallMediaOptions;
  userId: string | null;
  sfuToken?: SfuTicketSource;
}

/** The relay ticket of a join: a fixed token, or a source asked at every join and reconnect (a guest renews theirs). */
export type SfuTicketSource = string | (() => Promise<string>);

type Source = 'microphone' | 'camera' | 'screen' | 'screen_audio';

const INITIAL: SfuState = {
  localStream: null,
  screenStream: null,
  remoteStreams: [],
  participants: [],
  myParticipantId: null,
  connected: false,
  localAudioEnabled: false,
  localVideoEnabled: false,
  screenShareEnabled: false,
  error: null,
  screenShareError: null,
  qualityStats: null,
  activeSpeakerId: null,
};

/** How long a join inside the shell waits for the web view's answer for a device of its own. */
export const WEB_VIEW_ASK_MS = 4000;

/** Clients in a call now; a held call keeps its client while another is active. */
const clientsInCalls = new Set<SfuClient>();

const live = (track: MediaStreamTrack | null | undefined): track is MediaStreamTrack => !!track && track.readyState !== 'ended';

/**
 * The connection to the media relay for one call: a WebSocket of JSON
 * signalling and one peer connection of media. The call screens drive it and
 * render its state (`getState`, `subscribe`).
 */
export class SfuClient {
  private state: SfuState = { ...INITIAL };
  private listeners = new Set<Listener>();
  private roomListeners = new Set<(event: RoomEvent) => void>();
  private terminatedListeners = new Set<() => void>();
  private env: SfuEnvironment;

  private socket: SfuSocket | null = null;
  private pc: RTCPeerConnection | null = null;
  private displayStream: MediaStream | null = null;
  private senders: { audio: RTCRtpSender | null; video: RTCRtpSender | null; screen: RTCRtpSender | null; screenAudio: RTCRtpSender | null } = {
    audio: null,
    video: null,
    screen: null,
    screenAudio: null,
  };
  private screenTransceivers: RTCRtpTransceiver[] = [];
  private screenMode: 'browser' | 'native' | null = null;
  private nativeScreen: ScreenFrameStream | null = null;
  private ownedTracks = new Set<MediaStreamTrack>();
  private heldTracks = new Map<RTCRtpSender, MediaStreamTrack>();
  private screenToggleRunning = false;

  private pendingRemoteCandidates: RTCIceCandidateInit[] = [];
  private candidateQueue: LocalCandidate[] = [];
  private candidateTimer: ReturnType<typeof setTimeout> | null = null;
  private recvonlyMids = new Set<string>();
  private trackOwners = new Map<string, string>();
  private sentLayers = new Map<string, LayerRid>();
  private chain: Promise<void> = Promise.resolve();
  private renegotiate = false;
  private offerSentAt: number | null = null;
  private staleOffers = 0;
  private latestRemoteOffer: string | null = null;
  private firstNegotiationDone = false;

  private leftByChoice = false;
  private held = false;
  private relayFallbackTried = false;
  private roomStateReceived = false;
  private reconnectAttempts = 0;
  private reconnectTimer: ReturnType<typeof setTimeout> | null = null;
  private reconnectRun: (() => void) | null = null;
  private params: JoinParams | null = null;
  private watchdog: ReturnType<typeof setInterval> | null = null;
  private statsTimer: ReturnType<typeof setInterval> | null = null;
  private speakerTimer: ReturnType<typeof setInterval> | null = null;
  private iceRestartTimer: ReturnType<typeof setTimeout> | null = null;
  private previousStats = new Map<string, StatsReport>();
  private offOnline: (() => void) | null = null;

  constructor(env: Partial<SfuEnvironment> = {}) {
    this.env = { ...pageEnvironment(), ...env };
    this.offOnline = this.env.onOnline?.(() => this.runPendingReconnect()) ?? null;
  }

  // ---- observable state -------------------------------------------------

  getState = (): SfuState => this.state;

  subscribe = (listener: Listener): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(patch: Partial<SfuState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of [...this.listeners]) listener();
  }

  onRoomEvent(handler: (event: RoomEvent) => void): () => void {
    this.roomListeners.add(handler);
    return () => this.roomListeners.delete(handler);
  }

  onTerminated(handler: () => void): () => void {
    this.terminatedListeners.add(handler);
    return () => this.terminatedListeners.delete(handler);
  }

  /** Stops listening to the page (the client is not used again). */
  dispose(): void {
    this.offOnline?.();
    this.offOnline = null;
  }

  // ---- join and leave -----------------------------------------------------

  async join(roomId: string, displayName: string, options: CallMediaOptions, userId: string | null, sfuToken?: SfuTicketSource, reconnecting = false): Promise<void> {
    sfuDebug('join', { roomId, reconnecting, userId });
    const kept = reconnecting ? this.state.localStream : null;
    // A reconnect keeps the member's microphone and camera as they were, not as they were at the first join.
    if (reconnecting && this.params) {
      options = { ...options, audioEnabled: this.state.localAudioEnabled, videoEnabled: this.state.localVideoEnabled };
    }
    const keptOwned = reconnecting ? new Set(this.ownedTracks) : new Set<MediaStreamTrack>();
    this.leave(!reconnecting);
    if (reconnecting) keptOwned.forEach((t) => this.ownedTracks.add(t));
    this.set({ error: null });
    this.leftByChoice = false;
    this.clearReconnect();
    this.relayFallbackTried = false;
    this.params = { roomId, displayName, options, userId, sfuToken };
    clientsInCalls.add(this);

    await this.prepareLocalMedia(options, kept);
    sfuDebug('media-ready', { tracks: this.state.localStream?.getTracks().map((t) => `${t.kind} ${t.readyState}`) ?? [] });

    let ticket: string;
    try {
      ticket = typeof sfuToken === 'function' ? await sfuToken() : (sfuToken ?? (await this.env.getTicket(roomId)));
      sfuDebug('ticket', { roomId });
    } catch (error) {
      this.leave(true);
      this.set({ error: humanizeError(error, SFU_TEXT.joinFailed) });
      throw error;
    }

    let pc: RTCPeerConnection;
    try {
      pc = this.env.createPeerConnection({ ...PEER_CONNECTION_SETTINGS, iceServers: ICE_SERVERS });
    } catch (error) {
      const context = `secureContext=${String(globalThis.isSecureContext)} origin=${globalThis.location?.origin ?? ''} shell=${String(this.env.inShell())}`;
      console.warn('RTCPeerConnection with ice servers failed:', error, context);
      try {
        pc = this.env.createPeerConnection({ ...PEER_CONNECTION_SETTINGS });
      } catch (fallbackError) {
        this.leave(true);
        this.set({ error: SFU_TEXT.connectFailed });
        throw new Error(`${fallbackError instanceof Error ? fallbackError.message : String(fallbackError)} (fallback RTCPeerConnection) ${context}`);
      }
    }
    this.pc = pc;
    this.recvonlyMids.clear();
    this.attachPeerConnection(pc);
    this.startTimers(pc);

    let socket: SfuSocket;
    try {
      socket = this.env.createSocket(SFU_URL);
    } catch (error) {
      console.error('SFU socket failed', error);
      this.leave(true);
      this.set({ error: SFU_TEXT.connectFailed });
      throw error;
    }
    this.socket = socket;
    sfuDebug('ws-created', { roomId });
    socket.onopen = () => {
      if (this.socket !== socket) return;
      sfuDebug('ws-open', { roomId });
      this.send({ type: 'join', room_id: roomId, display_name: displayName, user_id: userId, token: ticket });
    };
    socket.onmessage = (event) => {
      if (this.socket === socket) this.onMessage(event.data);
    };
    socket.onerror = () => {
      if (this.socket !== socket) return;
      sfuDebug('ws-error');
      this.set({ error: SFU_TEXT.socketLost, connected: false });
      this.closePeerConnection();
      this.scheduleReconnect('ws-error');
    };
    socket.onclose = (event) => {
      if (this.socket !== socket) return;
      sfuDebug('ws-close', { code: event?.code, reason: event?.reason, wasClean: event?.wasClean });
      this.set({ connected: false });
      this.closePeerConnection();
      this.scheduleReconnect('ws-close');
    };
  }

  leave(stopMedia = true): void {
    sfuDebug('leave', { stopMedia, intentional: this.leftByChoice });
    this.leftByChoice = true;
    this.held = false;
    this.heldTracks.clear();
    this.clearReconnect();
    try {
      this.stopScreenShareNow(false);
    } catch (error) {
      console.error('Screen share teardown failed during leave', error);
    }
    this.closePeerConnection();
    this.senders = { audio: null, video: null, screen: null, screenAudio: null };
    const socket = this.socket;
    this.socket = null;
    socket?.close();
    if (stopMedia) {
      clientsInCalls.delete(this);
      // Another call (one on hold) may share a track or the native source behind it: those stay live for it.
      const shared = new Set([...clientsInCalls].flatMap((other) => other.mediaTracks()));
      const tracks = new Set<MediaStreamTrack>(this.mediaTracks());
      for (const track of tracks) {
        if (shared.has(track)) continue;
        track.stop();
        this.env.stopNativeSourceOf?.(track);
      }
      this.ownedTracks.clear();
    }
    this.displayStream = null;
    this.trackOwners.clear();
    this.sentLayers.clear();
    this.offerSentAt = null;
    this.staleOffers = 0;
    this.latestRemoteOffer = null;
    this.renegotiate = false;
    this.firstNegotiationDone = false;
    this.pendingRemoteCandidates = [];
    this.candidateQueue = [];
    if (this.candidateTimer) clearTimeout(this.candidateTimer);
    this.candidateTimer = null;
    this.roomStateReceived = false;
    this.set({ ...INITIAL, qualityStats: null });
  }

  /** Every track this call holds: owned, offered and shown. */
  private mediaTracks(): MediaStreamTrack[] {
    return [...this.ownedTracks, ...(this.state.localStream?.getTracks() ?? []), ...(this.displayStream?.getTracks() ?? [])];
  }

  // ---- peer connection ----------------------------------------------------

  private attachPeerConnection(pc: RTCPeerConnection): void {
    pc.onconnectionstatechange = () => {
      if (this.pc !== pc) return;
      const state = pc.connectionState;
      sfuDebug('pc-connectionstate', { state, ice: pc.iceConnectionState, signaling: pc.signalingState });
      this.set({ connected: state === 'connected' });
      if (state === 'connected') {
        this.reconnectAttempts = 0;
        this.set({ error: null });
      } else if (state === 'failed') {
        sfuDebug('pc-failed');
        const turn = ICE_SERVERS.some((server) => [server.urls].flat().some((url) => url.startsWith('turn')));
        if (!this.relayFallbackTried && turn) {
          this.relayFallbackTried = true;
          try {
            pc.setConfiguration({ ...PEER_CONNECTION_SETTINGS, iceServers: ICE_SERVERS, iceTransportPolicy: 'relay' });
            pc.restartIce();
          } catch (error) {
            console.warn('ICE relay fallback failed:', error);
          }
        } else {
          this.set({ error: SFU_TEXT.connectionFailed });
          this.socket?.close();
        }
      }
    };
    pc.oniceconnectionstatechange = () => {
      if (this.pc !== pc) return;
      if (pc.iceConnectionState === 'disconnected') {
        if (this.iceRestartTimer) return;
        this.iceRestartTimer = setTimeout(() => {
          this.iceRestartTimer = null;
          if (this.pc !== pc) return;
          if (pc.iceConnectionState === 'disconnected' || pc.iceConnectionState === 'failed') {
            try {
              pc.restartIce();
            } catch (error) {
              console.warn('ICE restart failed:', error);
            }
          }
        }, ICE_RESTART_DELAY_MS);
      } else if (this.iceRestartTimer) {
        clearTimeout(this.iceRestartTimer);
        this.iceRestartTimer = null;
      }
    };
    pc.onnegotiationneeded = () => {
      if (this.pc !== pc) return;
      if (pc.signalingState === 'stable') this.makeOffer();
      else this.renegotiate = true;
    };
    pc.onicecandidate = (event) => {
      if (this.pc !== pc) return;
      if (!event.candidate) {
        this.flushCandidates();
        return;
      }
      this.candidateQueue.push({ candidate: event.candidate.candidate, sdpMid: event.candidate.sdpMid, sdpMLineIndex: event.candidate.sdpMLineIndex });
      if (!this.candidateTimer) this.candidateTimer = setTimeout(() => this.flushCandidates(), ICE_BATCH_DELAY_MS);
    };
    pc.ontrack = (event) => {
      if (this.pc !== pc) return;
      this.onRemoteTrack(event.track, event.streams);
    };
  }

  private closePeerConnection(): void {
    const pc = this.pc;
    this.pc = null;
    if (this.watchdog) clearInterval(this.watchdog);
    if (this.statsTimer) clearInterval(this.statsTimer);
    if (this.speakerTimer) clearInterval(this.speakerTimer);
    if (this.iceRestartTimer) clearTimeout(this.iceRestartTimer);
    this.watchdog = this.statsTimer = this.speakerTimer = null;
    this.iceRestartTimer = null;
    this.previousStats.clear();
    try {
      pc?.close();
    } catch {
      // already closed
    }
  }

  private flushCandidates(): void {
    if (this.candidateTimer) clearTimeout(this.candidateTimer);
    this.candidateTimer = null;
    const queue = this.candidateQueue;
    this.candidateQueue = [];
    for (const message of groupCandidates(queue)) this.send({ ...message });
  }

  private onRemoteTrack(track: MediaStreamTrack, streams: readonly MediaStream[]): void {
    if (this.held) track.enabled = false;
    const first = streams[0] ?? null;
    const participantId = participantOfTrack(track.id, first?.id ?? null, this.state.participants);
    this.trackOwners.set(track.id, participantId);
    const rerender = () => this.set({ remoteStreams: [...this.state.remoteStreams] });
    track.addEventListener?.('mute', rerender);
    track.addEventListener?.('unmute', rerender);
    track.addEventListener?.('ended', rerender);
    const entries = this.state.remoteStreams;
    const existing = entries.find((e) => e.participantId === participantId);
    if (existing) {
      for (const other of existing.stream.getTracks()) if (other.id === track.id && other !== track) existing.stream.removeTrack(other);
      if (!existing.stream.getTracks().includes(track)) existing.stream.addTrack(track);
      this.set({ remoteStreams: [...entries] });
    } else {
      this.set({ remoteStreams: [...entries, { participantId, stream: first ?? this.env.makeStream([track]) }] });
    }
  }

  // ---- signalling -----------------------------------------------------------

  private send(message: Record<string, unknown>): void {
    try {
      this.socket?.send(JSON.stringify(message));
    } catch {
      // a socket that is closing drops what is sent; its close starts a reconnect
    }
  }

  private onChain(operation: () => Promise<void>): void {
    this.chain = this.chain.then(operation).catch((error: unknown) => console.error('SFU signaling op failed', error));
  }

  private makeOffer(): void {
    const pc = this.pc;
    if (!pc) return;
    this.onChain(async () => {
      if (this.pc !== pc) return;
      if (pc.signalingState !== 'stable') {
        this.renegotiate = true;
        return;
      }
      this.applyCodecPreference(pc);
      let offer: RTCSessionDescriptionInit;
      try {
        offer = await pc.createOffer();
        await pc.setLocalDescription(offer);
      } catch (error) {
        // The change would never reach the relay, and nothing else offers it again: start afresh.
        console.error('SFU local offer failed:', error);
        sfuDebug('makeOffer-failed', { message: error instanceof Error ? error.message : String(error), signalingState: pc.signalingState });
        this.scheduleReconnect('make-offer');
        return;
      }
      this.send({ type: 'offer', target: 'sfu', sdp: pc.localDescription?.sdp ?? offer.sdp });
      this.offerSentAt = Date.now();
    });
  }

  private afterNegotiation(pc: RTCPeerConnection): void {
    if (this.renegotiate && pc.signalingState === 'stable') {
      this.renegotiate = false;
      this.makeOffer();
    }
  }

  private onRelayOffer(sdp: string): void {
    this.latestRemoteOffer = sdp;
    const pc = this.pc;
    if (!pc) return;
    const attempt = (tries: number) =>
      this.onChain(async () => {
        if (this.pc !== pc || this.latestRemoteOffer !== sdp) return;
        let stage = 'receive offer';
        try {
          if (pc.signalingState === 'have-local-offer') {
            stage = 'rollback local offer';
            this.renegotiate = true;
            try {
              await pc.setLocalDescription({ type: 'rollback' });
            } catch (error) {
              console.warn('SFU offer rollback failed:', error);
            }
            if (pc.signalingState === 'have-local-offer') {
              if (tries < REMOTE_OFFER_TRIES) setTimeout(() => attempt(tries + 1), REMOTE_OFFER_RETRY_MS);
              else this.scheduleReconnect('sfu-offer-stuck-have-local-offer');
              return;
            }
          }
          stage = 'set remote offer';
          await pc.setRemoteDescription({ type: 'offer', sdp });
          await this.addPendingCandidates(pc);
          this.recvonlyMids = recvonlyMidsOf(sdp);
          this.applyCodecPreference(pc);
          if (!this.firstNegotiationDone && !this.held) {
            this.firstNegotiationDone = true;
            // Only tracks the member has on: a muted microphone or a camera turned off stays unpublished.
            for (const track of this.state.localStream?.getTracks() ?? []) {
              if (!track.enabled || track.readyState === 'ended') continue;
              const kind = track.kind as 'audio' | 'video';
              stage = `replace ${kind} track`;
              const slot = this.freeSlot(pc, kind);
              if (!slot) continue;
              slot.direction = 'sendonly';
              await slot.sender.replaceTrack(track);
              await applySenderParameters(slot.sender, track, false);
              this.send({ type: 'publish', track_id: track.id, source: kind === 'audio' ? 'microphone' : 'camera' });
              if (kind === 'audio') this.senders.audio = slot.sender;
              else if (!this.senders.video) this.senders.video = slot.sender;
              if (kind === 'video') this.renegotiate = true;
            }
          }
          stage = 'create answer';
          const answer = await pc.createAnswer();
          stage = 'set local answer';
          await pc.setLocalDescription(answer);
          this.send({ type: 'answer', target: 'sfu', sdp: pc.localDescription?.sdp ?? answer.sdp });
          if (this.latestRemoteOffer === sdp) this.latestRemoteOffer = null;
          this.sendMediaState();
          this.afterNegotiation(pc);
        } catch (error) {
          console.error(`SFU ${stage} failed (${pc.signalingState}):`, error);
          sfuDebug('applyOffer-failed', { stage, message: error instanceof Error ? error.message : String(error), signalingState: pc.signalingState });
          this.scheduleReconnect(`apply-offer:${stage}`);
        }
      });
    attempt(1);
  }

  private onRelayAnswer(sdp: string): void {
    const pc = this.pc;
    if (!pc) return;
    this.onChain(async () => {
      if (this.pc !== pc) return;
      try {
        await pc.setRemoteDescription({ type: 'answer', sdp });
        this.offerSentAt = null;
        await this.addPendingCandidates(pc);
      } catch (error) {
        const message = error instanceof Error ? error.message : String(error);
        console.error('Failed to apply SFU answer', error);
        sfuDebug('applyAnswer-failed', { message, signalingState: pc.signalingState });
        if (message.includes('SSL role') || message.includes('DTLS')) {
          console.warn('SSL role error in answer, attempting reconnection');
          sfuDebug('ssl-role-rejoin');
          const params = this.params;
          const kept = this.state.localStream;
          const audio = this.state.localAudioEnabled;
          const video = this.state.localVideoEnabled;
          // The rejoin reuses the member's stream: leave without stopping it, or the call comes back without media.
          this.leave(false);
          if (params) {
            setTimeout(() => {
              this.set({ localStream: kept, localAudioEnabled: audio, localVideoEnabled: video });
              void this.join(params.roomId, params.displayName, params.options, params.userId, params.sfuToken, true).catch(() => undefined);
            }, SSL_ROLE_REJOIN_DELAY_MS);
          }
        }
      }
      this.afterNegotiation(pc);
    });
  }

  private async addPendingCandidates(pc: RTCPeerConnection): Promise<void> {
    const pending = this.pendingRemoteCandidates;
    this.pendingRemoteCandidates = [];
    for (const candidate of pending) {
      try {
        await pc.addIceCandidate(candidate);
      } catch (error) {
        console.warn('Failed to add queued ICE candidate', error);
      }
    }
  }

  private onRemoteCandidate(candidate: RTCIceCandidateInit): void {
    const pc = this.pc;
    if (!pc) return;
    if (pc.remoteDescription) {
      pc.addIceCandidate(candidate).catch((error: unknown) => console.warn('Failed to add ICE candidate', error));
    } else {
      this.pendingRemoteCandidates.push(candidate);
    }
  }

  private applyCodecPreference(pc: RTCPeerConnection): void {
    const mac = typeof navigator !== 'undefined' && /Mac|iPhone|iPad|iPod/.test(navigator.userAgent);
    if (!this.env.inShell() && !mac) return;
    try {
      const codecs = RTCRtpReceiver.getCapabilities?.('video')?.codecs ?? [];
      const ordered = [...codecs.filter((c) => c.mimeType.toLowerCase() === 'video/h264'), ...codecs.filter((c) => c.mimeType.toLowerCase() !== 'video/h264')];
      for (const transceiver of pc.getTransceivers()) {
        if (transceiver.receiver.track?.kind === 'video') transceiver.setCodecPreferences?.(ordered);
      }
    } catch {
      // a web view without codec preferences keeps its own order
    }
  }

  private freeSlot(pc: RTCPeerConnection, kind: 'audio' | 'video'): RTCRtpTransceiver | null {
    return (
      pc
        .getTransceivers()
        .find((t) => t.mid !== null && this.recvonlyMids.has(t.mid) && t.currentDirection !== 'stopped' && t.receiver.track?.kind === kind && !t.sender.track) ?? null
    );
  }

  // ---- timers ---------------------------------------------------------------

  private startTimers(pc: RTCPeerConnection): void {
    this.watchdog = setInterval(() => {
      if (this.pc !== pc) return;
      if (pc.signalingState !== 'have-local-offer') {
        this.offerSentAt = null;
        this.staleOffers = 0;
        return;
      }
      if (this.offerSentAt === null || Date.now() - this.offerSentAt < OFFER_STALE_MS) return;
      sfuDebug('offer-watchdog-rollback', { signalingState: pc.signalingState });
      this.staleOffers += 1;
      if (this.staleOffers >= STALE_OFFERS_BEFORE_RECONNECT) {
        this.staleOffers = 0;
        sfuDebug('offer-watchdog-reconnect');
        this.scheduleReconnect('offer-unanswered');
        return;
      }
      this.offerSentAt = Date.now();
      this.onChain(async () => {
        if (this.pc !== pc || pc.signalingState !== 'have-local-offer') return;
        await pc.setLocalDescription({ type: 'rollback' }).catch(() => undefined);
        if ((pc.signalingState as RTCSignalingState) === 'stable') this.makeOffer();
        else this.renegotiate = true;
      });
    }, OFFER_WATCHDOG_PERIOD_MS);
    this.speakerTimer = setInterval(() => {
      if (this.pc === pc && this.state.connected) this.chooseLayers(pc);
    }, ACTIVE_SPEAKER_PERIOD_MS);
    this.statsTimer = setInterval(() => {
      if (this.pc === pc && this.state.connected) void this.readStats(pc);
    }, STATS_PERIOD_MS);
  }

  private chooseLayers(pc: RTCPeerConnection): void {
    const levels: { participantId: string; level: number }[] = [];
    const videos: MediaStreamTrack[] = [];
    for (const receiver of pc.getReceivers()) {
      const track = receiver.track;
      if (!track) continue;
      const owner = this.trackOwners.get(track.id);
      if (track.kind === 'audio' && owner) {
        for (const source of receiver.getSynchronizationSources?.() ?? []) levels.push({ participantId: owner, level: source.audioLevel ?? 0 });
      } else if (track.kind === 'video') videos.push(track);
    }
    const speaker = activeSpeaker(levels);
    if (speaker !== this.state.activeSpeakerId) this.set({ activeSpeakerId: speaker });
    const present = new Set(this.state.participants.map((p) => p.id));
    const others = this.state.participants.length;
    for (const track of videos) {
      const owner = this.trackOwners.get(track.id);
      if (!owner || !present.has(ownerOf(owner))) continue;
      const rid = layerFor(owner, speaker, others);
      if (this.sentLayers.get(track.id) === rid) continue;
      this.sentLayers.set(track.id, rid);
      this.send({ type: 'layer', track_id: track.id, rid });
    }
  }

  private async readStats(pc: RTCPeerConnection): Promise<void> {
    try {
      const report = await pc.getStats();
      const reports = [...(report as unknown as Map<string, StatsReport>).values()];
      const quality = readQuality(reports, this.previousStats, Date.now());
      this.previousStats = new Map(reports.map((r) => [r.id, r]));
      if (this.pc === pc) this.set({ qualityStats: quality });
    } catch {
      // figures are skipped for this period
    }
  }

  // ---- relay messages ---------------------------------------------------------

  private onMessage(raw: unknown): void {
    let message: Record<string, unknown>;
    try {
      message = JSON.parse(String(raw)) as Record<string, unknown>;
      if (!message || typeof message !== 'object') throw new Error('not an object');
    } catch {
      console.warn('Invalid SFU message', raw);
      return;
    }
    const self = { participantId: this.state.myParticipantId, userId: this.params?.userId ?? null };
    switch (message.type) {
      case 'connected':
        if (typeof message.participant_id === 'string') this.set({ myParticipantId: message.participant_id });
        break;
      case 'room_state': {
        this.roomStateReceived = true;
        const list = Array.isArray(message.participants) ? (message.participants as WireParticipant[]) : [];
        const participants = dedupeParticipants(
          list.map(participantFromWire).filter((p): p is RoomParticipant => !!p && !isSelf(p, self)),
        );
        const ids = new Set(participants.map((p) => p.id));
        const remoteStreams = this.state.remoteStreams
          .map((e) => ({ ...e, participantId: participantOfStream(e.stream, participants) }))
          .filter((e) => ids.has(ownerOf(e.participantId)));
        this.set({ participants, remoteStreams });
        break;
      }
      case 'participant_joined': {
        const p = participantFromWire(message as WireParticipant);
        if (!p || isSelf(p, self)) break;
        this.set({ participants: dedupeParticipants([...this.state.participants.filter((q) => q.id !== p.id), p]) });
        break;
      }
      case 'participant_left': {
        const id = typeof message.participant_id === 'string' ? message.participant_id : null;
        if (!id) break;
        this.set({
          participants: this.state.participants.filter((p) => p.id !== id),
          remoteStreams: this.state.remoteStreams.filter(
            (e) => e.participantId !== id && e.participantId !== `screen-${id}` && !e.stream.getTracks().some((t) => t.id.startsWith(`${id}::`)),
          ),
        });
        break;
      }
      case 'offer':
        if (typeof message.sdp === 'string') this.onRelayOffer(message.sdp);
        break;
      case 'answer':
        if (typeof message.sdp === 'string') this.onRelayAnswer(message.sdp);
        break;
      case 'ice':
        if (typeof message.candidate === 'string') {
          this.onRemoteCandidate({
            candidate: message.candidate,
            sdpMLineIndex: typeof message.sdp_m_line_index === 'number' ? message.sdp_m_line_index : null,
            sdpMid: typeof message.sdp_mid === 'string' ? message.sdp_mid : null,
          });
        }
        break;
      case 'error': {
        console.error('SFU signaling error:', message.message);
        const error = new Error(typeof message.message === 'string' ? message.message : '');
        if (this.roomStateReceived) this.env.toastError(humanizeError(error, SFU_TEXT.serverProblem));
        else this.set({ error: humanizeError(error, SFU_TEXT.serverProblemRejoin) });
        break;
      }
      case 'disconnect':
        if (this.leftByChoice && !this.socket) break;
        this.leftByChoice = true;
        this.leave(true);
        this.set({ error: SFU_TEXT.ended });
        for (const handler of [...this.terminatedListeners]) handler();
        break;
      case 'room_event': {
        const data = message.data && typeof message.data === 'object' ? (message.data as RoomEvent['data']) : null;
        if (!data) break;
        if (data.kind === 'track_removed' && typeof data.streamId === 'string') {
          const streamId = data.streamId;
          this.set({ remoteStreams: this.state.remoteStreams.filter((e) => e.participantId !== streamId && e.stream.id !== streamId) });
          break;
        }
        const event: RoomEvent = {
          from: typeof message.from === 'string' ? message.from : '',
          displayName: typeof message.display_name === 'string' ? message.display_name : 'Participant',
          ...(typeof message.user_id === 'string' ? { userId: message.user_id } : {}),
          data,
        };
        for (const handler of [...this.roomListeners]) handler(event);
        break;
      }
      default:
        break;
    }
  }

  sendRoomEvent(data: Record<string, unknown> & { kind: string }): void {
    this.send({ type: 'room_event', data });
  }

  // ---- reconnect ---------------------------------------------------------------

  private clearReconnect(): void {
    if (this.reconnectTimer) clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
    this.reconnectRun = null;
  }

  private runPendingReconnect(): void {
    const run = this.reconnectRun;
    if (!run) return;
    this.clearReconnect();
    run();
  }

  private scheduleReconnect(reason: string): void {
    sfuDebug('scheduleReconnect', { reason, attempt: this.reconnectAttempts });
    if (this.leftByChoice || this.reconnectTimer || !this.params) return;
    if (this.reconnectAttempts >= SFU_MAX_RECONNECT_ATTEMPTS) {
      this.leave(true);
      this.set({ error: SFU_TEXT.lost });
      return;
    }
    this.reconnectAttempts += 1;
    const attempt = this.reconnectAttempts;
    this.set({ error: SFU_TEXT.reconnecting(attempt) });
    const params = this.params;
    this.reconnectRun = () => {
      void this.join(params.roomId, params.displayName, params.options, params.userId, params.sfuToken, true).catch(() => this.scheduleReconnect('rejoin-failed'));
    };
    this.reconnectTimer = setTimeout(() => this.runPendingReconnect(), reconnectDelay(attempt));
  }

  /** The number of reconnect attempts since the last connection (tests, diagnostics). */
  get reconnectAttempt(): number {
    return this.reconnectAttempts;
  }

  // ---- local media -------------------------------------------------------------

  private async ask(constraints: MediaStreamConstraints): Promise<MediaStream | null> {
    if (!this.env.getUserMedia) return null;
    return this.env.getUserMedia(constraints);
  }

  /**
   * Asks the shell's web view for a device of its own, the native track staying when it refuses or
   * does not answer within `WEB_VIEW_ASK_MS` (a late answer's tracks are stopped): an ask left
   * pending must not keep the call from the relay.
   */
  private askWebView(constraints: MediaStreamConstraints): Promise<MediaStream | null> {
    sfuDebug('web-view-media', { audio: !!constraints.audio, video: !!constraints.video });
    return new Promise((resolve, reject) => {
      let settled = false;
      const timer = setTimeout(() => {
        settled = true;
        sfuDebug('web-view-media-unanswered', { audio: !!constraints.audio, video: !!constraints.video });
        resolve(null);
      }, WEB_VIEW_ASK_MS);
      this.ask(constraints).then(
        (got) => {
          if (settled) {
            got?.getTracks().forEach((t) => t.stop());
            return;
          }
          settled = true;
          clearTimeout(timer);
          resolve(got);
        },
        (error: unknown) => {
          if (settled) return;
          settled = true;
          clearTimeout(timer);
          reject(error instanceof Error ? error : new Error(String(error)));
        },
      );
    });
  }

  private async prepareLocalMedia(options: CallMediaOptions, kept: MediaStream | null): Promise<void> {
    const wantAudio = options.audioEnabled !== false;
    const wantVideo = options.videoEnabled === true;
    let stream = kept ?? options.stream ?? null;
    const audioConstraint = (id?: string): MediaTrackConstraints => ({
      ...(id ? { deviceId: { exact: id } } : {}),
      echoCancellation: true,
      noiseSuppression: true,
      autoGainControl: true,
    });
    const shell = this.env.inShell();
    // A call joined while another is in progress (answered while that one is held) sends the native
    // tracks it was given, shared with the other call: swapping them would stop them under that
    // call, and the web view is not asked a second time.
    const anotherCall = [...clientsInCalls].some((other) => other !== this);
    if (shell && this.env.getUserMedia && stream && !anotherCall) {
      if (stream.getAudioTracks().length > 0 || wantAudio) {
        try {
          const got = await this.askWebView({ audio: audioConstraint(options.audioInputId) });
          const track = got?.getAudioTracks()[0];
          if (track) {
            const replaced = stream.getAudioTracks();
            for (const old of replaced) {
              old.stop();
              stream.removeTrack(old);
            }
            stream.addTrack(track);
            // Through its source, which then knows it is off: a later call starts it afresh.
            for (const old of replaced) this.env.stopNativeSourceOf?.(old);
          }
        } catch {
          // the native microphone stays
        }
      }
      if (wantVideo && stream.getVideoTracks().length > 0) {
        let track: MediaStreamTrack | undefined;
        try {
          track = (await this.askWebView({ video: { ...CAMERA_CONSTRAINTS, ...(options.videoInputId ? { deviceId: options.videoInputId } : {}) }, audio: false }))?.getVideoTracks()[0];
        } catch {
          track = undefined;
        }
        if (track) {
          for (const old of stream.getVideoTracks()) {
            stream.removeTrack(old);
            old.stop();
            this.env.stopNativeSourceOf?.(old);
          }
          stream.addTrack(track);
        }
      }
    }
    if (!shell && (!stream || stream.getTracks().length === 0) && (wantAudio || wantVideo)) {
      try {
        stream = await this.ask({
          audio: audioConstraint(options.audioInputId),
          video: wantVideo ? { ...CAMERA_CONSTRAINTS, ...(options.videoInputId ? { deviceId: options.videoInputId } : {}) } : false,
        });
      } catch {
        try {
          stream = await this.ask({ audio: audioConstraint(options.audioInputId) });
        } catch (error) {
          this.set({ error: humanizeError(error, MEDIA_TEXT.noDevices) });
          throw error;
        }
      }
    } else if (!shell && stream && wantVideo && stream.getVideoTracks().length === 0) {
      try {
        const camera = (await this.ask({ video: CAMERA_CONSTRAINTS }))?.getVideoTracks()[0];
        if (camera) stream.addTrack(camera);
      } catch (error) {
        this.env.toastError(humanizeError(error, MEDIA_TEXT.noCamera));
      }
    }
    stream = stream ?? this.env.makeStream();
    if (stream.getTracks().length === 0 && (wantAudio || wantVideo)) {
      this.env.toastError(shell ? `${MEDIA_TEXT.joinedWithoutShell}${getPrivacySettingsHint()}.` : MEDIA_TEXT.joinedWithoutBrowser);
    }
    for (const track of stream.getAudioTracks()) track.enabled = wantAudio;
    for (const track of stream.getVideoTracks()) track.enabled = wantVideo;
    this.displayStream = stream;
    for (const track of stream.getTracks()) this.ownedTracks.add(track);
    this.set({
      localStream: stream,
      localAudioEnabled: stream.getAudioTracks()[0]?.enabled ?? false,
      localVideoEnabled: stream.getVideoTracks()[0]?.enabled ?? false,
    });
  }

  private trackState(sender: RTCRtpSender | null): boolean {
    const track = sender?.track;
    return !!track && track.enabled && track.readyState !== 'ended';
  }

  private sendMediaState(): void {
    if (this.held) {
      this.sendRoomEvent({ kind: 'media_state', audioEnabled: false, videoEnabled: false, screenSharing: false });
      return;
    }
    this.sendRoomEvent({
      kind: 'media_state',
      audioEnabled: this.trackState(this.senders.audio),
      videoEnabled: this.trackState(this.senders.video),
      screenSharing: !!this.senders.screen?.track,
    });
  }

  /** Puts a track into a free slot of its kind, else a new send-only transceiver; announces it. */
  private async placeNew(track: MediaStreamTrack, source: Source, stream?: MediaStream, encodings?: RTCRtpEncodingParameters[]): Promise<RTCRtpSender | null> {
    const pc = this.pc;
    if (!pc) return null;
    const kind = track.kind as 'audio' | 'video';
    const slot = source === 'microphone' || source === 'camera' ? this.freeSlot(pc, kind) : null;
    let sender: RTCRtpSender;
    if (slot) {
      slot.direction = 'sendonly';
      await slot.sender.replaceTrack(track);
      sender = slot.sender;
    } else {
      const transceiver = pc.addTransceiver(track, { direction: 'sendonly', ...(stream ? { streams: [stream] } : {}), ...(encodings ? { sendEncodings: encodings } : {}) });
      sender = transceiver.sender;
      if (source === 'screen' || source === 'screen_audio') this.screenTransceivers.push(transceiver);
    }
    await applySenderParameters(sender, track, source === 'screen');
    this.send({ type: 'publish', track_id: track.id, source });
    return sender;
  }

  hasLiveVideoTrack(): boolean {
    return (this.state.localStream?.getVideoTracks() ?? []).some((t) => t.readyState !== 'ended');
  }

  async toggleAudio(): Promise<void> {
    const track = this.displayStream?.getAudioTracks().find(live) ?? null;
    if (track) {
      const sender = this.senders.audio;
      if (sender) {
        if (!sender.track || !sender.track.enabled) {
          track.enabled = true;
          await sender.replaceTrack(track);
          this.set({ localAudioEnabled: true });
        } else {
          await sender.replaceTrack(null);
          this.set({ localAudioEnabled: false });
        }
      } else {
        this.senders.audio = await this.placeNew(track, 'microphone');
        track.enabled = true;
        this.set({ localAudioEnabled: true });
      }
      this.sendMediaState();
      return;
    }
    if (!this.pc || !this.env.getUserMedia) {
      this.env.toastError(this.env.inShell() ? MEDIA_TEXT.micOffShell : MEDIA_TEXT.micNeedsSecure);
      return;
    }
    try {
      const fresh = (await this.ask({ audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true } }))?.getAudioTracks()[0];
      if (!fresh) throw new Error('no microphone');
      this.ownedTracks.add(fresh);
      if (this.senders.audio) {
        await this.senders.audio.replaceTrack(fresh);
        this.send({ type: 'publish', track_id: fresh.id, source: 'microphone' });
        await applySenderParameters(this.senders.audio, fresh, false);
      } else {
        this.senders.audio = await this.placeNew(fresh, 'microphone');
      }
      const video = this.displayStream?.getVideoTracks() ?? [];
      const stream = this.env.makeStream([fresh, ...video]);
      this.displayStream = stream;
      this.set({ localStream: stream, localAudioEnabled: true });
      this.sendMediaState();
    } catch {
      this.env.toastError(this.env.inShell() ? MEDIA_TEXT.micOffShell : MEDIA_TEXT.micNeedsSecure);
    }
  }

  async setAudioPublished(on: boolean): Promise<void> {
    if (this.state.localAudioEnabled !== on) await this.toggleAudio();
  }

  async setVideoPublished(on: boolean): Promise<void> {
    if (this.state.localVideoEnabled !== on) await this.toggleVideo();
  }

  private showCamera(camera: MediaStreamTrack | null): void {
    const audio = this.state.localStream?.getAudioTracks() ?? [];
    const screen = this.state.screenStream?.getVideoTracks() ?? [];
    const tracks = camera ? (screen.length > 0 ? [camera, ...screen, ...audio] : [...audio, camera]) : [...screen, ...audio];
    this.displayStream = this.env.makeStream(tracks);
  }

  async toggleVideo(fallback?: MediaStream | null): Promise<void> {
    const existing = this.state.localStream?.getVideoTracks().find(live) ?? null;
    if (existing) {
      if (this.senders.video?.track === existing && existing.enabled) {
        await this.senders.video.replaceTrack(null);
        this.showCamera(null);
        this.set({ localVideoEnabled: false });
        this.sendMediaState();
        return;
      }
      existing.enabled = true;
      if (this.senders.video) await this.senders.video.replaceTrack(existing);
      else this.senders.video = await this.placeNew(existing, 'camera', undefined, SIMULCAST_LAYERS.map((l) => ({ ...l })));
      this.showCamera(existing);
      this.set({ localVideoEnabled: true });
      this.sendMediaState();
      return;
    }
    let camera: MediaStreamTrack | undefined;
    if (this.env.inShell()) {
      try {
        camera = (await this.ask({ video: CAMERA_CONSTRAINTS, audio: false }))?.getVideoTracks()[0];
      } catch {
        camera = undefined;
      }
      if (!camera) camera = fallback?.getVideoTracks().find(live);
    } else if (this.env.getUserMedia) {
      try {
        camera = (await this.ask({ video: CAMERA_CONSTRAINTS }))?.getVideoTracks()[0];
      } catch (error) {
        this.set({ error: humanizeError(error, MEDIA_TEXT.noCamera) });
        return;
      }
    }
    if (!camera) {
      this.env.toastError(MEDIA_TEXT.cameraNeedsSecure);
      return;
    }
    this.ownedTracks.add(camera);
    camera.enabled = true;
    if (this.senders.video) {
      await this.senders.video.replaceTrack(camera);
      await applySenderParameters(this.senders.video, camera, false);
    } else {
      this.senders.video = await this.placeNew(camera, 'camera', undefined, SIMULCAST_LAYERS.map((l) => ({ ...l })));
    }
    const audio = this.state.localStream?.getAudioTracks() ?? [];
    this.showCamera(camera);
    this.set({ localStream: this.env.makeStream([...audio, camera]), localVideoEnabled: true });
    this.sendMediaState();
  }

  async toggleScreenShare(): Promise<boolean> {
    if (this.screenToggleRunning) return !!this.senders.screen;
    this.screenToggleRunning = true;
    try {
      if (this.state.screenShareEnabled) {
        this.stopScreenShareNow(true);
        return false;
      }
      await this.startScreenShare();
      this.sendMediaState();
      return !!this.senders.screen;
    } finally {
      this.screenToggleRunning = false;
    }
  }

  private async startScreenShare(): Promise<void> {
    sfuDebug('startScreenShare');
    this.set({ screenShareError: null });
    if (!this.pc || this.senders.screen) return;
    if (this.env.getDisplayMedia) {
      try {
        console.info('Attempting browser screen share via getDisplayMedia');
        const shared = await this.env.getDisplayMedia({
          video: { displaySurface: 'window', width: { ideal: 1920 }, height: { ideal: 1080 }, frameRate: { ideal: 30 } },
          audio: true,
        } as DisplayMediaStreamOptions);
        console.info('Browser screen share successful, using browser API');
        const video = shared.getVideoTracks()[0];
        if (!video) throw new Error('no screen track');
        void video.applyConstraints?.({ width: 1920, height: 1080, frameRate: { ideal: 30, max: 30 } }).catch(() => undefined);
        video.addEventListener?.('ended', () => this.stopScreenShareNow(true));
        this.senders.screen = await this.placeNew(video, 'screen', shared);
        const audio = shared.getAudioTracks()[0];
        if (audio) this.senders.screenAudio = await this.placeNew(audio, 'screen_audio', shared);
        this.screenMode = 'browser';
        this.displayStream = this.env.makeStream([video, ...(this.state.localStream?.getAudioTracks() ?? [])]);
        this.set({ screenStream: shared, screenShareEnabled: true });
        return;
      } catch (error) {
        console.warn('Browser screen share failed:', error instanceof Error ? error.message : error);
      }
    }
    if (this.env.inShell()) {
      try {
        console.info('Falling back to native capture');
        const native = await createScreenFrameStream(15);
        if (!native) throw new Error('native capture unavailable');
        const video = native.stream.getVideoTracks()[0];
        if (!video) throw new Error('no screen track');
        this.nativeScreen = native;
        video.addEventListener?.('ended', () => this.stopScreenShareNow(true));
        this.senders.screen = await this.placeNew(video, 'screen', native.stream);
        this.screenMode = 'native';
        this.displayStream = this.env.makeStream([video, ...(this.state.localStream?.getAudioTracks() ?? [])]);
        this.set({ screenStream: native.stream, screenShareEnabled: true });
      } catch (error) {
        console.error('Screen share failed:', error);
        this.nativeScreen?.stop();
        this.nativeScreen = null;
        this.set({ screenShareError: humanizeError(error, MEDIA_TEXT.screenFailed) });
      }
      return;
    }
    this.set({ screenShareError: MEDIA_TEXT.screenUnsupported });
  }

  private stopScreenShareNow(announce: boolean): void {
    if (!this.senders.screen && !this.state.screenShareEnabled) return;
    sfuDebug('stopScreenShare');
    for (const sender of [this.senders.screen, this.senders.screenAudio]) {
      if (sender?.track) this.send({ type: 'unpublish', track_id: sender.track.id });
    }
    for (const track of this.state.screenStream?.getTracks() ?? []) track.stop();
    const native = this.screenMode === 'native';
    this.nativeScreen?.stop();
    this.nativeScreen = null;
    for (const transceiver of this.screenTransceivers) {
      try {
        transceiver.stop();
      } catch (error) {
        console.warn('Failed to remove screen share track', error);
      }
    }
    this.screenTransceivers = [];
    this.senders.screen = null;
    this.senders.screenAudio = null;
    this.screenMode = null;
    const camera = this.state.localStream?.getVideoTracks()[0];
    const cameraOn = !!camera && camera.enabled && this.senders.video?.track === camera;
    this.displayStream = this.env.makeStream([...(cameraOn ? [camera] : []), ...(this.state.localStream?.getAudioTracks() ?? [])]);
    this.set({ screenStream: null, screenShareEnabled: false, localVideoEnabled: cameraOn });
    if (announce) this.sendMediaState();
    void native;
  }

  async setHeld(held: boolean): Promise<void> {
    const pc = this.pc;
    // The host repeats the hold state after every connection change: only a change acts, or a call
    // never held would read its media state from senders a (re)join has not placed yet, and go mute.
    if (!pc || pc.connectionState === 'closed' || held === this.held) return;
    if (held) {
      this.held = true;
      for (const sender of Object.values(this.senders)) {
        if (sender?.track) {
          this.heldTracks.set(sender, sender.track);
          await sender.replaceTrack(null);
        }
      }
      for (const receiver of pc.getReceivers()) if (receiver.track) receiver.track.enabled = false;
      this.set({ localAudioEnabled: false, localVideoEnabled: false });
      this.sendMediaState();
      return;
    }
    this.held = false;
    for (const [sender, track] of this.heldTracks) if (track.readyState !== 'ended') await sender.replaceTrack(track);
    this.heldTracks.clear();
    for (const receiver of pc.getReceivers()) if (receiver.track) receiver.track.enabled = true;
    this.set({ localAudioEnabled: this.trackState(this.senders.audio), localVideoEnabled: this.trackState(this.senders.video) });
    this.sendMediaState();
  }
}

/** The mids of the media sections an offer marks "a=recvonly". */
export function recvonlyMidsOf(sdp: string): Set<string> {
  const mids = new Set<string>();
  for (const section of sdp.split(/\r?\nm=/).slice(1)) {
    const mid = /\r?\na=mid:(\S+)/.exec(`\n${section}`)?.[1];
    if (mid && /\r?\na=recvonly\b/.test(`\n${section}`)) mids.add(mid);
  }
  return mids;
}
