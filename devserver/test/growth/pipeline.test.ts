import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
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
const COMPANY = 'gco-3-0a1c';
type Card = { id: string; stage: string; contacts: Array<{ name: string }> };
const board = async (query = '') => (await as(`/growth/pipeline/board${query}`)).body.columns as Record<string, Card[]>;
const columnOf = (columns: Record<string, Card[]>, id: string) => Object.entries(columns).find(([, cards]) => cards.some((c) => c.id === id))?.[0];

it('puts every company of the organisation in its stage column once, with its contacts', async () => {
  const columns = await board();
  const cards = Object.values(columns).flat();
  const own = server.app.store.growthCompanies.list((c) => c.organisationId === ACME);
  expect(cards.map((c) => c.id).sort()).toEqual(own.map((c) => c.id).sort());
  for (const [stage, list] of Object.entries(columns)) expect(list.every((c) => c.stage === stage)).toBe(true);
  const withContacts = cards.find((c) => c.id === COMPANY)!;
  expect(withContacts.contacts.length).toBe(server.app.store.growthContacts.count((c) => c.companyId === COMPANY));
});

it('narrows the board to one campaign', async () => {
  const { store } = server.app;
  const campaign = (await as('/growth/campaigns', { method: 'POST', body: { name: 'Board', country: 'India' } })).body.id as string;
  store.growthCompanies.update(COMPANY, { campaignId: campaign });
  const cards = Object.values(await board(`?campaignId=${campaign}`)).flat();
  expect(cards.map((c) => c.id)).toEqual([COMPANY]);
});

it('a move changes the column, is logged once, and a drop on the same stage changes nothing', async () => {
  const { store } = server.app;
  store.growthCompanies.update(COMPANY, { stage: 'READY' });
  const events = store.growthCompanies.get(COMPANY)!.pipelineEvents.length;
  const moved = await as(`/growth/pipeline/companies/${COMPANY}/move`, { method: 'POST', body: { toStage: 'CONTACTED' } });
  expect(moved.body).toEqual({ ok: true, moved: true });
  expect(columnOf(await board(), COMPANY)).toBe('CONTACTED');
  const again = await as(`/growth/pipeline/companies/${COMPANY}/move`, { method: 'POST', body: { toStage: 'CONTACTED' } });
  expect(again.body).toEqual({ ok: true, moved: false });
  const log = (await as(`/growth/pipeline/events?companyId=${COMPANY}`)).body;
  expect(log).toHaveLength(events + 1);
  expect(log[0]).toMatchObject({ fromStage: 'READY', toStage: 'CONTACTED', source: 'pipeline', companyId: COMPANY });
  expect(store.growthCompanies.get(COMPANY)!.activities.at(-1)!.type).toBe('STAGE_CHANGED');
});

it.each([
  [{ toStage: 'WON' }, 400, 'toStage'],
  [{}, 400, 'toStage'],
  [{ toStage: 'TRIAL', note: 'x'.repeat(6_000) }, 400, 'note'],
])('refuses %j and leaves the company where it was', async (body, status, word) => {
  const before = server.app.store.growthCompanies.get(COMPANY)!;
  const answer = await as(`/growth/pipeline/companies/${COMPANY}/move`, { method: 'POST', body });
  expect(answer.status).toBe(status);
  expect(answer.body.message).toContain(word);
  const after = server.app.store.growthCompanies.get(COMPANY)!;
  expect([after.stage, after.pipelineEvents.length]).toEqual([before.stage, before.pipelineEvents.length]);
});

it("neither shows nor moves another organisation's companies", async () => {
  const borealis = (await sessionFor(server, 'borealis')).accessToken;
  const moved = await call(server, `/growth/pipeline/companies/${COMPANY}/move`, { method: 'POST', token: borealis, org: BOREALIS, body: { toStage: 'TRIAL' } });
  expect(moved.status).toBe(404);
  const theirs = (await call(server, '/growth/pipeline/board', { token: borealis, org: BOREALIS })).body.columns;
  expect(columnOf(theirs, COMPANY)).toBeUndefined();
});
