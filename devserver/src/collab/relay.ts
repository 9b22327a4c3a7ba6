/**
 * The collaboration relay: every live room of every kind (office documents, code files, any later
 * one) over the y-websocket protocol. A kind supplies a small adapter: how a socket's address and
 * ticket name a room and a member, what the member may do there, how a room is filled and kept.
 * The relay does the rest once: sync, presence, dropping the changes of members who may only
 * read, close codes, and the member's rights checked again for as long as the socket is open.
 *
 * Rooms are keyed by the record's id, never its path: a renamed record keeps its live room, a
 * record that is gone ends it, and a purged one loses its stored state.
 */
import type { IncomingMessage } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import * as Y from 'yjs';
import * as awarenessProtocol from 'y-protocols/awareness';
import * as authProtocol from 'y-protocols/auth';
import * as syncProtocol from 'y-protocols/sync';
import * as encoding from 'lib0/encoding';
import * as decoding from 'lib0/decoding';

/** Close codes the client reads: an expired ticket is refreshed; a refused one is asked for again once; a gone record is final. */
export const CLOSE_TICKET_EXPIRED = 4401;
export const CLOSE_FORBIDDEN = 4403;
export const CLOSE_GONE = 4404;
/** The text of the permission-denied message that tells a member their socket became read-only. */
export const READ_ONLY_REASON = 'read-only';

const MESSAGE_SYNC = 0;
const MESSAGE_AWARENESS = 1;
const MESSAGE_AUTH = 2;
const MESSAGE_QUERY_AWARENESS = 3;
/** Tells a client that asked (parameter `generation`) which record its room is: it sends it back on reconnects. */
export const MESSAGE_ROOM = 100;
/** How often rights that lapse by themselves (expiring grants) are checked, besides after every change. */
const SWEEP_MS = 500;

/** A refusal: the socket is closed with this code and reason. `purge` also deletes the room's stored state. */
export interface Refusal {
  close: number;
  reason: string;
  purge?: boolean;
}
export type Access = 'write' | 'read' | Refusal;
const isRefusal = (a: unknown): a is Refusal => typeof a === 'object' && a !== null && 'close' in a;

/** One kind of live room. */
export interface RoomKind {
  /** The URL path prefix of its sockets, with the trailing slash ("/office-collab/"). */
  prefix: string;
  /** Resolves the rest of the path and the query to a room key (the record's id) and a member, or a refusal. */
  admit(rest: string, query: URLSearchParams): { key: string; userId: string } | Refusal;
  /** What the member may do in the room now; asked at every join and again while the socket is open. */
  access(key: string, userId: string): Access;
  /** Fills a new room's document (stored state, or the record's content). */
  load(key: string, doc: Y.Doc): void;
  /** Keeps a room's state after changes (debounced by `saveDelayMs`). */
  save(key: string, doc: Y.Doc): void;
  /** Deletes a room's stored state (the record was purged). */
  purge?(key: string): void;
  saveDelayMs: number;
  /** Whether the room gets a garbage-collected document (false keeps history for versions). */
  gc?: boolean;
}

interface Connection {
  socket: WebSocket;
  userId: string;
  canWrite: boolean;
  /** Awareness clients this socket announced, removed when it closes. */
  clients: Set<number>;
}

export interface Room {
  kind: RoomKind;
  key: string;
  doc: Y.Doc;
  awareness: awarenessProtocol.Awareness;
  connections: Set<Connection>;
  saveTimer: ReturnType<typeof setTimeout> | null;
}

const frame = (type: number, write: (e: encoding.Encoder) => void) => {
  const encoder = encoding.createEncoder();
  encoding.writeVarUint(encoder, type);
  write(encoder);
  return encoding.toUint8Array(encoder);
};

export class CollabRelay {
  private readonly kinds: RoomKind[] = [];
  private readonly rooms = new Map<string, Room>();
  private readonly wss = new WebSocketServer({ noServer: true, maxPayload: 16 * 1024 * 1024 });
  private sweepTimer: ReturnType<typeof setInterval> | null = null;
  /** Off only to show that without the re-check a revoked member keeps editing. */
  recheckEnabled = true;

  add(kind: RoomKind): void {
    this.kinds.push(kind);
  }

  private id(kind: RoomKind, key: string) {
    return `${kind.prefix}${key}`;
  }

