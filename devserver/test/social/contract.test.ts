import { afterAll, beforeAll, beforeEach, expect, it } from 'vitest';
import type { RunningServer } from '../../src/server.ts';
import { ACME, call, sessionFor, startTestServer } from '../harness.ts';
import { FACEBOOK, X, placePost } from './fixtures.ts';

/**
 * Who may call which social route: every route against every role. "ok" is any 2xx; 400 means the
 * rights check passed and the (deliberately empty) body was refused. Removing any one access check
 * of the social families turns a cell red. Manager and member hold no social rights; the chosen
 * members hold only the rights listed in CHOSEN.
 */
let server: RunningServer;
beforeAll(async () => {
  server = await startTestServer();
});
afterAll(() => server.close());
beforeEach(async () => {
  await server.reset();
  placePost(server, 'draft-1', 'draft');
  placePost(server, 'pending-1', 'pending_approval');
  placePost(server, 'scheduled-1', 'scheduled');
  const at = '2026-01-01T00:00:00.000Z';
  server.app.store.socialCampaigns.insert({
    id: 'camp-1', organisationId: ACME, name: 'Launch', description: null, brief: null, status: 'active', startDate: null, endDate: null, targetAudience: null, goals: null,
    managerId: 'someone', contributorIds: [], targetPlatforms: [], createdAt: at, updatedAt: at,
  });
  server.app.store.socialIdeas.insert({ id: 'idea-1', organisationId: ACME, title: 'Behind the scenes', notes: null, status: 'new', source: 'manual', createdById: 'someone', createdAt: at });
  server.app.store.socialConversations.insert({
    id: 'conv-1', organisationId: ACME, accountId: X, provider: 'x', participantName: 'Dana', participantHandle: '@dana', subject: 'Order late', providerThreadId: 't-1',
    status: 'open', assigneeId: null, lastMessageAt: at, messages: [{ id: 'm-1', direction: 'inbound', body: 'Where is my order?', authorName: null, sentAt: at }],
  });
  const ownerId = server.app.store.users.byEmail('olivia.owner@acme.test')!.id;
  server.app.store.files.insert({
    id: 'library-file-1', organisationId: ACME, uploaderId: ownerId, originalName: 'a.png', mimeType: 'image/png', size: 10, status: 'processed', metadata: {},
    resourceType: 'social_media', resourceId: 'library', workspaceId: null, folderId: null, driveId: null, sha256: null, createdAt: at, updatedAt: at,
  } as never);
  server.app.store.socialMedia.insert({ id: 'media-1', organisationId: ACME, fileId: 'file-1', name: 'a.png', mimeType: 'image/png', size: 10, width: null, height: null, campaignId: null, createdAt: '2026-01-01T00:00:00.000Z' });
});

type Outcome = 'ok' | 400 | 403 | 404;
type Role = 'owner' | 'admin' | 'manager' | 'member' | 'outsider' | 'viewer' | 'author' | 'reviewer' | 'publisher' | 'connector' | 'planner' | 'campaigner' | 'listener' | 'responder' | 'dispatcher';
const ROLES: Role[] = ['owner', 'admin', 'manager', 'member', 'outsider', 'viewer', 'author', 'reviewer', 'publisher', 'connector', 'planner', 'campaigner', 'listener', 'responder', 'dispatcher'];

const CHOSEN: Partial<Record<Role, string[]>> = {
  viewer: ['social.access', 'social.post.view'],
  author: ['social.access', 'social.post.create', 'social.post.edit', 'social.post.submit', 'social.media.upload', 'social.account.view'],
  reviewer: ['social.access', 'social.post.approve', 'social.post.reject'],
  publisher: ['social.access', 'social.dashboard.view', 'social.post.schedule', 'social.post.publish', 'social.post.cancel', 'social.post.delete', 'social.media.delete', 'social.media.view'],
  connector: ['social.access', 'social.account.view', 'social.account.manage'],
  planner: ['social.access', 'social.campaign.view', 'social.idea.view', 'social.idea.create'],
  campaigner: ['social.access', 'social.campaign.view', 'social.campaign.manage'],
  listener: ['social.access', 'social.inbox.view'],
  responder: ['social.access', 'social.inbox.view', 'social.inbox.reply'],
  dispatcher: ['social.access', 'social.inbox.view', 'social.inbox.assign'],
};

