/** The /email routes: mailboxes and their sharing, threads, labels, drafts and sending, search, contacts, templates, AI, files and administration. */
import { simpleParser } from 'mailparser';
import type { App } from '../core/app.ts';
import { clockNowIso, clockNowMs } from '../core/clock.ts';
import { ANSWERED, badRequest, conflict, forbidden, notFound, type Body, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { canReadFile } from '../files/files.ts';
import { emlOf, type Deliverer } from './delivery.ts';
import { levelOn, mailboxFor, readableMailboxes, requireEmailRight, type EmailFamilyName, type Operation } from './families.ts';
import { FOLDERS, inFolder, isFolder, matchesSearch, messagesOf, messageView, newestFirst, parseSearch, threadsOfMailbox, threadView } from './mail.ts';
import { isLevel, type DraftAddress, type DraftAttachment, type EmailDraftRecord, type EmailThreadRecord, type Mailbox } from './records.ts';

const ADDRESS = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export const THREAD_ACTIONS = ['archive', 'inbox', 'trash', 'spam', 'delete', 'read', 'unread', 'star', 'unstar', 'important', 'unimportant'] as const;
export const MESSAGE_ACTIONS = ['read', 'unread', 'star', 'unstar', 'important', 'unimportant'] as const;
const MAX_UNDO_SECONDS = 30;

type ThreadAction = (typeof THREAD_ACTIONS)[number];

export function registerEmailRoutes(router: Router, app: App, deliverer: Deliverer): void {
  const { store } = app;
  const orgAccess = async (ctx: Ctx) => organisationAccess(app, ctx, await authenticate(app, ctx));
  const sync = (access: OrgAccess, tag: string, id?: string) => app.hub.sync(access.organisation.id, `email.${tag}`, id);
  const audit = (access: OrgAccess, action: string, resourceType: string, resourceId: string) =>
    store.emailAudit.insert({ organisationId: access.organisation.id, actorId: access.user.id, action, resourceType, resourceId, createdAt: clockNowIso() });

  const mailboxView = (m: Mailbox, userId: string) => {
    const facts = threadsOfMailbox(app, m.id);
    const now = clockNowIso();
    return {
      id: m.id, emailAddress: m.emailAddress, displayName: m.displayName, provider: m.provider, kind: m.kind, status: m.status, statusReason: m.statusReason,
      messageCount: facts.reduce((n, f) => n + f.messages.length, 0),
      unread: facts.filter((f) => inFolder(f, 'inbox', m, now) && f.messages.some((x) => !x.isRead)).length,
      access: levelOn(m, userId), ownerId: m.ownerId,
    };
  };

  /** The thread of the organisation and the mailbox it lives in, when the member may act on it. */
  const threadFor = (access: OrgAccess, threadId: string, family: EmailFamilyName, operation: Operation) => {
    const thread = store.emailThreads.get(threadId);
    if (!thread || thread.organisationId !== access.organisation.id) throw notFound('Thread not found', 'THREAD_NOT_FOUND');
    const mailbox = mailboxFor(app, access, thread.mailboxId, family, operation);
    return { thread, mailbox };
  };

  const labelNames = (ids: string[]) => ids.map((id) => store.emailLabels.get(id)?.name).filter((n): n is string => Boolean(n));

  // ---- mailboxes and sharing ----

  router.get('/email/mailboxes', async (ctx) => {
    const access = await orgAccess(ctx);
    return readableMailboxes(app, access).map((m) => mailboxView(m, access.user.id));
  });

  router.get('/email/mailboxes/unread', async (ctx) => {
    const access = await orgAccess(ctx);
    const folders: Record<string, number> = {};
    const now = clockNowIso();
    for (const m of readableMailboxes(app, access)) {
      const facts = threadsOfMailbox(app, m.id).filter((f) => f.messages.some((x) => !x.isRead));
      for (const folder of FOLDERS) {
        const count = facts.filter((f) => inFolder(f, folder, m, now)).length;
        if (count) folders[`${m.id}:${folder}`] = count;
      }
    }
    return { folders };
  });

  router.post('/email/mailboxes', async (ctx) => {
    const access = await orgAccess(ctx);
    requireEmailRight(access, 'mailboxCreation', 'change');
    const f = new Fields(await ctx.json());
    const emailAddress = f.email('emailAddress');
    const displayName = f.text('displayName', { optional: true, max: 200 });
    f.check();
    if (store.emailMailboxes.find((m) => m.organisationId === access.organisation.id && m.emailAddress === emailAddress)) throw conflict('A mailbox with this address exists', 'MAILBOX_EXISTS');
    const mailbox = store.emailMailboxes.insert({
      organisationId: access.organisation.id, emailAddress, displayName: displayName || null, provider: 'internal', kind: 'shared', status: 'active',
      statusReason: null, ownerId: access.user.id, grants: [], createdAt: clockNowIso(),
    });
    audit(access, 'mailbox.created', 'mailbox', mailbox.id);
    sync(access, 'mailboxes', mailbox.id);
    ctx.res.statusCode = 201;
    return mailboxView(mailbox, access.user.id);
  });

  router.delete('/email/mailboxes/:mailboxId', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.params.mailboxId, 'mailboxes', 'remove');
    for (const t of store.emailThreads.list((x) => x.mailboxId === mailbox.id)) store.emailThreads.remove(t.id);
    for (const m of store.emailMessages.list((x) => x.mailboxId === mailbox.id)) store.emailMessages.remove(m.id);
    for (const d of store.emailDrafts.list((x) => x.mailboxId === mailbox.id)) store.emailDrafts.remove(d.id);
    store.emailMailboxes.remove(mailbox.id);
    audit(access, 'mailbox.deleted', 'mailbox', mailbox.id);
    sync(access, 'mailboxes', mailbox.id);
    return undefined;
  });

  router.get('/email/mailboxes/:mailboxId/permissions', async (ctx) => {
    const access = await orgAccess(ctx);
    return mailboxFor(app, access, ctx.params.mailboxId, 'grants', 'read').grants;
  });

  router.post('/email/mailboxes/:mailboxId/permissions', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.params.mailboxId, 'grants', 'change');
    const body = await ctx.json();
    const f = new Fields(body);
    const userId = f.text('userId', { max: 100 });
    if (!isLevel(body.level)) f.problem('level must be one of read, send, manage');
    f.check();
    if (!store.memberships.of(access.organisation.id, userId)) throw badRequest('userId must be a member of the organisation', 'VALIDATION_FAILED');
    if (userId === mailbox.ownerId) throw badRequest('The owner already manages this mailbox', 'VALIDATION_FAILED');
    const grants = [...mailbox.grants.filter((g) => g.userId !== userId), { userId, level: body.level as 'read' }];
    store.emailMailboxes.update(mailbox.id, { grants });
    audit(access, 'mailbox.granted', 'mailbox', mailbox.id);
    sync(access, 'mailboxes', mailbox.id);
    return grants;
  });

  router.delete('/email/mailboxes/:mailboxId/permissions/:userId', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.params.mailboxId, 'grants', 'change');
    if (!mailbox.grants.some((g) => g.userId === ctx.params.userId)) throw notFound('No such grant', 'GRANT_NOT_FOUND');
    store.emailMailboxes.update(mailbox.id, { grants: mailbox.grants.filter((g) => g.userId !== ctx.params.userId) });
    audit(access, 'mailbox.revoked', 'mailbox', mailbox.id);
    sync(access, 'mailboxes', mailbox.id);
    return undefined;
  });

  router.post('/email/mailboxes/:mailboxId/sync', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.params.mailboxId, 'mailboxes', 'change');
    sync(access, 'mailboxes', mailbox.id);
    return { ok: true };
  });

  // ---- threads ----

  router.get('/email/threads', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'threads', 'read');
    const folder = ctx.query.get('folder') || 'inbox';
    if (!isFolder(folder)) throw badRequest(`folder must be one of ${FOLDERS.join(', ')}`, 'VALIDATION_FAILED');
    const labelId = ctx.query.get('labelId');
    const take = ctx.query.has('take') ? Number(ctx.query.get('take')) : 50;
    if (!Number.isInteger(take) || take < 1 || take > 100) throw badRequest('take must be a whole number from 1 to 100', 'VALIDATION_FAILED');
    const cursor = ctx.query.get('cursor');
    const start = cursor ? Number(cursor) : 0;
    if (!Number.isInteger(start) || start < 0) throw badRequest('cursor is not one this server gave', 'VALIDATION_FAILED');
    const now = clockNowIso();
    const all = threadsOfMailbox(app, mailbox.id)
      .filter((f) => (labelId ? f.thread.labelIds.includes(labelId) && f.thread.folder !== 'trash' && f.thread.folder !== 'spam' : inFolder(f, folder, mailbox, now)))
      .sort(newestFirst);
    const page = all.slice(start, start + take);
    const next = start + take < all.length ? String(start + take) : undefined;
    return { threads: page.map((f) => threadView(app, f)), ...(next ? { nextCursor: next } : {}) };
  });

  router.get('/email/threads/:threadId', async (ctx) => {
    const access = await orgAccess(ctx);
    const { thread } = threadFor(access, ctx.params.threadId, 'threads', 'read');
    const names = labelNames(thread.labelIds);
    return { id: thread.id, subject: thread.subject, messages: messagesOf(app, thread.id).map((m) => messageView(app, m, names)) };
  });

  const applyThreadAction = (thread: EmailThreadRecord, action: ThreadAction) => {
    const messages = messagesOf(app, thread.id);
    switch (action) {
      case 'archive': store.emailThreads.update(thread.id, { folder: 'archive' }); break;
      case 'inbox': store.emailThreads.update(thread.id, { folder: 'inbox', snoozedUntil: null }); break;
      case 'trash': store.emailThreads.update(thread.id, { folder: 'trash' }); break;
      case 'spam': store.emailThreads.update(thread.id, { folder: 'spam' }); break;
      case 'delete':
        for (const m of messages) store.emailMessages.remove(m.id);
        store.emailThreads.remove(thread.id);
        break;
      case 'read': case 'unread':
        for (const m of messages) store.emailMessages.update(m.id, { isRead: action === 'read' });
        break;
      case 'star': store.emailThreads.update(thread.id, { isStarred: true }); break;
      case 'unstar':
        store.emailThreads.update(thread.id, { isStarred: false });
        for (const m of messages) if (m.isStarred) store.emailMessages.update(m.id, { isStarred: false });
        break;
      case 'important': store.emailThreads.update(thread.id, { isImportant: true }); break;
      case 'unimportant':
        store.emailThreads.update(thread.id, { isImportant: false });
        for (const m of messages) if (m.isImportant) store.emailMessages.update(m.id, { isImportant: false });
        break;
    }
  };

  const actionOf = (body: Body, allowed: readonly string[]) => {
    if (typeof body.action !== 'string' || !allowed.includes(body.action)) throw badRequest(`action must be one of ${allowed.join(', ')}`, 'VALIDATION_FAILED');
    return body.action;
  };

  router.post('/email/threads/:threadId/actions', async (ctx) => {
    const access = await orgAccess(ctx);
    const { thread } = threadFor(access, ctx.params.threadId, 'threads', 'change');
    const action = actionOf(await ctx.json(), THREAD_ACTIONS) as ThreadAction;
    applyThreadAction(thread, action);
    sync(access, 'threads', thread.id);
    return { ok: true };
  });

  router.post('/email/threads/:threadId/snooze', async (ctx) => {
    const access = await orgAccess(ctx);
    const { thread } = threadFor(access, ctx.params.threadId, 'threads', 'change');
    const { until } = await ctx.json();
    if (typeof until !== 'string' || Number.isNaN(Date.parse(until))) throw badRequest('until must be an ISO instant', 'VALIDATION_FAILED');
    if (Date.parse(until) <= clockNowMs()) throw badRequest('until must be in the future', 'VALIDATION_FAILED');
    store.emailThreads.update(thread.id, { snoozedUntil: new Date(until).toISOString(), folder: thread.folder === 'archive' ? 'inbox' : thread.folder });
    sync(access, 'threads', thread.id);
    return { ok: true, snoozedUntil: new Date(until).toISOString() };
  });

  const idList = (value: unknown, name: string): string[] => {
    if (!Array.isArray(value) || value.length === 0 || value.length > 500 || !value.every((x) => typeof x === 'string')) {
      throw badRequest(`${name} must be a list of 1 to 500 ids`, 'VALIDATION_FAILED');
    }
    return [...new Set(value as string[])];
  };

  router.post('/email/threads/bulk', async (ctx) => {
    const access = await orgAccess(ctx);
    const body = await ctx.json();
    if (body.messageIds !== undefined) {
      const action = actionOf(body, MESSAGE_ACTIONS);
      // Every message is checked before any changes: a refused one changes nothing.
      const messages = idList(body.messageIds, 'messageIds').map((id) => {
        const m = store.emailMessages.get(id);
        if (!m || m.organisationId !== access.organisation.id) throw notFound('Message not found', 'MESSAGE_NOT_FOUND');
        mailboxFor(app, access, m.mailboxId, 'messages', 'change');
        return m;
      });
      for (const m of messages) {
        const patch = action === 'read' || action === 'unread' ? { isRead: action === 'read' }
          : action === 'star' || action === 'unstar' ? { isStarred: action === 'star' } : { isImportant: action === 'important' };
        store.emailMessages.update(m.id, patch);
      }
      sync(access, 'threads');
      return { ok: true, count: messages.length };
    }
    const action = actionOf(body, THREAD_ACTIONS) as ThreadAction;
    const threads = idList(body.threadIds, 'threadIds').map((id) => threadFor(access, id, 'threads', 'change').thread);
    for (const t of threads) applyThreadAction(t, action);
    sync(access, 'threads');
    return { ok: true, count: threads.length };
  });

  router.post('/email/messages/:messageId/actions', async (ctx) => {
    const access = await orgAccess(ctx);
    const m = store.emailMessages.get(ctx.params.messageId);
    if (!m || m.organisationId !== access.organisation.id) throw notFound('Message not found', 'MESSAGE_NOT_FOUND');
    mailboxFor(app, access, m.mailboxId, 'messages', 'change');
    const action = actionOf(await ctx.json(), MESSAGE_ACTIONS);
    const patch = action === 'read' || action === 'unread' ? { isRead: action === 'read' }
      : action === 'star' || action === 'unstar' ? { isStarred: action === 'star' } : { isImportant: action === 'important' };
    store.emailMessages.update(m.id, patch);
    sync(access, 'threads', m.threadId);
    return { ok: true };
  });

  // ---- labels ----

  router.get('/email/labels', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'labels', 'read');
    return store.emailLabels.list((l) => l.mailboxId === mailbox.id).sort((a, b) => a.name.localeCompare(b.name))
      .map(({ id, name, color, role }) => ({ id, name, color, role }));
  });

  router.post('/email/labels', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'labels', 'change');
    const f = new Fields(await ctx.json());
    const name = f.text('name', { max: 80 });
    const color = f.text('color', { optional: true, max: 20 });
    f.check();
    const existing = store.emailLabels.find((l) => l.mailboxId === mailbox.id && l.name.toLowerCase() === name.toLowerCase());
    if (existing) return { id: existing.id, name: existing.name, color: existing.color, role: existing.role };
    const label = store.emailLabels.insert({ organisationId: access.organisation.id, mailboxId: mailbox.id, name, color: color || null, role: null });
    sync(access, 'labels', label.id);
    ctx.res.statusCode = 201;
    return { id: label.id, name: label.name, color: label.color, role: label.role };
  });

  router.delete('/email/labels/:labelId', async (ctx) => {
    const access = await orgAccess(ctx);
    const label = store.emailLabels.get(ctx.params.labelId);
    if (!label || label.organisationId !== access.organisation.id) throw notFound('Label not found', 'LABEL_NOT_FOUND');
    mailboxFor(app, access, label.mailboxId, 'labels', 'remove');
    if (label.role) throw badRequest('The labels of the system cannot be deleted', 'VALIDATION_FAILED');
    store.emailLabels.remove(label.id);
    for (const t of store.emailThreads.list((x) => x.labelIds.includes(label.id))) store.emailThreads.update(t.id, { labelIds: t.labelIds.filter((id) => id !== label.id) });
    sync(access, 'labels', label.id);
    return undefined;
  });

  router.post('/email/threads/labels', async (ctx) => {
    const access = await orgAccess(ctx);
    const body = await ctx.json();
    const threads = idList(body.threadIds, 'threadIds').map((id) => threadFor(access, id, 'labels', 'change').thread);
    const labelIds = idList(body.labelIds, 'labelIds');
    for (const id of labelIds) {
      const label = store.emailLabels.get(id);
      if (!label || threads.some((t) => t.mailboxId !== label.mailboxId)) throw badRequest('Each label must belong to the mailbox of the threads', 'VALIDATION_FAILED');
    }
    const remove = body.remove === true;
    for (const t of threads) {
      const next = remove ? t.labelIds.filter((id) => !labelIds.includes(id)) : [...new Set([...t.labelIds, ...labelIds])];
      store.emailThreads.update(t.id, { labelIds: next });
    }
    sync(access, 'threads');
    return { ok: true };
  });

  // ---- drafts and sending ----

  const draftView = (d: EmailDraftRecord) => ({
    id: d.id, mailboxId: d.mailboxId, threadId: d.threadId, inReplyToMessageId: d.inReplyToMessageId, replyKind: d.replyKind,
    to: d.to, cc: d.cc, bcc: d.bcc, subject: d.subject, bodyText: d.bodyText, bodyHtml: d.bodyHtml, attachments: d.attachments,
    scheduledAt: d.scheduledAt, updatedAt: d.updatedAt,
  });

  const addresses = (f: Fields, value: unknown, name: string): DraftAddress[] => {
    if (value === undefined || value === null) return [];
    if (!Array.isArray(value) || value.length > 100) {
      f.problem(`${name} must be a list of at most 100 recipients`);
      return [];
    }
    return value.flatMap((item) => {
      const address = typeof item === 'object' && item && typeof (item as Body).address === 'string' ? ((item as Body).address as string).trim() : null;
      const rawName = typeof item === 'object' && item ? (item as Body).name : undefined;
      if (!address || address.length > 254 || /[\r\n]/.test(address)) {
        f.problem(`${name} must hold recipients with an address`);
        return [];
      }
      const display = typeof rawName === 'string' && rawName.trim() ? rawName.trim().slice(0, 200).replace(/[\r\n]/g, ' ') : null;
      return [{ address, name: display }];
    });
  };

  const attachmentsOf = (f: Fields, value: unknown, access: OrgAccess): DraftAttachment[] => {
    if (value === undefined || value === null) return [];
    if (!Array.isArray(value) || value.length > 50) {
      f.problem('attachments must be a list of at most 50 files');
      return [];
    }
    return value.flatMap((item) => {
      const fileId = typeof item === 'object' && item ? (item as Body).fileId : undefined;
      const file = typeof fileId === 'string' ? store.files.get(fileId) : undefined;
      if (!file || file.organisationId !== access.organisation.id || !canReadFile(app, file, access.user.id)) {
        f.problem('attachments must name files of the organisation that you may read');
        return [];
      }
      return [{ fileId: file.id, filename: file.originalName, mimeType: file.mimeType || 'application/octet-stream', size: file.size }];
    });
  };

  /** The draft fields a body gives (all optional but the mailbox on creation). */
  const readDraft = (body: Body, access: OrgAccess, mailbox: Mailbox, partial: boolean) => {
    const f = new Fields(body);
    const patch: Partial<EmailDraftRecord> = {};
    if (!partial || 'to' in body) patch.to = addresses(f, body.to, 'to');
    if (!partial || 'cc' in body) patch.cc = addresses(f, body.cc, 'cc');
    if (!partial || 'bcc' in body) patch.bcc = addresses(f, body.bcc, 'bcc');
    if (!partial || 'subject' in body) patch.subject = f.text('subject', { optional: true, max: 998 }).replace(/[\r\n]+/g, ' ');
    if (!partial || 'bodyText' in body) patch.bodyText = f.text('bodyText', { optional: true, max: 1_000_000, trim: false });
    if (!partial || 'bodyHtml' in body) patch.bodyHtml = f.text('bodyHtml', { optional: true, max: 2_000_000, trim: false });
    if (!partial || 'attachments' in body) patch.attachments = attachmentsOf(f, body.attachments, access);
    if (!partial) {
      const replyKind = body.replyKind ?? null;
      if (replyKind !== null && replyKind !== 'reply' && replyKind !== 'replyAll' && replyKind !== 'forward') f.problem('replyKind must be reply, replyAll or forward');
      patch.replyKind = replyKind as EmailDraftRecord['replyKind'];
      const threadId = typeof body.threadId === 'string' && body.threadId ? body.threadId : null;
      const thread = threadId ? store.emailThreads.get(threadId) : null;
      if (threadId && (!thread || thread.mailboxId !== mailbox.id)) f.problem('threadId must be a thread of the mailbox');
      const inReply = typeof body.inReplyToMessageId === 'string' && body.inReplyToMessageId ? body.inReplyToMessageId : null;
      const original = inReply ? store.emailMessages.get(inReply) : null;
      if (inReply && (!original || original.mailboxId !== mailbox.id)) f.problem('inReplyToMessageId must be a message of the mailbox');
      patch.threadId = threadId;
      patch.inReplyToMessageId = inReply;
    }
    f.check();
    return patch;
  };

  const ownDraft = (access: OrgAccess, draftId: string) => {
    const draft = store.emailDrafts.get(draftId);
    if (!draft || draft.organisationId !== access.organisation.id) throw notFound('Draft not found', 'DRAFT_NOT_FOUND');
    mailboxFor(app, access, draft.mailboxId, 'drafts', 'change');
    if (draft.authorId !== access.user.id) throw forbidden('This draft belongs to another member', 'EMAIL_ACCESS_DENIED');
    return draft;
  };

  router.get('/email/drafts', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'drafts', 'read');
    return store.emailDrafts.list((d) => d.mailboxId === mailbox.id && d.authorId === access.user.id && d.status === 'draft')
      .sort((a, b) => b.updatedAt.localeCompare(a.updatedAt)).map(draftView);
  });

  router.get('/email/drafts/scheduled', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'drafts', 'read');
    return store.emailDrafts.list((d) => d.mailboxId === mailbox.id && d.authorId === access.user.id && d.status === 'scheduled')
      .sort((a, b) => (a.scheduledAt ?? '').localeCompare(b.scheduledAt ?? '')).map(draftView);
  });

  router.post('/email/drafts', async (ctx) => {
    const access = await orgAccess(ctx);
    const body = await ctx.json();
    const mailbox = mailboxFor(app, access, typeof body.mailboxId === 'string' ? body.mailboxId : null, 'drafts', 'change');
    const fields = readDraft(body, access, mailbox, false);
    const draft = store.emailDrafts.insert({
      organisationId: access.organisation.id, mailboxId: mailbox.id, authorId: access.user.id, threadId: null, inReplyToMessageId: null, replyKind: null,
      to: [], cc: [], bcc: [], subject: '', bodyText: '', bodyHtml: '', attachments: [], ...fields, scheduledAt: null, status: 'draft', updatedAt: clockNowIso(),
    });
    sync(access, 'drafts', draft.id);
    ctx.res.statusCode = 201;
    return draftView(draft);
  });

  router.patch('/email/drafts/:draftId', async (ctx) => {
    const access = await orgAccess(ctx);
    const draft = ownDraft(access, ctx.params.draftId);
    if (draft.status === 'queued' || draft.status === 'sent') throw conflict('This message is already being sent', 'DRAFT_SENDING');
    const mailbox = store.emailMailboxes.get(draft.mailboxId)!;
    const saved = store.emailDrafts.update(draft.id, { ...readDraft(await ctx.json(), access, mailbox, true), updatedAt: clockNowIso() })!;
    sync(access, 'drafts', draft.id);
    return draftView(saved);
  });

  const cancelDeliveries = (draftId: string) => {
    for (const d of store.emailDeliveries.list((x) => x.draftId === draftId && (x.status === 'queued' || x.status === 'scheduled'))) {
      store.emailDeliveries.update(d.id, { status: 'cancelled' });
    }
  };

  router.delete('/email/drafts/:draftId', async (ctx) => {
    const access = await orgAccess(ctx);
    const draft = ownDraft(access, ctx.params.draftId);
    if (draft.status === 'queued' || draft.status === 'sent') throw conflict('This message is already being sent', 'DRAFT_SENDING');
    cancelDeliveries(draft.id);
    store.emailDrafts.remove(draft.id);
    sync(access, 'drafts', draft.id);
    return undefined;
  });

  router.post('/email/drafts/:draftId/send', async (ctx) => {
    const access = await orgAccess(ctx);
    const draft = ownDraft(access, ctx.params.draftId);
    if (draft.status === 'queued' || draft.status === 'sent') throw conflict('This message is already being sent', 'DRAFT_SENDING');
    const body = await ctx.json();
    const f = new Fields(body);
    const all = [...draft.to, ...draft.cc, ...draft.bcc];
    if (draft.to.length === 0) f.problem('Add at least one recipient');
    for (const a of all) if (!ADDRESS.test(a.address)) f.problem(`${a.address} is not a valid email address`);
    let scheduledAt: string | null = null;
    if (body.scheduledAt !== undefined && body.scheduledAt !== null) {
      if (typeof body.scheduledAt !== 'string' || Number.isNaN(Date.parse(body.scheduledAt))) f.problem('scheduledAt must be an ISO instant');
      else if (Date.parse(body.scheduledAt) <= clockNowMs()) f.problem('scheduledAt must be in the future');
      else scheduledAt = new Date(body.scheduledAt).toISOString();
    }
    let undo = 0;
    if (body.undoWindowSeconds !== undefined) {
      const value = body.undoWindowSeconds;
      if (typeof value !== 'number' || !Number.isInteger(value) || value < 0 || value > MAX_UNDO_SECONDS) f.problem(`undoWindowSeconds must be a whole number from 0 to ${MAX_UNDO_SECONDS}`);
      else undo = value;
    }
    f.check();
    cancelDeliveries(draft.id);
    const scheduledFor = scheduledAt ?? new Date(clockNowMs() + undo * 1000).toISOString();
    store.emailDrafts.update(draft.id, { status: scheduledAt ? 'scheduled' : 'queued', scheduledAt, updatedAt: clockNowIso() });
    const delivery = store.emailDeliveries.insert({
      organisationId: access.organisation.id, mailboxId: draft.mailboxId, draftId: draft.id, status: scheduledAt ? 'scheduled' : 'queued',
      kind: scheduledAt ? 'scheduled' : 'immediate', scheduledFor, attempts: 0, lastError: null, createdAt: clockNowIso(),
    });
    audit(access, scheduledAt ? 'draft.scheduled' : 'draft.sent', 'draft', draft.id);
    sync(access, 'drafts', draft.id);
    if (!scheduledAt && undo === 0) void deliverer.tick();
    return { ok: true, status: scheduledAt ? 'scheduled' : 'queued', scheduledFor, deliveryId: delivery.id };
  });

  router.post('/email/drafts/:draftId/undo-send', async (ctx) => {
    const access = await orgAccess(ctx);
    const draft = ownDraft(access, ctx.params.draftId);
    const pending = store.emailDeliveries.find((d) => d.draftId === draft.id && (d.status === 'queued' || d.status === 'scheduled') && d.attempts === 0);
    const inWindow = pending && (pending.kind === 'scheduled' || pending.scheduledFor > clockNowIso());
    if (!pending || !inWindow || (draft.status !== 'queued' && draft.status !== 'scheduled')) {
      throw conflict('The message has already been sent and can no longer be recalled', 'UNDO_EXPIRED');
    }
    store.emailDeliveries.update(pending.id, { status: 'cancelled' });
    store.emailDrafts.update(draft.id, { status: 'draft', scheduledAt: null, updatedAt: clockNowIso() });
    audit(access, 'draft.recalled', 'draft', draft.id);
    sync(access, 'drafts', draft.id);
    return { ok: true };
  });

  // ---- search and contacts ----

  router.get('/email/search', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'threads', 'read');
    const text = (ctx.query.get('q') ?? '').trim();
    if (!text) throw badRequest('q should not be empty', 'VALIDATION_FAILED');
    if (text.length > 500) throw badRequest('q must be shorter than or equal to 500 characters', 'VALIDATION_FAILED');
    const query = parseSearch(text);
    const now = clockNowIso();
    const hits = threadsOfMailbox(app, mailbox.id).filter((f) => matchesSearch(f, query, mailbox, now, labelNames)).sort(newestFirst).slice(0, 50);
    return { threads: hits.map((f) => threadView(app, f)) };
  });

  const contactsOf = (access: OrgAccess) => {
    const boxes = readableMailboxes(app, access);
    const own = new Set(boxes.map((m) => m.emailAddress.toLowerCase()));
    const found = new Map<string, { name: string | null; address: string; threads: Set<string> }>();
    for (const m of store.emailMessages.list((x) => boxes.some((b) => b.id === x.mailboxId))) {
      for (const person of [{ name: m.fromName, address: m.fromAddress }, ...m.recipients]) {
        const key = person.address.toLowerCase();
        if (own.has(key)) continue;
        const entry = found.get(key) ?? { name: null, address: person.address, threads: new Set<string>() };
        entry.name ??= person.name;
        entry.threads.add(m.threadId);
        found.set(key, entry);
      }
    }
    return [...found.values()].map((c) => ({ name: c.name ?? undefined, address: c.address, count: c.threads.size }))
      .sort((a, b) => b.count - a.count || a.address.localeCompare(b.address));
  };

  router.get('/email/contacts', async (ctx) => {
    const access = await orgAccess(ctx);
    const q = (ctx.query.get('q') ?? '').trim().toLowerCase();
    return contactsOf(access).filter((c) => !q || c.address.toLowerCase().includes(q) || (c.name ?? '').toLowerCase().includes(q)).slice(0, 20);
  });

  router.get('/email/contacts/frequent', async (ctx) => contactsOf(await orgAccess(ctx)).slice(0, 10));

  // ---- templates ----

  router.get('/email/templates', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'templates', 'read');
    return store.emailTemplates.list((t) => t.mailboxId === mailbox.id).sort((a, b) => a.name.localeCompare(b.name))
      .map(({ id, name, subject, bodyHtml }) => ({ id, name, subject, bodyHtml }));
  });

  router.post('/email/templates', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'templates', 'change');
    const f = new Fields(await ctx.json());
    const name = f.text('name', { max: 120 });
    const subject = f.text('subject', { optional: true, max: 998 });
    const bodyHtml = f.text('bodyHtml', { optional: true, max: 500_000, trim: false });
    f.check();
    const t = store.emailTemplates.insert({ organisationId: access.organisation.id, mailboxId: mailbox.id, name, subject, bodyHtml });
    sync(access, 'templates', t.id);
    ctx.res.statusCode = 201;
    return { id: t.id, name, subject, bodyHtml };
  });

  router.delete('/email/templates/:templateId', async (ctx) => {
    const access = await orgAccess(ctx);
    const mailbox = mailboxFor(app, access, ctx.query.get('mailboxId'), 'templates', 'change');
    const t = store.emailTemplates.get(ctx.params.templateId);
    if (!t || t.mailboxId !== mailbox.id) throw notFound('Template not found', 'TEMPLATE_NOT_FOUND');
    store.emailTemplates.remove(t.id);
    sync(access, 'templates', t.id);
    return undefined;
  });

  // ---- AI (canned answers: the server has no model) ----

  router.post('/email/ai/assist', async (ctx) => {
    const access = await orgAccess(ctx);
    const body = await ctx.json();
    const kind = body.kind;
    if (kind !== 'summarize' && kind !== 'actions' && kind !== 'reply' && kind !== 'improve') throw badRequest('kind must be summarize, actions, reply or improve', 'VALIDATION_FAILED');
    const text = typeof body.text === 'string' ? body.text.slice(0, 20_000) : '';
    if (kind === 'improve') {
      if (!text.trim()) throw badRequest('text should not be empty', 'VALIDATION_FAILED');
      const cleaned = text.trim().replace(/\s+\n/g, '\n');
      return { text: `${cleaned.charAt(0).toUpperCase()}${cleaned.slice(1)}${/[.!?]$/.test(cleaned) ? '' : '.'}\n\nKind regards` };
    }
    if (typeof body.threadId !== 'string') throw badRequest('threadId should not be empty', 'VALIDATION_FAILED');
    const { thread } = threadFor(access, body.threadId, 'threads', 'read');
    const messages = messagesOf(app, thread.id);
    const last = messages[messages.length - 1];
    const who = last ? (last.fromName ?? last.fromAddress) : 'the sender';
    if (kind === 'summarize') return { text: `${who} wrote about "${thread.subject}" (${messages.length} message${messages.length === 1 ? '' : 's'}).` };
    if (kind === 'actions') return { text: `- Reply to ${who} about "${thread.subject}"` };
    return { text: `Hello ${who.split(' ')[0]},\n\nthank you for your message about "${thread.subject}". We will get back to you shortly.` };
  });

  // ---- attachment and .eml bytes, only to members of the mailbox ----

  const messageFor = (access: OrgAccess, messageId: string) => {
    const m = store.emailMessages.get(messageId);
    if (!m || m.organisationId !== access.organisation.id) throw notFound('Message not found', 'MESSAGE_NOT_FOUND');
    mailboxFor(app, access, m.mailboxId, 'messages', 'read');
    return m;
  };

  const sendDownload = (ctx: Ctx, bytes: Buffer, filename: string, mimeType: string) => {
    const safe = filename.replace(/["\\\r\n]/g, '_');
    ctx.res.writeHead(200, {
      'Content-Type': mimeType,
      'Content-Length': bytes.length,
      'Content-Disposition': `attachment; filename="${safe.replace(/[^\x20-\x7e]/g, '_')}"; filename*=UTF-8''${encodeURIComponent(filename)}`,
      'X-Content-Type-Options': 'nosniff',
      'Content-Security-Policy': "default-src 'none'; sandbox",
    });
    ctx.res.end(bytes);
    return ANSWERED;
  };

  router.get('/email/messages/:messageId/attachments/:attachmentId', async (ctx) => {
    const access = await orgAccess(ctx);
    const m = messageFor(access, ctx.params.messageId);
    const a = m.attachments.find((x) => x.id === ctx.params.attachmentId);
    if (!a) throw notFound('Attachment not found', 'ATTACHMENT_NOT_FOUND');
    return sendDownload(ctx, Buffer.from(a.content, 'base64'), a.filename, a.mimeType || 'application/octet-stream');
  });

  router.get('/email/messages/:messageId/export', async (ctx) => {
    const access = await orgAccess(ctx);
    const m = messageFor(access, ctx.params.messageId);
    const name = `${(m.subject || 'message').replace(/[^\w .-]+/g, '_').slice(0, 80)}.eml`;
    return sendDownload(ctx, await emlOf(m), name, 'message/rfc822');
  });

  router.post('/email/import', async (ctx) => {
    const access = await orgAccess(ctx);
    const body = await ctx.json();
    const mailbox = mailboxFor(app, access, typeof body.mailboxId === 'string' ? body.mailboxId : null, 'imports', 'change');
    const file = typeof body.fileId === 'string' ? store.files.get(body.fileId) : undefined;
    if (!file || file.organisationId !== access.organisation.id || !canReadFile(app, file, access.user.id)) throw badRequest('fileId must name a file you may read', 'VALIDATION_FAILED');
    const bytes = store.blobs.get(file.id);
    if (!bytes) throw badRequest('The file has no content yet', 'VALIDATION_FAILED');
    let parsed;
    try {
      parsed = await simpleParser(bytes);
    } catch {
      throw badRequest('The file is not an e-mail message (.eml)', 'EML_INVALID');
    }
    const from = parsed.from?.value[0];
    if (!from?.address) throw badRequest('The file is not an e-mail message (.eml): it names no sender', 'EML_INVALID');
    const list = (value: typeof parsed.to) => (Array.isArray(value) ? value : value ? [value] : []).flatMap((a) => a.value).filter((a) => a.address);
    const date = (parsed.date && !Number.isNaN(parsed.date.getTime()) ? parsed.date : new Date(clockNowMs())).toISOString();
    const subject = parsed.subject ?? '';
    const thread = store.emailThreads.insert({
      organisationId: access.organisation.id, mailboxId: mailbox.id, subject, folder: 'inbox', isStarred: false, isImportant: false, snoozedUntil: null, labelIds: [], lastMessageAt: date,
    });
    const message = store.emailMessages.insert({
      organisationId: access.organisation.id, mailboxId: mailbox.id, threadId: thread.id, fromName: from.name || null, fromAddress: from.address,
      recipients: [...list(parsed.to).map((a) => ({ type: 'to' as const, name: a.name || null, address: a.address! })), ...list(parsed.cc).map((a) => ({ type: 'cc' as const, name: a.name || null, address: a.address! }))],
      subject, bodyHtml: typeof parsed.html === 'string' ? parsed.html : null, bodyText: parsed.text ?? null, internalDate: date,
      headers: { 'message-id': parsed.messageId ?? `<${thread.id}@import>` },
      attachments: parsed.attachments.map((a, i) => ({
        id: `${thread.id}-${i}`, filename: a.filename ?? `attachment-${i + 1}`, mimeType: a.contentType, size: a.size, isInline: a.contentDisposition === 'inline', contentId: a.cid, content: a.content.toString('base64'),
      })),
      isRead: false, isStarred: false, isImportant: false,
    });
    audit(access, 'message.imported', 'message', message.id);
    sync(access, 'threads', thread.id);
    ctx.res.statusCode = 201;
    return { threadId: thread.id, messageId: message.id };
  });

  // ---- administration ----

  const orgDeliveries = (access: OrgAccess) => store.emailDeliveries.list((d) => d.organisationId === access.organisation.id);

  router.get('/email/admin/overview', async (ctx) => {
    const access = await orgAccess(ctx);
    requireEmailRight(access, 'adminOverview', 'read');
    const org = access.organisation.id;
    const deliveries = orgDeliveries(access);
    return {
      mailboxes: store.emailMailboxes.count((m) => m.organisationId === org), connections: 0,
      domains: store.emailDomains.count((d) => d.organisationId === org),
      verifiedDomains: store.emailDomains.count((d) => d.organisationId === org && d.status === 'verified'),
      messages: store.emailMessages.count((m) => m.organisationId === org),
      queuedDeliveries: deliveries.filter((d) => d.status === 'queued' || d.status === 'scheduled' || d.status === 'sending').length,
      failedDeliveries: deliveries.filter((d) => d.status === 'failed').length, activeMigrations: 0,
    };
  });

  router.get('/email/admin/mailboxes', async (ctx) => {
    const access = await orgAccess(ctx);
    requireEmailRight(access, 'adminOverview', 'read');
    return store.emailMailboxes.list((m) => m.organisationId === access.organisation.id).map((m) => ({
      id: m.id, emailAddress: m.emailAddress, provider: m.provider, kind: m.kind, status: m.status,
      messageCount: store.emailMessages.count((x) => x.mailboxId === m.id),
    }));
  });

  router.get('/email/admin/storage', async (ctx) => {
    const access = await orgAccess(ctx);
    requireEmailRight(access, 'adminOverview', 'read');
    let messageBytes = 0;
    let attachmentBytes = 0;
    for (const m of store.emailMessages.list((x) => x.organisationId === access.organisation.id)) {
      messageBytes += Buffer.byteLength(m.bodyHtml ?? '') + Buffer.byteLength(m.bodyText ?? '');
      attachmentBytes += m.attachments.reduce((n, a) => n + a.size, 0);
    }
    return { messageBytes, attachmentBytes };
  });

  router.get('/email/admin/deliveries', async (ctx) => {
    const access = await orgAccess(ctx);
    requireEmailRight(access, 'deliveries', 'read');
    const status = ctx.query.get('status');
    return orgDeliveries(access).filter((d) => !status || d.status === status).sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(({ id, status: s, kind, scheduledFor, attempts, lastError, createdAt }) => ({ id, status: s, kind, scheduledFor, attempts, lastError, createdAt }));
  });

  router.get('/email/admin/audit', async (ctx) => {
    const access = await orgAccess(ctx);
    requireEmailRight(access, 'audit', 'read');
    return store.emailAudit.list((e) => e.organisationId === access.organisation.id).sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map(({ id, action, resourceType, resourceId, createdAt }) => ({ id, action, resourceType, resourceId, createdAt }));
  });
}
