import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer } from '../harness.ts';
import { X } from './fixtures.ts';

let server: RunningServer;
let owner: string;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  owner = (await sessionFor(server, 'owner')).accessToken;
});

const as = (token: string, path: string, method = 'GET', body?: unknown, org = ACME) => call(server, path, { method, token, org, body });

it('creates a campaign, counts its posts and their published reach, and ends it', async () => {
  const made = await as(owner, '/social/campaigns', 'POST', {
    name: ' Spring launch ', description: 'New range', startDate: '2026-03-01T00:00:00.000Z', endDate: '2026-03-11T00:00:00.000Z', targetPlatforms: ['linkedin', 'x'], status: 'active',
  });
  expect(made.status).toBe(200);
  expect(made.body).toMatchObject({ name: 'Spring launch', status: 'active', targetPlatforms: ['linkedin', 'x'], posts: [] });
  const post = (await as(owner, '/social/posts', 'POST', { caption: 'Spring is here', accountIds: [X], campaignId: made.body.id })).body;
  expect(post.campaign).toEqual({ id: made.body.id, name: 'Spring launch' });
  await as(owner, `/social/posts/${post.id}/publish`, 'POST');
  const [listed] = (await as(owner, '/social/campaigns')).body;
  expect(listed.posts).toHaveLength(1);
  expect((await as(owner, `/social/campaigns/${made.body.id}/performance`)).body.metrics).toEqual({ reach: 1200, engagement: 85, clicks: 14 });
  expect((await as(owner, `/social/campaigns/${made.body.id}`, 'PATCH', { status: 'completed' })).body.status).toBe('completed');
});

it.each([
  [{}, 'name is required'],
  [{ name: '   ' }, 'name is required'],
  [{ name: 'A', startDate: '2026-03-11T00:00:00Z', endDate: '2026-03-01T00:00:00Z' }, 'endDate must not be before startDate'],
  [{ name: 'A', startDate: 'soon' }, 'startDate must be a time'],
  [{ name: 'A', status: 'running' }, 'status is not a campaign status'],
  [{ name: 'A', targetPlatforms: ['myspace'] }, 'targetPlatforms must be a list of platforms'],
])('refuses %j: %s, and stores nothing', async (body, message) => {
  const answer = await as(owner, '/social/campaigns', 'POST', body);
  expect(answer.status).toBe(400);
  expect(answer.body.message).toBe(message);
  expect((await as(owner, '/social/campaigns')).body).toEqual([]);
});

it('keeps campaigns and ideas to their organisation, and refuses a post in another organisation\'s campaign', async () => {
  const campaign = (await as(owner, '/social/campaigns', 'POST', { name: 'Ours' })).body;
  const idea = (await as(owner, '/social/ideas', 'POST', { title: 'Ours too' })).body;
  const borealis = (await sessionFor(server, 'borealis')).accessToken;
  expect((await as(borealis, `/social/campaigns/${campaign.id}`, 'PATCH', { status: 'completed' }, BOREALIS)).status).toBe(404);
  expect((await as(borealis, `/social/ideas/${idea.id}`, 'PATCH', { status: 'used' }, BOREALIS)).status).toBe(404);
  expect((await as(borealis, '/social/campaigns', 'GET', undefined, BOREALIS)).body).toEqual([]);
  expect((await as(borealis, '/social/posts', 'POST', { caption: 'x', campaignId: campaign.id }, BOREALIS)).status).toBe(400);
});

it('saves ideas trimmed, newest first, and marks one used', async () => {
  await as(owner, '/social/ideas', 'POST', { title: '  First  ', notes: '  ' });
  const second = (await as(owner, '/social/ideas', 'POST', { title: 'Second', notes: 'AI generated', source: 'ai' })).body;
  const list = (await as(owner, '/social/ideas')).body;
  expect(list.map((i: { title: string }) => i.title)).toEqual(['Second', 'First']);
  expect(list[1]).toMatchObject({ notes: null, status: 'new', source: 'manual' });
  expect(second.source).toBe('ai');
  expect((await as(owner, `/social/ideas/${second.id}`, 'PATCH', { status: 'used' })).body.status).toBe('used');
  expect((await as(owner, `/social/ideas/${second.id}`, 'PATCH', { status: 'gone' })).status).toBe(400);
  expect((await as(owner, '/social/ideas', 'POST', { notes: 'no title' })).status).toBe(400);
});
