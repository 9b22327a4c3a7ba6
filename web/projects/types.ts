/** Records of projects and tasks, as far as dashboards, search, messaging and the admin console read them. */

export type ProjectStatus = 'active' | 'on_hold' | 'completed' | 'archived';
export type TaskStatus = 'backlog' | 'todo' | 'in_progress' | 'in_review' | 'blocked' | 'done';
export type TaskPriority = 'low' | 'medium' | 'high' | 'urgent';

export const TASK_STATUSES: readonly TaskStatus[] = ['backlog', 'todo', 'in_progress', 'in_review', 'blocked', 'done'];
export const TASK_PRIORITIES: readonly TaskPriority[] = ['low', 'medium', 'high', 'urgent'];

export interface ProjectMember {
  userId: string;
}

export interface Project {
  id: string;
  name: string;
  description: string | null;
  status: ProjectStatus;
  archivedAt: string | null;
  /** Templates are nobody's projects. */
  isTemplate: boolean;
  /** A client organisation the project is shared with. */
  clientId: string | null;
  /** The project lead. */
  ownerId: string | null;
  members: ProjectMember[];
  workspaceId: string | null;
  startDate: string | null;
  /** Shown as the deadline. */
  targetDate: string | null;
  createdAt: string | null;
}

export interface Task {
  id: string;
  projectId: string;
  title: string;
  status: TaskStatus;
  completedAt: string | null;
  description?: string | null;
  priority?: TaskPriority;
  assigneeId?: string | null;
  startDate?: string | null;
  dueDate?: string | null;
  createdAt?: string;
}

export interface CreateProjectInput {
  name: string;
  workspaceId: string | null;
  memberIds: string[];
}

/** What a thread sends; the task lands in the project's backlog. */
export interface CreateTaskInput {
  projectId: string;
  title: string;
  description?: string;
  [field: string]: unknown;
}

export interface CreateTaskFromMessageInput {
  projectId: string;
  messageId: string;
  channelId?: string;
  title: string;
  description?: string;
  status: TaskStatus;
  priority: TaskPriority;
  assigneeId?: string;
  /** YYYY-MM-DD */
  startDate?: string;
  /** YYYY-MM-DD */
  dueDate?: string;
}

export interface UpdateProjectInput {
  name?: string;
  description?: string | null;
  status?: ProjectStatus;
}
