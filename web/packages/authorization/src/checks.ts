import type { DataScope, PermissionString, PermissionUser, ScopeContext } from './types';

/**
 * Whether a held pattern covers a required permission: "*" covers all; a "*"
 * segment covers any one segment; a last "*" segment also covers deeper names.
 */
export function matchPermission(pattern: string, permission: string): boolean {
  if (pattern === '*' || pattern === permission) return true;
  const held = pattern.split('.');
  const wanted = permission.split('.');
  if (held.length > wanted.length) return false;
  if (held.length < wanted.length && held[held.length - 1] !== '*') return false;
  return held.every((segment, i) => segment === '*' || segment === wanted[i]);
}

/** True when the user holds "*" or any pattern that covers the permission. */
export function hasPermission(user: Pick<PermissionUser, 'permissions'> | null | undefined, permission: string): boolean {
  return !!user && user.permissions.some((pattern) => matchPermission(pattern, permission));
}

/** The user's data scopes that apply to a module (its own and those for "*"). */
export function scopesFor(user: Pick<PermissionUser, 'dataScopes'> | null | undefined, module: string): DataScope[] {
  return user ? user.dataScopes.filter((scope) => scope.module === module || scope.module === '*') : [];
}

const shares = (a: readonly string[] | undefined, b: readonly string[] | undefined) =>
  !!a && !!b && a.some((id) => b.includes(id));

function scopeFits(scope: DataScope, userId: string, context: ScopeContext): boolean {
  switch (scope.scope) {
    case 'organisation':
      return true;
    case 'own':
    case 'assigned':
      return context.actorIds?.includes(userId) ?? false;
    case 'team':
      return shares(context.teamMemberIds, context.actorIds);
    case 'department':
      if (scope.scopeValue != null && scope.scopeValue === context.resourceDepartmentId) return true;
      return shares(context.departmentMemberIds, context.actorIds);
    default:
      return false;
  }
}

/**
 * The full check: super administrators may do everything; a record of another
 * organisation is refused; the permission must be held (a data scope never
 * grants one); then, for one record, one of the module's scopes must fit it.
 */
export function can(user: PermissionUser | null | undefined, permission: PermissionString, context?: ScopeContext): boolean {
  if (!user) return false;
  if (user.isSuperAdmin) return true;
  if (context?.resourceOrganisationId && context.resourceOrganisationId !== user.organisationId) return false;
  if (!hasPermission(user, permission)) return false;
  if (!context || user.dataScopes.length === 0) return true;
  const scopes = scopesFor(user, permission.split('.')[0]!);
  return scopes.length === 0 || scopes.some((scope) => scopeFits(scope, user.id, context));
}

/** True when `can` holds for any of the permissions (without a record). */
export function canAny(user: PermissionUser | null | undefined, permissions: readonly PermissionString[]): boolean {
  return permissions.some((permission) => can(user, permission));
}

/**
 * True when any held permission begins with the prefix, or a wildcard is held
 * that covers it ("hrms.*" or "*" for "hrms.").
 */
export function hasPermissionPrefix(user: Pick<PermissionUser, 'permissions'> | null | undefined, prefix: string): boolean {
  if (!user) return false;
  if (user.permissions.some((held) => held.startsWith(prefix))) return true;
  const segments = prefix.replace(/\.$/, '').split('.').filter(Boolean);
  for (let k = segments.length; k >= 1; k--) {
    if (user.permissions.includes(`${segments.slice(0, k).join('.')}.*`)) return true;
  }
  return user.permissions.includes('*');
}
