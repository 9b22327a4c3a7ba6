import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, requirePermission } from '../auth/guard.ts';
import { badRequest, forbidden, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import { canReadFile } from '../files/files.ts';
import { announce, conducts, displayName, meetingEnded, meetingFor, messageRecord } from './meeting_access.ts';
import type { Meeting, MeetingAttachment, MeetingMessage } from './records.ts';

/**
 * The meeting's chat (pages, send, edit, delete, reactions), its floating reactions, raised hands,
 * recording switch and transcript, for members. The chat core is shared with guests.
 */
export const MAX_MESSAGE_CHARS = 10_000;
const MAX_ATTACHMENTS = 10;
const MAX_PAGE = 100;
const MAX_LINES = 100;
const EMOJI_MAX = 16;
const MESSAGE_ID_PATTERN = /^[A-Za-z0-9-]{1,64}$/;

let sequence = 0;

export function sendMessage(
  app: App, meeting: Meeting, sender: { userId: string; name: string },
  input: { content: string; attachments: MeetingAttachment[]; replyToId: string | null },
): MeetingMessage {
  if (meeting.status === 'ended') throw meetingEnded();
  if (!input.content.trim() && input.attachments.length === 0) throw badRequest('content should not be empty', 'VALIDATION_FAILED');
  let replyTo: MeetingMessage['replyTo'] = null;
  if (input.replyToId) {
    const quoted = app.store.meetingMessages.get(input.replyToId);
    if (!quoted || quoted.meetingId !== meeting.id) throw badRequest('replyToId must name a message of this meeting', 'VALIDATION_FAILED');
    replyTo = { userId: quoted.userId, content: quoted.content.slice(0, 140) };
  }
  const now = new Date().toISOString();
  const message = app.store.meetingMessages.insert({
    meetingId: meeting.id, userId: sender.userId, senderName: sender.name, content: input.content, attachments: input.attachments,
    replyToId: replyTo ? input.replyToId : null, replyTo, reactions: [], createdAt: now, updatedAt: now, seq: ++sequence,
  });
  announce(app, meeting, 'meeting.chat.created', { meetingId: meeting.id, ...messageRecord(message) });
  return message;
}

/** The message of this meeting named by the path. */
export function messageOf(app: App, meeting: Meeting, id: string): MeetingMessage {
  if (!MESSAGE_ID_PATTERN.test(id)) throw badRequest('Invalid message id', 'INVALID_MESSAGE_ID');
  const message = app.store.meetingMessages.get(id);
  if (!message || message.meetingId !== meeting.id) throw notFound('Message not found', 'MESSAGE_NOT_FOUND');
  return message;
}

export function editMessage(app: App, meeting: Meeting, message: MeetingMessage, editorId: string, content: string): MeetingMessage {
  if (message.userId !== editorId) throw forbidden('Only the sender can edit this message', 'NOT_MESSAGE_SENDER');
  if (!content.trim() && message.attachments.length === 0) throw badRequest('content should not be empty', 'VALIDATION_FAILED');
  const edited = app.store.meetingMessages.update(message.id, { content, updatedAt: new Date().toISOString() })!;
  announce(app, meeting, 'meeting.chat.updated', { meetingId: meeting.id, id: edited.id, content: edited.content, updatedAt: edited.updatedAt, reactions: edited.reactions });
  return edited;
}

export function deleteMessage(app: App, meeting: Meeting, message: MeetingMessage): void {
  app.store.meetingMessages.remove(message.id);
  announce(app, meeting, 'meeting.chat.deleted', { meetingId: meeting.id, id: message.id });
}

/** Adds the caller's reaction, or takes it back when it is there; answers the message's reactions. */
export function toggleReaction(app: App, meeting: Meeting, message: MeetingMessage, userId: string, emoji: string) {
  const mine = message.reactions.some((r) => r.emoji === emoji && r.userId === userId);
  const reactions = mine ? message.reactions.filter((r) => !(r.emoji === emoji && r.userId === userId)) : [...message.reactions, { emoji, userId }];
  const updated = app.store.meetingMessages.update(message.id, { reactions })!;
  announce(app, meeting, 'meeting.chat.updated', { meetingId: meeting.id, id: updated.id, content: updated.content, updatedAt: updated.updatedAt, reactions });
  return { reactions };
}

export function emojiOf(body: Record<string, unknown>): string {
  const f = new Fields(body);
  const emoji = f.text('emoji', { max: EMOJI_MAX });
  f.check();
  return emoji;
}

export function contentOf(body: Record<string, unknown>, optional = false): string {
  const f = new Fields(body);
  const content = f.text('content', { max: MAX_MESSAGE_CHARS, optional, trim: false });
  f.check();
  return content;
}

export function replyToIdOf(value: unknown): string | null {
  if (value === undefined || value === null || value === '') return null;
  if (typeof value !== 'string' || !MESSAGE_ID_PATTERN.test(value)) throw badRequest('replyToId must name a message of this meeting', 'VALIDATION_FAILED');
  return value;
}

/** Newest first by pages: `cursor` is the id of the oldest message already held; items oldest first. */
export function messagePage(app: App, meeting: Meeting, limitText: string | null, cursor: string | null) {
  const limit = limitText === null ? 50 : Number(limitText);
  if (!Number.isInteger(limit) || limit < 1 || limit > MAX_PAGE) throw badRequest('limit must be between 1 and 100', 'VALIDATION_FAILED');
  let before = Infinity;
  if (cursor) before = messageOf(app, meeting, cursor).seq;
  const items = app.store.meetingMessages
    .list((m) => m.meetingId === meeting.id && m.seq < before)
    .sort((a, b) => a.seq - b.seq)
    .slice(-limit);
  return { items: items.map(messageRecord) };
}

export function registerMeetingChatRoutes(router: Router, app: App): void {
  const { store } = app;

  const open = async (ctx: Ctx) => {
    const access = organisationAccess(app, ctx, await authenticate(app, ctx));
    requirePermission(access, 'collaboration.meeting.view');
    return { access, meeting: meetingFor(app, access, ctx.params.id) };
  };
  const present = (meeting: Meeting, userId: string) => meeting.participants.some((p) => p.userId === userId && !p.leftAt);

  router.get('/meetings/:id/messages', async (ctx) => {
    const { meeting } = await open(ctx);
    return messagePage(app, meeting, ctx.query.get('limit'), ctx.query.get('cursor'));
  });

  router.post('/meetings/:id/messages', async (ctx) => {
    const { access, meeting } = await open(ctx);
    const body = await ctx.json();
    const content = contentOf(body, true);
    const raw = body.attachments ?? [];
    if (!Array.isArray(raw) || raw.length > MAX_ATTACHMENTS) throw badRequest(`attachments must be a list of at most ${MAX_ATTACHMENTS} files`, 'VALIDATION_FAILED');
    // An attachment is a file the sender may read; its name, type and size come from the stored record.
    const attachments = raw.map((item): MeetingAttachment => {
      const fileId = item && typeof item === 'object' ? (item as Record<string, unknown>).fileId : undefined;
      const file = typeof fileId === 'string' && MESSAGE_ID_PATTERN.test(fileId) ? store.files.get(fileId) : undefined;
      if (!file || file.status !== 'processed' || file.organisationId !== meeting.organisationId || !canReadFile(app, file, access.user.id)) {
        throw badRequest('attachments must be files you can read', 'VALIDATION_FAILED');
      }
      return { fileId: file.id, name: file.originalName, mimeType: file.mimeType, size: file.size };
    });
    ctx.res.statusCode = 201;
    return messageRecord(sendMessage(app, meeting, { userId: access.user.id, name: displayName(app, access.user.id) }, {
      content, attachments, replyToId: replyToIdOf(body.replyToId),
    }));
  });

  router.put('/meetings/:id/messages/:messageId', async (ctx) => {
    const { access, meeting } = await open(ctx);
    const message = messageOf(app, meeting, ctx.params.messageId);
    return messageRecord(editMessage(app, meeting, message, access.user.id, contentOf(await ctx.json())));
  });

  // The sender deletes their own message; the host (or a conductor) deletes anyone's.
  router.delete('/meetings/:id/messages/:messageId', async (ctx) => {
    const { access, meeting } = await open(ctx);
    const message = messageOf(app, meeting, ctx.params.messageId);
    if (message.userId !== access.user.id && !conducts(access, meeting)) throw forbidden('Only the sender or the host can delete this message', 'NOT_MESSAGE_SENDER');
    deleteMessage(app, meeting, message);
    return undefined;
  });

  router.post('/meetings/:id/messages/:messageId/reactions', async (ctx) => {
    const { access, meeting } = await open(ctx);
    const message = messageOf(app, meeting, ctx.params.messageId);
    return toggleReaction(app, meeting, message, access.user.id, emojiOf(await ctx.json()));
  });

  router.post('/meetings/:id/reactions', async (ctx) => {
    const { access, meeting } = await open(ctx);
    const emoji = emojiOf(await ctx.json());
    if (!present(meeting, access.user.id)) throw badRequest('Join the meeting first', 'NOT_IN_MEETING');
    const reaction = { id: crypto.randomUUID(), emoji, userId: access.user.id };
    announce(app, meeting, 'meeting.reaction.created', { meetingId: meeting.id, ...reaction });
    ctx.res.statusCode = 201;
    return reaction;
  });

  router.get('/meetings/:id/raise-hands', async (ctx) => {
    const { meeting } = await open(ctx);
    return meeting.raisedHands.map((userId) => ({ userId, raised: true }));
  });

  router.post('/meetings/:id/raise-hand', async (ctx) => {
    const { access, meeting } = await open(ctx);
    const f = new Fields(await ctx.json());
    const raised = f.boolean('raised');
    if (raised === undefined) f.problem('raised must be a boolean value');
    f.check();
    if (!present(meeting, access.user.id)) throw badRequest('Join the meeting first', 'NOT_IN_MEETING');
    const others = meeting.raisedHands.filter((id) => id !== access.user.id);
    store.meetings.update(meeting.id, { raisedHands: raised ? [...others, access.user.id] : others });
    announce(app, meeting, 'meeting.raise_hand.changed', { meetingId: meeting.id, userId: access.user.id, raised });
    return undefined;
  });

  router.post('/meetings/:id/recording', async (ctx) => {
    const { access, meeting } = await open(ctx);
    if (!conducts(access, meeting)) throw forbidden('Only the host can record', 'NOT_MEETING_HOST');
    const f = new Fields(await ctx.json());
    const recording = f.boolean('recording');
    if (recording === undefined) f.problem('recording must be a boolean value');
    f.check();
    if (recording && meeting.status !== 'started') throw meeting.status === 'ended' ? meetingEnded() : badRequest('The meeting has not started', 'MEETING_NOT_STARTED');
    store.meetings.update(meeting.id, { isRecording: recording });
    announce(app, meeting, 'meeting.recording.changed', { meetingId: meeting.id, isRecording: recording });
    return undefined;
  });

  router.get('/meetings/:id/transcript', async (ctx) => {
    const { meeting } = await open(ctx);
    const items = store.transcriptLines.list((l) => l.meetingId === meeting.id).sort((a, b) => a.createdAt.localeCompare(b.createdAt));
    return { items: items.map((l) => ({ userId: l.userId, speaker: l.speaker, text: l.text })) };
  });

  // Lines of the caller's own microphone: the speaker is stamped with the caller, whatever the body says.
  router.post('/meetings/:id/transcript-lines', async (ctx) => {
    const { access, meeting } = await open(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const lines = f.array('lines', { max: MAX_LINES });
    const texts = lines.map((line) => (line && typeof line === 'object' ? (line as Record<string, unknown>).text : undefined));
    if (!texts.every((t) => typeof t === 'string' && t.trim() && t.length <= MAX_MESSAGE_CHARS)) f.problem('each line must have a text of at most 10000 characters');
    f.check();
    if (!present(meeting, access.user.id)) throw badRequest('Join the meeting first', 'NOT_IN_MEETING');
    const speaker = displayName(app, access.user.id);
    const base = Date.now();
    texts.forEach((text, i) =>
      store.transcriptLines.insert({ meetingId: meeting.id, userId: access.user.id, speaker, text: (text as string).trim(), createdAt: new Date(base + i).toISOString() }));
    return undefined;
  });
}
