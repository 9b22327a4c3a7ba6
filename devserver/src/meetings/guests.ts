import { randomUUID } from 'node:crypto';
import type { App } from '../core/app.ts';
import { ANSWERED, HttpError, badRequest, forbidden, notFound, type Ctx } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields, MEDIA_TYPE_PATTERN } from '../core/validate.ts';
import { CALL_TYPES, meetingEnded, meetingNotFound, messageRecord } from './meeting_access.ts';
import { contentOf, deleteMessage, editMessage, emojiOf, messageOf, messagePage, replyToIdOf, sendMessage, toggleReaction } from './meeting_chat.ts';
import { joinParticipant } from './meetings.ts';
import { readRelayTicket, signRelayTicket, verifyJoinToken, type LinkClock } from './join_tokens.ts';
import type { Meeting } from './records.ts';
import type { StoredFile } from '../files/records.ts';
import { sha256Hex } from '../files/storage.ts';

/**
 * Guests who hold a meeting's link, without signing in, under /meetings/public/join/{joinToken}:
 * the meeting's information, joining (answers a relay ticket naming the host), renewing that ticket,
 * the chat and one attachment per message. Calls that write carry the guest's ticket as a bearer
 * token; a guest edits and deletes only their own messages. Guests' attachments are stored with the
 * members' files, filed under the meeting, so members open them as they open their own; a guest
 * opens any file attached to a message of the meeting.
 */
export const GUEST_ATTACHMENT_MAX = 26_214_400;
const GUEST_NAME_MAX = 100;
const FILE_ID_PATTERN = /^[A-Za-z0-9-]{1,64}$/;

