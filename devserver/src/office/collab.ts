/**
 * The collaboration relay: one shared document per office document, kept in step over the
 * y-websocket protocol. A socket opens with a ticket from POST /office/documents/{id}/collab-token;
 * members without write access receive everything but their changes are dropped; presence is
 * relayed to everyone in the room. A room's state is written to the data folder when one is set,
 * so it outlives a restart.
 */
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import type { IncomingMessage } from 'node:http';
import { join } from 'node:path';
import type { Duplex } from 'node:stream';
import { WebSocketServer, type WebSocket } from 'ws';
import * as Y from 'yjs';
import * as awarenessProtocol from 'y-protocols/awareness';
import * as syncProtocol from 'y-protocols/sync';
import * as encoding from 'lib0/encoding';
import * as decoding from 'lib0/decoding';
import type { App } from '../core/app.ts';
import { RANK, rankOf, roleOn } from './access.ts';
import type { OfficeRooms } from './office.ts';

const MESSAGE_SYNC = 0;
const MESSAGE_AWARENESS = 1;
const SAVE_DELAY_MS = 500;
const PATH = /^\/office-collab\/([^/]+)$/;

interface Connection {
  socket: WebSocket;
  canWrite: boolean;
  /** Awareness clients this socket announced, removed when it closes. */
  clients: Set<number>;
}

interface Room {
  doc: Y.Doc;
  awareness: awarenessProtocol.Awareness;
  connections: Set<Connection>;
  saveTimer: ReturnType<typeof setTimeout> | null;
}

export interface CollabRelay extends OfficeRooms {
  handleUpgrade(req: IncomingMessage, socket: Duplex, head: Buffer): boolean;
  /** Writes every pending room and forgets them (server reset or close). */
  reset(): void;
}

/** Rooms' files are named by a hash of the document id, so no outside text reaches a path. */
const fileOf = (dir: string, documentId: string) => join(dir, `${createHash('sha256').update(documentId).digest('hex')}.yjs`);

export function createCollabRelay(app: App, dataDir: string | null): CollabRelay {
  const rooms = new Map<string, Room>();
  const wss = new WebSocketServer({ noServer: true, maxPayload: 16 * 1024 * 1024 });
  if (dataDir) mkdirSync(dataDir, { recursive: true });

  const save = (documentId: string, room: Room) => {
    room.saveTimer = null;
    if (!dataDir) return;
    const file = fileOf(dataDir, documentId);
    writeFileSync(`${file}.tmp`, Y.encodeStateAsUpdate(room.doc));
    renameSync(`${file}.tmp`, file);
  };

  function roomOf(documentId: string): Room {
    let room = rooms.get(documentId);
    if (room) return room;
    const doc = new Y.Doc({ gc: false });
    if (dataDir) {
      try {
        Y.applyUpdate(doc, readFileSync(fileOf(dataDir, documentId)));
      } catch {
        // A new room: nothing stored yet.
      }
    }
    const awareness = new awarenessProtocol.Awareness(doc);
    awareness.setLocalState(null);
    const created: Room = { doc, awareness, connections: new Set(), saveTimer: null };
    room = created;
    doc.on('update', (update: Uint8Array, origin: unknown) => {
      const encoder = encoding.createEncoder();
      encoding.writeVarUint(encoder, MESSAGE_SYNC);
      syncProtocol.writeUpdate(encoder, update);
      const message = encoding.toUint8Array(encoder);
      for (const c of created.connections) if (c !== origin) send(c, message);
      if (created.saveTimer) clearTimeout(created.saveTimer);
      created.saveTimer = setTimeout(() => save(documentId, created), SAVE_DELAY_MS);
    });
    awareness.on('update', ({ added, updated, removed }: { added: number[]; updated: number[]; removed: number[] }, origin: unknown) => {
      const changed = [...added, ...updated, ...removed];
      if (origin && typeof origin === 'object' && 'clients' in origin) {
        const conn = origin as Connection;
        for (const id of added) conn.clients.add(id);
        for (const id of removed) conn.clients.delete(id);
      }
      const encoder = encoding.createEncoder();
      encoding.writeVarUint(encoder, MESSAGE_AWARENESS);
      encoding.writeVarUint8Array(encoder, awarenessProtocol.encodeAwarenessUpdate(awareness, changed));
      const message = encoding.toUint8Array(encoder);
      for (const c of created.connections) send(c, message);
    });
    rooms.set(documentId, created);
    return created;
  }

  function send(conn: Connection, message: Uint8Array) {
    if (conn.socket.readyState === conn.socket.OPEN) conn.socket.send(message);
  }

  function onMessage(room: Room, conn: Connection, data: Uint8Array) {
    const decoder = decoding.createDecoder(data);
    const encoder = encoding.createEncoder();
    const type = decoding.readVarUint(decoder);
    if (type === MESSAGE_SYNC) {
      encoding.writeVarUint(encoder, MESSAGE_SYNC);
      const syncType = decoding.readVarUint(decoder);
      if (syncType === syncProtocol.messageYjsSyncStep1) {
        syncProtocol.writeSyncStep2(encoder, room.doc, decoding.readVarUint8Array(decoder));
      } else if (syncType === syncProtocol.messageYjsSyncStep2 || syncType === syncProtocol.messageYjsUpdate) {
        // Changes of members who may only read never reach the room.
        if (conn.canWrite) Y.applyUpdate(room.doc, decoding.readVarUint8Array(decoder), conn);
      }
      if (encoding.length(encoder) > 1) send(conn, encoding.toUint8Array(encoder));
    } else if (type === MESSAGE_AWARENESS) {
      awarenessProtocol.applyAwarenessUpdate(room.awareness, decoding.readVarUint8Array(decoder), conn);
    }
  }

  function join(documentId: string, socket: WebSocket, canWrite: boolean) {
    const room = roomOf(documentId);
    const conn: Connection = { socket, canWrite, clients: new Set() };
    room.connections.add(conn);
    socket.binaryType = 'arraybuffer';
    socket.on('message', (raw: ArrayBuffer) => {
      try {
        onMessage(room, conn, new Uint8Array(raw));
      } catch {
        socket.close(1003, 'Malformed message');
      }
    });
    socket.on('close', () => {
      room.connections.delete(conn);
      awarenessProtocol.removeAwarenessStates(room.awareness, [...conn.clients], null);
    });
    // Start the exchange: our state vector, then who is here.
    const encoder = encoding.createEncoder();
    encoding.writeVarUint(encoder, MESSAGE_SYNC);
    syncProtocol.writeSyncStep1(encoder, room.doc);
    send(conn, encoding.toUint8Array(encoder));
    const states = [...room.awareness.getStates().keys()];
    if (states.length) {
      const aw = encoding.createEncoder();
      encoding.writeVarUint(aw, MESSAGE_AWARENESS);
      encoding.writeVarUint8Array(aw, awarenessProtocol.encodeAwarenessUpdate(room.awareness, states));
      send(conn, encoding.toUint8Array(aw));
    }
  }

  const refuse = (socket: Duplex, status: number, text: string) => {
    socket.end(`HTTP/1.1 ${status} ${text}\r\nConnection: close\r\nContent-Length: 0\r\n\r\n`);
  };

  return {
    handleUpgrade(req, socket, head) {
      const url = new URL(req.url ?? '/', 'http://devserver.invalid');
      const match = PATH.exec(url.pathname);
      if (!match) return false;
      let documentId: string;
      try {
        documentId = decodeURIComponent(match[1]!);
      } catch {
        refuse(socket, 400, 'Bad Request');
        return true;
      }
      const ticket = app.store.officeTickets.get(url.searchParams.get('ticket') ?? '');
      const doc = app.store.officeDocuments.get(documentId);
      // An expired or foreign ticket is refused, so the client asks for a fresh one.
      if (!ticket || ticket.expiresAt <= Date.now() || ticket.documentId !== documentId || !doc || doc.deletedAt) {
        refuse(socket, 401, 'Unauthorized');
        return true;
      }
      const role = roleOn(app, doc, ticket.userId);
      if (!role) {
        refuse(socket, 403, 'Forbidden');
        return true;
      }
      wss.handleUpgrade(req, socket, head, (ws) => join(documentId, ws, rankOf(role) >= RANK.edit));
      return true;
    },

    stateOf(documentId) {
      const update = Y.encodeStateAsUpdate(roomOf(documentId).doc);
      return update.length > 2 ? Buffer.from(update).toString('base64') : null;
    },

    restore(documentId, state) {
      restoreInto(roomOf(documentId).doc, Buffer.from(state, 'base64'));
    },

    reset() {
      for (const [id, room] of rooms) {
        if (room.saveTimer) {
          clearTimeout(room.saveTimer);
          save(id, room);
        }
        for (const c of room.connections) c.socket.terminate();
        room.doc.destroy();
      }
      rooms.clear();
    },
  };
}

