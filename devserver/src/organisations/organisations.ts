import type { App } from '../core/app.ts';
import { badRequest, conflict, forbidden, notFound } from '../core/http.ts';
import { authenticate, organisationAccess, requirePermission } from '../auth/guard.ts';
import { digest } from '../auth/passwords.ts';
import { roleOf } from './roles.ts';
import { membershipRole, roleIdOf, roleIn } from './role_records.ts';
import type { Store } from '../core/store.ts';
import type { Router } from '../core/router.ts';
import { DEFAULT_AI_POLICY } from './seed.ts';
import type { Membership, Organisation } from './records.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';

const TIMEZONES = new Set(Intl.supportedValuesOf('timeZone').concat('UTC'));

/** The slug the client would make from a name. */
export function slugify(name: string): string {
  return name
    .toLowerCase()
    .replace(/[^a-z0-9\s-]/g, '')
    .replace(/\s+/g, '-')
    .replace(/-+/g, '-')
    .replace(/^-|-$/g, '');
}

export function publicOrganisation(org: Organisation) {
  const { aiPolicy: _policy, ...rest } = org;
  return rest;
}

/** One membership as the admin directory reads it: the role record named, with an id of its own. */
export function memberOf(store: Store, m: Membership) {
  const role = roleIn(store, m.organisationId, roleIdOf(m));
  return {
    id: m.id,
    userId: m.userId,
    role: role
      ? { id: role.id, name: m.permissions ? roleOf(m.roleCategory, m.isOwner, m.permissions).roleName : role.name, roleCategory: role.roleCategory }
      : { id: roleIdOf(m), name: roleOf(m.roleCategory, m.isOwner, m.permissions).roleName, roleCategory: m.roleCategory },
    isGuest: m.roleCategory === 'guest',
    createdAt: m.joinedAt,
  };
}

/** Organisations, their company profile, invitations, members and the member context. */
export function registerOrganisationRoutes(router: Router, app: App): void {
  const { store } = app;

  router.get('/organisations', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    const ids = new Set(store.memberships.organisationIdsOf(user.id));
    return store.organisations.list((o) => ids.has(o.id)).map(publicOrganisation);
  });

  router.post('/organisations', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { min: 2, max: 100 });
    const given = f.text('slug', { optional: true, max: 100 });
    f.check();
    const slug = given ? slugify(given) : slugify(name);
    if (!slug) throw badRequest('slug must contain letters or digits', 'VALIDATION_FAILED');
    const taken = store.organisations.find((o) => o.name.toLowerCase() === name.toLowerCase() || o.slug === slug);
    if (taken) throw conflict('An organisation with this name already exists', 'ORGANISATION_EXISTS');
    const organisation = store.organisations.insert({
      name, slug, createdAt: new Date().toISOString(), isPlatform: false, companyName: null, cin: null, gstin: null,
      address: null, timezone: null, logoFileId: null, aiPolicy: { ...DEFAULT_AI_POLICY },
    });
    store.memberships.insert({ organisationId: organisation.id, userId: user.id, roleCategory: 'administrative', isOwner: true, joinedAt: new Date().toISOString() });
    ctx.res.statusCode = 201;
    return { organisation: publicOrganisation(organisation) };
  });

  router.patch('/organisations/:organisationId/profile', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
    requirePermission(access, 'admin.organization.settings');
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<Organisation> = {};
    for (const key of ['companyName', 'cin', 'gstin', 'address'] as const) {
      if (key in body) patch[key] = f.text(key, { max: key === 'address' ? 500 : 200 });
    }
    if ('timezone' in body) {
      patch.timezone = f.text('timezone', { max: 100 });
      if (patch.timezone && !TIMEZONES.has(patch.timezone)) f.problem('timezone must be a valid IANA time zone');
    }
    if ('logoFileId' in body) patch.logoFileId = body.logoFileId === null ? null : f.pattern('logoFileId', ID_PATTERN, 'a file id');
    f.check();
    const updated = store.organisations.update(access.organisation.id, patch)!;
    app.hub.sync(updated.id, 'organisation.updated', updated.id);
    return publicOrganisation(updated);
  });

  router.get('/organisations/:organisationId/me/context', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
    const role = membershipRole(store, access.membership);
    return {
      id: access.user.id,
      organisationId: access.organisation.id,
      roleId: roleIdOf(access.membership),
      roleName: role.roleName,
      roleCategory: access.membership.roleCategory,
      isSuperAdmin: access.membership.isOwner,
      permissions: role.permissions,
      dataScopes: role.dataScopes,
      aiPolicy: access.organisation.aiPolicy,
      isPlatformOrganisation: access.organisation.isPlatform,
    };
  });

  router.get('/organisations/:organisationId/members', async (ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx), ctx.params.organisationId);
    return store.memberships.list((m) => m.organisationId === access.organisation.id).map((m) => memberOf(store, m));
  });

  router.post('/organisations/invitations/accept', async (ctx) => {
    const { user } = await authenticate(app, ctx);
    const f = new Fields(await ctx.json());
    const token = f.text('token', { max: 200 });
    f.check();
    const wanted = digest(token);
    const invitation = store.invitations.find((i) => i.tokenDigest === wanted);
    if (!invitation || invitation.acceptedAt || invitation.revokedAt || Date.parse(invitation.expiresAt) <= Date.now()) throw notFound('Invitation not found or expired', 'INVITATION_INVALID');
    if (invitation.email !== user.email) throw forbidden('This invitation was sent to another email address', 'INVITATION_EMAIL_MISMATCH');
    store.invitations.update(invitation.id, { acceptedAt: new Date().toISOString() });
    if (!store.memberships.of(invitation.organisationId, user.id)) {
      store.memberships.insert({
        organisationId: invitation.organisationId, userId: user.id, roleCategory: invitation.roleCategory, isOwner: false, joinedAt: new Date().toISOString(),
        ...(invitation.roleId ? { roleId: invitation.roleId } : {}),
      });
      app.hub.sync(invitation.organisationId, 'organisation.members', invitation.organisationId);
    }
    return { organisationId: invitation.organisationId };
  });
}