export function registerGuestRoutes(router: Router, app: App, clock: LinkClock): void {
  const { store, config } = app;
  const base = '/meetings/public/join/:token';

  /** The meeting of a valid, unexpired link; calls are never joined by link. */
  const linked = (ctx: Ctx): Meeting => {
    const meetingId = verifyJoinToken(config.callSecret, ctx.params.token, clock.now());
    const meeting = store.meetings.get(meetingId);
    if (!meeting || CALL_TYPES.has(meeting.type)) throw meetingNotFound();
    return meeting;
  };

  /** The guest of the bearer ticket, who must be a guest of this very meeting; `expired` also reads a ticket past its time. */
  const guestOf = async (ctx: Ctx, meeting: Meeting, expired = false) => {
    const match = /^Bearer\s+(\S+)$/i.exec(ctx.req.headers.authorization ?? '');
    const who = match ? await readRelayTicket(config.callSecret, match[1], clock.now(), { expired }) : null;
    if (!who || !who.guest || who.meetingId !== meeting.id || !meeting.participants.some((p) => p.userId === who.userId)) {
      throw forbidden('Join the meeting as a guest first', 'GUEST_TICKET_REQUIRED');
    }
    return who;
  };

  /** The guest form of a relay ticket; the host is named so the guest knows whose moderation to obey. */
  const ticketOf = async (meeting: Meeting, userId: string, name: string) => ({
    roomId: meeting.id, displayName: name, userId, token: await signRelayTicket(config.callSecret, { meetingId: meeting.id, userId, name, guest: true }, clock.now()),
    title: meeting.title, type: meeting.type, hostUserId: meeting.createdBy,
  });

  router.get(base, (ctx) => {
    const m = linked(ctx);
    return { meetingId: m.id, title: m.title, type: m.type, status: m.status, scheduledAt: m.scheduledAt ?? null, durationMinutes: m.durationMinutes ?? null };
  });

  router.post(base, async (ctx) => {
    const meeting = linked(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: GUEST_NAME_MAX });
    if (body.email !== undefined && body.email !== null && body.email !== '') f.email('email');
    f.check();
    if (meeting.status === 'ended') throw meetingEnded();
    const userId = `guest.${randomUUID()}`;
    joinParticipant(app, meeting, userId, name);
    return ticketOf(meeting, userId, name);
  });

  // A fresh ticket for the same guest, while the link holds: the guest's client asks for one at every
  // reconnect, since a ticket lives two hours and a call may last longer. The old ticket may have expired.
  router.post(`${base}/ticket`, async (ctx) => {
    const meeting = linked(ctx);
    const guest = await guestOf(ctx, meeting, true);
    if (meeting.status === 'ended') throw meetingEnded();
    return ticketOf(meeting, guest.userId, guest.name);
  });

  router.get(`${base}/messages`, (ctx) => {
    const meeting = linked(ctx);
    return messagePage(app, meeting, ctx.query.get('limit'), ctx.query.get('cursor'));
  });

  router.post(`${base}/messages`, async (ctx) => {
    const meeting = linked(ctx);
    const guest = await guestOf(ctx, meeting);
    const body = await ctx.json();
    ctx.res.statusCode = 201;
    return messageRecord(sendMessage(app, meeting, { userId: guest.userId, name: guest.name }, {
      content: contentOf(body), attachments: [], replyToId: replyToIdOf(body.replyToId),
    }));
  });

  router.post(`${base}/attachments`, async (ctx) => {
    const meeting = linked(ctx);
    const guest = await guestOf(ctx, meeting);
    const type = ctx.req.headers['content-type'] ?? '';
    if (!/^multipart\/form-data/i.test(type)) throw new HttpError(415, 'Unsupported media type: send multipart/form-data', 'UNSUPPORTED_MEDIA_TYPE');
    let form: FormData;
    try {
      form = await new Request('http://upload.invalid/', { method: 'POST', headers: { 'content-type': type }, body: new Uint8Array(await ctx.rawBody()) }).formData();
    } catch {
      throw badRequest('Malformed multipart form', 'MALFORMED_FORM');
    }
    const upload = form.get('file');
    if (!(upload instanceof File)) throw badRequest('file should not be empty', 'VALIDATION_FAILED');
    if (upload.size === 0) throw badRequest('The file is empty', 'EMPTY_FILE');
    if (upload.size > GUEST_ATTACHMENT_MAX) throw new HttpError(413, 'A shared file can be at most 25 MB', 'FILE_TOO_LARGE');
    const text = (name: string) => (typeof form.get(name) === 'string' ? (form.get(name) as string) : undefined);
    const content = contentOf({ content: text('content') ?? '' }, true);
    const replyToId = replyToIdOf(text('replyToId'));
    const mimeType = upload.type && MEDIA_TYPE_PATTERN.test(upload.type) ? upload.type : 'application/octet-stream';
    const name = (upload.name || 'file').slice(0, 255);
    if (meeting.status === 'ended') throw meetingEnded();
    const file = storeMeetingFile(app, meeting, { name, mimeType, uploaderId: guest.userId, bytes: Buffer.from(await upload.arrayBuffer()) });
    ctx.res.statusCode = 201;
    return messageRecord(sendMessage(app, meeting, { userId: guest.userId, name: guest.name }, {
      content, attachments: [{ fileId: file.id, name, mimeType, size: file.size }], replyToId,
    }));
  });

  router.post(`${base}/messages/:messageId/reactions`, async (ctx) => {
    const meeting = linked(ctx);
    const guest = await guestOf(ctx, meeting);
    return toggleReaction(app, meeting, messageOf(app, meeting, ctx.params.messageId), guest.userId, emojiOf(await ctx.json()));
  });

  router.patch(`${base}/messages/:messageId`, async (ctx) => {
    const meeting = linked(ctx);
    const guest = await guestOf(ctx, meeting);
    editMessage(app, meeting, messageOf(app, meeting, ctx.params.messageId), guest.userId, contentOf(await ctx.json()));
    return undefined;
  });

  router.delete(`${base}/messages/:messageId`, async (ctx) => {
    const meeting = linked(ctx);
    const guest = await guestOf(ctx, meeting);
    const message = messageOf(app, meeting, ctx.params.messageId);
    if (message.userId !== guest.userId) throw forbidden('Only the sender can delete this message', 'NOT_MESSAGE_SENDER');
    deleteMessage(app, meeting, message);
    return undefined;
  });

  // A file shared in the meeting's chat, by a guest or a member, for whoever holds the link; sent as a download, never shown inline.
  router.get(`${base}/files/:fileId`, (ctx) => {
    const meeting = linked(ctx);
    const fileId = ctx.params.fileId;
    if (!FILE_ID_PATTERN.test(fileId)) throw badRequest('Invalid file id', 'INVALID_FILE_ID');
    const shared = store.meetingMessages.find((m) => m.meetingId === meeting.id && m.attachments.some((a) => a.fileId === fileId));
    const file = shared ? store.files.get(fileId) : undefined;
    const bytes = file && file.status === 'processed' && file.organisationId === meeting.organisationId ? store.blobs.get(file.id) : undefined;
    if (!file || !bytes) throw notFound('File not found', 'FILE_NOT_FOUND');
    ctx.res.writeHead(200, {
      'Content-Type': file.mimeType, 'Content-Length': bytes.length, 'X-Content-Type-Options': 'nosniff',
      'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(file.originalName)}`,
    });
    ctx.res.end(bytes);
    return ANSWERED;
  });
}

/** Stores a file shared in a meeting's chat among the organisation's files, filed under the meeting. */
export function storeMeetingFile(app: App, meeting: Meeting, input: { name: string; mimeType: string; uploaderId: string; bytes: Buffer }): StoredFile {
  const now = new Date().toISOString();
  const file = app.store.files.insert({
    organisationId: meeting.organisationId, originalName: input.name, mimeType: input.mimeType, size: input.bytes.length, status: 'processed',
    metadata: { scan: { status: 'clean' } }, resourceType: 'meeting', resourceId: meeting.id, workspaceId: meeting.workspaceId ?? null,
    folderId: null, driveId: null, uploaderId: input.uploaderId, sha256: sha256Hex(input.bytes), version: 1, trashedAt: null, trashedWith: null,
    createdAt: now, updatedAt: now,
  });
  app.store.blobs.set(file.id, input.bytes);
  return file;
}
