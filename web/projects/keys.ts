/**
 * Query keys of projects. Organisation-wide lists carry the organisation key;
 * the rest are keyed by project. Realtime `sync` tags "projects.*" and
 * "tasks.*" invalidate the first two families by prefix.
 */
export const projectKeys = {
  all: () => ['projects'] as const,
  list: (org: string) => ['projects', org] as const,
  tasks: (projectId: string) => ['tasks', projectId] as const,
  comments: (projectId: string) => ['project-comments', projectId] as const,
  attachments: (projectId: string) => ['project-attachments', projectId] as const,
  approvals: (projectId: string) => ['approvals', projectId] as const,
  activity: (projectId: string) => ['project-activity', projectId] as const,
};
