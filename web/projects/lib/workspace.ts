import type { Project, ProjectActivity, Task } from '../types';

/** Figures and words of the projects workspace page. */

export type ProjectHealth = 'On Track' | 'At Risk' | 'On Hold' | 'Completed' | 'Archived';

export function projectHealth(project: Pick<Project, 'status' | 'targetDate'>, now: number): ProjectHealth {
  if (project.status === 'on_hold') return 'On Hold';
  if (project.status === 'completed') return 'Completed';
  if (project.status === 'archived') return 'Archived';
  const target = project.targetDate ? Date.parse(project.targetDate) : NaN;
  return !Number.isNaN(target) && target < now ? 'At Risk' : 'On Track';
}

export const projectProgress = (tasks: readonly Pick<Task, 'status'>[]): number =>
  tasks.length === 0 ? 0 : Math.round((100 * tasks.filter((t) => t.status === 'done').length) / tasks.length);

/** The accent style (0 to 5) of a project, from a hash of its id. */
export function projectAccent(projectId: string): number {
  let hash = 0;
  for (let i = 0; i < projectId.length; i++) hash = (Math.imul(hash, 31) + projectId.charCodeAt(i)) >>> 0;
  return hash % 6;
}

/** 125 minutes read "2h 05m", 120 "2h", 45 "45m". */
export function formatLoggedTime(minutes: number): string {
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  if (hours === 0) return `${rest}m`;
  if (rest === 0) return `${hours}h`;
  return `${hours}h ${String(rest).padStart(2, '0')}m`;
}

/** The local Monday at 00:00 of the date's week. */
export function startOfWeek(date: Date): Date {
  const back = (date.getDay() + 6) % 7;
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() - back);
}

export function formatTimeAgo(time: string, now: number): string {
  const minutes = Math.floor((now - Date.parse(time)) / 60_000);
  if (minutes < 1) return 'just now';
  if (minutes < 60) return `${minutes}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h ago`;
  return `${Math.floor(hours / 24)}d ago`;
}

export function describeProjectActivity(entry: Pick<ProjectActivity, 'action' | 'metadata'>): string {
  const named = entry.metadata?.title ?? entry.metadata?.name;
  const name = typeof named === 'string' && named ? ` "${named}"` : '';
  switch (entry.action) {
    case 'project.created':
      return `created the project${name}`;
    case 'project.updated':
      return 'updated the project';
    case 'task.created':
    case 'task.created.from_message':
      return `created a task${name}`;
    case 'task.completed':
      return `completed a task${name}`;
    case 'task.updated':
      return `updated a task${name}`;
    case 'task.deleted':
      return `deleted a task${name}`;
    case 'comment.created':
      return 'posted a comment';
    case 'attachment.added':
    case 'task.attachment.added':
      return 'uploaded a file';
    case 'approval.created':
      return 'requested an approval';
    default:
      return entry.action.replace(/[._]/g, ' ');
  }
}

/** Tasks by due date as text; tasks without one last. */
export const byDueDate = (tasks: readonly Task[]): Task[] => [...tasks].sort((a, b) => (a.dueDate ?? '9999').localeCompare(b.dueDate ?? '9999'));
