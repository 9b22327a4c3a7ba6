import { apiRequest, path, withQuery } from '../app/api';
import type {
  CodeActivityEntry, CodeComment, CodeFileContent, CodeFileEntry, CodeSuggestion, CodeWorkspace, CodeWorkspaceFilter, CodeWorkspaceRole,
  CollabTicket, CreateCodeCommentInput, CreateCodeSuggestionInput, CreateCodeWorkspaceInput, SaveCodeFileInput, UpdateCodeWorkspaceInput,
} from './types';

/** REST calls of code workspaces: workspaces, members, files, review and collaboration tickets. Ids and paths are encoded. */

const ws = (id: string) => path`/code/workspaces/${id}`;

export const getCodeWorkspaces = (filter: CodeWorkspaceFilter = {}) =>
  apiRequest<CodeWorkspace[]>(withQuery('/code/workspaces', { search: filter.search || undefined, status: filter.status || undefined, projectId: filter.projectId || undefined }));
export const createCodeWorkspace = (body: CreateCodeWorkspaceInput) => apiRequest<CodeWorkspace>('/code/workspaces', { method: 'POST', body });
export const getCodeWorkspace = (id: string) => apiRequest<CodeWorkspace>(ws(id));
export const updateCodeWorkspace = (id: string, body: UpdateCodeWorkspaceInput) => apiRequest<void>(ws(id), { method: 'PATCH', body });
export const deleteCodeWorkspace = (id: string) => apiRequest<void>(ws(id), { method: 'DELETE' });
export const openCodeWorkspace = (id: string) => apiRequest<unknown>(`${ws(id)}/open`, { method: 'POST' });

export const addCodeWorkspaceMember = (id: string, body: { userId: string; role: CodeWorkspaceRole }) =>
  apiRequest<void>(`${ws(id)}/members`, { method: 'POST', body });
export const updateCodeWorkspaceMember = (id: string, userId: string, role: CodeWorkspaceRole) =>
  apiRequest<void>(`${ws(id)}${path`/members/${userId}`}`, { method: 'PATCH', body: { role } });
export const removeCodeWorkspaceMember = (id: string, userId: string) => apiRequest<void>(`${ws(id)}${path`/members/${userId}`}`, { method: 'DELETE' });

export const getCodeWorkspaceActivity = (id: string, take = 50) => apiRequest<CodeActivityEntry[]>(withQuery(`${ws(id)}/activity`, { take }));
export const getCodeWorkspaceFiles = (id: string) => apiRequest<CodeFileEntry[]>(`${ws(id)}/files`);
export const getCodeWorkspaceFile = (id: string, filePath: string) => apiRequest<CodeFileContent>(withQuery(`${ws(id)}/files/content`, { path: filePath }));
export const saveCodeWorkspaceFile = (id: string, body: SaveCodeFileInput) => apiRequest<{ version: number }>(`${ws(id)}/files`, { method: 'PUT', body });
export const renameCodeWorkspaceFile = (id: string, from: string, to: string) => apiRequest<void>(`${ws(id)}/files/rename`, { method: 'POST', body: { from, to } });
export const deleteCodeWorkspaceFile = (id: string, filePath: string) => apiRequest<void>(withQuery(`${ws(id)}/files`, { path: filePath }), { method: 'DELETE' });
export const getCodeCollabToken = (id: string) => apiRequest<CollabTicket>(`${ws(id)}/collab-token`, { method: 'POST' });

export const getCodeWorkspaceComments = (id: string) => apiRequest<CodeComment[]>(`${ws(id)}/comments`);
export const createCodeComment = (id: string, body: CreateCodeCommentInput) => apiRequest<CodeComment>(`${ws(id)}/comments`, { method: 'POST', body });
export const updateCodeComment = (id: string, commentId: string, body: { body?: string; status?: 'open' | 'resolved' }) =>
  apiRequest<CodeComment>(`${ws(id)}${path`/comments/${commentId}`}`, { method: 'PATCH', body });
export const deleteCodeComment = (id: string, commentId: string) => apiRequest<void>(`${ws(id)}${path`/comments/${commentId}`}`, { method: 'DELETE' });

export const getCodeWorkspaceSuggestions = (id: string) => apiRequest<CodeSuggestion[]>(`${ws(id)}/suggestions`);
export const createCodeSuggestion = (id: string, body: CreateCodeSuggestionInput) => apiRequest<CodeSuggestion>(`${ws(id)}/suggestions`, { method: 'POST', body });
export const acceptCodeSuggestion = (id: string, suggestionId: string) => apiRequest<void>(`${ws(id)}${path`/suggestions/${suggestionId}`}/accept`, { method: 'POST' });
export const rejectCodeSuggestion = (id: string, suggestionId: string) => apiRequest<void>(`${ws(id)}${path`/suggestions/${suggestionId}`}/reject`, { method: 'POST' });
