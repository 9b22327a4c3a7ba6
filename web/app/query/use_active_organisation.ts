import { useSyncExternalStore } from 'react';
import { getActiveOrganisation, setActiveOrganisation, subscribeActiveOrganisation } from '../auth';

/** The active organisation and its setter; re-renders when it changes. */
export function useActiveOrganisation(): { id: string | null; set: (id: string | null) => void } {
  const id = useSyncExternalStore(subscribeActiveOrganisation, getActiveOrganisation, getActiveOrganisation);
  return { id, set: setActiveOrganisation };
}

/** The organisation part of query keys: the active id, or "none". */
export function useActiveOrganisationKey(): string {
  return useActiveOrganisation().id ?? 'none';
}
