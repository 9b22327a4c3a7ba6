/**
 * Live code files: short-lived collaboration tickets and the y-websocket rooms under
 * "/code-collab/<workspace id>/<encoded path>". Each room holds the file's shared document
 * (text "monaco"), relays document and awareness updates between its members, drops document
 * changes from members who may not write, and writes the text back to the file store.
 */
import { randomBytes } from 'node:crypto';
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import * as Y from 'yjs';
import * as syncProtocol from 'y-protocols/sync';
import * as awarenessProtocol from 'y-protocols/awareness';
import * as encoding from 'lib0/encoding';
import * as decoding from 'lib0/decoding';

export const COLLAB_PATH = '/code-collab/';
/** Tickets last longer than the client's reuse window (240 s). */
export const CODE_TICKET_LIFETIME_MS = 300_000;
/** Close codes the client reads: an expired ticket is refreshed, the others are final. */
export const CLOSE_TICKET_EXPIRED = 4401;
export const CLOSE_FORBIDDEN = 4403;
export const CLOSE_GONE = 4404;

/** The clock of ticket lifetimes; tests move it forward. */
export const ticketClock = { now: () => Date.now() };

const MESSAGE_SYNC = 0;
const MESSAGE_AWARENESS = 1;
const MESSAGE_QUERY_AWARENESS = 3;
const WRITE_BACK_MS = 300;

interface Ticket {
  userId: string;
  workspaceId: string;
  expiresAt: number;
}

/** What the rooms need of the file store, so they hold no store logic of their own. */
export interface CollabFiles {
  /** The text of a file, or null when there is no such file. */
  read(workspaceId: string, path: string): string | null;
  /** Stores the text of a live file (a new version). */
  write(workspaceId: string, path: string, content: string): void;
  /** Whether the member may open the workspace, and whether they may write. */
  access(workspaceId: string, userId: string): { read: boolean; write: boolean };
}

interface Peer {
  userId: string;
  write: boolean;
  clients: Set<number>;
}

class Room {
  readonly doc = new Y.Doc();
  readonly awareness = new awarenessProtocol.Awareness(this.doc);
  readonly peers = new Map<WebSocket, Peer>();
  private timer: NodeJS.Timeout | null = null;

  constructor(
    public workspaceId: string,
    public path: string,
    content: string,
    private readonly onText: (room: Room) => void,
  ) {
    this.awareness.setLocalState(null);
    this.doc.getText('monaco').insert(0, content);
    this.doc.on('update', (update: Uint8Array, origin: unknown) => {
      const encoder = encoding.createEncoder();
      encoding.writeVarUint(encoder, MESSAGE_SYNC);
      syncProtocol.writeUpdate(encoder, update);
      this.broadcast(encoding.toUint8Array(encoder), origin);
      this.scheduleWriteBack();
    });
    this.awareness.on('update', ({ added, updated, removed }: { added: number[]; updated: number[]; removed: number[] }, origin: unknown) => {
      const peer = this.peers.get(origin as WebSocket);
      if (peer) {
        for (const id of added) peer.clients.add(id);
        for (const id of removed) peer.clients.delete(id);
      }
      const changed = [...added, ...updated, ...removed];
      const encoder = encoding.createEncoder();
      encoding.writeVarUint(encoder, MESSAGE_AWARENESS);
      encoding.writeVarUint8Array(encoder, awarenessProtocol.encodeAwarenessUpdate(this.awareness, changed));
      this.broadcast(encoding.toUint8Array(encoder), null);
    });
  }

  get text(): string {
    return this.doc.getText('monaco').toString();
  }

  /** Replaces the whole text with `next` by its one changed span, so concurrent edits elsewhere survive. */
  replaceText(next: string): void {
    const text = this.doc.getText('monaco');
    const current = text.toString();
    let start = 0;
    while (start < current.length && start < next.length && current[start] === next[start]) start++;
    let end = 0;
    while (end < current.length - start && end < next.length - start && current[current.length - 1 - end] === next[next.length - 1 - end]) end++;
    this.doc.transact(() => {
      text.delete(start, current.length - start - end);
      text.insert(start, next.slice(start, next.length - end));
    }, 'server');
  }

