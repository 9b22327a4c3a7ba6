import type { QueryClient } from '@tanstack/react-query';
import type { ManagerOptions, SocketOptions } from 'socket.io-client';
import { clock, type Clock } from '../platform';
import type { CallRingSignal, OutgoingCall } from './call_signals';
import { registeredRealtimeHandlers, type ConnectionPart, type FeatureEventHandler, type RealtimeHandlerContext } from './feature_handlers';
import { SERVER_EVENTS, handleBuiltInEvent, type EventContext } from './built_in_events';
import { registeredOutbox } from './registrations';
import { BoundedIdSet, SoundGate } from '../lib';
import { syncKeys } from './sync_tags';
import { createSyncRefresher, type SyncRefresher } from './sync_refresh';
import { deferredSocket } from './deferred_socket';
import { trustedPayload } from './sender_trust';
import type { ConnectionState, PresenceStatus } from '../navigation';

/**
 * The one socket.io connection of an organisation, without React: connects
 * with a token asked afresh at every attempt, joins the organisation and user
 * rooms and every remembered room on each connect, flushes the outbox,
 * applies its own handling of each event, then the handlers that features
 * registered (`registerRealtimeHandlers`), then those that screens registered.
 */

export const REALTIME_NAMESPACE = '/realtime';
const RECONNECT_AFTER_SERVER_CLOSE_MS = 1000;
const RETRY_MIN_MS = 1000;
const RETRY_MAX_MS = 10_000;

/** The part of a socket.io client socket the connection uses (a fake in tests). */
export interface RealtimeSocket {
  readonly connected: boolean;
  readonly active: boolean;
  readonly io: { on(event: string, listener: (...args: never[]) => void): unknown };
  on(event: string, listener: (...args: never[]) => void): unknown;
  emit(event: string, ...args: unknown[]): unknown;
  connect(): unknown;
  disconnect(): unknown;
}

export type SocketFactory = (url: string, options: Partial<ManagerOptions & SocketOptions>) => RealtimeSocket;
export type RealtimeHandler = (payload: unknown, event: string) => void;

/** What the connection reads and changes outside itself (the app store, the session, the browser). */
export interface ConnectionEnvironment {
  organisationId: string | null;
  client: QueryClient;
  url: string;
  auth(): Promise<{ token?: string }>;
  identity(): Promise<{ sub: string | null; sid: string | null }>;
  refreshToken(): Promise<unknown>;
  /** Asks the server who is signed in (repairs an expired session on the way); failures are ignored. */
  getMe(): Promise<unknown>;
  signOut(): void;
  setConnection(state: ConnectionState): void;
  setPendingCount(count: number): void;
  channelOnScreen(channelId: string): boolean;
  incrementChannelUnread(channelId: string): void;
  setUserPresence(userId: string, status: PresenceStatus, organisationId: string, at: number): void;
  playNotificationSound(): void;
  isBrowserOnline(): boolean;
  onNotification(payload: Record<string, unknown>, sounds: SoundGate): void;
  onConnectedChange(connected: boolean): void;
  onOutgoingCall(call: OutgoingCall | null): void;
  createSocket?: SocketFactory;
  clock?: Clock;
}

// socket.io's client is fetched when the first connection is made, not with the first screen.
const defaultFactory: SocketFactory = (url, options) =>
  deferredSocket(() => import('socket.io-client').then(({ io }) => io(url, options) as unknown as RealtimeSocket));

export class RealtimeConnection {
  readonly socket: RealtimeSocket;
  readonly sounds: SoundGate;
  /** What each registered feature keeps for this connection, in registration order. */
  private readonly features: ConnectionPart[];
  private readonly handlers = new Map<string, Set<RealtimeHandler>>();
  private readonly joins = new Map<string, { event: string; argument: string }>();
  private readonly countedMessages = new BoundedIdSet(1000);
  private readonly clock: Clock;
  private readonly syncRefresh: SyncRefresher;
  private identity: { sub: string | null; sid: string | null } = { sub: null, sid: null };
  private flushing = false;
  private connectedBefore = false;
  private closed = false;
  private retryTimer: unknown = null;
  private retryDelay = RETRY_MIN_MS;

