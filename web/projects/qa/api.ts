import { apiRequest, path } from '../../app/api';
import type {
  CursorPage,
  QaActivityEntry,
  QaAiAction,
  QaAttachment,
  QaBug,
  QaBugFilter,
  QaBugInput,
  QaBulkActionAnswer,
  QaComment,
  QaDuplicateCandidate,
  QaMember,
  QaModule,
  QaVisibility,
  QaWorkflow,
} from './types';

/** REST calls of the QA bug tracker. `bug` is the bug id, or its key when a bug is opened by link. */

const base = (projectId: string) => path`/projects/${projectId}/qa`;
const bugPath = (projectId: string, bug: string) => path`/projects/${projectId}/qa/bugs/${bug}`;

/** The filter as a query: entries that are undefined or empty are dropped, and no "?" when none remain. */
export function qaFilterQuery(filter: QaBugFilter = {}): string {
  const params = new URLSearchParams();
  for (const [key, value] of Object.entries(filter)) if (value !== undefined && value !== '') params.append(key, value);
  const text = params.toString();
  return text ? `?${text}` : '';
}

/** The first page ends the path in "?"; later pages carry the cursor. */
const cursorQuery = (cursor?: string | null) => `?${cursor ? `cursor=${encodeURIComponent(cursor)}` : ''}`;

export const getMyQaBugs = () => apiRequest<{ items: QaBug[] }>('/qa/my-bugs');
export const getQaModuleStatus = (projectId: string) => apiRequest<QaModule>(base(projectId));
export const updateQaSettings = (projectId: string, settings: { enabled: boolean }) =>
  apiRequest<void>(`${base(projectId)}/settings`, { method: 'PATCH', body: settings });
export const getQaWorkflow = (projectId: string) => apiRequest<QaWorkflow>(`${base(projectId)}/workflow`);
export const listQaBugs = (projectId: string, filter?: QaBugFilter) => apiRequest<{ items: QaBug[] }>(`${base(projectId)}/bugs${qaFilterQuery(filter)}`);
export const getQaBug = (projectId: string, bug: string) => apiRequest<QaBug>(bugPath(projectId, bug));
export const createQaBug = (projectId: string, body: QaBugInput) => apiRequest<QaBug>(`${base(projectId)}/bugs`, { method: 'POST', body });
export const updateQaBug = (projectId: string, bugId: string, body: QaBugInput) => apiRequest<void>(bugPath(projectId, bugId), { method: 'PATCH', body });
export const deleteQaBug = (projectId: string, bugId: string) => apiRequest<void>(bugPath(projectId, bugId), { method: 'DELETE' });
export const changeQaBugStatus = (projectId: string, bugId: string, status: string, comment?: string) =>
  apiRequest<void>(`${bugPath(projectId, bugId)}/status`, { method: 'POST', body: { status, comment } });
export const assignQaBug = (projectId: string, bugId: string, body: { assigneeId: string | null } | { qaOwnerId: string | null }) =>
  apiRequest<void>(`${bugPath(projectId, bugId)}/assign`, { method: 'POST', body });
export const qaBugBulkAction = (projectId: string, body: { bugIds: string[]; action: 'priority' | 'severity' | 'assign'; value: string | null }) =>
  apiRequest<QaBulkActionAnswer>(`${base(projectId)}/bulk`, { method: 'POST', body });
export const findQaDuplicates = (projectId: string, title: string, excludeBugId?: string) =>
  apiRequest<{ items: QaDuplicateCandidate[] }>(`${base(projectId)}/bugs/duplicates`, { method: 'POST', body: { title, excludeBugId } });
export const linkQaBugTask = (projectId: string, bugId: string, taskId: string) =>
  apiRequest<void>(`${bugPath(projectId, bugId)}/link-task`, { method: 'POST', body: { taskId } });
export const listQaComments = (projectId: string, bugId: string, cursor?: string | null) =>
  apiRequest<CursorPage<QaComment>>(`${bugPath(projectId, bugId)}/comments${cursorQuery(cursor)}`);
export const createQaComment = (projectId: string, bugId: string, content: string, visibility: QaVisibility) =>
  apiRequest<void>(`${bugPath(projectId, bugId)}/comments`, { method: 'POST', body: { content, visibility } });
export const listQaAttachments = (projectId: string, bugId: string) => apiRequest<QaAttachment[]>(`${bugPath(projectId, bugId)}/attachments`);
export const addQaAttachment = (projectId: string, bugId: string, fileId: string, visibility: QaVisibility) =>
  apiRequest<void>(`${bugPath(projectId, bugId)}/attachments`, { method: 'POST', body: { fileId, visibility } });
export const listQaActivity = (projectId: string, bugId: string, cursor?: string | null) =>
  apiRequest<{ items: QaActivityEntry[]; nextCursor?: string }>(`${bugPath(projectId, bugId)}/activity${cursorQuery(cursor)}`);
export const listQaMembers = (projectId: string) => apiRequest<QaMember[]>(`${base(projectId)}/members`);
export const qaAiAssist = (projectId: string, action: QaAiAction, bugId?: string) =>
  apiRequest<{ result: string }>(bugId ? `${bugPath(projectId, bugId)}/ai` : `${base(projectId)}/ai`, { method: 'POST', body: { action } });
