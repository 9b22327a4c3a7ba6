/** One member's WebRTC connection to the test media relay: offers and answers, received tracks, forwarded tracks. */
import {
  MediaStream, RTCPeerConnection, type MediaStreamTrack, type RTCRtpTransceiver, type RtpPacket,
  useNACK, useOPUS, usePLI, useRepairedRtpStreamId, useSdesMid, useSdesRTPStreamId, useVP8,
} from 'werift';

export const LAYERS = ['f', 'h', 'q'] as const;
export type Layer = (typeof LAYERS)[number];
const DEFAULT_LAYER: Layer = 'h';

/** Forwarding goes by RTP packet and never looks inside: one codec per kind keeps payload types meaningful end to end. */
const peerConfig = () => ({
  codecs: {
    audio: [useOPUS()],
    video: [useVP8({ rtcpFeedback: [useNACK(), usePLI()] })],
  },
  headerExtensions: {
    audio: [useSdesMid()],
    video: [useSdesMid(), useSdesRTPStreamId(), useRepairedRtpStreamId()],
  },
  bundlePolicy: 'max-bundle' as const,
  iceUseIpv6: false,
});

/**
 * A peer connection of the relay. werift numbers header extensions across both kinds, which gives
 * the mid extension one id in audio sections and another in video sections; in a bundle the
 * browser refuses that mapping (Chromium's renderer aborts when the member's own offer is
 * answered). The video sections take the audio sections' id for mid, which no other extension uses.
 */
function relayConnection(): RTCPeerConnection {
  const config = peerConfig();
  const pc = new RTCPeerConnection(config);
  const [audioMid] = config.headerExtensions.audio;
  const [videoMid] = config.headerExtensions.video;
  if (audioMid && videoMid) videoMid.id = audioMid.id;
  return pc;
}

/** A track a member sends, as received by the relay: one receiver track per simulcast layer (or one without a layer). */
export interface ReceivedTrack {
  transceiver: RTCRtpTransceiver;
  /** Receiver tracks by layer; "" for a track sent without simulcast. */
  layers: Map<string, MediaStreamTrack>;
  /** The last SSRC seen on each receiver track, for picture requests. */
  ssrcs: Map<MediaStreamTrack, number>;
  packets: number;
}

/** A track of another member sent on to this one. */
export interface Forward {
  transceiver: RTCRtpTransceiver;
  streamId: string;
  source: ReceivedTrack;
  layer: Layer;
  /** Receiver track currently sent. */
  current?: MediaStreamTrack;
}

export type Send = (message: Record<string, unknown>) => void;

/** The relay's side of one member's peer connection. */
export class RelayPeer {
  readonly pc = relayConnection();
  /** Received tracks by the mid of their media section. */
  readonly received = new Map<string, ReceivedTrack>();
  /** Forwarded tracks by their name ("<participant id>::<source>"). */
  readonly forwards = new Map<string, Forward>();
  /** Called when a received track gets its first receiver track (so it can be matched with "publish"). */
  onReceived: (mid: string, track: ReceivedTrack) => void = () => {};
  private chain: Promise<void> = Promise.resolve();
  private renegotiate = false;
  private closed = false;

  constructor(private readonly send: Send) {
    this.pc.onTransceiverAdded.subscribe((t) => this.watch(t));
    this.pc.onRemoteTransceiverAdded.subscribe((t) => this.watch(t));
  }

  /** The receive-only slots of the first offer, into which the member puts microphone and camera. */
  readonly slots: RTCRtpTransceiver[] = [];

  /** The first offer: receive-only slots for the member's microphone and camera (the camera with three simulcast layers). */
  start(): void {
    this.slots.push(keep(this.pc.addTransceiver('audio', { direction: 'recvonly' })));
    this.slots.push(keep(this.pc.addTransceiver('video', { direction: 'recvonly', simulcast: LAYERS.map((rid) => ({ rid, direction: 'recv' as const })) })));
    this.offer();
  }

  /** Runs signalling steps one after another; a failing step is reported and the chain goes on. */
  private run(step: () => Promise<void>): void {
    this.chain = this.chain.then(step).catch((error) => {
      if (!this.closed) this.send({ type: 'error', message: `Signalling failed: ${error instanceof Error ? error.message : 'unknown error'}` });
    });
  }

  /** Offers the current set of tracks; while an offer is out, the next one waits for its answer. */
  offer(): void {
    this.run(async () => {
      if (this.closed) return;
      if (this.pc.signalingState !== 'stable') {
        this.renegotiate = true;
        return;
      }
      await this.pc.setLocalDescription(await this.pc.createOffer());
      this.send({ type: 'offer', sdp: this.pc.localDescription!.sdp });
    });
  }

  answerReceived(sdp: string): void {
    this.run(async () => {
      if (this.closed || this.pc.signalingState !== 'have-local-offer') return;
      await this.pc.setRemoteDescription({ type: 'answer', sdp });
      this.afterNegotiation();
    });
  }

  /**
   * The member's own offer. When an offer of the relay is out, the member's offer is dropped: the
   * member's side rolls its offer back on receiving the relay's and offers again afterwards.
   */
  offerReceived(sdp: string): void {
    this.run(async () => {
      if (this.closed || this.pc.signalingState === 'have-local-offer') return;
      await this.pc.setRemoteDescription({ type: 'offer', sdp });
      await this.pc.setLocalDescription(await this.pc.createAnswer());
      this.send({ type: 'answer', sdp: this.pc.localDescription!.sdp });
      this.afterNegotiation();
    });
  }

