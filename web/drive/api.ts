import { apiRequest, fileCalls, path, API_BASE_URL } from '../app/api';
import type {
  Drive, DriveComment, DriveFile, DriveFolder, DriveGrant, DriveListing, DrivePolicy,
  FileVersion, FolderVisibility, GrantRole, NodeType, PrincipalType, StorageDashboard,
} from './types';

/** What `listDriveNodes` is asked for; a null id is sent as an empty value, an absent one not at all. */
export interface ListingOptions {
  folderId?: string | null;
  driveId?: string | null;
  scope?: string;
  sharedWithMe?: boolean;
}

/** The listing query, in the server's order: folderId, driveId, scope, sharedWithMe. */
export function listingQuery(options: ListingOptions): string {
  const params = new URLSearchParams();
  if (options.folderId !== undefined) params.append('folderId', options.folderId ?? '');
  if (options.driveId !== undefined) params.append('driveId', options.driveId ?? '');
  if (options.scope) params.append('scope', options.scope);
  if (options.sharedWithMe) params.append('sharedWithMe', 'true');
  const query = params.toString();
  return query ? `/drive/nodes?${query}` : '/drive/nodes';
}

export type SearchFilter = Record<string, string | number | undefined | null>;

/** Every entry that is neither absent nor empty text, in the filter's order. */
export function searchQuery(filter: SearchFilter): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(filter)) {
    if (value === undefined || value === null || value === '') continue;
    params.append(key, String(value));
  }
  const query = params.toString();
  return query ? `/drive/search?${query}` : '/drive/search';
}

const node = (type: NodeType, id: string) => path`/drive/nodes/${type}/${id}`;

export const getDrives = () => apiRequest<{ shared: Drive[] }>('/drive/drives');
export const createDrive = (body: { name: string; description?: string }) => apiRequest<Drive>('/drive/drives', { method: 'POST', body });
export const listDriveNodes = (options: ListingOptions = {}) => apiRequest<DriveListing>(listingQuery(options));

export function createDriveFolder(input: { name: string; parentId?: string | null; driveId?: string | null }) {
  const body: Record<string, string> = { name: input.name };
  if (input.parentId) body.parentId = input.parentId;
  if (input.driveId) body.driveId = input.driveId;
  return apiRequest<DriveFolder>('/drive/folders', { method: 'POST', body });
}

export const renameNode = (type: NodeType, id: string, name: string) => apiRequest<void>(node(type, id), { method: 'PATCH', body: { name } });
export const moveNode = (type: NodeType, id: string, to: { folderId: string | null; driveId: string | null }) =>
  apiRequest<void>(`${node(type, id)}/move`, { method: 'POST', body: to });
export const copyNode = (type: NodeType, id: string) => apiRequest<void>(`${node(type, id)}/copy`, { method: 'POST', body: {} });
export const trashNode = (type: NodeType, id: string) => apiRequest<void>(`${node(type, id)}/trash`, { method: 'POST' });
export const starNode = (type: NodeType, id: string) => apiRequest<void>(`${node(type, id)}/star`, { method: 'POST' });
export const unstarNode = (type: NodeType, id: string) => apiRequest<void>(`${node(type, id)}/unstar`, { method: 'POST' });
export const getTrash = () => apiRequest<DriveListing>('/drive/trash');
export const restoreNode = (type: NodeType, id: string) => apiRequest<void>(path`/drive/trash/${type}/${id}/restore`, { method: 'POST' });
export const purgeNode = (type: NodeType, id: string) => apiRequest<void>(path`/drive/trash/${type}/${id}`, { method: 'DELETE' });
export const getStarred = () => apiRequest<DriveListing>('/drive/starred');
export const getRecent = (take = 50) => apiRequest<DriveFile[]>(`/drive/recent?take=${take}`);
export const searchDrive = (filter: SearchFilter) => apiRequest<DriveFile[]>(searchQuery(filter));

export interface GrantInput {
  principalType: PrincipalType;
  principalId: string;
  role: GrantRole;
  expiresAt?: string;
}

export const grantPermission = (type: NodeType, id: string, grant: GrantInput) =>
  apiRequest<void>(`${node(type, id)}/permissions`, {
    method: 'POST',
    body: { scopeType: type, principalType: grant.principalType, principalId: grant.principalId, role: grant.role, expiresAt: grant.expiresAt },
  });
export const listPermissions = (type: NodeType, id: string) => apiRequest<DriveGrant[]>(`${node(type, id)}/permissions`);
export const revokePermission = (grantId: string) => apiRequest<void>(path`/drive/permissions/${grantId}`, { method: 'DELETE' });
export const updateFolderVisibility = (id: string, visibility: FolderVisibility) =>
  apiRequest<void>(path`/drive/folders/${id}/visibility`, { method: 'PATCH', body: { visibility } });
export const listComments = (fileId: string) => apiRequest<DriveComment[]>(path`/drive/files/${fileId}/comments`);
export const createComment = (fileId: string, body: string) => apiRequest<void>(path`/drive/files/${fileId}/comments`, { method: 'POST', body: { body } });
export const restoreFileVersion = (fileId: string, versionId: string) =>
  apiRequest<void>(path`/drive/files/${fileId}/versions/${versionId}/restore`, { method: 'POST' });
export const getStoragePolicy = () => apiRequest<DrivePolicy>('/drive/policy');
export const getStorageDashboard = () => apiRequest<StorageDashboard>('/drive/admin/storage');

// Usage and external links are the foundation's file calls, read under its keys (one cache for one record).
export const { getFileUsage, getExternalShares, createExternalShare, revokeExternalShare } = fileCalls;
export const getFileVersions = (fileId: string) => apiRequest<FileVersion[]>(path`/files/${fileId}/versions`);

/** Where the web application is served when the build names no origin and none can be derived. */
export const DEFAULT_WEB_APP_ORIGIN = 'http://localhost:3002';
const env = import.meta.env as Record<string, string | undefined>;

/**
 * The web application's origin: the build's setting without trailing slashes, else derived from
 * the API's address ("app." hosts become "webapp.", this machine gets port 3002).
 */
export function webAppOrigin(setting: string | undefined = env.VITE_WEB_APP_URL, apiBase: string = API_BASE_URL): string {
  const given = (setting ?? '').trim().replace(/\/+$/, '');
  if (given) return given;
  let url: URL;
  try {
    url = new URL(apiBase);
  } catch {
    return DEFAULT_WEB_APP_ORIGIN;
  }
  if (url.hostname.startsWith('app.')) return `${url.protocol}//webapp.${url.hostname.slice(4)}${url.port ? `:${url.port}` : ''}`;
  if (url.hostname === 'localhost' || url.hostname === '127.0.0.1') return `${url.protocol}//${url.hostname}:3002`;
  return url.origin;
}

/** The link people outside open for an external share. */
export const externalShareUrl = (token: string, origin: string = webAppOrigin()) => `${origin}/shares/${encodeURIComponent(token)}`;
