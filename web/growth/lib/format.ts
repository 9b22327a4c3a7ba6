/** The growth screens' shared formatters: dates, relative times and employee counts. */

export const MISSING = '—';

const DATE = new Intl.DateTimeFormat('en-IN', { day: 'numeric', month: 'short', year: 'numeric' });

const instant = (value: string | number | Date | null | undefined): Date | null => {
  if (value === null || value === undefined || value === '') return null;
  const at = value instanceof Date ? value : new Date(value);
  return Number.isNaN(at.getTime()) ? null : at;
};

/** "5 Mar 2026"; a missing or unreadable date shows "—". */
export function growthDate(value: string | number | Date | null | undefined): string {
  const at = instant(value);
  return at ? DATE.format(at) : MISSING;
}

/** "just now", "12m ago", "3h ago", "4d ago" (each rounded down), the date after 30 days; "—" when missing. */
export function relativeTime(value: string | number | Date | null | undefined, now: number = Date.now()): string {
  const at = instant(value);
  if (!at) return MISSING;
  const seconds = Math.max(0, Math.floor((now - at.getTime()) / 1000));
  if (seconds < 60) return 'just now';
  if (seconds < 3_600) return `${Math.floor(seconds / 60)}m ago`;
  if (seconds < 86_400) return `${Math.floor(seconds / 3_600)}h ago`;
  if (seconds < 2_592_000) return `${Math.floor(seconds / 86_400)}d ago`;
  return growthDate(at);
}

/** The exact count, else "~min–max" when both ends are known, else "Unknown". */
export function employeeText(company: { employeeCount?: number | null; employeeCountMin?: number | null; employeeCountMax?: number | null }): string {
  if (company.employeeCount !== null && company.employeeCount !== undefined) return String(company.employeeCount);
  const { employeeCountMin: min, employeeCountMax: max } = company;
  if (min !== null && min !== undefined && max !== null && max !== undefined) return `~${min}–${max}`;
  return 'Unknown';
}

/** City and country joined by ", ", or "—" when neither is known. */
export function placeText(city: string | null | undefined, country: string | null | undefined): string {
  return [city, country].filter(Boolean).join(', ') || MISSING;
}
