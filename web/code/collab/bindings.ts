import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import { followLiveRoom, TicketCache, type LiveAccess, type LiveRoom } from '../../app/collab';
import type { CodeCollaborator } from '../types';

/**
 * The live bindings of one workspace page: per path a Yjs document with its y-websocket provider,
 * in the room named by the workspace id and the encoded path. Tickets are reused for 240 s; the
 * shared live-room client handles the server's close codes (a fresh ticket for an expired or
 * refused one, a stop when access is gone) and keeps the room on its file record across renames.
 */

export const CODE_TICKET_TTL_MS = 240_000;

export interface CodeCollabBinding {
  path: string;
  doc: Y.Doc;
  text: Y.Text;
  provider: WebsocketProvider;
  awareness: WebsocketProvider['awareness'];
  room: LiveRoom;
  dispose(): void;
}

export interface CodeBindingsDeps {
  workspaceId: string;
  /** The collaboration host, e.g. ws://localhost:3000 (no trailing slash needed). */
  baseUrl: string;
  user: CodeCollaborator;
  getTicket(): Promise<{ token: string }>;
  /** The file of a live binding is gone (deleted, or the member lost access): the page keeps its text. */
  onLost?(path: string, text: string, why: Exclude<LiveAccess, 'write' | 'read'>): void;
  now?: () => number;
  /** The WebSocket class (tests pass a fake). */
  WebSocket?: typeof globalThis.WebSocket;
}

const roomOf = (workspaceId: string, path: string) => `${workspaceId}/${encodeURIComponent(path)}`;

export class CodeBindings {
  private readonly tickets: TicketCache;
  private readonly bindings = new Map<string, CodeCollabBinding>();
  private readonly listeners = new Set<() => void>();
  /** Counts changes of the set of bindings, for React's external-store reads. */
  version = 0;

  constructor(private readonly deps: CodeBindingsDeps) {
    this.tickets = new TicketCache(deps.getTicket, CODE_TICKET_TTL_MS, () => this.now());
  }

  private now(): number {
    return (this.deps.now ?? Date.now)();
  }

  subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  private changed(): void {
    this.version++;
    for (const listener of this.listeners) listener();
  }

  /** The cached ticket while it is fresh, else a new one; null when the server gives none. */
  token(fresh = false): Promise<string | null> {
    return this.tickets.token(fresh);
  }

  binding(path: string): CodeCollabBinding | undefined {
    return this.bindings.get(path);
  }

  async get(path: string): Promise<CodeCollabBinding | null> {
    const existing = this.bindings.get(path);
    if (existing) return existing;
    const token = await this.token();
    if (!token) return null;
    return this.bindings.get(path) ?? this.create(path, token);
  }

  private create(path: string, token: string): CodeCollabBinding {
    const doc = new Y.Doc();
    const server = `${this.deps.baseUrl.replace(/\/+$/, '')}/code-collab`;
    const provider = new WebsocketProvider(server, roomOf(this.deps.workspaceId, path), doc, {
      params: { ticket: token, generation: '' }, disableBc: true, ...(this.deps.WebSocket ? { WebSocketPolyfill: this.deps.WebSocket } : {}),
    });
    provider.awareness.setLocalStateField('user', this.deps.user);
    const room = followLiveRoom(provider, { ticket: (fresh) => this.token(fresh), refreshEveryMs: CODE_TICKET_TTL_MS, now: () => this.now() });
    const binding: CodeCollabBinding = {
      path,
      doc,
      text: doc.getText('monaco'),
      provider,
      awareness: provider.awareness,
      room,
      dispose: () => {
        room.detach();
        provider.disconnect();
        provider.destroy();
        doc.destroy();
      },
    };
    room.onAccess((access) => {
      if (access !== 'gone' && access !== 'forbidden') return;
      // The page turns the file into an unsaved copy; the binding goes.
      const text = binding.text.toString();
      const at = binding.path;
      if (this.bindings.get(at) !== binding) return;
      this.deps.onLost?.(at, text, access);
    });
    this.bindings.set(path, binding);
    this.changed();
    return binding;
  }

  dispose(path: string): void {
    const binding = this.bindings.get(path);
    if (!binding) return;
    this.bindings.delete(path);
    binding.dispose();
    this.changed();
  }

  /**
   * A renamed live file keeps its document and connection: the server's room belongs to the file,
   * so only the address and the key here change, and nothing typed meanwhile is lost.
   */
  move(from: string, to: string): void {
    const binding = this.bindings.get(from);
    if (!binding || from === to) return;
    this.bindings.delete(from);
    this.dispose(to);
    binding.path = to;
    binding.room.rename(roomOf(this.deps.workspaceId, to));
    this.bindings.set(to, binding);
    this.changed();
  }

  disposeAll(): void {
    for (const path of [...this.bindings.keys()]) this.dispose(path);
  }
}
