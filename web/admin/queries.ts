import { useMutation, useQuery, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { ApiError } from '../app/api';
import { useActiveOrganisation } from '../app/query';
import * as api from './api';
import { adminKeys, DEFAULT_AUDIT_FILTER, platformKeys } from './keys';
import type { AdminActionFilter, AuditEventFilter, EmailProviderInput, RoleInput } from './types';
import { createWorkspace } from './workspace_creation';

/** Hooks of organisation administration. Each reads the given organisation, else the active one, and waits until one is known. */

const PLATFORM_PAGE = 100;

function useOrg(given?: string | null) {
  const { id } = useActiveOrganisation();
  const org = given ?? id;
  return { org: org ?? 'none', enabled: org !== null && org !== undefined };
}

export const NO_ORGANISATION_TEXT = 'Choose an organisation first.';

/**
 * The organisation a write goes to: the given one, else the active one. `org` names it in query keys
 * ("none" while unknown); `target()` answers it for the request and refuses when none is known, so a
 * write never goes to "/organisations/none/...".
 */
function useWriteOrg(given?: string | null) {
  const { org, enabled } = useOrg(given);
  const target = () => {
    if (!enabled) throw new ApiError(0, NO_ORGANISATION_TEXT);
    return org;
  };
  return { org, target };
}

function useInvalidate() {
  const client = useQueryClient();
  return (...keys: QueryKey[]) => Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey }))).then(() => undefined);
}

export function usePermissionCatalogue(organisationId?: string | null) {
  const { org, enabled } = useOrg(organisationId);
  return useQuery({ queryKey: adminKeys.permissions(org), queryFn: () => api.getPermissions(org), enabled, staleTime: 60_000 });
}

/** `wanted` false keeps it from asking, for members who may not manage users. */
export function useInvitations(organisationId?: string | null, wanted = true) {
  const { org, enabled } = useOrg(organisationId);
  return useQuery({ queryKey: adminKeys.invitations(org), queryFn: () => api.getInvitations(org), enabled: enabled && wanted });
}

/** `wanted` false keeps it from asking, for members who may not read the settings. */
export function useEmailProvider(organisationId?: string | null, wanted = true) {
  const { org, enabled } = useOrg(organisationId);
  return useQuery({ queryKey: adminKeys.emailProvider(org), queryFn: () => api.getEmailProvider(org), enabled: enabled && wanted, staleTime: 60_000 });
}

export function useOrganisationMfaPolicy(organisationId?: string | null) {
  const { org, enabled } = useOrg(organisationId);
  return useQuery({ queryKey: adminKeys.mfaPolicy(org), queryFn: () => api.getOrganisationMfaPolicy(org), enabled });
}

export function useOrganisationAiPolicy(organisationId?: string | null) {
  const { org, enabled } = useOrg(organisationId);
  return useQuery({ queryKey: adminKeys.aiPolicy(org), queryFn: () => api.getOrganisationAiPolicy(org), enabled });
}

/** Refetched every 10 s while shown, as requests move through their states. */
export function usePrivacyRequests(organisationId?: string | null) {
  const { org, enabled } = useOrg(organisationId);
  return useQuery({ queryKey: adminKeys.privacyRequests(org), queryFn: () => api.listPrivacyRequests(org), enabled, refetchInterval: 10_000 });
}

/** `wanted` false keeps it from asking, for members without `admin.audit.view`. */
export function useAuditEvents(filter: AuditEventFilter = DEFAULT_AUDIT_FILTER, organisationId?: string | null, wanted = true) {
  const { org, enabled } = useOrg(organisationId);
  return useQuery({ queryKey: adminKeys.auditEvents(org, filter), queryFn: () => api.getAuditEvents(org, filter), enabled: enabled && wanted, staleTime: 30_000, retry: 1 });
}

export function useOrganisationAuditLogs(filter: AdminActionFilter = DEFAULT_AUDIT_FILTER, organisationId?: string | null) {
  const { org, enabled } = useOrg(organisationId);
  return useQuery({
    queryKey: adminKeys.adminActions(org, filter),
    queryFn: () => api.getOrganisationAuditLogs(org, filter),
    enabled,
    staleTime: 30_000,
    retry: 1,
  });
}

export function usePlatformOverview() {
  const { org, enabled } = useOrg();
  return useQuery({ queryKey: platformKeys.overview(org), queryFn: api.getPlatformOverview, enabled });
}

export function usePlatformOrganisations(search = '') {
  const { org, enabled } = useOrg();
  return useQuery({
    queryKey: platformKeys.organisations(org, search),
    queryFn: () => api.getPlatformOrganisations({ search: search || undefined, take: PLATFORM_PAGE }),
    enabled,
  });
}

export function usePlatformOrganisation(id: string | null | undefined) {
  return useQuery({ queryKey: platformKeys.organisation(id ?? ''), queryFn: () => api.getPlatformOrganisation(id!), enabled: !!id });
}

export function usePlatformOrganisationMembers(id: string | null | undefined) {
  return useQuery({
    queryKey: platformKeys.members(id ?? ''),
    queryFn: () => api.getPlatformOrganisationMembers(id!, { take: PLATFORM_PAGE }),
    enabled: !!id,
  });
}

export function usePlatformOrganisationInvitations(id: string | null | undefined) {
  return useQuery({ queryKey: platformKeys.invitations(id ?? ''), queryFn: () => api.getPlatformOrganisationInvitations(id!), enabled: !!id });
}

