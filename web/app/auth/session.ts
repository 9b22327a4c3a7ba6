import { API_BASE_URL } from '../api/config';
import { transport } from '../api/transport';
import { clock } from '../platform';
import { decodeTokenPayload } from './jwt';
import { ACCESS_TOKEN_ACCOUNT, REFRESH_TOKEN_ACCOUNT, tokenVault } from './token_vault';

/**
 * The sign-in session of this device: the access token sent with every
 * request, the refresh token that renews it, one refresh in flight at a time
 * and a timer that renews the access token a minute before it expires.
 */

export interface TokenSet {
  accessToken: string;
  refreshToken: string;
  expiresIn?: number;
}

export type SessionEvent = 'tokens' | 'cleared';

const DEFAULT_LIFETIME_S = 900;
const REFRESH_LEAD_MS = 60_000;
const SHORTEST_TIMER_MS = 5_000;
const RETRY_AFTER_FAILED_TIMER_MS = 30_000;
const EXPIRY_MARGIN_MS = 30_000;
const REFRESH_ATTEMPTS = 3;
const RETRY_AFTER_CAP_MS = 15_000;

let accessToken: string | null | undefined; // undefined: not read from the vault yet
let refreshToken: string | null = null;
let pendingRefresh: Promise<string | null> | null = null;
let pendingRead: Promise<void> | null = null;
let timer: unknown = null;
let onCleared: (() => void) | null = null;
// Bumped by every clearing, so a refresh that started before a sign-out cannot revive the session.
let epoch = 0;
const listeners = new Set<(event: SessionEvent) => void>();

function emit(event: SessionEvent): void {
  for (const listener of listeners) listener(event);
}

/** The access token; the first call reads the vault, later calls answer from memory. */
export async function getAccessToken(): Promise<string | null> {
  if (accessToken === undefined) {
    // Requests made together at start-up share one read of the vault.
    pendingRead ??= readAccessItem().finally(() => {
      pendingRead = null;
    });
    await pendingRead;
  }
  return accessToken ?? null;
}

async function readAccessItem(): Promise<void> {
  const startedIn = epoch;
  const stored = await tokenVault().read(ACCESS_TOKEN_ACCOUNT);
  if (accessToken === undefined && startedIn === epoch) accessToken = stored;
}

/** The refresh token: read from the vault each time, remembered when found. */
export async function readRefreshToken(): Promise<string | null> {
  const startedIn = epoch;
  const stored = await tokenVault().read(REFRESH_TOKEN_ACCOUNT);
  if (stored && startedIn === epoch) refreshToken = stored;
  return refreshToken;
}

/** True when a refresh token is available (a session can be restored or renewed). */
export async function hasStoredSession(): Promise<boolean> {
  return (await readRefreshToken()) !== null;
}

function armTimer(ms: number): void {
  cancelTimer();
  timer = clock().setTimer(() => {
    timer = null;
    void refreshAccessToken().then(async (token) => {
      if (token === null && (await readRefreshToken()) !== null) armTimer(RETRY_AFTER_FAILED_TIMER_MS);
    });
  }, ms);
}

function cancelTimer(): void {
  if (timer !== null) clock().clearTimer(timer);
  timer = null;
}

/** Keeps a new token set: memory, then the vault (access item first), then the timer. */
export async function storeSessionTokens(tokens: TokenSet): Promise<void> {
  accessToken = tokens.accessToken;
  refreshToken = tokens.refreshToken;
  await tokenVault().write(ACCESS_TOKEN_ACCOUNT, tokens.accessToken);
  await tokenVault().write(REFRESH_TOKEN_ACCOUNT, tokens.refreshToken);
  const lifetime = tokens.expiresIn && tokens.expiresIn > 0 ? tokens.expiresIn : DEFAULT_LIFETIME_S;
  armTimer(Math.max(SHORTEST_TIMER_MS, lifetime * 1000 - REFRESH_LEAD_MS));
  emit('tokens');
}

