import { formatMoney } from '@zentrova-one/kit';

/** The drill-down's domains, in the order the select offers them. */
export const ANALYTICS_DOMAINS = [
  'workforce', 'attendance', 'leave', 'timesheet', 'payroll', 'expenses', 'performance', 'learning', 'engagement', 'attrition', 'offboarding', 'recruitment',
] as const;

/** A member name as a label: a blank before each capital letter ("avgWorkMinutes" is "avg Work Minutes"). */
export const memberLabel = (key: string): string => key.replace(/([A-Z])/g, ' $1');

/** A value as shown: null "—", numbers grouped by the locale, booleans "yes" or "no", objects as JSON. */
export function domainValue(value: unknown, locale?: string): string {
  if (value === null || value === undefined) return '—';
  if (typeof value === 'number') return value.toLocaleString(locale);
  if (typeof value === 'boolean') return value ? 'yes' : 'no';
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

export interface DomainLayout {
  tiles: Array<{ label: string; value: string }>;
  badges: Array<{ label: string; items: string[] }>;
  lists: Array<{ label: string; lines: string[] }>;
}

const MAX_LINES = 12;

/** The answer's members other than `domain`, by kind: scalars as tiles, objects as badges, lists as up to 12 lines. */
export function domainLayout(answer: Record<string, unknown> | null | undefined, locale?: string): DomainLayout {
  const out: DomainLayout = { tiles: [], badges: [], lists: [] };
  for (const [key, value] of Object.entries(answer ?? {})) {
    if (key === 'domain') continue;
    const label = memberLabel(key);
    if (Array.isArray(value)) {
      out.lists.push({
        label,
        lines: value.slice(0, MAX_LINES).map((item) =>
          item !== null && typeof item === 'object' && !Array.isArray(item)
            ? Object.entries(item).map(([k, v]) => `${k}: ${domainValue(v, locale)}`).join(' · ')
            : domainValue(item, locale),
        ),
      });
    } else if (value !== null && typeof value === 'object') {
      out.badges.push({ label, items: Object.entries(value).map(([k, v]) => `${k}: ${domainValue(v, locale)}`) });
    } else {
      out.tiles.push({ label, value: domainValue(value, locale) });
    }
  }
  return out;
}

/** Whole percent of a count against the largest (at least 1). */
export const barPercent = (count: number, largest: number): number => Math.round((Math.max(0, count) / Math.max(1, largest)) * 100);

/** One bar per leave type: used against the largest of entitled (else used) over all types. */
export function leaveBars(usage: ReadonlyArray<{ name: string; entitled?: number | null; used?: number | null }>) {
  const largest = Math.max(1, ...usage.map((u) => (u.entitled ? u.entitled : (u.used ?? 0))));
  return usage.map((u) => ({ name: u.name, percent: barPercent(u.used ?? 0, largest), text: `${u.used ?? 0} / ${u.entitled ?? 0}` }));
}

/** "<h>h <m>m". */
export const hoursMinutes = (minutes: number | null | undefined): string => {
  const m = Math.max(0, Math.round(minutes ?? 0));
  return `${Math.floor(m / 60)}h ${m % 60}m`;
};

/** The last payroll's net in rupees; the plain number when it cannot be formatted. */
export function netText(amount: unknown): string {
  try {
    const text = formatMoney(amount, 'INR', { missing: '' });
    return text || String(amount ?? '—');
  } catch {
    return String(amount);
  }
}
