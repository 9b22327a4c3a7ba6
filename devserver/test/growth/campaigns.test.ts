import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer } from '../harness.ts';
import { setClock } from '../../src/core/clock.ts';

let server: RunningServer;
let token: string;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
afterEach(() => setClock(null));
beforeEach(async () => {
  await server.reset();
  token = (await sessionFor(server, 'admin')).accessToken;
});

const as = (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { ...options, token, org: ACME });
const DEFAULT_ICP = 'icp-default-0a1c';

describe('ICP profiles', () => {
  it('starts with one default profile and keeps only the weights a profile sets', async () => {
    const made = await as('/growth/icp', { method: 'POST', body: { name: 'Gulf agencies', countries: ['United Arab Emirates', ' ', 'Qatar '], weights: { hiring: 20 }, scoreThreshold: 65 } });
    expect(made.status).toBe(201);
    const list = (await as('/growth/icp')).body;
    expect(list.map((p: { name: string; isDefault: boolean }) => [p.name, p.isDefault])).toEqual([['India SMB teams', true], ['Gulf agencies', false]]);
    expect(list[1]).toMatchObject({ countries: ['United Arab Emirates', 'Qatar'], weights: { hiring: 20 }, scoreThreshold: 65, employeeMin: null });
  });

  it('moves the default flag to the profile that takes it', async () => {
    const { id } = (await as('/growth/icp', { method: 'POST', body: { name: 'New default', isDefault: true } })).body;
    const list = (await as('/growth/icp')).body;
    expect(list.filter((p: { isDefault: boolean }) => p.isDefault).map((p: { id: string }) => p.id)).toEqual([id]);
  });

  it('never deletes the default profile, nor drops the flag without another default', async () => {
    const deleted = await as(`/growth/icp/${DEFAULT_ICP}`, { method: 'DELETE' });
    expect(deleted.status).toBe(409);
    const unflagged = await as(`/growth/icp/${DEFAULT_ICP}`, { method: 'PATCH', body: { isDefault: false, name: 'Renamed' } });
    expect(unflagged.status).toBe(400);
    const list = (await as('/growth/icp')).body;
    expect(list).toHaveLength(1);
    expect(list[0]).toMatchObject({ id: DEFAULT_ICP, isDefault: true, name: 'India SMB teams' });
  });

  it('deletes another profile and its campaigns fall back to the default', async () => {
    const { id } = (await as('/growth/icp', { method: 'POST', body: { name: 'Short lived' } })).body;
    const campaign = (await as('/growth/campaigns', { method: 'POST', body: { name: 'Uses it', icpProfileId: id } })).body.id;
    expect((await as(`/growth/icp/${id}`, { method: 'DELETE' })).status).toBe(200);
    expect((await as(`/growth/campaigns/${campaign}`)).body).toMatchObject({ icpProfileId: null, icpProfile: null });
  });

  it.each([
    [{ name: '' }, 'name'],
    [{ name: 'X', weights: { luck: 5 } }, 'luck'],
    [{ name: 'X', weights: { hiring: 101 } }, 'hiring'],
    [{ name: 'X', scoreThreshold: 140 }, 'scoreThreshold'],
    [{ name: 'X', employeeMin: 50, employeeMax: 10 }, 'employeeMin'],
    [{ name: 'X', requiredSignals: ['LUCK'] }, 'LUCK'],
    [{ name: 'X', countries: 'India' }, 'countries'],
  ])('refuses %j with a message naming %s and stores nothing', async (body, word) => {
    const answer = await as('/growth/icp', { method: 'POST', body });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(word);
    expect((await as('/growth/icp')).body).toHaveLength(1);
  });

  it('hides another organisation\'s profile', async () => {
    const borealis = (await sessionFor(server, 'borealis')).accessToken;
    const answer = await call(server, `/growth/icp/${DEFAULT_ICP}`, { method: 'PATCH', token: borealis, org: BOREALIS, body: { name: 'Taken' } });
    expect(answer.status).toBe(404);
  });
});

