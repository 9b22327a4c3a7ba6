import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';
import { FACEBOOK, LINKEDIN, X } from './fixtures.ts';

let server: RunningServer;
let owner: string;
let admin: string;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  owner = (await sessionFor(server, 'owner')).accessToken;
  admin = (await sessionFor(server, 'admin')).accessToken;
});

const as = (token: string, path: string, method = 'GET', body?: unknown) => call(server, path, { method, token, org: ACME, body });
const control = (body: Record<string, unknown>) => call(server, '/__control/social', { method: 'POST', body: { organisationId: ACME, ...body } });
const setClock = (now: string | null) => call(server, '/__control/hrms/clock', { method: 'POST', body: { now } });
const create = async (body: Record<string, unknown> = {}) => (await as(owner, '/social/posts', 'POST', { caption: 'Launch day', accountIds: [X, LINKEDIN], ...body })).body;

describe('posts', () => {
  it('pages by cursor, newest first, without overlap', async () => {
    for (let i = 0; i < 5; i++) await create({ title: `P${i}` });
    const first = await as(owner, '/social/posts?take=2');
    const second = await as(owner, `/social/posts?take=2&cursor=${first.body[1].id}`);
    const third = await as(owner, `/social/posts?take=2&cursor=${second.body[1].id}`);
    const ids = [...first.body, ...second.body, ...third.body].map((p: { id: string }) => p.id);
    expect(new Set(ids).size).toBe(5);
    expect((await as(owner, '/social/posts?take=201')).status).toBe(400);
    expect((await as(owner, '/social/posts?cursor=nope')).status).toBe(400);
  });

  it('stores each update as a new version and returns an approved post to draft', async () => {
    const post = await create();
    await as(owner, `/social/posts/${post.id}/submit`, 'POST');
    await as(admin, `/social/posts/${post.id}/approve`, 'POST', {});
    const edited = await as(owner, `/social/posts/${post.id}`, 'PATCH', { caption: 'Launch day, take two', accountIds: [X] });
    expect(edited.body).toMatchObject({ status: 'draft', currentVersion: 2 });
    expect(edited.body.versions.map((v: { caption: string }) => v.caption)).toEqual(['Launch day, take two', 'Launch day']);
    expect(edited.body.targets.map((t: { accountId: string }) => t.accountId)).toEqual([X]);
  });

  it.each([
    ['an unknown account', { accountIds: ['sac-nope'] }, /accountIds/],
    ['a link that is not http', { linkUrl: 'javascript:alert(1)' }, /linkUrl/],
    ['an unknown zone', { timezone: 'Mars/Olympus' }, /timezone/],
    ['a caption that is not text', { caption: 42 }, /caption/],
  ])('refuses %s and keeps the post as it was', async (_name, bad, message) => {
    const post = await create();
    const answer = await as(owner, `/social/posts/${post.id}`, 'PATCH', { caption: 'Changed', ...bad });
    expect(answer.status).toBe(400);
    expect(answer.body.message).toMatch(message);
    expect((await as(owner, `/social/posts/${post.id}`)).body).toMatchObject({ currentVersion: 1, versions: [{ caption: 'Launch day' }] });
  });

  it('refuses to publish a caption longer than an account allows, naming it', async () => {
    const post = await create({ caption: 'x'.repeat(281), accountIds: [X, FACEBOOK] });
    const check = await as(owner, `/social/posts/${post.id}/validate`);
    expect(check.body.map((v: { ok: boolean }) => v.ok)).toEqual([false, true]);
    const answer = await as(owner, `/social/posts/${post.id}/publish`, 'POST');
    expect(answer.status).toBe(400);
    expect(answer.body.message).toContain('allows 280');
    expect((await as(owner, `/social/posts/${post.id}`)).body.status).toBe('draft');
  });

  it('refuses an action the status does not allow', async () => {
    const post = await create();
    expect((await as(owner, `/social/posts/${post.id}/cancel`, 'POST')).status).toBe(409);
    expect((await as(owner, `/social/posts/${post.id}/approve`, 'POST', {})).status).toBe(409);
  });
});