function retryAfterMs(header: string | null): number | null {
  const seconds = header === null || header.trim() === '' ? NaN : Number(header);
  return Number.isFinite(seconds) && seconds > 0 ? Math.min(seconds * 1000, RETRY_AFTER_CAP_MS) : null;
}

function readTokenSet(text: string): TokenSet | null {
  try {
    const body = JSON.parse(text) as Partial<TokenSet> | null;
    if (body && typeof body.accessToken === 'string' && typeof body.refreshToken === 'string') {
      return { accessToken: body.accessToken, refreshToken: body.refreshToken, expiresIn: body.expiresIn };
    }
  } catch {
    // unreadable answer
  }
  return null;
}

async function runRefresh(): Promise<string | null> {
  const startedIn = epoch;
  const token = await readRefreshToken();
  if (!token) return null;
  for (let attempt = 1; attempt <= REFRESH_ATTEMPTS; attempt++) {
    const last = attempt === REFRESH_ATTEMPTS;
    let response;
    try {
      response = await transport()({
        method: 'POST',
        url: `${API_BASE_URL}/auth/refresh`,
        headers: { Accept: 'application/json', 'Content-Type': 'application/json' },
        body: JSON.stringify({ refreshToken: token }),
      });
    } catch {
      if (last) return null;
      await clock().sleep(500 * attempt);
      continue;
    }
    if (startedIn !== epoch) return null; // signed out meanwhile
    if (response.status >= 200 && response.status < 300) {
      const tokens = readTokenSet(await response.text().catch(() => ''));
      if (!tokens || startedIn !== epoch) return null;
      await storeSessionTokens(tokens);
      return tokens.accessToken;
    }
    if (response.status === 401 || response.status === 403) {
      await clearAccessToken();
      return null;
    }
    if ((response.status === 429 || response.status >= 500) && !last) {
      await clock().sleep(retryAfterMs(response.header('Retry-After')) ?? 500 * attempt);
      continue;
    }
    return null;
  }
  return null;
}

/** A new access token, or null; every caller shares the one refresh in flight. */
export function refreshAccessToken(): Promise<string | null> {
  pendingRefresh ??= runRefresh().finally(() => {
    pendingRefresh = null;
  });
  return pendingRefresh;
}

/** The access token unless it expires within 30 s (then a refreshed one); null without a session. */
export async function getValidAccessToken(): Promise<string | null> {
  const token = await getAccessToken();
  if (token) {
    // A token whose expiry cannot be read is used as it is; the server judges it.
    const exp = decodeTokenPayload(token)?.exp;
    if (typeof exp !== 'number' || exp * 1000 > clock().now() + EXPIRY_MARGIN_MS) return token;
  }
  return refreshAccessToken();
}

/**
 * Ends the session on this device and runs the session-cleared callback.
 * Answers false when a token could not be deleted from the vault (the vault
 * deletes it again at the next start, before any session is restored).
 */
export async function clearAccessToken(): Promise<boolean> {
  epoch++;
  cancelTimer();
  accessToken = null;
  refreshToken = null;
  let deleted = true;
  for (const account of [ACCESS_TOKEN_ACCOUNT, REFRESH_TOKEN_ACCOUNT]) {
    await tokenVault()
      .remove(account)
      .catch(() => {
        deleted = false;
      });
  }
  emit('cleared');
  onCleared?.();
  return deleted;
}

/** Registers the one callback run after every clearing (the start-up gate's). */
export function setOnSessionCleared(callback: (() => void) | null): void {
  onCleared = callback;
}

/** Follows token changes and clearings (the realtime connection reconnects on them). */
export function subscribeSession(listener: (event: SessionEvent) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Forgets everything in memory without touching the vault (tests and a fresh start). */
export function resetSessionMemory(): void {
  epoch++;
  cancelTimer();
  accessToken = undefined;
  refreshToken = null;
  pendingRefresh = null;
  pendingRead = null;
  onCleared = null;
  listeners.clear();
}