describe('campaigns', () => {
  const create = async (body: Record<string, unknown> = {}) =>
    (await as('/growth/campaigns', { method: 'POST', body: { name: 'India SaaS', country: 'India', targetCount: 10, status: 'DRAFT', sources: ['google_places'], ...body } })).body.id as string;

  it('creates a draft with the defaults and lists it with its ICP, counts and stats', async () => {
    const id = await create();
    const [campaign] = (await as('/growth/campaigns')).body;
    expect(campaign).toMatchObject({
      id, name: 'India SaaS', status: 'DRAFT', approvalMode: 'MANUAL', dailySendLimit: 25, targetCount: 10, icpProfile: null, bodyTemplate: null, subjectTemplates: [], sequenceSteps: [],
      _count: { companies: 0 }, stats: { companies: 0, contacts: 0, sent: 0, replies: 0, qualified: 0, contacted: 0 },
    });
  });

  it('discovery brings in the best matching free companies up to the target, once', async () => {
    const id = await create({ targetCount: 5 });
    const run = (await as(`/growth/campaigns/${id}/discover`, { method: 'POST' })).body;
    expect(run).toMatchObject({ status: 'COMPLETED', inserted: 5, campaign: { id, name: 'India SaaS' } });
    const again = (await as(`/growth/campaigns/${id}/discover`, { method: 'POST' })).body;
    expect(again.inserted).toBe(0);
    const detail = (await as(`/growth/campaigns/${id}`)).body;
    expect(detail._count.companies).toBe(5);
    expect(detail.discoveryRuns).toHaveLength(2);
    expect(Object.values(detail.stageBreakdown as Record<string, number>).reduce((a, b) => a + b, 0)).toBe(5);
    expect(detail.recentActivity[0]).toMatchObject({ type: 'DISCOVERY_COMPLETED', campaign: { name: 'India SaaS' } });
    const companies = (await as(`/growth/companies?campaignId=${id}&pageSize=50&sort=icpScore`)).body;
    expect(companies.total).toBe(5);
    expect(companies.items.every((c: { country: string; campaign: { id: string } }) => c.country === 'India' && c.campaign.id === id)).toBe(true);
  });

  it('a template batch queues one filled e-mail per company with an address, rotating subjects, and counts the others', async () => {
    const id = await create({ targetCount: 20 });
    await as(`/growth/campaigns/${id}/discover`, { method: 'POST' });
    await as(`/growth/campaigns/${id}`, { method: 'PATCH', body: { subjectTemplates: ['One for {{Company}}', 'Two for {{Company}}'], bodyTemplate: 'Hi {{FirstName}},\n\nAbout {{Company}}.' } });
    const { store } = server.app;
    const companies = store.growthCompanies.list((c) => c.campaignId === id);
    const reachable = companies.filter((c) => store.growthContacts.list((p) => p.companyId === c.id && Boolean(p.email)).length > 0 && c.stage !== 'DISQUALIFIED' && c.stage !== 'NOT_INTERESTED');
    const open = companies.filter((c) => c.stage !== 'DISQUALIFIED' && c.stage !== 'NOT_INTERESTED');
    const batch = (await as(`/growth/campaigns/${id}/send-template`, { method: 'POST' })).body;
    expect(batch).toEqual({ queued: reachable.length, skippedNoEmail: open.length - reachable.length });
    expect(batch.queued).toBeGreaterThan(1);
    const messages = (await as(`/growth/outreach/messages?campaignId=${id}&pageSize=50`)).body;
    expect(messages.total).toBe(batch.queued);
    const subjects = new Set(messages.items.map((m: { subject: string }) => m.subject.split(' for ')[0]));
    expect(subjects).toEqual(new Set(['One', 'Two']));
    // The outbox sends the first at once on its next tick (every second); the others wait their 15 s turns.
    const statuses = messages.items.map((m: { status: string }) => m.status);
    expect(statuses.filter((x: string) => x !== 'QUEUED').every((x: string) => x === 'SENT')).toBe(true);
    const waiting = messages.items.find((m: { status: string }) => m.status === 'QUEUED');
    expect(waiting).toBeDefined();
    expect(waiting.body).toMatch(/^Hi ([A-Z][a-z]+|there),\n\nAbout .+\.$/);
    expect(waiting.body).not.toContain('{{');
    // A second batch writes to nobody twice.
    expect((await as(`/growth/campaigns/${id}/send-template`, { method: 'POST' })).body.queued).toBe(0);
    expect((await as(`/growth/campaigns/${id}`)).body.status).toBe('ACTIVE');
  });

  it('refuses a batch without a template, and while paused', async () => {
    const id = await create();
    const none = await as(`/growth/campaigns/${id}/send-template`, { method: 'POST' });
    expect(none.status).toBe(400);
    await as(`/growth/campaigns/${id}`, { method: 'PATCH', body: { sequenceSteps: [{ delayDays: 0, body: 'Hi {{FirstName}},' }] } });
    await as(`/growth/campaigns/${id}/pause`, { method: 'POST' });
    const paused = await as(`/growth/campaigns/${id}/send-template`, { method: 'POST' });
    expect(paused.status).toBe(409);
    await as(`/growth/campaigns/${id}/resume`, { method: 'POST' });
    expect((await as(`/growth/campaigns/${id}/send-template`, { method: 'POST' })).status).toBe(200);
  });

  it('deleting removes its companies, their contacts and messages, and answers the count', async () => {
    const id = await create({ targetCount: 4 });
    await as(`/growth/campaigns/${id}/discover`, { method: 'POST' });
    await as(`/growth/campaigns/${id}`, { method: 'PATCH', body: { bodyTemplate: 'Hello' } });
    await as(`/growth/campaigns/${id}/send-template`, { method: 'POST' });
    const ids = server.app.store.growthCompanies.list((c) => c.campaignId === id).map((c) => c.id);
    const answer = await as(`/growth/campaigns/${id}`, { method: 'DELETE' });
    expect(answer.body).toEqual({ companiesDeleted: 4 });
    const { store } = server.app;
    expect(store.growthContacts.count((c) => ids.includes(c.companyId))).toBe(0);
    expect(store.growthMessages.count((m) => m.campaignId === id)).toBe(0);
    expect((await as(`/growth/campaigns/${id}`)).status).toBe(404);
    expect((await as('/growth/companies?pageSize=1')).body.total).toBe(56);
  });

  it.each([
    [{ name: '' }, 'name'],
    [{ name: 'X', approvalMode: 'YOLO' }, 'approvalMode'],
    [{ name: 'X', dailySendLimit: 0 }, 'dailySendLimit'],
    [{ name: 'X', targetCount: 2.5 }, 'targetCount'],
    [{ name: 'X', icpProfileId: 'icp-nope' }, 'icpProfileId'],
    [{ name: 'X', status: 'COMPLETED' }, 'status'],
  ])('refuses to create %j (message names %s)', async (body, word) => {
    const answer = await as('/growth/campaigns', { method: 'POST', body });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(word);
    expect((await as('/growth/campaigns')).body).toHaveLength(0);
  });

  it.each([
    [{}, 'Nothing to change'],
    [{ subjectTemplates: 'one line' }, 'subjectTemplates'],
    [{ sequenceSteps: [{ delayDays: -1, body: 'x' }] }, 'delayDays'],
    [{ sequenceSteps: [{ delayDays: 0, body: ' ' }] }, 'body'],
  ])('refuses the template change %j and keeps the old one', async (body, word) => {
    const id = await create({ bodyTemplate: 'Kept' });
    const answer = await as(`/growth/campaigns/${id}`, { method: 'PATCH', body });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(word);
    expect((await as(`/growth/campaigns/${id}`)).body.bodyTemplate).toBe('Kept');
  });

  it('"Send approved" queues only approved messages, of the campaign named or of all', async () => {
    const one = await create({ targetCount: 2, bodyTemplate: 'Hi' });
    const two = await create({ name: 'Two', targetCount: 2, bodyTemplate: 'Hi' });
    for (const id of [one, two]) {
      await as(`/growth/campaigns/${id}/discover`, { method: 'POST' });
      await as(`/growth/campaigns/${id}/send-template`, { method: 'POST' });
    }
    const { store } = server.app;
    const all = store.growthMessages.list();
    for (const m of all) store.growthMessages.update(m.id, { status: 'APPROVED' });
    store.growthMessages.update(all[0]!.id, { status: 'PENDING_APPROVAL' });
    const firstCampaign = store.growthMessages.count((m) => m.campaignId === all[0]!.campaignId && m.status === 'APPROVED');
    expect((await as('/growth/outreach/send-approved', { method: 'POST', body: { campaignId: all[0]!.campaignId } })).body).toEqual({ queued: firstCampaign });
    expect((await as('/growth/outreach/send-approved', { method: 'POST', body: {} })).body).toEqual({ queued: all.length - 1 - firstCampaign });
    expect(store.growthMessages.get(all[0]!.id)!.status).toBe('PENDING_APPROVAL');
  });

  it('fills a generic mailbox greeting with "Hi there,"', async () => {
    const { fillTemplate } = await import('../../src/growth/campaign_routes.ts');
    const company = server.app.store.growthCompanies.get('gco-3-0a1c')!;
    const contact = { ...server.app.store.growthContacts.list((c) => c.companyId === company.id)[0]!, email: 'info@x.example', name: 'Asha Nair' };
    expect(fillTemplate('Hi {{FirstName}},\n\n{{Company}} in {{city}} {{Unknown}}', company, contact)).toBe(`Hi there,\n\n${company.name} in ${company.city} {{Unknown}}`);
    expect(fillTemplate('Hi {{FirstName}},', company, { ...contact, email: 'asha@x.example' })).toBe('Hi Asha,');
  });
});

