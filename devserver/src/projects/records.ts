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
  createdAt?: string;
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
  completedAt: string | null;
  sourceMessageId: string | null;
  sourceChannelId: string | null;
  createdBy: string;
  createdAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    projects: Collection<Project>;
    tasks: Collection<Task>;
  }
}

export function registerCollections(store: Store): void {
  store.add('projects', new Collection<Project>());
  store.add('tasks', new Collection<Task>());
}
