/** One member's WebRTC connection to the test media relay: offers and answers, received tracks, forwarded tracks. */
import {
  MediaStream, MediaStreamTrack, PictureLossIndication, RTCPeerConnection, type RTCRtpTransceiver, type RtcpPacket,
  RtcpPayloadSpecificFeedback, type RtpPacket, useNACK, useOPUS, usePLI, useRepairedRtpStreamId, useSdesMid,
  useSdesRTPStreamId, useVP8,
} from 'werift';

export const LAYERS = ['f', 'h', 'q'] as const;
export type Layer = (typeof LAYERS)[number];
const DEFAULT_LAYER: Layer = 'h';
const PICTURE_REQUEST_REPEAT_MS = 1000;

/** Forwarding goes by RTP packet and never decodes: one codec per kind keeps payload types meaningful end to end. */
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
  routePictureRequestsByMedia(pc);
  return pc;
}

/**
 * werift hands a picture-loss indication to whichever of its senders and receivers owns the
 * packet's *sender* SSRC, and only failing that to the owner of its media SSRC. A member that sends
 * media too (every member does) signs its feedback with one of its own outgoing SSRCs (webrtcbin
 * with its camera's, Chromium with its first sending stream's; werift with the SSRC of the sender
 * beside the receiver that asks), and the connection knows that SSRC as one it receives: the request
 * went to that receiver, which drops it, and a subscriber waiting for a key frame never got one.
 * A picture-loss indication is about the media SSRC, so it goes to the sender of that stream.
 */
export function routePictureRequestsByMedia(pc: RTCPeerConnection): void {
  const router = (pc as unknown as { router: { routeRtcp(packet: RtcpPacket): void } }).router;
  const route = router.routeRtcp.bind(router);
  router.routeRtcp = (packet) => {
    if (packet.type === RtcpPayloadSpecificFeedback.type && packet.feedback.count === PictureLossIndication.count) {
      const { mediaSsrc } = packet.feedback as PictureLossIndication;
      const sender = pc.getSenders().find((s) => s.ssrc === mediaSsrc);
      if (sender) {
        sender.handleRtcpPacket(packet);
        return;
      }
    }
    route(packet);
  };
}

