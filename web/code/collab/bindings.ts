import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import type { CodeCollaborator } from '../types';

/**
 * The live bindings of one workspace page: per path a Yjs document with its y-websocket provider,
 * in the room named by the workspace id and the encoded path. Tickets are reused for 240 s; a socket
 * the server closes for an expired or refused ticket gets a fresh one before it reconnects, and one
 * that cannot get a ticket stops trying.
 */

export const CODE_TICKET_TTL_MS = 240_000;
const TICKET_EXPIRED = 4401;
const TICKET_REFUSED = 4403;
const FILE_GONE = 4404;

export interface CodeCollabBinding {
  path: string;
  doc: Y.Doc;
  text: Y.Text;
  provider: WebsocketProvider;
  awareness: WebsocketProvider['awareness'];
  dispose(): void;
}

export interface CodeBindingsDeps {
  workspaceId: string;
  /** The collaboration host, e.g. ws://localhost:3000 (no trailing slash needed). */
  baseUrl: string;
  user: CodeCollaborator;
  getTicket(): Promise<{ token: string }>;
  now?: () => number;
  /** The WebSocket class (tests pass a fake). */
  WebSocket?: typeof globalThis.WebSocket;
}

export class CodeBindings {
  private ticket: { token: string; at: number } | null = null;
  private readonly bindings = new Map<string, CodeCollabBinding>();
  private readonly listeners = new Set<() => void>();
  /** Counts changes of the set of bindings, for React's external-store reads. */
  version = 0;

  constructor(private readonly deps: CodeBindingsDeps) {}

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
  async token(fresh = false): Promise<string | null> {
    if (!fresh && this.ticket && this.now() - this.ticket.at < CODE_TICKET_TTL_MS) return this.ticket.token;
    try {
      const { token } = await this.deps.getTicket();
      this.ticket = { token, at: this.now() };
      return token;
    } catch {
      return null;
    }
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
    const provider = new WebsocketProvider(server, `${this.deps.workspaceId}/${encodeURIComponent(path)}`, doc, { params: { ticket: token }, disableBc: true, ...(this.deps.WebSocket ? { WebSocketPolyfill: this.deps.WebSocket } : {}) });
    provider.awareness.setLocalStateField('user', this.deps.user);
    provider.on('connection-close', (event) => {
      const code = event?.code;
      if (code === FILE_GONE) return provider.disconnect();
      const stale = !this.ticket || this.now() - this.ticket.at >= CODE_TICKET_TTL_MS || provider.params.ticket !== this.ticket.token;
      if (code !== TICKET_EXPIRED && code !== TICKET_REFUSED && !stale) return;
      // Reconnecting with a dead ticket would fail forever: fetch a new one first.
      provider.shouldConnect = false;
      void this.token(code === TICKET_EXPIRED || code === TICKET_REFUSED).then((next) => {
        if (!next || this.bindings.get(binding.path) !== binding) return;
        provider.params = { ...provider.params, ticket: next };
        provider.connect();
      });
    });
    const binding: CodeCollabBinding = {
      path,
      doc,
      text: doc.getText('monaco'),
      provider,
      awareness: provider.awareness,
      dispose: () => {
        provider.disconnect();
        provider.destroy();
        doc.destroy();
      },
    };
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

  /** A renamed live file joins the room of its new path, where the server moved its document. */
  rebind(from: string, to: string): void {
    this.dispose(from);
    void this.get(to);
  }

  disposeAll(): void {
    for (const path of [...this.bindings.keys()]) this.dispose(path);
  }
}