  flush(): void {
    if (!this.timer) return;
    clearTimeout(this.timer);
    this.timer = null;
    this.onText(this);
  }

  private scheduleWriteBack(): void {
    if (this.timer) return;
    this.timer = setTimeout(() => {
      this.timer = null;
      this.onText(this);
    }, WRITE_BACK_MS);
  }

  private broadcast(message: Uint8Array, except: unknown): void {
    for (const socket of this.peers.keys()) if (socket !== except && socket.readyState === socket.OPEN) socket.send(message);
  }

  join(socket: WebSocket, peer: Peer): void {
    this.peers.set(socket, peer);
    socket.binaryType = 'nodebuffer';
    socket.on('message', (data: Buffer) => this.receive(socket, peer, new Uint8Array(data)));
    socket.on('close', () => this.leave(socket));
    socket.on('error', () => socket.terminate());
    const encoder = encoding.createEncoder();
    encoding.writeVarUint(encoder, MESSAGE_SYNC);
    syncProtocol.writeSyncStep1(encoder, this.doc);
    socket.send(encoding.toUint8Array(encoder));
    const states = this.awareness.getStates();
    if (states.size > 0) {
      const awareness = encoding.createEncoder();
      encoding.writeVarUint(awareness, MESSAGE_AWARENESS);
      encoding.writeVarUint8Array(awareness, awarenessProtocol.encodeAwarenessUpdate(this.awareness, [...states.keys()]));
      socket.send(encoding.toUint8Array(awareness));
    }
  }

  private receive(socket: WebSocket, peer: Peer, data: Uint8Array): void {
    try {
      const decoder = decoding.createDecoder(data);
      const type = decoding.readVarUint(decoder);
      if (type === MESSAGE_SYNC) {
        // A member who may not write still syncs (step 1 asks for our state); their changes are dropped.
        const step = decoding.peekVarUint(decoder);
        if (!peer.write && step !== syncProtocol.messageYjsSyncStep1) return;
        const encoder = encoding.createEncoder();
        encoding.writeVarUint(encoder, MESSAGE_SYNC);
        syncProtocol.readSyncMessage(decoder, encoder, this.doc, socket);
        if (encoding.length(encoder) > 1) socket.send(encoding.toUint8Array(encoder));
      } else if (type === MESSAGE_AWARENESS) {
        awarenessProtocol.applyAwarenessUpdate(this.awareness, decoding.readVarUint8Array(decoder), socket);
      } else if (type === MESSAGE_QUERY_AWARENESS) {
        const encoder = encoding.createEncoder();
        encoding.writeVarUint(encoder, MESSAGE_AWARENESS);
        encoding.writeVarUint8Array(encoder, awarenessProtocol.encodeAwarenessUpdate(this.awareness, [...this.awareness.getStates().keys()]));
        socket.send(encoding.toUint8Array(encoder));
      }
    } catch {
      // A malformed message ends that connection only.
      socket.close(1003, 'bad message');
    }
  }

  private leave(socket: WebSocket): void {
    const peer = this.peers.get(socket);
    if (!peer) return;
    this.peers.delete(socket);
    awarenessProtocol.removeAwarenessStates(this.awareness, [...peer.clients], null);
  }

  close(code: number, reason: string, which: (peer: Peer) => boolean = () => true): void {
    for (const [socket, peer] of [...this.peers]) if (which(peer)) socket.close(code, reason);
  }

  destroy(): void {
    this.flush();
    this.close(CLOSE_GONE, 'file gone');
    this.awareness.destroy();
    this.doc.destroy();
  }
}

const roomKey = (workspaceId: string, path: string) => `${workspaceId}\n${path}`;

/** The collaboration tickets and live rooms of code files. */
export class CodeCollab {
  private readonly tickets = new Map<string, Ticket>();
  private readonly rooms = new Map<string, Room>();
  private readonly wss = new WebSocketServer({ noServer: true, maxPayload: 8 * 1024 * 1024 });

  constructor(private readonly files: CollabFiles) {}

  private now(): number {
    return ticketClock.now();
  }

