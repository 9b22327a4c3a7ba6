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
  connections: () => ['code-connections'] as const,
  connectionRepos: (connectionId: string) => ['code-connections', connectionId, 'repos'] as const,
  branches: (id: string) => ['code-workspaces', id, 'remote-branches'] as const,
  commits: (id: string, ref?: string) => (ref === undefined ? (['code-workspaces', id, 'remote-commits'] as const) : (['code-workspaces', id, 'remote-commits', ref] as const)),
  diff: (id: string, base: string, head: string) => ['code-workspaces', id, 'remote-diff', base, head] as const,
  findings: (id: string, prId: string, status?: string) => ['code-workspaces', id, 'pull-requests', prId, 'findings', status ?? 'all'] as const,
  readiness: (id: string, prId: string) => ['code-workspaces', id, 'pull-requests', prId, 'readiness'] as const,
  executions: (id: string) => ['code-workspaces', id, 'executions'] as const,
  index: (id: string) => ['code-workspaces', id, 'index'] as const,
  taskLinks: (id: string) => ['code-workspaces', id, 'task-links'] as const,
  agentRuns: (id: string) => ['code-workspaces', id, 'agent-runs'] as const,
  agentRun: (id: string, runId: string) => ['code-workspaces', id, 'agent-runs', runId] as const,
  diffFile: (id: string, path: string, base: string, head: string) => ['code-diff-file', id, path, base, head] as const,
};
