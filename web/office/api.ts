import { apiRequest, path } from '../app/api';
import { webAppOrigin } from '../drive';
import type {
  CollabTicket, OfficeActivity, OfficeComment, OfficeDocument, OfficeFolder, OfficeKind, OfficePermission, OfficePrincipalType, OfficeRole,
  OfficeTemplate, OfficeVersion, OfficeView,
} from './types';

/** The list filters, sent in this order and each only when set. */
export interface OfficeListQuery {
  view?: OfficeView;
  kind?: OfficeKind;
  q?: string;
  ownerId?: string;
  editedAfter?: string;
  folderId?: string;
  limit?: number;
  offset?: number;
}

const LIST_ORDER: (keyof OfficeListQuery)[] = ['view', 'kind', 'q', 'ownerId', 'editedAfter', 'folderId', 'limit', 'offset'];

export function officeListPath(query: OfficeListQuery): string {
  const params = new URLSearchParams();
  for (const key of LIST_ORDER) {
    const value = query[key];
    if (value === undefined || value === null || value === '') continue;
    params.append(key, String(value));
  }
  const text = params.toString();
  return text ? `/office/documents?${text}` : '/office/documents';
}

const doc = (id: string) => path`/office/documents/${id}`;

export const listOfficeDocuments = (query: OfficeListQuery = {}) => apiRequest<OfficeDocument[]>(officeListPath(query));
export const getOfficeFolders = () => apiRequest<OfficeFolder[]>('/office/folders');
export const createOfficeFolder = (body: { name: string; parentId?: string | null }) =>
  apiRequest<OfficeFolder>('/office/folders', { method: 'POST', body: { name: body.name, parentId: body.parentId ?? undefined } });

export function createOfficeDocument(input: { kind: OfficeKind; title?: string; templateId?: string }) {
  const body: Record<string, string> = { kind: input.kind };
  if (input.title !== undefined) body.title = input.title;
  if (input.templateId !== undefined) body.templateId = input.templateId;
  return apiRequest<OfficeDocument>('/office/documents', { method: 'POST', body });
}

export const getOfficeDocument = (id: string) => apiRequest<OfficeDocument>(doc(id));
export const renameOfficeDocument = (id: string, title: string) => apiRequest<OfficeDocument>(doc(id), { method: 'PATCH', body: { title } });
/** A partial record: {folderId} (null for the top) or {meta}: the meta keys to change (a null removes a key; the others stay). */
export const updateOfficeDocument = (id: string, patch: { folderId?: string | null; meta?: Record<string, unknown> }) =>
  apiRequest<OfficeDocument>(doc(id), { method: 'PATCH', body: patch });
export const deleteOfficeDocument = (id: string) => apiRequest<void>(doc(id), { method: 'DELETE' });
export const restoreOfficeDocument = (id: string) => apiRequest<void>(`${doc(id)}/restore`, { method: 'POST' });
export const purgeOfficeDocument = (id: string) => apiRequest<void>(`${doc(id)}/permanent`, { method: 'DELETE' });
export const duplicateOfficeDocument = (id: string) => apiRequest<void>(`${doc(id)}/duplicate`, { method: 'POST' });
export const starOfficeDocument = (id: string) => apiRequest<void>(`${doc(id)}/star`, { method: 'POST' });
export const unstarOfficeDocument = (id: string) => apiRequest<void>(`${doc(id)}/star`, { method: 'DELETE' });

export const getOfficeDocumentPermissions = (id: string) => apiRequest<OfficePermission[]>(`${doc(id)}/permissions`);
export function grantOfficeDocumentPermission(id: string, grant: { principalType: OfficePrincipalType; principalId: string; role: OfficeRole; expiresAt?: string }) {
  const body: Record<string, string> = { principalType: grant.principalType, principalId: grant.principalId, role: grant.role };
  if (grant.expiresAt) body.expiresAt = grant.expiresAt;
  return apiRequest<void>(`${doc(id)}/permissions`, { method: 'POST', body });
}
export const revokeOfficeDocumentPermission = (id: string, permissionId: string) =>
  apiRequest<void>(`${doc(id)}/permissions/${encodeURIComponent(permissionId)}`, { method: 'DELETE' });

export const getOfficeDocumentComments = (id: string) => apiRequest<OfficeComment[]>(`${doc(id)}/comments`);
/** Absent members are left out of the body. */
export function createOfficeDocumentComment(id: string, input: { body: string; parentId?: string; anchor?: Record<string, unknown> }) {
  const body: Record<string, unknown> = { body: input.body };
  if (input.parentId !== undefined) body.parentId = input.parentId;
  if (input.anchor !== undefined) body.anchor = input.anchor;
  return apiRequest<void>(`${doc(id)}/comments`, { method: 'POST', body });
}
export const resolveOfficeDocumentComment = (id: string, commentId: string, resolved = true) =>
  apiRequest<void>(`${doc(id)}/comments/${encodeURIComponent(commentId)}/resolve`, { method: 'POST', body: { resolved } });
export const deleteOfficeDocumentComment = (id: string, commentId: string) =>
  apiRequest<void>(`${doc(id)}/comments/${encodeURIComponent(commentId)}`, { method: 'DELETE' });

export const getOfficeDocumentVersions = (id: string) => apiRequest<OfficeVersion[]>(`${doc(id)}/versions`);
export function createOfficeDocumentVersion(id: string, name?: string) {
  return apiRequest<void>(`${doc(id)}/versions`, { method: 'POST', body: name === undefined ? {} : { name } });
}
export const restoreOfficeDocumentVersion = (id: string, versionId: string) =>
  apiRequest<void>(`${doc(id)}/versions/${encodeURIComponent(versionId)}/restore`, { method: 'POST' });

export const getOfficeTemplates = (kind?: OfficeKind) =>
  apiRequest<OfficeTemplate[]>(kind ? `/office/templates?kind=${encodeURIComponent(kind)}` : '/office/templates');
export function createOfficeTemplate(input: { kind: OfficeKind; title: string; documentId: string; category?: string }) {
  const body: Record<string, string> = { kind: input.kind, title: input.title, documentId: input.documentId };
  if (input.category) body.category = input.category;
  return apiRequest<void>('/office/templates', { method: 'POST', body });
}
export const getOfficeDocumentActivity = (id: string) => apiRequest<OfficeActivity[]>(`${doc(id)}/activity`);
export const getOfficeCollabToken = (id: string) => apiRequest<CollabTicket>(`${doc(id)}/collab-token`, { method: 'POST' });

const env = import.meta.env as Record<string, string | undefined>;

/**
 * The access link of a document. It opens the document only for members who already hold a
 * permission on it; it grants nothing.
 */
export const officeWebLink = (id: string, origin: string = webAppOrigin(env.VITE_WEB_APP_URL, env.VITE_API_BASE_URL ?? '')) =>
  `${origin}/?view=office-document&office=${encodeURIComponent(id)}`;
