import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
let token: string;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  token = (await sessionFor(server, 'admin')).accessToken;
});

const as = (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { ...options, token, org: ACME });
const T = '0a1c';

describe('company list', () => {
  it('pages the seeded directory in pages of 25 with the total and the page count', async () => {
    const first = await as('/growth/companies?page=1&pageSize=25');
    const third = await as('/growth/companies?page=3&pageSize=25');
    expect(first.body).toMatchObject({ total: 60, page: 1, totalPages: 3 });
    expect(first.body.items).toHaveLength(25);
    expect(third.body.items).toHaveLength(10);
    const ids = [...first.body.items, ...(await as('/growth/companies?page=2&pageSize=25')).body.items, ...third.body.items].map((c: { id: string }) => c.id);
    expect(new Set(ids).size).toBe(60);
  });

  it.each([
    ['icpMin=75', (c: any) => c.icpScore >= 75],
    ['icpMin=0', () => true],
    ['stage=READY', (c: any) => c.stage === 'READY'],
    ['qualified=false', (c: any) => c.icpScore < 60],
    ['reviewRequired=true', (c: any) => c.reviewRequired === true],
    ['signal=HIRING', (c: any) => c._count.signals > 0],
    ['q=LABS', (c: any) => /labs/i.test(`${c.name} ${c.domain}`)],
  ])('filters by %s', async (query, holds) => {
    const answer = await as(`/growth/companies?${query}&pageSize=100`);
    expect(answer.status).toBe(200);
    expect(answer.body.items.length).toBeGreaterThan(0);
    expect(answer.body.items.every(holds)).toBe(true);
    if (query !== 'icpMin=0') expect(answer.body.total).toBeLessThan(60);
  });

  it('sorts by ICP score, highest first by default, and carries two signals with the full count', async () => {
    const { items } = (await as('/growth/companies?pageSize=100')).body;
    const scores = items.map((c: { icpScore: number }) => c.icpScore);
    expect(scores).toEqual([...scores].sort((a, b) => b - a));
    const many = items.find((c: any) => c._count.signals === 3);
    expect(many.signals).toHaveLength(2);
  });

  it.each([
    ['icpMin=high', 'icpMin'],
    ['sort=password', 'sort'],
    ['order=sideways', 'order'],
    ['pageSize=5000', 'pageSize'],
    ['stage=WON', 'stage'],
    ['qualified=yes', 'qualified'],
  ])('refuses %s with a clear error', async (query, field) => {
    const answer = await as(`/growth/companies?${query}`);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(field);
  });

  it('answers the facets of the directory', async () => {
    const { body } = await as('/growth/companies/facets');
    expect(body.countries).toContain('India');
    expect(body.industries).toEqual([...body.industries].sort((a: string, b: string) => a.localeCompare(b)));
  });
});

