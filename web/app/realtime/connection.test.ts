import { QueryClient } from '@tanstack/react-query';
import { RealtimeConnection, type ConnectionEnvironment, type RealtimeSocket } from './connection';
import { registerRealtimeHandlers } from './feature_handlers';
import { registerOutbox } from './registrations';
import type { ConnectionState } from '../navigation';

/** A socket that records what is sent and lets the test play the server. */
class FakeSocket implements RealtimeSocket {
  connected = false;
  active = false;
  sent: unknown[][] = [];
  connects = 0;
  private listeners = new Map<string, Array<(...args: never[]) => void>>();
  private managerListeners = new Map<string, Array<(...args: never[]) => void>>();
  io = { on: (event: string, fn: (...args: never[]) => void) => this.add(this.managerListeners, event, fn) };
  constructor(readonly options: Record<string, unknown>) {}
  private add(map: Map<string, Array<(...args: never[]) => void>>, event: string, fn: (...args: never[]) => void) {
    map.set(event, [...(map.get(event) ?? []), fn]);
  }
  on(event: string, fn: (...args: never[]) => void) {
    this.add(this.listeners, event, fn);
  }
  emit(event: string, ...args: unknown[]) {
    this.sent.push([event, ...args]);
  }
  connect() {
    this.connects++;
    this.active = true;
  }
  disconnect() {
    this.connected = false;
    this.active = false;
  }
  fire(event: string, ...args: unknown[]) {
    for (const fn of this.listeners.get(event) ?? []) (fn as (...a: unknown[]) => void)(...args);
  }
  serverAccepts() {
    this.connected = true;
    this.fire('connect');
  }
}

function setUp() {
  const timers: Array<{ ms: number; run: () => void; live: boolean }> = [];
  const states: ConnectionState[] = [];
  const calls: string[] = [];
  let socket!: FakeSocket;
  const client = new QueryClient();
  const env: ConnectionEnvironment = {
    organisationId: 'o1',
    client,
    url: 'http://localhost:3000',
    auth: async () => ({ token: 't' }),
    identity: async () => ({ sub: 'me', sid: 's1' }),
    refreshToken: async () => calls.push('refresh'),
    getMe: async () => calls.push('getMe'),
    signOut: () => calls.push('signOut'),
    setConnection: (state) => states.push(state),
    setPendingCount: (n) => calls.push(`pending ${n}`),
    channelOnScreen: () => false,
    incrementChannelUnread: (id) => calls.push(`unread ${id}`),
    setUserPresence: () => {},
    playNotificationSound: () => {},
    isBrowserOnline: () => true,
    onNotification: () => {},
    onConnectedChange: () => {},
    onOutgoingCall: () => {},
    createSocket: (url, options) => {
      calls.push(`socket ${url}`);
      return (socket = new FakeSocket(options as Record<string, unknown>));
    },
    clock: {
      now: () => 0,
      sleep: async () => {},
      setTimer: (run, ms) => {
        const timer = { ms, run, live: true };
        timers.push(timer);
        return timer;
      },
      clearTimer: (handle) => void ((handle as { live: boolean } | null) && ((handle as { live: boolean }).live = false)),
    },
  };
  const connection = new RealtimeConnection(env);
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  const fireTimers = (ms: number) => {
    for (const timer of timers.filter((t) => t.live && t.ms === ms)) {
      timer.live = false;
      timer.run();
    }
  };
  return { connection, socket: () => socket, states, calls, settle, fireTimers, client };
}

afterEach(() => registerOutbox({ count: async () => 0, flush: async () => 0 })());

