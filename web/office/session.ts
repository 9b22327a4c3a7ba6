/**
 * The collaboration session of one open office document: a shared Yjs document filled from its
 * local copy, then kept in step with the other members over the collaboration socket.
 */
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import type { Awareness } from 'y-protocols/awareness';
import { API_BASE_URL, isApiError } from '../app/api';
import { collabBaseUrl as sharedBaseUrl, followLiveRoom, type CollabUser, type LiveAccess, type LiveProvider } from '../app/collab';
import { getOfficeCollabToken } from './api';
import { copyStore, type LocalBinding } from './local_copy';
import type { CollabTicket } from './types';

/** A fresh ticket at most this often, however often the socket closes. */
export const TICKET_REFRESH_MS = 30_000;
/** How often a document opened offline asks again for a ticket. */
export const OFFLINE_RETRY_MS = 5_000;

export { pickCollaboratorColor, collabUser, type CollabUser } from '../app/collab';

const env = import.meta.env as Record<string, string | undefined>;

/** The collaboration server's base: the setting, else the API host over WebSocket; one trailing slash dropped. */
export function collabBaseUrl(setting: string | undefined = env.VITE_OFFICE_COLLAB_URL, apiBase: string = API_BASE_URL): string {
  return sharedBaseUrl(setting, apiBase);
}

/**
 * The local copy's name: one per document and member, so that members sharing a device never
 * touch each other's copies. Copies written before they were kept per member have the name
 * without the member (`legacyCopyName`).
 */
export const localCopyName = (documentId: string, userId: string) => `office-doc:${documentId}:${userId}`;
export const legacyCopyName = (documentId: string) => `office-doc:${documentId}`;

/** What the session is made of; tests give fakes. */
export interface SessionParts {
  ticket(documentId: string): Promise<CollabTicket>;
  localCopy(name: string, doc: Y.Doc): LocalBinding;
  /** `connect` false makes a provider that waits for `connect()`. */
  provider(serverUrl: string, room: string, doc: Y.Doc, params: Record<string, string>, connect: boolean): ProviderLike;
  now(): number;
  /** Which member a local copy belongs to. */
  localOwner: { get(name: string): Promise<string | null> | string | null; set(name: string, userId: string): unknown };
  /** Notes whether the copy holds edits the server may not have. */
  setUnsynced(name: string, userId: string, unsynced: boolean): unknown;
  /** Whether the copy holds edits the server may not have. */
  isUnsynced(name: string): Promise<boolean>;
  /** Deletes a local copy. */
  clearLocal(name: string): Promise<void>;
  /** Runs `task` after `ms`; answers a cancel. */
  later(task: () => void, ms: number): () => void;
}

/** The part of the WebSocket provider the session uses. */
export interface ProviderLike extends LiveProvider {
  awareness: Awareness;
  wsconnected: boolean;
  disconnect(): void;
  destroy(): void;
}

function realParts(): SessionParts {
  const store = copyStore();
  return {
    ticket: getOfficeCollabToken,
    localCopy: (name, doc) => store.bind(name, doc),
    provider: (serverUrl, room, doc, params, connect) => new WebsocketProvider(serverUrl, room, doc, { params, connect }) as unknown as ProviderLike,
    now: () => Date.now(),
    localOwner: {
      get: async (name) => (await store.info(name))?.owner ?? null,
      set: async (name, userId) => {
        const info = await store.info(name);
        await store.setInfo(name, { owner: userId, unsynced: info?.owner === userId && info.unsynced });
      },
    },
    setUnsynced: (name, userId, unsynced) => store.setInfo(name, { owner: userId, unsynced }).catch(() => undefined),
    isUnsynced: async (name) => (await store.info(name).catch(() => null))?.unsynced === true,
    clearLocal: (name) => store.clear(name),
    later: (task, ms) => {
      const timer = setTimeout(task, ms);
      return () => clearTimeout(timer);
    },
  };
}

/** The server could not be reached: the status an unanswered request carries. */
const unreachable = (error: unknown) => isApiError(error) && error.status === 0;

export interface OfficeSessionHandle {
  doc: Y.Doc;
  provider: ProviderLike;
  awareness: Awareness;
  role: string;
  canWrite: boolean;
  /** What the server lets the member do now: a revoke, trash or purge while the document is open changes it. */
  access(): LiveAccess;
  onAccess(listener: (access: LiveAccess) => void): () => void;
  isConnected(): boolean;
  onStatus(listener: (connected: boolean) => void): () => void;
  dispose(): void;
}

/**
 * Opens the session: ticket, local copy read into the document, then the socket. When the server
 * cannot be reached and the member has a local copy of the document, the session opens from that
 * copy at once and connects once a ticket can be had.
 */
