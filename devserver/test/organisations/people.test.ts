import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const base = `/organisations/${ACME}`;
const store = () => server.app.store;
const membershipOf = (email: string, org = ACME) => store().memberships.find((m) => m.organisationId === org && m.userId === store().users.byEmail(email)!.id)!;
const as = async (person: Person) => {
  const { accessToken } = await sessionFor(server, person);
  return (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { token: accessToken, org: ACME, ...options });
};
const role = (over: Record<string, unknown> = {}) => ({
  name: 'content_editor', description: ' Edits content ', roleCategory: 'administrative', permissionIds: ['admin.user.manage', 'hrms.access'], scopes: [], mfaRequired: false, ...over,
});

describe('roles as records', () => {
  it('lists the system roles with their catalogue permissions, and a custom role once made', async () => {
    const admin = await as('admin');
    const made = await admin(`${base}/roles`, { body: role({ scopes: [{ module: ' hrms ', scope: 'team' }], mfaRequired: true }) });
    expect(made).toMatchObject({ status: 201, body: {
      name: 'content_editor', description: 'Edits content', roleCategory: 'administrative', isSystem: false, isDefault: false, mfaRequired: true,
      rolePermissions: [{ permissionId: 'admin.user.manage' }, { permissionId: 'hrms.access' }], roleScopes: [{ module: 'hrms', scope: 'team' }],
    } });
    const roles = (await admin(`${base}/roles`)).body as Array<{ id: string; name: string; isSystem: boolean; isDefault: boolean; rolePermissions: unknown[] }>;
    const member = roles.find((r) => r.id === 'role-member')!;
    expect(member).toMatchObject({ isSystem: true, isDefault: true });
    expect(member.rolePermissions).toContainEqual({ permissionId: 'hrms.leave.apply' });
    expect(roles.map((r) => r.name)).toContain('content_editor');
    const catalogue = (await admin(`${base}/permissions`)).body;
    expect(catalogue).toContainEqual({ id: 'hrms.access', module: 'hrms', resource: '*', action: 'access' });
    expect(catalogue).toContainEqual({ id: 'admin.user.manage', module: 'admin', resource: 'user', action: 'manage' });
  });

  it('gives a member a custom role: their context and their rights follow it', async () => {
    const admin = await as('admin');
    const made = await admin(`${base}/roles`, { body: role({ name: 'people_admin', permissionIds: ['admin.role.manage'] }) });
    const mike = membershipOf('mike.member@acme.test');
    const member = await as('member');
    expect((await member(`${base}/permissions`)).status).toBe(403);
    const changed = await admin(`${base}/members/${mike.id}/role`, { method: 'PATCH', body: { roleId: made.body.id } });
    expect(changed.body.role).toEqual({ id: made.body.id, name: 'people_admin', roleCategory: 'administrative' });
    const context = (await member(`${base}/me/context`)).body;
    expect(context).toMatchObject({ roleId: made.body.id, roleName: 'people_admin', permissions: ['admin.role.manage'] });
    expect((await member(`${base}/permissions`)).status).toBe(200);
    // A role held by a member is not deleted from under them.
    expect((await admin(`${base}/roles/${made.body.id}`, { method: 'DELETE' })).status).toBe(409);
  });

  it.each([
    ['a name already taken, in another case', role({ name: 'ORG_ADMIN' }), 409],
    ['a restricted category', role({ roleCategory: 'member' }), 400],
    ['a permission outside the catalogue', role({ permissionIds: ['admin.*'] }), 400],
    ['a scope row without a module', role({ scopes: [{ module: '  ', scope: 'own' }] }), 400],
    ['an unknown scope', role({ scopes: [{ module: 'hrms', scope: 'everyone' }] }), 400],
    ['no name', role({ name: '  ' }), 400],
  ])('refuses a role with %s and keeps none', async (_case, body, status) => {
    const admin = await as('admin');
    const before = store().roles.count();
    const answer = await admin(`${base}/roles`, { body });
    expect(answer.status).toBe(status);
    expect(answer.body.message).toEqual(expect.any(String));
    expect(store().roles.count()).toBe(before);
  });

  it.each([
    ['edits', 'PATCH', role()],
    ['deletes', 'DELETE', undefined],
  ])('never %s a system role', async (_case, method, body) => {
    const owner = await as('owner');
    const answer = await owner(`${base}/roles/role-administrative`, { method, body });
    expect(answer).toMatchObject({ status: 403, body: { code: 'SYSTEM_ROLE' } });
  });

  it("answers 404 for another organisation's custom role", async () => {
    const theirs = store().roles.insert({ organisationId: BOREALIS, name: 'theirs', description: null, roleCategory: 'managerial', mfaRequired: false, permissionIds: [], scopes: [], createdAt: '' });
    const admin = await as('admin');
    expect((await admin(`${base}/roles/${theirs.id}`, { method: 'PATCH', body: role() })).status).toBe(404);
    expect((await admin(`${base}/members/${membershipOf('mike.member@acme.test').id}/role`, { method: 'PATCH', body: { roleId: theirs.id } })).status).toBe(400);
  });
});

