import { API_BASE_URL, RUNTIME_ORIGINS } from './config';

/** The API server's origin over WebSocket (ws for http, wss for https). */
export function apiSocketOrigin(apiBase: string = API_BASE_URL): string {
  return apiBase.replace(/^http/, 'ws');
}

/**
 * Where one of the service's sockets is: `path` on the API server the launch names (a development
 * build started for tests, whose server stands in for every service), else the build's setting,
 * else `fallback`.
 */
export function serviceSocketUrl(path: string, setting: string | undefined, fallback: string, launched: boolean = Boolean(RUNTIME_ORIGINS.api)): string {
  if (launched) return `${apiSocketOrigin()}${path}`;
  return setting?.trim() || fallback;
}
