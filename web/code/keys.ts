import type { CodeWorkspaceFilter } from './types';

/**
 * Query keys of code workspaces. ["code-workspaces", id] is the prefix of every per-workspace key of
 * the repository, pull requests, executions and the rest; the detail, activity, files, comments and
 * suggestions keys begin with their own word so that prefix leaves them alone.
 */
export const codeKeys = {
  all: () => ['code-workspaces'] as const,
  list: (filter: CodeWorkspaceFilter | null) => ['code-workspaces', filter] as const,
  detail: (id: string) => ['code-workspaces', 'detail', id] as const,
  activity: (id: string) => ['code-workspaces', 'activity', id] as const,
  files: (id: string) => ['code-workspaces', 'files', id] as const,
  comments: (id: string) => ['code-workspaces', 'comments', id] as const,
  suggestions: (id: string) => ['code-workspaces', 'suggestions', id] as const,
  workspace: (id: string) => ['code-workspaces', id] as const,
  pullRequests: (id: string) => ['code-workspaces', id, 'pull-requests'] as const,
};
