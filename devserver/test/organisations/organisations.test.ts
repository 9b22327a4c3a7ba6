import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

describe('member context', () => {
  it.each([
    ['owner', 'Owner', 'administrative', true, ['*']],
    ['admin', 'Administrator', 'administrative', false, ['admin.*']],
    ['manager', 'Manager', 'managerial', false, ['hrms.leave.approve']],
    ['member', 'Member', 'member', false, ['hrms.leave.apply']],
    ['external', 'External collaborator', 'external', false, ['collaboration.message.send']],
    ['guest', 'Guest', 'guest', false, ['collaboration.message.view']],
    ['candidate', 'Candidate', 'candidate', false, ['hrms.preboarding.view']],
  ] as const)('the %s is "%s" of category %s', async (person: Person, roleName, roleCategory, isSuperAdmin, someOf) => {
    const { accessToken, userId } = await sessionFor(server, person);
    const answer = await call(server, `/organisations/${ACME}/me/context`, { token: accessToken, org: ACME });
    expect(answer.status).toBe(200);
    expect(answer.body).toMatchObject({
      id: userId, organisationId: ACME, roleName, roleCategory, isSuperAdmin, isPlatformOrganisation: false,
      aiPolicy: expect.objectContaining({ aiEnabled: true, externalProcessingAllowed: true }),
    });
    expect(answer.body.permissions).toEqual(expect.arrayContaining([...someOf]));
    expect(answer.body.dataScopes.length).toBeGreaterThan(0);
  });

  it.each([
    ['the context of another organisation', (t: string) => call(server, `/organisations/${ACME}/me/context`, { token: t, org: ACME })],
    ['the context with no header', (t: string) => call(server, `/organisations/${ACME}/me/context`, { token: t })],
    ['files of another organisation', (t: string) => call(server, '/files', { token: t, org: ACME })],
    ['an organisation that does not exist', (t: string) => call(server, '/files', { token: t, org: 'ffffffff-0000-4000-8000-000000000000' })],
  ])('a member of another organisation asking for %s gets 403, never 401', async (_case, ask) => {
    const { accessToken } = await sessionFor(server, 'borealis');
    const answer = await ask(accessToken);
    expect(answer).toMatchObject({ status: 403, body: { message: 'You are not a member of this organisation', code: 'NOT_A_MEMBER' } });
  });

  it('refuses a header that names another organisation than the path', async () => {
    const { accessToken } = await sessionFor(server, 'member');
    const answer = await call(server, `/organisations/${ACME}/me/context`, { token: accessToken, org: BOREALIS });
    expect(answer.status).toBe(403);
  });
});

describe('organisations', () => {
  it('lists only the member\'s own organisations', async () => {
    const { accessToken } = await sessionFor(server, 'member');
    const answer = await call(server, '/organisations', { token: accessToken });
    expect(answer.body.map((o: { name: string }) => o.name).sort()).toEqual(['Acme Works', 'Borealis Labs']);
    expect(answer.body[0]).toEqual(expect.objectContaining({ id: expect.stringMatching(/^[a-z0-9-]{20,}$/), slug: expect.any(String), timezone: expect.any(String) }));
  });

  it('creates an organisation with a derived slug, makes the creator its owner, and refuses a taken name with 409', async () => {
    const { accessToken } = await sessionFor(server, 'candidate');
    const created = await call(server, '/organisations', { token: accessToken, body: { name: '  New  Venture -- Co!! ' } });
    expect(created.status).toBe(201);
    expect(created.body.organisation).toMatchObject({ name: 'New  Venture -- Co!!', slug: 'new-venture-co' });
    const context = await call(server, `/organisations/${created.body.organisation.id}/me/context`, { token: accessToken });
    expect(context.body).toMatchObject({ roleName: 'Owner', isSuperAdmin: true });
    const taken = await call(server, '/organisations', { token: accessToken, body: { name: 'acme works' } });
    expect(taken.status).toBe(409);
  });

  it('saves the company profile for an administrator and refuses a member', async () => {
    const profile = { companyName: 'Acme', cin: 'U1', gstin: 'G1', address: 'Road 1', timezone: 'Europe/Berlin' };
    const admin = await sessionFor(server, 'admin');
    const saved = await call(server, `/organisations/${ACME}/profile`, { method: 'PATCH', token: admin.accessToken, body: profile });
    expect(saved).toMatchObject({ status: 200, body: profile });
    const badZone = await call(server, `/organisations/${ACME}/profile`, { method: 'PATCH', token: admin.accessToken, body: { timezone: 'Mars/Olympus' } });
    expect(badZone.status).toBe(400);
    const member = await sessionFor(server, 'member');
    expect((await call(server, `/organisations/${ACME}/profile`, { method: 'PATCH', token: member.accessToken, body: profile })).status).toBe(403);
  });

  it('accepts an invitation only for the invited address, once', async () => {
    const bianca = await sessionFor(server, 'borealis');
    const member = await sessionFor(server, 'member');
    const body = { token: 'acme-invite-for-bianca-2026' };
    expect((await call(server, '/organisations/invitations/accept', { token: member.accessToken, body })).status).toBe(403);
    const accepted = await call(server, '/organisations/invitations/accept', { token: bianca.accessToken, body });
    expect(accepted.body).toEqual({ organisationId: ACME });
    expect((await call(server, `/organisations/${ACME}/me/context`, { token: bianca.accessToken })).body.roleCategory).toBe('member');
    expect((await call(server, '/organisations/invitations/accept', { token: bianca.accessToken, body })).status).toBe(404);
  });
});

