import type { App } from '../core/app.ts';
import { canManage, canRead, channelAccess } from './channels.ts';
import { canReadFile } from '../files/files.ts';
import { badRequest, type Ctx, forbidden, notFound } from '../core/http.ts';
import { authenticate, requirePermission } from '../auth/guard.ts';
import type { Router } from '../core/router.ts';
import type { Channel, StoredMessage } from './records.ts';
import type { Store } from '../core/store.ts';
import { Fields } from '../core/validate.ts';

const MAX_CONTENT = 20_000;
const MAX_ATTACHMENTS = 20;
const MAX_PAGE = 100;
const CLIENT_ID = /^[A-Za-z0-9-]{8,64}$/;
const CALL_KINDS = new Set(['audio', 'video']);
const CALL_STATUSES = new Set(['declined', 'unavailable', 'ended', 'missed']);

const displayName = (store: Store, userId: string) => {
  const user = store.users.get(userId);
  if (!user) return 'Unknown';
  return `${user.firstName} ${user.lastName}`.trim() || user.email.split('@')[0]!;
};

/** A message as the client reads it; a deleted one keeps its place with no text and no attachments. */
export function publicMessage(store: Store, m: StoredMessage) {
  const deleted = Boolean(m.deletedAt);
  const pinned = m.pinnedAt && (!m.pinnedUntil || Date.parse(m.pinnedUntil) > Date.now()) ? m.pinnedAt : null;
  return {
    id: m.id,
    channelId: m.channelId,
    senderId: m.senderId,
    parentMessageId: m.parentMessageId,
    content: deleted ? '' : m.content,
    type: m.type,
    metadata: m.metadata,
    attachments: deleted ? [] : m.attachmentFileIds.map((fileId, i) => ({ id: `${m.id.slice(0, 8)}-${i}`, fileId })),
    reactions: m.reactions,
    _count: { replies: store.messages.count((r) => r.parentMessageId === m.id && !r.deletedAt) },
    threadParticipants: m.threadParticipantIds.map((userId) => ({ userId })),
    threadParticipantIds: m.threadParticipantIds,
    pinnedAt: pinned,
    editedAt: m.editedAt,
    deletedAt: m.deletedAt,
    createdAt: m.createdAt,
    updatedAt: m.updatedAt,
  };
}

/** One page of messages, newest page first, items oldest first; the cursor is the position of the page's oldest item. */
export function messagePage(store: Store, all: StoredMessage[], cursor: string | null, limit: number) {
  const before = cursor === null ? Infinity : Number(cursor);
  const older = all.filter((m) => m.seq < before).sort((a, b) => b.seq - a.seq);
  const page = older.slice(0, limit).reverse();
  const more = older.length > limit;
  return { items: page.map((m) => publicMessage(store, m)), ...(more && page.length ? { nextCursor: String(page[0]!.seq) } : {}) };
}

function pageQuery(ctx: Ctx): { limit: number; cursor: string | null } {
  const limitText = ctx.query.get('limit') ?? '50';
  const limit = Number.parseInt(limitText, 10);
  if (!/^\d{1,4}$/.test(limitText) || limit < 1 || limit > MAX_PAGE) throw badRequest(`limit must be a number between 1 and ${MAX_PAGE}`, 'VALIDATION_FAILED');
  const cursor = ctx.query.get('cursor');
  if (cursor !== null && !/^\d{1,12}$/.test(cursor)) throw badRequest('cursor is not valid', 'VALIDATION_FAILED');
  return { limit, cursor };
}

