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
