import type { Task } from '../types';

/** Day maths, row extents, progress, dependency curves and the CSV of the project timeline. All days are local midnights. */

const DAY_MS = 86_400_000;

/** A text with "T" is a time reduced to its local day; anything else a calendar date taken as that local day. */
export function parseTaskDate(text: string | null | undefined): Date | null {
  if (!text) return null;
  if (text.includes('T')) {
    const time = new Date(text);
    return Number.isNaN(time.getTime()) ? null : new Date(time.getFullYear(), time.getMonth(), time.getDate());
  }
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(text);
  return match ? new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3])) : null;
}

export const addDays = (day: Date, n: number): Date => new Date(day.getFullYear(), day.getMonth(), day.getDate() + n);

/** Whole days from a to b; a daylight-saving hour does not change the count. */
export const daysBetween = (a: Date, b: Date): number => Math.round((b.getTime() - a.getTime()) / DAY_MS);

/** ISO 8601 week: weeks begin on Monday and week 1 holds the year's first Thursday. */
export function isoWeekNumber(day: Date): number {
  const date = new Date(Date.UTC(day.getFullYear(), day.getMonth(), day.getDate()));
  const weekday = date.getUTCDay() || 7;
  date.setUTCDate(date.getUTCDate() + 4 - weekday);
  const yearStart = Date.UTC(date.getUTCFullYear(), 0, 1);
  return Math.ceil(((date.getTime() - yearStart) / DAY_MS + 1) / 7);
}

export interface RowExtent {
  start: Date | null;
  end: Date | null;
  milestone: boolean;
}

export function timelineRowExtent(task: Pick<Task, 'startDate' | 'dueDate'>): RowExtent {
  const start = parseTaskDate(task.startDate);
  const due = parseTaskDate(task.dueDate);
  if (!start && !due) return { start: null, end: null, milestone: false };
  if (!start) return { start: due, end: due, milestone: true };
  const end = due && daysBetween(start, due) >= 0 ? due : addDays(start, 2);
  return { start, end, milestone: daysBetween(start, end) === 0 };
}

/** 100 once done; otherwise the share of the planned days gone, never above 95. */
export function timelineProgress(task: Pick<Task, 'status' | 'startDate' | 'dueDate'>, today: Date): number {
  if (task.status === 'done') return 100;
  const start = parseTaskDate(task.startDate);
  const due = parseTaskDate(task.dueDate);
  if (!start || !due || daysBetween(start, due) <= 0) return 0;
  return Math.min(95, Math.max(0, Math.round((100 * daysBetween(start, today)) / daysBetween(start, due))));
}

export function isTaskOverdue(task: Pick<Task, 'status' | 'dueDate'>, today: Date): boolean {
  const due = parseTaskDate(task.dueDate);
  return task.status !== 'done' && !!due && daysBetween(today, due) < 0;
}

/** The arrow from a predecessor's bar end (x1, y1) to its dependent's bar start (x2, y2), as an SVG path. */
export const dependencyPath = (x1: number, y1: number, x2: number, y2: number): string =>
  `M ${x1} ${y1} C ${x1 + 14} ${y1}, ${x2 - 14} ${y2}, ${x2 - 1} ${y2}`;

/**
 * A CSV cell in double quotes. A text that another program would run as a
 * formula (starting with =, +, -, @, or a tab or carriage return before one)
 * gets a leading apostrophe.
 */
export function csvText(value: string): string {
  const safe = /^[=+\-@\t\r]/.test(value) ? `'${value}` : value;
  return `"${safe.replace(/"/g, '""')}"`;
}

/** The timeline export: a header line and one line per task, in the tasks' order, no line feed at the end. */
export function timelineCsv(tasks: readonly Task[], assigneeName: (id: string) => string): string {
  const lines = ['Task,Status,Priority,Assignee,Start,Due'];
  for (const task of tasks) {
    const assignee = task.assigneeId ? csvText(assigneeName(task.assigneeId)) : '""';
    lines.push([csvText(task.title), task.status, task.priority ?? '', assignee, (task.startDate ?? '').slice(0, 10), (task.dueDate ?? '').slice(0, 10)].join(','));
  }
  return lines.join('\n');
}

export const timelineFileName = (projectName: string): string => `${projectName.replace(/\s+/g, '-').toLowerCase()}-timeline.csv`;
