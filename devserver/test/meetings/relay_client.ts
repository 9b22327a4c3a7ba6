/** A member's side of the media relay for tests: the signalling as the web client speaks it, over a werift peer connection, with synthetic RTP. */
import {
  MediaStream, MediaStreamTrack, RTCPeerConnection, RtpHeader, RtpPacket, useNACK, useOPUS, usePLI, useSdesMid, useVP8,
} from 'werift';
import WebSocket from 'ws';
import { routePictureRequestsByMedia } from '../../src/meetings/relay_peer.ts';
import type { RunningServer } from '../../src/server.ts';

export interface RelayClientOptions {
  /** Place a microphone and a camera track into the relay's receive-only slots. */
  publish?: boolean;
  /** What "join" says besides the token (the relay must ignore the user id). */
  userId?: string;
  roomId?: string;
}

const newPeer = () => {
  const pc = new RTCPeerConnection({
    codecs: { audio: [useOPUS()], video: [useVP8({ rtcpFeedback: [useNACK(), usePLI()] })] },
    headerExtensions: { audio: [useSdesMid()], video: [useSdesMid()] },
    bundlePolicy: 'max-bundle',
    iceUseIpv6: false,
  });
  // The relay's picture requests reach this member's camera as they reach a browser's.
  routePictureRequestsByMedia(pc);
  return pc;
};

/**
 * A member's side of the relay. Like the web client, it joins again when its connection fails
 * (werift's DTLS client gives up on a repeated handshake message when the machine is busy).
 */
export class RelayClient {
  readonly messages: any[] = [];
  pc = newPeer();
  socket!: WebSocket;
  /** RTP packets received, by the relay's name of the track. */
  readonly packets = new Map<string, number>();
  /** Stream id of each received track, by its name. */
  readonly streams = new Map<string, string>();
  readonly local = { audio: new MediaStreamTrack({ kind: 'audio' }), video: new MediaStreamTrack({ kind: 'video' }) };
  /** Our track ids as announced with "publish", by source. */
  readonly published = new Map<string, string>();
  rejoins = 0;
  /** What we sent, by type, with the time it went out. */
  readonly sent: { type: string; at: number }[] = [];
  private readonly counted = new WeakSet<object>();
  private chain: Promise<void> = Promise.resolve();
  private timer?: NodeJS.Timeout;
  private negotiated = false;
  private closing = false;

  private constructor(private readonly server: RunningServer, private readonly token: unknown, private readonly roomId: string, private readonly options: RelayClientOptions) {}

  static async open(server: RunningServer, token: unknown, roomId: string, options: RelayClientOptions = {}): Promise<RelayClient> {
    const client = new RelayClient(server, token, roomId, options);
    await client.connect();
    return client;
  }

  /** The participant id of the latest "connected". */
  get participantId(): string | undefined {
    return this.messages.filter((m) => m.type === 'connected').at(-1)?.participant_id;
  }

  private async connect(): Promise<void> {
    const socket = new WebSocket(`${this.server.url.replace('http', 'ws')}/media-relay`);
    await new Promise((resolve, reject) => {
      socket.once('open', resolve);
      socket.once('error', reject);
    });
    this.socket = socket;
    const pc = this.pc;
    socket.on('message', (raw) => {
      if (this.socket === socket) this.onMessage(JSON.parse(raw.toString()));
    });
    pc.ontrack = ({ track, transceiver, streams }) => {
      const name = transceiver.receiver.remoteTrackId ?? '?';
      this.streams.set(name, streams[0]?.id ?? '');
      // A renegotiation announces the same track again: count its packets once.
      if (this.counted.has(track)) return;
      this.counted.add(track);
      track.onReceiveRtp.subscribe(() => this.packets.set(name, (this.packets.get(name) ?? 0) + 1));
    };
    pc.connectionStateChange.subscribe((state) => {
      if (state === 'failed' && this.pc === pc && !this.closing && this.rejoins < 3) void this.rejoin();
    });
    this.send({ type: 'join', room_id: this.options.roomId ?? this.roomId, display_name: 'Whoever', user_id: this.options.userId ?? 'claimed-user', token: this.token });
  }

  private async rejoin(): Promise<void> {
    this.rejoins++;
    const old = { socket: this.socket, pc: this.pc };
    this.pc = newPeer();
    this.negotiated = false;
    this.chain = Promise.resolve();
    old.socket.close();
    await old.pc.close().catch(() => {});
    await this.connect();
  }

