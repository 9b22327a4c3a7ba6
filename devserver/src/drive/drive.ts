import { randomBytes } from 'node:crypto';
import type { App } from '../core/app.ts';
import { ANSWERED, type Ctx, badRequest, forbidden, notFound } from '../core/http.ts';
import { authenticate, organisationAccess, type OrgAccess } from '../auth/guard.ts';
import { holds, RESTRICTED_CATEGORIES } from '../organisations/roles.ts';
import type { Router } from '../core/router.ts';
import { Fields } from '../core/validate.ts';
import { nodeNameProblem } from '../files/names.ts';
import type { StoredFile } from '../files/records.ts';
import { addVersion, versionsOf } from './versions.ts';
import {
  RANK, drivePlacement, driveRole, foldersAbove, grantNames, rankOn, type DriveNode,
} from './access.ts';
import {
  GRANT_ROLES, PRINCIPAL_TYPES, VISIBILITIES, type DriveFolderRecord, type GrantRole, type NodeType, type PrincipalType, type SharedDrive, type Visibility,
} from './records.ts';

const MAX_NAME = 255;
const RECENT_DEFAULT = 50;
const RECENT_MAX = 200;
/** Storage limits this server reports: per organisation and per member. */
export const ORGANISATION_LIMIT_BYTES = 10 * 1024 ** 3;
export const MEMBER_LIMIT_BYTES = 2 * 1024 ** 3;

const insufficient = () => forbidden('Insufficient permissions', 'INSUFFICIENT_PERMISSIONS');
const nowIso = () => new Date().toISOString();

function nameOf(f: Fields, field = 'name'): string {
  // Checked before trimming, so a line break at either end is refused rather than quietly dropped.
  const raw = f.text(field, { max: MAX_NAME, trim: false });
  const problem = nodeNameProblem(raw);
  if (raw && problem) f.problem(`${field} ${problem}`);
  else if (raw && !raw.trim()) f.problem(`${field} should not be empty`);
  return raw.trim();
}

function nodeTypeOf(value: string): NodeType {
  if (value !== 'file' && value !== 'folder') throw notFound('Node not found');
  return value;
}

export const publicDrive = (drive: SharedDrive, role: string) => ({
  id: drive.id, name: drive.name, description: drive.description ?? undefined, role, quotaBytes: drive.quotaBytes ?? undefined,
});

export const publicFolder = (f: DriveFolderRecord) => ({
  id: f.id, name: f.name, parentId: f.parentId ?? undefined, driveId: f.driveId ?? undefined, visibility: f.visibility,
  createdAt: f.createdAt, updatedAt: f.updatedAt, ...(f.trashedAt ? { trashedAt: f.trashedAt } : {}),
});

