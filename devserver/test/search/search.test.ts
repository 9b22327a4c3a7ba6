import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, CHANNELS, call, sessionFor, type Person } from '../harness.ts';
import { startTestServer } from '../harness.ts';

let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(() => server.reset());

async function search(person: Person, query: string) {
  const { accessToken } = await sessionFor(server, person);
  return call(server, `/search?${query}`, { token: accessToken, org: ACME });
}

const kinds = (body: Array<{ resourceType: string; title: string | null; content: string | null }>) =>
  body.map((r) => `${r.resourceType}:${r.title ?? r.content}`);

describe('GET /search', () => {
  it('answers search results with their resource, preview, channel and time', async () => {
    const answer = await search('member', 'q=checklist');
    expect(answer.status).toBe(200);
    expect(answer.body).toEqual([{
      id: 'message:5e1d0001-0000-4000-8000-00000000a003', resourceType: 'message', resourceId: '5e1d0001-0000-4000-8000-00000000a003',
      title: null, content: "I'll bring the checklist.", metadata: { channelId: CHANNELS.general }, updatedAt: expect.any(String),
    }]);
  });

  it.each([
    ['member', 'q=budget', []],
    ['owner', 'q=budget', ['message:Budget draft is in the drive.']],
    ['member', 'q=lab', []],
    ['member', 'q=gener', ['channel:general', 'message:Welcome to **#general**, everyone. Release notes: https://zentrova.test/releases']],
    ['member', 'q=mona', ['user:Mona Manager']],
    ['guest', 'q=mona', []],
    ['member', 'q=relaunch', ['project:Website relaunch']],
    ['guest', 'q=relaunch', []],
    ['member', 'q=review&type=message', ['message:Are we still on for the review?', 'message:Thanks <@bdb6c2a0-48a0-4289-b358-73db9ab77fb2>! Review is on Thursday.']],
    ['member', 'q=general&type=channel&type=project', ['channel:general']],
  ] as const)('the %s searching %s finds only what it may read', async (person, query, found) => {
    const answer = await search(person, query);
    expect(answer.status).toBe(200);
    expect(kinds(answer.body)).toEqual(found);
  });

  it('filters messages by author and time, even without text', async () => {
    const mona = await sessionFor(server, 'manager');
    const byMona = await search('member', `authorId=${mona.userId}`);
    expect(kinds(byMona.body)).toEqual(['message:Are we still on for the review?', 'message:Thanks <@bdb6c2a0-48a0-4289-b358-73db9ab77fb2>! Review is on Thursday.']);
    const lastHour = await search('member', `type=message&from=${encodeURIComponent(new Date(Date.now() - 60 * 60_000).toISOString())}`);
    expect(kinds(lastHour.body)).toEqual(['message:Are we still on for the review?', 'message:Deploy steps:\n```bash\nnpm ci\nnpm run build\n```']);
  });

  it.each([
    ['type=everything', /type must be one of/],
    ['from=yesterday', /from must be an ISO 8601 date/],
    ['authorId=..%2F..', /authorId must be an id/],
    [`q=${'x'.repeat(201)}`, /q must be at most 200 characters/],
  ])('refuses %s with a clear 400', async (query, message) => {
    const answer = await search('member', query);
    expect(answer.status).toBe(400);
    expect(answer.body.message).toMatch(message);
  });

  it('needs a signed-in member of the organisation', async () => {
    expect((await call(server, '/search?q=a', { org: ACME })).status).toBe(401);
    const { accessToken } = await sessionFor(server, 'borealis');
    expect((await call(server, '/search?q=a', { token: accessToken, org: ACME })).status).toBe(403);
  });
});
