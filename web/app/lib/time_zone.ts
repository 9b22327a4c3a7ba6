/**
 * The organisation's time zone for every date the client shows. Once applied,
 * the platform's locale formatting of dates uses it unless the caller names a
 * zone of its own; a zone the platform does not know clears it.
 */

let applied: string | null = null;
let installed = false;

function isKnownZone(zone: string): boolean {
  try {
    new Intl.DateTimeFormat('en-US', { timeZone: zone });
    return true;
  } catch {
    return false;
  }
}

export function setAppliedTimeZone(zone: string | null | undefined): void {
  const trimmed = (zone ?? '').trim();
  applied = trimmed && isKnownZone(trimmed) ? trimmed : null;
}

export function getAppliedTimeZone(): string | null {
  return applied;
}

type LocaleMethod = 'toLocaleString' | 'toLocaleDateString' | 'toLocaleTimeString';

/** Wraps the three locale formatting methods of dates once (called at load). */
export function installTimeZoneFormatting(): void {
  if (installed) return;
  installed = true;
  for (const method of ['toLocaleString', 'toLocaleDateString', 'toLocaleTimeString'] as LocaleMethod[]) {
    const original = Date.prototype[method] as (this: Date, locales?: Intl.LocalesArgument, options?: Intl.DateTimeFormatOptions) => string;
    Date.prototype[method] = function (this: Date, locales?: Intl.LocalesArgument, options?: Intl.DateTimeFormatOptions) {
      if (applied && !options?.timeZone) {
        try {
          return original.call(this, locales, { ...options, timeZone: applied });
        } catch {
          // fall back to the call as it was made
        }
      }
      return original.call(this, locales, options);
    };
  }
}
