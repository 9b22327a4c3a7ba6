/**
 * Comments of a board: threads pinned to a point or an object, or on the board as a whole, with
 * replies. Commenters, editors and owners write them; viewers only read. Members named in a
 * comment who may see the board get a notification; everyone in the board's room gets the change.
 */
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess } from '../auth/guard.ts';
import { badRequest, type Ctx, forbidden, notFound } from '../core/http.ts';
import type { Router } from '../core/router.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';
import { notify } from '../notifications/notifications.ts';
import { OBJECT_ID } from './batch.ts';
import { mergeCommentMetadata } from './member_entries.ts';
import { canvasRoom, roleOnCanvas } from './canvases.ts';
import type { CanvasCommentRecord } from './records.ts';

const MAX_BODY = 5000;
const MAX_MENTIONS = 50;
const MAX_LIST = 200;
const MAX_COORDINATE = 1e7;
const PIN_COLOR = /^#[0-9a-fA-F]{6}$/;

/** The comments of a board in the order they were made. */
export function commentsOf(app: App, canvasId: string): CanvasCommentRecord[] {
  return app.store.canvasComments.list((c) => c.canvasId === canvasId).sort((a, b) => a.createdAt.localeCompare(b.createdAt));
}

const ids = (value: unknown): string[] =>
  Array.isArray(value) ? [...new Set(value.filter((v): v is string => typeof v === 'string' && ID_PATTERN.test(v)))].slice(0, MAX_LIST) : [];

/** The comment metadata the board keeps; anything else is dropped, ill-formed entries are refused. */
function cleanMetadata(f: Fields, raw: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  if (raw.pinned !== undefined) {
    if (typeof raw.pinned !== 'boolean') f.problem('metadata.pinned must be a boolean');
    else out.pinned = raw.pinned;
  }
  for (const key of ['unreadBy', 'followers'] as const) if (raw[key] !== undefined) out[key] = ids(raw[key]);
  if (raw.color !== undefined && raw.color !== null) {
    if (typeof raw.color !== 'string' || !PIN_COLOR.test(raw.color)) f.problem('metadata.color must be a colour like #22c55e');
    else out.color = raw.color;
  } else if (raw.color === null) out.color = null;
  if (raw.reactions !== undefined) {
    const reactions: Record<string, string[]> = {};
    if (raw.reactions && typeof raw.reactions === 'object' && !Array.isArray(raw.reactions)) {
      for (const [emoji, users] of Object.entries(raw.reactions as Record<string, unknown>).slice(0, 20)) {
        const list = ids(users);
        if (emoji.length <= 16 && list.length) reactions[emoji] = list;
      }
    } else f.problem('metadata.reactions must be an object');
    out.reactions = reactions;
  }
  return out;
}

function coordinate(f: Fields, body: Record<string, unknown>, name: string): number | null {
  const v = body[name];
  if (v === undefined || v === null) return null;
  if (typeof v !== 'number' || !Number.isFinite(v) || Math.abs(v) > MAX_COORDINATE) {
    f.problem(`${name} must be a number`);
    return null;
  }
  return v;
}