/** Owner and admin may do everything; the others only what `extra` grants. */
const only = (...allowed: Role[]): Record<Role, Outcome> => {
  const row = Object.fromEntries(ROLES.map((r) => [r, 403])) as Record<Role, Outcome>;
  for (const r of ['owner', 'admin', ...allowed] as Role[]) row[r] = 'ok';
  return row;
};
/** Past the rights check the (made-up) connect token is nobody's: 404. */
const unknownToken = (...allowed: Role[]) => Object.fromEntries(Object.entries(only(...allowed)).map(([r, o]) => [r, o === 'ok' ? 404 : o])) as Record<Role, Outcome>;
const refusedBody = (...allowed: Role[]) => Object.fromEntries(Object.entries(only(...allowed)).map(([r, o]) => [r, o === 'ok' ? 400 : o])) as Record<Role, Outcome>;

const ROUTES: Array<[string, string, string, unknown, Record<Role, Outcome>]> = [
  ['read the overview', 'GET', '/social/overview', undefined, only('publisher')],
  ['list accounts', 'GET', '/social/accounts', undefined, only('author', 'connector')],
  ['list providers', 'GET', '/social/accounts/providers', undefined, only('author', 'connector')],
  ['start a connection', 'POST', '/social/accounts/facebook/connect', { client: 'desktop' }, only('connector')],
  ['read discovered accounts', 'GET', '/social/accounts/connect/no-such-token', undefined, unknownToken('connector')],
  ['confirm a connection', 'POST', '/social/accounts/connect/no-such-token/confirm', { providerAccountIds: [] }, unknownToken('connector')],
  ['cancel a connection', 'DELETE', '/social/accounts/connect/no-such-token', undefined, unknownToken('connector')],
  ['disconnect an account', 'DELETE', `/social/accounts/${FACEBOOK}`, undefined, only('connector')],
  ['read the analytics summary', 'GET', '/social/analytics/summary', undefined, only()],
  ['list posts', 'GET', '/social/posts?take=5', undefined, only('viewer')],
  ['read a post', 'GET', '/social/posts/draft-1', undefined, only('viewer')],
  ['validate a post', 'GET', '/social/posts/draft-1/validate', undefined, only('viewer')],
  ['read the calendar', 'GET', '/social/calendar?from=2098-12-01T00:00:00Z&to=2099-02-01T00:00:00Z', undefined, only('viewer')],
  ['create a post', 'POST', '/social/posts', { caption: 'New', accountIds: [] }, only('author')],
  ['edit a post', 'PATCH', '/social/posts/draft-1', { caption: 'Edited' }, only('author')],
  ['delete a post', 'DELETE', '/social/posts/draft-1', undefined, only('publisher')],
  ['submit a post', 'POST', '/social/posts/draft-1/submit', undefined, only('author')],
  ['approve a post', 'POST', '/social/posts/pending-1/approve', {}, only('reviewer')],
  ['reject a post', 'POST', '/social/posts/pending-1/reject', { note: 'No' }, only('reviewer')],
  ['request changes', 'POST', '/social/posts/pending-1/request-changes', {}, only('reviewer')],
  ['schedule a post', 'POST', '/social/posts/draft-1/schedule', { scheduledAt: '2099-03-01T09:00:00Z', timezone: 'Asia/Kolkata' }, only('publisher')],
  ['publish a post', 'POST', '/social/posts/draft-1/publish', undefined, only('publisher')],
  ['cancel a schedule', 'POST', '/social/posts/scheduled-1/cancel', undefined, only('publisher')],
  ['ask the AI', 'POST', '/social/posts/ai/assist', { prompt: 'our launch' }, only('author')],
  ['list pending approvals', 'GET', '/social/approvals?status=pending', undefined, only('viewer', 'reviewer')],
  ['list decided approvals', 'GET', '/social/approvals/history', undefined, only('viewer', 'reviewer')],
  ['comment on an approval', 'POST', '/social/approvals/pending-1-approval/comments', { body: 'Looks good' }, only('reviewer')],
  ['ask the AI for ideas', 'POST', '/social/posts/ai/assist', { kind: 'ideas', prompt: 'our launch' }, only('planner')],
  ['list campaigns', 'GET', '/social/campaigns', undefined, only('planner', 'campaigner')],
  ['read a campaign', 'GET', '/social/campaigns/camp-1', undefined, only('planner', 'campaigner')],
  ['read a campaign\'s performance', 'GET', '/social/campaigns/camp-1/performance', undefined, only('planner', 'campaigner')],
  ['create a campaign', 'POST', '/social/campaigns', {}, refusedBody('campaigner')],
  ['end a campaign', 'PATCH', '/social/campaigns/camp-1', { status: 'completed' }, only('campaigner')],
  ['list ideas', 'GET', '/social/ideas', undefined, only('planner')],
  ['save an idea', 'POST', '/social/ideas', {}, refusedBody('planner')],
  ['mark an idea used', 'PATCH', '/social/ideas/idea-1', { status: 'used' }, only('planner')],
  ['list conversations', 'GET', '/social/inbox/conversations', undefined, only('listener', 'responder', 'dispatcher')],
  ['read a conversation', 'GET', '/social/inbox/conversations/conv-1', undefined, only('listener', 'responder', 'dispatcher')],
  ['reply to a conversation', 'POST', '/social/inbox/conversations/conv-1/reply', { body: 'On its way' }, only('responder')],
  ['draft a reply with the AI', 'POST', '/social/posts/ai/assist', { kind: 'inbox-reply', prompt: 'Where is my order?' }, only('responder')],
  ['resolve a conversation', 'POST', '/social/inbox/conversations/conv-1/status', { status: 'resolved' }, only('responder', 'dispatcher')],
  ['assign a conversation', 'POST', '/social/inbox/conversations/conv-1/assign', { assigneeId: null }, only('dispatcher')],
  ['list saved replies', 'GET', '/social/inbox/saved-replies', undefined, only('listener', 'responder', 'dispatcher')],
  ['save a reply', 'POST', '/social/inbox/saved-replies', {}, refusedBody('responder')],
  ['list media', 'GET', '/social/media', undefined, only('author', 'publisher')],
  ['register media', 'POST', '/social/media', {}, refusedBody('author')],
  ['delete media', 'DELETE', '/social/media/media-1', undefined, only('publisher')],
  ['read a file of the media library', 'GET', '/files/library-file-1', undefined, { ...only('author', 'publisher'), outsider: 403, viewer: 404, reviewer: 404, connector: 404, planner: 404, campaigner: 404, listener: 404, responder: 404, dispatcher: 404, manager: 404, member: 404 }],
  ['file an upload in the media library', 'POST', '/files/presign-upload', { fileName: 'a.png', mimeType: 'image/png', size: 1, sha256: 'a'.repeat(64), resourceType: 'social_media', resourceId: 'library' }, only('author')],
];

