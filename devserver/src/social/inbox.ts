/**
 * The social inbox under /social/inbox: conversations synced from the connected accounts, replies
 * sent as the conversation's own account, assignment to members, status, and saved replies.
 */
import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { badRequest, HttpError, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { clockNowIso } from '../core/clock.ts';
import { requireSocial } from './access.ts';
import { CONVERSATION_STATUSES, settingsOf, type ConversationStatus, type SocialConversationRecord } from './records.ts';

const fail = (message: string) => badRequest(message, 'VALIDATION_FAILED');
/** The longest reply the screens let a member write. */
export const MAX_REPLY = 2000;

const isStatus = (value: unknown): value is ConversationStatus => (CONVERSATION_STATUSES as readonly unknown[]).includes(value);

function optionalText(body: Record<string, unknown>, key: string, max: number): string | null {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') throw fail(`${key} must be a text`);
  if (value.length > max) throw fail(`${key} is too long`);
  return value.trim() || null;
}

export function registerInboxRoutes(router: Router, app: App): void {
  const { store } = app;
  const access = async (ctx: Ctx): Promise<OrgAccess> => organisationAccess(app, ctx, await authenticate(app, ctx));
  const body = async (ctx: Ctx) => (await ctx.json()) as Record<string, unknown>;
  const sync = (organisationId: string, id?: string) => app.hub.sync(organisationId, 'social.inbox', id);

  const shape = ({ organisationId: _o, ...c }: SocialConversationRecord, withMessages: boolean) => {
    const account = store.socialAccounts.get(c.accountId);
    const { messages, ...rest } = c;
    return { ...rest, account: account ? { displayName: account.displayName } : null, ...(withMessages ? { messages } : {}) };
  };

  const conversationOf = (a: OrgAccess, id: string) => {
    const c = store.socialConversations.get(id);
    // Another organisation's ids are not revealed.
    if (!c || c.organisationId !== a.organisation.id) throw notFound('Conversation not found');
    return c;
  };

  router.get('/social/inbox/conversations', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'inbox', 'view');
    const status = ctx.query.get('status') || null;
    if (status && !isStatus(status)) throw fail('status is not a conversation status');
    const accountId = ctx.query.get('accountId') || null;
    const assigneeId = ctx.query.get('assigneeId') || null;
    return store.socialConversations
      .list((c) => c.organisationId === a.organisation.id && (!status || c.status === status) && (!accountId || c.accountId === accountId) && (!assigneeId || c.assigneeId === assigneeId))
      .sort((x, y) => y.lastMessageAt.localeCompare(x.lastMessageAt))
      .map((c) => shape(c, false));
  });

  router.get('/social/inbox/conversations/:id', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'inbox', 'view');
    return shape(conversationOf(a, ctx.params.id!), true);
  });

  router.post('/social/inbox/conversations/:id/reply', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'inbox', 'reply');
    const c = conversationOf(a, ctx.params.id!);
    const text = optionalText(await body(ctx), 'body', MAX_REPLY);
    if (!text) throw fail('body is required');
    // A reply goes out only as the conversation's own account, and only while the organisation still has it.
    const account = store.socialAccounts.get(c.accountId);
    if (!account || account.organisationId !== a.organisation.id) throw new HttpError(409, 'The account of this conversation is no longer connected', 'ACCOUNT_GONE');
    if (account.status !== 'active') throw new HttpError(409, `The account needs attention: ${account.statusReason ?? account.status}`, 'ACCOUNT_NEEDS_ATTENTION');
    const failing = settingsOf(store, a.organisation.id).failingProviders[c.provider];
    if (failing) throw new HttpError(502, failing, 'PROVIDER_ERROR');
    const at = clockNowIso();
    const message = { id: randomUUID(), direction: 'outbound' as const, body: text, authorName: account.displayName, sentAt: at };
    store.socialConversations.update(c.id, { messages: [...c.messages, message], lastMessageAt: at });
    sync(a.organisation.id, c.id);
    return message;
  });

  router.post('/social/inbox/conversations/:id/status', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'inbox', 'status');
    const c = conversationOf(a, ctx.params.id!);
    const status = (await body(ctx)).status;
    if (!isStatus(status)) throw fail('status is not a conversation status');
    store.socialConversations.update(c.id, { status });
    sync(a.organisation.id, c.id);
    return { success: true };
  });

  router.post('/social/inbox/conversations/:id/assign', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'inbox', 'assign');
    const c = conversationOf(a, ctx.params.id!);
    const b = await body(ctx);
    if (!('assigneeId' in b)) throw fail('assigneeId is required (null to unassign)');
    const assigneeId = b.assigneeId;
    if (assigneeId !== null && (typeof assigneeId !== 'string' || !store.memberships.of(a.organisation.id, assigneeId))) throw fail('assigneeId is not a member');
    // Handing out an open conversation marks it assigned; taking it back opens it again. Resolved and escalated ones keep their status.
    const status: ConversationStatus =
      assigneeId !== null && c.status === 'open' ? 'assigned' : assigneeId === null && c.status === 'assigned' ? 'open' : c.status;
    store.socialConversations.update(c.id, { assigneeId, status });
    sync(a.organisation.id, c.id);
    return { success: true };
  });

  const savedShape = ({ organisationId: _o, ...r }: ReturnType<typeof store.socialSavedReplies.list>[number]) => r;

  router.get('/social/inbox/saved-replies', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'inbox', 'view');
    return store.socialSavedReplies.list((r) => r.organisationId === a.organisation.id).map(savedShape);
  });

  router.post('/social/inbox/saved-replies', async (ctx) => {
    const a = await access(ctx);
    requireSocial(a, 'inbox', 'reply');
    const b = await body(ctx);
    const text = optionalText(b, 'body', MAX_REPLY);
    if (!text) throw fail('body is required');
    const title = optionalText(b, 'title', 200) ?? text.slice(0, 40);
    const saved = store.socialSavedReplies.insert({ organisationId: a.organisation.id, title, body: text, createdById: a.user.id, createdAt: clockNowIso() });
    return savedShape(saved);
  });

  if (!app.config.testControl) return;
  // Conversations arriving from the networks: each names an account of the organisation and its inbound messages.
  router.post('/__control/social/inbox', async (ctx) => {
    const b = await body(ctx);
    const organisationId = b.organisationId;
    if (typeof organisationId !== 'string' || !store.organisations.get(organisationId)) throw badRequest('organisationId is not an organisation');
    if (!Array.isArray(b.conversations)) throw badRequest('conversations must be a list');
    const made = (b.conversations as Array<Record<string, unknown>>).map((c) => {
      const account = typeof c.accountId === 'string' ? store.socialAccounts.get(c.accountId) : undefined;
      if (!account || account.organisationId !== organisationId) throw badRequest('accountId is not an account of the organisation');
      if (c.status !== undefined && !isStatus(c.status)) throw badRequest('status is not a conversation status');
      const messages = (Array.isArray(c.messages) ? c.messages : []) as Array<Record<string, unknown>>;
      const at = typeof c.lastMessageAt === 'string' ? new Date(c.lastMessageAt).toISOString() : clockNowIso();
      return {
        ...(typeof c.id === 'string' ? { id: c.id } : {}),
        organisationId, accountId: account.id, provider: account.provider,
        participantName: typeof c.participantName === 'string' ? c.participantName : null,
        participantHandle: typeof c.participantHandle === 'string' ? c.participantHandle : null,
        subject: typeof c.subject === 'string' ? c.subject : null,
        providerThreadId: typeof c.providerThreadId === 'string' ? c.providerThreadId : `thread-${randomUUID().slice(0, 8)}`,
        status: (c.status as ConversationStatus | undefined) ?? 'open',
        assigneeId: typeof c.assigneeId === 'string' ? c.assigneeId : null,
        lastMessageAt: at,
        messages: messages.map((m) => ({
          id: randomUUID(), direction: m.direction === 'outbound' ? ('outbound' as const) : ('inbound' as const), body: String(m.body ?? ''),
          authorName: typeof m.authorName === 'string' ? m.authorName : null, sentAt: typeof m.sentAt === 'string' ? new Date(m.sentAt).toISOString() : at,
        })),
      };
    });
    const stored = made.map((c) => store.socialConversations.insert(c));
    sync(organisationId);
    return stored.map((c) => c.id);
  });
}
