/**
 * Office documents' live rooms on the shared collaboration relay: one shared document per office
 * document under "/office-collab/<id>", opened with a ticket from
 * POST /office/documents/{id}/collab-token. Members who may only read receive everything but
 * their changes are dropped. A room's state is written to the data folder when one is set, so it
 * outlives a restart; a purged document's stored state is deleted.
 */
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as Y from 'yjs';
import type { App } from '../core/app.ts';
import { CLOSE_FORBIDDEN, CLOSE_GONE, CLOSE_TICKET_EXPIRED, type CollabRelay, type RoomKind } from '../collab/relay.ts';
import { RANK, rankOf, roleOn } from './access.ts';
import type { OfficeRooms } from './office.ts';

const SAVE_DELAY_MS = 500;

/** Rooms' files are named by a hash of the document id, so no outside text reaches a path. */
export const roomFileOf = (dir: string, documentId: string) => join(dir, `${createHash('sha256').update(documentId).digest('hex')}.yjs`);

/** Adds the office kind to the relay and answers what the office routes need of the rooms. */
export function officeRooms(app: App, relay: CollabRelay, dataDir: string | null): OfficeRooms {
  if (dataDir) mkdirSync(dataDir, { recursive: true });
  const kind: RoomKind = {
    prefix: '/office-collab/',
    saveDelayMs: SAVE_DELAY_MS,
    // Versions are whole states of the room: its history stays.
    gc: false,
    admit(rest, query) {
      let documentId: string;
      try {
        documentId = decodeURIComponent(rest);
      } catch {
        return { close: CLOSE_GONE, reason: 'Document not found' };
      }
      const ticket = app.store.officeTickets.get(query.get('ticket') ?? '');
      if (!ticket || ticket.documentId !== documentId) return { close: CLOSE_FORBIDDEN, reason: 'Unknown ticket' };
      // An expired ticket is refused with the code on which the client asks for a fresh one.
      if (ticket.expiresAt <= Date.now()) return { close: CLOSE_TICKET_EXPIRED, reason: 'Ticket expired' };
      return { key: documentId, userId: ticket.userId };
    },
    access(documentId, userId) {
      const doc = app.store.officeDocuments.get(documentId);
      if (!doc) return { close: CLOSE_GONE, reason: 'Document deleted', purge: true };
      if (doc.deletedAt) return { close: CLOSE_GONE, reason: 'Document moved to trash' };
      const role = roleOn(app, doc, userId);
      if (!role) return { close: CLOSE_FORBIDDEN, reason: 'Access removed' };
      return rankOf(role) >= RANK.edit ? 'write' : 'read';
    },
    load(documentId, doc) {
      if (!dataDir) return;
      try {
        Y.applyUpdate(doc, readFileSync(roomFileOf(dataDir, documentId)));
      } catch {
        // A new room: nothing stored yet.
      }
    },
    save(documentId, doc) {
      if (!dataDir) return;
      const file = roomFileOf(dataDir, documentId);
      writeFileSync(`${file}.tmp`, Y.encodeStateAsUpdate(doc));
      renameSync(`${file}.tmp`, file);
    },
    purge(documentId) {
      if (dataDir) rmSync(roomFileOf(dataDir, documentId), { force: true });
    },
  };
  relay.add(kind);
  return {
    stateOf(documentId) {
      const update = Y.encodeStateAsUpdate(relay.room(kind, documentId).doc);
      return update.length > 2 ? Buffer.from(update).toString('base64') : null;
    },
    restore(documentId, state) {
      restoreInto(relay.room(kind, documentId).doc, Buffer.from(state, 'base64'));
    },
    purge(documentId) {
      relay.purge(kind, documentId, 'Document deleted');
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
