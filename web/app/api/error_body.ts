import { ApiError } from './api_error';
import type { TransportResponse } from './transport';

/**
 * The failure of an answer outside 200-299: the server's `message` (a list is
 * joined with ", ") and `code` from a JSON body, else a non-empty body text,
 * else "Request failed with status N".
 */
export async function errorFromResponse(response: TransportResponse, withCode = true): Promise<ApiError> {
  const status = response.status;
  let text = `Request failed with status ${status}`;
  let code: string | undefined;
  const body = await response.text().catch(() => '');
  try {
    const parsed: unknown = JSON.parse(body);
    if (parsed && typeof parsed === 'object') {
      const { message, code: serverCode } = parsed as { message?: unknown; code?: unknown };
      if (typeof message === 'string' && message !== '') text = message;
      else if (Array.isArray(message) && message.length > 0) text = message.map(String).join(', ');
      if (typeof serverCode === 'string') code = serverCode;
    }
  } catch {
    if (body.trim() !== '') text = body;
  }
  return new ApiError(status, text, text, withCode ? code : undefined);
}

/** The JSON of a successful answer; 204 and an empty body give undefined. */
export async function jsonFromResponse(response: TransportResponse): Promise<unknown> {
  if (response.status === 204) return undefined;
  let body: string;
  try {
    body = await response.text();
  } catch {
    throw new ApiError(0, "Can't reach the server — check your connection and try again.");
  }
  if (body.trim() === '') return undefined;
  try {
    return JSON.parse(body);
  } catch {
    throw new ApiError(response.status, 'The server returned an unreadable response');
  }
}

/** Form data goes as it is (the transport adds the boundary); other bodies as JSON. */
export function encodeRequestBody(body: unknown, headers: Record<string, string>): string | FormData | undefined {
  if (body === undefined) return undefined;
  if (typeof FormData !== 'undefined' && body instanceof FormData) return body;
  headers['Content-Type'] = 'application/json';
  return JSON.stringify(body);
}