  private afterNegotiation(): void {
    for (const transceiver of this.pc.getTransceivers()) this.watch(transceiver);
    if (this.renegotiate) {
      this.renegotiate = false;
      this.offer();
    }
  }

  async candidate(candidate: string, sdpMid: string | undefined, sdpMLineIndex: number | undefined): Promise<void> {
    if (this.closed || !candidate) return;
    await this.pc.addIceCandidate({ candidate, sdpMid, sdpMLineIndex }).catch(() => {});
  }

  /** Starts sending another member's track to this one, under the given name and stream id. */
  addForward(name: string, streamId: string, source: ReceivedTrack): void {
    if (this.closed || this.forwards.has(name)) return;
    const transceiver = keep(this.pc.addTransceiver(source.transceiver.kind, { direction: 'sendonly', streams: [new MediaStream({ id: streamId })] }));
    // The name tells the member whose track this is.
    (transceiver.sender as { trackId: string }).trackId = name;
    const forward: Forward = { transceiver, streamId, source, layer: DEFAULT_LAYER };
    this.forwards.set(name, forward);
    // A subscriber that lost the picture asks the sender for a new one.
    transceiver.sender.onPictureLossIndication.subscribe(() => this.requestPicture(forward));
    void this.sendLayer(forward);
    this.offer();
  }

  /** Stops sending a forwarded track; its media section goes inactive at the next offer. */
  removeForward(name: string): void {
    const forward = this.forwards.get(name);
    if (!forward) return;
    this.forwards.delete(name);
    void forward.transceiver.sender.replaceTrack(null).catch(() => {});
    forward.transceiver.setDirection('inactive');
    if (!this.closed) this.offer();
  }

  /** The subscriber's choice of simulcast layer; a track without layers ignores it. */
  setLayer(name: string, layer: Layer): boolean {
    const forward = this.forwards.get(name);
    if (!forward) return false;
    forward.layer = layer;
    void this.sendLayer(forward);
    return true;
  }

  /** Puts the wanted layer (else the nearest one present, else the only track) into the forward's sender and asks for a picture. */
  async sendLayer(forward: Forward): Promise<void> {
    const live = new Map([...forward.source.layers].filter(([, t]) => forward.source.ssrcs.has(t)));
    const track = pickLayer(live, forward.layer);
    if (!track || track === forward.current) return;
    forward.current = track;
    try {
      await forward.transceiver.sender.replaceTrack(track);
    } catch {
      return;
    }
    this.requestPicture(forward);
  }

  /** Asks the sender of a forwarded video for a key frame of the layer this subscriber gets. */
  private requestPicture(forward: Forward): void {
    const ssrc = forward.current && forward.source.ssrcs.get(forward.current);
    if (ssrc !== undefined && forward.source.transceiver.kind === 'video') void forward.source.transceiver.receiver.sendRtcpPLI(ssrc).catch(() => {});
  }

  /** Notes the receiver tracks of a transceiver that receives, once each. */
  private watch(transceiver: RTCRtpTransceiver): void {
    if (!transceiver.mid || transceiver.direction === 'sendonly') return;
    const attach = (track: MediaStreamTrack) => {
      const mid = transceiver.mid;
      if (!mid) return;
      const received = this.received.get(mid) ?? { transceiver, layers: new Map(), ssrcs: new Map(), packets: 0 };
      const key = track.rid ?? '';
      if (received.layers.get(key) === track) return;
      received.layers.set(key, track);
      this.received.set(mid, received);
      track.onReceiveRtp.subscribe((rtp: RtpPacket) => {
        received.packets++;
        if (received.ssrcs.has(track)) return;
        // The first packet of a track (or of a simulcast layer): forwards may now send it.
        received.ssrcs.set(track, rtp.header.ssrc);
        this.onReceived(mid, received);
      });
      this.onReceived(mid, received);
    };
    if ((transceiver as unknown as { watched?: boolean }).watched) {
      for (const track of transceiver.receiver.tracks) attach(track);
      return;
    }
    (transceiver as unknown as { watched?: boolean }).watched = true;
    transceiver.onTrack.subscribe((track) => attach(track));
    for (const track of transceiver.receiver.tracks) attach(track);
  }

  async close(): Promise<void> {
    this.closed = true;
    await this.pc.close().catch(() => {});
  }
}

/**
 * Keeps a media section from being taken over by a later transceiver. werift hands an inactive
 * section to the next transceiver added, whatever its kind; a member's unused slot stays a slot,
 * and a withdrawn track's section stays inactive.
 */
function keep(transceiver: RTCRtpTransceiver): RTCRtpTransceiver {
  transceiver.usedForSender = true;
  return transceiver;
}

/** A track without layers, else the wanted layer, else the next lower, else the next higher. */
export function pickLayer(layers: Map<string, MediaStreamTrack>, wanted: Layer): MediaStreamTrack | undefined {
  if (layers.has('')) return layers.get('');
  const order: Record<Layer, Layer[]> = { f: ['f', 'h', 'q'], h: ['h', 'q', 'f'], q: ['q', 'h', 'f'] };
  for (const rid of order[wanted]) if (layers.has(rid)) return layers.get(rid);
  return undefined;
}