describe('the outbox', () => {
  const T0 = Date.parse('2026-03-05T10:00:00.000Z');
  const at = (ms: number) => setClock(new Date(T0 + ms).toISOString());
  const sentCount = (id: string) => server.app.store.growthMessages.count((m) => m.campaignId === id && m.status === 'SENT');

  async function queueBatch(targetCount: number, dailySendLimit = 25) {
    at(0);
    const id = (await as('/growth/campaigns', { method: 'POST', body: { name: 'Outbox', country: 'India', targetCount, dailySendLimit, bodyTemplate: 'Hi {{FirstName}},' } })).body.id as string;
    await as(`/growth/campaigns/${id}/discover`, { method: 'POST' });
    const batch = (await as(`/growth/campaigns/${id}/send-template`, { method: 'POST' })).body;
    return { id, queued: batch.queued as number };
  }

  it('sends one e-mail every 15 s as the clock advances, and marks the company contacted', async () => {
    const { id, queued } = await queueBatch(6);
    expect(queued).toBeGreaterThanOrEqual(3);
    at(0);
    expect(sentCount(id)).toBe(1);
    at(14_999);
    expect(sentCount(id)).toBe(1);
    at(15_000);
    expect(sentCount(id)).toBe(2);
    at(30_000);
    expect(sentCount(id)).toBe(3);
    const sent = server.app.store.growthMessages.list((m) => m.campaignId === id && m.status === 'SENT');
    expect(sent.map((m) => m.sentAt)).toEqual(expect.arrayContaining([new Date(T0).toISOString(), new Date(T0 + 15_000).toISOString()]));
    const company = server.app.store.growthCompanies.get(sent[0]!.companyId)!;
    expect(company.activities.at(-1)!.type).toBe('EMAIL_SENT');
    expect(['CONTACTED', 'REPLIED', 'INTERESTED', 'DEMO', 'NOT_NOW']).toContain(company.stage);
    expect((await as(`/growth/campaigns/${id}`)).body.stats.sent).toBe(3);
  });

  it('stops at the daily limit and goes on the next day', async () => {
    const { id, queued } = await queueBatch(8, 2);
    expect(queued).toBeGreaterThan(2);
    at(10 * 60_000);
    expect(sentCount(id)).toBe(2);
    // The next day begins 14 hours after 10:00.
    at(14 * 3_600_000 - 1_000);
    expect(sentCount(id)).toBe(2);
    at(14 * 3_600_000);
    expect(sentCount(id)).toBe(3);
    at(14 * 3_600_000 + 15_000);
    expect(sentCount(id)).toBe(Math.min(queued, 4));
  });

  it('never writes to an unsubscribed address, nor while the campaign is paused', async () => {
    const { id } = await queueBatch(4);
    const { store } = server.app;
    // The last in the queue: the clock stands still until the test moves it, so it cannot have gone yet.
    const last = store.growthMessages.list((m) => m.campaignId === id && m.status === 'QUEUED').sort((a, b) => a.dueAt!.localeCompare(b.dueAt!)).at(-1)!;
    store.growthContacts.update(last.contactId!, { isUnsubscribed: true });
    await as(`/growth/campaigns/${id}/pause`, { method: 'POST' });
    const before = sentCount(id);
    at(10 * 60_000);
    expect(sentCount(id)).toBe(before);
    await as(`/growth/campaigns/${id}/resume`, { method: 'POST' });
    at(20 * 60_000);
    expect(store.growthMessages.get(last.id)).toMatchObject({ status: 'FAILED', error: 'The contact has unsubscribed', sentAt: null });
  });
});

