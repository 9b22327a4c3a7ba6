/** Members, invitations and roles of an organisation: the administrator's writes, each behind its family's access rule. */
import { createHmac, randomBytes } from 'node:crypto';
import type { App } from '../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { digest, hashPassword } from '../auth/passwords.ts';
import { INVITE_SUBJECT, temporaryPassword } from '../hrms/people/invite.ts';
import { hrmsTestState } from '../hrms/records.ts';
import { memberOf } from './organisations.ts';
import type { Ctx } from '../core/http.ts';
import { requireFamily } from './access.ts';
import type { Invitation } from './records.ts';
import {
  ADMIN_MANAGED_CATEGORIES, customView, isCatalogued, PERMISSION_CATALOGUE, roleIdOf, roleIn, rolesOf, SCOPE_VALUES, systemRole, type RoleRecord,
} from './role_records.ts';
import type { DataScope } from './roles.ts';

const INVITATION_TTL_MS = 14 * 86400_000;
/** Signs invitation links; a restart of the development server retires the links it gave. */
const LINK_KEY = randomBytes(32);
const linkToken = (invitation: Pick<Invitation, 'id' | 'linkNonce'>) =>
  createHmac('sha256', LINK_KEY).update(`${invitation.id}.${invitation.linkNonce}`).digest('base64url');
export const ACCEPT_URL_BASE = 'zentrova-one://invite/accept?token=';

export function invitationStatus(i: Invitation, now = Date.now()): 'pending' | 'accepted' | 'revoked' | 'expired' {
  if (i.acceptedAt) return 'accepted';
  if (i.revokedAt) return 'revoked';
  return Date.parse(i.expiresAt) <= now ? 'expired' : 'pending';
}

