import { useMemo, type ReactNode } from 'react';
import {
  can,
  canAny,
  hasPermission,
  hasPermissionPrefix,
  homeRoleClass,
  isRecruiter,
  scopesFor,
  type DataScope,
  type HomeRoleClass,
  type PermissionUser,
  type ScopeContext,
} from '@zentrova-one/authorization';
import { useMyContext } from '../query';
import { usePermissionContext } from './permission_context';

export function useHasPermission(permission: string): boolean {
  const { user } = usePermissionContext();
  return hasPermission(user, permission);
}

export function useCan(permission: string, scopeContext?: ScopeContext): boolean {
  const { user } = usePermissionContext();
  return can(user, permission, scopeContext);
}

export interface Permissions {
  user: PermissionUser | null;
  isReady: boolean;
  can(permission: string, scopeContext?: ScopeContext): boolean;
  canAny(permissions: readonly string[]): boolean;
  hasPermissionPrefix(prefix: string): boolean;
  scopesFor(module: string): DataScope[];
}

/** The member's checks in one object; every answer is false (or empty) until the context has loaded. */
export function usePermissions(): Permissions {
  const { user, isReady } = usePermissionContext();
  return useMemo(
    () => ({
      user,
      isReady,
      can: (permission, scopeContext) => can(user, permission, scopeContext),
      canAny: (permissions) => canAny(user, permissions),
      hasPermissionPrefix: (prefix) => hasPermissionPrefix(user, prefix),
      scopesFor: (module) => scopesFor(user, module),
    }),
    [user, isReady],
  );
}

/** Shows its children only when the member may do the thing. */
export function PermissionGate(props: {
  permission: string;
  scopeContext?: ScopeContext;
  fallback?: ReactNode;
  children?: ReactNode;
}) {
  const allowed = useCan(props.permission, props.scopeContext);
  return <>{allowed ? props.children : (props.fallback ?? null)}</>;
}

/**
 * Whether an AI feature may be offered: yes while no AI policy is known; else
 * only when AI is on, outside processing is allowed and the feature's own
 * flag is not off.
 */
export function useAiFeatureEnabled(feature: string): boolean {
  const policy = useMyContext().data?.aiPolicy;
  if (!policy) return true;
  return policy.aiEnabled !== false && policy.externalProcessingAllowed !== false && policy[feature] !== false;
}

export function useHomeRoleClass(): HomeRoleClass {
  return homeRoleClass(usePermissionContext().user);
}

export function useIsRecruiter(): boolean {
  return isRecruiter(usePermissionContext().user);
}
