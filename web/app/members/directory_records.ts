/** The organisation's directory as the server answers it: members, roles, workspaces and clients. */

export type RoleCategory = 'administrative' | 'managerial' | 'member' | 'external' | 'guest' | 'candidate';

export interface Member {
  /** Membership id, used in member paths. */
  id: string;
  userId: string;
  role: { id: string; name: string; roleCategory: RoleCategory };
  isGuest?: boolean;
  createdAt: string;
}

export interface DataScope {
  module: string;
  scope: string;
}

export interface Role {
  id: string;
  name: string;
  description: string | null;
  roleCategory: RoleCategory;
  isDefault: boolean;
  isSystem: boolean;
  mfaRequired: boolean;
  rolePermissions: Array<{ permissionId: string }>;
  roleScopes: DataScope[];
}

export interface Workspace {
  id: string;
  name: string;
  createdAt: string;
}

export interface Client {
  id: string;
  name: string;
  email?: string | null;
  createdAt: string;
}

/** Role names as shown: underscores shown as blanks. */
export const roleLabel = (name: string) => name.replace(/_/g, ' ');

/** External and guest roles, and roles whose name mentions a client or an external party. */
export function isExternalRole(role: { name: string; roleCategory: RoleCategory }): boolean {
  return role.roleCategory === 'external' || role.roleCategory === 'guest' || /client|external/i.test(role.name);
}