describe('the realtime connection', () => {
  it('opens one socket on the namespace with a token asked at every attempt', async () => {
    const t = setUp();
    await t.connection.start();
    expect(t.calls).toEqual(['socket http://localhost:3000/realtime']);
    const options = t.socket().options as { auth: (send: (d: object) => void) => void; reconnectionDelayMax: number };
    const sent = await new Promise((resolve) => options.auth(resolve));
    expect(sent).toEqual({ token: 't' });
    expect(options.reconnectionDelayMax).toBe(10_000);
  });

  it('joins the organisation, the user and every remembered room on each connect', async () => {
    const t = setUp();
    await t.connection.start();
    t.connection.join('channel:c1', 'join', 'c1');
    t.connection.join('project:p1', 'join-project', 'p1');
    t.connection.join('meeting:m1', 'join-meeting', 'm1');
    t.connection.leave('meeting:m1');
    expect(t.socket().sent).toEqual([]);
    for (let round = 0; round < 2; round++) {
      t.socket().sent = [];
      t.socket().serverAccepts();
      await t.settle();
      expect(t.socket().sent).toEqual([['join-organisation', 'o1'], ['join-user'], ['join', 'c1'], ['join-project', 'p1']]);
      t.socket().connected = false;
      t.socket().fire('disconnect', 'transport close');
    }
  });

  it('refreshes every cached query after a reconnect, not after the first connect', async () => {
    const t = setUp();
    const spy = vi.spyOn(t.client, 'invalidateQueries');
    await t.connection.start();
    t.socket().serverAccepts();
    await t.settle();
    expect(spy).not.toHaveBeenCalled();
    t.socket().connected = false;
    t.socket().fire('disconnect', 'transport close');
    t.socket().serverAccepts();
    await t.settle();
    expect(spy).toHaveBeenCalledWith();
  });

  it('after the server closes the socket, checks the session and connects again a second later', async () => {
    const t = setUp();
    await t.connection.start();
    t.socket().serverAccepts();
    t.socket().connected = false;
    t.socket().active = false;
    t.socket().fire('disconnect', 'io server disconnect');
    expect(t.calls).toContain('getMe');
    expect(t.socket().connects).toBe(1);
    t.fireTimers(1000);
    expect(t.socket().connects).toBe(2);
  });

  it('a handshake refused for an expired token refreshes once and tries again', async () => {
    const t = setUp();
    await t.connection.start();
    t.socket().active = false;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    t.socket().fire('connect_error', new Error('token expired'));
    await t.settle();
    expect(t.calls.filter((c) => c === 'refresh')).toHaveLength(1);
    expect(warn).toHaveBeenCalledWith('Realtime connection error:', 'token expired');
    t.fireTimers(1000);
    expect(t.socket().connects).toBe(2);
    expect(t.states.at(-1)).toBe('connecting');
  });

  it('flushes the outbox on connect, showing "syncing" meanwhile', async () => {
    const t = setUp();
    let queued = 2;
    registerOutbox({ count: async () => queued, flush: async () => ((queued = 0), 2) });
    await t.connection.start();
    t.socket().serverAccepts();
    await t.settle();
    expect(t.states).toEqual(['connected', 'syncing', 'connected']);
    expect(t.calls.filter((c) => c.startsWith('pending'))).toEqual(['pending 2', 'pending 0']);
  });

  it('back online with the socket still up: connected again and the outbox flushed', async () => {
    const t = setUp();
    let queued = 1;
    registerOutbox({ count: async () => queued, flush: async () => ((queued = 0), 1) });
    await t.connection.start();
    t.socket().connected = true; // up, but no connect event yet: the browser went offline and back
    t.connection.reconnect();
    await t.settle();
    expect(t.states).toEqual(['connecting', 'connected', 'syncing', 'connected']);
    expect(t.calls.filter((c) => c.startsWith('pending'))).toEqual(['pending 1', 'pending 0']);
  });

  it('after a flush refreshes exactly the lists the outbox names', async () => {
    const t = setUp();
    registerOutbox({ count: async () => 1, flush: async () => 1, staleAfterFlush: [['messages'], ['thread']] });
    const spy = vi.spyOn(t.client, 'invalidateQueries');
    await t.connection.start();
    t.socket().serverAccepts();
    await t.settle();
    expect(spy.mock.calls.map(([f]) => f?.queryKey)).toEqual([['messages'], ['thread']]);
  });

  it('hands events to registered handlers in order, after its own handling, without trusting claimed senders', async () => {
    const t = setUp();
    const seen: string[] = [];
    const off = t.connection.onRealtimeEvent('typing', (p) => {
      seen.push(`a ${JSON.stringify(p)}`);
      off();
    });
    t.connection.onRealtimeEvent('typing', () => seen.push('b'));
    t.connection.onServerEvent('typing', { room: 'channel:c1', isTyping: true, userId: 'mona', senderId: 'olivia' });
    t.connection.onServerEvent('typing', { room: 'channel:c1', isTyping: true, senderId: 'olivia' });
    t.connection.onServerEvent('typing', { room: 'channel:c1', isTyping: false, userId: 'mona' });
    expect(seen).toEqual(['a {"room":"channel:c1","isTyping":true,"userId":"mona"}', 'b', 'b']);
  });

  it('a sync event refreshes the keys of its tag for the organisation', async () => {
    const t = setUp();
    const spy = vi.spyOn(t.client, 'invalidateQueries');
    t.socket().fire('sync', { tag: 'workspace.updated' });
    expect(spy.mock.calls.map(([f]) => f?.queryKey)).toEqual([['workspaces', 'o1']]);
  });
});

