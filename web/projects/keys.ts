/**
 * Query keys of projects. Organisation-wide lists carry the organisation key;
 * the rest are keyed by project or task. Invalidation is by prefix, so
 * [tasks, projectId] also covers any longer key that begins with it.
 */
export const projectKeys = {
  all: () => ['projects'] as const,
  list: (org: string) => ['projects', org] as const,
  tasks: (projectId: string) => ['tasks', projectId] as const,
  milestones: (projectId: string) => ['milestones', projectId] as const,
  sprints: (projectId: string) => ['sprints', projectId] as const,
  taskAttachments: (taskId: string) => ['task-attachments', taskId] as const,
  taskDependencies: (taskId: string) => ['task-dependencies', taskId] as const,
  comments: (projectId: string) => ['project-comments', projectId] as const,
  attachments: (projectId: string) => ['project-attachments', projectId] as const,
  approvals: (projectId: string) => ['approvals', projectId] as const,
  activity: (projectId: string) => ['project-activity', projectId] as const,
};
