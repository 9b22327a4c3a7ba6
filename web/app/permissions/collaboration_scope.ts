import type { PermissionUser } from '@zentrova-one/authorization';

/** Whether the member sees the projects of the whole organisation (no own project list then). */
export function hasOrganisationWideCollaboration(user: PermissionUser | null): boolean {
  if (!user) return false;
  return (
    user.isSuperAdmin ||
    user.permissions.includes('*') ||
    user.dataScopes.some((s) => s.module === 'collaboration' && s.scope === 'organisation')
  );
}