  constructor(private readonly env: ConnectionEnvironment) {
    this.clock = env.clock ?? clock();
    this.syncRefresh = createSyncRefresher(env.client);
    this.sounds = new SoundGate(() => this.clock.now());
    const host = {
      client: env.client,
      organisationId: env.organisationId ?? 'none',
      clock: this.clock,
      emit: (event: string, payload: unknown) => this.socket.emit(event, payload),
      deliverLocal: (event: string, payload: unknown) => this.deliver(event, payload),
      setOutgoingCall: (call: OutgoingCall | null) => env.onOutgoingCall(call),
    };
    this.features = registeredRealtimeHandlers().map((handlers) => {
      const part = handlers.connect?.(host) ?? {};
      return { ...part, events: { ...handlers.events, ...part.events } };
    });
    const create = env.createSocket ?? defaultFactory;
    this.socket = create(env.url + REALTIME_NAMESPACE, {
      transports: ['websocket', 'polling'],
      reconnection: true,
      reconnectionAttempts: Infinity,
      reconnectionDelay: RETRY_MIN_MS,
      reconnectionDelayMax: RETRY_MAX_MS,
      autoConnect: false,
      // Asked at every attempt, so a reconnect takes the newest token.
      auth: (send: (data: object) => void) => {
        void env.auth().then(send, () => send({}));
      },
    });
    this.listen();
  }

  /** Reads who is signed in, then connects. */
  async start(): Promise<void> {
    this.identity = await this.env.identity().catch(() => ({ sub: null, sid: null }));
    if (!this.closed) this.socket.connect();
  }

  close(): void {
    this.closed = true;
    this.cancelRetry();
    this.syncRefresh.dispose();
    for (const part of this.features) part.close?.();
    this.socket.disconnect();
  }

  /** Connects again now and refreshes every cached query (the browser came back online, or asked). */
  reconnect(): void {
    this.env.setConnection('connecting');
    // A socket that stayed up while the browser was offline gives no new connect: go through it
    // here, so the state comes back and what was queued meanwhile is sent.
    if (this.socket.connected) void this.onConnect();
    else this.socket.connect();
    void this.env.client.invalidateQueries();
  }

  onRealtimeEvent(event: string, handler: RealtimeHandler): () => void {
    let set = this.handlers.get(event);
    if (!set) this.handlers.set(event, (set = new Set()));
    set.add(handler);
    return () => {
      this.handlers.get(event)?.delete(handler);
    };
  }

  /** Remembers a room (joined again after every reconnect) and joins it now when connected. */
  join(room: string, event: string, argument: string): void {
    this.joins.set(room, { event, argument });
    if (this.socket.connected) this.socket.emit(event, argument);
  }

  leave(room: string): void {
    this.joins.delete(room);
    if (this.socket.connected) this.socket.emit('leave', room);
  }

  /** Rooms that are joined again on every connect. */
  rememberedRooms(): string[] {
    return [...this.joins.keys()];
  }

  emit(event: string, payload: unknown): void {
    this.socket.emit(event, payload);
  }

  sendCallRing(ring: CallRingSignal, options?: { trackOutgoing?: boolean }): void {
    this.features.find((part) => part.ringing)?.ringing!.sendCallRing(ring, options);
  }

  sendCallCancel(meetingId: string): void {
    this.features.find((part) => part.ringing)?.ringing!.sendCallCancel(meetingId);
  }

  get sub(): string | null {
    return this.identity.sub;
  }

  private connectionWhileDown(): ConnectionState {
    return this.env.isBrowserOnline() ? 'connecting' : 'offline';
  }

  private listen(): void {
    const { socket, env } = this;
    socket.on('connect', () => void this.onConnect());
    socket.io.on('reconnect_attempt', () => env.setConnection(this.connectionWhileDown()));
    socket.on('disconnect', (reason: string) => {
      if (this.closed) return;
      env.onConnectedChange(false);
      env.setConnection(this.connectionWhileDown());
      if (reason === 'io server disconnect' && !this.closed) {
        // The server closed the socket: check the session (refreshing it if needed), then come back.
        void env.getMe().catch(() => {});
        this.scheduleConnect(RECONNECT_AFTER_SERVER_CLOSE_MS);
      }
    });
    socket.on('connect_error', (error: Error) => {
      env.onConnectedChange(false);
      env.setConnection(this.connectionWhileDown());
      const message = String(error?.message ?? error);
      console.warn('Realtime connection error:', message);
      const rejected = /unauthorized|expired|revoked/i.test(message);
      const refreshed = rejected ? env.refreshToken().catch(() => null) : Promise.resolve();
      // A refusal by the server stops socket.io's own retries; this keeps trying, ever more slowly.
      if (!socket.active && !this.closed) {
        const delay = this.retryDelay;
        this.retryDelay = Math.min(this.retryDelay * 2, RETRY_MAX_MS);
        void refreshed.then(() => this.scheduleConnect(delay));
      }
    });
    const featureEvents = this.features.flatMap((part) => Object.keys(part.events ?? {}));
    for (const event of new Set([...SERVER_EVENTS, ...featureEvents])) {
      if (event !== 'sync') socket.on(event, (payload: unknown) => this.onServerEvent(event, payload));
    }
    socket.on('sync', (payload: unknown) => this.onSync(payload));
  }

