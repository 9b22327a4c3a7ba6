import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider, type QueryKey } from '@tanstack/react-query';
import { renderHook, waitFor } from '@testing-library/react';
import { getActiveOrganisation, setActiveOrganisation } from '../app/auth';
import { useAppStore } from '../app/navigation';
import { answer, installFakeClock, installFakeTransport, installMemoryVault, resetFakes } from '../app/testing';
import * as api from './api';
import * as directoryHooks from '../app/members';
import * as adminHooks from './queries';
import { slugifyOrganisationName } from './lib/organisation_slug';
import { createWorkspace } from './workspace_creation';

/** The directory's hooks are the foundation's; the admin screens read them beside their own. */
const hooks = { ...directoryHooks, ...adminHooks };

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
let requests: ReturnType<typeof installFakeTransport>;

function wrapper(client: QueryClient) {
  return ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
}
const newClient = () => new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
const sent = () => requests.map((r) => `${r.method} ${r.url.replace('http://localhost:3000', '')}${r.body ? ` ${r.body}` : ''}`);

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation(ORG);
  requests = installFakeTransport((r) => answer(200, r.url.includes('/organisations') && r.method === 'POST' && r.url.endsWith('/organisations')
    ? { organisation: { id: 'new-org-0000-0000-0000-000000000001', name: 'x' } }
    : r.url.endsWith('/auth/me') ? { id: 'u1', email: 'ann@acme.test', firstName: 'Ann' } : []));
});
afterEach(() => setActiveOrganisation(null));

describe('administration queries read under their keys', () => {
  it.each<[string, () => unknown, QueryKey, string]>([
    ['useWorkspaces', () => hooks.useWorkspaces(), ['workspaces', ORG], `/organisations/${ORG}/workspaces`],
    ['useMembers of a given organisation', () => hooks.useMembers('0b0e0000-0000-4000-8000-0000b03ea115'), ['members', '0b0e0000-0000-4000-8000-0000b03ea115'], '/organisations/0b0e0000-0000-4000-8000-0000b03ea115/members'],
    ['useRoles', () => hooks.useRoles(), ['roles', ORG], `/organisations/${ORG}/roles`],
    ['usePermissionCatalogue', () => hooks.usePermissionCatalogue(), ['permissions', ORG], `/organisations/${ORG}/permissions`],
    ['useInvitations', () => hooks.useInvitations(), ['invitations', ORG], `/organisations/${ORG}/invitations`],
    ['useClients', () => hooks.useClients(), ['clients', ORG], `/organisations/${ORG}/clients`],
    ['useEmailProvider', () => hooks.useEmailProvider(), ['email-provider', ORG], `/organisations/${ORG}/email-provider`],
    ['useOrganisationMfaPolicy', () => hooks.useOrganisationMfaPolicy(), ['mfa-policy', ORG], `/organisations/${ORG}/mfa-policy`],
    ['useOrganisationAiPolicy', () => hooks.useOrganisationAiPolicy(), ['ai-policy', ORG], `/organisations/${ORG}/ai-policy`],
    ['usePrivacyRequests', () => hooks.usePrivacyRequests(), ['privacy-requests', ORG], `/organisations/${ORG}/privacy/requests`],
    ['useAuditEvents', () => hooks.useAuditEvents(), ['audit-events', ORG, { take: 50 }], '/audit/events?take=50'],
    ['useOrganisationAuditLogs', () => hooks.useOrganisationAuditLogs(), ['org-audit-logs', ORG, { take: 50 }], `/organisations/${ORG}/audit-logs?take=50`],
    ['usePlatformOverview', () => hooks.usePlatformOverview(), ['platform', 'overview', ORG], '/platform/overview'],
    ['usePlatformOrganisations', () => hooks.usePlatformOrganisations(), ['platform', 'organisations', ORG, ''], '/platform/organisations?take=100'],
    ['usePlatformOrganisation', () => hooks.usePlatformOrganisation('p1'), ['platform', 'organisation', 'p1'], '/platform/organisations/p1'],
    ['usePlatformOrganisationMembers', () => hooks.usePlatformOrganisationMembers('p1'), ['platform', 'organisation-members', 'p1'], '/platform/organisations/p1/members?take=100'],
    ['usePlatformOrganisationInvitations', () => hooks.usePlatformOrganisationInvitations('p1'), ['platform', 'organisation-invitations', 'p1'], '/platform/organisations/p1/invitations'],
  ])('%s', async (_name, hook, key, url) => {
    const client = newClient();
    const { result } = renderHook(hook as () => { isSuccess: boolean }, { wrapper: wrapper(client) });
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(client.getQueryCache().findAll({ queryKey: key, exact: true })).toHaveLength(1);
    expect(sent()).toEqual([`GET ${url}`]);
  });

  it('reads the audit events of a given organisation under its own key and header', async () => {
    const OTHER = '0b0e0000-0000-4000-8000-0000b03ea115';
    const client = newClient();
    const { result } = renderHook(() => hooks.useAuditEvents(undefined, OTHER), { wrapper: wrapper(client) });
    await waitFor(() => expect(result.current.isSuccess).toBe(true));
    expect(client.getQueryCache().findAll({ queryKey: ['audit-events', OTHER, { take: 50 }], exact: true })).toHaveLength(1);
    expect(requests.map((r) => r.headers['x-organisation-id'])).toEqual([OTHER]);
  });

  it('waits while no organisation is known', () => {
    setActiveOrganisation(null);
    const { result } = renderHook(() => hooks.useMembers(), { wrapper: wrapper(newClient()) });
    expect(result.current.fetchStatus).toBe('idle');
    expect(requests).toHaveLength(0);
  });
});