export function registerPeopleRoutes(router: Router, app: App): void {
  const { store } = app;
  const access = async (ctx: Ctx) => organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);

  const invitationView = (i: Invitation) => {
    const user = store.users.byEmail(i.email);
    return {
      id: i.id, email: i.email, userId: user?.id ?? null, roleId: i.roleId ?? `role-${i.roleCategory}`, status: invitationStatus(i),
      acceptUrl: i.linkNonce ? ACCEPT_URL_BASE + linkToken(i) : null, expiresAt: i.expiresAt, createdAt: i.createdAt ?? i.expiresAt,
    };
  };

  const membershipIn = (a: OrgAccess, id: string) => {
    const m = store.memberships.get(id);
    if (!m || m.organisationId !== a.organisation.id) throw notFound('Member not found', 'MEMBER_NOT_FOUND');
    return m;
  };

  const invitationIn = (a: OrgAccess, id: string) => {
    const i = store.invitations.get(id);
    if (!i || i.organisationId !== a.organisation.id) throw notFound('Invitation not found', 'INVITATION_NOT_FOUND');
    return i;
  };

  // Members.

  /**
   * Invites a member by account: a new address gets an account with a temporary password (mailed to the
   * test outbox, changed at first sign-in); an existing account joins with the role and is told so, its
   * password untouched.
   */
  router.post('/organisations/:organisationId/members/invite', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'members', 'manage');
    const f = new Fields(await ctx.json());
    const email = f.email();
    const roleId = f.text('roleId', { max: 64 });
    const firstName = f.text('firstName', { max: 100, optional: true });
    const lastName = f.text('lastName', { max: 100, optional: true });
    f.check();
    const role = roleIn(store, a.organisation.id, roleId);
    if (!role) throw badRequest('roleId must name a role of this organisation', 'VALIDATION_FAILED');
    if (role.id === 'role-owner' || role.roleCategory === 'candidate') throw forbidden('This role cannot be given by invitation', 'ROLE_NOT_ASSIGNABLE');
    const now = new Date().toISOString();
    const existing = store.users.byEmail(email);
    if (existing && store.memberships.of(a.organisation.id, existing.id)) throw conflict('This person is already a member of the organisation', 'ALREADY_MEMBER');
    let userId = existing?.id;
    const lines = [`You have been invited to ${a.organisation.name}.`, `Sign-in address: ${email}`];
    if (!existing) {
      const password = temporaryPassword();
      const user = store.users.insert({
        id: crypto.randomUUID(), email, firstName, lastName, avatarFileId: null, active: true, mustChangePassword: true, passwordHash: await hashPassword(password),
        mfaRequired: role.mfaRequired, mfaEnabled: false, mfaEnabledAt: null, totpSecret: null, lastTotpStep: -1, recoveryCodes: [], pendingTotpSecret: null,
        preferences: { showCodeWorkspace: false, aiMomEnabled: true }, createdAt: now,
      });
      userId = user.id;
      lines.push(`Temporary password: ${password}`, 'You will be asked to choose a new password when you first sign in.');
    } else {
      lines.push('Sign in with your existing password.');
    }
    const membership = store.memberships.insert({ organisationId: a.organisation.id, userId: userId!, roleCategory: role.roleCategory, roleId: role.id, isOwner: false, joinedAt: now });
    hrmsTestState.outbox.push({ to: email, subject: INVITE_SUBJECT, sentAt: now, text: lines.join('\n') });
    app.hub.sync(a.organisation.id, 'organisation.members', membership.id);
    ctx.res.statusCode = 201;
    return memberOf(store, membership);
  });

  router.patch('/organisations/:organisationId/members/:membershipId/role', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'members', 'manage');
    const target = membershipIn(a, ctx.params.membershipId);
    const f = new Fields(await ctx.json());
    const roleId = f.text('roleId', { max: 64 });
    f.check();
    const role = roleIn(store, a.organisation.id, roleId);
    if (!role) throw badRequest('roleId must name a role of this organisation', 'VALIDATION_FAILED');
    if (target.isOwner) throw forbidden("The owner's role cannot be changed", 'OWNER_PROTECTED');
    const unchanged = role.id === roleIdOf(target);
    if (!unchanged && (role.id === 'role-owner' || !ADMIN_MANAGED_CATEGORIES.includes(role.roleCategory))) {
      throw forbidden('Only administrative and managerial roles can be given here', 'ROLE_NOT_ASSIGNABLE');
    }
    store.memberships.update(target.id, { roleId: role.id, roleCategory: role.roleCategory });
    app.hub.sync(a.organisation.id, 'organisation.members', target.id);
    return { id: target.id, userId: target.userId, role: { id: role.id, name: role.name, roleCategory: role.roleCategory }, isGuest: role.roleCategory === 'guest', createdAt: target.joinedAt };
  });

  router.delete('/organisations/:organisationId/members/:membershipId', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'members', 'manage');
    const target = membershipIn(a, ctx.params.membershipId);
    if (target.isOwner) throw forbidden('The owner cannot be removed from the organisation', 'OWNER_PROTECTED');
    if (target.userId === a.user.id) throw forbidden('You cannot remove yourself from the organisation', 'SELF_REMOVAL');
    store.memberships.remove(target.id);
    app.hub.sync(a.organisation.id, 'organisation.members', target.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  // Invitations.

  router.get('/organisations/:organisationId/invitations', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'invitations', 'read');
    return store.invitations.list((i) => i.organisationId === a.organisation.id).map(invitationView);
  });

  router.post('/organisations/:organisationId/invitations', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'invitations', 'manage');
    const body = await ctx.json();
    const f = new Fields(body);
    const email = f.email();
    const roleId = f.text('roleId', { max: 64, optional: true }) || 'role-member';
    f.check();
    const role = roleIn(store, a.organisation.id, roleId);
    if (!role) throw badRequest('roleId must name a role of this organisation', 'VALIDATION_FAILED');
    if (role.id === 'role-owner' || role.roleCategory === 'candidate') throw forbidden('This role cannot be given by invitation', 'ROLE_NOT_ASSIGNABLE');
    const existing = store.users.byEmail(email);
    if (existing && store.memberships.of(a.organisation.id, existing.id)) throw conflict('This person is already a member of the organisation', 'ALREADY_MEMBER');
    if (store.invitations.find((i) => i.organisationId === a.organisation.id && i.email === email && invitationStatus(i) === 'pending')) {
      throw conflict('An invitation to this address is already pending', 'INVITATION_PENDING');
    }
    const now = new Date();
    const linkNonce = randomBytes(12).toString('base64url');
    const id = crypto.randomUUID();
    const invitation = store.invitations.insert({
      id, organisationId: a.organisation.id, email, roleCategory: role.roleCategory, roleId: role.id, linkNonce,
      tokenDigest: digest(linkToken({ id, linkNonce })), expiresAt: new Date(now.getTime() + INVITATION_TTL_MS).toISOString(),
      acceptedAt: null, revokedAt: null, createdAt: now.toISOString(),
    });
    app.hub.sync(a.organisation.id, 'organisation.invitations', invitation.id);
    ctx.res.statusCode = 201;
    return invitationView(invitation);
  });

  router.post('/organisations/:organisationId/invitations/:invitationId/resend', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'invitations', 'manage');
    const invitation = invitationIn(a, ctx.params.invitationId);
    const status = invitationStatus(invitation);
    if (status === 'accepted' || status === 'revoked') throw conflict(`An ${status} invitation cannot be re-sent`, 'INVITATION_CLOSED');
    // A new link and a new expiry; the old link stops working.
    const linkNonce = randomBytes(12).toString('base64url');
    const updated = store.invitations.update(invitation.id, {
      linkNonce, tokenDigest: digest(linkToken({ id: invitation.id, linkNonce })), expiresAt: new Date(Date.now() + INVITATION_TTL_MS).toISOString(),
    })!;
    app.hub.sync(a.organisation.id, 'organisation.invitations', invitation.id);
    return invitationView(updated);
  });

  router.delete('/organisations/:organisationId/invitations/:invitationId', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'invitations', 'manage');
    const invitation = invitationIn(a, ctx.params.invitationId);
    if (invitation.acceptedAt) throw conflict('An accepted invitation cannot be revoked', 'INVITATION_CLOSED');
    store.invitations.update(invitation.id, { revokedAt: new Date().toISOString() });
    app.hub.sync(a.organisation.id, 'organisation.invitations', invitation.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  // Roles and the permission catalogue.

  router.get('/organisations/:organisationId/roles', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'roles', 'read');
    return rolesOf(store, a.organisation.id);
  });

  router.get('/organisations/:organisationId/permissions', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'permissions', 'read');
    return PERMISSION_CATALOGUE;
  });

  /** The role write body, checked whole: every problem in one answer. */
  const roleBody = (body: Record<string, unknown>, a: OrgAccess, except?: string) => {
    const f = new Fields(body);
    const name = f.text('name', { max: 64 });
    const description = typeof body.description === 'string' ? f.text('description', { max: 500, optional: true }) || null : null;
    if (body.description !== undefined && body.description !== null && typeof body.description !== 'string') f.problem('description must be a string');
    const roleCategory = body.roleCategory as RoleRecord['roleCategory'];
    if (!ADMIN_MANAGED_CATEGORIES.includes(roleCategory)) f.problem(`roleCategory must be one of the following values: ${ADMIN_MANAGED_CATEGORIES.join(', ')}`);
    const ids = f.array('permissionIds', { max: 500 });
    if (!ids.every((id) => typeof id === 'string' && isCatalogued(id))) f.problem('permissionIds must name permissions of the catalogue');
    const scopes: DataScope[] = [];
    for (const raw of f.array('scopes', { max: 50 })) {
      const row = (raw ?? {}) as Record<string, unknown>;
      const module = typeof row.module === 'string' ? row.module.trim() : '';
      if (!module || module.length > 50 || !(SCOPE_VALUES as readonly unknown[]).includes(row.scope)) {
        f.problem(`each scope must have a module and a scope of: ${SCOPE_VALUES.join(', ')}`);
        break;
      }
      scopes.push({ module, scope: row.scope as DataScope['scope'] });
    }
    const mfaRequired = f.boolean('mfaRequired') ?? false;
    f.check();
    const clash = rolesOf(store, a.organisation.id).find((r) => r.id !== except && r.name.toLowerCase() === name.toLowerCase());
    if (clash) throw conflict('A role with this name already exists', 'ROLE_EXISTS');
    return { name, description, roleCategory, permissionIds: [...new Set(ids as string[])], scopes, mfaRequired };
  };

  const customRoleIn = (a: OrgAccess, id: string) => {
    if (systemRole(id)) throw forbidden('System roles cannot be changed or deleted', 'SYSTEM_ROLE');
    const role = store.roles.get(id);
    if (!role || role.organisationId !== a.organisation.id) throw notFound('Role not found', 'ROLE_NOT_FOUND');
    return role;
  };

  router.post('/organisations/:organisationId/roles', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'roles', 'manage');
    const made = store.roles.insert({ organisationId: a.organisation.id, createdAt: new Date().toISOString(), ...roleBody(await ctx.json(), a) });
    app.hub.sync(a.organisation.id, 'organisation.roles', made.id);
    ctx.res.statusCode = 201;
    return customView(made);
  });

  router.patch('/organisations/:organisationId/roles/:roleId', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'roles', 'manage');
    const role = customRoleIn(a, ctx.params.roleId);
    const updated = store.roles.update(role.id, roleBody(await ctx.json(), a, role.id))!;
    // Members holding the role move with its category.
    for (const m of store.memberships.list((x) => x.roleId === role.id)) store.memberships.update(m.id, { roleCategory: updated.roleCategory });
    app.hub.sync(a.organisation.id, 'organisation.roles', role.id);
    return customView(updated);
  });

  router.delete('/organisations/:organisationId/roles/:roleId', async (ctx) => {
    const a = await access(ctx);
    requireFamily(a, 'roles', 'manage');
    const role = customRoleIn(a, ctx.params.roleId);
    const holders = store.memberships.count((m) => m.roleId === role.id) + store.invitations.count((i) => i.roleId === role.id && invitationStatus(i) === 'pending');
    if (holders > 0) throw conflict('This role is still held by members or pending invitations; give them another role first', 'ROLE_IN_USE');
    store.roles.remove(role.id);
    app.hub.sync(a.organisation.id, 'organisation.roles', role.id);
    ctx.res.statusCode = 204;
    return undefined;
  });
}
