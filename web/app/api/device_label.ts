/** The label a session is listed under ("Desktop app (macOS)"), made from a user agent. */
export function deviceLabel(userAgent: string): string {
  const ua = userAgent.toLowerCase();
  const system = ua.includes('android')
    ? 'Android'
    : /iphone|ipad|ipod/.test(ua)
      ? 'iOS'
      : ua.includes('windows')
        ? 'Windows'
        : /mac os|macintosh/.test(ua)
          ? 'macOS'
          : ua.includes('cros')
            ? 'ChromeOS'
            : ua.includes('linux')
              ? 'Linux'
              : null;
  const prefix = system === 'Android' || system === 'iOS' ? 'Mobile app' : 'Desktop app';
  return system ? `${prefix} (${system})` : prefix;
}

/** This page's device label, made once at load. */
export const sessionDeviceLabel: string = deviceLabel(typeof navigator !== 'undefined' ? navigator.userAgent : '');