describe('approval and publishing', () => {
  it('while approval is required, only a post approved at its current version goes out', async () => {
    await control({ approvalRequired: true });
    const post = await create();
    const refused = await as(owner, `/social/posts/${post.id}/publish`, 'POST');
    expect([refused.status, refused.body.code]).toEqual([409, 'APPROVAL_REQUIRED']);
    await as(owner, `/social/posts/${post.id}/submit`, 'POST');
    await as(admin, `/social/posts/${post.id}/approve`, 'POST', { note: 'Ship it' });
    // An edit after the approval needs a new one.
    await as(owner, `/social/posts/${post.id}`, 'PATCH', { caption: 'Sneaky change', accountIds: [X] });
    expect((await as(owner, `/social/posts/${post.id}/schedule`, 'POST', { scheduledAt: '2099-01-01T09:00:00Z' })).status).toBe(409);
    await as(owner, `/social/posts/${post.id}/submit`, 'POST');
    await as(admin, `/social/posts/${post.id}/approve`, 'POST', {});
    const published = await as(owner, `/social/posts/${post.id}/publish`, 'POST');
    expect(published.body).toMatchObject({ status: 'published', targets: [{ status: 'published' }] });
    expect(published.body.targets[0].providerPostUrl).toMatch(/^https:\/\/x\.example\//);
    const history = await as(owner, '/social/approvals/history');
    expect(history.body.map((a: { version: number; status: string }) => [a.version, a.status])).toEqual([[2, 'approved'], [1, 'approved']]);
    expect(history.body[1].comments[0].body).toBe('Ship it');
  });

  it('fires a schedule when the clock passes it; a failing network leaves the post partially failed', async () => {
    await control({ failingProviders: { linkedin: 'Token revoked by LinkedIn' } });
    await setClock('2026-03-01T08:00:00Z');
    try {
      const post = await create();
      const scheduled = await as(owner, `/social/posts/${post.id}/schedule`, 'POST', { scheduledAt: '2026-03-02T03:30:00Z', timezone: 'Asia/Kolkata' });
      expect(scheduled.body).toMatchObject({ status: 'scheduled', timezone: 'Asia/Kolkata' });
      expect((await as(owner, `/social/posts/${post.id}`)).body.status).toBe('scheduled');
      await setClock('2026-03-02T03:31:00Z');
      const fired = (await as(owner, `/social/posts/${post.id}`)).body;
      expect(fired).toMatchObject({ status: 'partially_failed', lastError: 'Token revoked by LinkedIn' });
      expect(fired.targets.map((t: { status: string }) => t.status)).toEqual(['published', 'failed']);
      const overview = (await as(owner, '/social/overview')).body;
      expect(overview.counts).toEqual({ partially_failed: 1 });
      expect((await as(owner, '/social/analytics/summary')).body.publishing).toEqual({ published: 1, failed: 1 });
      expect(overview.recentFailures).toEqual([expect.objectContaining({ account: { displayName: 'Company Page' }, lastError: 'Token revoked by LinkedIn' })]);
    } finally {
      await setClock(null);
    }
  });
});

describe('calendar and media', () => {
  it('lists the posts whose schedule or publication lies in the range', async () => {
    const inside = await create({ title: 'Inside' });
    const outside = await create({ title: 'Outside' });
    await as(owner, `/social/posts/${inside.id}/schedule`, 'POST', { scheduledAt: '2099-05-10T09:00:00Z', timezone: 'UTC' });
    await as(owner, `/social/posts/${outside.id}/schedule`, 'POST', { scheduledAt: '2099-06-10T09:00:00Z', timezone: 'UTC' });
    const month = await as(owner, '/social/calendar?from=2099-05-01T00:00:00Z&to=2099-05-31T23:59:59Z');
    expect(month.body.map((p: { title: string }) => p.title)).toEqual(['Inside']);
    expect((await as(owner, '/social/calendar?from=2099-05-31T00:00:00Z&to=2099-05-01T00:00:00Z')).status).toBe(400);
  });

  it('registers only finished uploads of the organisation that the member may read', async () => {
    const { store } = server.app;
    const ownerId = store.users.byEmail('olivia.owner@acme.test')!.id;
    const file = (extra: Record<string, unknown>) =>
      store.files.insert({ organisationId: ACME, uploaderId: ownerId, originalName: 'mountain.png', mimeType: 'image/png', size: 2048, status: 'processed', metadata: { width: 800, height: 600 }, resourceType: null, resourceId: null, workspaceId: null, folderId: null, driveId: null, sha256: null, createdAt: '', updatedAt: '', ...extra } as never);
    const good = file({});
    const registered = await as(owner, '/social/media', 'POST', { fileId: good.id, name: 'mountain.png', mimeType: 'image/png', size: 2048 });
    expect(registered.body).toMatchObject({ fileId: good.id, name: 'mountain.png', width: 800, height: 600 });
    for (const bad of [file({ status: 'pending' }), file({ organisationId: 'elsewhere' })]) {
      const answer = await as(owner, '/social/media', 'POST', { fileId: bad.id, name: 'x.png', mimeType: 'image/png', size: 1 });
      expect([answer.status, answer.body.message]).toEqual([400, 'fileId is not a file you can use']);
    }
    expect((await as(owner, '/social/media', 'POST', { fileId: good.id, mimeType: 'not a type' })).status).toBe(400);
    expect((await as(owner, '/social/media?q=MOUNT')).body).toHaveLength(1);
  });
});
