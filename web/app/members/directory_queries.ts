import { useQuery } from '@tanstack/react-query';
import { useActiveOrganisation } from '../query';
import { getClients, getMembers, getRoles, getWorkspaces } from './directory_api';
import { directoryKeys } from './directory_keys';

/** The directory hooks. Each reads the given organisation, else the active one, and waits until one is known. */

export function useDirectoryOrganisation(given?: string | null) {
  const { id } = useActiveOrganisation();
  const org = given ?? id;
  return { org: org ?? 'none', enabled: org !== null && org !== undefined };
}

export function useWorkspaces(organisationId?: string | null) {
  const { org, enabled } = useDirectoryOrganisation(organisationId);
  return useQuery({ queryKey: directoryKeys.workspaces(org), queryFn: () => getWorkspaces(org), enabled, staleTime: 60_000, retry: 2 });
}

export function useMembers(organisationId?: string | null) {
  const { org, enabled } = useDirectoryOrganisation(organisationId);
  return useQuery({ queryKey: directoryKeys.members(org), queryFn: () => getMembers(org), enabled, staleTime: 60_000 });
}

export function useRoles(organisationId?: string | null) {
  const { org, enabled } = useDirectoryOrganisation(organisationId);
  return useQuery({ queryKey: directoryKeys.roles(org), queryFn: () => getRoles(org), enabled });
}

export function useClients(organisationId?: string | null) {
  const { org, enabled } = useDirectoryOrganisation(organisationId);
  return useQuery({ queryKey: directoryKeys.clients(org), queryFn: () => getClients(org), enabled });
}