describe('notifications', () => {
  it('lists, counts, marks one and all read, and keeps preferences', async () => {
    const { accessToken } = await sessionFor(server, 'member');
    const list = await call(server, '/notifications?limit=50', { token: accessToken, org: ACME });
    expect(list.body).toHaveLength(2);
    expect(list.body[0]).toEqual(expect.objectContaining({ id: expect.any(String), title: expect.any(String), link: expect.any(String), resourceType: expect.any(String), read: false }));
    expect((await call(server, '/notifications/count/unread', { token: accessToken })).body).toEqual({ count: 2 });
    const read = await call(server, `/notifications/${list.body[0].id}/read`, { method: 'PATCH', token: accessToken });
    expect(read.body.read).toBe(true);
    expect((await call(server, '/notifications?unread=true', { token: accessToken })).body).toHaveLength(1);
    expect((await call(server, '/notifications/read-all', { method: 'PATCH', token: accessToken })).status).toBe(204);
    expect((await call(server, '/notifications/count/unread', { token: accessToken })).body).toEqual({ count: 0 });

    const type = encodeURIComponent('zentrova-one.message.created');
    expect((await call(server, `/notifications/preferences/${type}`, { token: accessToken })).body).toMatchObject({ inApp: true, email: false });
    const saved = await call(server, `/notifications/preferences/${type}`, { token: accessToken, body: { email: true } });
    expect(saved.body).toMatchObject({ eventType: 'zentrova-one.message.created', inApp: true, email: true });
    expect((await call(server, `/notifications/preferences/${type}`, { token: accessToken })).body.email).toBe(true);
  });

  it('does not let one member read another\'s notification', async () => {
    const mike = await sessionFor(server, 'member');
    const mona = await sessionFor(server, 'manager');
    const [first] = (await call(server, '/notifications', { token: mike.accessToken })).body;
    expect((await call(server, `/notifications/${first.id}/read`, { method: 'PATCH', token: mona.accessToken })).status).toBe(404);
  });
});

describe('members', () => {
  it('answers each membership with its id, user, named role and join date', async () => {
    const { accessToken } = await sessionFor(server, 'member');
    const owner = await sessionFor(server, 'owner');
    const guest = await sessionFor(server, 'guest');
    const answer = await call(server, `/organisations/${ACME}/members`, { token: accessToken, org: ACME });
    expect(answer.status).toBe(200);
    const byUser = new Map(answer.body.map((m: { userId: string }) => [m.userId, m]));
    expect(byUser.get(owner.userId)).toEqual({
      id: expect.any(String), userId: owner.userId, isGuest: false, createdAt: expect.any(String),
      role: { id: 'role-owner', name: 'owner', roleCategory: 'administrative' },
    });
    expect(byUser.get(guest.userId)).toMatchObject({ isGuest: true, role: { id: 'role-guest', name: 'Guest', roleCategory: 'guest' } });
    expect(answer.body.every((m: { id: string; userId: string }) => m.id !== m.userId)).toBe(true);
  });

  it('refuses the members of an organisation the caller is not in', async () => {
    const { accessToken } = await sessionFor(server, 'borealis');
    const answer = await call(server, `/organisations/${ACME}/members`, { token: accessToken, org: ACME });
    expect(answer.status).toBe(403);
  });
});

describe('workspaces', () => {
  it('answers an empty list to a member and 403 to an outsider', async () => {
    const member = await sessionFor(server, 'member');
    expect((await call(server, `/organisations/${ACME}/workspaces`, { token: member.accessToken, org: ACME })).body).toEqual([]);
    const outsider = await sessionFor(server, 'borealis');
    expect((await call(server, `/organisations/${ACME}/workspaces`, { token: outsider.accessToken, org: ACME })).status).toBe(403);
  });
});