describe('company changes', () => {
  it('adds a company manually and refuses a name-less one or a site that is not http(s)', async () => {
    expect((await as('/growth/companies', { body: { name: '  ', website: '', industry: '', country: 'India' } })).status).toBe(400);
    const script = await as('/growth/companies', { body: { name: 'Evil', website: 'javascript:alert(1)', industry: '', country: '' } });
    expect(script.status).toBe(400);
    const made = await as('/growth/companies', { body: { name: 'Prospect One', website: 'www.prospect-one.example', industry: 'Software', country: '' } });
    expect(made.status).toBe(201);
    const company = (await as(`/growth/companies/${made.body.id}`)).body;
    expect(company).toMatchObject({ name: 'Prospect One', website: 'https://www.prospect-one.example/', domain: 'prospect-one.example', country: null, stage: 'DISCOVERED', source: 'manual' });
    expect(company.activities[0].type).toBe('COMPANY_CREATED');
  });

  it('moves in bulk only when every id is known: one unknown id changes nothing', async () => {
    const ids = [`gco-0-${T}`, `gco-1-${T}`];
    const before = await Promise.all(ids.map(async (id) => (await as(`/growth/companies/${id}`)).body.stage));
    const refused = await as('/growth/companies/bulk', { body: { ids: [...ids, 'gco-nope'], action: 'stage', stage: 'READY' } });
    expect(refused.status).toBe(404);
    expect(await Promise.all(ids.map(async (id) => (await as(`/growth/companies/${id}`)).body.stage))).toEqual(before);
    const done = await as('/growth/companies/bulk', { body: { ids, action: 'disqualify' } });
    expect(done.body).toEqual({ updated: 2 });
    const moved = (await as(`/growth/companies/${ids[0]}`)).body;
    expect(moved.stage).toBe('DISQUALIFIED');
    expect(moved.pipelineEvents[0]).toMatchObject({ toStage: 'DISQUALIFIED', source: 'bulk' });
  });

  it('keeps a note with its author, newest first, and refuses an empty one', async () => {
    const id = `gco-2-${T}`;
    expect((await as(`/growth/companies/${id}/notes`, { body: { body: '   ' } })).status).toBe(400);
    await as(`/growth/companies/${id}/notes`, { body: { body: 'First call' } });
    await as(`/growth/companies/${id}/notes`, { body: { body: 'Second call' } });
    const { notes } = (await as(`/growth/companies/${id}`)).body;
    expect(notes.map((n: { body: string }) => n.body)).toEqual(['Second call', 'First call']);
    expect(notes[0].user.name).toBe('Adam Admin');
  });

  it('does not reveal or change another organisation\'s company', async () => {
    const other = `gco-0-${BOREALIS.slice(0, 4)}`;
    expect((await as(`/growth/companies/${other}`)).status).toBe(404);
    expect((await as(`/growth/companies/${other}/stage`, { body: { toStage: 'READY' } })).status).toBe(404);
    expect((await as('/growth/companies/bulk', { body: { ids: [other], action: 'disqualify' } })).status).toBe(404);
  });

  it('assigns an owner only from the organisation\'s members', async () => {
    const id = `gco-2-${T}`;
    const stranger = server.app.store.users.byEmail('bianca.borealis@borealis.test')!.id;
    expect((await as(`/growth/companies/${id}`, { method: 'PATCH', body: { ownerId: stranger } })).status).toBe(400);
    const me = (await as('/growth/users/me')).body.user;
    expect((await as(`/growth/companies/${id}`, { method: 'PATCH', body: { ownerId: me.id } })).status).toBe(200);
    expect((await as(`/growth/companies/${id}`)).body.owner).toEqual({ id: me.id, name: 'Adam Admin' });
  });
});

it('the review queue lists the open items of the companies with the open count of each category', async () => {
  const all = (await as('/growth/review?pageSize=100')).body;
  expect(all.total).toBeGreaterThan(0);
  expect(all.openByCategory).toEqual({ UNVERIFIED_EMPLOYEE_COUNT: all.total });
  expect(all.items[0].company).toMatchObject({ reviewRequired: true, contacts: expect.any(Array) });
  const none = (await as('/growth/review?category=NO_EMAIL')).body;
  expect(none).toMatchObject({ items: [], total: 0, openByCategory: all.openByCategory });
});

describe('contacts', () => {
  it('keeps one primary contact per company and refuses a malformed address', async () => {
    const companyId = `gco-3-${T}`;
    expect((await as('/growth/contacts', { body: { companyId, name: 'Ira Sen', email: 'not-an-address' } })).status).toBe(400);
    const made = await as('/growth/contacts', { body: { companyId, name: 'Ira Sen', title: 'COO', email: 'Ira@Prospect.example', isDecisionMaker: true, isPrimary: true } });
    expect(made.status).toBe(201);
    const { contacts } = (await as(`/growth/companies/${companyId}`)).body;
    expect(contacts.filter((c: { isPrimary: boolean }) => c.isPrimary).map((c: { name: string }) => c.name)).toEqual(['Ira Sen']);
    expect(contacts[0]).toMatchObject({ email: 'ira@prospect.example', emailStatus: 'UNVERIFIED' });
  });

  it('filters by decision makers and e-mail, and answers the company of each', async () => {
    const missing = (await as('/growth/contacts?hasEmail=false&pageSize=100')).body;
    expect(missing.items.every((c: { email: string | null }) => c.email === null)).toBe(true);
    const deciders = (await as('/growth/contacts?decisionMaker=true&page=1&pageSize=25')).body;
    expect(deciders.items.every((c: { isDecisionMaker: boolean }) => c.isDecisionMaker)).toBe(true);
    expect(deciders.items[0].company).toMatchObject({ id: expect.stringMatching(/^gco-/), stage: expect.any(String) });
    const one = (await as(`/growth/contacts/${deciders.items[0].id}`)).body;
    expect(one).toMatchObject({ messages: [], replies: [] });
  });
});

it('the test control adds directory companies for load measurements', async () => {
  const added = await call(server, '/__control/growth/directory', { body: { organisationId: ACME, count: 500 } });
  expect(added.body).toEqual({ added: 500 });
  expect((await as('/growth/companies?pageSize=1')).body.total).toBe(560);
});
