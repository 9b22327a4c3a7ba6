/**
 * Where a development build finds its service origins at launch, so that one built client serves a
 * development server on any port:
 * - in the shell, `window.__ZENTROVA_ONE_ORIGINS__` (`{ api, realtime }`), which a development
 *   shell sets from its launch settings before the page's scripts run;
 * - in a browser, the cookie "zentrova-one-api-origin" (and "zentrova-one-realtime-origin"); a
 *   cookie of this machine holds for every port, so it reaches the client and the test pages
 *   served beside it alike.
 * A release build reads neither: its origins are those it was built with. Whatever is read still
 * passes the origin rule (plain HTTP only to this machine).
 */

export const API_ORIGIN_COOKIE = 'zentrova-one-api-origin';
export const REALTIME_ORIGIN_COOKIE = 'zentrova-one-realtime-origin';

export interface RuntimeOrigins {
  api?: string;
  realtime?: string;
}

export interface OriginSources {
  /** What the shell set on the page, if anything. */
  shell?: unknown;
  /** The page's `document.cookie`. */
  cookie?: string;
}

function cookieValue(cookie: string, name: string): string | undefined {
  for (const part of cookie.split(';')) {
    const at = part.indexOf('=');
    if (at < 0 || part.slice(0, at).trim() !== name) continue;
    try {
      return decodeURIComponent(part.slice(at + 1).trim()) || undefined;
    } catch {
      return undefined;
    }
  }
  return undefined;
}

const text = (value: unknown) => (typeof value === 'string' && value.trim() ? value : undefined);

/** The origins the launch names for a build of `flavour` (none for a release build). */
export function runtimeOrigins(flavour: string | undefined, sources: OriginSources): RuntimeOrigins {
  if (flavour === 'release') return {};
  const shell = sources.shell as { api?: unknown; realtime?: unknown } | null | undefined;
  if (shell && typeof shell === 'object' && text(shell.api)) return { api: text(shell.api), realtime: text(shell.realtime) };
  const cookie = sources.cookie ?? '';
  return { api: cookieValue(cookie, API_ORIGIN_COOKIE), realtime: cookieValue(cookie, REALTIME_ORIGIN_COOKIE) };
}

/** The sources of this page: the shell's setting and the cookies. */
export function pageOriginSources(): OriginSources {
  const page = globalThis as { __ZENTROVA_ONE_ORIGINS__?: unknown; document?: { cookie?: string } };
  let cookie: string | undefined;
  try {
    cookie = page.document?.cookie;
  } catch {
    // A page without cookies (an opaque origin) names none.
  }
  return { shell: page.__ZENTROVA_ONE_ORIGINS__, cookie };
}
