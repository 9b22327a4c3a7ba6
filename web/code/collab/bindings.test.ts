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

  it('keeps a renamed live file\'s document and socket, and reconnects at the new address', async () => {
    const { bindings } = setup(['t1']);
    const binding = (await bindings.get('src/a.ts'))!;
    binding.text.insert(0, 'typed before the rename');
    bindings.move('src/a.ts', 'lib/a.ts');
    expect(bindings.binding('src/a.ts')).toBeUndefined();
    expect(bindings.binding('lib/a.ts')).toBe(binding);
    expect(FakeSocket.made).toHaveLength(1);
    FakeSocket.made[0]!.serverCloses(1006);
    await new Promise((r) => setTimeout(r, 300));
    expect(FakeSocket.made.at(-1)!.url.split('?')[0]).toBe('ws://localhost:3000/code-collab/w1/lib%2Fa.ts');
    expect(binding.text.toString()).toBe('typed before the rename');
    bindings.disposeAll();
  });

  it.each([
    [4404, 'gone'],
    [4403, 'forbidden'],
  ])('hands the page the text of a live file whose socket closed with %i, and stops', async (code, why) => {
    const lost = vi.fn();
    FakeSocket.made = [];
    const bindings = new CodeBindings({
      workspaceId: 'w1', baseUrl: 'ws://localhost:3000', user: { id: 'u1', name: 'U', color: '#f2555a' },
      getTicket: vi.fn().mockResolvedValueOnce({ token: 't1' }).mockRejectedValue(new Error('404')), onLost: lost,
      WebSocket: FakeSocket as unknown as typeof WebSocket,
    });
    const binding = (await bindings.get('a.ts'))!;
    binding.text.insert(0, 'unsaved');
    FakeSocket.made[0]!.serverCloses(code);
    await vi.waitFor(() => expect(lost).toHaveBeenCalledWith('a.ts', 'unsaved', why));
    await new Promise((r) => setTimeout(r, 300));
    expect(FakeSocket.made).toHaveLength(1);
    bindings.disposeAll();
  });
});
