import type { TaskPriority, TaskStatus } from '../../../projects';

export const TASK_TEXT = {
  dialogTitle: 'Create task',
  description: 'Turn this message into a task.',
  project: 'Project',
  noProjects: 'No projects available',
  title: 'Task title',
  details: 'Add a description…',
  status: 'Status',
  priority: 'Priority',
  assignee: 'Assignee',
  unassigned: 'Unassigned',
  startDate: 'Start date',
  dueDate: 'Due date',
  cancel: 'Cancel',
  create: 'Create task',
  creating: 'Creating…',
  created: (projectName: string) => `Task created in ${projectName}`,
  someProject: 'project',
  failed: "Couldn't create the task.",
};

export const TASK_STATUS_LABELS: Record<TaskStatus, string> = {
  backlog: 'Backlog',
  todo: 'Todo',
  in_progress: 'In Progress',
  in_review: 'In Review',
  blocked: 'Blocked',
  done: 'Done',
};

export const priorityLabel = (priority: TaskPriority) => priority[0]!.toUpperCase() + priority.slice(1);

/** Longest title taken whole from a message. */
export const TASK_TITLE_LIMIT = 140;

/** Title and description from a message's text: a short text is the title, a long one is cut and kept whole below. */
export function taskFieldsFromText(content: string): { title: string; description: string } {
  const text = content.trim();
  if (text.length <= TASK_TITLE_LIMIT) return { title: text, description: '' };
  return { title: text.slice(0, TASK_TITLE_LIMIT).trimEnd(), description: text };
}
