/** Records of the drive: shared drives, folders, access grants, comments, stars, versions and external links. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export const VISIBILITIES = ['shared', 'restricted', 'private'] as const;
export type Visibility = (typeof VISIBILITIES)[number];

/** Grant roles, weakest first; a role's rank is its place here plus one. */
export const GRANT_ROLES = ['viewer', 'downloader', 'commenter', 'contributor', 'editor', 'content_manager', 'manager'] as const;
export type GrantRole = (typeof GRANT_ROLES)[number];
export const PRINCIPAL_TYPES = ['user', 'department', 'role', 'group', 'organisation'] as const;
export type PrincipalType = (typeof PRINCIPAL_TYPES)[number];
export type NodeType = 'file' | 'folder';

export interface SharedDrive {
  id: string;
  organisationId: string;
  name: string;
  description: string | null;
  ownerId: string;
  quotaBytes: number | null;
  createdAt: string;
}

export interface DriveFolderRecord {
  id: string;
  organisationId: string;
  name: string;
  parentId: string | null;
  driveId: string | null;
  ownerId: string;
  visibility: Visibility;
  createdAt: string;
  updatedAt: string;
  /** Set while in the trash; `trashedWith` names the folder whose trashing took it along. */
  trashedAt: string | null;
  trashedWith: string | null;
}

export interface DriveGrantRecord {
  id: string;
  organisationId: string;
  scopeType: NodeType;
  scopeId: string;
  principalType: PrincipalType;
  principalId: string;
  role: GrantRole;
  expiresAt: string | null;
  revokedAt: string | null;
  grantedBy: string;
  createdAt: string;
}

export interface DriveCommentRecord {
  id: string;
  fileId: string;
  body: string;
  authorId: string;
  createdAt: string;
}

export interface DriveStar {
  id: string;
  userId: string;
  nodeType: NodeType;
  nodeId: string;
}

export interface FileVersionRecord {
  id: string;
  fileId: string;
  version: number;
  versionNote: string | null;
  size: number;
  /** Key of the version's bytes in the blob store. */
  blobKey: string;
  createdAt: string;
}

export interface FileShareLinkRecord {
  id: string;
  fileId: string;
  organisationId: string;
  token: string;
  viewCount: number;
  expiresAt: string | null;
  revokedAt: string | null;
  createdBy: string;
  createdAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    drives: Collection<SharedDrive>;
    driveFolders: Collection<DriveFolderRecord>;
    driveGrants: Collection<DriveGrantRecord>;
    driveComments: Collection<DriveCommentRecord>;
    driveStars: Collection<DriveStar>;
    fileVersions: Collection<FileVersionRecord>;
    fileShareLinks: Collection<FileShareLinkRecord>;
  }
}

export function registerCollections(store: Store): void {
  store.add('drives', new Collection<SharedDrive>());
  store.add('driveFolders', new Collection<DriveFolderRecord>());
  store.add('driveGrants', new Collection<DriveGrantRecord>());
  store.add('driveComments', new Collection<DriveCommentRecord>());
  store.add('driveStars', new Collection<DriveStar>());
  store.add('fileVersions', new Collection<FileVersionRecord>());
  store.add('fileShareLinks', new Collection<FileShareLinkRecord>());
}
