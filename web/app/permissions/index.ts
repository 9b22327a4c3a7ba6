export { PermissionProvider, usePermissionContext, type PermissionContextValue } from './permission_context';
export {
  PermissionGate,
  useAiFeatureEnabled,
  useCan,
  useHasPermission,
  useHomeRoleClass,
  useIsRecruiter,
  usePermissions,
  type Permissions,
} from './permission_hooks';
export { hasOrganisationWideCollaboration } from './collaboration_scope';
