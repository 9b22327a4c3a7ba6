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
  }
}

export function registerCollections(store: Store): void {
  store.add('codeWorkspaces', new Collection<CodeWorkspace>());
  store.add('codeFiles', new Collection<CodeFile>());
  store.add('codeComments', new Collection<CodeComment>());
  store.add('codeSuggestions', new Collection<CodeSuggestion>());
  store.add('codeActivity', new Collection<CodeActivity>());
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
