import { ADMIN_MANAGED_ROLE_CATEGORIES as MANAGED } from '../../app/api';
import { roleLabel } from '../../app/members';
import type { Permission, RoleCategory } from '../types';

export { isExternalRole, roleLabel } from '../../app/members';

/** Role categories administrators create, edit and hand out (the client's one list); the others belong to onboarding, recruitment and guest flows. */
export const ADMIN_MANAGED_ROLE_CATEGORIES: readonly RoleCategory[] = MANAGED;

/** The owner role, whatever its case. */
export const isOwnerRoleName = (name: string) => name.toLowerCase() === 'owner';

/** How the directory names a role: the owner role is "super admin". */
export const directoryRoleName = (name: string) => (isOwnerRoleName(name) ? 'super admin' : roleLabel(name));



export const permissionLabel = (permission: Pick<Permission, 'resource' | 'action'>) =>
  permission.resource === '*' ? permission.action : `${permission.resource}.${permission.action}`;
