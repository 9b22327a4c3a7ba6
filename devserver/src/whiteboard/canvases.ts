/**
 * The whiteboard routes: boards, their objects in batches, versions and collaborators. A member's
 * role on a board decides what they may do: owners and editors write objects, commenters and
 * viewers only read (403 on a write). Boards a member may not see answer 404.
 */
import type { App } from '../core/app.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { badRequest, type Ctx, forbidden, notFound } from '../core/http.ts';
import { holds, RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import { Fields, ID_PATTERN } from '../core/validate.ts';
import { AI_ACTOR_ID, findRisks, GENERATE_KINDS, generateObjects, organizeBatch, summarizeBoard } from './ai.ts';
import { applyBatch, type CheckedBatch, checkBatch } from './batch.ts';
import { commentsOf } from './comments.ts';
import { CANVAS_TEMPLATES, findTemplate, publicTemplate } from './templates.ts';
import { randomUUID } from 'node:crypto';
import { canReadProject, publicTask } from '../projects/projects.ts';
import { CANVAS_ROLES, type CanvasContent, type CanvasRecord, type CanvasRole, type CanvasObjectRecord, VISIBILITIES, type Visibility } from './records.ts';

export const canvasRoom = (canvasId: string) => `canvas:${canvasId}`;
const WRITERS: readonly CanvasRole[] = ['owner', 'editor'];
const MAX_VERSIONS = 100;
const MAX_CONVERTED = 200;

/** The words of an object that name a task made from it. */
function titleOf(o: CanvasObjectRecord): string {
  const pick = [o.metadata?.title, o.metadata?.text, o.metadata?.name, o.style?.text].find((v) => typeof v === 'string' && v.trim());
  return typeof pick === 'string' ? pick.trim().slice(0, 300) : 'Untitled task';
}

/**
 * A member's role on a board, or null when they may not see it: the creator owns it, a
 * collaborator has the role given, and other unrestricted members of the organisation edit a board
 * shared with the organisation and view one shared with the team.
 */
export function roleOnCanvas(app: App, canvas: CanvasRecord, userId: string): CanvasRole | null {
  const membership = app.store.memberships.of(canvas.organisationId, userId);
  if (!membership) return null;
  if (canvas.createdBy === userId) return 'owner';
  const collaborator = canvas.collaborators.find((c) => c.userId === userId);
  if (collaborator) return collaborator.role;
  if (RESTRICTED_CATEGORIES.includes(membership.roleCategory)) return null;
  if (canvas.visibility === 'organisation') return 'editor';
  if (canvas.visibility === 'team') return 'viewer';
  return null;
}

export function contentOf(app: App, canvasId: string): CanvasContent {
  return app.store.canvasContents.get(canvasId) ?? app.store.canvasContents.insert({ id: canvasId, seq: 0, objects: {} });
}

function publicCanvas(app: App, canvas: CanvasRecord, userId: string) {
  const content = contentOf(app, canvas.id);
  return {
    id: canvas.id,
    name: canvas.name,
    description: canvas.description,
    visibility: canvas.visibility,
    status: canvas.status,
    isFavorite: canvas.favoriteOf.includes(userId),
    collaboratorIds: canvas.collaborators.map((c) => c.userId),
    objectCount: Object.keys(content.objects).length,
    coverColor: canvas.coverColor,
    projectId: canvas.projectId,
    meetingId: canvas.meetingId,
    createdBy: canvas.createdBy,
    createdAt: canvas.createdAt,
    updatedAt: canvas.updatedAt,
  };
}

function oneOf<T extends string>(f: Fields, body: Record<string, unknown>, name: string, allowed: readonly T[], fallback: T): T {
  const value = body[name];
  if (value === undefined || value === null) return fallback;
  if (typeof value !== 'string' || !allowed.includes(value as T)) {
    f.problem(`${name} must be one of the following values: ${allowed.join(', ')}`);
    return fallback;
  }
  return value as T;
}

export function registerCanvasRoutes(router: Router, app: App): void {
  const { store } = app;
  const callerAccess = async (ctx: Ctx) => organisationAccess(app, ctx, await authenticate(app, ctx));

  /** The board in the path with the caller's role; a board the caller may not see is a 404. */
  const visibleCanvas = (access: OrgAccess, canvasId: unknown) => {
    const canvas = typeof canvasId === 'string' && ID_PATTERN.test(canvasId) ? store.canvases.get(canvasId) : undefined;
    const role = canvas && canvas.organisationId === access.organisation.id ? roleOnCanvas(app, canvas, access.user.id) : null;
    if (!canvas || !role) throw notFound('Whiteboard not found', 'CANVAS_NOT_FOUND');
    return { canvas, role };
  };

  const requireWriter = (role: CanvasRole) => {
    if (!WRITERS.includes(role)) throw forbidden('You can only view this whiteboard', 'CANVAS_READ_ONLY');
  };

  const requireOwner = (access: OrgAccess, role: CanvasRole) => {
    if (role !== 'owner' && !holds(access.role, 'collaboration.canvas.manage')) throw forbidden('Only the owner of this whiteboard can do that', 'INSUFFICIENT_PERMISSIONS');
  };

  const touch = (canvas: CanvasRecord) => store.canvases.update(canvas.id, { updatedAt: new Date().toISOString() });

  const insertCanvas = (access: OrgAccess, fields: Partial<CanvasRecord> & { name: string }, objects: CanvasObjectRecord[] = []) => {
    const now = new Date().toISOString();
    const canvas = store.canvases.insert({
      organisationId: access.organisation.id, description: null, visibility: 'organisation', status: 'active', favoriteOf: [], collaborators: [],
      coverColor: null, projectId: null, meetingId: null, createdBy: access.user.id, createdAt: now, updatedAt: now, ...fields,
    });
    const owned = Object.fromEntries(objects.map((o) => [o.id, { ...o, canvasId: canvas.id }]));
    store.canvasContents.insert({ id: canvas.id, seq: 0, objects: owned });
    app.hub.sync(canvas.organisationId, 'canvases.created', canvas.id);
    return canvas;
  };

  const requireCreator = (access: OrgAccess) => {
    if (RESTRICTED_CATEGORIES.includes(access.membership.roleCategory)) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
  };

  router.get('/canvases', async (ctx) => {
    const access = await callerAccess(ctx);
    const search = (ctx.query.get('search') ?? '').trim().toLowerCase();
    const scope = ctx.query.get('scope');
    const projectId = ctx.query.get('projectId');
    const meetingId = ctx.query.get('meetingId');
    const userId = access.user.id;
    const list = store.canvases.list((c) => c.organisationId === access.organisation.id && roleOnCanvas(app, c, userId) !== null)
      .filter((c) => !search || c.name.toLowerCase().includes(search))
      .filter((c) => !projectId || c.projectId === projectId)
      .filter((c) => !meetingId || c.meetingId === meetingId)
      .filter((c) => scope !== 'mine' || c.createdBy === userId)
      .filter((c) => scope !== 'shared' || (c.createdBy !== userId))
      .filter((c) => scope !== 'favorites' || c.favoriteOf.includes(userId))
      .filter((c) => scope !== 'team' || c.visibility !== 'private')
      .filter((c) => scope !== 'project' || c.projectId !== null)
      .filter((c) => scope !== 'meeting' || c.meetingId !== null)
      .filter((c) => (scope === 'archived' ? c.status === 'archived' : c.status === 'active' || scope === 'all'));
    const sort = ctx.query.get('sort');
    const recent = (a: CanvasRecord, b: CanvasRecord) => b.updatedAt.localeCompare(a.updatedAt);
    if (sort === 'name') list.sort((a, b) => a.name.localeCompare(b.name));
    else if (sort === 'created') list.sort((a, b) => b.createdAt.localeCompare(a.createdAt));
    else if (sort === 'favorites') list.sort((a, b) => Number(b.favoriteOf.includes(userId)) - Number(a.favoriteOf.includes(userId)) || recent(a, b));
    else list.sort(recent);
    return list.map((c) => publicCanvas(app, c, userId));
  });

  router.post('/canvases', async (ctx) => {
    const access = await callerAccess(ctx);
    requireCreator(access);
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: 200 });
    const visibility = oneOf<Visibility>(f, body, 'visibility', VISIBILITIES, 'organisation');
    f.check();
    ctx.res.statusCode = 201;
    return publicCanvas(app, insertCanvas(access, { name, visibility }), access.user.id);
  });

  router.get('/canvases/templates', async (ctx) => {
    await callerAccess(ctx);
    return CANVAS_TEMPLATES.map(publicTemplate);
  });

  router.post('/canvases/from-template/:templateRef', async (ctx) => {
    const access = await callerAccess(ctx);
    requireCreator(access);
    const template = typeof ctx.params.templateRef === 'string' ? findTemplate(ctx.params.templateRef) : undefined;
    if (!template) throw notFound('Template not found', 'TEMPLATE_NOT_FOUND');
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: 200, optional: true }) || template.name;
    const visibility = oneOf<Visibility>(f, body, 'visibility', VISIBILITIES, 'organisation');
    f.check();
    // Ids are made per board, so two boards from one template never share object ids.
    const prefix = randomUUID().slice(0, 8);
    const ids = new Map<string, string>();
    const fresh = (id: string) => ids.get(id) ?? ids.set(id, `${prefix}-${id}`).get(id)!;
    const objects = template.objects(access.user.id).map((o) => {
      const metadata = { ...o.metadata };
      for (const key of ['startObjectId', 'endObjectId'] as const) if (typeof metadata[key] === 'string') metadata[key] = fresh(metadata[key] as string);
      return { ...o, id: fresh(o.id), parentId: o.parentId ? fresh(o.parentId) : null, metadata };
    });
    ctx.res.statusCode = 201;
    return publicCanvas(app, insertCanvas(access, { name, visibility }, objects), access.user.id);
  });

  router.get('/canvases/:canvasId', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    const content = contentOf(app, canvas.id);
    return {
      ...publicCanvas(app, canvas, access.user.id),
      objects: Object.values(content.objects),
      comments: commentsOf(app, canvas.id),
      collaborators: canvas.collaborators,
      role,
      objectVersion: content.seq,
    };
  });

  router.patch('/canvases/:canvasId', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireWriter(role);
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<CanvasRecord> = {};
    if (body.name !== undefined) patch.name = f.text('name', { max: 200 });
    if (body.description !== undefined) patch.description = body.description === null ? null : f.text('description', { optional: true, max: 5000 }) || null;
    if (body.visibility !== undefined) patch.visibility = oneOf<Visibility>(f, body, 'visibility', VISIBILITIES, canvas.visibility);
    if (body.status !== undefined) patch.status = oneOf(f, body, 'status', ['active', 'archived'] as const, canvas.status);
    for (const key of ['projectId', 'meetingId'] as const) {
      const value = body[key];
      if (value === undefined) continue;
      if (value !== null && (typeof value !== 'string' || !ID_PATTERN.test(value))) f.problem(`${key} must be an id or null`);
      else patch[key] = value as string | null;
    }
    f.check();
    if ((patch.visibility !== undefined || patch.status !== undefined) && role !== 'owner') requireOwner(access, role);
    store.canvases.update(canvas.id, { ...patch, updatedAt: new Date().toISOString() });
    app.hub.sync(canvas.organisationId, 'canvases.updated', canvas.id);
    return publicCanvas(app, store.canvases.get(canvas.id)!, access.user.id);
  });

  router.delete('/canvases/:canvasId', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireOwner(access, role);
    store.canvases.remove(canvas.id);
    store.canvasContents.remove(canvas.id);
    for (const v of store.canvasVersions.list((v) => v.canvasId === canvas.id)) store.canvasVersions.remove(v.id);
    for (const c of commentsOf(app, canvas.id)) store.canvasComments.remove(c.id);
    app.hub.sync(canvas.organisationId, 'canvases.deleted', canvas.id);
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.post('/canvases/:canvasId/duplicate', async (ctx) => {
    const access = await callerAccess(ctx);
    requireCreator(access);
    const { canvas } = visibleCanvas(access, ctx.params.canvasId);
    const objects = Object.values(contentOf(app, canvas.id).objects).map((o) => ({ ...o, version: 1, createdBy: access.user.id }));
    ctx.res.statusCode = 201;
    const copy = insertCanvas(access, { name: `${canvas.name} (copy)`, description: canvas.description, visibility: canvas.visibility, projectId: canvas.projectId }, objects);
    return publicCanvas(app, copy, access.user.id);
  });

  for (const [method, favorite] of [['post', true], ['delete', false]] as const) {
    router[method]('/canvases/:canvasId/favorite', async (ctx) => {
      const access = await callerAccess(ctx);
      const { canvas } = visibleCanvas(access, ctx.params.canvasId);
      const others = canvas.favoriteOf.filter((id) => id !== access.user.id);
      store.canvases.update(canvas.id, { favoriteOf: favorite ? [...others, access.user.id] : others });
      return { isFavorite: favorite };
    });
  }

  router.post('/canvases/:canvasId/open', async (ctx) => {
    const access = await callerAccess(ctx);
    visibleCanvas(access, ctx.params.canvasId);
    ctx.res.statusCode = 204;
    return undefined;
  });

  router.post('/canvases/:canvasId/objects/batch', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireWriter(role);
    const batch = checkBatch(await ctx.json());
    const content = contentOf(app, canvas.id);
    const applied = applyBatch(content.objects, batch, canvas.id, access.user.id);
    const seq = content.seq + 1;
    store.canvasContents.update(canvas.id, { seq, objects: content.objects });
    touch(canvas);
    app.hub.toRoom(canvasRoom(canvas.id), 'canvas.objects.changed', { canvasId: canvas.id, actorId: access.user.id, ...applied, seq });
    return { seq };
  });

  router.post('/canvases/:canvasId/collaborators', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireOwner(access, role);
    const body = await ctx.json();
    const f = new Fields(body);
    const userId = body.userId;
    if (typeof userId !== 'string' || !store.memberships.of(canvas.organisationId, userId)) f.problem('userId must name a member of the organisation');
    const given = oneOf<CanvasRole>(f, body, 'role', CANVAS_ROLES, 'editor');
    f.check();
    if (userId === canvas.createdBy) throw badRequest('The owner of a whiteboard keeps the role of owner');
    const collaborators = [...canvas.collaborators.filter((c) => c.userId !== userId), { userId: userId as string, role: given }];
    store.canvases.update(canvas.id, { collaborators });
    // Someone whose role now keeps them out leaves the room at once.
    const updated = store.canvases.get(canvas.id)!;
    app.hub.evict(canvasRoom(canvas.id), (member) => roleOnCanvas(app, updated, member) !== null);
    return { userId, role: given };
  });

  router.post('/canvases/:canvasId/ai/convert', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireWriter(role);
    if (!holds(access.role, 'collaboration.task.create')) throw forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
    const body = await ctx.json();
    const f = new Fields(body);
    const ids = f.array('objectIds', { max: MAX_CONVERTED });
    if (body.target !== 'task') f.problem('target must be one of the following values: task');
    f.check();
    const project = typeof body.projectId === 'string' && ID_PATTERN.test(body.projectId) ? store.projects.get(body.projectId) : undefined;
    if (!project || project.organisationId !== canvas.organisationId || !canReadProject(app, project, access.user.id)) throw notFound('Project not found', 'PROJECT_NOT_FOUND');
    const objects = contentOf(app, canvas.id).objects;
    const now = new Date().toISOString();
    const tasks = [];
    for (const id of new Set(ids)) {
      const object = typeof id === 'string' ? objects[id] : undefined;
      if (!object) continue;
      const task = store.tasks.insert({
        projectId: project.id, title: titleOf(object), description: null, status: 'todo', priority: 'medium', assigneeId: null, startDate: null,
        dueDate: null, completedAt: null, sourceMessageId: null, sourceChannelId: null, createdBy: access.user.id, createdAt: now,
      });
      app.hub.toRoom(`project:${project.id}`, 'task.created', publicTask(task));
      tasks.push({ objectId: object.id, taskId: task.id });
    }
    if (tasks.length) app.hub.sync(project.organisationId, 'tasks.created', project.id);
    return { tasks };
  });

  /** Saves a batch the AI made and tells the room under the AI's actor id, so every member, the asker too, sees it. */
  const saveAiBatch = (canvas: CanvasRecord, batch: CheckedBatch) => {
    const content = contentOf(app, canvas.id);
    const applied = applyBatch(content.objects, batch, canvas.id, AI_ACTOR_ID);
    const seq = content.seq + 1;
    store.canvasContents.update(canvas.id, { seq, objects: content.objects });
    touch(canvas);
    app.hub.toRoom(canvasRoom(canvas.id), 'canvas.objects.changed', { canvasId: canvas.id, actorId: AI_ACTOR_ID, ...applied, seq });
    return applied;
  };

  router.post('/canvases/:canvasId/ai/summarize', async (ctx) => {
    const { canvas } = visibleCanvas(await callerAccess(ctx), ctx.params.canvasId);
    return { summary: summarizeBoard(Object.values(contentOf(app, canvas.id).objects)) };
  });

  router.post('/canvases/:canvasId/ai/risks', async (ctx) => {
    const { canvas } = visibleCanvas(await callerAccess(ctx), ctx.params.canvasId);
    return findRisks(Object.values(contentOf(app, canvas.id).objects));
  });

  router.post('/canvases/:canvasId/ai/organize', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireWriter(role);
    const body = await ctx.json();
    const f = new Fields(body);
    const ids = body.objectIds === undefined || body.objectIds === null ? null : f.array('objectIds', { max: MAX_CONVERTED });
    if (ids && ids.some((id) => typeof id !== 'string')) f.problem('objectIds must hold object ids');
    f.check();
    const batch = organizeBatch(contentOf(app, canvas.id).objects, ids as string[] | null);
    if (batch.update.length) saveAiBatch(canvas, batch);
    return { moved: batch.update.length };
  });

  router.post('/canvases/:canvasId/ai/generate', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireWriter(role);
    const body = await ctx.json();
    const f = new Fields(body);
    const prompt = f.text('prompt', { max: 2000 });
    if (body.kind !== undefined && body.kind !== null && !(GENERATE_KINDS as readonly unknown[]).includes(body.kind)) {
      f.problem(`kind must be one of the following values: ${GENERATE_KINDS.join(', ')}`);
    }
    const given = body.anchor as { x?: unknown; y?: unknown } | undefined;
    const anchorOk = given && typeof given === 'object' && Number.isFinite(given.x) && Number.isFinite(given.y);
    if (given !== undefined && given !== null && !anchorOk) f.problem('anchor must be a point {x, y}');
    f.check();
    const objects = Object.values(contentOf(app, canvas.id).objects);
    const topZ = objects.reduce((z, o) => Math.max(z, o.zIndex), 0);
    // Without an anchor the diagram goes below everything on the board.
    const anchor = anchorOk ? { x: given!.x as number, y: given!.y as number } : { x: 0, y: objects.reduce((y, o) => Math.max(y, o.y + o.height), 0) + 120 };
    const made = generateObjects(prompt, body.kind, anchor, topZ);
    const applied = saveAiBatch(canvas, { create: made.create as CheckedBatch['create'], update: [], delete: [] });
    return { created: applied.created, kind: made.kind };
  });

  router.get('/canvases/:canvasId/versions', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas } = visibleCanvas(access, ctx.params.canvasId);
    return store.canvasVersions.list((v) => v.canvasId === canvas.id)
      .sort((a, b) => b.version - a.version)
      .map((v) => ({ id: v.id, canvasId: v.canvasId, version: v.version, label: v.label, objectCount: v.objects.length, createdBy: v.createdBy, createdAt: v.createdAt }));
  });

  router.post('/canvases/:canvasId/versions', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireWriter(role);
    const body = await ctx.json();
    const f = new Fields(body);
    const label = f.text('label', { optional: true, max: 200 }) || null;
    f.check();
    const versions = store.canvasVersions.list((v) => v.canvasId === canvas.id);
    if (versions.length >= MAX_VERSIONS) throw badRequest(`A whiteboard keeps at most ${MAX_VERSIONS} versions`);
    const version = versions.reduce((n, v) => Math.max(n, v.version), 0) + 1;
    const saved = store.canvasVersions.insert({
      canvasId: canvas.id, version, label, objects: Object.values(contentOf(app, canvas.id).objects), createdBy: access.user.id, createdAt: new Date().toISOString(),
    });
    ctx.res.statusCode = 201;
    return { id: saved.id, canvasId: canvas.id, version, label, objectCount: saved.objects.length, createdBy: saved.createdBy, createdAt: saved.createdAt };
  });

  router.post('/canvases/:canvasId/versions/:version/restore', async (ctx) => {
    const access = await callerAccess(ctx);
    const { canvas, role } = visibleCanvas(access, ctx.params.canvasId);
    requireWriter(role);
    const number = /^\d{1,9}$/.test(ctx.params.version) ? Number(ctx.params.version) : NaN;
    const saved = store.canvasVersions.find((v) => v.canvasId === canvas.id && v.version === number);
    if (!saved) throw notFound('Version not found', 'VERSION_NOT_FOUND');
    const content = contentOf(app, canvas.id);
    const seq = content.seq + 1;
    store.canvasContents.update(canvas.id, { seq, objects: Object.fromEntries(saved.objects.map((o) => [o.id, o])) });
    touch(canvas);
    app.hub.toRoom(canvasRoom(canvas.id), 'canvas.version.restored', { canvasId: canvas.id, actorId: access.user.id, objects: saved.objects });
    return { objects: saved.objects, seq };
  });
}
