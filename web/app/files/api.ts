import { apiGetBlob, apiRequest, fileCalls, path } from '../api';
import type { FileRecord, MultipartSession, PresignedUpload, PreviewKind, UploadDescription, UploadedPart } from './types';

export const { getFile, getFiles, deleteFile } = fileCalls;

export const presignUpload = (body: UploadDescription) =>
  apiRequest<PresignedUpload>('/files/presign-upload', { method: 'POST', body });

export const completeUpload = (id: string, sha256: string) =>
  apiRequest<FileRecord>(path`/files/${id}/complete`, { method: 'POST', body: { sha256 } });

export const initMultipartUpload = (body: UploadDescription) =>
  apiRequest<MultipartSession>('/files/multipart/init', { method: 'POST', body });

/** Presigned addresses of the given parts, keyed by part number as text. */
export const signUploadParts = (sessionId: string, partNumbers: number[]) =>
  apiRequest<Record<string, string>>(path`/files/multipart/${sessionId}/sign-parts`, { method: 'POST', body: { partNumbers } });

export const reportUploadedParts = (sessionId: string, parts: UploadedPart[]) =>
  apiRequest<void>(path`/files/multipart/${sessionId}/parts`, { method: 'PUT', body: { parts } });

export const completeMultipartUpload = (sessionId: string) =>
  apiRequest<FileRecord>(path`/files/multipart/${sessionId}/complete`, { method: 'POST', body: {} });

export const abortMultipartUpload = (sessionId: string) =>
  apiRequest<void>(path`/files/multipart/${sessionId}/abort`, { method: 'POST' });

/** A stored file's bytes, with the session. */
export const downloadFile = (id: string) => apiGetBlob(`${path`/files/${id}/download`}?stream=true`, 'Download');

export const fetchFilePreview = (id: string, kind: PreviewKind) =>
  apiGetBlob(`${path`/files/${id}/preview`}?type=${kind}`, 'Preview');
