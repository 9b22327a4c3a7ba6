/** REST calls of whiteboards. The organisation is the active one (sent as a header). */
import { apiRequest, path, withQuery } from '../app/api';
import type { CanvasComment, CommentMetadata } from './lib/comments';
import type { Canvas, CanvasDetail, CanvasObject, CanvasVisibility, ObjectBatch } from './lib/types';

export interface CanvasListParams {
  scope?: string;
  search?: string;
  sort?: string;
  projectId?: string;
  meetingId?: string;
}

export interface CanvasVersion {
  id: string;
  canvasId: string;
  version: number;
  label: string | null;
  objectCount: number;
  createdBy: string;
  createdAt: string;
}

export type CanvasUpdate = Partial<Pick<Canvas, 'name' | 'description' | 'visibility' | 'status' | 'projectId' | 'meetingId'>>;

/** The keys of an object that a save sends; the server sets the board, the version and the creator. */
const SENT_KEYS = ['id', 'type', 'x', 'y', 'width', 'height', 'rotation', 'zIndex', 'parentId', 'style', 'metadata', 'locked', 'hidden'] as const;

function sentObject(o: Partial<CanvasObject>): Partial<CanvasObject> {
  const out: Record<string, unknown> = {};
  for (const key of SENT_KEYS) if (o[key] !== undefined) out[key] = o[key];
  return out as Partial<CanvasObject>;
}

/** The batch as it goes over the wire: each object reduced to the keys the server takes. */
export function wireBatch(batch: ObjectBatch) {
  return { create: (batch.create ?? []).map(sentObject), update: (batch.update ?? []).map(sentObject), delete: [...(batch.delete ?? [])] };
}

export const getCanvases = (params?: CanvasListParams) => apiRequest<Canvas[]>(withQuery('/canvases', { ...params }));
export const createCanvas = (body: { name: string; visibility: CanvasVisibility }) => apiRequest<Canvas>('/canvases', { method: 'POST', body });
export const getCanvas = (id: string) => apiRequest<CanvasDetail>(path`/canvases/${id}`);
export const updateCanvas = (id: string, body: CanvasUpdate) => apiRequest<void>(path`/canvases/${id}`, { method: 'PATCH', body });
export const deleteCanvas = (id: string) => apiRequest<void>(path`/canvases/${id}`, { method: 'DELETE' });
export const duplicateCanvas = (id: string) => apiRequest<void>(path`/canvases/${id}/duplicate`, { method: 'POST' });
export const favoriteCanvas = (id: string, favorite: boolean) => apiRequest<void>(path`/canvases/${id}/favorite`, { method: favorite ? 'POST' : 'DELETE' });
export const openCanvas = (id: string) => apiRequest<void>(path`/canvases/${id}/open`, { method: 'POST' });
export const applyCanvasBatch = (id: string, batch: ObjectBatch) =>
  apiRequest<{ seq: number }>(path`/canvases/${id}/objects/batch`, { method: 'POST', body: wireBatch(batch) });
export const addCanvasCollaborator = (id: string, body: { userId: string; role: string }) =>
  apiRequest<void>(path`/canvases/${id}/collaborators`, { method: 'POST', body });
export const getCanvasVersions = (id: string) => apiRequest<CanvasVersion[]>(path`/canvases/${id}/versions`);
export const createCanvasVersion = (id: string, label?: string) =>
  apiRequest<void>(path`/canvases/${id}/versions`, { method: 'POST', body: label ? { label } : {} });
export const restoreCanvasVersion = (id: string, version: number) =>
  apiRequest<{ objects: CanvasObject[]; seq: number }>(path`/canvases/${id}/versions/${String(version)}/restore`, { method: 'POST' });
export interface CanvasRisk { objectId: string; text: string; type: string }
export const aiSummarizeCanvas = (id: string) => apiRequest<{ summary: string }>(path`/canvases/${id}/ai/summarize`, { method: 'POST', body: {} });
export const aiOrganizeCanvas = (id: string, objectIds?: string[]) =>
  apiRequest<{ moved: number }>(path`/canvases/${id}/ai/organize`, { method: 'POST', body: objectIds ? { objectIds } : {} });
export const aiGenerateCanvas = (id: string, body: { prompt: string; kind?: string; anchor?: { x: number; y: number } }) =>
  apiRequest<{ created: CanvasObject[]; kind: string }>(path`/canvases/${id}/ai/generate`, { method: 'POST', body });
export const aiFindCanvasRisks = (id: string) => apiRequest<{ count: number; risks: CanvasRisk[] }>(path`/canvases/${id}/ai/risks`, { method: 'POST', body: {} });
export const convertCanvasObjects = (id: string, body: { objectIds: string[]; target: 'task'; projectId: string }) =>
  apiRequest<{ tasks: { objectId: string; taskId: string }[] }>(path`/canvases/${id}/ai/convert`, { method: 'POST', body });

export interface NewComment { body: string; mentions: string[]; objectId?: string | null; x?: number | null; y?: number | null; parentId?: string | null }
export const createComment = (canvasId: string, body: NewComment) =>
  apiRequest<CanvasComment>(path`/canvases/${canvasId}/comments`, { method: 'POST', body });
export const updateComment = (canvasId: string, commentId: string, body: { status: 'open' | 'resolved' } | { metadata: CommentMetadata }) =>
  apiRequest<CanvasComment>(path`/canvases/${canvasId}/comments/${commentId}`, { method: 'PATCH', body });
export const deleteComment = (canvasId: string, commentId: string) =>
  apiRequest<void>(path`/canvases/${canvasId}/comments/${commentId}`, { method: 'DELETE' });

export interface CanvasTemplate { id: string; key: string; name: string; category: string; description: string; builtin: boolean }
export const getCanvasTemplates = () => apiRequest<CanvasTemplate[]>('/canvases/templates');
export const createCanvasFromTemplate = (templateId: string, body: { name: string; visibility?: CanvasVisibility }) =>
  apiRequest<Canvas>(path`/canvases/from-template/${templateId}`, { method: 'POST', body });
