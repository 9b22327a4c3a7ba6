/**
 * Stand-in for the realtime connection until it lands: renders its children.
 * The real provider opens one connection per organisation.
 */
import type { ReactNode } from 'react';

export function RealtimeProvider({ children }: { organisationId: string; children: ReactNode }): ReactNode {
  return children;
}
