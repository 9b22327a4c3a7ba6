import { createShellHttpTransport } from './shell_http_transport';

function fakeShell(reply: { status: number; headers: Array<[string, string]>; body: string }) {
  const calls: Array<{ command: string; args: Record<string, unknown> | undefined }> = [];
  // The body arrives in pieces of two bytes, in the shell's binary form, then an empty piece.
  const bytes = Array.from(new TextEncoder().encode(reply.body));
  let read = 0;
  const invoke = async (command: string, args?: Record<string, unknown>) => {
    calls.push({ command, args });
    if (command === 'plugin:http|fetch') return 7;
    if (command === 'plugin:http|fetch_send') return { status: reply.status, statusText: '', headers: reply.headers, url: '', rid: 8 };
    if (command === 'plugin:http|fetch_read_body') {
      const piece = bytes.slice(read, read + 2);
      read += piece.length;
      return { bytes: piece, subtype: null };
    }
    throw new Error(`unexpected ${command}`);
  };
  return { calls, transport: createShellHttpTransport(invoke) };
}

describe('the shell HTTP plug-in transport', () => {
  it('opens, sends and reads a request through the plug-in commands', async () => {
    const shell = fakeShell({ status: 201, headers: [['Retry-After', '3'], ['Content-Type', 'application/json']], body: '{"ok":true}' });
    const response = await shell.transport({
      method: 'POST',
      url: 'http://localhost:3000/x',
      headers: { Accept: 'application/json' },
      body: 'é',
    });
    expect(response.status).toBe(201);
    expect(response.header('retry-after')).toBe('3');
    expect(await response.text()).toBe('{"ok":true}');
    const commands = shell.calls.map((c) => c.command);
    expect(commands.slice(0, 2)).toEqual(['plugin:http|fetch', 'plugin:http|fetch_send']);
    // "{"ok":true}" is 11 bytes: six pieces and the empty one that ends the body.
    expect(commands.slice(2)).toEqual(Array(7).fill('plugin:http|fetch_read_body'));
    expect(shell.calls[0]!.args).toEqual({
      clientConfig: { method: 'POST', url: 'http://localhost:3000/x', headers: [['Accept', 'application/json']], data: [0xc3, 0xa9] },
    });
    expect(shell.calls[1]!.args).toEqual({ rid: 7 });
    expect(shell.calls[2]!.args).toEqual({ rid: 8 });
  });

  it('sends no body for a GET and encodes a form with its multipart boundary', async () => {
    const shell = fakeShell({ status: 200, headers: [], body: '' });
    await shell.transport({ method: 'GET', url: 'http://localhost:3000/x', headers: {} });
    expect((shell.calls[0]!.args!.clientConfig as { data: unknown }).data).toBeNull();

    const form = new FormData();
    form.append('name', 'value');
    await shell.transport({ method: 'POST', url: 'http://localhost:3000/f', headers: {}, body: form });
    const config = shell.calls.filter((c) => c.command === 'plugin:http|fetch')[1]!.args!.clientConfig as { headers: Array<[string, string]>; data: number[] };
    expect(config.headers[0]![1]).toMatch(/^multipart\/form-data; boundary=/);
    expect(new TextDecoder().decode(Uint8Array.from(config.data))).toContain('name="name"');
  });

  it('reads the body once for both text and blob', async () => {
    const shell = fakeShell({ status: 200, headers: [['content-type', 'text/plain']], body: 'abc' });
    const response = await shell.transport({ method: 'GET', url: 'http://localhost:3000/x', headers: {} });
    const blob = await response.blob();
    expect(blob.type).toBe('text/plain');
    expect(blob.size).toBe(3);
    // Two pieces and the empty one, read once for both text and blob.
    expect(shell.calls.filter((c) => c.command === 'plugin:http|fetch_read_body')).toHaveLength(3);
  });

  it('fails when the plug-in cannot send', async () => {
    const transport = createShellHttpTransport(async () => {
      throw new Error('url not allowed on the configured scope: http://x');
    });
    await expect(transport({ method: 'GET', url: 'http://x', headers: {} })).rejects.toThrow();
  });
});
