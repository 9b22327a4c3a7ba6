/** Records of projects and tasks, and the value sets with their labels. */
import type { CursorPage } from '../app/api';

export type { CursorPage };

export type ProjectStatus = 'active' | 'on_hold' | 'completed' | 'archived';
export type TaskStatus = 'backlog' | 'todo' | 'in_progress' | 'in_review' | 'blocked' | 'done';
export type TaskPriority = 'low' | 'medium' | 'high' | 'urgent';

export const TASK_STATUSES: readonly TaskStatus[] = ['backlog', 'todo', 'in_progress', 'in_review', 'blocked', 'done'];
export const TASK_PRIORITIES: readonly TaskPriority[] = ['low', 'medium', 'high', 'urgent'];
export const PROJECT_STATUSES: readonly ProjectStatus[] = ['active', 'on_hold', 'completed', 'archived'];

export const TASK_STATUS_LABELS: Readonly<Record<TaskStatus, string>> = {
  backlog: 'Backlog',
  todo: 'Todo',
  in_progress: 'In Progress',
  in_review: 'In Review',
  blocked: 'Blocked',
  done: 'Done',
};

/** The board's and lists' words; the editors show the plain value capitalised instead. */
export const TASK_PRIORITY_LABELS: Readonly<Record<TaskPriority, string>> = {
  low: 'Low',
  medium: 'Medium',
  high: 'High',
  urgent: 'Critical',
};

export interface ProjectMember {
  /** The membership id. */
  id?: string;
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
  /** The project lead; the settings never take them out of the members. */
  ownerId: string | null;
  members: ProjectMember[];
  workspaceId: string | null;
  startDate: string | null;
  /** Shown as the deadline. */
  targetDate: string | null;
  createdAt: string | null;
  updatedAt?: string | null;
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
  milestoneId?: string | null;
  sprintId?: string | null;
  createdAt?: string;
  updatedAt?: string;
}

export interface Milestone {
  id: string;
  projectId: string;
  name: string;
  /** "completed" marks a finished milestone. */
  status: string;
  dueDate: string | null;
}

export interface Sprint {
  id: string;
  projectId: string;
  name: string;
  goal?: string | null;
  startDate: string;
  endDate: string;
}

export interface TaskAttachment {
  id: string;
  fileId: string;
}

export type ProjectAttachment = TaskAttachment;

export interface TaskDependencies {
  /** The tasks this one waits for. */
  dependencies: Array<{ id: string; dependsOnTaskId: string; dependsOnTask: { title: string; status: TaskStatus } }>;
  /** The tasks that wait for this one. */
  blockedBy: Array<{ id: string; taskId: string; task: { title: string; status: TaskStatus } }>;
}

export interface CommentAttachment {
  fileId: string;
  name: string;
  mimeType: string;
  size: number;
}

export interface ProjectComment {
  id: string;
  projectId: string;
  authorId: string;
  /** Empty when the comment only carries a file. */
  content: string;
  attachments: CommentAttachment[];
  /** Set once deleted; the entry stays in the list. */
  deletedAt: string | null;
  createdAt: string;
}

export type ApprovalStatus = 'pending' | 'approved' | 'rejected';

export interface ProjectApproval {
  id: string;
  projectId: string;
  resourceType: string;
  resourceId: string;
  status: ApprovalStatus;
  requestedBy: string;
  message?: string | null;
  createdAt: string;
}

export interface ProjectActivity {
  id: string;
  projectId: string;
  action: string;
  actorId: string;
  resourceType: string;
  resourceId: string;
  metadata: { title?: string; name?: string; [field: string]: unknown };
  createdAt: string;
}


export interface CreateProjectInput {
  name: string;
  description?: string;
  clientId?: string;
  startDate?: string;
  targetDate?: string;
  workspaceId?: string | null;
  memberIds: string[];
}

/** An emptied description or date is left out, so the stored value stays; null clientId removes the client. */
export interface UpdateProjectInput {
  name?: string;
  description?: string | null;
  clientId?: string | null;
  startDate?: string;
  targetDate?: string;
  memberIds?: string[];
  status?: ProjectStatus;
}

export interface CreateTaskInput {
  projectId: string;
  title: string;
  description?: string;
  status?: TaskStatus;
  priority?: TaskPriority;
  assigneeId?: string;
  milestoneId?: string;
  sprintId?: string;
  /** YYYY-MM-DD */
  startDate?: string;
  /** YYYY-MM-DD */
  dueDate?: string;
}

/** Any of these; null clears a field. `position` is the index a task was dropped at in a board column. */
export interface UpdateTaskInput {
  title?: string;
  description?: string | null;
  status?: TaskStatus;
  priority?: TaskPriority;
  assigneeId?: string | null;
  milestoneId?: string | null;
  sprintId?: string | null;
  startDate?: string | null;
  dueDate?: string | null;
  position?: number;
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

export interface CreateSprintInput {
  name: string;
  goal?: string;
  startDate: string;
  endDate: string;
}

export interface CreateApprovalInput {
  projectId: string;
  resourceType: string;
  resourceId: string;
  message?: string;
}
