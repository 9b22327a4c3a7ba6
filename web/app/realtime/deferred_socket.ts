import type { RealtimeSocket } from './connection';

type Listener = (...args: never[]) => void;

/** A socket that also lets a listener go (socket.io's has `off`). */
export type DeferredSocket = RealtimeSocket & { off(event: string, listener: Listener): unknown };

/**
 * A socket whose client library arrives later: the connection gets it at once and
 * listens, emits and connects as usual; what it asks before the real socket exists
 * is kept in order and handed over when `load` answers. socket.io's client is loaded
 * this way, after the first screen is drawn, rather than with the page's own script.
 * A socket closed before it arrives never connects. A load that fails is reported to
 * the `connect_error` listeners, as a failed attempt would be, and tried again on the
 * next `connect`.
 */
export function deferredSocket(load: () => Promise<RealtimeSocket>): DeferredSocket {
  let real: RealtimeSocket | null = null;
  let loading = false;
  let closed = false;
  let connectAsked = false;
  const listeners: Array<[string, Listener]> = [];
  const managerListeners: Array<[string, Listener]> = [];
  const emits: unknown[][] = [];

  const arrived = (socket: RealtimeSocket) => {
    real = socket;
    for (const [event, listener] of managerListeners) socket.io.on(event, listener);
    for (const [event, listener] of listeners) socket.on(event, listener);
    if (closed) return;
    for (const [event, ...args] of emits) socket.emit(event as string, ...args);
    emits.length = 0;
    if (connectAsked) socket.connect();
  };
  const failed = (error: unknown) => {
    loading = false;
    connectAsked = false;
    if (closed) return;
    const failure = error instanceof Error ? error : new Error(String(error));
    for (const [event, listener] of [...listeners]) if (event === 'connect_error') (listener as (e: Error) => void)(failure);
  };
  const startLoading = () => {
    if (loading || real) return;
    loading = true;
    load().then(arrived, failed);
  };
  startLoading();

  return {
    get connected() {
      return real?.connected ?? false;
    },
    get active() {
      return real ? real.active : connectAsked && !closed;
    },
    io: {
      on(event: string, listener: Listener) {
        if (real) real.io.on(event, listener);
        else managerListeners.push([event, listener]);
      },
    },
    on(event: string, listener: Listener) {
      if (real) real.on(event, listener);
      else listeners.push([event, listener]);
    },
    off(event: string, listener: Listener) {
      if (real) return (real as DeferredSocket).off(event, listener);
      const at = listeners.findIndex(([e, l]) => e === event && l === listener);
      if (at >= 0) listeners.splice(at, 1);
    },
    emit(event: string, ...args: unknown[]) {
      if (real) real.emit(event, ...args);
      else emits.push([event, ...args]);
    },
    connect() {
      closed = false;
      if (real) {
        real.connect();
        return;
      }
      connectAsked = true;
      startLoading();
    },
    disconnect() {
      closed = true;
      connectAsked = false;
      emits.length = 0;
      real?.disconnect();
    },
  };
}
