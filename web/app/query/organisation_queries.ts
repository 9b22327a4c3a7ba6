import { useQuery } from '@tanstack/react-query';
import { organisationCalls as calls } from '../api';
import { useActiveOrganisation } from './use_active_organisation';
import { meContextKeys, organisationKeys } from './query_keys';

export function useOrganisations() {
  return useQuery({ queryKey: organisationKeys.all(), queryFn: calls.getOrganisations, staleTime: 60_000, retry: 2 });
}

/** The member's context in the active organisation: role, permissions, data scopes and AI policy. */
export function useMyContext() {
  const { id } = useActiveOrganisation();
  return useQuery({
    queryKey: meContextKeys.forOrganisation(id ?? 'none'),
    queryFn: () => calls.getMyContext(id!),
    enabled: id !== null,
    staleTime: 60_000,
    retry: 1,
  });
}
