import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, BOREALIS, PEOPLE, call, sessionFor, startTestServer } from '../harness.ts';
import { FACEBOOK, LINKEDIN, X } from './fixtures.ts';

let server: RunningServer;
let owner: string;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  owner = (await sessionFor(server, 'owner')).accessToken;
  const grown = await call(server, '/__control/social/inbox', {
    method: 'POST',
    body: {
      organisationId: ACME,
      conversations: [
        { id: 'older', accountId: LINKEDIN, participantName: 'Lee', subject: 'Partnership', lastMessageAt: '2026-03-01T09:00:00Z', messages: [{ body: 'Shall we talk?' }] },
        { id: 'newer', accountId: X, participantName: 'Dana', participantHandle: '@dana', subject: 'Order late', lastMessageAt: '2026-03-02T09:00:00Z', messages: [{ body: 'Where is my order?' }] },
      ],
    },
  });
  expect(grown.status).toBe(200);
});

const as = (token: string, path: string, method = 'GET', body?: unknown, org = ACME) => call(server, path, { method, token, org, body });
const memberId = () => server.app.store.users.byEmail(PEOPLE.member.email)!.id;

it('lists conversations newest first without their messages, and a thread with them and its account', async () => {
  const list = (await as(owner, '/social/inbox/conversations')).body;
  expect(list.map((c: { id: string }) => c.id)).toEqual(['newer', 'older']);
  expect(list[0]).not.toHaveProperty('messages');
  expect(list[0]).not.toHaveProperty('organisationId');
  const thread = (await as(owner, '/social/inbox/conversations/newer')).body;
  expect(thread).toMatchObject({ provider: 'x', account: { displayName: 'Company on X' }, status: 'open', messages: [{ direction: 'inbound', body: 'Where is my order?' }] });
  expect((await as(owner, '/social/inbox/conversations?status=open&accountId=' + LINKEDIN)).body.map((c: { id: string }) => c.id)).toEqual(['older']);
});

it('replies as the conversation\'s account, trimmed, and moves the thread to the top', async () => {
  const reply = await as(owner, '/social/inbox/conversations/older/reply', 'POST', { body: '  Happy to!  ' });
  expect(reply.status).toBe(200);
  const thread = (await as(owner, '/social/inbox/conversations/older')).body;
  expect(thread.messages.at(-1)).toMatchObject({ direction: 'outbound', body: 'Happy to!', authorName: 'Company Page' });
  expect((await as(owner, '/social/inbox/conversations')).body[0].id).toBe('older');
});

it.each([
  [{}, 400, 'body is required'],
  [{ body: '   ' }, 400, 'body is required'],
  [{ body: 'x'.repeat(2001) }, 400, 'body is too long'],
  [{ body: 42 }, 400, 'body must be a text'],
])('refuses the reply %j and keeps the thread as it was', async (body, status, message) => {
  const answer = await as(owner, '/social/inbox/conversations/newer/reply', 'POST', body);
  expect([answer.status, answer.body.message]).toEqual([status, message]);
  expect((await as(owner, '/social/inbox/conversations/newer')).body.messages).toHaveLength(1);
});

it('refuses a reply the network fails, or through an account that expired or was disconnected, and stores nothing', async () => {
  await call(server, '/__control/social', { method: 'POST', body: { organisationId: ACME, failingProviders: { x: 'Rate limit reached' } } });
  const failed = await as(owner, '/social/inbox/conversations/newer/reply', 'POST', { body: 'Soon' });
  expect([failed.status, failed.body.message]).toEqual([502, 'Rate limit reached']);
  await call(server, '/__control/social', { method: 'POST', body: { organisationId: ACME, expireAccount: LINKEDIN } });
  expect((await as(owner, '/social/inbox/conversations/older/reply', 'POST', { body: 'Soon' })).status).toBe(409);
  await call(server, '/__control/social/inbox', { method: 'POST', body: { organisationId: ACME, conversations: [{ id: 'fb', accountId: FACEBOOK, messages: [] }] } });
  expect((await as(owner, `/social/accounts/${FACEBOOK}`, 'DELETE')).status).toBe(200);
  expect((await as(owner, '/social/inbox/conversations/fb/reply', 'POST', { body: 'Soon' })).status).toBe(409);
  for (const id of ['newer', 'older', 'fb']) expect((await as(owner, `/social/inbox/conversations/${id}`)).body.messages.filter((m: { direction: string }) => m.direction === 'outbound')).toEqual([]);
});

it('assigns only members, marks an open conversation assigned, and opens it again when taken back', async () => {
  const borealisOwner = server.app.store.users.byEmail(PEOPLE.borealis.email)!.id;
  const refused = await as(owner, '/social/inbox/conversations/newer/assign', 'POST', { assigneeId: borealisOwner });
  expect([refused.status, refused.body.message]).toEqual([400, 'assigneeId is not a member']);
  expect((await as(owner, '/social/inbox/conversations/newer/assign', 'POST', {})).status).toBe(400);
  await as(owner, '/social/inbox/conversations/newer/assign', 'POST', { assigneeId: memberId() });
  expect((await as(owner, '/social/inbox/conversations/newer')).body).toMatchObject({ assigneeId: memberId(), status: 'assigned' });
  expect((await as(owner, `/social/inbox/conversations?assigneeId=${memberId()}`)).body.map((c: { id: string }) => c.id)).toEqual(['newer']);
  await as(owner, '/social/inbox/conversations/newer/assign', 'POST', { assigneeId: null });
  expect((await as(owner, '/social/inbox/conversations/newer')).body).toMatchObject({ assigneeId: null, status: 'open' });
});

it('sets only the four statuses', async () => {
  expect((await as(owner, '/social/inbox/conversations/newer/status', 'POST', { status: 'closed' })).status).toBe(400);
  expect((await as(owner, '/social/inbox/conversations/newer/status', 'POST', { status: 'resolved' })).status).toBe(200);
  expect((await as(owner, '/social/inbox/conversations/newer')).body.status).toBe('resolved');
  expect((await as(owner, '/social/inbox/conversations?status=archived')).status).toBe(400);
});

it('keeps conversations to their organisation', async () => {
  const borealis = (await sessionFor(server, 'borealis')).accessToken;
  expect((await as(borealis, '/social/inbox/conversations', 'GET', undefined, BOREALIS)).body).toEqual([]);
  for (const [path, method, body] of [
    ['/social/inbox/conversations/newer', 'GET', undefined],
    ['/social/inbox/conversations/newer/reply', 'POST', { body: 'Hi' }],
    ['/social/inbox/conversations/newer/status', 'POST', { status: 'resolved' }],
    ['/social/inbox/conversations/newer/assign', 'POST', { assigneeId: null }],
  ] as const) {
    expect((await as(borealis, path, method, body, BOREALIS)).status).toBe(404);
  }
  expect((await as(owner, '/social/inbox/conversations/newer')).body).toMatchObject({ status: 'open', messages: [{ body: 'Where is my order?' }] });
});
