/**
 * Who may do what on the drive. A member's rank on a node is the best of: owning the node or a
 * folder above it; their role on the shared drive it lies in (narrowed by the visibility of the
 * folders above it); and the live grants on the node and on every folder above it.
 */
import type { App } from '../core/app.ts';
import { canRead } from '../messaging/channels.ts';
import { canReadProject } from '../projects/projects.ts';
import { holds, RESTRICTED_CATEGORIES, roleOf } from '../organisations/roles.ts';
import type { StoredFile } from '../files/records.ts';
import { GRANT_ROLES, type DriveFolderRecord, type DriveGrantRecord, type GrantRole, type NodeType, type SharedDrive, type Visibility } from './records.ts';

/** What each action needs, as ranks: the grant roles rank 1 to 7, owning a node 8. */
export const RANK = {
  read: 1, download: 2, comment: 3, contribute: 4, edit: 5, manageContent: 6, share: 7, owner: 8,
} as const;

export const rankOfRole = (role: GrantRole | 'owner'): number => (role === 'owner' ? RANK.owner : GRANT_ROLES.indexOf(role) + 1);

const VISIBILITY_RANK: Record<string, number> = { private: 2, restricted: 1, shared: 0 };

/** The stricter of two visibilities (the first on a tie), or null when neither is one. */
export function stricterVisibility(a: string | null | undefined, b: string | null | undefined): Visibility | null {
  const ra = VISIBILITY_RANK[a ?? ''] ?? -1;
  const rb = VISIBILITY_RANK[b ?? ''] ?? -1;
  if (ra === -1 && rb === -1) return null;
  return (rb > ra ? b : a) as Visibility;
}

export type DriveNode = { type: 'folder'; record: DriveFolderRecord } | { type: 'file'; record: StoredFile };

/** The folders above a node (or holding a file), nearest first; stops at a missing or cyclic link. */
export function foldersAbove(app: App, parentId: string | null | undefined): DriveFolderRecord[] {
  const out: DriveFolderRecord[] = [];
  const seen = new Set<string>();
  let id = parentId ?? null;
  while (id && !seen.has(id)) {
    seen.add(id);
    const folder = app.store.driveFolders.get(id);
    if (!folder) break;
    out.push(folder);
    id = folder.parentId;
  }
  return out;
}

/** The caller's role on a shared drive: its creator owns it, administrators manage it, members contribute. */
export function driveRole(app: App, drive: SharedDrive, userId: string): GrantRole | 'owner' | null {
  const membership = app.store.memberships.of(drive.organisationId, userId);
  if (!membership || RESTRICTED_CATEGORIES.includes(membership.roleCategory)) return null;
  if (drive.ownerId === userId) return 'owner';
  if (holds(roleOf(membership.roleCategory, membership.isOwner, membership.permissions), 'admin.organisation.manage') || membership.isOwner) return 'manager';
  return 'contributor';
}

/** Whether a live grant names the member: directly, by role, by a channel or project they read, or the whole organisation. */
export function grantNames(app: App, grant: DriveGrantRecord, userId: string, now = Date.now()): boolean {
  if (grant.revokedAt || (grant.expiresAt && Date.parse(grant.expiresAt) <= now)) return false;
  const membership = app.store.memberships.of(grant.organisationId, userId);
  if (!membership) return false;
  switch (grant.principalType) {
    case 'user':
      return grant.principalId === userId;
    case 'organisation':
      return !RESTRICTED_CATEGORIES.includes(membership.roleCategory);
    case 'role': {
      const wanted = grant.principalId.trim().toLowerCase();
      return wanted === membership.roleCategory || wanted === roleOf(membership.roleCategory, membership.isOwner, membership.permissions).roleName.toLowerCase();
    }
    case 'group': {
      const [kind, id] = grant.principalId.split(':');
      if (kind === 'channel') {
        const channel = id ? app.store.channels.get(id) : undefined;
        return Boolean(channel && channel.organisationId === grant.organisationId && canRead(app, channel, userId));
      }
      if (kind === 'project') {
        const project = id ? app.store.projects.get(id) : undefined;
        return Boolean(project && project.organisationId === grant.organisationId && canReadProject(app, project, userId));
      }
      return false;
    }
    default:
      // Departments are not kept by this server, so a department grant names nobody.
      return false;
  }
}

/** The best live grant rank the member holds on one node. */
function grantRank(app: App, type: NodeType, id: string, userId: string): number {
  let best = 0;
  for (const grant of app.store.driveGrants.list((g) => g.scopeType === type && g.scopeId === id)) {
    if (grantNames(app, grant, userId)) best = Math.max(best, rankOfRole(grant.role));
  }
  return best;
}

