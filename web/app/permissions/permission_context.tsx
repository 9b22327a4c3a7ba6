import { createContext, useContext, useMemo, type ReactNode } from 'react';
import type { PermissionUser } from '@zentrova-one/authorization';

export interface PermissionContextValue {
  user: PermissionUser | null;
  isReady: boolean;
}

const PermissionContext = createContext<PermissionContextValue>({ user: null, isReady: false });

/** Provides the member's permission user; the start-up gate mounts it once the member's context has loaded. */
export function PermissionProvider({ user, children }: { user: PermissionUser | null; children: ReactNode }) {
  const value = useMemo(() => ({ user, isReady: true }), [user]);
  return <PermissionContext.Provider value={value}>{children}</PermissionContext.Provider>;
}

/** {user, isReady}; outside a provider {null, false}. */
export function usePermissionContext(): PermissionContextValue {
  return useContext(PermissionContext);
}
