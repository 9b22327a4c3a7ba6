import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer } from '../harness.ts';
import { classifyReply } from '../../src/growth/replies.ts';
import { sendDue } from '../../src/growth/sender.ts';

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

/** A message of the seed's company to its contact with an address, in the status given. */
function message(status: 'SENT' | 'PENDING_APPROVAL' | 'QUEUED' = 'SENT', stage?: string) {
  const { store } = server.app;
  const contact = store.growthContacts.list((c) => c.companyId === COMPANY && Boolean(c.email))[0]!;
  if (stage) store.growthCompanies.update(COMPANY, { stage: stage as never });
  const at = new Date().toISOString();
  return store.growthMessages.insert({
    organisationId: ACME, companyId: COMPANY, contactId: contact.id, campaignId: null, subject: 'Hello', body: 'Hi', status, error: null, dueAt: null, sentAt: status === 'SENT' ? at : null, createdAt: at,
  });
}

const classified = async () => {
  let items: Array<Record<string, unknown>> = [];
  await vi.waitFor(async () => {
    items = (await as('/growth/outreach/replies')).body.items;
    expect(items.every((r) => r.intent !== null)).toBe(true);
  });
  return items;
};

describe('keyword classification', () => {
  it.each([
    ["I'd like to see a demo next week.", 'BOOK_DEMO'],
    ['Please remove me from your list.', 'UNSUBSCRIBE'],
    ['Not right now — check back next quarter.', 'NOT_NOW'],
    ['Tell me more about pricing.', 'INTERESTED'],
    ["We're not interested, thanks.", 'NOT_INTERESTED'],
    ['Not interested in a demo. Unsubscribe me.', 'UNSUBSCRIBE'],
    ['I am out of the office until Monday.', 'OUT_OF_OFFICE'],
    ['Who gave you my address?', 'OTHER'],
  ])('%s → %s', (body, intent) => {
    const result = classifyReply(body);
    expect(result.intent).toBe(intent);
    expect(result.intentConfidence).toBeGreaterThan(0);
    expect(result.suggestedNextAction).toBeTruthy();
  });
});

describe('simulated replies', () => {
  it('an unsubscribe is classified, suppresses the address and stops later e-mails to it', async () => {
    const sent = message();
    const { store } = server.app;
    const contact = store.growthContacts.get(sent.contactId!)!;
    const injected = await as('/growth/outreach/simulate-reply', { method: 'POST', body: { messageId: sent.id, body: 'Please remove me from your list.' } });
    expect(injected.status).toBe(201);
    expect(store.growthMessages.get(sent.id)!.status).toBe('REPLIED');
    const [reply] = await classified();
    expect(reply).toMatchObject({ intent: 'UNSUBSCRIBE', body: 'Please remove me from your list.', company: { id: COMPANY, stage: 'NOT_INTERESTED' }, contact: { email: contact.email } });
    expect((await as('/growth/outreach/suppression')).body).toEqual([expect.objectContaining({ email: contact.email!.toLowerCase(), reason: 'unsubscribe', source: 'reply' })]);
    expect(store.growthContacts.get(contact.id)!.isUnsubscribed).toBe(true);
    expect((await as(`/growth/contacts/${contact.id}`)).body.replies).toEqual([expect.objectContaining({ id: reply!.id, intent: 'UNSUBSCRIBE' })]);
    const later = message('QUEUED');
    sendDue(store, Date.now() + 60_000);
    expect(store.growthMessages.get(later.id)).toMatchObject({ status: 'FAILED', sentAt: null });
    const types = store.growthCompanies.get(COMPANY)!.activities.map((a) => a.type);
    expect(types).toEqual(expect.arrayContaining(['REPLY_RECEIVED', 'REPLY_CLASSIFIED', 'UNSUBSCRIBED']));
  });

  it.each([
    ['CONTACTED', "I'd like to see a demo next week.", 'INTERESTED'],
    ['CONTACTED', 'Who gave you my address?', 'REPLIED'],
    ['READY', 'Not right now — check back next quarter.', 'NOT_NOW'],
    ['TRIAL', 'Tell me more about pricing.', 'TRIAL'],
    ['DEMO', 'Please remove me from your list.', 'DEMO'],
  ])('a company at %s answering "%s" ends at %s', async (stage, body, expected) => {
    const sent = message('SENT', stage);
    expect((await as('/growth/outreach/simulate-reply', { method: 'POST', body: { messageId: sent.id, body } })).status).toBe(201);
    await classified();
    expect(server.app.store.growthCompanies.get(COMPANY)!.stage).toBe(expected);
  });

  it('lists replies newest first, paged', async () => {
    const sent = message();
    for (const body of ['First', 'Second', 'Third']) await as('/growth/outreach/simulate-reply', { method: 'POST', body: { messageId: sent.id, body } });
    const page = (await as('/growth/outreach/replies?pageSize=2')).body;
    expect(page).toMatchObject({ total: 3, totalPages: 2, page: 1 });
    expect(page.items).toHaveLength(2);
  });

  it.each([
    [() => ({ messageId: message('PENDING_APPROVAL').id, body: 'Hi' }), 409, 'PENDING_APPROVAL'],
    [() => ({ messageId: message('QUEUED').id, body: 'Hi' }), 409, 'QUEUED'],
    [() => ({ messageId: message().id, body: '   ' }), 400, 'body'],
    [() => ({ body: 'Hi' }), 400, 'messageId'],
    [() => ({ messageId: 'no-such-message', body: 'Hi' }), 404, 'Message'],
  ])('refuses a bad injection (%#) and records nothing', async (make, status, word) => {
    const answer = await as('/growth/outreach/simulate-reply', { method: 'POST', body: make() });
    expect(answer.status).toBe(status);
    expect(answer.body.message).toContain(word);
    expect(server.app.store.growthReplies.count(() => true)).toBe(0);
    expect(server.app.store.growthMessages.count((m) => m.status === 'REPLIED')).toBe(0);
  });

  it("does not reveal another organisation's message", async () => {
    const sent = message();
    const borealis = (await sessionFor(server, 'borealis')).accessToken;
    const answer = await call(server, '/growth/outreach/simulate-reply', { method: 'POST', token: borealis, org: BOREALIS, body: { messageId: sent.id, body: 'Hi' } });
    expect(answer.status).toBe(404);
    expect((await call(server, '/growth/outreach/replies', { token: borealis, org: BOREALIS })).body.total).toBe(0);
  });
});