/** The drive: shared drives, folders, listings, trash, stars, grants, comments, versions and links. */
export function registerDriveRoutes(router: Router, app: App): void {
  const { store } = app;

  async function access(ctx: Ctx): Promise<OrgAccess> {
    return organisationAccess(app, ctx, await authenticate(app, ctx));
  }

  const live = (f: StoredFile) => f.status === 'processed' && !f.trashedAt;
  const rank = (who: OrgAccess, node: DriveNode) => rankOn(app, node, who.user.id);
  const changed = (who: OrgAccess, id: string) => app.hub.sync(who.organisation.id, 'drive.changed', id);

  /** A node of the caller's organisation that the caller ranks at least `needed` on; 404 when they cannot see it, 403 when they can. */
  function nodeOf(who: OrgAccess, typeText: string, id: string, needed: number, opts: { trashed?: boolean } = {}): DriveNode {
    const type = nodeTypeOf(typeText);
    const record = type === 'folder' ? store.driveFolders.get(id) : store.files.get(id);
    const node = record ? ({ type, record } as DriveNode) : undefined;
    const trashed = Boolean(record?.trashedAt);
    if (!node || record!.organisationId !== who.organisation.id || (type === 'file' && (record as StoredFile).status !== 'processed') || trashed !== Boolean(opts.trashed)) {
      throw notFound(type === 'folder' ? 'Folder not found' : 'File not found');
    }
    const have = rank(who, node);
    if (have < RANK.read) throw notFound(type === 'folder' ? 'Folder not found' : 'File not found');
    if (have < needed) throw insufficient();
    return node;
  }

  function driveOf(who: OrgAccess, id: string): SharedDrive {
    const drive = store.drives.get(id);
    if (!drive || drive.organisationId !== who.organisation.id || !driveRole(app, drive, who.user.id)) throw notFound('Drive not found');
    return drive;
  }

  /** Checks the caller may put something in the place; answers the place's drive. */
  function placeFor(who: OrgAccess, folderId: string | null, driveId: string | null | undefined): string | null {
    const place = drivePlacement(app, who.organisation.id, who.user.id, folderId, driveId);
    if (place.ok) return place.driveId;
    if (place.status === 404) throw notFound(place.problem);
    if (place.status === 400) throw badRequest(place.problem, 'VALIDATION_FAILED');
    throw insufficient();
  }

  const listingOf = (folders: DriveFolderRecord[], files: StoredFile[]) => ({ folders: folders.map(publicFolder), files });
  const readableFolders = (who: OrgAccess, pred: (f: DriveFolderRecord) => boolean) =>
    store.driveFolders.list((f) => f.organisationId === who.organisation.id && pred(f) && rank(who, { type: 'folder', record: f }) >= RANK.read);
  const readableFiles = (who: OrgAccess, pred: (f: StoredFile) => boolean) =>
    store.files.list((f) => f.organisationId === who.organisation.id && pred(f) && rank(who, { type: 'file', record: f }) >= RANK.read);
  const byName = <T extends { name?: string; originalName?: string }>(a: T, b: T) => (a.name ?? a.originalName ?? '').localeCompare(b.name ?? b.originalName ?? '');

  // ---- shared drives ----

  router.get('/drive/drives', async (ctx) => {
    const who = await access(ctx);
    const shared = store.drives.list((d) => d.organisationId === who.organisation.id)
      .map((d) => ({ d, role: driveRole(app, d, who.user.id) }))
      .filter((x) => x.role)
      .sort((a, b) => a.d.name.localeCompare(b.d.name))
      .map((x) => publicDrive(x.d, x.role!));
    return { shared };
  });

  router.post('/drive/drives', async (ctx) => {
    const who = await access(ctx);
    if (RESTRICTED_CATEGORIES.includes(who.membership.roleCategory) || !holds(who.role, 'collaboration.file.upload')) throw insufficient();
    const f = new Fields(await ctx.json());
    const name = f.text('name', { max: 100 });
    const description = f.text('description', { max: 500, optional: true }) || null;
    f.check();
    const drive = store.drives.insert({ organisationId: who.organisation.id, name, description, ownerId: who.user.id, quotaBytes: null, createdAt: nowIso() });
    changed(who, drive.id);
    ctx.res.statusCode = 201;
    return publicDrive(drive, 'owner');
  });

  // ---- listings ----

  router.get('/drive/nodes', async (ctx) => {
    const who = await access(ctx);
    const q = ctx.query;
    if (q.get('sharedWithMe') === 'true') {
      // Nodes someone else owns that a grant on the node itself opens to the caller.
      const direct = (type: NodeType, id: string) =>
        store.driveGrants.list((g) => g.scopeType === type && g.scopeId === id).some((g) => grantNames(app, g, who.user.id));
      const folders = readableFolders(who, (f) => !f.trashedAt && f.ownerId !== who.user.id && direct('folder', f.id));
      const files = readableFiles(who, (f) => live(f) && f.uploaderId !== who.user.id && direct('file', f.id));
      return listingOf(folders.sort(byName), files);
    }
    const folderParam = q.get('folderId');
    const driveParam = q.get('driveId');
    const scope = q.get('scope');
    if (scope && scope !== 'personal') throw badRequest('scope must be personal', 'VALIDATION_FAILED');
    let driveId: string | null = driveParam ? driveParam : null;
    if (scope === 'personal' && driveId) throw badRequest('scope personal lists My Drive and takes no driveId', 'VALIDATION_FAILED');
    if (folderParam) {
      const folder = nodeOf(who, 'folder', folderParam, RANK.read).record as DriveFolderRecord;
      if (driveParam !== null && (driveParam || null) !== folder.driveId) throw notFound('Folder not found');
      driveId = folder.driveId;
      const folders = readableFolders(who, (f) => !f.trashedAt && f.parentId === folder.id);
      const files = readableFiles(who, (f) => live(f) && f.folderId === folder.id);
      return listingOf(folders.sort(byName), files);
    }
    if (driveId) driveOf(who, driveId);
    const inSpace = (d: string | null, ownerId: string) => (driveId ? d === driveId : d === null && ownerId === who.user.id);
    // folderId given empty: the top of the space only; not given at all: everything in it.
    const topOnly = folderParam !== null;
    const folders = readableFolders(who, (f) => !f.trashedAt && inSpace(f.driveId, f.ownerId) && (!topOnly || f.parentId === null));
    const files = readableFiles(who, (f) => live(f) && inSpace(f.driveId, f.uploaderId) && (!topOnly || f.folderId === null));
    return listingOf(folders.sort(byName), files);
  });

  router.post('/drive/folders', async (ctx) => {
    const who = await access(ctx);
    const body = await ctx.json();
    const f = new Fields(body);
    const name = nameOf(f);
    const parentId = f.text('parentId', { optional: true, max: 100 }) || null;
    const driveIdGiven = f.text('driveId', { optional: true, max: 100 }) || null;
    f.check();
    const driveId = placeFor(who, parentId, body.driveId === undefined ? undefined : driveIdGiven);
    const now = nowIso();
    const folder = store.driveFolders.insert({
      organisationId: who.organisation.id, name, parentId, driveId, ownerId: who.user.id, visibility: 'shared',
      createdAt: now, updatedAt: now, trashedAt: null, trashedWith: null,
    });
    changed(who, folder.id);
    ctx.res.statusCode = 201;
    return publicFolder(folder);
  });

  router.patch('/drive/nodes/:type/:id', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.edit);
    const f = new Fields(await ctx.json());
    const name = nameOf(f);
    f.check();
    if (node.type === 'folder') store.driveFolders.update(node.record.id, { name, updatedAt: nowIso() });
    else store.files.update(node.record.id, { originalName: name, updatedAt: nowIso() });
    changed(who, node.record.id);
    return undefined;
  });

  /** Everything inside a folder; `keep` leaves out a node and, for a folder, all it holds. */
  function subtree(rootId: string, keep: (n: { trashedAt?: string | null; trashedWith?: string | null }) => boolean = () => true): { folders: DriveFolderRecord[]; files: StoredFile[] } {
    const folders: DriveFolderRecord[] = [];
    const files: StoredFile[] = [];
    const queue = [rootId];
    const seen = new Set<string>(queue);
    while (queue.length) {
      const id = queue.shift()!;
      for (const child of store.driveFolders.list((f) => f.parentId === id)) {
        if (seen.has(child.id) || !keep(child)) continue;
        seen.add(child.id);
        folders.push(child);
        queue.push(child.id);
      }
      files.push(...store.files.list((f) => f.folderId === id && keep(f)));
    }
    return { folders, files };
  }

  router.post('/drive/nodes/:type/:id/move', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.edit);
    const body = await ctx.json();
    const f = new Fields(body);
    const folderId = f.text('folderId', { optional: true, max: 100 }) || null;
    const driveIdGiven = f.text('driveId', { optional: true, max: 100 }) || null;
    f.check();
    const driveId = placeFor(who, folderId, body.driveId === undefined ? undefined : driveIdGiven);
    const now = nowIso();
    if (node.type === 'folder') {
      if (folderId && (folderId === node.record.id || foldersAbove(app, folderId).some((x) => x.id === node.record.id))) {
        throw badRequest('A folder cannot be moved into itself or a folder inside it', 'VALIDATION_FAILED');
      }
      store.driveFolders.update(node.record.id, { parentId: folderId, driveId, updatedAt: now });
      const inner = subtree(node.record.id);
      for (const x of inner.folders) store.driveFolders.update(x.id, { driveId });
      for (const x of inner.files) store.files.update(x.id, { driveId });
    } else {
      store.files.update(node.record.id, { folderId, driveId, updatedAt: now });
    }
    changed(who, node.record.id);
    return undefined;
  });

  function copyFile(who: OrgAccess, file: StoredFile, folderId: string | null, driveId: string | null, name = file.originalName): StoredFile {
    const now = nowIso();
    const { id: _id, ...rest } = file;
    const copy = store.files.insert({ ...rest, originalName: name, folderId, driveId, uploaderId: who.user.id, version: 1, createdAt: now, updatedAt: now, trashedAt: null, trashedWith: null });
    const bytes = store.blobs.get(file.id);
    if (bytes) store.blobs.set(copy.id, bytes);
    return copy;
  }

  function copyFolder(who: OrgAccess, folder: DriveFolderRecord, parentId: string | null, name = folder.name): DriveFolderRecord {
    const now = nowIso();
    const copy = store.driveFolders.insert({ ...folder, id: undefined, name, parentId, ownerId: who.user.id, createdAt: now, updatedAt: now, trashedAt: null, trashedWith: null });
    for (const child of store.driveFolders.list((f) => f.parentId === folder.id && !f.trashedAt)) {
      if (rank(who, { type: 'folder', record: child }) >= RANK.read) copyFolder(who, child, copy.id);
    }
    for (const file of store.files.list((f) => f.folderId === folder.id && live(f))) {
      if (rank(who, { type: 'file', record: file }) >= RANK.download) copyFile(who, file, copy.id, copy.driveId);
    }
    return copy;
  }

  router.post('/drive/nodes/:type/:id/copy', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.download);
    await ctx.json();
    const parentId = node.type === 'folder' ? node.record.parentId : node.record.folderId;
    placeFor(who, parentId, node.record.driveId ?? null);
    const copy = node.type === 'folder'
      ? copyFolder(who, node.record, parentId, `Copy of ${node.record.name}`)
      : copyFile(who, node.record, parentId, node.record.driveId ?? null, `Copy of ${node.record.originalName}`);
    changed(who, copy.id);
    return undefined;
  });

  // ---- trash ----

  router.post('/drive/nodes/:type/:id/trash', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.manageContent);
    const now = nowIso();
    if (node.type === 'folder') {
      store.driveFolders.update(node.record.id, { trashedAt: now, trashedWith: null });
      const inner = subtree(node.record.id);
      for (const x of inner.folders) if (!x.trashedAt) store.driveFolders.update(x.id, { trashedAt: now, trashedWith: node.record.id });
      for (const x of inner.files) if (!x.trashedAt) store.files.update(x.id, { trashedAt: now, trashedWith: node.record.id });
    } else {
      store.files.update(node.record.id, { trashedAt: now, trashedWith: null });
    }
    changed(who, node.record.id);
    return undefined;
  });

  router.get('/drive/trash', async (ctx) => {
    const who = await access(ctx);
    const mayRestore = (node: DriveNode) => rank(who, node) >= RANK.manageContent;
    const folders = store.driveFolders.list((f) => f.organisationId === who.organisation.id && Boolean(f.trashedAt) && !f.trashedWith && mayRestore({ type: 'folder', record: f }));
    const files = store.files.list((f) => f.organisationId === who.organisation.id && Boolean(f.trashedAt) && !f.trashedWith && mayRestore({ type: 'file', record: f }));
    return listingOf(folders.sort(byName), files);
  });

  /** A node's parent that is gone or in the trash sends it back to the top of its space. */
  const parentStillThere = (parentId: string | null) => {
    const parent = parentId ? store.driveFolders.get(parentId) : undefined;
    return parent && !parent.trashedAt ? parent.id : null;
  };

  router.post('/drive/trash/:type/:id/restore', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.manageContent, { trashed: true });
    if (node.type === 'folder') {
      store.driveFolders.update(node.record.id, { trashedAt: null, trashedWith: null, parentId: parentStillThere(node.record.parentId) });
      for (const x of store.driveFolders.list((f) => f.trashedWith === node.record.id)) store.driveFolders.update(x.id, { trashedAt: null, trashedWith: null });
      for (const x of store.files.list((f) => f.trashedWith === node.record.id)) store.files.update(x.id, { trashedAt: null, trashedWith: null });
    } else {
      store.files.update(node.record.id, { trashedAt: null, trashedWith: null, folderId: parentStillThere(node.record.folderId) });
    }
    changed(who, node.record.id);
    return undefined;
  });

  function purgeFile(id: string) {
    store.files.remove(id);
    store.blobs.delete(id);
    for (const v of store.fileVersions.list((x) => x.fileId === id)) {
      store.blobs.delete(v.blobKey);
      store.fileVersions.remove(v.id);
    }
    for (const c of store.driveComments.list((x) => x.fileId === id)) store.driveComments.remove(c.id);
    for (const l of store.fileShareLinks.list((x) => x.fileId === id)) store.fileShareLinks.remove(l.id);
    dropNodeLinks('file', id);
  }

  function dropNodeLinks(type: NodeType, id: string) {
    for (const g of store.driveGrants.list((x) => x.scopeType === type && x.scopeId === id)) store.driveGrants.remove(g.id);
    for (const s of store.driveStars.list((x) => x.nodeType === type && x.nodeId === id)) store.driveStars.remove(s.id);
  }

  router.delete('/drive/trash/:type/:id', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.manageContent, { trashed: true });
    if (node.type === 'folder') {
      // What was trashed on its own before stays in the trash; it is restored to the top later.
      const inner = subtree(node.record.id, (n) => n.trashedWith === node.record.id);
      for (const x of inner.files) purgeFile(x.id);
      for (const x of [...inner.folders, node.record]) {
        store.driveFolders.remove(x.id);
        dropNodeLinks('folder', x.id);
      }
    } else {
      purgeFile(node.record.id);
    }
    changed(who, node.record.id);
    return undefined;
  });

  // ---- stars and recent ----

  const starOf = (who: OrgAccess, type: NodeType, id: string) => store.driveStars.find((s) => s.userId === who.user.id && s.nodeType === type && s.nodeId === id);

  router.post('/drive/nodes/:type/:id/star', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.read);
    if (!starOf(who, node.type, node.record.id)) store.driveStars.insert({ userId: who.user.id, nodeType: node.type, nodeId: node.record.id });
    return undefined;
  });

  router.post('/drive/nodes/:type/:id/unstar', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.read);
    const star = starOf(who, node.type, node.record.id);
    if (star) store.driveStars.remove(star.id);
    return undefined;
  });

  router.get('/drive/starred', async (ctx) => {
    const who = await access(ctx);
    const stars = store.driveStars.list((s) => s.userId === who.user.id);
    const ids = (type: NodeType) => new Set(stars.filter((s) => s.nodeType === type).map((s) => s.nodeId));
    const folderIds = ids('folder');
    const fileIds = ids('file');
    return listingOf(readableFolders(who, (f) => folderIds.has(f.id) && !f.trashedAt).sort(byName), readableFiles(who, (f) => fileIds.has(f.id) && live(f)));
  });

  /** Files the drive shows the caller: their own anywhere, and others' through drives and grants. */
  const driveFiles = (who: OrgAccess, pred: (f: StoredFile) => boolean) => readableFiles(who, (f) => live(f) && pred(f));
  const newestFirst = (a: StoredFile, b: StoredFile) => (b.updatedAt ?? b.createdAt).localeCompare(a.updatedAt ?? a.createdAt);

  router.get('/drive/recent', async (ctx) => {
    const who = await access(ctx);
    const raw = ctx.query.get('take');
    const take = raw === null ? RECENT_DEFAULT : Number(raw);
    if (!Number.isInteger(take) || take < 1 || take > RECENT_MAX) throw badRequest(`take must be an integer from 1 to ${RECENT_MAX}`, 'VALIDATION_FAILED');
    return driveFiles(who, () => true).sort(newestFirst).slice(0, take);
  });

  router.get('/drive/search', async (ctx) => {
    const who = await access(ctx);
    const q = (ctx.query.get('q') ?? '').trim().toLowerCase();
    const mimeType = (ctx.query.get('mimeType') ?? '').toLowerCase();
    const fromText = ctx.query.get('from');
    const from = fromText ? Date.parse(fromText) : null;
    if (from !== null && Number.isNaN(from)) throw badRequest('from must be an ISO 8601 date', 'VALIDATION_FAILED');
    const take = Number(ctx.query.get('take') ?? 100);
    if (!Number.isInteger(take) || take < 1 || take > RECENT_MAX) throw badRequest(`take must be an integer from 1 to ${RECENT_MAX}`, 'VALIDATION_FAILED');
    return driveFiles(who, (f) =>
      (!q || f.originalName.toLowerCase().includes(q)) &&
      (!mimeType || f.mimeType.toLowerCase().includes(mimeType)) &&
      (from === null || Date.parse(f.updatedAt ?? f.createdAt) >= from)).sort(newestFirst).slice(0, take);
  });

  // ---- grants and visibility ----

  router.get('/drive/nodes/:type/:id/permissions', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.read);
    return store.driveGrants.list((g) => g.scopeType === node.type && g.scopeId === node.record.id)
      .sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map(({ organisationId: _o, scopeId: _s, grantedBy: _g, ...g }) => ({ ...g, expiresAt: g.expiresAt ?? undefined, revokedAt: g.revokedAt ?? undefined }));
  });

  router.post('/drive/nodes/:type/:id/permissions', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, ctx.params.type, ctx.params.id, RANK.share);
    const body = await ctx.json();
    const f = new Fields(body);
    if (body.scopeType !== undefined && body.scopeType !== node.type) f.problem(`scopeType must be ${node.type}`);
    const principalType = body.principalType as PrincipalType;
    if (!PRINCIPAL_TYPES.includes(principalType)) f.problem(`principalType must be one of the following values: ${PRINCIPAL_TYPES.join(', ')}`);
    const principalId = f.text('principalId', { max: 200 });
    const role = body.role as GrantRole;
    if (!GRANT_ROLES.includes(role)) f.problem(`role must be one of the following values: ${GRANT_ROLES.join(', ')}`);
    const expiresText = f.text('expiresAt', { optional: true, max: 40 });
    const expiresAt = expiresText ? Date.parse(expiresText) : null;
    if (expiresAt !== null && Number.isNaN(expiresAt)) f.problem('expiresAt must be an ISO 8601 date');
    if (principalType === 'user' && principalId && !store.memberships.of(who.organisation.id, principalId)) f.problem('principalId must name a member of this organisation');
    f.check();
    store.driveGrants.insert({
      organisationId: who.organisation.id, scopeType: node.type, scopeId: node.record.id, principalType, principalId, role,
      expiresAt: expiresAt === null ? null : new Date(expiresAt).toISOString(), revokedAt: null, grantedBy: who.user.id, createdAt: nowIso(),
    });
    changed(who, node.record.id);
    return undefined;
  });

  router.delete('/drive/permissions/:grantId', async (ctx) => {
    const who = await access(ctx);
    const grant = store.driveGrants.get(ctx.params.grantId);
    if (!grant || grant.organisationId !== who.organisation.id) throw notFound('Permission not found');
    nodeOf(who, grant.scopeType, grant.scopeId, RANK.share);
    if (!grant.revokedAt) store.driveGrants.update(grant.id, { revokedAt: nowIso() });
    changed(who, grant.scopeId);
    return undefined;
  });

  router.patch('/drive/folders/:id/visibility', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, 'folder', ctx.params.id, RANK.share);
    const body = await ctx.json();
    const visibility = body.visibility as Visibility;
    if (!VISIBILITIES.includes(visibility)) throw badRequest(`visibility must be one of the following values: ${VISIBILITIES.join(', ')}`, 'VALIDATION_FAILED');
    store.driveFolders.update(node.record.id, { visibility, updatedAt: nowIso() });
    changed(who, node.record.id);
    return undefined;
  });

  // ---- comments and versions ----

  router.get('/drive/files/:id/comments', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, 'file', ctx.params.id, RANK.read);
    return store.driveComments.list((c) => c.fileId === node.record.id).sort((a, b) => a.createdAt.localeCompare(b.createdAt))
      .map(({ fileId: _f, ...c }) => c);
  });

  router.post('/drive/files/:id/comments', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, 'file', ctx.params.id, RANK.comment);
    const f = new Fields(await ctx.json());
    const body = f.text('body', { max: 5000 });
    f.check();
    store.driveComments.insert({ fileId: node.record.id, body, authorId: who.user.id, createdAt: nowIso() });
    return undefined;
  });

  router.get('/files/:id/versions', async (ctx) => {
    const who = await access(ctx);
    const node = nodeOf(who, 'file', ctx.params.id, RANK.read);
    return versionsOf(app, node.record as StoredFile).map(({ fileId: _f, blobKey: _b, ...v }) => ({ ...v, versionNote: v.versionNote ?? undefined }));
  });

  router.post('/drive/files/:id/versions/:versionId/restore', async (ctx) => {
    const who = await access(ctx);
    const file = nodeOf(who, 'file', ctx.params.id, RANK.edit).record as StoredFile;
    const versions = versionsOf(app, file);
    const chosen = versions.find((v) => v.id === ctx.params.versionId);
    if (!chosen) throw notFound('Version not found');
    const bytes = store.blobs.get(chosen.blobKey);
    if (!bytes) throw notFound('Version content not available');
    addVersion(app, file, bytes, `Restored from v${chosen.version}`);
    changed(who, file.id);
    return undefined;
  });

  // ---- storage ----

  router.get('/drive/policy', async (ctx) => {
    await access(ctx);
    return { maxFileSizeBytes: app.config.uploadLimit };
  });

  router.get('/files/usage', async (ctx) => {
    const who = await access(ctx);
    const files = store.files.list((f) => f.organisationId === who.organisation.id && f.status === 'processed');
    const used = files.reduce((n, f) => n + f.size, 0);
    const mine = files.filter((f) => f.uploaderId === who.user.id).reduce((n, f) => n + f.size, 0);
    return {
      organisation: { usedBytes: used, limitBytes: ORGANISATION_LIMIT_BYTES, memberCount: store.memberships.count((m) => m.organisationId === who.organisation.id), remainingBytes: Math.max(0, ORGANISATION_LIMIT_BYTES - used) },
      user: { usedBytes: mine, limitBytes: MEMBER_LIMIT_BYTES },
      perUserQuotaBytes: MEMBER_LIMIT_BYTES,
    };
  });

  router.get('/drive/admin/storage', async (ctx) => {
    const who = await access(ctx);
    if (!holds(who.role, 'admin.storage.view')) throw insufficient();
    const files = store.files.list((f) => f.organisationId === who.organisation.id && f.status === 'processed');
    const liveFiles = files.filter((f) => !f.trashedAt);
    const group = <K extends string>(key: (f: StoredFile) => K) => {
      const out = new Map<K, { size: number; count: number }>();
      for (const f of liveFiles) {
        const g = out.get(key(f)) ?? { size: 0, count: 0 };
        out.set(key(f), { size: g.size + f.size, count: g.count + 1 });
      }
      return [...out];
    };
    const brief = (f: StoredFile) => ({ id: f.id, originalName: f.originalName, mimeType: f.mimeType, size: f.size, uploaderId: f.uploaderId, createdAt: f.createdAt });
    const trashed = files.filter((f) => f.trashedAt);
    return {
      totals: { usedBytes: liveFiles.reduce((n, f) => n + f.size, 0), fileCount: liveFiles.length },
      byMimeType: group((f) => f.mimeType).map(([mimeType, g]) => ({ mimeType, _sum: { size: g.size }, _count: g.count })),
      byUploader: group((f) => f.uploaderId).map(([uploaderId, g]) => ({ uploaderId, _sum: { size: g.size } })),
      largestFiles: [...liveFiles].sort((a, b) => b.size - a.size).slice(0, 10).map(brief),
      recentUploads: [...liveFiles].sort((a, b) => b.createdAt.localeCompare(a.createdAt)).slice(0, 10).map(brief),
      trash: { usedBytes: trashed.reduce((n, f) => n + f.size, 0), itemCount: trashed.length + store.driveFolders.count((f) => f.organisationId === who.organisation.id && Boolean(f.trashedAt)) },
      byDrive: group((f) => f.driveId ?? '').map(([driveId, g]) => ({ driveId: driveId || undefined, name: driveId ? store.drives.get(driveId)?.name : undefined, usedBytes: g.size })),
    };
  });

  // ---- external links ----

  router.get('/files/:id/shares', async (ctx) => {
    const who = await access(ctx);
    const file = nodeOf(who, 'file', ctx.params.id, RANK.share).record;
    return store.fileShareLinks.list((l) => l.fileId === file.id).sort((a, b) => a.createdAt.localeCompare(b.createdAt)).map(publicLink);
  });

  router.post('/files/:id/shares', async (ctx) => {
    const who = await access(ctx);
    const file = nodeOf(who, 'file', ctx.params.id, RANK.share).record;
    const body = await ctx.json();
    const f = new Fields(body);
    const expiresText = f.text('expiresAt', { optional: true, max: 40 });
    const expiresAt = expiresText ? Date.parse(expiresText) : null;
    if (expiresAt !== null && Number.isNaN(expiresAt)) f.problem('expiresAt must be an ISO 8601 date');
    f.check();
    const link = store.fileShareLinks.insert({
      fileId: file.id, organisationId: who.organisation.id, token: randomBytes(24).toString('base64url'), viewCount: 0,
      expiresAt: expiresAt === null ? null : new Date(expiresAt).toISOString(), revokedAt: null, createdBy: who.user.id, createdAt: nowIso(),
    });
    ctx.res.statusCode = 201;
    return publicLink(link);
  });

  router.delete('/files/shares/:shareId', async (ctx) => {
    const who = await access(ctx);
    const link = store.fileShareLinks.get(ctx.params.shareId);
    if (!link || link.organisationId !== who.organisation.id) throw notFound('Share link not found');
    nodeOf(who, 'file', link.fileId, RANK.share);
    if (!link.revokedAt) store.fileShareLinks.update(link.id, { revokedAt: nowIso() });
    return undefined;
  });

  /** What an external link opens: the file's bytes, without a session, counted as a view. */
  router.get('/shares/:token/download', async (ctx) => {
    const link = store.fileShareLinks.find((l) => l.token === ctx.params.token);
    const file = link && store.files.get(link.fileId);
    const bytes = file && live(file) ? store.blobs.get(file.id) : undefined;
    if (!link || link.revokedAt || (link.expiresAt && Date.parse(link.expiresAt) <= Date.now()) || !file || !bytes) throw notFound('Share link not found');
    store.fileShareLinks.update(link.id, { viewCount: link.viewCount + 1 });
    ctx.res.writeHead(200, {
      'Content-Type': file.mimeType, 'Content-Length': bytes.length, 'X-Content-Type-Options': 'nosniff',
      'Content-Disposition': `attachment; filename*=UTF-8''${encodeURIComponent(file.originalName)}`,
    });
    ctx.res.end(bytes);
    return ANSWERED;
  });
}

const publicLink = (l: { id: string; token: string; viewCount: number; expiresAt: string | null; revokedAt: string | null; createdAt: string }) => ({
  id: l.id, token: l.token, viewCount: l.viewCount, expiresAt: l.expiresAt, revokedAt: l.revokedAt, createdAt: l.createdAt,
});

