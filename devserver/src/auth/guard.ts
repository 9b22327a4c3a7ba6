import type { App } from '../core/app.ts';
import { type Ctx, forbidden, unauthorized, badRequest } from '../core/http.ts';
import type { AccessClaims } from '../core/jwt.ts';
import { holds, type Role } from '../organisations/roles.ts';
import { membershipRole } from '../organisations/role_records.ts';
import type { Membership, Organisation } from '../organisations/records.ts';
import type { Session, User } from './records.ts';

export interface Caller {
  user: User;
  session: Session;
  claims: AccessClaims;
}

export type TokenCheck = ({ ok: true } & Caller) | { ok: false; reason: 'unauthorized' | 'expired' | 'revoked' };

/** Checks an access token against its signature, its expiry, its session and its user. */
export async function checkAccessToken(app: App, token: unknown): Promise<TokenCheck> {
  if (typeof token !== 'string' || token.length === 0 || token.length > 4096) return { ok: false, reason: 'unauthorized' };
  const verified = await app.signer.verify(token);
  if (!verified.ok) return { ok: false, reason: verified.reason === 'expired' ? 'expired' : 'unauthorized' };
  const { claims } = verified;
  const session = app.store.sessions.get(claims.sid);
  if (!session || session.userId !== claims.sub) return { ok: false, reason: 'unauthorized' };
  if (session.revokedAt || Date.parse(session.expiresAt) <= Date.now()) return { ok: false, reason: 'revoked' };
  if (claims.gen < session.generation) return { ok: false, reason: 'expired' };
  const user = app.store.users.get(claims.sub);
  if (!user || !user.active) return { ok: false, reason: 'revoked' };
  return { ok: true, user, session, claims };
}

const REFUSALS = {
  unauthorized: () => unauthorized('Unauthorized', 'UNAUTHORIZED'),
  expired: () => unauthorized('Token expired', 'TOKEN_EXPIRED'),
  revoked: () => unauthorized('Session has been revoked', 'SESSION_REVOKED'),
};

/** The signed-in caller of a request, or a 401. */
export async function authenticate(app: App, ctx: Ctx): Promise<Caller> {
  const header = ctx.req.headers.authorization ?? '';
  const match = /^Bearer\s+(\S+)$/i.exec(header);
  const check = await checkAccessToken(app, match?.[1]);
  if (!check.ok) throw REFUSALS[check.reason]();
  app.store.sessions.update(check.session.id, { lastUsedAt: new Date().toISOString() });
  return check;
}

export interface OrgAccess extends Caller {
  organisation: Organisation;
  membership: Membership;
  role: Role;
}

/**
 * The organisation a request acts in (from the path, else "x-organisation-id") and the
 * caller's membership of it. Not belonging is a 403: a 401 would sign the member out.
 */
export function organisationAccess(app: App, ctx: Ctx, caller: Caller, pathOrganisationId?: string): OrgAccess {
  const header = ctx.req.headers['x-organisation-id'];
  const headerId = typeof header === 'string' && header.trim() ? header.trim() : undefined;
  if (pathOrganisationId && headerId && headerId !== pathOrganisationId) {
    throw forbidden('The organisation header does not match the organisation of the path', 'ORGANISATION_MISMATCH');
  }
  const organisationId = pathOrganisationId ?? headerId;
  if (!organisationId) throw badRequest('x-organisation-id header is required', 'ORGANISATION_REQUIRED');
  const organisation = app.store.organisations.get(organisationId);
  const membership = organisation && app.store.memberships.of(organisationId, caller.user.id);
  if (!organisation || !membership) throw forbidden('You are not a member of this organisation', 'NOT_A_MEMBER');
  return { ...caller, organisation, membership, role: membershipRole(app.store, membership) };
}

/** The access of the organisation named by the header, when one is given. */
export function optionalOrganisationAccess(app: App, ctx: Ctx, caller: Caller): OrgAccess | undefined {
  const header = ctx.req.headers['x-organisation-id'];
  return typeof header === 'string' && header.trim() ? organisationAccess(app, ctx, caller) : undefined;
}

export function requirePermission(access: OrgAccess, permission: string): void {
  if (!holds(access.role, permission)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
}
