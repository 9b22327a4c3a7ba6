/** The bug tracker's pure logic: counts, filters, sorts, board columns and bulk grouping. */
import { QA_OPEN_STATUSES, QA_STATUS_ORDER, type QaBug } from '../types';
import { qaPriorityRank, qaSeverityRank, qaStatusRank } from '../rules';

export type QaSortKey = 'priority' | 'severity' | 'createdAt' | 'updatedAt' | 'title';

export const QA_SORTS: ReadonlyArray<{ key: QaSortKey; label: string }> = [
  { key: 'priority', label: 'Priority' },
  { key: 'severity', label: 'Severity' },
  { key: 'createdAt', label: 'Created On' },
  { key: 'updatedAt', label: 'Updated On' },
  { key: 'title', label: 'Title' },
];

const OPEN = new Set<string>(QA_OPEN_STATUSES);
export const isOpenStatus = (status: string): boolean => OPEN.has(status);

export const THIRTY_DAYS_MS = 2_592_000_000;

export type TrackerBug = Pick<QaBug, 'id' | 'bugKey' | 'projectId' | 'title' | 'status' | 'priority' | 'severity' | 'assigneeId' | 'createdAt' | 'updatedAt' | 'resolvedAt' | 'closedAt'> & {
  projectName?: string;
};

export interface TrackerFilter {
  search: string;
  projectId: string;
  statuses: ReadonlySet<string>;
  /** "me" or a user id; empty for all. */
  assignee: string;
  priority: string;
}

export const NO_FILTER: TrackerFilter = { search: '', projectId: '', statuses: new Set(), assignee: '', priority: '' };

export interface TrackerCounts {
  open: number;
  inProgress: number;
  blocked: number;
  resolved30: number;
  /** Every non-open status that occurs in the rows, in the order first met. */
  closedStatuses: string[];
}

/** The four count cards, over every row whatever the filters. */
export function trackerCounts(rows: readonly TrackerBug[], now: number): TrackerCounts {
  const counts: TrackerCounts = { open: 0, inProgress: 0, blocked: 0, resolved30: 0, closedStatuses: [] };
  const closed = new Set<string>();
  for (const row of rows) {
    if (isOpenStatus(row.status)) counts.open++;
    else {
      if (!closed.has(row.status)) {
        closed.add(row.status);
        counts.closedStatuses.push(row.status);
      }
      const when = Date.parse(row.resolvedAt ?? row.closedAt ?? row.updatedAt);
      if (now - when <= THIRTY_DAYS_MS) counts.resolved30++;
    }
    if (row.status === 'in_progress') counts.inProgress++;
    if (row.status === 'blocked') counts.blocked++;
  }
  return counts;
}

export const sameSet = (a: ReadonlySet<string>, b: readonly string[]): boolean => a.size === new Set(b).size && b.every((x) => a.has(x));

/** A card's click: its set becomes the filter, or clears it when it already is the filter. */
export const toggleCardFilter = (current: ReadonlySet<string>, card: readonly string[]): Set<string> => (sameSet(current, card) ? new Set() : new Set(card));

/** Which card is lit by the status filter. */
export function activeCard(filter: ReadonlySet<string>, counts: TrackerCounts): 'open' | 'in_progress' | 'blocked' | 'resolved' | null {
  const values = [...filter];
  if (values.length === 0) return null;
  if (values.length === QA_OPEN_STATUSES.length && values.every(isOpenStatus)) return 'open';
  if (values.length === 1 && values[0] === 'in_progress') return 'in_progress';
  if (values.length === 1 && values[0] === 'blocked') return 'blocked';
  if (values.every((v) => !isOpenStatus(v)) && values.length === counts.closedStatuses.length) return 'resolved';
  return null;
}

export function passesFilter(row: TrackerBug, filter: TrackerFilter, meId: string | null): boolean {
  const search = filter.search.trim().toLowerCase();
  if (search && !`${row.bugKey} ${row.title} ${row.projectName ?? ''}`.toLowerCase().includes(search)) return false;
  if (filter.projectId && row.projectId !== filter.projectId) return false;
  if (filter.statuses.size > 0 && !filter.statuses.has(row.status)) return false;
  if (filter.assignee === 'me' ? row.assigneeId !== meId || !meId : filter.assignee && row.assigneeId !== filter.assignee) return false;
  if (filter.priority && row.priority !== filter.priority) return false;
  return true;
}

const COMPARE: Record<QaSortKey, (a: TrackerBug, b: TrackerBug) => number> = {
  priority: (a, b) => qaPriorityRank(a.priority) - qaPriorityRank(b.priority),
  severity: (a, b) => qaSeverityRank(a.severity) - qaSeverityRank(b.severity),
  createdAt: (a, b) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0),
  updatedAt: (a, b) => (a.updatedAt < b.updatedAt ? 1 : a.updatedAt > b.updatedAt ? -1 : 0),
  title: (a, b) => a.title.localeCompare(b.title),
};

export const sortBugs = <T extends TrackerBug>(rows: readonly T[], key: QaSortKey): T[] => [...rows].sort(COMPARE[key]);

/** Rows that pass, split into the open table and the resolved/closed table, each in its own order. */
export function splitTables<T extends TrackerBug>(rows: readonly T[], filter: TrackerFilter, meId: string | null, openSort: QaSortKey, closedSort: QaSortKey) {
  const open: T[] = [];
  const closed: T[] = [];
  for (const row of rows) if (passesFilter(row, filter, meId)) (isOpenStatus(row.status) ? open : closed).push(row);
  return { open: sortBugs(open, openSort), closed: sortBugs(closed, closedSort), passing: open.length + closed.length };
}

/** Statuses that occur in the rows: the known ones in workflow order, then the others in the order first met. */
export function occurringStatuses(rows: readonly Pick<TrackerBug, 'status'>[]): string[] {
  const seen: string[] = [];
  for (const row of rows) if (!seen.includes(row.status)) seen.push(row.status);
  const known = QA_STATUS_ORDER.filter((s) => seen.includes(s));
  return [...known, ...seen.filter((s) => qaStatusRank(s) === QA_STATUS_ORDER.length)];
}

/** Board columns: one per occurring status, in that order. */
export function boardColumns<T extends TrackerBug>(rows: readonly T[]): Array<{ status: string; rows: T[] }> {
  return occurringStatuses(rows).map((status) => ({ status, rows: rows.filter((r) => r.status === status) }));
}

/** Projects that occur in the rows, in the order first met. */
export function occurringProjects(rows: readonly TrackerBug[]): Array<{ id: string; name: string }> {
  const out = new Map<string, string>();
  for (const row of rows) if (!out.has(row.projectId)) out.set(row.projectId, row.projectName ?? row.projectId);
  return [...out].map(([id, name]) => ({ id, name }));
}

/** The selected ids among the current rows, grouped by project in row order. */
export function groupSelectionByProject(rows: readonly TrackerBug[], selection: ReadonlySet<string>): Array<{ projectId: string; bugIds: string[] }> {
  const groups = new Map<string, string[]>();
  for (const row of rows) {
    if (!selection.has(row.id)) continue;
    const ids = groups.get(row.projectId) ?? [];
    ids.push(row.id);
    groups.set(row.projectId, ids);
  }
  return [...groups].map(([projectId, bugIds]) => ({ projectId, bugIds }));
}

/** Subtasks of a bug among the project's loaded bugs. */
export const subtasksOf = <T extends Pick<QaBug, 'parentBugId'>>(bugs: readonly T[], bugId: string): T[] => bugs.filter((b) => b.parentBugId === bugId);
