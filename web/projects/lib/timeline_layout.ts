/** The timeline's layout: filters, the date range, the day width, groups of rows and their placement. */
import type { Milestone, Project, Task, TaskStatus } from '../types';
import { TASK_STATUS_LABELS } from '../types';
import { addDays, daysBetween, parseTaskDate, timelineRowExtent } from './timeline';

export const TIMELINE_ROW_HEIGHT = 39;
export const TIMELINE_LABEL_WIDTH = 240;
export const TIMELINE_DEPENDENCY_LIMIT = 60;
export const TIMELINE_PAN_DAYS = 30;
export const TIMELINE_ZOOM_LEVELS = [
  { id: 'week', label: 'Week', dayWidth: 24 },
  { id: 'month', label: 'Month', dayWidth: 12 },
  { id: 'quarter', label: 'Quarter', dayWidth: 5 },
] as const;
export type TimelineZoom = (typeof TIMELINE_ZOOM_LEVELS)[number]['id'];
export const MIN_DAY_WIDTH = 4;
export const MAX_DAY_WIDTH = 64;
export const DAY_WIDTH_STEP = 4;
export const PHASE_COLORS = ['#34d399', '#38bdf8', '#a78bfa', '#f472b6', '#fbbf24', '#2dd4bf', '#fb923c', '#60a5fa'] as const;
/** Theme colour names by status. */
export const STATUS_COLORS: Readonly<Record<TaskStatus, string>> = {
  backlog: 'var(--color-text-muted)',
  todo: 'var(--color-primary)',
  in_progress: 'var(--color-info)',
  in_review: 'var(--color-warning)',
  blocked: 'var(--color-error)',
  done: 'var(--color-success)',
};
export const STATUS_GROUP_ORDER: readonly TaskStatus[] = ['in_progress', 'in_review', 'todo', 'backlog', 'blocked', 'done'];
export const UNSCHEDULED_COLOR = 'var(--color-text-muted)';

export const headerHeight = (zoom: TimelineZoom | null) => (zoom === 'week' ? 76 : 53);
export const zoomIn = (width: number) => Math.min(MAX_DAY_WIDTH, width + DAY_WIDTH_STEP);
export const zoomOut = (width: number) => Math.max(MIN_DAY_WIDTH, width - DAY_WIDTH_STEP);
export const fitDayWidth = (measured: number, totalDays: number) => Math.max(MIN_DAY_WIDTH, Math.floor((measured - TIMELINE_LABEL_WIDTH) / totalDays));

export interface TimelineFilter {
  statuses: ReadonlySet<TaskStatus>;
  assigneeId: string;
}

export const passesTimelineFilter = (task: Task, filter: TimelineFilter) =>
  (filter.statuses.size === 0 || filter.statuses.has(task.status)) && (!filter.assigneeId || task.assigneeId === filter.assigneeId);

export interface TimelineRow {
  task: Task;
  start: Date | null;
  end: Date | null;
  milestone: boolean;
}

export interface TimelineGroup {
  key: string;
  label: string;
  color: string;
  rows: TimelineRow[];
}

/** The tasks that pass the filter, as rows with their extents. */
export const timelineRows = (tasks: readonly Task[], filter: TimelineFilter): TimelineRow[] =>
  tasks.filter((t) => passesTimelineFilter(t, filter)).map((task) => ({ task, ...timelineRowExtent(task) }));

/** The first and last day of the chart and the number of days between them. */
export function timelineRange(project: Pick<Project, 'startDate' | 'targetDate'>, rows: readonly TimelineRow[], today: Date, panDays: number) {
  const days = [parseTaskDate(project.startDate), parseTaskDate(project.targetDate), today];
  for (const r of rows) if (r.start && r.end) days.push(r.start, r.end);
  const known = days.filter((d): d is Date => !!d).map((d) => d.getTime());
  const first = addDays(addDays(new Date(Math.min(...known)), -3), panDays);
  const last = addDays(addDays(new Date(Math.max(...known)), 7), panDays);
  return { first, last, total: Math.max(1, daysBetween(first, last) + 1) };
}

