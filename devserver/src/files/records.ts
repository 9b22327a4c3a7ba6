/** Records of files: file records, multipart upload sessions and the stored bytes. */
import { Collection } from '../core/collection.ts';
import type { Store } from '../core/store.ts';

export interface StoredFile {
  id: string;
  organisationId: string;
  originalName: string;
  mimeType: string;
  size: number;
  status: 'pending' | 'processed' | 'failed' | 'quarantined';
  metadata: Record<string, unknown>;
  resourceType: string | null;
  resourceId: string | null;
  workspaceId: string | null;
  folderId: string | null;
  driveId: string | null;
  uploaderId: string;
  sha256: string | null;
  /** The drive's current version number of the content (1 for a new file). */
  version?: number;
  /** Set while the file is in the drive's trash; `trashedWith` names the folder whose trashing took it along. */
  trashedAt?: string | null;
  trashedWith?: string | null;
  createdAt: string;
  updatedAt: string;
}

export interface MultipartSession {
  id: string;
  fileId: string;
  organisationId: string;
  uploaderId: string;
  partSize: number;
  partCount: number;
  /** Part number → stored bytes and their ETag. */
  parts: Record<number, { etag: string; size: number }>;
  /** What the client reported after each batch. */
  reported: Record<number, { etag: string; size: number }>;
  expiresAt: string;
}

declare module '../core/store.ts' {
  interface Collections {
    files: Collection<StoredFile>;
    multipart: Collection<MultipartSession>;
    /** File id, "upload:<file id>" or "<session>:<part>" → bytes. */
    blobs: Map<string, Buffer>;
  }
}

export function registerCollections(store: Store): void {
  store.add('files', new Collection<StoredFile>());
  store.add('multipart', new Collection<MultipartSession>());
  store.add('blobs', new Map());
}
