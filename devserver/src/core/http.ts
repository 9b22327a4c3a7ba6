import type { IncomingMessage, ServerResponse } from 'node:http';

/** An error that becomes the JSON answer {message, code} with its status. */
export class HttpError extends Error {
  constructor(
    readonly status: number,
    message: string,
    readonly code: string,
    readonly headers: Record<string, string> = {},
  ) {
    super(message);
  }
}

export const badRequest = (message: string, code = 'BAD_REQUEST') => new HttpError(400, message, code);
export const unauthorized = (message = 'Unauthorized', code = 'UNAUTHORIZED') => new HttpError(401, message, code);
export const forbidden = (message = 'Forbidden', code = 'FORBIDDEN') => new HttpError(403, message, code);
export const notFound = (message = 'Not found', code = 'NOT_FOUND') => new HttpError(404, message, code);
export const conflict = (message: string, code = 'CONFLICT') => new HttpError(409, message, code);

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json };
export type Body = Record<string, unknown>;

/** What a route handler gets: the request, its parsed parts and a way to answer. */
export interface Ctx {
  req: IncomingMessage;
  res: ServerResponse;
  method: string;
  path: string;
  query: URLSearchParams;
  params: Record<string, string>;
  ip: string;
  /** Raw body bytes, read once with the size limit. */
  rawBody(): Promise<Buffer>;
  /**
   * The body handed block by block to `onChunk` as it arrives and kept nowhere, with the size
   * limit; answers its length. A body is read once, either this way or by `rawBody`.
   */
  streamBody(onChunk: (chunk: Buffer) => void): Promise<number>;
  /** Body parsed as a JSON object; anything else is a 400. */
  json(): Promise<Body>;
}

export type Handler = (ctx: Ctx) => Promise<unknown> | unknown;

/** Marks an answer that has already been written (binary bodies, redirects). */
export const ANSWERED = Symbol('answered');

export function sendJson(res: ServerResponse, status: number, body: unknown, headers: Record<string, string> = {}): void {
  if (res.headersSent) return;
  const text = body === undefined ? '' : JSON.stringify(body);
  res.writeHead(status, {
    ...headers,
    ...(text ? { 'Content-Type': 'application/json; charset=utf-8' } : {}),
    'Content-Length': Buffer.byteLength(text),
  });
  res.end(text);
}

export function sendError(res: ServerResponse, error: HttpError): void {
  sendJson(res, error.status, { message: error.message, code: error.code }, error.headers);
}

export function streamBody(req: IncomingMessage, limit: number, onChunk: (chunk: Buffer) => void): Promise<number> {
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > limit) {
      req.resume();
      reject(new HttpError(413, 'Payload too large', 'PAYLOAD_TOO_LARGE'));
      return;
    }
    let size = 0;
    let failed = false;
    req.on('data', (chunk: Buffer) => {
      if (failed) return;
      size += chunk.length;
      if (size > limit) {
        failed = true;
        reject(new HttpError(413, 'Payload too large', 'PAYLOAD_TOO_LARGE'));
        return;
      }
      onChunk(chunk);
    });
    req.on('end', () => failed || resolve(size));
    req.on('error', (error) => failed || reject(new HttpError(400, `Request body could not be read: ${error.message}`, 'BAD_REQUEST')));
  });
}

export async function readBody(req: IncomingMessage, limit: number): Promise<Buffer> {
  const chunks: Buffer[] = [];
  const size = await streamBody(req, limit, (chunk) => chunks.push(chunk));
  return Buffer.concat(chunks, size);
}

export function parseJsonObject(buffer: Buffer, contentType: string | undefined): Body {
  if (buffer.length === 0) return {};
  if (contentType && !/^application\/(.+\+)?json\b/i.test(contentType)) {
    throw new HttpError(415, 'Unsupported media type: send application/json', 'UNSUPPORTED_MEDIA_TYPE');
  }
  let value: unknown;
  try {
    value = JSON.parse(buffer.toString('utf8'));
  } catch {
    throw badRequest('Malformed JSON body', 'MALFORMED_JSON');
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw badRequest('The body must be a JSON object', 'MALFORMED_JSON');
  }
  return value as Body;
}