describe('administration writes invalidate what they change', () => {
  it.each<[string, () => { mutateAsync(input?: never): Promise<unknown> }, unknown, QueryKey[]]>([
    ['inviting a member', () => hooks.useInviteMember() as never, { email: 'a@b.test', roleId: 'r1' }, [['members', ORG], ['invitations', ORG]]],
    ['changing a role of a member', () => hooks.useUpdateMemberRole() as never, { membershipId: 'm1', roleId: 'r1' }, [['members', ORG]]],
    ['revoking an invitation', () => hooks.useRevokeInvitation() as never, 'i1', [['invitations', ORG], ['members', ORG]]],
    ['changing the AI policy', () => hooks.useUpdateOrganisationAiPolicy() as never, { smartReplies: false }, [['ai-policy', ORG], ['me-context', ORG]]],
    ['changing a member e-mail', () => hooks.useChangeMemberEmail() as never, { userId: 'u1', newEmail: 'n@b.test' }, [['members', ORG], ['hrms', 'employees', ORG], ['users']]],
    ['creating a client', () => hooks.useCreateClient() as never, { name: 'Initech' }, [['clients', ORG]]],
    ['changing the company profile', () => hooks.useUpdateOrganisationProfile() as never, { timezone: 'UTC' }, [['organisations'], ['workspaces', ORG]]],
  ])('%s', async (_name, hook, input, keys) => {
    const client = newClient();
    for (const key of keys) client.setQueryData(key, []);
    client.setQueryData(['roles', ORG], []);
    const { result } = renderHook(hook, { wrapper: wrapper(client) });
    await result.current.mutateAsync(input as never);
    for (const key of keys) expect(client.getQueryState(key)?.isInvalidated, JSON.stringify(key)).toBe(true);
    expect(client.getQueryState(['roles', ORG])!.isInvalidated).toBe(false);
  });
});