/** The parts of werift's ICE connection that keep its consent to send (RFC 7675). */
interface WeriftConsent {
  consentFresh: boolean;
  setState(state: 'connected' | 'failed'): void;
  queryConsent(): void;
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
  /** Receiver track to be sent from its next key frame on (a layer switch). */
  pending?: MediaStreamTrack;
  /** The track the sender sends: the chosen layer's packets, renumbered to read as one stream. */
  out: MediaStreamTrack;
  renumber: Renumbering;
  stopFeeding?: () => void;
  /** Picture requests passed on to the sender. */
  pictureRequests: number;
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
    // werift stops sending once the member's answers to its consent checks stop coming, and a busy
    // machine is enough for that: a few answers later than half a second in a row. The member's
    // side, whose own checks are answered, stays connected and waits for pictures for good. The
    // member's signalling socket says whether it is still there (the relay lets a member go when it
    // closes), so the relay takes the consent back and checks on.
    this.pc.iceConnectionStateChange.subscribe((state) => {
      if (state !== 'failed' || this.closed) return;
      this.consentRenewals++;
      for (const transport of this.pc.iceTransports) {
        const connection = transport.connection as unknown as WeriftConsent;
        connection.consentFresh = true;
        connection.setState('connected');
        connection.queryConsent();
      }
    });
  }

  /** How often the consent to send ran out and was taken back. */
  consentRenewals = 0;

  /** Ends the consent to send as werift does when the answers to its checks stop (tests only). */
  expireConsent(): void {
    for (const transport of this.pc.iceTransports) {
      const connection = transport.connection as unknown as WeriftConsent;
      connection.consentFresh = false;
      connection.setState('failed');
    }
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
    const out = new MediaStreamTrack({ kind: source.transceiver.kind });
    const transceiver = keep(this.pc.addTransceiver(out, { direction: 'sendonly', streams: [new MediaStream({ id: streamId })] }));
    // The name tells the member whose track this is.
    (transceiver.sender as { trackId: string }).trackId = name;
    const forward: Forward = { transceiver, streamId, source, layer: DEFAULT_LAYER, out, renumber: new Renumbering(), pictureRequests: 0 };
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
    forward.stopFeeding?.();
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

  /**
   * Sends the wanted layer (else the nearest one present, else the only track). A video keeps its
   * current layer until the new one's next key frame, which it asks for, so that the subscriber's
   * decoder never gets a frame it cannot place; the packets are renumbered to carry on (see
   * `Renumbering`), since a decoder drops frames whose picture ids seem to go back.
   */
  async sendLayer(forward: Forward): Promise<void> {
    const live = new Map([...forward.source.layers].filter(([, t]) => forward.source.ssrcs.has(t)));
    const track = pickLayer(live, forward.layer);
    if (!track || track === (forward.pending ?? forward.current)) return;
    const video = forward.source.transceiver.kind === 'video';
    forward.stopFeeding?.();
    forward.pending = track;
    // A lost request or key frame would hold the switch up for good: ask again until it is done.
    const asking = video && forward.current ? setInterval(() => this.requestPicture(forward), PICTURE_REQUEST_REPEAT_MS) : undefined;
    const feeds = [track, ...(forward.current && forward.current !== track ? [forward.current] : [])];
    const subscriptions = feeds.map((feed) => feed.onReceiveRtp.subscribe((rtp: RtpPacket) => {
      // The first layer starts at once (its subscriber asks for a picture anyway); a switch waits for a key frame.
      if (feed === forward.pending && (!video || !forward.current || startsKeyFrame(rtp.payload))) {
        // The switch: the new layer from here on, the old one no longer.
        forward.current = feed;
        forward.pending = undefined;
        forward.renumber.switched();
        clearInterval(asking);
        for (const s of subscriptions.slice(1)) s.unSubscribe();
      }
      if (feed === forward.current && feed !== forward.pending) forward.out.writeRtp(forward.renumber.apply(rtp, video));
    }));
    forward.stopFeeding = () => {
      clearInterval(asking);
      for (const s of subscriptions) s.unSubscribe();
    };
    this.requestPicture(forward);
  }

  /** Asks the sender of a forwarded video for a key frame of the layer this subscriber gets (or is about to get). */
  private requestPicture(forward: Forward): void {
    const layer = forward.pending ?? forward.current;
    const ssrc = layer && forward.source.ssrcs.get(layer);
    if (ssrc === undefined || forward.source.transceiver.kind !== 'video') return;
    forward.pictureRequests++;
    void forward.source.transceiver.receiver.sendRtcpPLI(ssrc).catch(() => {});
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
    for (const forward of this.forwards.values()) forward.stopFeeding?.();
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

/**
 * Keeps the packets of a forwarded track reading as one stream across layer switches: sequence
 * numbers, timestamps and the VP8 picture id and key-picture index carry on from the last packet
 * sent. Each packet is copied, since the same received packet goes to every subscriber.
 */
export class Renumbering {
  private last?: { seq: number; ts: number; picture?: number; tl0?: number };
  private offsets = { seq: 0, ts: 0, picture: 0, tl0: 0 };
  private rebase = false;

  /** The next packet starts another layer. */
  switched(): void {
    this.rebase = this.last !== undefined;
  }

  apply(rtp: RtpPacket, video: boolean): RtpPacket {
    const packet = rtp.clone();
    const { header } = packet;
    const descriptor = video ? vp8Descriptor(packet.payload) : undefined;
    if (descriptor?.picture || descriptor?.tl0 !== undefined) packet.payload = Buffer.from(packet.payload);
    if (this.rebase && this.last) {
      this.rebase = false;
      this.offsets.seq = (this.last.seq + 1 - header.sequenceNumber) & 0xffff;
      // A new frame: one 90 kHz tick is enough to tell it from the last one.
      this.offsets.ts = (this.last.ts + 1 - header.timestamp) >>> 0;
      if (descriptor?.picture && this.last.picture !== undefined) {
        const mask = descriptor.picture.long ? 0x7fff : 0x7f;
        this.offsets.picture = (this.last.picture + 1 - descriptor.picture.value) & mask;
      }
      if (descriptor?.tl0 !== undefined && this.last.tl0 !== undefined) this.offsets.tl0 = (this.last.tl0 + 1 - packet.payload[descriptor.tl0]!) & 0xff;
    }
    header.sequenceNumber = (header.sequenceNumber + this.offsets.seq) & 0xffff;
    header.timestamp = (header.timestamp + this.offsets.ts) >>> 0;
    const last: { seq: number; ts: number; picture?: number; tl0?: number } = { seq: header.sequenceNumber, ts: header.timestamp };
    if (descriptor?.picture) {
      const { at, long } = descriptor.picture;
      const value = (descriptor.picture.value + this.offsets.picture) & (long ? 0x7fff : 0x7f);
      if (long) packet.payload.writeUInt16BE(0x8000 | value, at);
      else packet.payload[at] = value;
      last.picture = value;
    }
    if (descriptor?.tl0 !== undefined) {
      packet.payload[descriptor.tl0] = (packet.payload[descriptor.tl0]! + this.offsets.tl0) & 0xff;
      last.tl0 = packet.payload[descriptor.tl0];
    }
    this.last = last;
    return packet;
  }
}

/** Where a VP8 payload descriptor keeps its picture id and key-picture index, when it carries them. */
function vp8Descriptor(payload: Buffer): { picture?: { at: number; long: boolean; value: number }; tl0?: number } | undefined {
  if (payload.length < 1 || !(payload[0]! & 0x80)) return undefined;
  if (payload.length < 2) return undefined;
  const flags = payload[1]!;
  let at = 2;
  const result: { picture?: { at: number; long: boolean; value: number }; tl0?: number } = {};
  if (flags & 0x80) {
    if (payload.length <= at) return undefined;
    const long = (payload[at]! & 0x80) !== 0;
    if (long && payload.length <= at + 1) return undefined;
    result.picture = { at, long, value: long ? payload.readUInt16BE(at) & 0x7fff : payload[at]! };
    at += long ? 2 : 1;
  }
  if (flags & 0x40) {
    if (payload.length <= at) return undefined;
    result.tl0 = at;
  }
  return result;
}

/** Whether a VP8 packet starts a key frame: the first packet of partition 0, with the key-frame bit of the frame header clear. */
export function startsKeyFrame(payload: Buffer): boolean {
  if (payload.length < 1) return false;
  const first = payload[0]!;
  if (!(first & 0x10) || (first & 0x07) !== 0) return false;
  let at = 1;
  if (first & 0x80) {
    const flags = payload[1] ?? 0;
    at = 2;
    if (flags & 0x80) at += (payload[at] ?? 0) & 0x80 ? 2 : 1;
    if (flags & 0x40) at += 1;
    if (flags & 0x30) at += 1;
  }
  return payload.length > at && (payload[at]! & 0x01) === 0;
}
