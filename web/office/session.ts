/**
 * The collaboration session of one open office document: a shared Yjs document filled from its
 * local copy, then kept in step with the other members over the collaboration socket.
 */
import * as Y from 'yjs';
import { IndexeddbPersistence } from 'y-indexeddb';
import { WebsocketProvider } from 'y-websocket';
import type { Awareness } from 'y-protocols/awareness';
import { API_BASE_URL } from '../app/api';
import { readStoredValue, writeStoredValue } from '../app/platform';
import { getOfficeCollabToken } from './api';
import type { CollabTicket } from './types';

/** A fresh ticket at most this often, however often the socket closes. */
export const TICKET_REFRESH_MS = 30_000;

const PALETTE = ['#f2555a', '#e57c00', '#d69e2e', '#38a169', '#319795', '#3182ce', '#5a67d8', '#b83280', '#dd6b20', '#805ad5'];

/** The colour that marks a collaborator, the same on every client. */
export function pickCollaboratorColor(userId: string): string {
  let h = 0;
  for (const ch of userId) h = (Math.imul(h, 31) + ch.charCodeAt(0)) | 0;
  return PALETTE[Math.abs(h) % PALETTE.length]!;
}

export interface CollabUser {
  id: string;
  name: string;
  color: string;
}

/** The presence record of the signed-in member ("You" when nobody is signed in). */
export function collabUser(me: { id?: string; firstName?: string | null; lastName?: string | null; email?: string | null } | null | undefined): CollabUser {
  const id = me?.id || 'anon';
  const full = `${me?.firstName ?? ''} ${me?.lastName ?? ''}`.trim();
  const name = me ? full || me.email || 'You' : 'You';
  return { id, name, color: pickCollaboratorColor(id) };
}

const env = import.meta.env as Record<string, string | undefined>;

/** The collaboration server's base: the setting, else the API host over WebSocket; one trailing slash dropped. */
export function collabBaseUrl(setting: string | undefined = env.VITE_OFFICE_COLLAB_URL, apiBase: string = API_BASE_URL): string {
  const given = (setting ?? '').trim();
  const base = given || apiBase.replace(/^http/, 'ws');
  return base.endsWith('/') ? base.slice(0, -1) : base;
}

/** The local copy's name; one per document. */
export const localCopyName = (documentId: string) => `office-doc:${documentId}`;

/** What the session is made of; tests give fakes. */
export interface SessionParts {
  ticket(documentId: string): Promise<CollabTicket>;
  localCopy(name: string, doc: Y.Doc): { whenSynced: Promise<unknown>; destroy(): unknown };
  provider(serverUrl: string, room: string, doc: Y.Doc, params: Record<string, string>): ProviderLike;
  now(): number;
  /** Which member a local copy belongs to. */
  localOwner: { get(name: string): string | null; set(name: string, userId: string): void };
  /** Deletes a local copy. */
  clearLocal(name: string): Promise<void>;
}

/** The part of the WebSocket provider the session uses. */
export interface ProviderLike {
  awareness: Awareness;
  wsconnected: boolean;
  params: Record<string, string>;
  on(event: 'status', listener: (e: { status: string }) => void): void;
  on(event: 'connection-close', listener: () => void): void;
  off(event: 'connection-close', listener: () => void): void;
  disconnect(): void;
  destroy(): void;
}

const realParts: SessionParts = {
  ticket: getOfficeCollabToken,
  localCopy: (name, doc) => new IndexeddbPersistence(name, doc),
  provider: (serverUrl, room, doc, params) => new WebsocketProvider(serverUrl, room, doc, { params }) as unknown as ProviderLike,
  now: () => Date.now(),
  localOwner: {
    get: (name) => readStoredValue(`${name}:owner`),
    set: (name, userId) => writeStoredValue(`${name}:owner`, userId),
  },
  clearLocal: (name) => new Promise<void>((resolve) => {
    const request = indexedDB.deleteDatabase(name);
    request.onsuccess = request.onerror = request.onblocked = () => resolve();
  }),
};

export interface OfficeSessionHandle {
  doc: Y.Doc;
  provider: ProviderLike;
  awareness: Awareness;
  role: string;
  canWrite: boolean;
  isConnected(): boolean;
  onStatus(listener: (connected: boolean) => void): () => void;
  dispose(): void;
}

/** Opens the session: ticket, local copy read into the document, then the socket. */
export async function OfficeSession(
  { documentId, user, url }: { documentId: string; user: CollabUser; url?: string },
  parts: SessionParts = realParts,
): Promise<OfficeSessionHandle> {
  const ticket = await parts.ticket(documentId);
  const name = localCopyName(documentId);
  // A copy left by another member on this device is never read, so it never reaches the server as ours.
  const owner = parts.localOwner.get(name);
  if (owner !== null && owner !== user.id) await parts.clearLocal(name);
  parts.localOwner.set(name, user.id);
  const doc = new Y.Doc();
  const local = parts.localCopy(name, doc);
  // The local state goes in before the first exchange with the server.
  await local.whenSynced;
  const provider = parts.provider(`${collabBaseUrl(url)}/office-collab`, documentId, doc, { ticket: ticket.token });
  provider.awareness.setLocalStateField('user', user);

  let connected = provider.wsconnected;
  const listeners = new Set<(connected: boolean) => void>();
  provider.on('status', ({ status }) => {
    connected = status === 'connected';
    for (const l of [...listeners]) l(connected);
  });

  let lastRefresh = Number.NEGATIVE_INFINITY;
  let disposed = false;
  const onClose = () => {
    const now = parts.now();
    if (now - lastRefresh < TICKET_REFRESH_MS) return;
    lastRefresh = now;
    parts.ticket(documentId).then((fresh) => {
      if (!disposed) provider.params.ticket = fresh.token;
    }, () => {
      // The provider keeps retrying with the old ticket until the next refresh.
    });
  };
  provider.on('connection-close', onClose);

  return {
    doc, provider, awareness: provider.awareness, role: ticket.role, canWrite: ticket.canWrite,
    isConnected: () => connected,
    onStatus(listener) {
      listeners.add(listener);
      listener(connected);
      return () => void listeners.delete(listener);
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      provider.off('connection-close', onClose);
      provider.disconnect();
      provider.destroy();
      local.destroy();
      doc.destroy();
    },
  };
}

/**
 * Opens a session for a host that may go away first: `cancel` before the session is open makes
 * the late session dispose at once, so no socket outlives the host.
 */
export function openForHost(
  args: { documentId: string; user: CollabUser; url?: string },
  onOpen: (session: OfficeSessionHandle) => void,
  onError: (error: unknown) => void,
  parts?: SessionParts,
): () => void {
  let cancelled = false;
  let session: OfficeSessionHandle | null = null;
  OfficeSession(args, parts).then((s) => {
    if (cancelled) s.dispose();
    else {
      session = s;
      onOpen(s);
    }
  }, (error) => {
    if (!cancelled) onError(error);
  });
  return () => {
    cancelled = true;
    session?.dispose();
  };
}
