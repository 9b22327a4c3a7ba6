// What every live room's client does beside the y-websocket provider: tickets on reconnect, the server's close codes, the record the room belongs to, and read-only notices.
import * as decoding from 'lib0/decoding';
import * as authProtocol from 'y-protocols/auth';
import type * as Y from 'yjs';

/** Close codes of the collaboration server. */
export const CLOSE_TICKET_EXPIRED = 4401;
export const CLOSE_FORBIDDEN = 4403;
export const CLOSE_GONE = 4404;
/** The server's message naming the record a room belongs to; sent back as `generation` on reconnects. */
export const MESSAGE_ROOM = 100;
const MESSAGE_AUTH = 2;
/** The permission-denied text that says the socket became read-only. */
export const READ_ONLY_REASON = 'read-only';
/** A refused socket gets one fresh ticket; refused again this soon after, the member has lost access. */
const REFUSED_AGAIN_MS = 10_000;

/** What the member may do in the room as the server last said: write, read, nothing any more, or the record is gone. */
export type LiveAccess = 'write' | 'read' | 'forbidden' | 'gone';

/** The part of the y-websocket provider the room's client uses. */
export interface ProviderLike {
  doc?: Y.Doc;
  params: Record<string, string>;
  roomname?: string;
  shouldConnect?: boolean;
  /** The provider's handlers by message type: (encoder, decoder, provider, emitSynced, type). */
  messageHandlers?: unknown[];
  on(event: 'connection-close', listener: (event: { code: number; reason: string } | null | undefined) => void): void;
  on(event: 'sync', listener: (synced: boolean) => void): void;
  on(event: 'status', listener: (e: { status: string }) => void): void;
  off(event: 'connection-close', listener: (event: { code: number; reason: string } | null | undefined) => void): void;
  connect(): void;
}

export interface LiveRoomOptions {
  /** A ticket: a fresh one when `fresh`, else one the cache may reuse; null when none can be had. */
  ticket(fresh: boolean): Promise<string | null>;
  /** An ordinary close asks for a new ticket at most this often (so the next reconnect carries a live one). */
  refreshEveryMs: number;
  now?: () => number;
  /** Access before the server says otherwise. */
  initial?: LiveAccess;
}

export interface LiveRoom {
  access(): LiveAccess;
  /** Called with every change of access; answers an unsubscribe. */
  onAccess(listener: (access: LiveAccess) => void): () => void;
  /** Moves the room's address to a new name (a renamed record); the server finds the room by its record anyway. */
  rename(room: string): void;
  /** Notes a ticket put in the parameters by the caller, which counts as a refresh. */
  refreshed(): void;
  /** Stops listening (the provider is the caller's to destroy). */
  detach(): void;
}

/**
 * Follows one provider's room. The server's close codes decide: an expired ticket (4401) is
 * replaced before reconnecting; a refused one (4403) is replaced once, and when no ticket comes
 * or it is refused again the member has lost access; a gone record (4404) ends the room. Any
 * other close is a blip: the provider reconnects by itself, and a new ticket is put in its
 * parameters at most every `refreshEveryMs`. The room's record, once the server names it, is
 * sent back on every reconnect, so a renamed record is found and a deleted one is not mistaken
 * for a new record at the same place.
 */
export function followLiveRoom(provider: ProviderLike, options: LiveRoomOptions): LiveRoom {
  const now = options.now ?? Date.now;
  let access: LiveAccess = options.initial ?? 'write';
  let readOnlyThisConnection = false;
  let lastRefresh = Number.NEGATIVE_INFINITY;
  let lastRefusedRetry = Number.NEGATIVE_INFINITY;
  let detached = false;
  const listeners = new Set<(access: LiveAccess) => void>();
  const set = (next: LiveAccess) => {
    if (next === access || detached) return;
    access = next;
    for (const l of [...listeners]) l(next);
  };
  // Callers put `generation` in the first parameters, so that the first connection already asks; this is the fallback.
  if (!('generation' in provider.params)) provider.params = { ...provider.params, generation: '' };

  const handlers = provider.messageHandlers;
  if (handlers) {
    handlers[MESSAGE_ROOM] = (_encoder: unknown, decoder: decoding.Decoder) => {
      provider.params = { ...provider.params, generation: decoding.readVarString(decoder) };
    };
    handlers[MESSAGE_AUTH] = (_encoder: unknown, decoder: decoding.Decoder) => {
      authProtocol.readAuthMessage(decoder, provider.doc as Y.Doc, (_doc, reason) => {
        if (reason !== READ_ONLY_REASON) return;
        readOnlyThisConnection = true;
        set('read');
      });
    };
  }
  provider.on('status', ({ status }) => {
    if (status === 'connected') readOnlyThisConnection = false;
  });
  // A connection the server did not mark read-only may write (again).
  provider.on('sync', (synced) => {
    if (synced && !readOnlyThisConnection && access === 'read') set('write');
  });

  const withFreshTicket = (refused: boolean) => {
    provider.shouldConnect = false;
    lastRefresh = now();
    void options.ticket(true).then((token) => {
      if (detached) return;
      if (!token) return set('forbidden');
      provider.params = { ...provider.params, ticket: token };
      if (refused) lastRefusedRetry = now();
      provider.connect();
    });
  };

  const onClose = (event: { code: number; reason: string } | null | undefined) => {
    if (detached) return;
    const code = event?.code;
    if (code === CLOSE_GONE) {
      provider.shouldConnect = false;
      return set('gone');
    }
    if (code === CLOSE_FORBIDDEN) {
      if (now() - lastRefusedRetry < REFUSED_AGAIN_MS) {
        provider.shouldConnect = false;
        return set('forbidden');
      }
      return withFreshTicket(true);
    }
    if (code === CLOSE_TICKET_EXPIRED) return withFreshTicket(false);
    if (now() - lastRefresh < options.refreshEveryMs) return;
    lastRefresh = now();
    void options.ticket(true).then((token) => {
      // A failed refresh is ignored: the provider keeps trying with the ticket it has.
      if (token && !detached) provider.params = { ...provider.params, ticket: token };
    });
  };
  provider.on('connection-close', onClose);

  return {
    access: () => access,
    onAccess(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    refreshed() {
      lastRefresh = now();
    },
    rename(room) {
      provider.roomname = room;
    },
    detach() {
      detached = true;
      listeners.clear();
      provider.off('connection-close', onClose);
    },
  };
}