describe('member writes', () => {
  it.each([
    ["changes the owner's role", 'owner', () => `${base}/members/${membershipOf('olivia.owner@acme.test').id}/role`, 'PATCH', { roleId: 'role-managerial' }, 'OWNER_PROTECTED'],
    ['removes the owner', 'admin', () => `${base}/members/${membershipOf('olivia.owner@acme.test').id}`, 'DELETE', undefined, 'OWNER_PROTECTED'],
    ['removes themself', 'admin', () => `${base}/members/${membershipOf('adam.admin@acme.test').id}`, 'DELETE', undefined, 'SELF_REMOVAL'],
    ['hands out the owner role', 'owner', () => `${base}/members/${membershipOf('mike.member@acme.test').id}/role`, 'PATCH', { roleId: 'role-owner' }, 'ROLE_NOT_ASSIGNABLE'],
    ['hands out a guest role', 'owner', () => `${base}/members/${membershipOf('mike.member@acme.test').id}/role`, 'PATCH', { roleId: 'role-guest' }, 'ROLE_NOT_ASSIGNABLE'],
  ] as const)('refuses an administrator who %s', async (_case, person, path, method, body, code) => {
    const call_ = await as(person);
    const before = store().memberships.count();
    const answer = await call_(path(), { method, body });
    expect(answer).toMatchObject({ status: 403, body: { code } });
    expect(store().memberships.count()).toBe(before);
    expect(membershipOf('olivia.owner@acme.test').isOwner).toBe(true);
  });

  it("keeps a member's current restricted role when it is sent back unchanged", async () => {
    const owner = await as('owner');
    const gary = membershipOf('gary.guest@acme.test');
    expect((await owner(`${base}/members/${gary.id}/role`, { method: 'PATCH', body: { roleId: 'role-guest' } })).status).toBe(200);
  });

  it('removes a member, who then cannot reach the organisation', async () => {
    const owner = await as('owner');
    expect((await owner(`${base}/members/${membershipOf('mike.member@acme.test').id}`, { method: 'DELETE' })).status).toBe(204);
    const mike = await as('member');
    expect((await mike(`${base}/members`)).status).toBe(403);
  });
});

describe('inviting a member by account', () => {
  it('creates the account with a mailed temporary password that must be changed at first sign-in', async () => {
    const { hrmsTestState } = await import('../../src/hrms/records.ts');
    const admin = await as('admin');
    const made = await admin(`${base}/members/invite`, { body: { email: ' Nina.New@Example.test ', roleId: 'role-managerial', firstName: 'Nina', lastName: 'New' } });
    expect(made).toMatchObject({ status: 201, body: { role: { id: 'role-managerial', roleCategory: 'managerial' } } });
    const mail = hrmsTestState.outbox.find((m) => m.to === 'nina.new@example.test')!;
    const password = /Temporary password: (\S+)/.exec(mail.text ?? '')![1]!;
    const login = await call(server, '/auth/login', { body: { email: 'nina.new@example.test', password } });
    expect(login.status).toBe(200);
    expect(JSON.stringify(login.body)).toContain('"mustChangePassword":true');
    expect((await admin(`${base}/members/invite`, { body: { email: 'nina.new@example.test', roleId: 'role-member' } })).status).toBe(409);
  });

  it("adds an existing account without touching its password", async () => {
    const { hrmsTestState } = await import('../../src/hrms/records.ts');
    const before = store().users.byEmail('bianca.borealis@borealis.test')!.passwordHash;
    const admin = await as('admin');
    expect((await admin(`${base}/members/invite`, { body: { email: 'bianca.borealis@borealis.test', roleId: 'role-member' } })).status).toBe(201);
    expect(store().users.byEmail('bianca.borealis@borealis.test')!.passwordHash).toBe(before);
    expect(hrmsTestState.outbox.find((m) => m.to === 'bianca.borealis@borealis.test')?.text).not.toContain('Temporary password');
  });

  it.each([
    ['the owner role', 'role-owner', 403],
    ['the candidate role', 'role-candidate', 403],
    ['an unknown role', 'role-nobody', 400],
  ])('refuses %s and creates no account', async (_case, roleId, status) => {
    const admin = await as('admin');
    const users = store().users.count();
    expect((await admin(`${base}/members/invite`, { body: { email: 'x.y@example.test', roleId } })).status).toBe(status);
    expect(store().users.count()).toBe(users);
  });
});