export function registerCommentRoutes(router: Router, app: App): void {
  const { store } = app;

  const board = async (ctx: Ctx) => {
    const access = await organisationAccess(app, ctx, await authenticate(app, ctx));
    const canvasId = ctx.params.canvasId;
    const canvas = typeof canvasId === 'string' && ID_PATTERN.test(canvasId) ? store.canvases.get(canvasId) : undefined;
    const role = canvas && canvas.organisationId === access.organisation.id ? roleOnCanvas(app, canvas, access.user.id) : null;
    if (!canvas || !role) throw notFound('Whiteboard not found', 'CANVAS_NOT_FOUND');
    return { access, canvas, role };
  };
  const requireCommenter = (role: string) => {
    if (role === 'viewer') throw forbidden('You can only view this whiteboard', 'CANVAS_READ_ONLY');
  };
  const commentOn = (canvasId: string, commentId: unknown) => {
    const comment = typeof commentId === 'string' ? store.canvasComments.get(commentId) : undefined;
    if (!comment || comment.canvasId !== canvasId) throw notFound('Comment not found', 'COMMENT_NOT_FOUND');
    return comment;
  };

  router.get('/canvases/:canvasId/comments', async (ctx) => {
    const { canvas } = await board(ctx);
    return commentsOf(app, canvas.id);
  });

  router.post('/canvases/:canvasId/comments', async (ctx) => {
    const { access, canvas, role } = await board(ctx);
    requireCommenter(role);
    const body = await ctx.json();
    const f = new Fields(body);
    const text = f.text('body', { max: MAX_BODY });
    const mentions = body.mentions === undefined ? [] : f.array('mentions', { max: MAX_MENTIONS });
    const x = coordinate(f, body, 'x');
    const y = coordinate(f, body, 'y');
    const objectId = typeof body.objectId === 'string' && OBJECT_ID.test(body.objectId) ? body.objectId : null;
    if (body.objectId !== undefined && body.objectId !== null && !objectId) f.problem('objectId must be an id');
    f.check();
    let parentId: string | null = null;
    if (body.parentId !== undefined && body.parentId !== null) {
      const parent = commentOn(canvas.id, body.parentId);
      if (parent.parentId) throw badRequest('Replies go to the first comment of a thread');
      parentId = parent.id;
    }
    const comment = store.canvasComments.insert({
      canvasId: canvas.id, objectId, x, y, parentId, body: text, authorId: access.user.id, status: 'open',
      metadata: { pinned: false, unreadBy: [], followers: [access.user.id], reactions: {}, color: null }, createdAt: new Date().toISOString(),
    });
    app.hub.toRoom(canvasRoom(canvas.id), 'canvas.comment.created', { canvasId: canvas.id, comment, actorId: access.user.id });
    // Only members who may see the board hear of it, each once, never the author.
    for (const userId of ids(mentions)) {
      if (userId === access.user.id || !roleOnCanvas(app, canvas, userId)) continue;
      notify(app, {
        userId, organisationId: canvas.organisationId, title: `You were mentioned on ${canvas.name}`, body: text.slice(0, 200),
        link: `/?view=canvas-board&canvas=${encodeURIComponent(canvas.id)}&comment=${encodeURIComponent(comment.id)}`,
        resourceType: 'canvas_comment', resourceId: comment.id, actorId: access.user.id,
      });
    }
    ctx.res.statusCode = 201;
    return comment;
  });

  router.patch('/canvases/:canvasId/comments/:commentId', async (ctx) => {
    const { access, canvas, role } = await board(ctx);
    requireCommenter(role);
    const comment = commentOn(canvas.id, ctx.params.commentId);
    const body = await ctx.json();
    const f = new Fields(body);
    const changes: Partial<CanvasCommentRecord> = {};
    if (body.status !== undefined) {
      if (body.status !== 'open' && body.status !== 'resolved') f.problem('status must be one of the following values: open, resolved');
      else changes.status = body.status;
    }
    const metadata = f.object('metadata');
    if (metadata) changes.metadata = cleanMetadata(f, metadata);
    if (body.status === undefined && !metadata) f.problem('status or metadata should not be empty');
    f.check();
    // Followers, unread marks and reactions are each member's own: the saver moves only theirs.
    if (changes.metadata) changes.metadata = mergeCommentMetadata(comment.metadata, changes.metadata, access.user.id);
    const updated = store.canvasComments.update(comment.id, changes)!;
    const event = changes.status === 'resolved' ? 'canvas.comment.resolved' : 'canvas.comment.updated';
    app.hub.toRoom(canvasRoom(canvas.id), event, { canvasId: canvas.id, comment: updated, actorId: access.user.id });
    return updated;
  });

  router.delete('/canvases/:canvasId/comments/:commentId', async (ctx) => {
    const { access, canvas, role } = await board(ctx);
    const comment = commentOn(canvas.id, ctx.params.commentId);
    const thread = comment.parentId ? commentOn(canvas.id, comment.parentId) : comment;
    if (comment.authorId !== access.user.id && thread.authorId !== access.user.id && role !== 'owner') {
      throw forbidden('Only the author of the thread or the owner of the whiteboard can delete it', 'INSUFFICIENT_PERMISSIONS');
    }
    const gone = [comment.id, ...(comment.parentId ? [] : store.canvasComments.list((c) => c.parentId === comment.id).map((c) => c.id))];
    for (const id of gone) store.canvasComments.remove(id);
    app.hub.toRoom(canvasRoom(canvas.id), 'canvas.comment.deleted', { canvasId: canvas.id, commentIds: gone, actorId: access.user.id });
    ctx.res.statusCode = 204;
    return undefined;
  });
}