  /** The room of a record, made (and filled) when it is not open yet. */
  room(kind: RoomKind, key: string): Room {
    const id = this.id(kind, key);
    const found = this.rooms.get(id);
    if (found) return found;
    const doc = new Y.Doc({ gc: kind.gc ?? true });
    kind.load(key, doc);
    const awareness = new awarenessProtocol.Awareness(doc);
    awareness.setLocalState(null);
    const room: Room = { kind, key, doc, awareness, connections: new Set(), saveTimer: null };
    doc.on('update', (update: Uint8Array, origin: unknown) => {
      const message = frame(MESSAGE_SYNC, (e) => syncProtocol.writeUpdate(e, update));
      for (const c of room.connections) if (c !== origin) this.send(c, message);
      if (room.saveTimer) clearTimeout(room.saveTimer);
      room.saveTimer = setTimeout(() => this.save(room), kind.saveDelayMs);
    });
    awareness.on('update', ({ added, updated, removed }: { added: number[]; updated: number[]; removed: number[] }, origin: unknown) => {
      if (origin && typeof origin === 'object' && 'clients' in origin) {
        const conn = origin as Connection;
        for (const c of added) conn.clients.add(c);
        for (const c of removed) conn.clients.delete(c);
      }
      const message = frame(MESSAGE_AWARENESS, (e) => encoding.writeVarUint8Array(e, awarenessProtocol.encodeAwarenessUpdate(awareness, [...added, ...updated, ...removed])));
      for (const c of room.connections) this.send(c, message);
    });
    this.rooms.set(id, room);
    this.startSweep();
    return room;
  }

  /** The open room of a record, if any. */
  openRoom(kind: RoomKind, key: string): Room | undefined {
    return this.rooms.get(this.id(kind, key));
  }

  private save(room: Room): void {
    if (room.saveTimer) clearTimeout(room.saveTimer);
    room.saveTimer = null;
    room.kind.save(room.key, room.doc);
  }

  /** Writes a room's pending changes now. */
  flush(room: Room): void {
    if (room.saveTimer) this.save(room);
  }

  private send(conn: Connection, message: Uint8Array) {
    if (conn.socket.readyState === conn.socket.OPEN) conn.socket.send(message);
  }

  /** Takes an upgrade under one of the kinds' prefixes; answers false for any other path. */
  handleUpgrade(req: IncomingMessage, socket: Duplex, head: Buffer, path: string): boolean {
    const kind = this.kinds.find((k) => path.startsWith(k.prefix));
    if (!kind) return false;
    const query = new URL(req.url ?? '/', 'http://devserver.invalid').searchParams;
    this.wss.handleUpgrade(req, socket, head, (ws) => this.admit(kind, ws, path.slice(kind.prefix.length), query));
    return true;
  }

  private admit(kind: RoomKind, ws: WebSocket, rest: string, query: URLSearchParams): void {
    const admitted = kind.admit(rest, query);
    if (isRefusal(admitted)) return ws.close(admitted.close, admitted.reason);
    const access = kind.access(admitted.key, admitted.userId);
    if (isRefusal(access)) return ws.close(access.close, access.reason);
    const room = this.room(kind, admitted.key);
    const conn: Connection = { socket: ws, userId: admitted.userId, canWrite: access === 'write', clients: new Set() };
    room.connections.add(conn);
    ws.binaryType = 'nodebuffer';
    ws.on('message', (data: Buffer) => this.receive(room, conn, new Uint8Array(data)));
    ws.on('close', () => this.leave(room, conn));
    ws.on('error', () => ws.terminate());
    if (query.has('generation')) this.send(conn, frame(MESSAGE_ROOM, (e) => encoding.writeVarString(e, admitted.key)));
    if (!conn.canWrite) this.send(conn, frame(MESSAGE_AUTH, (e) => authProtocol.writePermissionDenied(e, READ_ONLY_REASON)));
    // Start the exchange: our state vector, then who is here.
    this.send(conn, frame(MESSAGE_SYNC, (e) => syncProtocol.writeSyncStep1(e, room.doc)));
    const states = [...room.awareness.getStates().keys()];
    if (states.length) this.send(conn, frame(MESSAGE_AWARENESS, (e) => encoding.writeVarUint8Array(e, awarenessProtocol.encodeAwarenessUpdate(room.awareness, states))));
  }

