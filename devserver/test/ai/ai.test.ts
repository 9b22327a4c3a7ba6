import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { keywordOf } from '../../src/ai/ai.ts';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function as(person: 'member' | 'owner' | 'borealis', org = ACME) {
  const { accessToken } = await sessionFor(server, person);
  return (path: string, options: { method?: string; body?: unknown } = {}) => call(server, path, { token: accessToken, org, ...options });
}

const propose = (actionType: string, payload: unknown = { title: 'Draft the plan' }, organisationId = ACME) =>
  call(server, '/__control/ai-actions', { method: 'POST', body: { organisationId, actionType, payload } });

describe('AI assistant', () => {
  it.each([
    ['Show the checklist', 'checklist'],
    ['Which tasks are overdue?', 'overdue'],
    ['a b c', ''],
  ])('looks for the longest word of %j', (question, keyword) => {
    expect(keywordOf(question)).toBe(keyword);
  });

  it('answers from what the member may read, with the sources it used', async () => {
    const ask = await as('member');
    const answer = await ask('/ai/ask', { method: 'POST', body: { question: 'What about the checklist?' } });
    expect(answer.status).toBe(200);
    expect(answer.body.answer).toContain("I'll bring the checklist.");
    expect(answer.body.sources).toEqual([{ resourceType: 'message', resourceId: '5e1d0001-0000-4000-8000-00000000a003', title: "I'll bring the checklist." }]);
    const hidden = await ask('/ai/ask', { method: 'POST', body: { question: 'budget' } });
    expect(hidden.body.sources).toEqual([]);
    expect(hidden.body.answer).toMatch(/couldn't find anything/);
  });

  it.each([[{}], [{ question: '   ' }], [{ question: 'x'.repeat(2001) }]])('refuses the question %j with a 400', async (body) => {
    const ask = await as('member');
    expect((await ask('/ai/ask', { method: 'POST', body })).status).toBe(400);
  });

  it('refuses to answer when the organisation turned AI off', async () => {
    server.app.store.organisations.update(ACME, { aiPolicy: { aiEnabled: false, externalProcessingAllowed: true } });
    const ask = await as('member');
    const answer = await ask('/ai/ask', { method: 'POST', body: { question: 'checklist' } });
    expect(answer).toMatchObject({ status: 403, body: { code: 'AI_DISABLED' } });
  });
});

describe('AI actions', () => {
  it('lists pending actions of the organisation until one is confirmed or declined, once', async () => {
    const task = (await propose('create_task')).body;
    const mail = (await propose('send_meeting_summary_email', { title: 'Weekly', participantIds: [] })).body;
    await propose('create_task', {}, BOREALIS);
    const owner = await as('owner');
    const pending = await owner('/ai/actions/pending');
    expect(pending.body.map((a: { id: string }) => a.id)).toEqual([task.id, mail.id]);
    expect(pending.body[0]).toEqual({ id: task.id, actionType: 'create_task', payload: { title: 'Draft the plan' }, status: 'pending', createdAt: expect.any(String) });

    expect((await owner(`/ai/actions/${mail.id}/confirm`, { method: 'POST', body: { edits: { summary: 'Notes', to: [], cc: [] } } })).status).toBe(204);
    expect(server.app.store.aiActions.get(mail.id)).toMatchObject({ status: 'confirmed', edits: { summary: 'Notes' } });
    expect((await owner(`/ai/actions/${task.id}/decline`, { method: 'POST' })).status).toBe(204);
    expect((await owner('/ai/actions/pending')).body).toEqual([]);
    expect((await owner(`/ai/actions/${task.id}/confirm`, { method: 'POST', body: {} })).status).toBe(409);
  });

  it('hides another organisation\'s action and refuses malformed edits', async () => {
    const theirs = (await propose('create_task', {}, BOREALIS)).body;
    const ours = (await propose('create_task')).body;
    const owner = await as('owner');
    expect((await owner(`/ai/actions/${theirs.id}/decline`, { method: 'POST' })).status).toBe(404);
    expect((await owner(`/ai/actions/${ours.id}/confirm`, { method: 'POST', body: { edits: ['x'] } })).status).toBe(400);
    expect(server.app.store.aiActions.get(ours.id)?.status).toBe('pending');
  });
});