export async function OfficeSession(
  { documentId, user, url }: { documentId: string; user: CollabUser; url?: string },
  parts: SessionParts = realParts(),
): Promise<OfficeSessionHandle> {
  const name = localCopyName(documentId, user.id);
  const legacy = legacyCopyName(documentId);
  let ticket: CollabTicket | null = null;
  try {
    ticket = await parts.ticket(documentId);
  } catch (error) {
    // Offline, only the member's own copy opens; anything else fails as before.
    const own = (await parts.localOwner.get(name)) === user.id || (await parts.localOwner.get(legacy)) === user.id;
    if (!unreachable(error) || !own) throw error;
  }
  const wasUnsynced = (await parts.localOwner.get(name)) === user.id && (await parts.isUnsynced(name));
  await parts.localOwner.set(name, user.id);
  const doc = new Y.Doc();
  const local = parts.localCopy(name, doc);
  // The local state goes in before the first exchange with the server.
  await local.whenSynced;
  // A copy of the member's from before copies were kept per member moves into theirs; one of
  // another member's is left alone for them.
  let carried = wasUnsynced;
  if ((await parts.localOwner.get(legacy)) === user.id) {
    const old = parts.localCopy(legacy, doc);
    await old.whenSynced;
    carried ||= await parts.isUnsynced(legacy);
    old.destroy();
    await parts.clearLocal(legacy);
  }
  const provider = parts.provider(`${collabBaseUrl(url)}/office-collab`, documentId, doc, { ticket: ticket?.token ?? '', generation: '' }, ticket !== null);
  provider.awareness.setLocalStateField('user', user);

  let connected = provider.wsconnected;
  let synced = false;
  // Edits carried from an earlier opening are still to be sent: the mark stays until the server has them.
  let unsynced = carried;
  if (carried) void parts.setUnsynced(name, user.id, true);
  const listeners = new Set<(connected: boolean) => void>();
  provider.on('status', ({ status }) => {
    connected = status === 'connected';
    if (!connected) synced = false;
    for (const l of [...listeners]) l(connected);
  });
  // Edits made while the server is not in step mark the copy, so that a sign-out keeps it; the next full exchange clears the mark.
  provider.on('sync', (isSynced) => {
    synced = isSynced && connected;
    if (synced && unsynced) {
      unsynced = false;
      void parts.setUnsynced(name, user.id, false);
    }
  });
  const onUpdate = (_update: Uint8Array, origin: unknown) => {
    if (origin === provider || origin === local || synced || unsynced) return;
    unsynced = true;
    void parts.setUnsynced(name, user.id, true);
  };
  doc.on('update', onUpdate);

  let disposed = false;
  const room = followLiveRoom(provider, {
    ticket: () => parts.ticket(documentId).then((fresh) => fresh.token, () => null),
    refreshEveryMs: TICKET_REFRESH_MS,
    now: () => parts.now(),
    initial: ticket && !ticket.canWrite ? 'read' : 'write',
  });

  // Opened offline: ask again for a ticket until one comes, then connect.
  let cancelRetry: (() => void) | null = null;
  const retry = () => {
    cancelRetry = parts.later(() => {
      cancelRetry = null;
      parts.ticket(documentId).then((fresh) => {
        if (disposed) return;
        provider.params = { ...provider.params, ticket: fresh.token };
        room.refreshed();
        provider.connect();
      }, () => {
        if (!disposed) retry();
      });
    }, OFFLINE_RETRY_MS);
  };
  if (!ticket) retry();

  return {
    doc, provider, awareness: provider.awareness, role: ticket?.role ?? '', canWrite: ticket?.canWrite ?? false,
    access: () => room.access(),
    onAccess: (listener) => room.onAccess(listener),
    isConnected: () => connected,
    onStatus(listener) {
      listeners.add(listener);
      listener(connected);
      return () => void listeners.delete(listener);
    },
    dispose() {
      if (disposed) return;
      disposed = true;
      cancelRetry?.();
      doc.off('update', onUpdate);
      room.detach();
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

/** How long sending a member's kept edits waits for the server. */
export const SEND_COPY_TIMEOUT_MS = 20_000;

/**
 * Sends the edits a member's copy of a document kept while offline: the session opens (its local
 * copy first, as always), and once the server and the copy are in step it closes again, which
 * clears the copy's mark. Fails when the server cannot be reached in time.
 */
export async function sendKeptEdits(documentId: string, user: CollabUser, parts?: SessionParts, timeoutMs = SEND_COPY_TIMEOUT_MS): Promise<void> {
  const session = await OfficeSession({ documentId, user }, parts);
  try {
    await new Promise<void>((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('The server did not take the edits in time; try again later.')), timeoutMs);
      session.provider.on('sync', (synced) => {
        if (!synced) return;
        clearTimeout(timer);
        resolve();
      });
    });
  } finally {
    session.dispose();
  }
}
