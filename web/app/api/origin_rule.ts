/**
 * The rule for the service origins a build is given (VITE_API_BASE_URL, VITE_REALTIME_URL):
 * a bare origin over HTTPS (WSS for sockets); plain HTTP (WS) only to this machine. A release
 * build (VITE_FLAVOUR "release") must be given its origin; a development build falls back to
 * the development server on this machine.
 */

export const DEVELOPMENT_ORIGIN = 'http://localhost:3000';

const LOOPBACK_HOSTS = new Set(['localhost', '127.0.0.1', '[::1]']);

export function isLoopbackHost(hostname: string): boolean {
  return LOOPBACK_HOSTS.has(hostname) || /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(hostname);
}

/** The origin `value` names (trailing slashes dropped), or throws with the reason it is refused. */
export function checkedOrigin(name: string, value: string | undefined, flavour: string | undefined,
  fallback: string = DEVELOPMENT_ORIGIN): string {
  const given = value?.trim().replace(/\/+$/, '') ?? '';
  if (!given) {
    if (flavour === 'release') throw new Error(`${name} must be set for a release build`);
    return fallback;
  }
  let url: URL;
  try {
    url = new URL(given);
  } catch {
    throw new Error(`${name} is not a URL: ${given}`);
  }
  if (url.origin === 'null' || url.origin !== given) {
    throw new Error(`${name} must be a bare origin (scheme, host and port only): ${given}`);
  }
  const secure = url.protocol === 'https:' || url.protocol === 'wss:';
  const plain = url.protocol === 'http:' || url.protocol === 'ws:';
  if (!secure && !(plain && isLoopbackHost(url.hostname))) {
    throw new Error(`${name} must use HTTPS (plain HTTP only to this machine): ${given}`);
  }
  return given;
}
