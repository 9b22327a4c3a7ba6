// @vitest-environment node
// The desktop shell's injected bridge script with the web process module present: a large raw body
// goes whole to the module's function (which hands it to the shell in a sealed memory file), a
// small one stays on the ipc: scheme, and without the module the body goes in chunks.
import { describe, expect, it, vi } from 'vitest';
import { bridgeScript as script, MiB, pattern, same, type Bridge } from './bridge_script_fixture';

type Sealed = (command: string, headers: string, bytes: Uint8Array) => Promise<string>;

// The page's window as the shell leaves it: the message handler, and the module's function unless
// the module is not loaded. Every message to the handler and every fetch is recorded.
function load(sealed: Sealed | null) {
  const messages: unknown[] = [];
  const postMessage = vi.fn(async (message: unknown) => {
    messages.push(message);
    if (typeof message === 'string') return JSON.stringify(JSON.parse(message).rawSize ? 1 : null);
    const chunk = message as { at: number; data: string };
    return JSON.stringify({ chunkedTo: chunk.at + Buffer.from(chunk.data, 'base64').length });
  });
  const fetch = vi.fn(async (_url: unknown, _init?: unknown) => ({ ok: true, text: async () => JSON.stringify('scheme') }));
  const window: Record<string, unknown> = { webkit: { messageHandlers: { __zentrova_one_ipc: { postMessage } } } };
  if (sealed) window.__zentrova_one_raw = sealed;
  new Function('window', 'fetch', script)(window, fetch);
  return { bridge: window.__ZENTROVA_ONE__ as Bridge, window, messages, fetch };
}

describe('a raw body with the web process module', () => {
  it.each([
    { what: 'a Uint8Array one byte over a mebibyte', size: MiB + 1, view: (b: Uint8Array) => b, bytes: (b: Uint8Array) => b },
    { what: 'an ArrayBuffer', size: 3 * MiB, view: (b: Uint8Array) => b.buffer, bytes: (b: Uint8Array) => b },
    {
      what: 'a view into a larger buffer (its own bytes only)',
      size: 4 * MiB + 10,
      view: (b: Uint8Array) => new Uint16Array(b.buffer, 6, MiB + 1),
      bytes: (b: Uint8Array) => b.subarray(6, 6 + 2 * MiB + 2),
    },
  ])('goes whole to the module, not in chunks: $what', async ({ size, view, bytes }) => {
    const calls: [string, string, Uint8Array][] = [];
    const sealed = vi.fn(async (command: string, headers: string, body: Uint8Array) => {
      calls.push([command, headers, body]);
      return JSON.stringify({ bytes: body.length });
    });
    const { bridge, window, messages, fetch } = load(sealed);
    const body = pattern(size);
    const expected = bytes(body);
    const result = await bridge.invoke('save_blob', view(body), { headers: { 'X-File-Name': 'a.bin' } });
    expect(result).toEqual({ bytes: expected.length });
    expect(calls).toHaveLength(1);
    const [command, headers, sent] = calls[0] ?? [];
    expect(command).toBe('save_blob');
    expect(JSON.parse(headers ?? 'null')).toEqual({ 'x-file-name': 'a.bin' });
    expect(sent).toBeInstanceOf(Uint8Array);
    expect(sent && same(sent, expected)).toBe(true);
    expect(messages).toEqual([]);
    expect(fetch).not.toHaveBeenCalled();
    // The page's own scripts cannot reach the module's function.
    expect('__zentrova_one_raw' in window).toBe(false);
  });

  it('keeps a body of a mebibyte or less on the ipc: scheme', async () => {
    const sealed = vi.fn(async () => 'null');
    const { bridge, fetch } = load(sealed);
    expect(await bridge.invoke('save_blob', pattern(MiB))).toBe('scheme');
    expect(fetch).toHaveBeenCalledWith('ipc://localhost/save_blob', expect.objectContaining({ method: 'POST' }));
    expect(sealed).not.toHaveBeenCalled();
  });

  it("rejects with the shell's plain refusal", async () => {
    for (const refusal of ['Command x not allowed by ACL', new Error('the body is too large')]) {
      const { bridge } = load(async () => { throw refusal; });
      await expect(bridge.invoke('x', pattern(2 * MiB))).rejects.toBe(refusal instanceof Error ? refusal.message : refusal);
    }
  });

  it('sends the body in chunks when the module is not loaded', async () => {
    const { bridge, messages, fetch } = load(null);
    expect(await bridge.invoke('save_blob', pattern(2 * MiB + 3))).toEqual({ chunkedTo: 2 * MiB + 3 });
    expect(messages[0]).toBe(JSON.stringify({ cmd: 'save_blob', headers: {}, rawSize: 2 * MiB + 3 }));
    expect(messages).toHaveLength(4);
    expect(fetch).not.toHaveBeenCalled();
  });
});