/**
 * Brings an earlier state back as new operations on top of what is there, so every member's copy
 * follows by ordinary sync: each top-level shared type of the old state replaces the current one's
 * content. The type of each is read from the old state's own structure.
 */
export function restoreInto(doc: Y.Doc, oldState: Uint8Array): void {
  const old = new Y.Doc({ gc: false });
  Y.applyUpdate(old, oldState);
  doc.transact(() => {
    for (const [name, placeholder] of old.share) {
      const kind = typeOf(placeholder);
      if (kind === 'map') {
        const from = old.getMap(name);
        const to = doc.getMap(name);
        for (const key of [...to.keys()]) if (!from.has(key)) to.delete(key);
        for (const [key, value] of from.entries()) to.set(key, cloneValue(value));
      } else if (kind === 'text') {
        const from = old.getText(name);
        const to = doc.getText(name);
        to.delete(0, to.length);
        to.applyDelta(from.toDelta());
      } else if (kind === 'xml') {
        const from = old.getXmlFragment(name);
        const to = doc.getXmlFragment(name);
        to.delete(0, to.length);
        to.insert(0, from.toArray().map((child) => child.clone()) as (Y.XmlElement | Y.XmlText)[]);
      } else {
        const from = old.getArray(name);
        const to = doc.getArray(name);
        to.delete(0, to.length);
        to.insert(0, from.toArray().map(cloneValue));
      }
    }
  });
  old.destroy();
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any
const cloneValue = (value: unknown): unknown => (value instanceof Y.AbstractType ? (value as Y.AbstractType<any>).clone() : value);

/** What a top-level type decoded without its constructor holds: keyed entries, text, XML nodes or a list. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
function typeOf(type: Y.AbstractType<any>): 'map' | 'text' | 'xml' | 'array' {
  if (type._map.size > 0) return 'map';
  for (let item = type._start; item; item = item.right) {
    const content = item.content;
    if (content instanceof Y.ContentString || content instanceof Y.ContentFormat || content instanceof Y.ContentEmbed) return 'text';
    if (content instanceof Y.ContentType) {
      const inner = content.type;
      if (inner instanceof Y.XmlElement || inner instanceof Y.XmlText) return 'xml';
    }
  }
  return 'array';
}