async function chosenMember(role: Role): Promise<string> {
  const made = await call(server, '/__control/members', {
    method: 'POST',
    body: { email: `${role}@acme.test`, password: 'Chosen-Rights-2026!', organisationId: ACME, permissions: CHOSEN[role] },
  });
  const user = server.app.store.users.get(made.body.userId)!;
  const { openSession } = await import('../../src/auth/sessions.ts');
  return (await openSession(server.app, { req: { headers: {} }, ip: '127.0.0.1' } as never, user)).accessToken;
}

async function tokenOf(role: Role): Promise<string> {
  if (role === 'outsider') return (await sessionFor(server, 'borealis')).accessToken;
  if (CHOSEN[role]) return chosenMember(role);
  return (await sessionFor(server, role as 'owner' | 'admin' | 'manager' | 'member')).accessToken;
}

const cases = ROUTES.flatMap(([name, method, path, body, outcomes]) => ROLES.map((role) => [name, role, method, path, body, outcomes[role]] as const));

it.each(cases)('%s as %s', async (_name, role, method, path, body, outcome) => {
  const token = await tokenOf(role);
  const answer = await call(server, path, { method, token, org: ACME, body });
  if (outcome === 'ok') expect(answer.status, JSON.stringify(answer.body)).toBeLessThan(300);
  else expect(answer.status, JSON.stringify(answer.body)).toBe(outcome);
});
