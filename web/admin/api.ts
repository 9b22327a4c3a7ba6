import { apiRequest, path, withQuery } from '../app/api';
import type {
  AdminActionFilter,
  AdminActionLogEntry,
  AiPolicy,
  AuditEvent,
  AuditEventFilter,
  AuditFilterValue,
  Client,
  EmailProviderInput,
  EmailProviderSettings,
  Invitation,
  Member,
  MfaPolicy,
  Permission,
  PlatformInvitation,
  PlatformMember,
  PlatformOrganisation,
  PlatformOrganisationSummary,
  PlatformOverview,
  PrivacyRequest,
  Role,
  RoleInput,
  Workspace,
} from './types';

/** REST calls of organisation administration: members, roles, workspaces, clients, policies, privacy, e-mail, audit, platform. */

export { createOrganisation, updateOrganisationProfile } from '../app/api';
export { getClients, getMembers, getRoles, getWorkspaces } from '../app/members';

export const createWorkspaceIn = (org: string, name: string) =>
  apiRequest<Workspace>(path`/organisations/${org}/workspaces`, { method: 'POST', body: { name } });



export interface InviteMemberInput {
  email: string;
  roleId: string;
  firstName?: string;
  lastName?: string;
}
/** Creates the account and e-mails a login with a temporary password. */
export const inviteMember = (org: string, input: InviteMemberInput) =>
  apiRequest<unknown>(path`/organisations/${org}/members/invite`, { method: 'POST', body: input });
export const updateMemberRole = (org: string, membershipId: string, roleId: string) =>
  apiRequest<Member>(path`/organisations/${org}/members/${membershipId}/role`, { method: 'PATCH', body: { roleId } });
export const removeMember = (org: string, membershipId: string) =>
  apiRequest<void>(path`/organisations/${org}/members/${membershipId}`, { method: 'DELETE' });
export const resetMemberMfa = (org: string, userId: string) =>
  apiRequest<void>(path`/organisations/${org}/members/${userId}/mfa/reset`, { method: 'POST' });
export const changeMemberEmail = (org: string, userId: string, newEmail: string) =>
  apiRequest<void>(path`/organisations/${org}/members/${userId}/email`, { method: 'POST', body: { newEmail } });

export const getInvitations = (org: string) => apiRequest<Invitation[]>(path`/organisations/${org}/invitations`);
export const createInvitation = (org: string, email: string, roleId: string) =>
  apiRequest<Invitation>(path`/organisations/${org}/invitations`, { method: 'POST', body: { email, roleId } });
export const resendInvitation = (org: string, id: string) =>
  apiRequest<Invitation>(path`/organisations/${org}/invitations/${id}/resend`, { method: 'POST' });
export const revokeInvitation = (org: string, id: string) =>
  apiRequest<void>(path`/organisations/${org}/invitations/${id}`, { method: 'DELETE' });

export const createRole = (org: string, body: RoleInput) => apiRequest<Role>(path`/organisations/${org}/roles`, { method: 'POST', body });
export const updateRole = (org: string, roleId: string, body: RoleInput) =>
  apiRequest<Role>(path`/organisations/${org}/roles/${roleId}`, { method: 'PATCH', body });
export const deleteRole = (org: string, roleId: string) => apiRequest<void>(path`/organisations/${org}/roles/${roleId}`, { method: 'DELETE' });
export const getPermissions = (org: string) => apiRequest<Permission[]>(path`/organisations/${org}/permissions`);

export const getOrganisationAiPolicy = (org: string) => apiRequest<AiPolicy>(path`/organisations/${org}/ai-policy`);
/** One changed switch per save. */
export const updateOrganisationAiPolicy = (org: string, change: Partial<Record<keyof AiPolicy, boolean>>) =>
  apiRequest<AiPolicy>(path`/organisations/${org}/ai-policy`, { method: 'PATCH', body: change });

export const getOrganisationMfaPolicy = (org: string) => apiRequest<MfaPolicy>(path`/organisations/${org}/mfa-policy`);
/** `enforceInDays` is sent only when two-factor authentication is required. */
export const updateOrganisationMfaPolicy = (org: string, policy: { required: boolean; enforceInDays?: number }) =>
  apiRequest<MfaPolicy>(path`/organisations/${org}/mfa-policy`, {
    method: 'PATCH',
    body: policy.required ? { required: true, enforceInDays: policy.enforceInDays ?? 0 } : { required: false },
  });

