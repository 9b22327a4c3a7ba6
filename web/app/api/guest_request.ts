import { ApiError } from './api_error';
import { unsafePathReason } from './api_path';
import { API_BASE_URL } from './config';
import { encodeRequestBody, errorFromResponse, jsonFromResponse } from './error_body';
import { UNREACHABLE_MESSAGE } from './error_messages';
import { transport, type TransportResponse } from './transport';

export interface GuestRequestOptions {
  method?: string;
  body?: unknown;
  headers?: Record<string, string>;
}

/**
 * A request of the guest meeting screens, made without a session: no token,
 * organisation or device label, no refresh, no retry. Failures are `ApiError`.
 */
export async function guestRequest<T = unknown>(path: string, options: GuestRequestOptions = {}): Promise<T> {
  const unsafe = unsafePathReason(path);
  if (unsafe) throw new ApiError(400, 'Invalid request path', `Invalid request path: ${unsafe}`, 'invalid_path');
  const headers: Record<string, string> = { Accept: 'application/json', ...options.headers };
  const body = encodeRequestBody(options.body, headers);
  let response: TransportResponse;
  try {
    response = await transport()({ method: options.method ?? 'GET', url: API_BASE_URL + path, headers, body });
  } catch {
    throw new ApiError(0, UNREACHABLE_MESSAGE);
  }
  if (response.status < 200 || response.status > 299) throw await errorFromResponse(response, false);
  return (await jsonFromResponse(response)) as T;
}