/**
 * Rows by phase (milestone) or by status, each group sorted by start day; the
 * unscheduled rows last. Phases are numbered by the milestone list, so a
 * milestone without rows still takes its number.
 */
export function timelineGroups(rows: readonly TimelineRow[], milestones: readonly Milestone[], byPhase: boolean): TimelineGroup[] {
  const scheduled = rows.filter((r) => r.start && r.end);
  const sorted = (list: TimelineRow[]) => [...list].sort((a, b) => a.start!.getTime() - b.start!.getTime());
  const groups: TimelineGroup[] = [];
  if (byPhase) {
    const known = new Set(milestones.map((m) => m.id));
    milestones.forEach((m, i) => {
      const own = scheduled.filter((r) => r.task.milestoneId === m.id);
      if (own.length > 0) groups.push({ key: `phase:${m.id}`, label: `${i + 1}. ${m.name}`, color: PHASE_COLORS[i % PHASE_COLORS.length]!, rows: sorted(own) });
    });
    const other = scheduled.filter((r) => !r.task.milestoneId || !known.has(r.task.milestoneId));
    if (other.length > 0) {
      const n = milestones.length;
      groups.push({ key: 'phase:other', label: `${n + 1}. Other`, color: PHASE_COLORS[n % PHASE_COLORS.length]!, rows: sorted(other) });
    }
  } else {
    for (const status of STATUS_GROUP_ORDER) {
      const own = scheduled.filter((r) => r.task.status === status);
      if (own.length > 0) groups.push({ key: `status:${status}`, label: TASK_STATUS_LABELS[status], color: STATUS_COLORS[status], rows: sorted(own) });
    }
  }
  const unscheduled = rows.filter((r) => !r.start || !r.end);
  if (unscheduled.length > 0) groups.push({ key: 'unscheduled', label: 'Unscheduled', color: UNSCHEDULED_COLOR, rows: unscheduled });
  return groups;
}

export type LaidOutLine = { kind: 'group'; group: TimelineGroup; top: number } | { kind: 'task'; row: TimelineRow; group: TimelineGroup; top: number };

/** One line per group header, then one per task unless the group is collapsed. */
export function timelineLines(groups: readonly TimelineGroup[], collapsed: ReadonlySet<string>): LaidOutLine[] {
  const lines: LaidOutLine[] = [];
  for (const group of groups) {
    lines.push({ kind: 'group', group, top: lines.length * TIMELINE_ROW_HEIGHT });
    if (collapsed.has(group.key)) continue;
    for (const row of group.rows) lines.push({ kind: 'task', row, group, top: lines.length * TIMELINE_ROW_HEIGHT });
  }
  return lines;
}

/** Runs of consecutive days sharing a key (a month, an ISO week). */
export function dayRuns<K>(first: Date, total: number, keyOf: (day: Date) => K): Array<{ key: K; start: number; length: number; firstDay: Date; lastDay: Date }> {
  const runs: Array<{ key: K; start: number; length: number; firstDay: Date; lastDay: Date }> = [];
  for (let i = 0; i < total; i++) {
    const day = addDays(first, i);
    const key = keyOf(day);
    const last = runs[runs.length - 1];
    if (last && last.key === key) {
      last.length++;
      last.lastDay = day;
    } else runs.push({ key, start: i, length: 1, firstDay: day, lastDay: day });
  }
  return runs;
}

/** Days from today to the due day ("d left"), or since then for an unfinished task ("d overdue"). */
export function dueCountdown(task: Pick<Task, 'status' | 'dueDate'>, today: Date): { days: number; overdue: boolean } | null {
  const due = parseTaskDate(task.dueDate);
  if (!due) return null;
  const days = daysBetween(today, due);
  if (days >= 0) return { days, overdue: false };
  return task.status === 'done' ? null : { days: -days, overdue: true };
}
