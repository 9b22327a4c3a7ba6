import { apiRequest } from '../api_request';
import { path, withQuery } from '../api_path';
import type { FileRecord, FileShareLink, StorageUsage } from '../records';

export const getFiles = (query: { resourceType?: string; resourceId?: string } = {}) =>
  apiRequest<FileRecord[]>(withQuery('/files', query));
export const getFile = (id: string) => apiRequest<FileRecord>(path`/files/${id}`);
export const deleteFile = (id: string) => apiRequest<void>(path`/files/${id}`, { method: 'DELETE' });
export const getFileUsage = () => apiRequest<StorageUsage>('/files/usage');
export const getExternalShares = (fileId: string) => apiRequest<FileShareLink[]>(path`/files/${fileId}/shares`);
/** The drive sends an empty options object. */
export const createExternalShare = (fileId: string, options: Record<string, unknown> = {}) =>
  apiRequest<FileShareLink>(path`/files/${fileId}/shares`, { method: 'POST', body: options });
export const revokeExternalShare = (shareId: string) =>
  apiRequest<void>(path`/files/shares/${shareId}`, { method: 'DELETE' });