/** The folder visibilities above and at a node, folded from the top down into the strictest. */
export function effectiveVisibility(chainNearestFirst: DriveFolderRecord[]): Visibility | null {
  return [...chainNearestFirst].reverse().reduce<Visibility | null>((acc, f) => stricterVisibility(acc, f.visibility), null);
}

/**
 * The member's rank on a node (0: may not even see it). Nodes outside the member's
 * organisation rank 0.
 */
export function rankOn(app: App, node: DriveNode, userId: string): number {
  const { record } = node;
  if (!app.store.memberships.of(record.organisationId, userId)) return 0;
  const ownerId = node.type === 'file' ? node.record.uploaderId : node.record.ownerId;
  const parentId = node.type === 'file' ? node.record.folderId : node.record.parentId;
  const above = foldersAbove(app, parentId);
  const chain = node.type === 'folder' ? [node.record, ...above] : above;
  if (ownerId === userId || chain.some((f) => f.ownerId === userId)) return RANK.owner;

  let rank = grantRank(app, node.type, record.id, userId);
  for (const folder of above) rank = Math.max(rank, grantRank(app, 'folder', folder.id, userId));

  const drive = record.driveId ? app.store.drives.get(record.driveId) : undefined;
  const role = drive && drive.organisationId === record.organisationId ? driveRole(app, drive, userId) : null;
  if (role) {
    const base = rankOfRole(role);
    const visibility = effectiveVisibility(chain);
    // Restricted: the drive's managers and explicit grants; private: the owner and explicit grants.
    const kept = visibility === 'private' ? 0 : visibility === 'restricted' ? (base >= RANK.share ? base : 0) : base;
    rank = Math.max(rank, kept);
  }
  return rank;
}

/** The rank on the place a node would be put: a folder, else the top of a shared drive, else the top of My Drive. */
export function rankOnPlace(app: App, organisationId: string, folderId: string | null, driveId: string | null, userId: string): number {
  if (folderId) {
    const folder = app.store.driveFolders.get(folderId);
    if (!folder || folder.organisationId !== organisationId || folder.trashedAt) return 0;
    return rankOn(app, { type: 'folder', record: folder }, userId);
  }
  if (driveId) {
    const drive = app.store.drives.get(driveId);
    if (!drive || drive.organisationId !== organisationId) return 0;
    const role = driveRole(app, drive, userId);
    return role ? rankOfRole(role) : 0;
  }
  // Everyone owns the top of their own My Drive.
  return app.store.memberships.of(organisationId, userId) ? RANK.owner : 0;
}

/** Whether the drive decides who reads this file (it is filed in a folder or a shared drive). */
export const isPlacedInDrive = (file: Pick<StoredFile, 'folderId' | 'driveId'>) => Boolean(file.folderId || file.driveId);

export type Placement = { ok: true; driveId: string | null } | { ok: false; status: 400 | 403 | 404; problem: string };

/**
 * Whether the member may put a node in a place, and the place's drive. A folder's drive wins; a
 * drive given next to a folder must be that folder's.
 */
export function drivePlacement(app: App, organisationId: string, userId: string, folderId: string | null, driveId: string | null | undefined): Placement {
  if (folderId) {
    const folder = app.store.driveFolders.get(folderId);
    if (!folder || folder.organisationId !== organisationId || folder.trashedAt || rankOn(app, { type: 'folder', record: folder }, userId) < RANK.read) {
      return { ok: false, status: 404, problem: 'Folder not found' };
    }
    if (driveId !== undefined && (driveId ?? null) !== folder.driveId) return { ok: false, status: 400, problem: 'driveId must be the drive of the folder' };
    if (rankOnPlace(app, organisationId, folderId, folder.driveId, userId) < RANK.contribute) return { ok: false, status: 403, problem: 'Insufficient permissions' };
    return { ok: true, driveId: folder.driveId };
  }
  if (driveId) {
    const drive = app.store.drives.get(driveId);
    if (!drive || drive.organisationId !== organisationId || !driveRole(app, drive, userId)) return { ok: false, status: 404, problem: 'Drive not found' };
  }
  if (rankOnPlace(app, organisationId, null, driveId ?? null, userId) < RANK.contribute) return { ok: false, status: 403, problem: 'Insufficient permissions' };
  return { ok: true, driveId: driveId ?? null };
}