/** Without a subject, the caller's own data. */
export const requestPrivacyExport = (org: string, subjectUserId?: string) =>
  apiRequest<PrivacyRequest>(path`/organisations/${org}/privacy/export`, { method: 'POST', body: subjectUserId ? { subjectUserId } : {} });
export const requestPrivacyErasure = (org: string, subjectUserId: string, subjectEmail?: string) =>
  apiRequest<PrivacyRequest>(path`/organisations/${org}/privacy/erase`, {
    method: 'POST',
    body: subjectEmail ? { subjectUserId, subjectEmail } : { subjectUserId },
  });
export const listPrivacyRequests = (org: string) => apiRequest<PrivacyRequest[]>(path`/organisations/${org}/privacy/requests`);

/** `confirmName` is the organisation's name as the administrator typed it. */
export const deleteOrganisation = (org: string, confirmName: string) =>
  apiRequest<void>(path`/organisations/${org}`, { method: 'DELETE', body: { confirmName } });

export async function getEmailProvider(org: string): Promise<EmailProviderSettings | null> {
  return (await apiRequest<EmailProviderSettings | null | undefined>(path`/organisations/${org}/email-provider`)) ?? null;
}
export function updateEmailProvider(org: string, input: EmailProviderInput) {
  const body: Record<string, unknown> = { host: input.host, port: input.port, secure: input.secure, from: input.from, enabled: input.enabled };
  if (input.user !== undefined) body.user = input.user;
  if (input.pass) body.pass = input.pass;
  return apiRequest<EmailProviderSettings>(path`/organisations/${org}/email-provider`, { method: 'PATCH', body });
}
export const testEmailProvider = (org: string, to: string) =>
  apiRequest<unknown>(path`/organisations/${org}/email-provider/test`, { method: 'POST', body: { to } });

export const createClient = (org: string, input: { name: string; email?: string }) =>
  apiRequest<Client>(path`/organisations/${org}/clients`, { method: 'POST', body: input.email ? input : { name: input.name } });
/** `email` null clears it. */
export const updateClient = (org: string, clientId: string, input: { name: string; email: string | null }) =>
  apiRequest<Client>(path`/organisations/${org}/clients/${clientId}`, { method: 'PATCH', body: input });
export const deleteClient = (org: string, clientId: string) =>
  apiRequest<void>(path`/organisations/${org}/clients/${clientId}`, { method: 'DELETE' });

/** Every filter entry that is neither null nor empty, as text. */
export function filterQuery(filter: object): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [key, value] of Object.entries(filter) as Array<[string, AuditFilterValue]>) {
    if (value === null || value === undefined || value === '') continue;
    out[key] = String(value);
  }
  return out;
}

/** The audit trail of `org`, which the request names in its organisation header. */
export const getAuditEvents = (org: string, filter: AuditEventFilter) =>
  apiRequest<{ items: AuditEvent[]; total?: number } | AuditEvent[]>(withQuery('/audit/events', filterQuery(filter)), { org });
export const getOrganisationAuditLogs = (org: string, filter: AdminActionFilter) =>
  apiRequest<{ items: AdminActionLogEntry[]; total?: number } | AdminActionLogEntry[]>(
    withQuery(path`/organisations/${org}/audit-logs`, filterQuery(filter)),
  );

export const getPlatformOverview = () => apiRequest<PlatformOverview>('/platform/overview');
export const getPlatformOrganisations = (query: { search?: string; take?: number; skip?: number } = {}) =>
  apiRequest<{ organisations: PlatformOrganisationSummary[]; total: number }>(withQuery('/platform/organisations', filterQuery(query)));
export const getPlatformOrganisation = (id: string) => apiRequest<PlatformOrganisation>(path`/platform/organisations/${id}`);
export const getPlatformOrganisationMembers = (id: string, query: { take?: number; skip?: number } = {}) =>
  apiRequest<{ members: PlatformMember[]; total: number }>(withQuery(path`/platform/organisations/${id}/members`, filterQuery(query)));
export const getPlatformOrganisationInvitations = (id: string) =>
  apiRequest<{ invitations: PlatformInvitation[] }>(path`/platform/organisations/${id}/invitations`);
