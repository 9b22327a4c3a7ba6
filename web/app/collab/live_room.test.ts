import * as encoding from 'lib0/encoding';
import * as decoding from 'lib0/decoding';
import * as authProtocol from 'y-protocols/auth';
import * as Y from 'yjs';
import { followLiveRoom, MESSAGE_ROOM, READ_ONLY_REASON, type LiveProvider } from './index';

/** The provider's surface as y-websocket has it: parameters, handlers by message type, events. */
function fakeProvider() {
  const handlers: Record<string, ((e: never) => void)[]> = {};
  const provider = {
    doc: new Y.Doc(),
    params: { ticket: 't0', generation: '' } as Record<string, string>,
    roomname: 'w/a.ts',
    shouldConnect: true,
    messageHandlers: [] as unknown[],
    connects: 0,
    on(event: string, l: (e: never) => void) {
      (handlers[event] ??= []).push(l);
    },
    off(event: string, l: (e: never) => void) {
      handlers[event] = (handlers[event] ?? []).filter((x) => x !== l);
    },
    emit(event: string, payload: unknown) {
      for (const l of handlers[event] ?? []) l(payload as never);
    },
    connect() {
      provider.connects++;
      provider.shouldConnect = true;
    },
    /** Delivers a server message to the handler of its type, as the provider does. */
    receive(type: number, write: (e: encoding.Encoder) => void) {
      const e = encoding.createEncoder();
      write(e);
      (provider.messageHandlers[type] as (enc: unknown, dec: decoding.Decoder) => void)(null, decoding.createDecoder(encoding.toUint8Array(e)));
    },
  };
  return provider;
}

function setup(tickets: Array<string | null>) {
  const provider = fakeProvider();
  let clock = 0;
  const ticket = vi.fn(async () => tickets.shift() ?? null);
  const room = followLiveRoom(provider as unknown as LiveProvider, { ticket, refreshEveryMs: 30_000, now: () => clock });
  return { provider, room, ticket, advance: (ms: number) => (clock += ms) };
}
const settle = () => new Promise((r) => setTimeout(r, 0));

describe('a live room\'s client', () => {
  it.each([
    ['an expired ticket (4401) reconnects with a fresh one', 4401, ['t1'], { access: 'write', connects: 1, ticket: 't1' }],
    ['a refused ticket (4403) tries once with a fresh one', 4403, ['t1'], { access: 'write', connects: 1, ticket: 't1' }],
    ['a refused ticket with no fresh one means access is lost', 4403, [null], { access: 'forbidden', connects: 0, ticket: 't0' }],
    ['a gone record (4404) ends the room without asking', 4404, ['t1'], { access: 'gone', connects: 0, ticket: 't0' }],
  ] as const)('%s', async (_label, code, tickets, want) => {
    const { provider, room, ticket } = setup([...tickets]);
    provider.emit('connection-close', { code, reason: 'x' });
    await settle();
    expect({ access: room.access(), connects: provider.connects, ticket: provider.params.ticket }).toEqual(want);
    expect(ticket).toHaveBeenCalledTimes(code === 4404 ? 0 : 1);
  });

  it('a socket refused again right after a fresh ticket has lost access, and stops', async () => {
    const { provider, room } = setup(['t1', 't2']);
    provider.emit('connection-close', { code: 4403, reason: '' });
    await settle();
    provider.emit('connection-close', { code: 4403, reason: '' });
    await settle();
    expect(room.access()).toBe('forbidden');
    expect(provider.shouldConnect).toBe(false);
    expect(provider.connects).toBe(1);
  });

  it('a blip refreshes the ticket at most every 30 s and lets the provider reconnect by itself', async () => {
    const { provider, ticket, advance } = setup(['t1', 't2']);
    provider.emit('connection-close', { code: 1006, reason: '' });
    provider.emit('connection-close', null);
    await settle();
    expect(ticket).toHaveBeenCalledTimes(1);
    advance(30_000);
    provider.emit('connection-close', { code: 1006, reason: '' });
    await settle();
    expect(provider.params.ticket).toBe('t2');
    expect(provider.connects).toBe(0);
  });

  it('sends back the record the server names, and follows a rename in its address', () => {
    const { provider, room } = setup([]);
    provider.receive(MESSAGE_ROOM, (e) => encoding.writeVarString(e, 'file-7'));
    room.rename('w/b.ts');
    expect(provider.params).toEqual({ ticket: 't0', generation: 'file-7' });
    expect(provider.roomname).toBe('w/b.ts');
  });

  it('turns read-only when the server says so, and back to writing after a connection it did not mark', () => {
    const { provider, room } = setup([]);
    const seen: string[] = [];
    room.onAccess((a) => seen.push(a));
    provider.receive(2, (e) => authProtocol.writePermissionDenied(e, READ_ONLY_REASON));
    provider.emit('status', { status: 'connected' });
    provider.emit('sync', true);
    expect(seen).toEqual(['read', 'write']);
  });
});