  issueTicket(workspaceId: string, userId: string): string {
    const token = randomBytes(24).toString('base64url');
    const now = this.now();
    for (const [key, ticket] of this.tickets) if (ticket.expiresAt <= now) this.tickets.delete(key);
    this.tickets.set(token, { userId, workspaceId, expiresAt: now + CODE_TICKET_LIFETIME_MS });
    return token;
  }

  /** The live text of a file, when its room is open. */
  liveText(workspaceId: string, path: string): string | null {
    return this.rooms.get(roomKey(workspaceId, path))?.text ?? null;
  }

  /** Puts new text into an open room (a REST save or an accepted suggestion); false when the file is not live. */
  replaceLiveText(workspaceId: string, path: string, content: string): boolean {
    const room = this.rooms.get(roomKey(workspaceId, path));
    if (!room) return false;
    room.replaceText(content);
    room.flush();
    return true;
  }

  /** Moves the rooms of a renamed file or folder to their new paths, documents and members included. */
  move(workspaceId: string, from: string, to: string): void {
    for (const room of [...this.rooms.values()]) {
      if (room.workspaceId !== workspaceId || (room.path !== from && !room.path.startsWith(`${from}/`))) continue;
      this.rooms.delete(roomKey(workspaceId, room.path));
      room.path = to + room.path.slice(from.length);
      this.rooms.set(roomKey(workspaceId, room.path), room);
    }
  }

  /** Ends the rooms of a deleted file or folder. */
  remove(workspaceId: string, path: string): void {
    for (const room of [...this.rooms.values()]) {
      if (room.workspaceId !== workspaceId || (room.path !== path && !room.path.startsWith(`${path}/`))) continue;
      this.rooms.delete(roomKey(workspaceId, room.path));
      room.destroy();
    }
  }

  /** Closes the live connections of a member who lost access (or all of a deleted workspace). */
  closeMember(workspaceId: string, userId: string | null): void {
    for (const room of this.rooms.values()) {
      if (room.workspaceId === workspaceId) room.close(CLOSE_FORBIDDEN, 'forbidden', (peer) => userId === null || peer.userId === userId);
    }
  }

  reset(): void {
    for (const room of this.rooms.values()) room.destroy();
    this.rooms.clear();
    this.tickets.clear();
  }

  /** Takes an upgrade under the collaboration path; answers false for any other path. */
  upgrade(req: IncomingMessage, socket: Duplex, head: Buffer, path: string): boolean {
    if (!path.startsWith(COLLAB_PATH)) return false;
    const query = new URL(req.url ?? '/', 'http://devserver.invalid').searchParams;
    this.wss.handleUpgrade(req, socket, head, (ws) => this.admit(ws, path.slice(COLLAB_PATH.length), query.get('ticket')));
    return true;
  }

  private admit(ws: WebSocket, rest: string, token: string | null): void {
    const ticket = token ? this.tickets.get(token) : undefined;
    if (!ticket) return ws.close(CLOSE_FORBIDDEN, 'unknown ticket');
    if (ticket.expiresAt <= this.now()) {
      this.tickets.delete(token!);
      return ws.close(CLOSE_TICKET_EXPIRED, 'ticket expired');
    }
    const slash = rest.indexOf('/');
    let workspaceId = '';
    let path = '';
    try {
      workspaceId = decodeURIComponent(rest.slice(0, slash));
      path = decodeURIComponent(rest.slice(slash + 1));
    } catch {
      return ws.close(CLOSE_GONE, 'no such file');
    }
    if (slash < 0 || workspaceId !== ticket.workspaceId) return ws.close(CLOSE_FORBIDDEN, 'forbidden');
    const access = this.files.access(workspaceId, ticket.userId);
    if (!access.read) return ws.close(CLOSE_FORBIDDEN, 'forbidden');
    let room = this.rooms.get(roomKey(workspaceId, path));
    if (!room) {
      const content = this.files.read(workspaceId, path);
      if (content === null) return ws.close(CLOSE_GONE, 'no such file');
      room = new Room(workspaceId, path, content, (r) => this.files.write(r.workspaceId, r.path, r.text));
      this.rooms.set(roomKey(workspaceId, path), room);
    }
    room.join(ws, { userId: ticket.userId, write: access.write, clients: new Set() });
  }
}
