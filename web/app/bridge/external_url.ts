import { opener } from './plugins';
import { isDesktopShell } from './shell';

/** Schemes that may leave the app: web pages, e-mail and phone links. */
const OPENABLE_SCHEMES = new Set(['http:', 'https:', 'mailto:', 'tel:']);

/** The address as an absolute URL when its scheme may be opened, else null. */
export function openableUrl(url: string): string | null {
  let parsed: URL;
  try {
    parsed = new URL(url.trim());
  } catch {
    return null;
  }
  return OPENABLE_SCHEMES.has(parsed.protocol) ? parsed.href : null;
}

/**
 * Opens an outside address in the system's handler: the shell's opener inside
 * the shell; a new browser window (no opener, no referrer) when that fails or
 * outside it. Any other scheme (javascript:, data:, file:, the app's own) is
 * refused before either is tried.
 */
export async function openExternalUrl(url: string): Promise<boolean> {
  const safe = openableUrl(url);
  if (!safe) {
    console.warn('openUrl refused: only http, https, mailto and tel addresses open outside the app');
    return false;
  }
  if (isDesktopShell()) {
    try {
      await opener.openUrl(safe);
      return true;
    } catch (error) {
      console.warn('openUrl failed, falling back to browser window:', error);
    }
  }
  window.open(safe, '_blank', 'noopener,noreferrer');
  return true;
}
