import type { QaBugFilter } from './types';

/** Query keys of the QA tracker; every key starts with its entity name. */
export const qaKeys = {
  myBugs: (org: string) => ['qa-my-bugs', org] as const,
  myBugsAll: () => ['qa-my-bugs'] as const,
  module: (projectId: string) => ['qa-module', projectId] as const,
  settings: (projectId: string) => ['qa-settings', projectId] as const,
  workflow: (projectId: string) => ['qa-workflow', projectId] as const,
  bugs: (projectId: string, filter?: QaBugFilter) => (filter === undefined ? (['qa-bugs', projectId] as const) : (['qa-bugs', projectId, filter] as const)),
  dashboard: (projectId: string) => ['qa-dashboard', projectId] as const,
  bug: (projectId: string, bug?: string) => (bug === undefined ? (['qa-bug', projectId] as const) : (['qa-bug', projectId, bug] as const)),
  comments: (projectId: string, bugId?: string) => (bugId === undefined ? (['qa-comments', projectId] as const) : (['qa-comments', projectId, bugId] as const)),
  attachments: (projectId: string, bugId?: string) =>
    bugId === undefined ? (['qa-attachments', projectId] as const) : (['qa-attachments', projectId, bugId] as const),
  activity: (projectId: string, bugId?: string) => (bugId === undefined ? (['qa-activity', projectId] as const) : (['qa-activity', projectId, bugId] as const)),
  members: (projectId: string) => ['qa-members', projectId] as const,
};