/** Writes: each invalidates what it changed. */

export function useUpdateOrganisationProfile() {
  const invalidate = useInvalidate();
  const { target } = useWriteOrg();
  return useMutation({
    mutationFn: (changes: Parameters<typeof api.updateOrganisationProfile>[1]) => api.updateOrganisationProfile(target(), changes),
    onSuccess: () => invalidate(adminKeys.organisations(), adminKeys.allWorkspaces()),
  });
}

export function useCreateWorkspace() {
  const invalidate = useInvalidate();
  return useMutation({
    mutationFn: (input: { organisationId?: string | null; name: string }) => createWorkspace(input.organisationId ?? null, input.name),
    onSuccess: (made) => invalidate(adminKeys.organisations(), adminKeys.workspaces(made.organisationId)),
  });
}

export function useInviteMember() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (input: api.InviteMemberInput) => api.inviteMember(target(), input),
    onSuccess: () => invalidate(adminKeys.members(org), adminKeys.invitations(org)),
  });
}

export function useRemoveMember() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (membershipId: string) => api.removeMember(target(), membershipId),
    onSuccess: () => invalidate(adminKeys.members(org), adminKeys.invitations(org)),
  });
}

export function useUpdateMemberRole() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (input: { membershipId: string; roleId: string }) => api.updateMemberRole(target(), input.membershipId, input.roleId),
    onSuccess: () => invalidate(adminKeys.members(org)),
  });
}

export function useResetMemberMfa() {
  const { target } = useWriteOrg();
  return useMutation({ mutationFn: (userId: string) => api.resetMemberMfa(target(), userId) });
}

export function useChangeMemberEmail() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (input: { userId: string; newEmail: string }) => api.changeMemberEmail(target(), input.userId, input.newEmail),
    onSuccess: () => invalidate(adminKeys.members(org), adminKeys.employees(org), adminKeys.users()),
  });
}

export function useCreateInvitation() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (input: { email: string; roleId: string }) => api.createInvitation(target(), input.email, input.roleId),
    onSuccess: () => invalidate(adminKeys.invitations(org)),
  });
}

export function useResendInvitation() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({ mutationFn: (id: string) => api.resendInvitation(target(), id), onSuccess: () => invalidate(adminKeys.invitations(org)) });
}

export function useRevokeInvitation() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (id: string) => api.revokeInvitation(target(), id),
    onSuccess: () => invalidate(adminKeys.invitations(org), adminKeys.members(org)),
  });
}

export function useCreateRole() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({ mutationFn: (body: RoleInput) => api.createRole(target(), body), onSuccess: () => invalidate(adminKeys.roles(org)) });
}

export function useUpdateRole() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (input: { roleId: string; body: RoleInput }) => api.updateRole(target(), input.roleId, input.body),
    onSuccess: () => invalidate(adminKeys.roles(org)),
  });
}

export function useDeleteRole() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({ mutationFn: (roleId: string) => api.deleteRole(target(), roleId), onSuccess: () => invalidate(adminKeys.roles(org)) });
}

export function useUpdateOrganisationMfaPolicy() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (policy: { required: boolean; enforceInDays?: number }) => api.updateOrganisationMfaPolicy(target(), policy),
    onSuccess: () => invalidate(adminKeys.mfaPolicy(org)),
  });
}

export function useUpdateOrganisationAiPolicy() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (change: Parameters<typeof api.updateOrganisationAiPolicy>[1]) => api.updateOrganisationAiPolicy(target(), change),
    onSuccess: () => invalidate(adminKeys.aiPolicy(org), adminKeys.meContext(org)),
  });
}

export function useRequestPrivacyExport() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (subjectUserId?: string) => api.requestPrivacyExport(target(), subjectUserId),
    onSuccess: () => invalidate(adminKeys.privacyRequests(org)),
  });
}

export function useRequestPrivacyErasure() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (input: { subjectUserId: string; subjectEmail?: string }) => api.requestPrivacyErasure(target(), input.subjectUserId, input.subjectEmail),
    onSuccess: () => invalidate(adminKeys.privacyRequests(org)),
  });
}

export function useDeleteOrganisation() {
  const { target } = useWriteOrg();
  return useMutation({ mutationFn: (confirmName: string) => api.deleteOrganisation(target(), confirmName) });
}

export function useUpdateEmailProvider(organisationId?: string | null) {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg(organisationId);
  return useMutation({
    mutationFn: (input: EmailProviderInput) => api.updateEmailProvider(target(), input),
    onSuccess: () => invalidate(adminKeys.emailProvider(org)),
  });
}

export function useTestEmailProvider() {
  const { target } = useWriteOrg();
  return useMutation({ mutationFn: (to: string) => api.testEmailProvider(target(), to) });
}

export function useCreateClient() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (input: { name: string; email?: string }) => api.createClient(target(), input),
    onSuccess: () => invalidate(adminKeys.clients(org)),
  });
}

export function useUpdateClient() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({
    mutationFn: (input: { clientId: string; name: string; email: string | null }) =>
      api.updateClient(target(), input.clientId, { name: input.name, email: input.email }),
    onSuccess: () => invalidate(adminKeys.clients(org)),
  });
}

export function useDeleteClient() {
  const invalidate = useInvalidate();
  const { org, target } = useWriteOrg();
  return useMutation({ mutationFn: (clientId: string) => api.deleteClient(target(), clientId), onSuccess: () => invalidate(adminKeys.clients(org)) });
}
