import type { Project, Task, TaskPriority, TaskStatus, UpdateTaskInput } from '../types';

/** The columns of the task board and what a drop on each writes. */

export type BoardColumnId = 'todo' | 'in_progress' | 'in_review' | 'blocked' | 'bug' | 'done';

export interface BoardColumn {
  id: BoardColumnId;
  title: string;
  /** The status an "Add task" in the column starts with. */
  addStatus: TaskStatus;
  addPriority: TaskPriority;
}

export const BOARD_COLUMNS: readonly BoardColumn[] = [
  { id: 'todo', title: 'To Do', addStatus: 'todo', addPriority: 'medium' },
  { id: 'in_progress', title: 'In Progress', addStatus: 'in_progress', addPriority: 'medium' },
  { id: 'in_review', title: 'Review', addStatus: 'in_review', addPriority: 'medium' },
  { id: 'blocked', title: 'Hold', addStatus: 'blocked', addPriority: 'medium' },
  { id: 'bug', title: 'Bug', addStatus: 'todo', addPriority: 'urgent' },
  { id: 'done', title: 'Done', addStatus: 'done', addPriority: 'medium' },
];

const DAY_MS = 86_400_000;
const WEEK_MS = 7 * DAY_MS;

/** Not done, and urgent or high, or titled "bug…" in any letter case. */
export function isBugLikeTask(task: Pick<Task, 'status' | 'priority' | 'title'>): boolean {
  if (task.status === 'done') return false;
  return task.priority === 'urgent' || task.priority === 'high' || task.title.trim().toLowerCase().startsWith('bug');
}

/** A bug-like task in progress, in review or blocked stays in its status column. */
export function boardColumnForTask(task: Pick<Task, 'status' | 'priority' | 'title'>): BoardColumnId {
  switch (task.status) {
    case 'done':
    case 'in_progress':
    case 'in_review':
    case 'blocked':
      return task.status;
    default:
      return isBugLikeTask(task) ? 'bug' : 'todo';
  }
}

/** Due from one day ago to seven days ahead, both ends included, and not done. */
export function isDueSoon(task: Pick<Task, 'status' | 'dueDate'>, now: number): boolean {
  if (!task.dueDate || task.status === 'done') return false;
  const due = dueTime(task.dueDate);
  return !Number.isNaN(due) && due >= now - DAY_MS && due <= now + WEEK_MS;
}

/** A plain date is the start of that local day; a full time is itself. */
export function dueTime(due: string): number {
  const day = /^(\d{4})-(\d{2})-(\d{2})$/.exec(due);
  if (day) return new Date(Number(day[1]), Number(day[2]) - 1, Number(day[3])).getTime();
  return Date.parse(due);
}

/**
 * What a drop writes, or null when nothing should be sent: the target column's
 * rule, plus the marked index as `position`. Dropping into the task's own
 * column without a marked index is no move.
 */
export function dropBody(task: Task, target: BoardColumnId, index: number | null): UpdateTaskInput | null {
  if (boardColumnForTask(task) === target && index === null) return null;
  let body: UpdateTaskInput;
  if (target === 'bug') {
    body = { priority: 'urgent' };
    if (task.status === 'done' || task.status === 'in_progress' || task.status === 'in_review') body.status = 'todo';
  } else {
    body = { status: target };
  }
  if (index !== null) body.position = index;
  return body;
}

export interface BoardFilter {
  search: string;
  projectId: string;
  priority: string;
  status: string;
}

export const ALL = 'all';

export function filterTasks(tasks: readonly Task[], filter: BoardFilter, projects: ReadonlyMap<string, Project>): Task[] {
  const needle = filter.search.trim().toLowerCase();
  return tasks.filter((task) => {
    if (needle) {
      const projectName = projects.get(task.projectId)?.name ?? '';
      if (!task.title.toLowerCase().includes(needle) && !projectName.toLowerCase().includes(needle)) return false;
    }
    if (filter.projectId !== ALL && task.projectId !== filter.projectId) return false;
    if (filter.priority !== ALL && task.priority !== filter.priority) return false;
    if (filter.status !== ALL && task.status !== filter.status) return false;
    return true;
  });
}

export function boardColumns(tasks: readonly Task[]): Record<BoardColumnId, Task[]> {
  const columns: Record<BoardColumnId, Task[]> = { todo: [], in_progress: [], in_review: [], blocked: [], bug: [], done: [] };
  for (const task of tasks) columns[boardColumnForTask(task)].push(task);
  return columns;
}

export const dueSoonTasks = (tasks: readonly Task[], now: number): Task[] =>
  tasks.filter((task) => isDueSoon(task, now)).sort((a, b) => dueTime(a.dueDate!) - dueTime(b.dueDate!));

const finishedAt = (task: Task) => Date.parse(task.completedAt ?? task.updatedAt ?? '') || 0;

export const completedTasks = (tasks: readonly Task[]): Task[] => tasks.filter((task) => task.status === 'done').sort((a, b) => finishedAt(b) - finishedAt(a));

/** "3 active tasks", "1 due soon", "1 open bug". */
export function boardFooter(tasks: readonly Task[], now: number): { active: string; dueSoon: string; bugs: string } {
  const active = tasks.filter((task) => task.status !== 'done').length;
  const bugs = tasks.filter(isBugLikeTask).length;
  return {
    active: `${active} active task${active === 1 ? '' : 's'}`,
    dueSoon: `${tasks.filter((task) => isDueSoon(task, now)).length} due soon`,
    bugs: `${bugs} open bug${bugs === 1 ? '' : 's'}`,
  };
}

/** The 42 local days of a month view, from the Monday on or before the first. */
export function calendarDays(year: number, month: number): Date[] {
  const first = new Date(year, month, 1);
  const back = (first.getDay() + 6) % 7;
  return Array.from({ length: 42 }, (_, i) => new Date(year, month, 1 - back + i));
}

export const localDayKey = (date: Date): string =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;

/** The local day a due date falls on. */
export const dueDayKey = (due: string): string => localDayKey(new Date(dueTime(due)));

/** Up to three tasks of a day, and how many more there are. */
export function dayChips(tasks: readonly Task[], limit = 3): { shown: Task[]; more: number } {
  return { shown: tasks.slice(0, limit), more: Math.max(0, tasks.length - limit) };
}

/** The size of a picked file as the dialog lists it. */
export const fileSizeLabel = (size: number): string => `${Math.max(1, Math.round(size / 1024))} KB`;