  send(message: Record<string, unknown>): void {
    this.sent.push({ type: String(message.type), at: Date.now() });
    this.socket.send(JSON.stringify(message));
  }

  /** Resolves with the first message (already received or coming) that matches. */
  next(test: (m: any) => boolean, timeoutMs = 8000): Promise<any> {
    const found = this.messages.find(test);
    if (found) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no matching relay message within ${timeoutMs} ms; got ${JSON.stringify(this.messages.map((m) => m.type))}`)), timeoutMs);
      const check = () => {
        const match = this.messages.find(test);
        if (!match) return;
        clearTimeout(timer);
        this.socket.off('message', check);
        resolve(match);
      };
      this.socket.on('message', () => setImmediate(check));
    });
  }

  closed(): Promise<number> {
    if (this.socket.readyState === WebSocket.CLOSED) return Promise.resolve(-1);
    return new Promise((resolve) => this.socket.once('close', (code) => resolve(code)));
  }

  private onMessage(message: any): void {
    this.messages.push(message);
    const pc = this.pc;
    if (message.type === 'offer') this.chain = this.chain.then(() => (this.pc === pc ? this.answer(message.sdp) : undefined)).catch(() => {});
    if (message.type === 'answer') this.chain = this.chain.then(() => (this.pc === pc ? this.pc.setRemoteDescription({ type: 'answer', sdp: message.sdp }) : undefined)).catch(() => {});
  }

  /** Answers the relay's offer; at the first one, puts our tracks into the receive-only slots and announces them. */
  private async answer(sdp: string): Promise<void> {
    await this.pc.setRemoteDescription({ type: 'offer', sdp });
    if (!this.negotiated && this.options.publish) {
      for (const mid of recvonlyMids(sdp)) {
        const transceiver = this.pc.getTransceivers().find((t) => t.mid === mid);
        if (!transceiver) continue;
        const kind = transceiver.kind as 'audio' | 'video';
        transceiver.setDirection('sendonly');
        await transceiver.sender.replaceTrack(this.local[kind]);
        const source = kind === 'audio' ? 'microphone' : 'camera';
        this.published.set(source, transceiver.sender.trackId);
        this.send({ type: 'publish', track_id: transceiver.sender.trackId, source });
      }
    }
    this.negotiated = true;
    await this.pc.setLocalDescription(await this.pc.createAnswer());
    // werift would hand a section answered "inactive" to the next new one, of whatever kind: keep them.
    for (const transceiver of this.pc.getTransceivers()) transceiver.usedForSender = true;
    this.send({ type: 'answer', target: 'sfu', sdp: this.pc.localDescription!.sdp });
  }

  readonly screen = new MediaStreamTrack({ kind: 'video' });

  /** Shares a screen as the client does: a new send-only section, "publish", and an offer of its own. */
  shareScreen(): Promise<void> {
    const pc = this.pc;
    const step = this.chain.then(async () => {
      const transceiver = pc.addTransceiver(this.screen, { direction: 'sendonly', streams: [new MediaStream({ id: 'local-screen' })] });
      this.published.set('screen', transceiver.sender.trackId);
      this.send({ type: 'publish', track_id: transceiver.sender.trackId, source: 'screen' });
      await pc.setLocalDescription(await pc.createOffer());
      this.send({ type: 'offer', target: 'sfu', sdp: pc.localDescription!.sdp });
    });
    this.chain = step.catch(() => {});
    return step;
  }

  /** Sends synthetic audio and video packets every 20 ms until closed. */
  startMedia(): void {
    let seq = 0;
    this.timer = setInterval(() => {
      seq = (seq + 1) & 0xffff;
      for (const [kind, track] of [...Object.entries(this.local), ['screen', this.screen] as const]) {
        const header = new RtpHeader({ payloadType: kind === 'audio' ? 111 : 96, sequenceNumber: seq, timestamp: seq * 960, ssrc: kind === 'audio' ? 1111 : 2222, marker: true });
        track.writeRtp(new RtpPacket(header, Buffer.alloc(120, kind === 'audio' ? 1 : 2)));
      }
    }, 20);
  }

  async close(): Promise<void> {
    this.closing = true;
    clearInterval(this.timer);
    this.socket.close();
    await this.pc.close().catch(() => {});
  }
}

/** The mids of the media sections an offer marks receive-only. */
export function recvonlyMids(sdp: string): string[] {
  return sdp.split(/\r?\nm=/).slice(1).filter((section) => /\r?\na=recvonly/.test(section)).map((section) => /a=mid:(\S+)/.exec(section)?.[1]).filter((m): m is string => !!m);
}
