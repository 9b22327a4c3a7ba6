import { CodeBindings } from './bindings';

/** A WebSocket stand-in: records each connection's address and lets the test close it with a code. */
class FakeSocket {
  static made: FakeSocket[] = [];
  readonly OPEN = 1;
  readyState = 0;
  binaryType = 'arraybuffer';
  onopen: (() => void) | null = null;
  onclose: ((event: { code: number; reason: string }) => void) | null = null;
  onmessage: ((event: unknown) => void) | null = null;
  onerror: ((event: unknown) => void) | null = null;
  constructor(readonly url: string) {
    FakeSocket.made.push(this);
  }
  send() {}
  close() {
    this.readyState = 3;
  }
  serverCloses(code: number) {
    this.readyState = 3;
    this.onclose?.({ code, reason: '' });
  }
}

const ticketOf = (socket: FakeSocket | undefined) => new URL(socket!.url).searchParams.get('ticket');

function setup(tickets: Array<string | Error>) {
  FakeSocket.made = [];
  const getTicket = vi.fn(async () => {
    const next = tickets.shift();
    if (!next || next instanceof Error) throw next ?? new Error('no ticket');
    return { token: next };
  });
  const bindings = new CodeBindings({
    workspaceId: 'w1', baseUrl: 'ws://localhost:3000/', user: { id: 'u1', name: 'U', color: '#f2555a' }, getTicket,
    WebSocket: FakeSocket as unknown as typeof WebSocket,
  });
  return { bindings, getTicket };
}

const settle = () => new Promise((r) => setTimeout(r, 30));

describe('live bindings', () => {
  afterEach(() => vi.useRealTimers());

  it('joins the room of the workspace and the encoded path with the ticket, reusing one ticket for several files', async () => {
    const { bindings, getTicket } = setup(['t1']);
    await bindings.get('src/a b.ts');
    await bindings.get('README.md');
    expect(FakeSocket.made.map((s) => s.url.split('?')[0])).toEqual(['ws://localhost:3000/code-collab/w1/src%2Fa%20b.ts', 'ws://localhost:3000/code-collab/w1/README.md']);
    expect(getTicket).toHaveBeenCalledTimes(1);
    bindings.disposeAll();
  });

  it('reconnects with a fresh ticket when the server closes for an expired one', async () => {
    const { bindings, getTicket } = setup(['t1', 't2']);
    await bindings.get('a.ts');
    expect(ticketOf(FakeSocket.made[0])).toBe('t1');
    FakeSocket.made[0]!.serverCloses(4401);
    await settle();
    expect(getTicket).toHaveBeenCalledTimes(2);
    expect(FakeSocket.made).toHaveLength(2);
    expect(ticketOf(FakeSocket.made[1])).toBe('t2');
    bindings.disposeAll();
  });

  it('stops when no new ticket can be had (the member lost access) instead of retrying forever', async () => {
    const { bindings } = setup(['t1', new Error('403')]);
    await bindings.get('a.ts');
    FakeSocket.made[0]!.serverCloses(4403);
    await new Promise((r) => setTimeout(r, 400));
    expect(FakeSocket.made).toHaveLength(1);
    bindings.disposeAll();
  });

  it('has no binding without a ticket, so the file is read over REST', async () => {
    const { bindings } = setup([new Error('down')]);
    expect(await bindings.get('a.ts')).toBeNull();
  });

  it('moves a renamed live file to the room of its new path', async () => {
    const { bindings } = setup(['t1']);
    await bindings.get('src/a.ts');
    bindings.rebind('src/a.ts', 'lib/a.ts');
    await settle();
    expect(bindings.binding('src/a.ts')).toBeUndefined();
    expect(FakeSocket.made.at(-1)!.url.split('?')[0]).toBe('ws://localhost:3000/code-collab/w1/lib%2Fa.ts');
    bindings.disposeAll();
  });
});
