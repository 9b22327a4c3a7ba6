import { useCallback } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import { getActiveOrganisation, setActiveOrganisation } from '../auth';
import { useAppStore } from '../navigation';

/**
 * Switches the active organisation: a different id clears the whole query
 * cache, stores the id and resets the per-organisation navigation; the same
 * id does nothing.
 */
export function useSwitchOrganisation(): (id: string) => void {
  const client = useQueryClient();
  return useCallback(
    (id: string) => {
      if (id === getActiveOrganisation()) return;
      client.clear();
      setActiveOrganisation(id);
      useAppStore.getState().setOrganisation(id);
    },
    [client],
  );
}
