// Where the collaboration server is: a setting, else the API server's host over WebSocket.
import { API_BASE_URL, apiSocketOrigin } from '../api';

/** The collaboration server's base: the setting, else the API host over ws(s); one trailing slash dropped. */
export function collabBaseUrl(setting: string | undefined, apiBase: string = API_BASE_URL): string {
  const given = (setting ?? '').trim();
  const base = given || apiSocketOrigin(apiBase);
  return base.endsWith('/') ? base.slice(0, -1) : base;
}
