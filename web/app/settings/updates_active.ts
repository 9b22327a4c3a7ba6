import { isDesktopShell } from '../platform';

const HANDHELD_AGENT = /android|iphone|ipad|ipod|mobile|tablet/i;

/** The update prompt runs inside the shell on a desktop only. */
export function updatesActive(): boolean {
  return isDesktopShell() && !HANDHELD_AGENT.test(typeof navigator === 'undefined' ? '' : navigator.userAgent);
}