describe('administration writes with no organisation known', () => {
  it.each<[string, () => { mutateAsync(input?: never): Promise<unknown> }, unknown]>([
    ['inviting a member', () => hooks.useInviteMember() as never, { email: 'a@b.test', roleId: 'r1' }],
    ['deleting a role', () => hooks.useDeleteRole() as never, 'r1'],
    ["resetting a member's two-factor sign-in", () => hooks.useResetMemberMfa() as never, 'u1'],
    ['changing the company profile', () => hooks.useUpdateOrganisationProfile() as never, { timezone: 'UTC' }],
  ])('%s is refused with a clear error and sends nothing', async (_name, hook, input) => {
    setActiveOrganisation(null);
    const { result } = renderHook(hook, { wrapper: wrapper(newClient()) });
    await expect(result.current.mutateAsync(input as never)).rejects.toThrow(hooks.NO_ORGANISATION_TEXT);
    expect(requests).toHaveLength(0);
  });
});

describe('request bodies', () => {
  it.each<[string, () => Promise<unknown>, string]>([
    ['an MFA policy that is not required leaves the grace period out', () => api.updateOrganisationMfaPolicy(ORG, { required: false, enforceInDays: 14 }),
      `PATCH /organisations/${ORG}/mfa-policy {"required":false}`],
    ['a required MFA policy sends the grace period', () => api.updateOrganisationMfaPolicy(ORG, { required: true, enforceInDays: 14 }),
      `PATCH /organisations/${ORG}/mfa-policy {"required":true,"enforceInDays":14}`],
    ['an audit filter sends only entries that are set', () => api.getAuditEvents(ORG, { take: 50, skip: 0, module: '', to: null, actorId: 'u 1' }),
      'GET /audit/events?take=50&skip=0&actorId=u+1'],
    ['an e-mail provider write without a password keeps the stored one', () => api.updateEmailProvider(ORG, { host: 'smtp.acme.test', port: 587, secure: false, from: '"Acme" <no-reply@acme.test>', enabled: true, pass: '' }),
      `PATCH /organisations/${ORG}/email-provider {"host":"smtp.acme.test","port":587,"secure":false,"from":"\\"Acme\\" <no-reply@acme.test>","enabled":true}`],
    ['an export for oneself sends an empty body', () => api.requestPrivacyExport(ORG), `POST /organisations/${ORG}/privacy/export {}`],
  ])('%s', async (_name, call, want) => {
    await call();
    expect(sent()).toEqual([want]);
  });
});

describe('organisation names', () => {
  it('slugifies a name with blanks, an ampersand and hyphens', () => {
    expect(slugifyOrganisationName('  Acme & Sons -- Ltd ')).toBe('acme-sons-ltd');
  });

  it("creating a workspace with no organisation first creates one named after the user, and makes it active", async () => {
    setActiveOrganisation(null);
    const made = await createWorkspace(null, 'Design');
    expect(made.organisationCreated).toBe(true);
    const [me, createOrg, createWorkspaceCall] = sent();
    expect(me).toBe('GET /auth/me');
    expect(createOrg).toMatch(/^POST \/organisations \{"name":"Ann's Organisation","slug":"anns-organisation-[0-9a-z]{8}"\}$/);
    expect(createWorkspaceCall).toBe('POST /organisations/new-org-0000-0000-0000-000000000001/workspaces {"name":"Design"}');
    expect(made.organisationId).toBe('new-org-0000-0000-0000-000000000001');
    expect(getActiveOrganisation()).toBe('new-org-0000-0000-0000-000000000001');
    expect(useAppStore.getState().organisationId).toBe('new-org-0000-0000-0000-000000000001');
  });
});

describe('one definition for the whole client', () => {
  it('administration uses the client\'s organisation calls, slug rule and managed role categories, with no second api namespace', async () => {
    const admin = await import('./index');
    const organisationCalls = await import('../app/api');
    const { organisationSlug } = await import('../app/lib');
    const { ADMIN_MANAGED_ROLE_CATEGORIES } = await import('../app/api');
    expect('adminApi' in admin).toBe(false);
    expect([admin.createOrganisation, api.updateOrganisationProfile]).toEqual([organisationCalls.createOrganisation, organisationCalls.updateOrganisationProfile]);
    expect(admin.slugifyOrganisationName).toBe(organisationSlug);
    expect(admin.ADMIN_MANAGED_ROLE_CATEGORIES).toBe(ADMIN_MANAGED_ROLE_CATEGORIES);
  });
});
