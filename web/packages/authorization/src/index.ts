export type {
  AiPolicy,
  DataScope,
  MeContext,
  PermissionString,
  PermissionUser,
  RoleCategory,
  ScopeContext,
  ScopeKind,
} from './types';
export { ALL_PERMISSIONS, PERMISSION_MODULES, PermissionCatalogue, type PermissionModule } from './catalogue';
export { can, canAny, hasPermission, hasPermissionPrefix, matchPermission, scopesFor } from './checks';
export { homeRoleClass, isRecruiter, toPermissionUser, type HomeRoleClass } from './role_class';