/** Messages: pages, threads and followers, sends (de-duplicated on the client's id), edits, soft deletes, reactions and pins. */
export function registerMessageRoutes(router: Router, app: App): void {
  const { store } = app;
  const seq = () => store.messages.list().reduce((max, m) => Math.max(max, m.seq), 0) + 1;

  /** The message named by the path, in a channel the caller can read; 404 otherwise. */
  const messageAccess = async (ctx: Ctx) => {
    const message = store.messages.get(ctx.params.messageId);
    if (!message) {
      await authenticate(app, ctx);
      throw notFound('Message not found', 'MESSAGE_NOT_FOUND');
    }
    const { access, channel } = await channelAccess(app, ctx, message.channelId);
    return { access, channel, message };
  };

  /** Message events reach the channel's room and its members' user rooms (for unread counts), once per socket. */
  const emitMessage = (channel: Channel, event: string, payload: unknown) =>
    app.hub.toRooms([`channel:${channel.id}`, ...channel.memberIds.map((id) => `user:${id}`)], event, payload);

  router.get('/channels/:channelId/messages', async (ctx) => {
    const { channel } = await channelAccess(app, ctx, ctx.params.channelId);
    const { limit, cursor } = pageQuery(ctx);
    const search = (ctx.query.get('query') ?? '').trim().toLowerCase();
    const all = store.messages.list((m) => m.channelId === channel.id && m.parentMessageId === null &&
      (!search || (!m.deletedAt && m.content.toLowerCase().includes(search))));
    return messagePage(store, all, cursor, limit);
  });

  router.get('/channels/:channelId/pinned', async (ctx) => {
    const { channel } = await channelAccess(app, ctx, ctx.params.channelId);
    return store.messages
      .list((m) => m.channelId === channel.id && !m.deletedAt)
      .map((m) => publicMessage(store, m))
      .filter((m) => m.pinnedAt)
      .sort((a, b) => b.pinnedAt!.localeCompare(a.pinnedAt!));
  });

  router.get('/messages/:messageId/thread', async (ctx) => {
    const { message } = await messageAccess(ctx);
    const { limit, cursor } = pageQuery(ctx);
    return messagePage(store, store.messages.list((m) => m.parentMessageId === message.id), cursor, limit);
  });

  router.get('/messages/:messageId/thread/participants', async (ctx) => {
    const { message } = await messageAccess(ctx);
    return { userIds: message.threadParticipantIds };
  });

  router.put('/messages/:messageId/thread/participants', async (ctx) => {
    const { access, channel, message } = await messageAccess(ctx);
    const f = new Fields(await ctx.json());
    const ids = f.array('userIds', { max: 500 });
    if (ids.some((id) => typeof id !== 'string' || !canRead(app, channel, id))) f.problem('userIds must name people who can read the channel');
    f.check();
    const next = [...new Set(ids as string[])];
    // Any reader may follow, unfollow and add people; taking others off is for the thread's author and the channel's managers.
    const droppedOthers = message.threadParticipantIds.some((id) => id !== access.user.id && !next.includes(id));
    if (droppedOthers && message.senderId !== access.user.id && !canManage(access, channel)) {
      throw forbidden("Only the thread's author or a channel moderator can remove other followers", 'INSUFFICIENT_PERMISSIONS');
    }
    const updated = store.messages.update(message.id, { threadParticipantIds: next })!;
    emitMessage(channel, 'message.updated', publicMessage(store, updated));
    return { userIds: updated.threadParticipantIds };
  });

  router.post('/messages', async (ctx) => {
    const caller = await authenticate(app, ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const channelId = f.text('channelId', { max: 64 });
    f.check();
    const { access, channel } = await channelAccess(app, ctx, channelId);
    requirePermission(access, 'collaboration.message.send');
    const clientMessageId = body.clientMessageId === undefined || body.clientMessageId === null ? null : f.pattern('clientMessageId', CLIENT_ID, 'a client id (UUID)');
    f.check();

    // A repeated send (the answer of the first was lost) gets the stored message, once. The id
    // counts only within its channel: reused elsewhere it is a new message, never this one.
    if (clientMessageId) {
      const earlier = store.messages.find((m) => m.senderId === caller.user.id && m.channelId === channel.id && m.clientMessageId === clientMessageId);
      if (earlier) return publicMessage(store, earlier);
    }

    let content = typeof body.content === 'string' ? body.content : '';
    if (body.content !== undefined && typeof body.content !== 'string') f.problem('content must be a string');
    if (content.length > MAX_CONTENT) f.problem(`content must be shorter than or equal to ${MAX_CONTENT} characters`);
    let attachmentFileIds = body.attachmentIds === undefined ? [] : (f.array('attachmentIds', { max: MAX_ATTACHMENTS }) as string[]);
    if (attachmentFileIds.some((id) => {
      const file = typeof id === 'string' ? store.files.get(id) : undefined;
      return !file || file.organisationId !== channel.organisationId || !canReadFile(app, file, caller.user.id);
    })) {
      f.problem('attachmentIds must name files of the organisation that you can read');
    }
    f.check();

    let type: string | null = null;
    let metadata: Record<string, unknown> | null = null;
    const sentMetadata = f.object('metadata');
    f.check();

    let parentMessageId: string | null = null;
    if (typeof body.parentMessageId === 'string' && body.parentMessageId) {
      const parent = store.messages.get(body.parentMessageId);
      if (!parent || parent.channelId !== channel.id || parent.parentMessageId) throw badRequest('parentMessageId must name a message of the channel', 'VALIDATION_FAILED');
      parentMessageId = parent.id;
    }
    if (typeof body.replyToMessageId === 'string' && body.replyToMessageId) {
      const quoted = store.messages.get(body.replyToMessageId);
      if (!quoted || quoted.channelId !== channel.id) throw badRequest('replyToMessageId must name a message of the channel', 'VALIDATION_FAILED');
      metadata = { replyTo: { id: quoted.id, senderId: quoted.senderId, content: quoted.deletedAt ? '' : quoted.content, createdAt: quoted.createdAt } };
    }

    const forwarded = sentMetadata && typeof sentMetadata.forwarded === 'object' && sentMetadata.forwarded ? (sentMetadata.forwarded as Record<string, unknown>) : null;
    if (forwarded) {
      // What a forwarded copy says about its source comes from the source itself, and only when the forwarder may read it.
      const source = typeof forwarded.messageId === 'string' ? store.messages.get(forwarded.messageId) : undefined;
      const sourceChannel = source && store.channels.get(source.channelId);
      if (!source || !sourceChannel || source.deletedAt || !canRead(app, sourceChannel, caller.user.id)) throw notFound('Message not found', 'MESSAGE_NOT_FOUND');
      if (sourceChannel.organisationId !== channel.organisationId) {
        throw badRequest('A message can only be forwarded within its organisation', 'CROSS_ORGANISATION_FORWARD');
      }
      content = source.content;
      attachmentFileIds = source.attachmentFileIds;
      const includeSender = typeof forwarded.senderId === 'string' || typeof forwarded.senderName === 'string';
      metadata = {
        forwarded: {
          channelId: source.channelId, messageId: source.id,
          ...(includeSender ? { senderId: source.senderId, senderName: displayName(store, source.senderId) } : {}),
        },
      };
    } else if (body.type === 'call') {
      const call = sentMetadata ?? {};
      if (typeof call.meetingId !== 'string' || !CALL_KINDS.has(call.kind as string) || !CALL_STATUSES.has(call.status as string)) {
        throw badRequest('metadata must hold meetingId, kind (audio, video) and status (declined, unavailable, ended, missed)', 'VALIDATION_FAILED');
      }
      type = 'call';
      metadata = { meetingId: call.meetingId, kind: call.kind, status: call.status };
    } else if (body.type !== undefined && body.type !== null) {
      throw badRequest('type must be call or absent', 'VALIDATION_FAILED');
    }
    if (!content.trim() && attachmentFileIds.length === 0) throw badRequest('content should not be empty', 'VALIDATION_FAILED');

    const now = new Date().toISOString();
    const message = store.messages.insert({
      seq: seq(), channelId: channel.id, senderId: caller.user.id, parentMessageId, content, type, metadata, attachmentFileIds,
      reactions: [], threadParticipantIds: [], clientMessageId, pinnedAt: null, pinnedUntil: null, editedAt: null, deletedAt: null,
      createdAt: now, updatedAt: now,
    });
    store.channels.update(channel.id, { updatedAt: now });
    emitMessage(channel, 'message.created', publicMessage(store, message));
    if (parentMessageId) {
      const parent = store.messages.get(parentMessageId)!;
      const followers = [...new Set([...parent.threadParticipantIds, parent.senderId, caller.user.id])];
      const updated = store.messages.update(parent.id, { threadParticipantIds: followers })!;
      emitMessage(channel, 'message.updated', publicMessage(store, updated));
    }
    ctx.res.statusCode = 201;
    return publicMessage(store, message);
  });

  router.patch('/messages/:messageId', async (ctx) => {
    const { access, channel, message } = await messageAccess(ctx);
    if (message.senderId !== access.user.id) throw forbidden('Only the sender can edit a message', 'NOT_THE_SENDER');
    if (message.deletedAt) throw badRequest('A deleted message cannot be edited', 'MESSAGE_DELETED');
    const f = new Fields(await ctx.json());
    const content = f.text('content', { max: MAX_CONTENT, trim: false });
    f.check();
    const now = new Date().toISOString();
    const updated = store.messages.update(message.id, { content, editedAt: now, updatedAt: now })!;
    emitMessage(channel, 'message.updated', publicMessage(store, updated));
    return publicMessage(store, updated);
  });

  router.delete('/messages/:messageId', async (ctx) => {
    const { access, channel, message } = await messageAccess(ctx);
    if (message.senderId !== access.user.id && !canManage(access, channel)) throw forbidden('Only the sender or a moderator can delete a message', 'NOT_THE_SENDER');
    if (message.deletedAt) return undefined;
    const now = new Date().toISOString();
    store.messages.update(message.id, { deletedAt: now, updatedAt: now, pinnedAt: null, pinnedUntil: null });
    emitMessage(channel, 'message.deleted', { id: message.id, channelId: channel.id, deletedAt: now });
    return undefined;
  });

  router.post('/messages/:messageId/reactions', async (ctx) => {
    const { access, channel, message } = await messageAccess(ctx);
    const f = new Fields(await ctx.json());
    const emoji = f.text('emoji', { max: 32 });
    f.check();
    if (message.deletedAt) throw badRequest('A deleted message cannot be reacted to', 'MESSAGE_DELETED');
    const mine = (r: { emoji: string; userId: string }) => r.emoji === emoji && r.userId === access.user.id;
    const reactions = message.reactions.some(mine) ? message.reactions.filter((r) => !mine(r)) : [...message.reactions, { emoji, userId: access.user.id }];
    store.messages.update(message.id, { reactions });
    const answer = { id: message.id, channelId: channel.id, reactions };
    emitMessage(channel, 'message.reaction.updated', answer);
    return answer;
  });

  router.post('/messages/:messageId/pin', async (ctx) => {
    const { access, channel, message } = await messageAccess(ctx);
    requirePermission(access, 'collaboration.message.send');
    const body = await ctx.json();
    const f = new Fields(body);
    const minutes = f.integer('durationMinutes', { min: 1, max: 525_600, optional: true });
    f.boolean('notify');
    f.check();
    if (message.deletedAt) throw badRequest('A deleted message cannot be pinned', 'MESSAGE_DELETED');
    const now = new Date();
    const updated = store.messages.update(message.id, {
      pinnedAt: now.toISOString(), pinnedUntil: body.durationMinutes === undefined || body.durationMinutes === null ? null : new Date(now.getTime() + minutes * 60_000).toISOString(),
    })!;
    emitMessage(channel, 'message.updated', publicMessage(store, updated));
    return publicMessage(store, updated);
  });

  router.delete('/messages/:messageId/pin', async (ctx) => {
    const { channel, message } = await messageAccess(ctx);
    const updated = store.messages.update(message.id, { pinnedAt: null, pinnedUntil: null })!;
    emitMessage(channel, 'message.updated', publicMessage(store, updated));
    return publicMessage(store, updated);
  });

}
