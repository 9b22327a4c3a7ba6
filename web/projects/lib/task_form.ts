/** The task editors' form: filling it from a task and the bodies that saving, completing, duplicating and creating send. */
import type { CreateTaskInput, ProjectActivity, Task, TaskPriority, TaskStatus, UpdateTaskInput } from '../types';

export interface TaskForm {
  title: string;
  description: string;
  status: TaskStatus;
  priority: TaskPriority;
  assigneeId: string;
  startDate: string;
  dueDate: string;
  milestoneId: string;
  sprintId: string;
}

export const EMPTY_TASK_FORM: TaskForm = {
  title: '',
  description: '',
  status: 'todo',
  priority: 'medium',
  assigneeId: '',
  startDate: '',
  dueDate: '',
  milestoneId: '',
  sprintId: '',
};

/** The server may answer a date as a full time; the editors keep the calendar day. */
const day = (value: string | null | undefined) => (value ?? '').slice(0, 10);

export const taskFormOf = (task: Task): TaskForm => ({
  title: task.title,
  description: task.description ?? '',
  status: task.status ?? 'todo',
  priority: task.priority ?? 'medium',
  assigneeId: task.assigneeId ?? '',
  startDate: day(task.startDate),
  dueDate: day(task.dueDate),
  milestoneId: task.milestoneId ?? '',
  sprintId: task.sprintId ?? '',
});

/** What saving sends: every field, an emptied one as null (the server decides about a blank title). */
export function saveBody(form: TaskForm): UpdateTaskInput {
  return {
    title: form.title.trim(),
    description: form.description.trim() || null,
    status: form.status,
    priority: form.priority,
    assigneeId: form.assigneeId || null,
    milestoneId: form.milestoneId || null,
    sprintId: form.sprintId || null,
    startDate: form.startDate || null,
    dueDate: form.dueDate || null,
  };
}

/** "Mark complete" and "Reopen" follow the form's status, not the stored one. */
export const completeBody = (form: TaskForm): UpdateTaskInput => ({ status: form.status === 'done' ? 'todo' : 'done' });

export const COPY_SUFFIX = ' (copy)';

/** A copy in the same project, without milestone or sprint. */
export function duplicateBody(task: Task, form: TaskForm): CreateTaskInput {
  const description = form.description.trim();
  return {
    projectId: task.projectId,
    title: `${form.title.trim() || task.title}${COPY_SUFFIX}`,
    ...(description ? { description } : {}),
    ...(form.assigneeId ? { assigneeId: form.assigneeId } : {}),
    priority: form.priority,
    ...(form.startDate ? { startDate: form.startDate } : {}),
    ...(form.dueDate ? { dueDate: form.dueDate } : {}),
    status: form.status,
  };
}

/** A new task with every empty optional field left out. */
export function newTaskBody(projectId: string, form: TaskForm): CreateTaskInput {
  const description = form.description.trim();
  return {
    projectId,
    title: form.title.trim(),
    ...(description ? { description } : {}),
    status: form.status,
    priority: form.priority,
    ...(form.assigneeId ? { assigneeId: form.assigneeId } : {}),
    ...(form.milestoneId ? { milestoneId: form.milestoneId } : {}),
    ...(form.sprintId ? { sprintId: form.sprintId } : {}),
    ...(form.startDate ? { startDate: form.startDate } : {}),
    ...(form.dueDate ? { dueDate: form.dueDate } : {}),
  };
}

/** The editors show a priority as its value with a capital first letter (so "urgent" reads Urgent). */
export const capitalised = (value: string) => value.charAt(0).toUpperCase() + value.slice(1);

/** Members whose role name speaks of a client or an outside party are marked as such. */
export const isExternalRole = (roleName: string | null | undefined) => /client|external/i.test(roleName ?? '');

export const assigneeLabel = (displayName: string, roleName: string | null | undefined) =>
  isExternalRole(roleName) ? `${displayName} (external)` : displayName;

/** The project's activity about one task, at most eight entries, as the server ordered them. */
export const taskActivity = (entries: readonly ProjectActivity[], taskId: string) => entries.filter((e) => e.resourceId === taskId).slice(0, 8);

/** "task.status_changed" reads "task status changed". */
export const activityActionText = (action: string) => action.replace(/[._]/g, ' ');

/** The author as the activity list names them: first and last name, else the e-mail, "Unknown" until loaded. */
export function activityAuthor(user: { firstName?: string | null; lastName?: string | null; email?: string } | undefined): string {
  if (!user) return 'Unknown';
  return `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim() || user.email || 'Unknown';
}

/** File resource types of other areas, never offered for attaching to a task. */
export const ATTACHMENT_PICKER_EXCLUDED_TYPES: readonly string[] = ['channel', 'task', 'meeting', 'canvas', 'avatar', 'preboarding', 'qa-bug'];

export interface PickableFile {
  id: string;
  status?: string;
  resourceType?: unknown;
  resourceId?: unknown;
}

/** Files of the organisation that may be attached to a task of `projectId`, not yet attached. */
export function pickableFiles<F extends PickableFile>(files: readonly F[], attachedIds: ReadonlySet<string>, projectId: string): F[] {
  return files.filter((file) => {
    if (attachedIds.has(file.id)) return false;
    if (file.status === 'pending' || file.status === 'failed' || file.status === 'quarantined') return false;
    const type = typeof file.resourceType === 'string' ? file.resourceType : '';
    if (!type) return true;
    if (type === 'project') return file.resourceId === projectId;
    return !ATTACHMENT_PICKER_EXCLUDED_TYPES.includes(type);
  });
}
