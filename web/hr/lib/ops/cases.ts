/** Employee relations cases: labels, overdue and expected resolution, the list's tabs and filters. */
import { DAY_MS, daysLeftCeil, fold, fullName, readInstant, spaced } from '@zentrova-one/kit';
import type { HrCase } from '../../types';

export const OVERDUE_AFTER_DAYS = 14;
export const CASE_STATUSES = ['open', 'under_investigation', 'action_required', 'resolved', 'closed'] as const;
const STATUS_LABEL: Readonly<Record<string, string>> = {
  open: 'Open', under_investigation: 'Under Investigation', action_required: 'In Progress', resolved: 'Resolved', closed: 'Closed',
};

export function caseStatusLabel(c: Pick<HrCase, 'status' | 'resolution'>): string {
  if (c.status === 'resolved' && c.resolution?.outcome === 'dismissed') return 'Dismissed';
  return STATUS_LABEL[c.status] ?? spaced(c.status);
}
export const statusLabelOf = (status: string): string => STATUS_LABEL[status] ?? spaced(status);

export function caseTypeLabel(type: string | null | undefined): string {
  const s = spaced(type || 'general');
  return s.charAt(0).toUpperCase() + s.slice(1);
}

export const isFinished = (c: Pick<HrCase, 'status'>): boolean => c.status === 'resolved' || c.status === 'closed';

export function isOverdue(c: Pick<HrCase, 'status' | 'createdAt'>, now: number = Date.now()): boolean {
  const at = readInstant(c.createdAt);
  return !isFinished(c) && at !== null && now - at.getTime() > OVERDUE_AFTER_DAYS * DAY_MS;
}

/** Raised plus fourteen days, and the days left to it (negative when overdue). */
export function expectedResolution(c: Pick<HrCase, 'createdAt'>, now: number = Date.now()): { at: Date | null; daysLeft: number | null } {
  const raised = readInstant(c.createdAt);
  if (!raised) return { at: null, daysLeft: null };
  const at = new Date(raised.getTime() + OVERDUE_AFTER_DAYS * DAY_MS);
  return { at, daysLeft: daysLeftCeil(at, now) };
}
export const daysNote = (daysLeft: number): string => (daysLeft < 0 ? `(${-daysLeft} days overdue)` : `(${daysLeft} days left)`);

export type CaseTab = 'all' | 'mine' | 'assigned' | 'raised' | 'reports';
export const tabsFor = (hr: boolean): Array<{ id: CaseTab; label: string }> =>
  hr
    ? [{ id: 'all', label: 'All Cases' }, { id: 'mine', label: 'My Cases' }, { id: 'assigned', label: 'Assigned to Me' }, { id: 'raised', label: 'My Raised Cases' }, { id: 'reports', label: 'Reports' }]
    : [{ id: 'mine', label: 'My Cases' }, { id: 'raised', label: 'My Raised Cases' }, { id: 'reports', label: 'Reports' }];

/** Whether a case belongs on a tab for the member with employee id `me`. */
export function onTab(c: HrCase, tab: CaseTab, me: string | null): boolean {
  const concernsMe = Boolean(me && c.employee?.id === me);
  const reportedByMe = Boolean(me && c.reporter?.id === me);
  switch (tab) {
    case 'mine': return concernsMe || reportedByMe;
    case 'assigned': return Boolean(me && c.assigneeEmployeeId === me);
    case 'raised': return reportedByMe || (c.isAnonymous && concernsMe);
    default: return true;
  }
}

export interface CaseFilters {
  search: string;
  type: string;
  status: string;
  priority: string;
  department: string;
  days: number;
  anonymity: 'all' | 'anonymous' | 'named';
}
export const NO_CASE_FILTERS: CaseFilters = { search: '', type: '', status: '', priority: '', department: '', days: 0, anonymity: 'all' };

export function filterCases(rows: readonly HrCase[], f: CaseFilters, now: number = Date.now()): HrCase[] {
  const needle = fold(f.search.trim());
  return rows
    .filter((c) => {
      if (f.type && (c.type || 'general') !== f.type) return false;
      if (f.status && c.status !== f.status) return false;
      if (f.priority && c.priority !== f.priority) return false;
      if (f.department && c.employee?.department?.id !== f.department) return false;
      if (f.anonymity === 'anonymous' && !c.isAnonymous) return false;
      if (f.anonymity === 'named' && c.isAnonymous) return false;
      if (f.days > 0) {
        const at = readInstant(c.createdAt);
        if (!at || at.getTime() < now - f.days * DAY_MS) return false;
      }
      if (!needle) return true;
      return [c.caseRef, c.subject, c.description, fullName(c.employee), fullName(c.reporter)].some((t) => fold(t ?? '').includes(needle));
    })
    .sort((a, b) => b.createdAt.localeCompare(a.createdAt));
}

/** The type choices: grievance, general and the types present, sorted. */
export const caseTypesOf = (rows: readonly HrCase[]): string[] => [...new Set(['grievance', 'general', ...rows.map((c) => c.type || 'general')])].sort();

export function caseCounters(rows: readonly HrCase[], now: number = Date.now()) {
  const d = new Date(now);
  const monthStart = new Date(d.getFullYear(), d.getMonth(), 1).getTime();
  const resolved = rows.filter(isFinished).length;
  return {
    total: rows.length,
    thisMonth: rows.filter((c) => (readInstant(c.createdAt)?.getTime() ?? 0) >= monthStart).length,
    open: rows.filter((c) => c.status === 'open').length,
    investigating: rows.filter((c) => c.status === 'under_investigation' || c.status === 'action_required').length,
    resolved,
    resolvedShare: rows.length ? Math.round((resolved / rows.length) * 100) : 0,
    overdue: rows.filter((c) => isOverdue(c, now)).length,
  };
}

export const priorityTone = (p: string): 'error' | 'warning' | 'success' => (p === 'urgent' || p === 'high' ? 'error' : p === 'medium' ? 'warning' : 'success');

/** Cases per type, largest first, with each share of the total in percent. */
export function casesByType(rows: readonly HrCase[]): Array<{ type: string; count: number; share: number }> {
  const counts = new Map<string, number>();
  for (const c of rows) counts.set(c.type || 'general', (counts.get(c.type || 'general') ?? 0) + 1);
  return [...counts].map(([type, count]) => ({ type, count, share: Math.round((count / rows.length) * 100) })).sort((a, b) => b.count - a.count || a.type.localeCompare(b.type));
}

/** The five newest events: raisings and resolutions. */
export function recentCaseActivity(rows: readonly HrCase[]): Array<{ at: string; text: string }> {
  const events = rows.flatMap((c) => [
    { at: c.createdAt, text: `${c.isAnonymous && !c.reporter ? 'Anonymous' : fullName(c.reporter) || 'Anonymous'} raised case ${c.caseRef}` },
    ...(c.resolvedAt ? [{ at: c.resolvedAt, text: `${fullName(c.assignee) || 'HR'} marked ${c.caseRef} ${caseStatusLabel(c).toLowerCase()}` }] : []),
  ]);
  return events.sort((a, b) => b.at.localeCompare(a.at)).slice(0, 5);
}
