import { EMPTY, addDays, dateParts, fullName, isCalendarDate, percentOf, shortMonthName, titleCase } from '@zentrova-one/kit';
import type { AlumniProfile } from '../../types';

/** How the alumni screens read records: names, tenure, employment period, counters, tabs, filters and order. */

export type AlumniTab = 'all' | 'eligible' | 'not_eligible';

export const ALUMNI_TABS: ReadonlyArray<{ id: AlumniTab; label: string }> = [
  { id: 'all', label: 'All Alumni' },
  { id: 'eligible', label: 'Eligible for Rehire' },
  { id: 'not_eligible', label: 'Not Eligible' },
];

export const alumniName = (a: AlumniProfile): string => fullName(a.employee ?? undefined);

/** The work e-mail, else the personal one. */
export const alumniEmail = (a: AlumniProfile): string | null => a.employee?.workEmail || a.employee?.personalEmail || null;

/** Eligibility changes only on an active record, by a manager, and not while a save runs. */
export const mayChangeEligibility = (a: AlumniProfile, canManage: boolean, saving: boolean): boolean => a.status === 'active' && canManage && !saving;

/** Tenure of d days: "<y>y <m>m" with y = ⌊d ÷ 365⌋ and m = ⌊(d mod 365) ÷ 30⌋, else "<m>m", else "<d>d"; "—" when missing. */
export function tenureText(days: number | null | undefined): string {
  if (days === null || days === undefined || !Number.isFinite(days)) return EMPTY;
  const y = Math.floor(days / 365);
  const m = Math.floor((days % 365) / 30);
  if (y > 0) return `${y}y ${m}m`;
  return m > 0 ? `${m}m` : `${days}d`;
}

const monthYear = (date: string) => {
  const p = dateParts(date)!;
  return `${shortMonthName(p.month)} ${p.year}`;
};

/** "Nov 2025 – Dec 2026": the exit date less the tenure, to the exit date; "—" without both or with an unreadable date. */
export function employmentPeriod(exitDate: string | null | undefined, tenureDays: number | null | undefined): string {
  const exit = exitDate?.slice(0, 10);
  if (!exit || !isCalendarDate(exit) || tenureDays === null || tenureDays === undefined || !Number.isFinite(tenureDays)) return EMPTY;
  return `${monthYear(addDays(exit, -tenureDays))} – ${monthYear(exit)}`;
}

const eligible = (a: AlumniProfile) => a.status === 'active' && a.eligibleForRehire;
const notEligible = (a: AlumniProfile) => a.status === 'active' && !a.eligibleForRehire;

export function inAlumniTab(a: AlumniProfile, tab: AlumniTab): boolean {
  return tab === 'all' || (tab === 'eligible' ? eligible(a) : notEligible(a));
}

/** The page's counters: the records, the active ones eligible and not, with their shares, and the average tenure in years. */
export function alumniCounters(list: readonly AlumniProfile[]) {
  const known = list.map((a) => a.tenureDays).filter((d): d is number => typeof d === 'number' && Number.isFinite(d));
  const yes = list.filter(eligible).length;
  const no = list.filter(notEligible).length;
  return {
    total: list.length,
    eligible: yes,
    notEligible: no,
    eligiblePct: percentOf(yes, list.length),
    notEligiblePct: percentOf(no, list.length),
    averageTenure: known.length ? `${(known.reduce((s, d) => s + d, 0) / known.length / 365).toFixed(1)} yrs` : EMPTY,
  };
}

/** An exit type as the filter shows it: underscores as blanks, words capitalised; "Exit" for an empty one. */
export const exitTypeLabel = (type: string | null | undefined): string => (type && type.trim() ? titleCase(type.replace(/_/g, ' ')) : 'Exit');

/** The distinct exit types present, sorted. */
export const exitTypesOf = (list: readonly AlumniProfile[]): string[] => [...new Set(list.map((a) => a.exitType ?? ''))].sort();

/** The search over name, e-mail, department and designation, case-insensitively. */
export function alumniMatches(a: AlumniProfile, search: string): boolean {
  const q = search.trim().toLowerCase();
  if (!q) return true;
  return [alumniName(a), alumniEmail(a), a.departmentName, a.designationName].some((v) => (v ?? '').toLowerCase().includes(q));
}

/** By exit date, compared as text with a missing one as empty; newest first unless `ascending`. */
export function byExitDate(list: readonly AlumniProfile[], ascending: boolean): AlumniProfile[] {
  return [...list].sort((a, b) => {
    const c = (a.exitDate ?? '').localeCompare(b.exitDate ?? '');
    return ascending ? c : -c;
  });
}

/** "Rehired", "Archived", else "Eligible" or "Not Eligible" by the record's eligibility. */
export function alumniStatus(a: AlumniProfile): { label: string; tone: 'success' | 'error' | 'muted' } {
  if (a.status === 'rehired') return { label: 'Rehired', tone: 'muted' };
  if (a.status === 'archived') return { label: 'Archived', tone: 'muted' };
  return a.eligibleForRehire ? { label: 'Eligible', tone: 'success' } : { label: 'Not Eligible', tone: 'error' };
}
