import {
  getActiveOrganisation,
  clearAccessToken,
  getAccessToken,
  getValidAccessToken,
  readRefreshToken,
  refreshAccessToken,
} from '../auth';
import { clock } from '../platform';
import { ApiError } from './api_error';
import { unsafePathReason } from './api_path';
import { API_BASE_URL } from './config';
import { sessionDeviceLabel } from './device_label';
import { encodeRequestBody, errorFromResponse, jsonFromResponse } from './error_body';
import { UNREACHABLE_MESSAGE } from './error_messages';
import { transport, type TransportResponse } from './transport';

export interface ApiRequestOptions {
  method?: string;
  body?: unknown;
  headers?: Record<string, string>;
  /** Organisation to send: absent decides from the path or the active one; null sends none. */
  org?: string | null;
}

export const CANNOT_REFRESH_MESSAGE = "Can't refresh your session right now — check your connection and try again.";

/** Paths whose 401 is an answer in itself (wrong password, expired reset code, ...), never a cue to refresh. */
const NO_REFRESH_PATHS = new Set([
  '/auth/login',
  '/auth/register',
  '/auth/refresh',
  '/auth/forgot-password',
  '/auth/reset-password',
  '/auth/change-password',
  '/auth/logout',
]);

const ORGANISATION_IN_PATH = /^\/organisations\/([a-z0-9-]{20,})(?:\/|$)/;
const RETRY_AFTER_CAP_MS = 15_000;

function organisationFor(path: string, org: string | null | undefined): string | null {
  if (org !== undefined) return org;
  return ORGANISATION_IN_PATH.exec(path)?.[1] ?? getActiveOrganisation();
}

/** Wait before a 429 retry: Retry-After seconds (capped at 15 s), else 1 s then 2 s. */
export function rateLimitWaitMs(retryAfter: string | null, retriesLeft: number): number {
  const seconds = retryAfter === null || retryAfter.trim() === '' ? NaN : Number(retryAfter);
  if (Number.isFinite(seconds) && seconds > 0) return Math.min(seconds * 1000, RETRY_AFTER_CAP_MS);
  return retriesLeft >= 2 ? 1000 : 2000;
}

function refusesRefresh(path: string): boolean {
  return path.includes('/public/') || NO_REFRESH_PATHS.has(path);
}

/**
 * The one JSON request of the web client: adds the session and organisation,
 * repairs a 401 with one shared refresh and one retry, retries a 429 twice,
 * and turns every failure into an `ApiError`.
 */
export async function apiRequest<T = unknown>(
  path: string,
  options: ApiRequestOptions = {},
  allowRefresh = true,
  retriesLeft = 2,
): Promise<T> {
  const unsafe = unsafePathReason(path);
  if (unsafe) throw new ApiError(400, 'Invalid request path', `Invalid request path: ${unsafe}`, 'invalid_path');

  const token = await getValidAccessToken();
  if (!token && (await readRefreshToken())) throw new ApiError(0, CANNOT_REFRESH_MESSAGE);

  const organisation = organisationFor(path, options.org);
  const headers: Record<string, string> = { Accept: 'application/json', ...options.headers };
  if (token) headers.Authorization = `Bearer ${token}`;
  if (organisation) headers['x-organisation-id'] = organisation;
  if (path.startsWith('/auth/')) headers['x-device-name'] = sessionDeviceLabel;
  const body = encodeRequestBody(options.body, headers);

  let response: TransportResponse;
  try {
    response = await transport()({ method: options.method ?? 'GET', url: API_BASE_URL + path, headers, body });
  } catch {
    throw new ApiError(0, UNREACHABLE_MESSAGE);
  }

  if (response.status === 401 && token && !refusesRefresh(path)) {
    if (allowRefresh) {
      // A request answered after another one already renewed the token retries with that token.
      const current = await getAccessToken();
      const renewed = current && current !== token ? current : await refreshAccessToken();
      if (renewed) return apiRequest<T>(path, options, false, retriesLeft);
      if (await readRefreshToken()) throw new ApiError(0, CANNOT_REFRESH_MESSAGE);
    }
    // A refresh refused by the server has already ended the session.
    if (await getAccessToken()) await clearAccessToken();
    throw new ApiError(401, 'Unauthorized');
  }

  if (response.status === 429) {
    if (retriesLeft > 0) {
      await clock().sleep(rateLimitWaitMs(response.header('Retry-After'), retriesLeft));
      return apiRequest<T>(path, options, allowRefresh, retriesLeft - 1);
    }
    throw new ApiError(429, 'Too many requests — please try again in a moment.');
  }

  if (response.status < 200 || response.status > 299) throw await errorFromResponse(response);
  return (await jsonFromResponse(response)) as T;
}