describe('features registered with the connection', () => {
  const offs: Array<() => void> = [];
  afterEach(() => offs.splice(0).forEach((off) => off()));

  it("run after the connection's own handling and before the screens' handlers, with the organisation", async () => {
    const order: string[] = [];
    offs.push(
      registerRealtimeHandlers({
        events: { 'message.created': (p, ctx) => order.push(`feature ${String(p.id)} ${ctx.organisationId}`) },
      }),
    );
    const t = setUp();
    t.connection.onRealtimeEvent('message.created', () => order.push('screen'));
    t.connection.onServerEvent('message.created', { id: 'm1', channelId: 'c1', senderId: 'other' });
    // the built-in unread count is recorded in calls; it must come before the feature saw the event
    expect([t.calls.filter((c) => c.startsWith('unread')), order]).toEqual([['unread c1'], ['feature m1 o1', 'screen']]);
  });

  it('listen on the socket for events of their own, and a handler that throws does not stop the others', async () => {
    const seen: unknown[] = [];
    offs.push(registerRealtimeHandlers({ events: { 'board.moved': () => { throw new Error('boom'); } } }));
    offs.push(registerRealtimeHandlers({ events: { 'board.moved': (p) => seen.push(p) } }));
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const t = setUp();
    t.socket().fire('board.moved', { id: 'b1' });
    expect(seen).toEqual([{ id: 'b1' }]);
    expect(warn).toHaveBeenCalledWith('Realtime handler failed:', 'board.moved', expect.any(Error));
  });

  it('keep per-connection state: ringing goes to the feature that rings, and closing the connection closes it', async () => {
    const log: unknown[] = [];
    offs.push(
      registerRealtimeHandlers({
        connect: (host) => ({
          ringing: {
            sendCallRing: (ring) => host.emit('call.ring', ring),
            sendCallCancel: (id) => log.push(`cancel ${id}`),
          },
          events: { 'call.response': (p) => host.deliverLocal('call.ring.expired', p) },
          close: () => log.push('closed'),
        }),
      }),
    );
    const t = setUp();
    t.connection.onRealtimeEvent('call.ring.expired', (p) => log.push(p));
    const ring = { meetingId: 'x', userIds: ['u'], kind: 'audio' as const, title: 'Call' };
    t.connection.sendCallRing(ring);
    t.connection.sendCallCancel('x');
    t.connection.onServerEvent('call.response', { meetingId: 'x', userId: 'u', response: 'declined' });
    t.connection.close();
    expect(t.socket().sent).toContainEqual(['call.ring', ring]);
    expect(log).toEqual(['cancel x', { meetingId: 'x', userId: 'u', response: 'declined' }, 'closed']);
  });
});
