import { ADMIN_MANAGED_ROLE_CATEGORIES as MANAGED } from '../../app/api';
import type { Permission, RoleCategory } from '../types';

/** Role categories administrators create, edit and hand out (the client's one list); the others belong to onboarding, recruitment and guest flows. */
export const ADMIN_MANAGED_ROLE_CATEGORIES: readonly RoleCategory[] = MANAGED;

/** The owner role, whatever its case. */
export const isOwnerRoleName = (name: string) => name.toLowerCase() === 'owner';

/** How the directory names a role: the owner role is "super admin". */
export const directoryRoleName = (name: string) => (isOwnerRoleName(name) ? 'super admin' : roleLabel(name));

/** Role names elsewhere: underscores shown as blanks. */
export const roleLabel = (name: string) => name.replace(/_/g, ' ');

/** External and guest roles, and roles whose name mentions a client or an external party. */
export function isExternalRole(role: { name: string; roleCategory: RoleCategory }): boolean {
  return role.roleCategory === 'external' || role.roleCategory === 'guest' || /client|external/i.test(role.name);
}

export const permissionLabel = (permission: Pick<Permission, 'resource' | 'action'>) =>
  permission.resource === '*' ? permission.action : `${permission.resource}.${permission.action}`;
