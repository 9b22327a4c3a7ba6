// @vitest-environment node
// The desktop shell's injected bridge script, run against a stand-in for its message handler: a
// large raw body goes in base64 chunks, in order, a few in flight, and comes out byte for byte.
import { describe, expect, it, vi } from 'vitest';
import { bridgeScript as script, MiB, pattern, same, type Bridge } from './bridge_script_fixture';

type Chunk = { transfer: number; at: number; data: string };

// A stand-in for the shell's side: opens a transfer, checks each chunk's place, answers the last
// one with what the command would see. `refuseAt` answers the chunk at that byte with an error.
function fakeShell({ refuseAt = -1 } = {}) {
  const opened: { cmd: string; headers: Record<string, string>; rawSize: number }[] = [];
  const chunks: Chunk[] = [];
  let body: Uint8Array = new Uint8Array(0);
  let received = 0;
  let inFlight = 0;
  let mostInFlight = 0;
  const postMessage = async (message: unknown) => {
    if (typeof message === 'string') {
      const call = JSON.parse(message);
      opened.push(call);
      body = new Uint8Array(call.rawSize);
      received = 0;
      return JSON.stringify(7);
    }
    const chunk = message as Chunk;
    chunks.push(chunk);
    inFlight++;
    mostInFlight = Math.max(mostInFlight, inFlight);
    await new Promise((r) => setTimeout(r, 1));
    inFlight--;
    if (chunk.transfer !== 7) throw new Error('unknown or finished body transfer');
    if (chunk.at === refuseAt) throw new Error('a chunk is not base64');
    if (chunk.at !== received) throw new Error(`chunk at ${chunk.at}, expected ${received}`);
    const bytes = Buffer.from(chunk.data, 'base64');
    body.set(bytes, chunk.at);
    received += bytes.length;
    return JSON.stringify(received === body.length ? { bytes: received } : null);
  };
  return { postMessage, opened, chunks, body: () => body, mostInFlight: () => mostInFlight };
}

function loadBridge(shell: ReturnType<typeof fakeShell>, fetch: (...args: unknown[]) => Promise<unknown>): Bridge {
  const window: Record<string, unknown> = { webkit: { messageHandlers: { __zentrova_one_ipc: { postMessage: shell.postMessage } } } };
  new Function('window', 'fetch', script)(window, fetch);
  return window.__ZENTROVA_ONE__ as Bridge;
}

const answered = (value: unknown) =>
  vi.fn(async (_url: unknown, _init?: unknown) => ({ ok: true, text: async () => JSON.stringify(value) }));

describe('a raw body through the desktop bridge', () => {
  it.each([
    { what: 'one byte over a mebibyte', size: MiB + 1 },
    { what: 'more chunks than are in flight, not a multiple of three', size: 9 * MiB + 5 },
  ])('above a mebibyte goes in chunks and arrives byte for byte: $what', async ({ size }) => {
    const shell = fakeShell();
    const fetch = answered('scheme');
    const body = pattern(size);
    const result = await loadBridge(shell, fetch).invoke('save_blob', body, { headers: { 'X-File-Name': 'a.bin' } });
    expect(result).toEqual({ bytes: size });
    expect(fetch).not.toHaveBeenCalled();
    expect(shell.opened).toEqual([{ cmd: 'save_blob', headers: { 'x-file-name': 'a.bin' }, rawSize: size }]);
    expect(shell.chunks.map((c) => c.at)).toEqual(Array.from({ length: Math.ceil(size / MiB) }, (_, i) => i * MiB));
    expect(same(shell.body(), body)).toBe(true);
    expect(shell.mostInFlight()).toBeLessThanOrEqual(8);
  });

  it('sends the bytes of a view, not of its whole buffer, and an ArrayBuffer whole', async () => {
    const whole = pattern(3 * MiB + 10);
    const view = new Uint16Array(whole.buffer, 6, (2 * MiB) / 2 + 1);
    const expected = whole.slice(6, 6 + 2 * MiB + 2);
    for (const [args, bytes] of [[view, expected], [whole.buffer, whole]] as const) {
      const shell = fakeShell();
      await loadBridge(shell, answered(null)).invoke('save_blob', args);
      expect(same(shell.body(), bytes)).toBe(true);
    }
  });

  it('keeps a body of a mebibyte or less on the ipc: scheme', async () => {
    const shell = fakeShell();
    const fetch = answered({ saved: true });
    const result = await loadBridge(shell, fetch).invoke('save_blob', pattern(MiB));
    expect(result).toEqual({ saved: true });
    expect(fetch).toHaveBeenCalledOnce();
    expect(fetch).toHaveBeenCalledWith('ipc://localhost/save_blob', expect.objectContaining({ method: 'POST' }));
    expect(shell.opened).toEqual([]);
  });

  it('rejects with the plain text of a refused chunk and stops sending', async () => {
    const shell = fakeShell({ refuseAt: 2 * MiB });
    await expect(loadBridge(shell, answered(null)).invoke('save_blob', pattern(12 * MiB))).rejects.toBe('a chunk is not base64');
    // What was already on its way when the refusal came, and nothing after.
    expect(shell.chunks.length).toBeLessThanOrEqual(2 + 8);
  });
});
