import type { QueryClient } from '@tanstack/react-query';
import type { Clock } from '../platform';
import type { CallRingSignal, OutgoingCall } from './call_signals';

/**
 * How features take part in the one realtime connection. Each feature hands
 * over its `RealtimeHandlers` once at start-up (`registerRealtimeHandlers`,
 * usually from its manifest); every connection opened afterwards runs them
 * after its own handling of an event and before the handlers that screens
 * register with `onRealtimeEvent`. A feature that keeps state for the life of
 * one connection (the caller's ring of an outgoing call) supplies `connect`.
 */

/** What a feature's handler is given with each event. */
export interface RealtimeHandlerContext {
  client: QueryClient;
  /** The connection's organisation key ("none" without one). */
  organisationId: string;
  now(): number;
}

export type FeatureEventHandler = (payload: Record<string, unknown>, ctx: RealtimeHandlerContext) => void;

/** The ring of outgoing calls, which `useRealtime` offers as `sendCallRing` and `sendCallCancel`. */
export interface CallRinging {
  sendCallRing(ring: CallRingSignal, options?: { trackOutgoing?: boolean }): void;
  sendCallCancel(meetingId: string): void;
}

/** What a connection gives a feature's per-connection part. */
export interface RealtimeHost {
  client: QueryClient;
  organisationId: string;
  clock: Clock;
  emit(event: string, payload: unknown): void;
  /** Hands a local event to the features' and screens' handlers, as if the server had sent it. */
  deliverLocal(event: string, payload: unknown): void;
  setOutgoingCall(call: OutgoingCall | null): void;
}

export interface ConnectionPart {
  events?: Readonly<Record<string, FeatureEventHandler>>;
  ringing?: CallRinging;
  close?(): void;
}

export interface RealtimeHandlers {
  /** Handlers by server event name, built from the feature's own query keys. */
  events?: Readonly<Record<string, FeatureEventHandler>>;
  /** Called once for every connection; what it answers lives until that connection closes. */
  connect?(host: RealtimeHost): ConnectionPart;
}

const registered: RealtimeHandlers[] = [];

/** Registers a feature's handlers for every connection opened from now on; answers the function that removes them. */
export function registerRealtimeHandlers(handlers: RealtimeHandlers): () => void {
  registered.push(handlers);
  return () => {
    const index = registered.indexOf(handlers);
    if (index !== -1) registered.splice(index, 1);
  };
}

export function registeredRealtimeHandlers(): readonly RealtimeHandlers[] {
  return [...registered];
}

/**
 * Binds a feature's event handlers to a registration of another connection
 * (the development harness runs its own); answers the function that unbinds them.
 */
export function bindRealtimeHandlers(
  handlers: RealtimeHandlers,
  on: (event: string, handler: (payload: unknown) => void) => () => void,
  context: () => RealtimeHandlerContext,
): () => void {
  const offs = Object.entries(handlers.events ?? {}).map(([event, handler]) =>
    on(event, (payload) => {
      if (payload && typeof payload === 'object' && !Array.isArray(payload)) handler(payload as Record<string, unknown>, context());
    }),
  );
  return () => offs.forEach((off) => off());
}
