/** Records of projects: projects and their tasks. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export interface Project {
  id: string;
  organisationId: string;
  name: string;
  memberIds: string[];
  description?: string | null;
  status?: 'active' | 'on_hold' | 'completed' | 'archived';
  ownerId?: string | null;
  workspaceId?: string | null;
  startDate?: string | null;
  targetDate?: string | null;
  archivedAt?: string | null;
  clientId?: string | null;
  createdAt?: string;
  updatedAt?: string;
}

export interface Task {
  id: string;
  projectId: string;
  title: string;
  description: string | null;
  status: 'backlog' | 'todo' | 'in_progress' | 'in_review' | 'blocked' | 'done';
  priority: 'low' | 'medium' | 'high' | 'urgent';
  assigneeId: string | null;
  startDate: string | null;
  dueDate: string | null;
  milestoneId?: string | null;
  sprintId?: string | null;
  /** Where the task was last dropped in its board column. */
  position?: number | null;
  completedAt: string | null;
  updatedAt?: string;
  sourceMessageId: string | null;
  sourceChannelId: string | null;
  createdBy: string;
  createdAt: string;
}

export interface Milestone {
  id: string;
  projectId: string;
  name: string;
  status: string;
  dueDate: string | null;
}

export interface Sprint {
  id: string;
  projectId: string;
  name: string;
  goal: string | null;
  startDate: string;
  endDate: string;
  createdAt: string;
}

/** `taskId` waits for `dependsOnTaskId`. */
export interface TaskDependency {
  id: string;
  projectId: string;
  taskId: string;
  dependsOnTaskId: string;
}

/** A file attached to a task (`taskId`) or to the project itself (`taskId` null). */
export interface Attachment {
  id: string;
  projectId: string;
  taskId: string | null;
  fileId: string;
  addedBy: string;
  createdAt: string;
}

export interface ProjectComment {
  id: string;
  projectId: string;
  authorId: string;
  content: string;
  attachments: Array<{ fileId: string; name: string; mimeType: string; size: number }>;
  deletedAt: string | null;
  createdAt: string;
  /** Creation order, which breaks ties between equal times. */
  seq: number;
}

export interface Approval {
  id: string;
  projectId: string;
  resourceType: string;
  resourceId: string;
  status: 'pending' | 'approved' | 'rejected';
  requestedBy: string;
  message: string | null;
  decidedBy: string | null;
  decisionMessage: string | null;
  createdAt: string;
}

/** An outside party of the organisation that projects can be shared with. */
export interface Client {
  id: string;
  organisationId: string;
  name: string;
  email: string | null;
  createdAt: string;
}

/** Written by the server with every change; clients only read it. */
export interface Activity {
  id: string;
  projectId: string;
  action: string;
  actorId: string;
  resourceType: string;
  resourceId: string;
  metadata: Record<string, unknown>;
  createdAt: string;
  seq: number;
}

declare module '../core/store.ts' {
  interface Collections {
    projects: Collection<Project>;
    tasks: Collection<Task>;
    milestones: Collection<Milestone>;
    sprints: Collection<Sprint>;
    taskDependencies: Collection<TaskDependency>;
    projectAttachments: Collection<Attachment>;
    projectComments: Collection<ProjectComment>;
    approvals: Collection<Approval>;
    projectActivity: Collection<Activity>;
    clients: Collection<Client>;
  }
}

export function registerCollections(store: Store): void {
  store.add('projects', new Collection<Project>());
  store.add('tasks', new Collection<Task>());
  store.add('milestones', new Collection<Milestone>());
  store.add('sprints', new Collection<Sprint>());
  store.add('taskDependencies', new Collection<TaskDependency>());
  store.add('projectAttachments', new Collection<Attachment>());
  store.add('projectComments', new Collection<ProjectComment>());
  store.add('approvals', new Collection<Approval>());
  store.add('projectActivity', new Collection<Activity>());
  store.add('clients', new Collection<Client>());
}
