import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { openSession } from '../../src/auth/sessions.ts';
import { ACME, PEOPLE, call, sessionFor, startTestServer, type Person } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

const token = async (p: Person) => (await sessionFor(server, p)).accessToken;
const userId = (p: Person) => server.app.store.users.byEmail(PEOPLE[p].email)!.id;
const assets = (rest = '') => `/organisations/${ACME}/assets${rest}`;
const send = (method: string, path: string, t: string, body?: unknown) => call(server, path, { method, token: t, org: ACME, body });

/** A member with exactly these rights, signed in. */
async function memberWith(permissions: string[]): Promise<string> {
  const made = await call(server, '/__control/members', {
    method: 'POST', body: { email: `a${permissions.join('').length}@acme.test`, password: 'Test-Member-2026!', organisationId: ACME, permissions, employee: true },
  });
  expect(made.status).toBe(201);
  const user = server.app.store.users.get(made.body.userId)!;
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken;
}

describe('assets', () => {
  it('an asset is assigned, transferred and returned damaged into maintenance, and its history and trail say so', async () => {
    const admin = await token('admin');
    const made = await send('POST', assets(), admin, { name: '  MacBook Air ', category: 'Laptop', serialNumber: 'SN-1', purchaseCost: 99999.999, purchaseDate: '2026-11-02' });
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ name: 'MacBook Air', category: 'laptop', status: 'available', purchaseCost: 100000, currentAssignment: null, assignments: [] });
    const id = made.body.id;

    const assigned = await send('POST', assets(`/${id}/assign`), admin, { userId: userId('member'), expectedReturnDate: '2027-06-30', notes: 'With charger' });
    expect(assigned.body).toMatchObject({ status: 'assigned', currentAssignment: { assigneeUserId: userId('member'), expectedReturnDate: '2027-06-30', notes: 'With charger' } });
    // A second assignment of an assigned asset is refused; it must be transferred.
    expect((await send('POST', assets(`/${id}/assign`), admin, { userId: userId('manager') })).status).toBe(409);
    expect((await send('POST', assets(`/${id}/transfer`), admin, { userId: userId('member') })).status).toBe(409);

    const moved = await send('POST', assets(`/${id}/transfer`), admin, { userId: userId('manager'), condition: 'good' });
    expect(moved.body.status).toBe('assigned');
    expect(moved.body.currentAssignment.assigneeUserId).toBe(userId('manager'));
    expect(moved.body.assignments).toMatchObject([{ assigneeUserId: userId('member'), returnCondition: 'good', returnedAt: expect.any(String) }, { assigneeUserId: userId('manager'), returnedAt: null }]);

    // The holder reads the asset; the previous holder no longer does.
    expect((await send('GET', assets(`/${id}`), await token('manager'))).status).toBe(200);
    expect((await send('GET', assets(`/${id}`), await token('member'))).status).toBe(404);
    expect((await send('GET', assets(), await token('member'))).body.map((a: { id: string }) => a.id)).not.toContain(id);

    const back = await send('POST', assets(`/${id}/return`), admin, { condition: 'damaged', notes: 'Cracked screen' });
    expect(back.body).toMatchObject({ status: 'maintenance', currentAssignment: null, maintenance: [{ type: 'repair', description: 'Cracked screen', status: 'scheduled' }] });
    expect(back.body.events.map((e: { action: string }) => e.action)).toEqual(['created', 'assigned', 'transferred', 'returned', 'maintenance_scheduled']);

    const done = await send('POST', assets(`/maintenance/${back.body.maintenance[0].id}/complete`), admin);
    expect(done.body).toMatchObject({ status: 'available', maintenance: [{ status: 'completed' }] });
    expect((await send('POST', assets(`/maintenance/${back.body.maintenance[0].id}/complete`), admin)).status).toBe(409);
  });

  it.each([
    ['good', 'available'],
    ['damaged', 'maintenance'],
    ['lost', 'retired'],
    [undefined, 'available'],
  ])('a return in condition %s leaves the asset %s', async (condition, status) => {
    const admin = await token('admin');
    const { body } = await send('POST', assets(), admin, { name: 'Phone' });
    await send('POST', assets(`/${body.id}/assign`), admin, { userId: userId('member') });
    const back = await send('POST', assets(`/${body.id}/return`), admin, condition ? { condition } : {});
    expect(back.body.status).toBe(status);
    expect(back.body.assignments[0].returnCondition).toBe(condition ?? 'good');
    // Nothing is returned twice.
    expect((await send('POST', assets(`/${body.id}/return`), admin, {})).status).toBe(409);
  });

  it.each([
    ['no name', { name: '   ' }, /name should not be empty/],
    ['unknown category', { name: 'X', category: 'spaceship' }, /category must be one of/],
    ['negative cost', { name: 'X', purchaseCost: -1 }, /purchaseCost must be a number that is not negative/],
    ['cost as text', { name: 'X', purchaseCost: '12' }, /purchaseCost must be a number/],
    ['impossible date', { name: 'X', warrantyEnd: '2026-02-30' }, /warrantyEnd must be a date/],
    ['assigned by hand', { name: 'X', status: 'assigned' }, /status must be one of/],
    ['not an object', ['X'], /must be a JSON object/],
  ])('creating with %s is refused and stores nothing', async (_name, body, message) => {
    const admin = await token('admin');
    const before = (await send('GET', assets(), admin)).body.length;
    const answer = await send('POST', assets(), admin, body);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toMatch(message);
    expect((await send('GET', assets(), admin)).body).toHaveLength(before);
  });

  it('an assigned asset keeps its status through edits; a free one takes the editor’s', async () => {
    const admin = await token('admin');
    const { body } = await send('POST', assets(), admin, { name: 'Desk' });
    expect((await send('PATCH', assets(`/${body.id}`), admin, { status: 'retired' })).body.status).toBe('retired');
    await send('PATCH', assets(`/${body.id}`), admin, { status: 'available' });
    await send('POST', assets(`/${body.id}/assign`), admin, { userId: userId('member') });
    const edited = await send('PATCH', assets(`/${body.id}`), admin, { vendor: 'IKEA' });
    expect(edited.body).toMatchObject({ vendor: 'IKEA', status: 'assigned', name: 'Desk' });
    expect((await send('PATCH', assets(`/${body.id}`), admin, { status: 'maintenance' })).status).toBe(409);
    expect((await send('POST', assets(`/${body.id}/maintenance`), admin, { type: 'service' })).status).toBe(409);
  });

  it('assignment names a member of this organisation', async () => {
    const admin = await token('admin');
    const { body } = await send('POST', assets(), admin, { name: 'Tablet' });
    const outsider = userId('borealis');
    expect((await send('POST', assets(`/${body.id}/assign`), admin, { userId: outsider })).body.message).toMatch(/member of this organisation/);
    expect((await send('POST', assets(`/${body.id}/assign`), admin, {})).status).toBe(400);
    expect((await send('GET', assets(`/${body.id}`), admin)).body.status).toBe('available');
  });

  it('each asset right allows its own actions only', async () => {
    const admin = await token('admin');
    const { body } = await send('POST', assets(), admin, { name: 'Chair' });
    const assigner = await memberWith(['admin.asset.view', 'admin.asset.assign']);
    expect((await send('GET', assets(), assigner)).body.map((a: { id: string }) => a.id)).toContain(body.id);
    expect((await send('POST', assets(`/${body.id}/assign`), assigner, { userId: userId('member') })).status).toBe(200);
    expect((await send('PATCH', assets(`/${body.id}`), assigner, { vendor: 'X' })).status).toBe(403);
    expect((await send('POST', assets(), assigner, { name: 'Y' })).status).toBe(403);
    expect((await send('DELETE', assets(`/${body.id}`), assigner)).status).toBe(403);
    const editor = await memberWith(['admin.asset.view', 'admin.asset.edit']);
    expect((await send('PATCH', assets(`/${body.id}`), editor, { vendor: 'X' })).status).toBe(200);
    expect((await send('POST', assets(`/${body.id}/return`), editor, {})).status).toBe(403);
  });

  it('filters by status, category, holder and search text', async () => {
    const admin = await token('admin');
    const ids = (q: string) => send('GET', assets(q), admin).then((a) => a.body.map((x: { name: string }) => x.name).sort());
    expect(await ids('?status=maintenance')).toEqual(['ThinkPad X1']);
    expect(await ids('?category=laptop')).toEqual(['MacBook Pro 14', 'ThinkPad X1']);
    expect(await ids('?search=dell')).toEqual(['Dell U2723 monitor']);
    const holder = (await send('GET', assets('?status=assigned'), admin)).body[0].currentAssignment.assigneeUserId;
    expect(await ids(`?assigneeUserId=${holder}`)).toEqual(['MacBook Pro 14']);
  });
});

