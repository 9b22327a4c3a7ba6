import { randomBytes } from 'node:crypto';
import type { App } from '../core/app.ts';
import { type Ctx, badRequest, forbidden, notFound } from '../core/http.ts';
import { authenticate, organisationAccess, requirePermission, type OrgAccess } from '../auth/guard.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import { holds } from '../organisations/roles.ts';
import { RANK, permissionNames, rankOf, roleOn } from './access.ts';
import {
  OFFICE_KINDS, OFFICE_PRINCIPAL_TYPES, type OfficeCommentRecord, type OfficeDocumentRecord, type OfficeKind,
  type OfficePrincipalType, type OfficeRole,
} from './records.ts';

const MAX_TITLE = 300;
const MAX_LIMIT = 200;
const MAX_COMMENT = 10_000;
const MAX_META_BYTES = 64 * 1024;
/** How long a collaboration ticket opens the socket. */
export const TICKET_TTL_MS = 10 * 60 * 1000;
const VIEWS = ['recent', 'mine', 'shared', 'sharedByMe', 'team', 'starred', 'trash'] as const;
/** What a member may grant: every role but owner, which stays with the document's owner. */
const GRANTABLE: readonly OfficeRole[] = ['viewer', 'commenter', 'editor', 'manager'];
const DEFAULT_TITLES: Record<OfficeKind, string> = { doc: 'Untitled document', sheet: 'Untitled spreadsheet', slides: 'Untitled presentation' };
/** The permission that creating each kind needs. */
export const CREATE_PERMISSION: Record<OfficeKind, string> = { doc: 'office.doc.create', sheet: 'office.sheet.create', slides: 'office.slide.create' };

const insufficient = () => forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
const nowIso = () => new Date().toISOString();
const isKind = (v: unknown): v is OfficeKind => typeof v === 'string' && (OFFICE_KINDS as readonly string[]).includes(v);

/** What the routes need of the document's live room (versions, copies, purge). */
export interface OfficeRooms {
  stateOf(documentId: string): string | null;
  /** Applies a saved state to a room as new operations. */
  restore(documentId: string, state: string): void;
  /** Ends a purged document's room and deletes its stored state. */
  purge(documentId: string): void;
}