  private receive(room: Room, conn: Connection, data: Uint8Array): void {
    try {
      const decoder = decoding.createDecoder(data);
      const type = decoding.readVarUint(decoder);
      if (type === MESSAGE_SYNC) {
        // A member who may not write still syncs (step 1 asks for our state); their changes are dropped.
        if (!conn.canWrite && decoding.peekVarUint(decoder) !== syncProtocol.messageYjsSyncStep1) return;
        const encoder = encoding.createEncoder();
        encoding.writeVarUint(encoder, MESSAGE_SYNC);
        syncProtocol.readSyncMessage(decoder, encoder, room.doc, conn);
        if (encoding.length(encoder) > 1) this.send(conn, encoding.toUint8Array(encoder));
      } else if (type === MESSAGE_AWARENESS) {
        awarenessProtocol.applyAwarenessUpdate(room.awareness, decoding.readVarUint8Array(decoder), conn);
      } else if (type === MESSAGE_QUERY_AWARENESS) {
        this.send(conn, frame(MESSAGE_AWARENESS, (e) => encoding.writeVarUint8Array(e, awarenessProtocol.encodeAwarenessUpdate(room.awareness, [...room.awareness.getStates().keys()]))));
      }
    } catch {
      // A malformed message ends that connection only.
      conn.socket.close(1003, 'Malformed message');
    }
  }

  private leave(room: Room, conn: Connection): void {
    if (!room.connections.delete(conn)) return;
    awarenessProtocol.removeAwarenessStates(room.awareness, [...conn.clients], null);
  }

  /**
   * Checks every open socket's rights again: a member who may now only read is downgraded (their
   * further changes are dropped and they are told), one who may no longer see the record is
   * closed with the reason, and a room whose record is gone ends (its stored state deleted when
   * the record was purged). Runs after every change the server accepts and every half second.
   */
  recheck(): void {
    if (!this.recheckEnabled) return;
    for (const room of [...this.rooms.values()]) {
      if (room.connections.size === 0) continue;
      const seen = new Map<string, Access>();
      for (const conn of [...room.connections]) {
        let access = seen.get(conn.userId);
        if (access === undefined) seen.set(conn.userId, (access = room.kind.access(room.key, conn.userId)));
        if (isRefusal(access)) {
          if (access.purge) return this.end(room, access);
          this.leave(room, conn);
          conn.socket.close(access.close, access.reason);
        } else if (access === 'read' && conn.canWrite) {
          conn.canWrite = false;
          this.send(conn, frame(MESSAGE_AUTH, (e) => authProtocol.writePermissionDenied(e, READ_ONLY_REASON)));
        } else if (access === 'write' && !conn.canWrite) {
          conn.canWrite = true;
        }
      }
    }
  }

  /** Ends a room: its sockets are closed with the reason; a purge also deletes what was stored. */
  end(room: Room, why: Refusal): void {
    this.rooms.delete(this.id(room.kind, room.key));
    if (room.saveTimer) clearTimeout(room.saveTimer);
    room.saveTimer = null;
    for (const conn of [...room.connections]) conn.socket.close(why.close, why.reason);
    room.connections.clear();
    room.awareness.destroy();
    room.doc.destroy();
    if (why.purge) room.kind.purge?.(room.key);
  }

  /** Ends a record's room, whether or not it is open, and deletes its stored state. */
  purge(kind: RoomKind, key: string, reason: string): void {
    const room = this.openRoom(kind, key);
    if (room) this.end(room, { close: CLOSE_GONE, reason, purge: true });
    else kind.purge?.(key);
  }

  private startSweep(): void {
    if (this.sweepTimer) return;
    this.sweepTimer = setInterval(() => this.recheck(), SWEEP_MS);
    this.sweepTimer.unref();
  }

  /** Writes every pending room, closes every socket and forgets the rooms (server reset or close). */
  reset(): void {
    for (const room of [...this.rooms.values()]) {
      this.flush(room);
      for (const c of room.connections) c.socket.terminate();
      room.awareness.destroy();
      room.doc.destroy();
    }
    this.rooms.clear();
    if (this.sweepTimer) clearInterval(this.sweepTimer);
    this.sweepTimer = null;
  }

  /** Figures for the benchmark: rooms and sockets open. */
  get size(): { rooms: number; sockets: number } {
    let sockets = 0;
    for (const room of this.rooms.values()) sockets += room.connections.size;
    return { rooms: this.rooms.size, sockets };
  }
}
