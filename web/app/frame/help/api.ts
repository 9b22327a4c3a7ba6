import { apiRequest, path } from '../../api';

export interface TutorialStep {
  id: string;
  title: string;
  body?: string;
  description?: string;
  targetId?: string;
  view?: string;
  placement?: 'top' | 'left' | 'right' | 'bottom' | 'center';
}

export interface Tutorial {
  id: string;
  slug: string;
  title: string;
  description: string;
  type: 'checklist' | 'walkthrough' | 'article' | 'workflow' | 'video';
  moduleId: string;
  category: string;
  estimatedMinutes: number;
  status: 'not_started' | 'in_progress' | 'completed';
  currentStep: number;
  completedSteps: number[];
  stale: boolean;
  lastViewedAt: string | null;
  content: { steps?: TutorialStep[]; sections?: Array<{ heading: string; body: string }>; videoUrl?: string; transcript?: string; outcome?: string };
}

export interface TutorialCatalog {
  tutorials: Tutorial[];
  context: { roleName?: string; modules: string[]; counts: { total: number; completed: number; inProgress: number; notStarted: number } };
}

export const getTutorialCatalog = () => apiRequest<TutorialCatalog>('/tutorials');
export const getTutorial = (slug: string) => apiRequest<{ tutorial: Tutorial; progress: { completedSteps: number[] } }>(path`/tutorials/${slug}`);
export const startTutorial = (id: string) => apiRequest<unknown>(path`/tutorials/${id}/start`, { method: 'POST' });
export const updateTutorialProgress = (id: string, body: Record<string, unknown>) =>
  apiRequest<unknown>(path`/tutorials/${id}/progress`, { method: 'PUT', body: { tutorialId: id, ...body } });
export const completeTutorial = (id: string) => apiRequest<unknown>(path`/tutorials/${id}/complete`, { method: 'POST' });
export const submitTutorialFeedback = (id: string, rating: number, feedback = '') =>
  apiRequest<void>(path`/tutorials/${id}/feedback`, { method: 'POST', body: { rating, feedback } });
export const askTutorialAssistant = (question: string, moduleId: string) =>
  apiRequest<{ answer: string; citations: Array<{ slug: string; title: string }> }>('/tutorials/assistant', { method: 'POST', body: { question, moduleId } });

export interface TutorialEvent {
  /** Unique per report, so a repeated delivery is counted once. */
  eventKey: string;
  eventType: 'target_missing' | 'step_completed' | 'dismissed' | 'search_no_results';
  tutorialId?: string;
  stepId?: string;
  metadata?: Record<string, unknown>;
}

/** Reports what members do with tutorials; a report that fails is dropped. */
export function trackTutorialEvent(event: TutorialEvent): Promise<void> {
  return apiRequest<void>('/tutorials/events', { method: 'POST', body: event }).then(
    () => undefined,
    () => undefined,
  );
}
