import { apiRequest, path, withQuery } from '../api';
import type { AiAnswer } from '../api';

export interface AiPendingAction {
  id: string;
  actionType: 'create_task' | 'send_meeting_summary_email' | string;
  payload: {
    title?: string;
    description?: string;
    projectId?: string;
    participantIds?: string[];
    guests?: Array<{ name?: string; email?: string }>;
    subject?: string;
    summary?: string;
  };
  status: string;
  createdAt: string;
}

export const askAI = (question: string, options: { workspaceId?: string; resourceTypes?: string[] } = {}) =>
  apiRequest<AiAnswer>('/ai/ask', { method: 'POST', body: { question, ...options } });

export const getPendingAIActions = (query: { workspaceId?: string; limit?: number; cursor?: string } = {}) =>
  apiRequest<AiPendingAction[]>(withQuery('/ai/actions/pending', query));

export const confirmAIAction = (id: string, edits?: Record<string, unknown>) =>
  apiRequest<void>(path`/ai/actions/${id}/confirm`, { method: 'POST', body: { edits } });

export const declineAIAction = (id: string) => apiRequest<void>(path`/ai/actions/${id}/decline`, { method: 'POST' });
