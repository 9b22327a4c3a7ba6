import type { RealtimeSocket } from './connection';
import { deferredSocket } from './deferred_socket';

/** The library's socket as far as the deferred one uses it, recording every call. */
function fakeSocket() {
  const calls: unknown[][] = [];
  const listeners = new Map<string, Array<(...args: unknown[]) => void>>();
  const socket = {
    connected: false,
    active: false,
    io: { on: (event: string) => calls.push(['io.on', event]) },
    on(event: string, fn: (...args: unknown[]) => void) {
      calls.push(['on', event]);
      listeners.set(event, [...(listeners.get(event) ?? []), fn]);
    },
    off(event: string, fn: (...args: unknown[]) => void) {
      calls.push(['off', event]);
      listeners.set(event, (listeners.get(event) ?? []).filter((l) => l !== fn));
    },
    emit: (...args: unknown[]) => calls.push(['emit', ...args]),
    connect() {
      calls.push(['connect']);
      socket.active = true;
    },
    disconnect: () => calls.push(['disconnect']),
    fire: (event: string) => (listeners.get(event) ?? []).forEach((fn) => fn()),
  };
  return { socket: socket as typeof socket & RealtimeSocket, calls };
}

/** A load the test answers when it likes. */
function pendingLoad() {
  let answer!: (socket: RealtimeSocket) => void;
  let refuse!: (error: Error) => void;
  const load = vi.fn(() => new Promise<RealtimeSocket>((resolve, reject) => ((answer = resolve), (refuse = reject))));
  return { load, answer: (s: RealtimeSocket) => answer(s), refuse: (e: Error) => refuse(e) };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('a socket whose library arrives later', () => {
  it('hands over listeners, emits and the connect asked before it arrived, in order', async () => {
    const { load, answer } = pendingLoad();
    const socket = deferredSocket(load);
    const onConnect = vi.fn();
    socket.io.on('reconnect_attempt', () => {});
    socket.on('connect', onConnect);
    socket.emit('join-user');
    socket.emit('presence', { status: 'online' });
    socket.connect();
    expect(socket.connected).toBe(false);
    expect(socket.active).toBe(true);

    const real = fakeSocket();
    answer(real.socket);
    await settle();
    expect(real.calls).toEqual([
      ['io.on', 'reconnect_attempt'],
      ['on', 'connect'],
      ['emit', 'join-user'],
      ['emit', 'presence', { status: 'online' }],
      ['connect'],
    ]);
    real.socket.connected = true;
    real.socket.fire('connect');
    expect(onConnect).toHaveBeenCalledTimes(1);
    expect(socket.connected).toBe(true);

    // Once it is there, every call goes straight through.
    socket.emit('typing', 1);
    socket.off('connect', onConnect);
    real.socket.fire('connect');
    expect(onConnect).toHaveBeenCalledTimes(1);
    expect(real.calls.slice(-2)).toEqual([['emit', 'typing', 1], ['off', 'connect']]);
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('never connects when closed before the library arrived, and forgets what was to be sent', async () => {
    const { load, answer } = pendingLoad();
    const socket = deferredSocket(load);
    socket.on('connect', () => {});
    socket.emit('join-user');
    socket.connect();
    socket.disconnect();
    expect(socket.active).toBe(false);
    const real = fakeSocket();
    answer(real.socket);
    await settle();
    expect(real.calls).toEqual([['on', 'connect']]);
  });

  it('drops a listener let go before the library arrived', async () => {
    const { load, answer } = pendingLoad();
    const socket = deferredSocket(load);
    const gone = vi.fn();
    socket.on('connect', gone);
    socket.off('connect', gone);
    const real = fakeSocket();
    answer(real.socket);
    await settle();
    real.socket.fire('connect');
    expect(gone).not.toHaveBeenCalled();
  });

  it('reports a failed load as a connection error and loads again on the next connect', async () => {
    const { load, refuse } = pendingLoad();
    const socket = deferredSocket(load);
    const errors: string[] = [];
    socket.on('connect_error', ((error: Error) => errors.push(error.message)) as never);
    socket.connect();
    refuse(new Error('Failed to fetch dynamically imported module'));
    await settle();
    expect(errors).toEqual(['Failed to fetch dynamically imported module']);
    expect(socket.active).toBe(false); // so the connection schedules its own retry

    const second = pendingLoad();
    load.mockImplementation(second.load);
    socket.connect();
    expect(load).toHaveBeenCalledTimes(2);
    const real = fakeSocket();
    second.answer(real.socket);
    await settle();
    expect(real.calls).toEqual([['on', 'connect_error'], ['connect']]);
  });
});
