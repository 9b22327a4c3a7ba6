import type { FileRecord, FileShareLink, StorageUsage } from '../app/api';

/** The two kinds of drive node; with the id they name a node ("file:<id>" is its selection key). */
export type NodeType = 'file' | 'folder';
export type FolderVisibility = 'shared' | 'restricted' | 'private';

export const GRANT_ROLES = ['viewer', 'downloader', 'commenter', 'contributor', 'editor', 'content_manager', 'manager'] as const;
export type GrantRole = (typeof GRANT_ROLES)[number];
export const PRINCIPAL_TYPES = ['user', 'department', 'role', 'group', 'organisation'] as const;
export type PrincipalType = (typeof PRINCIPAL_TYPES)[number];

export interface Drive {
  id: string;
  name: string;
  description?: string;
  role: 'owner' | GrantRole;
  quotaBytes?: number;
}

export interface DriveFolder {
  id: string;
  name: string;
  parentId?: string;
  driveId?: string;
  visibility?: FolderVisibility;
  createdAt: string;
  updatedAt: string;
}

/** A file as the drive reads it. */
export interface DriveFile extends FileRecord {
  uploaderId?: string;
  createdAt?: string;
  updatedAt?: string;
  folderId?: string | null;
  driveId?: string | null;
  version?: number;
  resourceType?: string | null;
  metadata?: { textPreview?: unknown; archiveEntries?: unknown; [key: string]: unknown };
}

export interface DriveListing {
  folders: DriveFolder[];
  files: DriveFile[];
}

export interface DriveGrant {
  id: string;
  scopeType: NodeType;
  principalType: PrincipalType;
  principalId: string;
  role: GrantRole;
  expiresAt?: string | null;
  revokedAt?: string | null;
}

export interface FileVersion {
  id: string;
  version?: number;
  versionNote?: string;
  size: number;
  createdAt: string;
}

/** An external link of a file, as the foundation's file calls answer it. */
export type DriveShareLink = FileShareLink;

export interface DriveComment {
  id: string;
  body: string;
  authorId: string;
  createdAt: string;
}

/** The storage use of the organisation and the caller, as the foundation's file calls answer it. */
export type DriveStorageUsage = StorageUsage;

export interface DrivePolicy {
  maxFileSizeBytes?: number;
}

interface BriefFile { id: string; originalName: string; mimeType: string; size: number; uploaderId: string; createdAt: string }

export interface StorageDashboard {
  totals: { usedBytes: number; fileCount: number };
  byMimeType: { mimeType: string; _sum: { size: number | string | null }; _count: number }[];
  byUploader: { uploaderId: string; _sum: { size: number | string | null } }[];
  largestFiles: BriefFile[];
  recentUploads: BriefFile[];
  trash: { usedBytes: number; itemCount: number };
  byDrive: { driveId?: string; name?: string; usedBytes: number }[];
}

/** Where a new node or upload goes. */
export interface DrivePlace {
  folderId: string | null;
  driveId: string | null;
}
