/**
 * The test media relay: one room per meeting, JSON signalling over a WebSocket and WebRTC media
 * forwarded packet by packet (never decoded) between the members of a room.
 */
import { randomBytes } from 'node:crypto';
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import type { App } from '../core/app.ts';
import { isAllowedOrigin } from '../core/cors.ts';
import { readRelayTicket, type LinkClock, type RelayIdentity } from './join_tokens.ts';
import { canJoinMeeting } from './meeting_access.ts';
import type { CallPresence } from './call_presence.ts';
import { joinParticipant } from './meetings.ts';
import { LAYERS, RelayPeer, type Layer, type ReceivedTrack } from './relay_peer.ts';

export const RELAY_PATH = '/media-relay';

const MAX_MESSAGE = 256 * 1024;
const MAX_ROOM_EVENT = 16 * 1024;
const MAX_CANDIDATES = 50;
const JOIN_TIMEOUT_MS = 10_000;
const SOURCES = new Set(['microphone', 'camera', 'screen', 'screen_audio']);

export const RELAY_ERRORS = {
  invalidTicket: 'Your access to this call is invalid or has expired.',
  wrongRoom: 'This ticket is for another call.',
  ended: 'This meeting has ended.',
  noAccess: 'You no longer have access to this meeting.',
  joinFirst: 'Join the room first.',
  invalidMessage: 'Invalid message.',
} as const;

type Message = Record<string, unknown>;

/** A track a member announced with "publish" and that the relay receives. */
interface Publication {
  trackId: string;
  source: string;
  /** Name of the forwarded track: "<participant id>::<source>". */
  name: string;
  /** The participant id, or "screen-" + participant id for a shared screen and its audio. */
  streamId: string;
  received: ReceivedTrack;
}

interface Participant {
  id: string;
  socket: WebSocket;
  who: RelayIdentity;
  room: Room;
  peer: RelayPeer;
  /** Announced tracks not yet matched with a received track: client track id → source. */
  announced: Map<string, string>;
  publications: Map<string, Publication>;
  /** Answers to hold back or lose, for test control: the member's answers to the relay's offers, and the relay's answers to the member's. */
  answerFaults: Record<AnswerSide, AnswerFault | null>;
}

/** Whose answers a fault touches: the member's ("member") or the relay's ("relay"). */
export type AnswerSide = 'member' | 'relay';

/** The next `times` answers are lost, or else each held back `delayMs`. */
export interface AnswerFault {
  delayMs: number;
  lose: boolean;
  times: number;
}

interface Room {
  meetingId: string;
  participants: Map<string, Participant>;
}

/** Who to act on in a room, for test control. */
export type Selector = (who: RelayIdentity) => boolean;

export class MediaRelay {
  private readonly server = new WebSocketServer({ noServer: true, maxPayload: MAX_MESSAGE });
  private readonly rooms = new Map<string, Room>();
  constructor(private readonly app: App, private readonly presence: CallPresence, private readonly clock: LinkClock) {
    presence.onRelay = (meetingId, userId) => [...(this.rooms.get(meetingId)?.participants.values() ?? [])].some((p) => p.who.userId === userId);
  }

  /** Takes over a WebSocket upgrade of the relay's path. */
  upgrade(req: IncomingMessage, socket: Duplex, head: Buffer): void {
    const origin = req.headers.origin;
    if (origin && !isAllowedOrigin(origin)) {
      socket.end('HTTP/1.1 403 Forbidden\r\nConnection: close\r\n\r\n');
      return;
    }
    this.server.handleUpgrade(req, socket, head, (ws) => this.accept(ws));
  }

  private accept(socket: WebSocket): void {
    let joined: Participant | undefined;
    let joining = false;
    const send = (message: Message) => sendTo(socket, message);
    const timeout = setTimeout(() => socket.close(1008, 'join expected'), JOIN_TIMEOUT_MS);
    socket.on('message', (raw, binary) => {
      const message = binary ? null : parse(raw.toString());
      if (!message || typeof message.type !== 'string') return send({ type: 'error', message: RELAY_ERRORS.invalidMessage });
      if (message.type === 'join') {
        if (joined || joining) return;
        joining = true;
        void this.join(socket, message).then((p) => {
          clearTimeout(timeout);
          joined = p;
        });
        return;
      }
      if (!joined) return send({ type: 'error', message: RELAY_ERRORS.joinFirst });
      this.handle(joined, message);
    });
    socket.on('close', () => {
      clearTimeout(timeout);
      if (joined) this.remove(joined);
    });
    socket.on('error', () => socket.terminate());
  }

