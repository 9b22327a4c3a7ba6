import { invokeShell } from '../platform';
import type { Transport, TransportRequest, TransportResponse } from './transport';

/**
 * Requests through the shell's HTTP plug-in: "plugin:http|fetch" opens a
 * request and answers its resource id, "plugin:http|fetch_send" sends it and
 * answers the head, "plugin:http|fetch_read_body" answers the body bytes.
 */

type Invoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

interface ResponseHead {
  status: number;
  statusText?: string;
  headers?: Array<[string, string]> | Record<string, string>;
  url?: string;
  rid: number;
}

/** Turns a body into bytes and the content type it implies (multipart forms carry their boundary). */
async function encodeBody(body: TransportRequest['body']): Promise<{ data: number[] | null; contentType?: string }> {
  if (body === undefined) return { data: null };
  if (typeof body === 'string') return { data: Array.from(new TextEncoder().encode(body)) };
  const encoded = new Response(body);
  const bytes = new Uint8Array(await encoded.arrayBuffer());
  return { data: Array.from(bytes), contentType: encoded.headers.get('content-type') ?? undefined };
}

function toBytes(answer: unknown): Uint8Array {
  if (answer instanceof Uint8Array) return answer;
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  if (Array.isArray(answer)) return Uint8Array.from(answer as number[]);
  // The shell answers binary values as {bytes: [...]}.
  const bytes = (answer as { bytes?: unknown } | null)?.bytes;
  if (Array.isArray(bytes)) return Uint8Array.from(bytes as number[]);
  return new Uint8Array();
}

function headerLookup(headers: ResponseHead['headers']): (name: string) => string | null {
  const pairs: Array<[string, string]> = Array.isArray(headers) ? headers : Object.entries(headers ?? {});
  const map = new Map<string, string>();
  for (const [name, value] of pairs) {
    const key = name.toLowerCase();
    map.set(key, map.has(key) ? `${map.get(key)}, ${value}` : value);
  }
  return (name) => map.get(name.toLowerCase()) ?? null;
}

/** Reads the body piece by piece: the plug-in answers at most 64 KiB a call and an empty piece at the end. */
async function readWholeBody(invoke: Invoke, rid: unknown): Promise<Uint8Array> {
  const pieces: Uint8Array[] = [];
  let total = 0;
  for (;;) {
    const piece = toBytes(await invoke('plugin:http|fetch_read_body', { rid }));
    if (piece.length === 0) break;
    pieces.push(piece);
    total += piece.length;
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const p of pieces) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

/** Builds the plug-in transport over an invoke function (the shell's, or a fake in tests). */
export function createShellHttpTransport(invoke: Invoke): Transport {
  return async (request): Promise<TransportResponse> => {
    const { data, contentType } = await encodeBody(request.body);
    const headers: Array<[string, string]> = Object.entries(request.headers);
    if (contentType && !headers.some(([name]) => name.toLowerCase() === 'content-type')) {
      headers.push(['Content-Type', contentType]);
    }
    const rid = await invoke('plugin:http|fetch', {
      clientConfig: { method: request.method, url: request.url, headers, data },
    });
    const head = (await invoke('plugin:http|fetch_send', { rid })) as ResponseHead;
    let body: Promise<Uint8Array> | null = null;
    const readBody = () => (body ??= readWholeBody(invoke, head.rid));
    const header = headerLookup(head.headers);
    return {
      status: head.status,
      header,
      text: async () => new TextDecoder().decode(await readBody()),
      blob: async () => new Blob([(await readBody()) as BlobPart], { type: header('content-type') ?? '' }),
    };
  };
}

export const shellHttpTransport: Transport = createShellHttpTransport((command, args) => invokeShell(command, args));
