import { ApiError, isApiError } from '../api';
import { completeUpload, presignUpload } from './api';
import { formUpload } from './form_upload';
import { MULTIPART_THRESHOLD, uploadPercent } from './lib/multipart_plan';
import { sha256OfBlob } from './lib/sha256';
import { multipartUpload } from './multipart_upload';
import { cancelledError, uploadNetwork } from './upload_network';
import { UPLOAD_FAILED_TEXT } from './upload_texts';
import { uploadName, type DrivePlacement, type FileRecord, type UploadDescription, type UploadTarget } from './types';

const isFallbackStatus = (error: unknown, ...statuses: number[]) => isApiError(error) && statuses.includes(error.status);

/** The presigned PUT and its completion; any failure here falls back to the form upload unless cancelled. */
async function sendPresigned(
  file: Blob,
  description: UploadDescription,
  target: { id: string; uploadUrl: string; uploadHeaders?: Record<string, string> },
  onProgress: ((percent: number) => void) | undefined,
  signal: AbortSignal | undefined,
): Promise<FileRecord> {
  const { status } = await uploadNetwork().putBlob(target.uploadUrl, file, {
    headers: { 'Content-Type': description.mimeType, ...target.uploadHeaders },
    onProgress: (sent) => onProgress?.(uploadPercent(sent, file.size)),
    signal,
  });
  if (status < 200 || status > 299) throw new ApiError(status, UPLOAD_FAILED_TEXT);
  return completeUpload(target.id, description.sha256);
}

/**
 * Uploads a file: hashed (slice by slice), then in parts straight to storage
 * from 64 MiB, else in one presigned PUT, else — when the server offers
 * neither, or the presigned transfer fails — through the API server's form
 * upload. A cancelled upload never falls back.
 */
export async function uploadFile(
  file: Blob,
  target?: UploadTarget,
  placement: DrivePlacement = {},
  onProgress?: (percent: number) => void,
  signal?: AbortSignal,
): Promise<FileRecord> {
  const mimeType = file.type || 'application/octet-stream';
  const sha256 = await sha256OfBlob(file, undefined, undefined, signal);
  if (signal?.aborted) throw cancelledError();
  if (sha256 === null) return formUpload(file, target, placement);
  const description: UploadDescription = {
    fileName: uploadName(file),
    mimeType,
    size: file.size,
    category: 'attachment',
    resourceType: target?.resourceType,
    resourceId: target?.resourceId,
    workspaceId: target?.workspaceId,
    metadata: target?.metadata,
    folderId: placement.folderId,
    driveId: placement.driveId,
    sha256,
  };

  if (file.size >= MULTIPART_THRESHOLD) {
    try {
      const record = await multipartUpload(file, description, onProgress, signal);
      onProgress?.(100);
      return record;
    } catch (error) {
      if (signal?.aborted || !isFallbackStatus(error, 404, 0)) throw error;
    }
  }

  let presigned;
  try {
    presigned = await presignUpload(description);
  } catch (error) {
    if (isFallbackStatus(error, 404)) return formUpload(file, target, placement);
    throw error;
  }
  try {
    const record = await sendPresigned(file, description, presigned, onProgress, signal);
    onProgress?.(100);
    return record;
  } catch {
    if (signal?.aborted) throw cancelledError();
    return formUpload(file, target, placement);
  }
}
