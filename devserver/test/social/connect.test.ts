import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, call, sessionFor, startTestServer } from '../harness.ts';
import { FACEBOOK } from './fixtures.ts';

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

const as = (token: string, path: string, method = 'GET', body?: unknown, org = ACME) => call(server, path, { method, token, org, body });
const setClock = (now: string | null) => call(server, '/__control/hrms/clock', { method: 'POST', body: { now } });

/** Starts a connection and answers the consent page as the member would in the system browser; answers the link it sends back. */
async function consent(token: string, provider: string, answer: string): Promise<URL> {
  const started = await as(token, `/social/accounts/${provider}/connect`, 'POST', { client: 'desktop' });
  expect(started.status, JSON.stringify(started.body)).toBe(200);
  const page = await fetch(started.body.url);
  expect(await page.text()).toContain(`value="${answer}"`);
  const sent = await fetch(started.body.url, { method: 'POST', redirect: 'manual', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: `answer=${answer}` });
  expect(sent.status).toBe(303);
  return new URL(sent.headers.get('location')!);
}

const tokenOf = (link: URL) => link.searchParams.get('connect')!;

describe('connecting accounts', () => {
  it('"Allow" sends back a token whose two accounts the member chooses from; confirm adds the chosen one once', async () => {
    const link = await consent(owner, 'youtube', 'allow');
    expect(`${link.protocol}//${link.host}${link.pathname}`).toBe('zentrova-one://social/connect');
    expect(link.searchParams.get('status')).toBe('select');
    const token = tokenOf(link);
    const candidates = await as(owner, `/social/accounts/connect/${token}`);
    expect(candidates.body.provider).toBe('youtube');
    expect(candidates.body.accounts).toHaveLength(2);
    const keep = candidates.body.accounts[0].providerAccountId;
    const confirmed = await as(owner, `/social/accounts/connect/${token}/confirm`, 'POST', { providerAccountIds: [keep] });
    expect(confirmed.body).toMatchObject([{ provider: 'youtube', providerAccountId: keep, status: 'active', accountType: 'channel' }]);
    expect((await as(owner, '/social/accounts')).body.filter((a: { provider: string }) => a.provider === 'youtube')).toHaveLength(1);
    // Spent: a second confirm, a read or a cancel of the same token find nothing.
    expect((await as(owner, `/social/accounts/connect/${token}/confirm`, 'POST', { providerAccountIds: [keep] })).status).toBe(404);
    expect((await as(owner, `/social/accounts/connect/${token}`)).status).toBe(404);
    expect((await as(owner, `/social/accounts/connect/${token}`, 'DELETE')).status).toBe(404);
  });

  it.each([
    ['deny', 'access_denied'],
    ['cancel', 'user_cancelled_authorize'],
    ['none', 'no_accounts'],
    ['malformed', 'invalid_callback'],
  ])('"%s" at the provider sends back status=error&reason=%s and no token', async (answer, reason) => {
    const link = await consent(owner, 'facebook', answer);
    expect(link.searchParams.get('status')).toBe('error');
    expect(link.searchParams.get('reason')).toBe(reason);
    expect(link.searchParams.get('connect')).toBeNull();
  });

  it('a consent page answered twice, or after 30 minutes, sends back invalid_state', async () => {
    await setClock('2026-03-01T09:00:00Z');
    const started = await as(owner, '/social/accounts/facebook/connect', 'POST', {});
    const answer = () => fetch(started.body.url, { method: 'POST', redirect: 'manual', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: 'answer=allow' });
    await setClock('2026-03-01T09:30:00Z');
    expect(new URL((await answer()).headers.get('location')!).searchParams.get('reason')).toBe('invalid_state');

    const again = await as(owner, '/social/accounts/facebook/connect', 'POST', {});
    const first = await fetch(again.body.url, { method: 'POST', redirect: 'manual', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: 'answer=allow' });
    expect(new URL(first.headers.get('location')!).searchParams.get('status')).toBe('select');
    const second = await fetch(again.body.url, { method: 'POST', redirect: 'manual', headers: { 'Content-Type': 'application/x-www-form-urlencoded' }, body: 'answer=allow' });
    expect(new URL(second.headers.get('location')!).searchParams.get('reason')).toBe('invalid_state');
    await setClock(null);
  });

  it('a token works only for the member and organisation that started it, and only for 30 minutes', async () => {
    await setClock('2026-03-01T09:00:00Z');
    const token = tokenOf(await consent(owner, 'linkedin', 'allow'));
    // Another manager of the same organisation, and a member of another organisation.
    expect((await as(admin, `/social/accounts/connect/${token}`)).status).toBe(404);
    expect((await as(admin, `/social/accounts/connect/${token}/confirm`, 'POST', { providerAccountIds: [] })).status).toBe(404);
    expect((await as(admin, `/social/accounts/connect/${token}`, 'DELETE')).status).toBe(404);
    const borealis = (await sessionFor(server, 'borealis')).accessToken;
    expect((await as(borealis, `/social/accounts/connect/${token}`, 'GET', undefined, BOREALIS)).status).toBe(404);
    // Still the owner's after all that.
    await setClock('2026-03-01T09:29:00Z');
    expect((await as(owner, `/social/accounts/connect/${token}`)).status).toBe(200);
    await setClock('2026-03-01T09:30:00Z');
    expect((await as(owner, `/social/accounts/connect/${token}`)).status).toBe(404);
    await setClock(null);
  });

  it('refuses an account the provider did not return and keeps the token usable', async () => {
    const token = tokenOf(await consent(owner, 'x', 'allow'));
    const before = (await as(owner, '/social/accounts')).body.length;
    const wrong = await as(owner, `/social/accounts/connect/${token}/confirm`, 'POST', { providerAccountIds: ['x-2001', 'x-9999'] });
    expect(wrong.status).toBe(400);
    expect(wrong.body.message).toContain('x-9999');
    expect((await as(owner, '/social/accounts')).body.length).toBe(before);
    expect((await as(owner, `/social/accounts/connect/${token}/confirm`, 'POST', { providerAccountIds: 'x-2001' })).status).toBe(400);
    expect((await as(owner, `/social/accounts/connect/${token}/confirm`, 'POST', { providerAccountIds: [] })).body).toEqual([]);
  });

  it('re-connecting an expired account renews it instead of adding a second', async () => {
    const first = tokenOf(await consent(owner, 'instagram', 'allow'));
    const [account] = (await as(owner, `/social/accounts/connect/${first}/confirm`, 'POST', { providerAccountIds: ['instagram-2001'] })).body;
    await call(server, '/__control/social', { method: 'POST', body: { organisationId: ACME, expireAccount: account.id } });
    const expired = (await as(owner, '/social/accounts')).body.find((a: { id: string }) => a.id === account.id);
    expect(expired.status).toBe('token_expired');
    const second = tokenOf(await consent(owner, 'instagram', 'allow'));
    const renewed = (await as(owner, `/social/accounts/connect/${second}/confirm`, 'POST', { providerAccountIds: ['instagram-2001'] })).body;
    expect(renewed).toMatchObject([{ id: account.id, status: 'active', statusReason: null }]);
  });

  it.each([
    ['pinterest', 'Pinterest OAuth is not configured on this deployment.'],
    ['threads', 'unknown provider'],
  ])('refuses to start a connection with %s', async (provider, message) => {
    const answer = await as(owner, `/social/accounts/${provider}/connect`, 'POST', {});
    expect(answer.status).toBe(400);
    expect(answer.body.message).toBe(message);
  });

  it('lists the providers with whether each is configured, and disconnects only its own organisation\'s accounts', async () => {
    const providers = (await as(owner, '/social/accounts/providers')).body;
    expect(providers).toContainEqual({ provider: 'pinterest', configured: false });
    expect(providers).toContainEqual({ provider: 'facebook', configured: true });
    const borealis = (await sessionFor(server, 'borealis')).accessToken;
    expect((await as(borealis, `/social/accounts/${FACEBOOK}`, 'DELETE', undefined, BOREALIS)).status).toBe(404);
    expect((await as(owner, `/social/accounts/${FACEBOOK}`, 'DELETE')).status).toBe(200);
    expect((await as(owner, '/social/accounts')).body.some((a: { id: string }) => a.id === FACEBOOK)).toBe(false);
  });
});