  /** Checks the ticket of a "join"; the member's identity comes from the ticket alone, never from the message. */
  private async join(socket: WebSocket, message: Message): Promise<Participant | undefined> {
    const refuse = (text: string) => {
      sendTo(socket, { type: 'error', message: text });
      sendTo(socket, { type: 'disconnect' });
      socket.close(1008, 'refused');
      return undefined;
    };
    const who = typeof message.token === 'string' ? await readRelayTicket(this.app.config.callSecret, message.token, this.clock.now()) : null;
    if (!who) return refuse(RELAY_ERRORS.invalidTicket);
    if (message.room_id !== who.meetingId) return refuse(RELAY_ERRORS.wrongRoom);
    const meeting = this.app.store.meetings.get(who.meetingId);
    if (!meeting || meeting.status === 'ended') return refuse(RELAY_ERRORS.ended);
    // A guest is let in by the link they joined through; a member by the meetings' access rule, asked again at every join.
    const allowed = who.guest ? meeting.participants.some((p) => p.userId === who.userId) : canJoinMeeting(this.app, meeting, who.userId);
    if (!allowed) return refuse(RELAY_ERRORS.noAccess);
    if (socket.readyState !== socket.OPEN) return undefined;
    // Coming back within the grace period, or joining the call without the REST join first, counts as present.
    if (!meeting.participants.some((p) => p.userId === who.userId && !p.leftAt)) {
      joinParticipant(this.app, meeting, who.userId, who.guest ? who.name : undefined);
    }

    const room = this.rooms.get(meeting.id) ?? { meetingId: meeting.id, participants: new Map() };
    this.rooms.set(meeting.id, room);
    const id = `p${randomBytes(6).toString('hex')}`;
    const peer = new RelayPeer((m) => (m.type === 'answer' ? this.withAnswerFault(participant, 'relay', () => sendTo(socket, m)) : sendTo(socket, m)));
    const participant: Participant = {
      id, socket, who, room, peer, announced: new Map(), publications: new Map(), answerFaults: { member: null, relay: null },
    };
    peer.onReceived = () => this.matchPublications(participant);

    sendTo(socket, { type: 'connected', participant_id: id });
    sendTo(socket, { type: 'room_state', participants: [...room.participants.values()].map(describe) });
    for (const other of room.participants.values()) {
      sendTo(other.socket, { type: 'participant_joined', participant_id: id, display_name: who.name, user_id: who.userId });
    }
    room.participants.set(id, participant);
    peer.start();
    for (const other of room.participants.values()) {
      for (const publication of other.publications.values()) if (other !== participant) peer.addForward(publication.name, publication.streamId, publication.received);
    }
    return participant;
  }

  private handle(p: Participant, message: Message): void {
    const send = (m: Message) => sendTo(p.socket, m);
    switch (message.type) {
      case 'answer':
      case 'offer': {
        if (typeof message.sdp !== 'string') return send({ type: 'error', message: RELAY_ERRORS.invalidMessage });
        const sdp = message.sdp;
        if (message.type === 'answer') this.withAnswerFault(p, 'member', () => p.peer.answerReceived(sdp));
        else p.peer.offerReceived(message.sdp);
        return;
      }
      case 'ice': {
        const texts = typeof message.candidate === 'string' ? [message.candidate] : Array.isArray(message.candidate) ? message.candidate : null;
        if (!texts || texts.length > MAX_CANDIDATES || !texts.every((t) => typeof t === 'string')) return send({ type: 'error', message: RELAY_ERRORS.invalidMessage });
        const mid = typeof message.sdp_mid === 'string' ? message.sdp_mid : undefined;
        const index = typeof message.sdp_m_line_index === 'number' ? message.sdp_m_line_index : undefined;
        for (const text of texts as string[]) void p.peer.candidate(text, mid, index);
        return;
      }
      case 'publish': {
        if (typeof message.track_id !== 'string' || !SOURCES.has(message.source as string)) return send({ type: 'error', message: RELAY_ERRORS.invalidMessage });
        p.announced.set(message.track_id, message.source as string);
        this.matchPublications(p);
        return;
      }
      case 'unpublish': {
        if (typeof message.track_id !== 'string') return send({ type: 'error', message: RELAY_ERRORS.invalidMessage });
        p.announced.delete(message.track_id);
        this.unpublish(p, message.track_id);
        return;
      }
      case 'layer': {
        if (typeof message.track_id !== 'string' || !LAYERS.includes(message.rid as Layer)) return send({ type: 'error', message: RELAY_ERRORS.invalidMessage });
        p.peer.setLayer(message.track_id, message.rid as Layer);
        return;
      }
      case 'room_event': {
        const data = message.data;
        if (!data || typeof data !== 'object' || Array.isArray(data) || JSON.stringify(data).length > MAX_ROOM_EVENT) {
          return send({ type: 'error', message: RELAY_ERRORS.invalidMessage });
        }
        this.toOthers(p, { type: 'room_event', from: p.id, display_name: p.who.name, user_id: p.who.userId, data });
        return;
      }
      default:
        return send({ type: 'error', message: RELAY_ERRORS.invalidMessage });
    }
  }

