import type { ConnectionState } from '../../app/navigation';
import { installFakeClock } from '../../app/testing';
import { createOutboxRetry, OUTBOX_RETRY_MAX_MS } from './outbox_retry';

/** An outbox whose flush fails `failures` times before it delivers everything. */
function setUp(failures: number) {
  const time = installFakeClock();
  const state = { queued: 2, failures, connected: true, connection: 'offline' as ConnectionState, pending: -1, flushes: 0 };
  const retry = createOutboxRetry({
    clock: time.clock,
    socketConnected: () => state.connected,
    flush: async () => {
      state.flushes += 1;
      if (state.failures-- > 0) throw new Error('status 0');
      state.queued = 0;
    },
    count: async () => state.queued,
    setConnection: (next) => void (state.connection = next),
    setPendingCount: (n) => void (state.pending = n),
  });
  const tick = async () => {
    time.fireTimer();
    await new Promise((r) => setTimeout(r, 0));
  };
  return { time, state, retry, tick };
}

describe('delivering the outbox while the socket stays connected', () => {
  it('retries with growing waits and restores "connected" once the outbox is empty', async () => {
    const { time, state, retry, tick } = setUp(6);
    retry.start();
    retry.start();
    expect(time.liveTimers().map((t) => t.ms)).toEqual([1000]);
    for (let i = 0; i < 6; i++) await tick();
    expect(time.timers.map((t) => t.ms)).toEqual([1000, 2000, 4000, 8000, 16000, OUTBOX_RETRY_MAX_MS, OUTBOX_RETRY_MAX_MS]);
    expect(state.connection).toBe('offline');
    await tick();
    expect([state.flushes, state.connection, state.pending, time.liveTimers()]).toEqual([7, 'connected', 0, []]);
  });

  it('stops when the socket drops and leaves delivery to the next connect', async () => {
    const { time, state, retry, tick } = setUp(1);
    retry.start();
    state.connected = false;
    await tick();
    expect([state.flushes, state.connection, time.liveTimers()]).toEqual([0, 'offline', []]);
  });
});
