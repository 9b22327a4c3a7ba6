import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor } from '../harness.ts';
import { startTestServer } from '../harness.ts';

/**
 * Who may call which route of members, invitations and roles: every route against every role.
 * "ok" is any 2xx. Removing any one access check of these families turns a cell red.
 */
let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

type Outcome = 'ok' | 403;
type Caller = 'owner' | 'admin' | 'manager' | 'member' | 'guest' | 'outsider';
const CALLERS: Caller[] = ['owner', 'admin', 'manager', 'member', 'guest', 'outsider'];

const ANYONE_IN: Record<Caller, Outcome> = { owner: 'ok', admin: 'ok', manager: 'ok', member: 'ok', guest: 'ok', outsider: 403 };
const ADMINS: Record<Caller, Outcome> = { owner: 'ok', admin: 'ok', manager: 403, member: 403, guest: 403, outsider: 403 };

const base = `/organisations/${ACME}`;
const store = () => server.app.store;
const mikeMembership = () => store().memberships.find((m) => m.organisationId === ACME && m.userId === store().users.byEmail('mike.member@acme.test')!.id)!.id;

function pendingInvitation(): string {
  const at = new Date();
  return store().invitations.insert({
    organisationId: ACME, email: `someone.${Math.random().toString(36).slice(2, 8)}@example.test`, roleCategory: 'member', tokenDigest: 'x',
    expiresAt: new Date(at.getTime() + 86400_000).toISOString(), acceptedAt: null, revokedAt: null, createdAt: at.toISOString(),
  }).id;
}

function customRole(): string {
  return store().roles.insert({
    organisationId: ACME, name: `scratch_${Math.random().toString(36).slice(2, 8)}`, description: null, roleCategory: 'managerial', mfaRequired: false,
    permissionIds: ['hrms.access'], scopes: [], createdAt: new Date().toISOString(),
  }).id;
}

/** A member of the organisation made for one row (the seed's users, joined again would clash). */
function scratchMembership(): string {
  const bianca = store().users.byEmail('bianca.borealis@borealis.test')!;
  return store().memberships.insert({ organisationId: ACME, userId: bianca.id, roleCategory: 'member', isOwner: false, joinedAt: new Date().toISOString() }).id;
}

const roleBody = () => ({ name: `role_${Math.random().toString(36).slice(2, 8)}`, description: null, roleCategory: 'administrative', permissionIds: ['admin.user.manage'], scopes: [], mfaRequired: false });

const ROUTES: Array<[string, string, () => string, (() => unknown) | undefined, Record<Caller, Outcome>]> = [
  ['list members', 'GET', () => `${base}/members`, undefined, ANYONE_IN],
  ['change a member’s role', 'PATCH', () => `${base}/members/${mikeMembership()}/role`, () => ({ roleId: 'role-managerial' }), ADMINS],
  ['remove a member', 'DELETE', () => `${base}/members/${scratchMembership()}`, undefined, ADMINS],
  ['invite a member by account', 'POST', () => `${base}/members/invite`, () => ({ email: `acct.${Math.random().toString(36).slice(2, 8)}@example.test`, roleId: 'role-member' }), ADMINS],
  ['list invitations', 'GET', () => `${base}/invitations`, undefined, ADMINS],
  ['invite', 'POST', () => `${base}/invitations`, () => ({ email: `new.${Math.random().toString(36).slice(2, 8)}@example.test`, roleId: 'role-member' }), ADMINS],
  ['resend an invitation', 'POST', () => `${base}/invitations/${pendingInvitation()}/resend`, undefined, ADMINS],
  ['revoke an invitation', 'DELETE', () => `${base}/invitations/${pendingInvitation()}`, undefined, ADMINS],
  ['list roles', 'GET', () => `${base}/roles`, undefined, ANYONE_IN],
  ['read the permission catalogue', 'GET', () => `${base}/permissions`, undefined, ADMINS],
  ['create a role', 'POST', () => `${base}/roles`, roleBody, ADMINS],
  ['edit a custom role', 'PATCH', () => `${base}/roles/${customRole()}`, roleBody, ADMINS],
  ['delete a custom role', 'DELETE', () => `${base}/roles/${customRole()}`, undefined, ADMINS],
];

async function tokenOf(caller: Caller): Promise<string> {
  return (await sessionFor(server, caller === 'outsider' ? 'borealis' : caller)).accessToken;
}

const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => CALLERS.map((caller) => [name, caller, method, path, body, outcomes[caller]] as const));

it.each(cases)('%s as %s', async (_name, caller, method, path, body, outcome) => {
  const token = await tokenOf(caller);
  const answer = await call(server, path(), { method, token, org: ACME, body: body?.() });
  if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
  else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
});