  /**
   * Pairs announced tracks with the tracks the relay receives and forwards them. A track is known by
   * the track id in the member's description when it carries one; a microphone or camera put into a
   * receive-only slot may carry another id there, so it is known by its slot.
   */
  private matchPublications(p: Participant): void {
    const published = new Set([...p.publications.values()].map((pub) => pub.received));
    for (const pub of p.publications.values()) {
      // A new simulcast layer or a first packet: subscribers may now get the layer they asked for.
      for (const other of this.others(p)) {
        const forward = other.peer.forwards.get(pub.name);
        if (forward) void other.peer.sendLayer(forward);
      }
    }
    const unclaimed = () => [...p.peer.received.values()].filter((r) => !published.has(r));
    for (const [trackId, source] of [...p.announced]) {
      const kind = source === 'microphone' || source === 'screen_audio' ? 'audio' : 'video';
      const inSlot = source === 'microphone' || source === 'camera';
      const candidates = unclaimed().filter((r) => r.transceiver.kind === kind);
      const received = candidates.find((r) => r.transceiver.receiver.remoteTrackId === trackId)
        ?? candidates.find((r) => p.peer.slots.includes(r.transceiver) === inSlot && !r.transceiver.receiver.remoteTrackId?.length)
        ?? (inSlot ? candidates.find((r) => p.peer.slots.includes(r.transceiver)) : undefined);
      if (!received) continue;
      p.announced.delete(trackId);
      published.add(received);
      const screen = !inSlot;
      const publication: Publication = {
        trackId, source, received, name: this.trackName(p, source), streamId: screen ? `screen-${p.id}` : p.id,
      };
      p.publications.set(trackId, publication);
      for (const other of this.others(p)) other.peer.addForward(publication.name, publication.streamId, received);
    }
  }

  private trackName(p: Participant, source: string): string {
    const taken = new Set([...p.publications.values()].map((pub) => pub.name));
    let name = `${p.id}::${source}`;
    for (let n = 2; taken.has(name); n++) name = `${p.id}::${source}-${n}`;
    return name;
  }

  private unpublish(p: Participant, trackId: string): void {
    const publication = p.publications.get(trackId);
    if (!publication) return;
    p.publications.delete(trackId);
    for (const other of this.others(p)) other.peer.removeForward(publication.name);
    // The stream goes from the others' screens once none of its tracks is left.
    if (![...p.publications.values()].some((pub) => pub.streamId === publication.streamId)) {
      this.toOthers(p, { type: 'room_event', from: p.id, display_name: p.who.name, user_id: p.who.userId, data: { kind: 'track_removed', streamId: publication.streamId } });
    }
  }

  /** A member's socket closed: the others hear it, and the member counts as left unless they come back in time. */
  private remove(p: Participant): void {
    const { room } = p;
    // After a reset or shutdown the room is gone and nobody is marked left.
    if (this.rooms.get(room.meetingId) !== room || room.participants.get(p.id) !== p) return;
    room.participants.delete(p.id);
    for (const other of room.participants.values()) {
      for (const publication of p.publications.values()) other.peer.removeForward(publication.name);
      sendTo(other.socket, { type: 'participant_left', participant_id: p.id });
    }
    void p.peer.close();
    if (room.participants.size === 0) this.rooms.delete(room.meetingId);
    this.presence.dropped(room.meetingId, p.who.userId);
  }

