import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { toast } from '@zentrova-one/ui';
import { authCalls, organisationCalls as calls } from '../api';
import { getValidAccessToken, hasStoredSession } from '../auth';
import { meContextKeys, meKeys, organisationKeys } from '../query';
import { startupKeys } from './keys';
import { organisationSlug } from './lib/choose_organisation';

const quiet = { suppressErrorToast: true };

export function useAccessTokenQuery() {
  return useQuery({
    queryKey: startupKeys.accessToken(),
    queryFn: getValidAccessToken,
    staleTime: Infinity,
    retry: false,
    meta: quiet,
  });
}

export function useStoredSessionQuery() {
  return useQuery({ queryKey: startupKeys.storedSession(), queryFn: hasStoredSession, staleTime: Infinity, retry: false, meta: quiet });
}

export function useGateOrganisations(enabled: boolean) {
  return useQuery({
    queryKey: organisationKeys.all(),
    queryFn: calls.getOrganisations,
    enabled,
    staleTime: 60_000,
    retry: false,
    meta: quiet,
  });
}

export function useGateMe(enabled: boolean) {
  return useQuery({ queryKey: meKeys.me(), queryFn: authCalls.getMe, enabled, staleTime: 60_000, retry: false });
}

export function useMeContextQuery(organisationId: string) {
  return useQuery({
    queryKey: meContextKeys.forOrganisation(organisationId),
    queryFn: () => calls.getMyContext(organisationId),
    staleTime: 300_000,
    retry: 1,
    meta: quiet,
  });
}

export const ORGANISATION_CREATED = (name: string) => `Organisation "${name}" created`;

/** Errors are shown under the form, so these mutations skip the shared error toast. */
const ownErrors = { suppressErrorToast: true };

export function useCreateOrganisation() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (name: string) => calls.createOrganisation(name, organisationSlug(name)),
    meta: ownErrors,
    onSuccess: async (answer) => {
      toast.success(ORGANISATION_CREATED(answer.organisation.name));
      await client.invalidateQueries({ queryKey: organisationKeys.all() });
    },
  });
}

export function useUpdateOrganisationProfile() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (v: { id: string; profile: calls.CompanyProfile }) => calls.updateOrganisationProfile(v.id, v.profile),
    meta: ownErrors,
    onSuccess: async () => {
      await client.invalidateQueries({ queryKey: organisationKeys.all() });
      await client.invalidateQueries({ queryKey: ['workspaces'] });
    },
  });
}

export function useAcceptInvitation() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: calls.acceptInvitation,
    meta: ownErrors,
    onSuccess: async () => {
      for (const key of ['organisations', 'members', 'invitations', 'users', 'channels']) {
        await client.invalidateQueries({ queryKey: [key] });
      }
    },
  });
}
