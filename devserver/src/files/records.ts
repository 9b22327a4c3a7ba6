/** Records of files: file records, multipart upload sessions and the stored bytes. */
import type { Hash } from 'node:crypto';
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

/**
 * A multipart upload being put together: the file's bytes, each part written in its place as it
 * arrives, and the SHA-256 of parts 1 … `next` − 1 carried along while they arrive in order.
 */
export interface PartAssembly {
  /** The whole file's room, taken when the first part arrives. */
  bytes: Buffer | null;
  /** Parts whose bytes are in place. */
  held: Set<number>;
  /** Parts being received straight into their place. */
  receiving: Set<number>;
  next: number;
  /** Null once a part already in the digest was sent again: the completion hashes from the start. */
  hash: Hash | null;
}

declare module '../core/store.ts' {
  interface Collections {
    files: Collection<StoredFile>;
    multipart: Collection<MultipartSession>;
    /** File id or "upload:<file id>" → bytes. */
    blobs: Map<string, Buffer>;
    /** Multipart session id → its parts so far. */
    assemblies: Map<string, PartAssembly>;
  }
}

export function registerCollections(store: Store): void {
  store.add('files', new Collection<StoredFile>());
  store.add('multipart', new Collection<MultipartSession>());
  store.add('blobs', new Map());
  store.add('assemblies', new Map());
}
