import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render } from '@testing-library/react';
import { useEffect } from 'react';
import { installMemoryVault, resetFakes } from '../testing';
import { initialAppState, useAppStore } from '../navigation';
import type { RealtimeSocket, SocketFactory } from './connection';
import { RealtimeProvider } from './realtime_provider';
import { useRealtime, type RealtimeValue } from './realtime_context';

/** Records sockets made and what they send; `accept` plays the server accepting the handshake. */
function fakeSockets() {
  const made: Array<RealtimeSocket & { sent: unknown[][]; accept(): void; closed: boolean }> = [];
  const factory: SocketFactory = () => {
    const listeners = new Map<string, Array<(...a: unknown[]) => void>>();
    const socket = {
      connected: false,
      active: false,
      closed: false,
      sent: [] as unknown[][],
      io: { on: () => {} },
      on: (e: string, fn: (...a: never[]) => void) => void listeners.set(e, [...(listeners.get(e) ?? []), fn as (...a: unknown[]) => void]),
      emit: (...args: unknown[]) => void socket.sent.push(args),
      connect: () => void (socket.active = true),
      disconnect: () => void ((socket.connected = false), (socket.closed = true)),
      accept: () => {
        socket.connected = true;
        for (const fn of listeners.get('connect') ?? []) fn();
      },
    };
    made.push(socket);
    return socket;
  };
  return { made, factory };
}

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  useAppStore.setState(initialAppState());
});

it('useRealtime outside its provider says so', () => {
  const Probe = () => {
    useRealtime();
    return null;
  };
  vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => render(<Probe />)).toThrow('useRealtime must be used within RealtimeProvider');
});

it('one socket per organisation: joins, the screen’s rooms and presence on connect; closed on switch', async () => {
  const { made, factory } = fakeSockets();
  let realtime!: RealtimeValue;
  const Screen = () => {
    realtime = useRealtime();
    const { joinRealtimeChannel } = realtime;
    useEffect(() => joinRealtimeChannel('c1'), [joinRealtimeChannel]);
    return null;
  };
  const view = (org: string) => (
    <QueryClientProvider client={new QueryClient()}>
      <RealtimeProvider key={org} organisationId={org} createSocket={factory}>
        <Screen />
      </RealtimeProvider>
    </QueryClientProvider>
  );
  const { rerender } = render(view('o1'));
  await vi.waitFor(() => expect(made.at(-1)?.active).toBe(true));
  expect(made.filter((s) => !s.closed)).toHaveLength(1);
  await act(async () => made.at(-1)!.accept());
  await vi.waitFor(() => expect(realtime.connected).toBe(true));
  expect(made.at(-1)!.sent).toEqual(
    expect.arrayContaining([['join-organisation', 'o1'], ['join-user'], ['join', 'c1'], ['presence', { room: 'organisation:o1', status: 'online' }]]),
  );
  expect(useAppStore.getState().connection).toBe('connected');

  rerender(view('o2'));
  await vi.waitFor(() => expect(made.filter((s) => !s.closed)).toHaveLength(1));
  expect(made.filter((s) => s.closed).length).toBeGreaterThanOrEqual(1);
});

it('starting and ending a call announces "busy" and back at once, not at the next tick', async () => {
  const { made, factory } = fakeSockets();
  render(
    <QueryClientProvider client={new QueryClient()}>
      <RealtimeProvider organisationId="o1" createSocket={factory}>{null}</RealtimeProvider>
    </QueryClientProvider>,
  );
  await vi.waitFor(() => expect(made.at(-1)?.active).toBe(true));
  await act(async () => made.at(-1)!.accept());
  const presences = () => made.at(-1)!.sent.filter(([event]) => event === 'presence').map(([, body]) => (body as { status: string }).status);
  await vi.waitFor(() => expect(presences()).toEqual(['online']));
  act(() => useAppStore.setState({ activeMeetingId: 'm1' }));
  act(() => useAppStore.setState({ activeChannelId: 'c1' }));
  act(() => useAppStore.setState({ activeMeetingId: null }));
  expect(presences()).toEqual(['online', 'busy', 'online']);
});