  private scheduleConnect(ms: number): void {
    this.cancelRetry();
    this.retryTimer = this.clock.setTimer(() => {
      this.retryTimer = null;
      if (!this.closed && !this.socket.connected) this.socket.connect();
    }, ms);
  }

  private cancelRetry(): void {
    if (this.retryTimer !== null) this.clock.clearTimer(this.retryTimer);
    this.retryTimer = null;
  }

  private async onConnect(): Promise<void> {
    const { socket, env } = this;
    this.retryDelay = RETRY_MIN_MS;
    this.cancelRetry();
    this.identity = await env.identity().catch(() => this.identity);
    if (!socket.connected || this.closed) return;
    env.onConnectedChange(true);
    env.setConnection('connected');
    // Whatever happened while the socket was down was missed: every cached query is refreshed.
    if (this.connectedBefore) void env.client.invalidateQueries();
    this.connectedBefore = true;
    if (env.organisationId) socket.emit('join-organisation', env.organisationId);
    socket.emit('join-user');
    for (const { event, argument } of this.joins.values()) socket.emit(event, argument);
    await this.flushOutbox();
  }

  /** Sends what was queued offline; one pass at a time. */
  private async flushOutbox(): Promise<void> {
    const outbox = registeredOutbox();
    if (!outbox || this.flushing) return;
    this.flushing = true;
    try {
      const pending = await outbox.count();
      this.env.setPendingCount(pending);
      if (pending === 0) return;
      this.env.setConnection('syncing');
      await outbox.flush().catch(() => 0);
      this.env.setConnection(this.socket.connected ? 'connected' : this.connectionWhileDown());
      this.env.setPendingCount(await outbox.count());
      for (const queryKey of outbox.staleAfterFlush ?? []) void this.env.client.invalidateQueries({ queryKey });
    } catch {
      // the outbox is tried again on the next connect
    } finally {
      this.flushing = false;
    }
  }

  private eventContext(): EventContext {
    const { env } = this;
    return {
      client: env.client,
      org: env.organisationId ?? 'none',
      sub: this.identity.sub,
      sid: this.identity.sid,
      channelOnScreen: env.channelOnScreen,
      incrementChannelUnread: env.incrementChannelUnread,
      countedMessages: this.countedMessages,
      sounds: this.sounds,
      playNotificationSound: env.playNotificationSound,
      setUserPresence: env.setUserPresence,
      now: () => this.clock.now(),
      signOut: env.signOut,
      onNotification: (payload) => env.onNotification(payload, this.sounds),
    };
  }

  /** Built-in handling first, then the features' handlers, then the screens', each in registration order. */
  onServerEvent(event: string, raw: unknown): void {
    const payload = trustedPayload(event, raw);
    if (payload === null) return;
    try {
      handleBuiltInEvent(this.eventContext(), event, payload);
    } catch (error) {
      console.warn('Realtime event handling failed:', event, error);
    }
    this.deliver(event, payload);
  }

  private onSync(payload: unknown): void {
    const tag = (payload as { tag?: unknown } | null)?.tag;
    if (typeof tag !== 'string') return;
    const resourceId = (payload as { resourceId?: unknown }).resourceId;
    const keys = syncKeys(tag, typeof resourceId === 'string' ? resourceId : null, this.env.organisationId ?? 'none');
    for (const queryKey of keys) void this.syncRefresh.invalidate(queryKey);
    this.deliver('sync', payload);
  }

  private deliver(event: string, payload: unknown): void {
    this.deliverToFeatures(event, payload);
    const set = this.handlers.get(event);
    if (!set) return;
    for (const handler of [...set]) {
      if (!set.has(handler)) continue;
      try {
        handler(payload, event);
      } catch (error) {
        console.warn('Realtime handler failed:', event, error);
      }
    }
  }

  private deliverToFeatures(event: string, payload: unknown): void {
    if (!payload || typeof payload !== 'object' || Array.isArray(payload)) return;
    const ctx: RealtimeHandlerContext = {
      client: this.env.client,
      organisationId: this.env.organisationId ?? 'none',
      now: () => this.clock.now(),
    };
    for (const part of this.features) {
      const handler: FeatureEventHandler | undefined = part.events?.[event];
      if (!handler) continue;
      try {
        handler(payload as Record<string, unknown>, ctx);
      } catch (error) {
        console.warn('Realtime handler failed:', event, error);
      }
    }
  }
}
