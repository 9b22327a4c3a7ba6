/** Records of code workspaces: workspaces with their members, files, review comments, suggestions and activity. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export const CODE_ROLES = ['owner', 'admin', 'editor', 'reviewer', 'viewer'] as const;
export type CodeRole = (typeof CODE_ROLES)[number];

export interface CodeWorkspaceMember {
  id: string;
  userId: string;
  role: CodeRole;
}

export interface CodeWorkspace {
  id: string;
  organisationId: string;
  name: string;
  description?: string;
  mode: 'live' | 'review';
  status: 'active' | 'archived';
  projectId?: string;
  createdBy: string;
  updatedAt: string;
  members: CodeWorkspaceMember[];
  defaultBranch?: string;
  channelId?: string;
  ciCommands?: { test?: string; lint?: string; build?: string };
  repositoryId?: string;
  repository?: { name: string; url: string; provider: string; defaultBranch: string };
  /** The connection and the provider's name of the attached repository; never sent to the client. */
  repositoryLink?: { connectionId: string; fullName: string };
}

/** A provider connection; only a digest of its token is kept (the fake provider needs no more). */
export interface CodeConnection {
  id: string;
  organisationId: string;
  name: string;
  provider: 'github';
  tokenDigest: string;
  createdBy: string;
  createdAt: string;
}

export const PR_STATES = ['draft', 'open', 'review_required', 'changes_requested', 'approved', 'merged', 'closed'] as const;
export type PrState = (typeof PR_STATES)[number];
export type ReviewState = 'approved' | 'changes_requested' | 'pending' | 'commented';

export interface CodePullRequest {
  id: string;
  workspaceId: string;
  number: number;
  title: string;
  state: PrState;
  sourceBranch: string;
  targetBranch: string;
  authorId: string;
  reviewers: Array<{ id: string; userId: string; state: ReviewState }>;
  taskIds: string[];
  aiReviewedAt?: string;
  externalId?: string;
  createdAt: string;
}

export const FINDING_STATUSES = ['open', 'resolved', 'dismissed', 'false_positive'] as const;
export type FindingStatus = (typeof FINDING_STATUSES)[number];

export interface CodePrFinding {
  id: string;
  workspaceId: string;
  pullRequestId: string;
  severity: 'critical' | 'high' | 'medium' | 'low' | 'info';
  title: string;
  status: FindingStatus;
  path: string;
  startLine: number;
  endLine: number;
  body: string;
  suggestedFix?: string;
}

export const EXECUTION_KINDS = ['terminal', 'test', 'lint', 'build'] as const;
export type ExecutionKind = (typeof EXECUTION_KINDS)[number];
export type ExecutionStatus = 'queued' | 'running' | 'succeeded' | 'failed' | 'cancelled' | 'timed_out';

export interface CodeExecution {
  id: string;
  workspaceId: string;
  sessionId: string;
  kind: ExecutionKind;
  command: string;
  status: ExecutionStatus;
  exitCode: number | null;
  startedBy: string;
  createdAt: string;
  /** Set on the runs the internal CI starts for a pull request. */
  pullRequestId?: string;
  chunks: Array<{ seq: number; chunk: string }>;
}

export type AgentStatus = 'queued' | 'planning' | 'editing' | 'verifying' | 'opening_pr' | 'completed' | 'failed' | 'cancelled';

export interface CodeAgentRun {
  id: string;
  workspaceId: string;
  prompt: string;
  taskId?: string;
  createPr: boolean;
  status: AgentStatus;
  branch: string | null;
  filesChanged: number;
  pullRequestId: string | null;
  error: string | null;
  summary: string | null;
  steps: Array<{ id: string; title: string; detail: string; status: 'running' | 'failed' | 'skipped' | 'done'; metadata: { path?: string } }>;
  createdBy: string;
  createdAt: string;
}

export interface CodeTaskLink {
  id: string;
  workspaceId: string;
  taskId: string;
}

export interface CodeIndex {
  id: string;
  fileCount: number;
  symbolCount: number;
}

/** One file or explicit folder; `version` counts saved versions of a file. */
export interface CodeFile {
  id: string;
  workspaceId: string;
  path: string;
  kind: 'file' | 'folder';
  content: string;
  version: number;
}

export interface CodeComment {
  id: string;
  workspaceId: string;
  path: string;
  startLine: number;
  endLine: number;
  body: string;
  anchorStart?: string;
  anchorEnd?: string;
  parentId?: string;
  threadId?: string;
  status: 'open' | 'resolved';
  createdBy: string;
  createdAt: string;
}

export interface CodeSuggestion {
  id: string;
  workspaceId: string;
  path: string;
  startLine: number;
  endLine: number;
  proposedText: string;
  originalText?: string;
  status: 'open' | 'accepted' | 'rejected';
  createdBy: string;
  createdAt: string;
}

export interface CodeActivity {
  id: string;
  workspaceId: string;
  actorId?: string;
  summary: string;
  createdAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    codeWorkspaces: Collection<CodeWorkspace>;
    codeFiles: Collection<CodeFile>;
    codeComments: Collection<CodeComment>;
    codeSuggestions: Collection<CodeSuggestion>;
    codeActivity: Collection<CodeActivity>;
    codeConnections: Collection<CodeConnection>;
    codePullRequests: Collection<CodePullRequest>;
    codeFindings: Collection<CodePrFinding>;
    codeExecutions: Collection<CodeExecution>;
    codeAgentRuns: Collection<CodeAgentRun>;
    codeTaskLinks: Collection<CodeTaskLink>;
    /** Index figures by workspace id. */
    codeIndexes: Collection<CodeIndex>;
  }
}

export function registerCollections(store: Store): void {
  store.add('codeWorkspaces', new Collection<CodeWorkspace>());
  store.add('codeFiles', new Collection<CodeFile>());
  store.add('codeComments', new Collection<CodeComment>());
  store.add('codeSuggestions', new Collection<CodeSuggestion>());
  store.add('codeActivity', new Collection<CodeActivity>());
  store.add('codeConnections', new Collection<CodeConnection>());
  store.add('codePullRequests', new Collection<CodePullRequest>());
  store.add('codeFindings', new Collection<CodePrFinding>());
  store.add('codeExecutions', new Collection<CodeExecution>());
  store.add('codeAgentRuns', new Collection<CodeAgentRun>());
  store.add('codeTaskLinks', new Collection<CodeTaskLink>());
  store.add('codeIndexes', new Collection<CodeIndex>());
}

/** The member's workspace role: their entry, else owner for the creator, else none. */
export function roleIn(workspace: CodeWorkspace, userId: string): CodeRole | null {
  const entry = workspace.members.find((m) => m.userId === userId);
  if (entry) return entry.role;
  return workspace.createdBy === userId ? 'owner' : null;
}

export const canManage = (role: CodeRole | null) => role === 'owner' || role === 'admin';

/** Owners and admins write; editors too unless the workspace is in review mode. */
export function canWrite(workspace: CodeWorkspace, role: CodeRole | null): boolean {
  if (role === 'owner' || role === 'admin') return true;
  return role === 'editor' && workspace.mode !== 'review';
}