describe('tickets', () => {
  const TICKET = { subject: 'VPN drops', description: 'Every hour', category: 'Technical issue', priority: 'high', assigneeRoleId: 'role-hr_admin' };
  const tickets = (rest = '') => `/organisations/${ACME}/tickets${rest}`;
  const holdRole = (p: Person, roleId: string) => {
    const m = server.app.store.memberships.of(ACME, userId(p))!;
    server.app.store.memberships.update(m.id, { roleId });
  };

  it('the holders of the ticket’s role see and move it; the requester reads it; others see nothing', async () => {
    const mike = await token('member');
    const made = await send('POST', tickets(), mike, TICKET);
    expect(made.body.status).toBe('new');
    const mona = await token('manager');
    expect((await send('GET', tickets(), mona)).body).toEqual([]);
    holdRole('manager', 'role-hr_admin');
    expect((await send('GET', tickets(), mona)).body.map((t: { id: string }) => t.id)).toEqual([made.body.id]);
    expect((await send('PATCH', tickets(`/${made.body.id}`), mona, { status: 'pending' })).body).toMatchObject({ status: 'pending', assigneeRole: { description: 'HR administrator' } });
    expect((await send('PATCH', tickets(`/${made.body.id}`), mike, { status: 'solved' })).status).toBe(403);
    expect((await send('PATCH', tickets(`/${made.body.id}`), mona, { status: 'closed' })).body.message).toMatch(/status must be one of: new, open, pending, solved/);
    expect((await send('GET', tickets(), mike)).body[0].status).toBe('pending');
    // The owner, a super administrator, sees every ticket of the organisation.
    const owner = await token('owner');
    expect((await send('GET', tickets(), owner)).body.map((t: { id: string }) => t.id)).toContain(made.body.id);
  });
});