describe('approval and suppression', () => {
  const COMPANY = 'gco-3-0a1c';

  it('a drafted message waits for approval; "Send" refuses it untouched, then sends it once approved', async () => {
    const { id, body } = (await as('/growth/outreach/generate', { method: 'POST', body: { companyId: COMPANY } })).body;
    expect(body).not.toContain('{{');
    const refused = await as(`/growth/outreach/messages/${id}/send`, { method: 'POST' });
    expect(refused.status).toBe(409);
    expect(refused.body.message).toBe('Only an approved message can be sent: approve it first');
    expect(server.app.store.growthMessages.get(id)!.status).toBe('PENDING_APPROVAL');
    expect((await as(`/growth/outreach/messages/${id}`, { method: 'PATCH', body: { subject: 'Edited', body: 'Hi there,' } })).status).toBe(200);
    expect((await as(`/growth/outreach/messages/${id}/approve`, { method: 'POST' })).status).toBe(200);
    expect((await as(`/growth/outreach/messages/${id}/send`, { method: 'POST' })).status).toBe(200);
    const pending = (await as('/growth/outreach/messages?status=QUEUED')).body.items;
    expect(pending.map((m: { id: string; subject: string }) => [m.id, m.subject])).toEqual([[id, 'Edited']]);
    // Queued or sent, it can be neither edited nor approved again.
    expect((await as(`/growth/outreach/messages/${id}`, { method: 'PATCH', body: { subject: 'Late' } })).status).toBe(409);
    expect((await as(`/growth/outreach/messages/${id}/approve`, { method: 'POST' })).status).toBe(409);
  });

  it('a suppressed address is never written to; an address with "+" is lifted by its encoded segment', async () => {
    const { store } = server.app;
    const contact = store.growthContacts.list((c) => c.companyId === COMPANY && Boolean(c.email))[0]!;
    store.growthContacts.update(contact.id, { email: 'asha+sales@prospect.example', isPrimary: true });
    expect((await as('/growth/outreach/suppression', { method: 'POST', body: { email: 'Asha+Sales@prospect.example', reason: 'manual' } })).status).toBe(201);
    expect((await as('/growth/outreach/suppression', { method: 'POST', body: { email: 'asha+sales@prospect.example', reason: 'manual' } })).status).toBe(200);
    expect((await as('/growth/outreach/suppression')).body).toEqual([expect.objectContaining({ email: 'asha+sales@prospect.example', reason: 'manual', source: 'manual' })]);
    const { id } = (await as('/growth/outreach/generate', { method: 'POST', body: { companyId: COMPANY } })).body;
    await as(`/growth/outreach/messages/${id}/approve`, { method: 'POST' });
    await as(`/growth/outreach/messages/${id}/send`, { method: 'POST' });
    setClock(new Date(Date.now() + 60_000).toISOString());
    expect(store.growthMessages.get(id)).toMatchObject({ status: 'FAILED', error: 'The address is on the suppression list', sentAt: null });
    expect((await as(`/growth/outreach/suppression/${encodeURIComponent('asha+sales@prospect.example')}`, { method: 'DELETE' })).status).toBe(200);
    expect((await as('/growth/outreach/suppression')).body).toEqual([]);
  });

  it.each([
    [{ email: 'not-an-address' }, 'email'],
    [{ email: '' }, 'email'],
  ])('refuses to suppress %j', async (body, word) => {
    const answer = await as('/growth/outreach/suppression', { method: 'POST', body });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain(word);
  });
});