  private others(p: Participant): Participant[] {
    return [...p.room.participants.values()].filter((o) => o !== p);
  }

  private toOthers(p: Participant, message: Message): void {
    for (const other of this.others(p)) sendTo(other.socket, message);
  }

  private select(meetingId: string, selector: Selector): Participant[] {
    return [...(this.rooms.get(meetingId)?.participants.values() ?? [])].filter((p) => selector(p.who));
  }

  /** The meeting ended: everyone in its room hears "disconnect" and is let go. */
  meetingEnded(meetingId: string): void {
    this.sendDisconnect(meetingId, () => true);
  }

  sendDisconnect(meetingId: string, selector: Selector): number {
    const chosen = this.select(meetingId, selector);
    for (const p of chosen) {
      sendTo(p.socket, { type: 'disconnect' });
      p.socket.close(1000, 'disconnect');
    }
    return chosen.length;
  }

  /** Closes sockets without a word, as a lost connection would. */
  drop(meetingId: string, selector: Selector): number {
    const chosen = this.select(meetingId, selector);
    for (const p of chosen) p.socket.terminate();
    return chosen.length;
  }

  /** The relay's consent to send ends, as when a member's answers to its checks stop coming. */
  expireConsent(meetingId: string, selector: Selector): number {
    const chosen = this.select(meetingId, selector);
    for (const p of chosen) p.peer.expireConsent();
    return chosen.length;
  }

  sendError(meetingId: string, selector: Selector, message: string): number {
    const chosen = this.select(meetingId, selector);
    for (const p of chosen) sendTo(p.socket, { type: 'error', message });
    return chosen.length;
  }

  /** Sends a fresh offer of the relay at once (a glare when the member has an offer out). */
  sendOffer(meetingId: string, selector: Selector): number {
    const chosen = this.select(meetingId, selector);
    for (const p of chosen) p.peer.offer();
    return chosen.length;
  }

  /** The next answers of one side (see `AnswerFault`) are held back or lost; null clears the side's fault. */
  faultAnswers(meetingId: string, selector: Selector, side: AnswerSide, fault: AnswerFault | null): number {
    const chosen = this.select(meetingId, selector);
    for (const p of chosen) p.answerFaults[side] = fault && { ...fault };
    return chosen.length;
  }

  /** Passes an answer on at once, later, or never, as the side's fault says. */
  private withAnswerFault(p: Participant, side: AnswerSide, pass: () => void): void {
    const fault = p.answerFaults[side];
    if (!fault) return pass();
    fault.times--;
    if (fault.times <= 0) p.answerFaults[side] = null;
    if (fault.lose) return;
    setTimeout(() => {
      if (p.room.participants.get(p.id) === p) pass();
    }, fault.delayMs);
  }

  /** Figures for tests and the benchmark. */
  state() {
    return [...this.rooms.values()].map((room) => ({
      meetingId: room.meetingId,
      participants: [...room.participants.values()].map((p) => ({
        participantId: p.id, userId: p.who.userId, connection: p.peer.pc.connectionState, consentRenewals: p.peer.consentRenewals, signaling: p.peer.pc.signalingState,
        published: [...p.publications.values()].map((pub) => ({ name: pub.name, source: pub.source, packets: pub.received.packets, layers: [...pub.received.layers.keys()] })),
        forwarded: [...p.peer.forwards.entries()].map(([name, f]) => ({ name, streamId: f.streamId, layer: f.layer, sending: f.current?.rid ?? (f.current ? '' : null), pictureRequests: f.pictureRequests })),
      })),
    }));
  }

  /** Lets everyone go without marking anyone left (reset and shutdown). */
  async closeAll(): Promise<void> {
    this.presence.clear();
    const everyone = [...this.rooms.values()].flatMap((room) => [...room.participants.values()]);
    this.rooms.clear();
    for (const p of everyone) p.socket.terminate();
    await Promise.all(everyone.map((p) => p.peer.close()));
  }
}

const describe = (p: Participant) => ({ id: p.id, display_name: p.who.name, user_id: p.who.userId });

function sendTo(socket: WebSocket, message: Message): void {
  if (socket.readyState === socket.OPEN) socket.send(JSON.stringify(message));
}

function parse(text: string): Message | null {
  try {
    const value = JSON.parse(text);
    return value && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}
