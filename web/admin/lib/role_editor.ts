/** The roles card and the role editor as plain data: groups, row summaries, the editor's state and its write body. */
import type { DataScope, Permission, Role, RoleCategory, RoleInput } from '../types';
import { ADMIN_MANAGED_ROLE_CATEGORIES, permissionLabel } from './roles';

export const SCOPE_OPTIONS = ['own', 'assigned', 'team', 'department', 'organisation'] as const;

export const ROLE_GROUPS = [
  { id: 'administrative', title: 'Administrative Roles' },
  { id: 'managerial', title: 'Managerial Roles' },
  { id: 'restricted', title: 'Restricted Roles' },
] as const;

export type RoleGroupId = (typeof ROLE_GROUPS)[number]['id'];

export const isRestrictedRole = (role: Pick<Role, 'roleCategory'>) => !ADMIN_MANAGED_ROLE_CATEGORIES.includes(role.roleCategory);

/** The card's groups in order, each only when it holds a role. */
export function groupRoles(roles: readonly Role[]): Array<{ id: RoleGroupId; title: string; roles: Role[] }> {
  const groupOf = (r: Role): RoleGroupId => (r.roleCategory === 'administrative' ? 'administrative' : r.roleCategory === 'managerial' ? 'managerial' : 'restricted');
  return ROLE_GROUPS.map((g) => ({ ...g, roles: roles.filter((r) => groupOf(r) === g.id) })).filter((g) => g.roles.length > 0);
}

/** "12 permissions · 1 scope". */
export function roleSummary(role: Pick<Role, 'rolePermissions' | 'roleScopes'>): string {
  const permissions = `${role.rolePermissions.length} permissions`;
  const n = role.roleScopes.length;
  return n === 0 ? permissions : `${permissions} · ${n} ${n === 1 ? 'scope' : 'scopes'}`;
}

/** The row's name: underscores as blanks, the first letter capitalised. */
export const roleTitle = (name: string) => {
  const spaced = name.replace(/_/g, ' ');
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
};

/** Edit and delete are offered only on custom roles of the admin-managed categories. */
export const canEditRole = (role: Pick<Role, 'isSystem' | 'roleCategory'>) => !role.isSystem && !isRestrictedRole(role);

export interface ScopeRow {
  module: string;
  scope: string;
}

export interface RoleEditorState {
  name: string;
  description: string;
  roleCategory: RoleCategory;
  permissionIds: ReadonlySet<string>;
  scopes: ScopeRow[];
  mfaRequired: boolean;
}

export const EMPTY_ROLE: RoleEditorState = { name: '', description: '', roleCategory: 'administrative', permissionIds: new Set(), scopes: [], mfaRequired: false };

export function editorStateOf(role: Role | null): RoleEditorState {
  if (!role) return { ...EMPTY_ROLE, permissionIds: new Set(), scopes: [] };
  return {
    name: role.name,
    description: role.description ?? '',
    roleCategory: role.roleCategory,
    permissionIds: new Set(role.rolePermissions.map((p) => p.permissionId)),
    scopes: role.roleScopes.map((s) => ({ module: s.module, scope: s.scope })),
    mfaRequired: role.mfaRequired === true,
  };
}

/** The write body: trimmed texts, and only the scope rows that name a module. */
export function roleWriteBody(state: RoleEditorState): RoleInput {
  return {
    name: state.name.trim(),
    description: state.description.trim(),
    roleCategory: state.roleCategory,
    permissionIds: [...state.permissionIds],
    scopes: state.scopes.filter((s) => s.module.trim() !== '').map((s): DataScope => ({ module: s.module.trim(), scope: s.scope })),
    mfaRequired: state.mfaRequired,
  };
}

/** The catalogue grouped by module, groups sorted by module, entries in catalogue order. */
export function catalogueGroups(catalogue: readonly Permission[]): Array<{ module: string; title: string; permissions: Array<Permission & { label: string }> }> {
  const modules = [...new Set(catalogue.map((p) => p.module))].sort((a, b) => a.localeCompare(b));
  return modules.map((module) => ({
    module,
    title: module.toUpperCase(),
    permissions: catalogue.filter((p) => p.module === module).map((p) => ({ ...p, label: permissionLabel(p) })),
  }));
}

/** Members whose role grants any permission of the "admin" module. */
export function privilegedMembers<M extends { role: { id: string } }>(members: readonly M[], roles: readonly Role[], catalogue: readonly Permission[]): M[] {
  const adminIds = new Set(catalogue.filter((p) => p.module === 'admin').map((p) => p.id));
  const privileged = new Set(roles.filter((r) => r.rolePermissions.some((p) => adminIds.has(p.permissionId))).map((r) => r.id));
  return members.filter((m) => privileged.has(m.role.id));
}
