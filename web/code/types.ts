/** Records of code workspaces as the server sends them. */

export type CodeWorkspaceRole = 'owner' | 'admin' | 'editor' | 'reviewer' | 'viewer';
export type CodeWorkspaceMode = 'live' | 'review';

export interface CodeWorkspaceMember {
  id: string;
  userId: string;
  role: CodeWorkspaceRole;
}

export interface CodeRepository {
  name: string;
  url: string;
  provider: string;
  defaultBranch: string;
}

export interface CodeWorkspace {
  id: string;
  name: string;
  description?: string;
  mode: CodeWorkspaceMode;
  status: 'active' | 'archived';
  projectId?: string;
  createdBy: string;
  updatedAt: string;
  members: CodeWorkspaceMember[];
  repositoryId?: string;
  repository?: CodeRepository;
  defaultBranch?: string;
  channelId?: string;
  ciCommands?: { test?: string; lint?: string; build?: string };
}

export interface CodeFileEntry {
  path: string;
  kind: 'file' | 'folder';
  language?: string;
  version?: number;
}

export interface CodeFileContent {
  content: string;
  version: number;
  language?: string;
}

export interface CodeComment {
  id: string;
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
  path: string;
  startLine: number;
  endLine: number;
  proposedText: string;
  originalText?: string;
  status: string;
  createdBy: string;
  createdAt: string;
}

export interface CodeActivityEntry {
  id: string;
  actorId?: string;
  summary: string;
  createdAt: string;
}

export interface CollabTicket {
  token: string;
}

export interface CodeWorkspaceFilter {
  search?: string;
  status?: string;
  projectId?: string;
}

export interface CreateCodeWorkspaceInput {
  name: string;
  description?: string;
  mode: CodeWorkspaceMode;
}

export interface UpdateCodeWorkspaceInput {
  defaultBranch?: string;
  channelId?: string | null;
  ciCommands?: { test?: string; lint?: string; build?: string };
}

export type SaveCodeFileInput =
  | { path: string; content: string; expectedVersion: number }
  | { path: string; kind: 'file' | 'folder'; content?: string };

export interface CreateCodeCommentInput {
  path: string;
  startLine: number;
  endLine: number;
  body: string;
  anchorStart?: string;
  anchorEnd?: string;
  parentId?: string;
}

export interface CreateCodeSuggestionInput {
  path: string;
  startLine: number;
  endLine: number;
  proposedText: string;
  originalText?: string;
}

/** The editor's selection, 1-based lines; `selectedText` is "" for an empty selection. */
export interface CodeSelectionRange {
  startLine: number;
  endLine: number;
  selectedText: string;
}

export interface CodeReviewMarker {
  startLine: number;
  endLine: number;
  kind: 'comment' | 'suggestion';
}

export interface CodeProblem {
  severity: 'error' | 'warning' | 'info';
  message: string;
  line: number;
  column: number;
}

export interface CodeCollaborator {
  id: string;
  name: string;
  color: string;
}

export interface CodePeer {
  clientId: number;
  user: CodeCollaborator;
}

export interface CodeConnection {
  id: string;
  name: string;
  provider: string;
}

export interface CodeRemoteRepository {
  externalId: string;
  fullName: string;
  isPrivate: boolean;
}

export interface CodeBranch {
  name: string;
  isDefault: boolean;
}

export interface CodeCommit {
  sha: string;
  message: string;
  author: string;
  date: string;
}

export interface CodeDiffEntry {
  path: string;
  status: 'added' | 'modified' | 'removed' | 'renamed';
  additions: number;
  deletions: number;
}

export type CodePrState = 'draft' | 'open' | 'review_required' | 'changes_requested' | 'approved' | 'merged' | 'closed';

export interface CodePullRequest {
  id: string;
  number?: number;
  title: string;
  state: CodePrState;
  sourceBranch: string;
  targetBranch: string;
  authorId: string;
  reviewers: Array<{ id: string; userId: string; state: 'approved' | 'changes_requested' | 'pending' | 'commented' }>;
  readiness?: { mergeable: boolean };
  aiReviewedAt?: string;
  externalId?: string;
  createdAt: string;
}

export interface CodePrReadiness {
  status: 'ready' | 'pending' | 'blocked';
  checks: Array<{ id: string; label: string; status: string; required: boolean; detail: string }>;
  blockers: string[];
}

export type CodeFindingStatus = 'open' | 'resolved' | 'dismissed' | 'false_positive';

export interface CodePrFinding {
  id: string;
  severity: string;
  title: string;
  status: CodeFindingStatus;
  path?: string;
  startLine?: number;
  endLine?: number;
  body: string;
  suggestedFix?: string;
}

export type CodeExecutionKind = 'terminal' | 'test' | 'lint' | 'build';
export type CodeExecutionStatus = 'queued' | 'running' | 'succeeded' | 'failed' | 'cancelled' | 'timed_out';

export interface CodeExecution {
  id: string;
  sessionId: string;
  kind: CodeExecutionKind;
  command: string;
  status: CodeExecutionStatus;
  exitCode: number | null;
  startedBy: string;
  createdAt: string;
}

export interface CodeAssistResult {
  action: string;
  model?: string;
  result: string;
  contextFiles: string[];
}

export interface CodeIndexStatus {
  fileCount?: number;
  symbolCount?: number;
}

export interface CodeImpact {
  roots: string[];
  symbols: Array<{ kind: string; name: string; startLine?: number }>;
  dependents: Array<{ path: string; depth: number }>;
  truncated: boolean;
  tests: string[];
}

export interface CodeAgentStep {
  id: string;
  title: string;
  detail?: string;
  status: string;
  metadata?: { path?: unknown };
}

export interface CodeAgentRun {
  id: string;
  prompt: string;
  status: string;
  branch?: string | null;
  filesChanged?: number;
  pullRequestId?: string | null;
  error?: string | null;
  summary?: string | null;
  steps?: CodeAgentStep[];
}

export interface CodeTaskLink {
  id: string;
  taskId: string;
  taskTitle?: string | null;
  taskStatus?: string | null;
}

export interface CreateCodePullRequestInput {
  title: string;
  sourceBranch: string;
  targetBranch: string;
  reviewerIds: string[];
  taskIds: string[];
}

export interface CodeAssistInput {
  action: string;
  path?: string;
  prompt?: string;
}
