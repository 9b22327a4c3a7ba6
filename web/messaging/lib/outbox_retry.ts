import type { ConnectionState } from '../../app/navigation';
import type { Clock } from '../../app/platform';

/**
 * Delivering the outbox while the realtime socket stays up. A send that never
 * reached an answer queues its message and marks the app "offline", but the
 * socket may never drop, so no reconnect would ever flush it. While the socket
 * is connected this retries the flush with back-off (1 s, doubling, at most
 * 30 s) and restores "connected" once the outbox is empty. When the socket
 * drops it stops: the connection flushes on its next connect.
 */

export const OUTBOX_RETRY_FIRST_MS = 1_000;
export const OUTBOX_RETRY_MAX_MS = 30_000;

export interface OutboxRetryDeps {
  clock: Clock;
  socketConnected(): boolean;
  flush(): Promise<unknown>;
  count(): Promise<number>;
  setConnection(state: ConnectionState): void;
  setPendingCount(count: number): void;
}

export interface OutboxRetry {
  /** Starts retrying unless a retry is already waiting. */
  start(): void;
  stop(): void;
}

export function createOutboxRetry(deps: OutboxRetryDeps): OutboxRetry {
  let timer: unknown = null;
  let delay = OUTBOX_RETRY_FIRST_MS;

  const attempt = async () => {
    timer = null;
    if (!deps.socketConnected()) {
      delay = OUTBOX_RETRY_FIRST_MS;
      return;
    }
    await deps.flush().catch(() => 0);
    const left = await deps.count().catch(() => 1);
    deps.setPendingCount(left);
    if (left === 0) {
      delay = OUTBOX_RETRY_FIRST_MS;
      if (deps.socketConnected()) deps.setConnection('connected');
      return;
    }
    schedule();
  };

  function schedule() {
    if (timer !== null) return;
    const wait = delay;
    delay = Math.min(delay * 2, OUTBOX_RETRY_MAX_MS);
    timer = deps.clock.setTimer(() => void attempt(), wait);
  }

  return {
    start: schedule,
    stop() {
      if (timer !== null) deps.clock.clearTimer(timer);
      timer = null;
      delay = OUTBOX_RETRY_FIRST_MS;
    },
  };
}