export function registerOfficeRoutes(router: Router, app: App, rooms: OfficeRooms): void {
  const { store } = app;

  async function access(ctx: Ctx): Promise<OrgAccess> {
    const who = organisationAccess(app, ctx, await authenticate(app, ctx));
    requirePermission(who, 'office.access');
    return who;
  }

  const changed = (who: OrgAccess, id: string) => app.hub.sync(who.organisation.id, 'office.changed', id);
  const log = (who: OrgAccess, documentId: string, action: string) =>
    store.officeActivity.insert({ documentId, actorId: who.user.id, action, createdAt: nowIso() });
  const starredBy = (userId: string, documentId: string) => store.officeStars.find((s) => s.userId === userId && s.documentId === documentId);

  function publicDocument(doc: OfficeDocumentRecord, who: OrgAccess, role = roleOn(app, doc, who.user.id)) {
    return {
      id: doc.id, title: doc.title, kind: doc.kind, ownerId: doc.ownerId, folderId: doc.folderId, starred: Boolean(starredBy(who.user.id, doc.id)),
      role, lastEditedAt: doc.lastEditedAt, updatedAt: doc.updatedAt, createdAt: doc.createdAt, deletedAt: doc.deletedAt,
      _count: { comments: store.officeComments.count((c) => c.documentId === doc.id) }, meta: doc.meta,
    };
  }

  /** A document of the caller's organisation the caller ranks at least `needed` on; 404 when they cannot see it, 403 when they can. */
  function documentOf(who: OrgAccess, id: string, needed: number, opts: { trashed?: boolean | 'any' } = {}): { doc: OfficeDocumentRecord; role: OfficeRole } {
    const doc = store.officeDocuments.get(id);
    const trashed = Boolean(doc?.deletedAt);
    if (!doc || doc.organisationId !== who.organisation.id || (opts.trashed !== 'any' && trashed !== Boolean(opts.trashed))) throw notFound('Document not found');
    const role = roleOn(app, doc, who.user.id);
    if (!role) throw notFound('Document not found');
    if (rankOf(role) < needed) throw insufficient();
    return { doc, role };
  }

  const touch = (id: string, patch: Partial<OfficeDocumentRecord> = {}) => store.officeDocuments.update(id, { ...patch, updatedAt: nowIso() })!;

  // ---- documents ----

  router.get('/office/documents', async (ctx) => {
    const who = await access(ctx);
    const q = ctx.query;
    const view = q.get('view') ?? 'recent';
    if (!(VIEWS as readonly string[]).includes(view)) throw badRequest(`view must be one of ${VIEWS.join(', ')}`, 'VALIDATION_FAILED');
    const kind = q.get('kind');
    if (kind && !isKind(kind)) throw badRequest('kind must be one of doc, sheet, slides', 'VALIDATION_FAILED');
    const text = (q.get('q') ?? '').trim().toLowerCase();
    const ownerId = q.get('ownerId');
    const editedAfterText = q.get('editedAfter');
    const editedAfter = editedAfterText ? Date.parse(editedAfterText) : NaN;
    if (editedAfterText && Number.isNaN(editedAfter)) throw badRequest('editedAfter must be a valid ISO 8601 date string', 'VALIDATION_FAILED');
    const folderId = q.get('folderId');
    const limit = Math.min(MAX_LIMIT, Math.max(1, Number.parseInt(q.get('limit') ?? '50', 10) || 50));
    const offset = Math.max(0, Number.parseInt(q.get('offset') ?? '0', 10) || 0);
    const me = who.user.id;

    const grantsOf = (doc: OfficeDocumentRecord) => store.officePermissions.list((g) => g.documentId === doc.id && !g.revokedAt);
    const inView = (doc: OfficeDocumentRecord, role: OfficeRole): boolean => {
      if (view === 'trash') return Boolean(doc.deletedAt) && rankOf(role) >= RANK.manage;
      if (doc.deletedAt) return false;
      switch (view) {
        case 'mine': return doc.ownerId === me;
        case 'shared': return doc.ownerId !== me;
        case 'sharedByMe': return doc.ownerId === me && grantsOf(doc).length > 0;
        case 'team': return grantsOf(doc).some((g) => g.principalType !== 'user' && permissionNames(app, doc, g, me));
        case 'starred': return Boolean(starredBy(me, doc.id));
        default: return true;
      }
    };
    const matches = store.officeDocuments
      .list((d) => d.organisationId === who.organisation.id)
      .map((doc) => ({ doc, role: roleOn(app, doc, me) }))
      .filter((x): x is { doc: OfficeDocumentRecord; role: OfficeRole } => x.role !== null)
      .filter(({ doc, role }) =>
        inView(doc, role)
        && (!kind || doc.kind === kind)
        && (!ownerId || doc.ownerId === ownerId)
        && (!folderId || doc.folderId === folderId)
        && (Number.isNaN(editedAfter) || Date.parse(doc.lastEditedAt) >= editedAfter)
        && (!text || doc.title.toLowerCase().includes(text)))
      .sort((a, b) => b.doc.lastEditedAt.localeCompare(a.doc.lastEditedAt) || a.doc.id.localeCompare(b.doc.id));
    return matches.slice(offset, offset + limit).map(({ doc, role }) => publicDocument(doc, who, role));
  });

  router.post('/office/documents', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    if (!isKind(body.kind)) f.problem('kind must be one of doc, sheet, slides');
    const title = f.text('title', { max: MAX_TITLE, optional: true });
    const templateId = f.text('templateId', { max: 64, optional: true });
    f.check();
    const kind = body.kind as OfficeKind;
    if (!isKindAllowed(who, kind)) throw insufficient();
    let meta: Record<string, unknown> = {};
    let state: string | null = null;
    if (templateId) {
      const template = store.officeTemplates.get(templateId);
      if (!template || (template.organisationId && template.organisationId !== who.organisation.id)) throw notFound('Template not found');
      if (template.kind !== kind) throw badRequest('kind must match the template', 'VALIDATION_FAILED');
      // What the template held when it was saved, never the source document as it is now: the
      // source may since hold what its owner never meant to share, or be in the trash.
      meta = structuredClone(template.meta ?? {});
      state = template.state ?? null;
    }
    const now = nowIso();
    const doc = store.officeDocuments.insert({
      organisationId: who.organisation.id, title: title || DEFAULT_TITLES[kind], kind, ownerId: who.user.id, folderId: null, meta,
      lastEditedAt: now, updatedAt: now, createdAt: now, deletedAt: null,
    });
    if (state) rooms.restore(doc.id, state);
    log(who, doc.id, templateId ? 'Created from a template' : 'Created the document');
    changed(who, doc.id);
    ctx.res.statusCode = 201;
    return publicDocument(doc, who, 'owner');
  });

  router.get('/office/documents/:id', async (ctx) => {
    const who = await access(ctx);
    const { doc, role } = documentOf(who, ctx.params.id, RANK.read, { trashed: 'any' });
    return publicDocument(doc, who, role);
  });

  router.patch('/office/documents/:id', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const patch: Partial<OfficeDocumentRecord> = {};
    if ('title' in body) patch.title = f.text('title', { max: MAX_TITLE });
    // Meta changes key by key: each key sent replaces that key (null removes it) and the others
    // stay, so the page's settings and an import's source record never overwrite each other.
    const metaChanges = 'meta' in body ? f.object('meta') : null;
    if ('meta' in body && !metaChanges) f.problem('meta must be an object');
    if ('folderId' in body) {
      const folderId = body.folderId;
      if (folderId === null) patch.folderId = null;
      else if (typeof folderId !== 'string') f.problem('folderId must be a string or null');
      else {
        const folder = store.officeFolders.get(folderId);
        if (!folder || folder.organisationId !== who.organisation.id) throw notFound('Folder not found');
        patch.folderId = folderId;
      }
    }
    if (!('title' in body) && !('meta' in body) && !('folderId' in body)) f.problem('title, meta or folderId should not be empty');
    f.check();
    const { doc, role } = documentOf(who, ctx.params.id, RANK.edit);
    if (metaChanges) {
      const meta = mergeMeta(doc.meta, metaChanges);
      if (Buffer.byteLength(JSON.stringify(meta)) > MAX_META_BYTES) throw badRequest(`meta must be at most ${MAX_META_BYTES} bytes`, 'VALIDATION_FAILED');
      patch.meta = meta;
    }
    const next = touch(doc.id, { ...patch, ...(patch.title !== undefined || patch.meta !== undefined ? { lastEditedAt: nowIso() } : {}) });
    if (patch.title !== undefined && patch.title !== doc.title) log(who, doc.id, `Renamed to “${patch.title}”`);
    if (patch.folderId !== undefined) log(who, doc.id, 'Moved the document');
    changed(who, doc.id);
    return publicDocument(next, who, role);
  });

  router.delete('/office/documents/:id', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.manage);
    touch(doc.id, { deletedAt: nowIso() });
    log(who, doc.id, 'Moved to trash');
    changed(who, doc.id);
    ctx.res.statusCode = 204;
  });

  router.post('/office/documents/:id/restore', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.manage, { trashed: true });
    touch(doc.id, { deletedAt: null });
    log(who, doc.id, 'Restored from trash');
    changed(who, doc.id);
    return { ok: true };
  });

  router.delete('/office/documents/:id/permanent', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.own, { trashed: true });
    store.officeDocuments.remove(doc.id);
    rooms.purge(doc.id);
    for (const collection of [store.officePermissions, store.officeComments, store.officeVersions, store.officeStars, store.officeActivity] as const) {
      for (const r of (collection as { list(p: (r: { documentId: string }) => boolean): { id: string }[] }).list((r) => r.documentId === doc.id)) {
        (collection as { remove(id: string): boolean }).remove(r.id);
      }
    }
    changed(who, doc.id);
    ctx.res.statusCode = 204;
  });

  router.post('/office/documents/:id/duplicate', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.read);
    if (!isKindAllowed(who, doc.kind)) throw insufficient();
    const now = nowIso();
    const copy = store.officeDocuments.insert({
      organisationId: doc.organisationId, title: `Copy of ${doc.title}`.slice(0, MAX_TITLE), kind: doc.kind, ownerId: who.user.id, folderId: doc.folderId,
      meta: structuredClone(doc.meta), lastEditedAt: now, updatedAt: now, createdAt: now, deletedAt: null,
    });
    const state = rooms.stateOf(doc.id);
    if (state) rooms.restore(copy.id, state);
    log(who, copy.id, 'Created as a copy');
    changed(who, copy.id);
    ctx.res.statusCode = 201;
    return publicDocument(copy, who, 'owner');
  });

  router.post('/office/documents/:id/star', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.read, { trashed: 'any' });
    if (!starredBy(who.user.id, doc.id)) store.officeStars.insert({ userId: who.user.id, documentId: doc.id });
    return { ok: true };
  });

  router.delete('/office/documents/:id/star', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.read, { trashed: 'any' });
    const star = starredBy(who.user.id, doc.id);
    if (star) store.officeStars.remove(star.id);
    ctx.res.statusCode = 204;
  });

  // ---- permissions ----

  router.get('/office/documents/:id/permissions', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.read);
    const owner = { id: `owner:${doc.id}`, principalType: 'user', principalId: doc.ownerId, role: 'owner', expiresAt: null, revokedAt: null };
    const grants = store.officePermissions.list((g) => g.documentId === doc.id)
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map((g) => ({ id: g.id, principalType: g.principalType, principalId: g.principalId, role: g.role, expiresAt: g.expiresAt, revokedAt: g.revokedAt }));
    return [owner, ...grants];
  });

  router.post('/office/documents/:id/permissions', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const principalType = f.text('principalType', { max: 20 }) as OfficePrincipalType;
    if (principalType && !OFFICE_PRINCIPAL_TYPES.includes(principalType)) f.problem(`principalType must be one of ${OFFICE_PRINCIPAL_TYPES.join(', ')}`);
    const principalId = f.text('principalId', { max: 100 });
    const role = f.text('role', { max: 20 }) as OfficeRole;
    if (role && !GRANTABLE.includes(role)) f.problem(`role must be one of ${GRANTABLE.join(', ')}`);
    const expiresText = f.text('expiresAt', { max: 40, optional: true });
    const expiresAt = expiresText ? Date.parse(expiresText) : NaN;
    if (expiresText && Number.isNaN(expiresAt)) f.problem('expiresAt must be a valid ISO 8601 date string');
    f.check();
    const { doc } = documentOf(who, ctx.params.id, RANK.manage);
    if (principalType === 'user' && !store.memberships.of(doc.organisationId, principalId)) throw badRequest('principalId must be a member of the organisation', 'VALIDATION_FAILED');
    if (principalType === 'organisation' && principalId !== doc.organisationId) throw badRequest('principalId must be the organisation', 'VALIDATION_FAILED');
    if (principalType === 'user' && principalId === doc.ownerId) throw badRequest('The owner already holds every right', 'VALIDATION_FAILED');
    const expires = Number.isNaN(expiresAt) ? null : new Date(expiresAt).toISOString();
    const existing = store.officePermissions.find((g) => g.documentId === doc.id && !g.revokedAt && g.principalType === principalType && g.principalId === principalId);
    if (existing) store.officePermissions.update(existing.id, { role, expiresAt: expires });
    else store.officePermissions.insert({ documentId: doc.id, principalType, principalId, role, expiresAt: expires, revokedAt: null, grantedBy: who.user.id, createdAt: nowIso() });
    log(who, doc.id, `Shared as ${role} with ${principalType}`);
    changed(who, doc.id);
    return { ok: true };
  });

  router.delete('/office/documents/:id/permissions/:permissionId', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.manage);
    const grant = store.officePermissions.get(ctx.params.permissionId);
    if (!grant || grant.documentId !== doc.id || grant.revokedAt) throw notFound('Permission not found');
    store.officePermissions.update(grant.id, { revokedAt: nowIso() });
    log(who, doc.id, `Revoked ${grant.role} access`);
    changed(who, doc.id);
    ctx.res.statusCode = 204;
  });

  // ---- comments ----

  const publicComment = (c: OfficeCommentRecord) => ({
    id: c.id, body: c.body, parentId: c.parentId, anchor: c.anchor, authorId: c.authorId, resolvedAt: c.resolvedAt, createdAt: c.createdAt,
  });

  router.get('/office/documents/:id/comments', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.read);
    return store.officeComments.list((c) => c.documentId === doc.id).sort((a, b) => a.createdAt.localeCompare(b.createdAt)).map(publicComment);
  });

  router.post('/office/documents/:id/comments', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const text = f.text('body', { max: MAX_COMMENT });
    const parentId = f.text('parentId', { max: 64, optional: true }) || null;
    const anchor = f.object('anchor') ?? null;
    if (anchor && Buffer.byteLength(JSON.stringify(anchor)) > 8192) f.problem('anchor must be at most 8192 bytes');
    f.check();
    const { doc } = documentOf(who, ctx.params.id, RANK.comment);
    if (parentId) {
      const parent = store.officeComments.get(parentId);
      if (!parent || parent.documentId !== doc.id) throw notFound('Comment not found');
      if (parent.parentId) throw badRequest('Replies go to top-level comments', 'VALIDATION_FAILED');
    }
    const comment = store.officeComments.insert({ documentId: doc.id, body: text, parentId, anchor, authorId: who.user.id, resolvedAt: null, createdAt: nowIso() });
    log(who, doc.id, parentId ? 'Replied to a comment' : 'Commented');
    changed(who, doc.id);
    ctx.res.statusCode = 201;
    return publicComment(comment);
  });

  function commentOf(docId: string, commentId: string): OfficeCommentRecord {
    const comment = store.officeComments.get(commentId);
    if (!comment || comment.documentId !== docId) throw notFound('Comment not found');
    return comment;
  }

  router.post('/office/documents/:id/comments/:commentId/resolve', async (ctx) => {
    const who = await access(ctx);
    const f = new Fields(await ctx.json());
    const resolved = f.boolean('resolved') ?? true;
    f.check();
    // Every member who sees the document may mark a thread done or open it again.
    const { doc } = documentOf(who, ctx.params.id, RANK.read);
    const comment = commentOf(doc.id, ctx.params.commentId);
    store.officeComments.update(comment.id, { resolvedAt: resolved ? nowIso() : null });
    changed(who, doc.id);
    return { ok: true };
  });

  router.delete('/office/documents/:id/comments/:commentId', async (ctx) => {
    const who = await access(ctx);
    const { doc, role } = documentOf(who, ctx.params.id, RANK.read);
    const comment = commentOf(doc.id, ctx.params.commentId);
    if (comment.authorId !== who.user.id && rankOf(role) < RANK.manage) throw insufficient();
    store.officeComments.remove(comment.id);
    for (const reply of store.officeComments.list((c) => c.parentId === comment.id)) store.officeComments.remove(reply.id);
    changed(who, doc.id);
    ctx.res.statusCode = 204;
  });

  // ---- versions ----

  router.get('/office/documents/:id/versions', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.read);
    return store.officeVersions.list((v) => v.documentId === doc.id)
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map((v) => ({ id: v.id, name: v.name, trigger: v.trigger, note: v.note, createdAt: v.createdAt }));
  });

  router.post('/office/documents/:id/versions', async (ctx) => {
    const who = await access(ctx);
    const f = new Fields(await ctx.json());
    const name = f.text('name', { max: 200, optional: true }) || null;
    f.check();
    const { doc } = documentOf(who, ctx.params.id, RANK.edit);
    const version = store.officeVersions.insert({
      documentId: doc.id, name, trigger: 'manual', note: null, state: rooms.stateOf(doc.id), createdBy: who.user.id, createdAt: nowIso(),
    });
    log(who, doc.id, name ? `Saved version “${name}”` : 'Saved a version');
    changed(who, doc.id);
    ctx.res.statusCode = 201;
    return { id: version.id };
  });

  router.post('/office/documents/:id/versions/:versionId/restore', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.manage);
    const version = store.officeVersions.get(ctx.params.versionId);
    if (!version || version.documentId !== doc.id) throw notFound('Version not found');
    // Keep what is there now as a version of its own, then bring the old content back as new edits.
    store.officeVersions.insert({
      documentId: doc.id, name: null, trigger: 'before restore', note: `Before restoring ${version.name ?? 'a snapshot'}`,
      state: rooms.stateOf(doc.id), createdBy: who.user.id, createdAt: nowIso(),
    });
    if (version.state) rooms.restore(doc.id, version.state);
    touch(doc.id, { lastEditedAt: nowIso() });
    log(who, doc.id, `Restored ${version.name ? `“${version.name}”` : 'a snapshot'}`);
    changed(who, doc.id);
    return { ok: true };
  });

  router.get('/office/documents/:id/activity', async (ctx) => {
    const who = await access(ctx);
    const { doc } = documentOf(who, ctx.params.id, RANK.read);
    return store.officeActivity.list((a) => a.documentId === doc.id)
      .sort((a, b) => b.createdAt.localeCompare(a.createdAt))
      .map((a) => ({ id: a.id, action: a.action, actorId: a.actorId, createdAt: a.createdAt }));
  });

  router.post('/office/documents/:id/collab-token', async (ctx) => {
    const who = await access(ctx);
    const { doc, role } = documentOf(who, ctx.params.id, RANK.read);
    const token = randomBytes(24).toString('base64url');
    const now = Date.now();
    for (const old of store.officeTickets.list((t) => t.expiresAt <= now)) store.officeTickets.remove(old.id);
    store.officeTickets.insert({ id: token, documentId: doc.id, userId: who.user.id, expiresAt: now + TICKET_TTL_MS });
    return { token, role, canWrite: rankOf(role) >= RANK.edit };
  });

  // ---- folders and templates ----

  router.get('/office/folders', async (ctx) => {
    const who = await access(ctx);
    return store.officeFolders.list((f) => f.organisationId === who.organisation.id)
      .sort((a, b) => a.name.localeCompare(b.name))
      .map((f) => ({ id: f.id, name: f.name, parentId: f.parentId, createdAt: f.createdAt }));
  });

  router.post('/office/folders', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const name = f.text('name', { max: 255 });
    const parentId = f.text('parentId', { max: 64, optional: true }) || null;
    f.check();
    if (parentId) {
      const parent = store.officeFolders.get(parentId);
      if (!parent || parent.organisationId !== who.organisation.id) throw notFound('Folder not found');
    }
    const folder = store.officeFolders.insert({ organisationId: who.organisation.id, name, parentId, ownerId: who.user.id, createdAt: nowIso() });
    changed(who, folder.id);
    ctx.res.statusCode = 201;
    return { id: folder.id, name: folder.name, parentId: folder.parentId, createdAt: folder.createdAt };
  });

  router.get('/office/templates', async (ctx) => {
    const who = await access(ctx);
    const kind = ctx.query.get('kind');
    if (kind && !isKind(kind)) throw badRequest('kind must be one of doc, sheet, slides', 'VALIDATION_FAILED');
    return store.officeTemplates.list((t) => (t.organisationId === null || t.organisationId === who.organisation.id) && (!kind || t.kind === kind))
      .sort((a, b) => Number(b.organisationId === null) - Number(a.organisationId === null) || a.title.localeCompare(b.title))
      .map((t) => ({ id: t.id, title: t.title, kind: t.kind, category: t.category, description: t.description, isSystem: t.organisationId === null }));
  });

  router.post('/office/templates', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    if (!isKind(body.kind)) f.problem('kind must be one of doc, sheet, slides');
    const title = f.text('title', { max: MAX_TITLE });
    const documentId = f.text('documentId', { max: 64 });
    const category = f.text('category', { max: 100, optional: true }) || null;
    f.check();
    const { doc } = documentOf(who, documentId, RANK.edit);
    if (doc.kind !== body.kind) throw badRequest('kind must match the document', 'VALIDATION_FAILED');
    // The content is copied now: the template shares what its author chose to share at this moment.
    const meta: Record<string, unknown> = { ...(doc.meta ?? {}) };
    delete meta.compatibility;
    const template = store.officeTemplates.insert({
      organisationId: who.organisation.id, title, kind: doc.kind, category, description: null, documentId: doc.id, createdBy: who.user.id,
      meta: structuredClone(meta), state: rooms.stateOf(doc.id),
    });
    ctx.res.statusCode = 201;
    return { id: template.id };
  });

  function isKindAllowed(who: OrgAccess, kind: OfficeKind): boolean {
    return roleAllows(who, CREATE_PERMISSION[kind]);
  }
}

/** Meta with the changed keys set (a null removes its key) and every other key kept. */
export function mergeMeta(meta: Record<string, unknown> | null | undefined, changes: Record<string, unknown>): Record<string, unknown> {
  const next: Record<string, unknown> = { ...(meta ?? {}) };
  for (const [key, value] of Object.entries(changes)) {
    if (key === '__proto__') continue;
    if (value === null) delete next[key];
    else next[key] = value;
  }
  return next;
}

const roleAllows = (who: OrgAccess, permission: string) => holds(who.role, permission);