describe('invitations', () => {
  it('invites with a role, lists it with its link, resends a new link and revokes it; a revoked link is refused', async () => {
    const admin = await as('admin');
    const made = await admin(`${base}/invitations`, { body: { email: ' New.Person@Example.test ', roleId: 'role-managerial' } });
    expect(made).toMatchObject({ status: 201, body: { email: 'new.person@example.test', roleId: 'role-managerial', status: 'pending', userId: null } });
    expect(made.body.acceptUrl).toMatch(/^zentrova-one:\/\/invite\/accept\?token=[\w-]{20,}$/);
    expect((await admin(`${base}/invitations`, { body: { email: 'new.person@example.test', roleId: 'role-member' } })).status).toBe(409);
    const resent = await admin(`${base}/invitations/${made.body.id}/resend`, { method: 'POST' });
    expect(resent.body.acceptUrl).not.toBe(made.body.acceptUrl);
    const listed = (await admin(`${base}/invitations`)).body.find((i: { id: string }) => i.id === made.body.id);
    expect(listed).toMatchObject({ status: 'pending', acceptUrl: resent.body.acceptUrl });
    expect((await admin(`${base}/invitations/${made.body.id}`, { method: 'DELETE' })).status).toBe(204);
    expect((await admin(`${base}/invitations`)).body.find((i: { id: string }) => i.id === made.body.id).status).toBe('revoked');
    expect((await admin(`${base}/invitations/${made.body.id}/resend`, { method: 'POST' })).status).toBe(409);
  });

  it('an accepted invitation gives the invited role', async () => {
    const admin = await as('admin');
    const made = await admin(`${base}/invitations`, { body: { email: 'bianca.borealis@borealis.test', roleId: 'role-managerial' } });
    // The seed's own invitation to the same address is still pending.
    expect(made.status).toBe(409);
    const bianca = await sessionFor(server, 'borealis');
    const seeded = store().invitations.find((i) => i.email === 'bianca.borealis@borealis.test')!;
    await admin(`${base}/invitations/${seeded.id}`, { method: 'DELETE' });
    const fresh = await admin(`${base}/invitations`, { body: { email: 'bianca.borealis@borealis.test', roleId: 'role-managerial' } });
    const token = new URL(fresh.body.acceptUrl.replace('zentrova-one://', 'http://x/')).searchParams.get('token');
    expect((await call(server, '/organisations/invitations/accept', { token: bianca.accessToken, body: { token: 'acme-invite-for-bianca-2026' } })).status).toBe(404);
    expect((await call(server, '/organisations/invitations/accept', { token: bianca.accessToken, body: { token } })).status).toBe(200);
    const context = (await call(server, `${base}/me/context`, { token: bianca.accessToken })).body;
    expect(context).toMatchObject({ roleId: 'role-managerial', roleCategory: 'managerial' });
  });

  it.each([
    ['the owner role', 'role-owner', 403],
    ['the candidate role', 'role-candidate', 403],
    ['an unknown role', 'role-nobody', 400],
  ])('refuses an invitation with %s', async (_case, roleId, status) => {
    const admin = await as('admin');
    expect((await admin(`${base}/invitations`, { body: { email: 'x.y@example.test', roleId } })).status).toBe(status);
  });
});
