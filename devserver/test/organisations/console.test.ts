import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer, type Person } from '../harness.ts';

/**
 * What the admin console reads and writes: workspaces and the audit feed. The contract rows try
 * every route as every caller ("ok" is any 2xx); removing any access check turns a cell red.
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
/** Organisation settings or `collaboration.workspace.manage` (the managers' role holds the latter). */
const WORKSPACE_MANAGERS: Record<Caller, Outcome> = { ...ADMINS, manager: 'ok' };

const token = async (who: Caller | Person) => (await sessionFor(server, who === 'outsider' ? 'borealis' : who)).accessToken;
const unique = () => Math.random().toString(36).slice(2, 8);

const ROUTES: Array<[string, string, string, (() => unknown) | undefined, Record<Caller, Outcome>]> = [
  ['list workspaces', 'GET', `/organisations/${ACME}/workspaces`, undefined, ANYONE_IN],
  ['create a workspace', 'POST', `/organisations/${ACME}/workspaces`, () => ({ name: `Team ${unique()}` }), WORKSPACE_MANAGERS],
  ['read the audit feed', 'GET', '/audit/events?take=10', undefined, ADMINS],
];

describe('console contract', () => {
  const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => CALLERS.map((c) => [name, c, method, path, body, outcomes[c]] as const));
  it.each(cases)('%s as %s', async (_name, caller, method, path, body, outcome) => {
    const answer = await call(server, path, { method, token: await token(caller), org: ACME, body: body?.() });
    if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
    else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
  });
});

describe('workspaces', () => {
  it('are created, listed, and the creation is an audit event', async () => {
    const owner = await token('owner');
    const made = await call(server, `/organisations/${ACME}/workspaces`, { method: 'POST', token: owner, org: ACME, body: { name: '  Engineering ' } });
    expect(made.status).toBe(201);
    expect(made.body).toMatchObject({ name: 'Engineering' });
    const list = await call(server, `/organisations/${ACME}/workspaces`, { token: owner, org: ACME });
    expect(list.body.map((w: { name: string }) => w.name)).toEqual(['Engineering']);
    const elsewhere = await call(server, `/organisations/${BOREALIS}/workspaces`, { token: await token('borealis'), org: BOREALIS });
    expect(elsewhere.body).toEqual([]);
    const feed = await call(server, '/audit/events?module=workspace', { token: owner, org: ACME });
    expect(feed.body).toHaveLength(1);
    expect(feed.body[0]).toMatchObject({ eventType: 'zentrova-one.workspace.created', subject: 'Engineering', resourceId: made.body.id });
  });

  it.each([
    ['a blank name', { name: '   ' }, 400],
    ['no name', {}, 400],
    ['a name that is not text', { name: 7 }, 400],
    ['a name over 100 characters', { name: 'x'.repeat(101) }, 400],
  ])('refuses %s and keeps the list as it was', async (_what, body, status) => {
    const owner = await token('owner');
    const answer = await call(server, `/organisations/${ACME}/workspaces`, { method: 'POST', token: owner, org: ACME, body });
    expect(answer.status).toBe(status);
    expect(answer.body.message).toBeTruthy();
    expect((await call(server, `/organisations/${ACME}/workspaces`, { token: owner, org: ACME })).body).toEqual([]);
  });

  it('refuses a second workspace of the same name', async () => {
    const owner = await token('owner');
    await call(server, `/organisations/${ACME}/workspaces`, { method: 'POST', token: owner, org: ACME, body: { name: 'Design' } });
    const again = await call(server, `/organisations/${ACME}/workspaces`, { method: 'POST', token: owner, org: ACME, body: { name: 'design' } });
    expect(again.status).toBe(409);
  });
});

describe('audit feed', () => {
  const seedMany = (count: number) => call(server, '/__control/workspace-events', { method: 'POST', body: { organisationId: ACME, count } });
  const feed = async (query: string) => (await call(server, `/audit/events?${query}`, { token: await token('owner'), org: ACME }));

  it('pages newest first without overlap', async () => {
    await seedMany(120);
    const first = (await feed('take=50')).body;
    const second = (await feed('take=50&skip=50')).body;
    expect(first).toHaveLength(50);
    const times = [...first, ...second].map((e: { timestamp: string }) => Date.parse(e.timestamp));
    expect(times).toEqual([...times].sort((a, b) => b - a));
    expect(new Set([...first, ...second].map((e: { id: string }) => e.id)).size).toBe(100);
  });

  it('filters by module, resource type and a time window', async () => {
    await seedMany(50);
    const meetings = (await feed('module=meeting&take=200')).body as Array<{ eventType: string }>;
    expect(meetings.length).toBeGreaterThan(0);
    expect(meetings.every((e) => e.eventType.startsWith('zentrova-one.meeting.'))).toBe(true);
    expect(((await feed('resourceType=FILE&take=200')).body as Array<{ resourceType: string }>).every((e) => e.resourceType === 'file')).toBe(true);
    const from = new Date(Date.now() - 10.5 * 60_000).toISOString();
    const to = new Date(Date.now() - 4.5 * 60_000).toISOString();
    const window = (await feed(`from=${from}&to=${to}&take=200`)).body as Array<{ timestamp: string }>;
    expect(window.length).toBeGreaterThanOrEqual(6);
    expect(window.every((e) => Date.parse(e.timestamp) >= Date.parse(from) && Date.parse(e.timestamp) <= Date.parse(to))).toBe(true);
  });

  it('keeps one organisation’s events from another', async () => {
    await seedMany(5);
    const borealis = await call(server, '/audit/events?take=200', { token: await token('borealis'), org: BOREALIS });
    expect(borealis.body.some((e: { resourceId: string }) => e.resourceId.startsWith('bulk-'))).toBe(false);
  });

  it.each([['take=abc'], ['take=-1'], ['take=201'], ['from=yesterday'], ['skip=1.5']])('answers 400 to %s', async (query) => {
    const answer = await feed(query);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toBeTruthy();
  });
});
