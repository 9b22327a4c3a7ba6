import type { CodeWorkspace, CodeWorkspaceRole } from '../types';

/** The signed-in member's workspace role and what it allows. */

export const CODE_ROLE_LABELS: Readonly<Record<CodeWorkspaceRole, string>> = { owner: 'Owner', admin: 'Admin', editor: 'Editor', reviewer: 'Reviewer', viewer: 'Viewer' };

export function codeRoleOf(workspace: CodeWorkspace | undefined, userId: string | undefined): CodeWorkspaceRole | null {
  if (!workspace || !userId) return null;
  const entry = workspace.members.find((m) => m.userId === userId);
  if (entry) return entry.role;
  return workspace.createdBy === userId ? 'owner' : null;
}

export const canManageCode = (role: CodeWorkspaceRole | null) => role === 'owner' || role === 'admin';

export function canWriteCode(workspace: CodeWorkspace | undefined, role: CodeWorkspaceRole | null): boolean {
  if (!workspace) return false;
  if (role === 'owner' || role === 'admin') return true;
  return role === 'editor' && workspace.mode !== 'review';
}
