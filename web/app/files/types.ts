import type { FileRecord } from '../api';

export type { FileRecord };

/** What an uploaded file is attached to. */
export interface UploadTarget {
  resourceType: string;
  resourceId: string;
  workspaceId?: string;
  metadata?: Record<string, unknown>;
}

/** The drive folder an upload is filed in (both optional, passed through unchanged). */
export interface DrivePlacement {
  folderId?: string;
  driveId?: string;
}

/** The body of the presign and multipart-init calls. */
export interface UploadDescription extends Partial<UploadTarget>, DrivePlacement {
  fileName: string;
  mimeType: string;
  size: number;
  category: 'attachment';
  sha256: string;
}

export interface PresignedUpload {
  id: string;
  uploadUrl: string;
  uploadHeaders?: Record<string, string>;
}

export interface MultipartSession {
  sessionId: string;
  partCount: number;
  partSize: number;
}

export interface UploadedPart {
  partNumber: number;
  etag: string;
  size: number;
}

export type PreviewKind = 'thumbnail' | 'preview';

/** The name of a picked file, or "upload" for a blob made in the client. */
export function uploadName(file: Blob): string {
  const name = (file as Partial<File>).name;
  return typeof name === 'string' && name !== '' ? name : 'upload';
}
