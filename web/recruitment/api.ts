/** The recruitment REST calls: /interview and the AI calls under /ai/interview. Every id goes through URL encoding. */
import { ApiError, apiRequest, path, withQuery } from '../app/api';
import type {
  AiInterviewState, Candidate, CandidateBody, EvaluationReviewBody, HiringDecision, InterviewEvaluation, InterviewIntegrity, InterviewOverview,
  InterviewSession, InterviewTemplate, InterviewTranscriptEntry, JobContentRequest, JobOpening, MediaRoomTicket, Offer, OfferBody, ScreeningResult,
  SessionBody, TemplateBody,
} from './types';

const send = <T>(url: string, method: string, body: unknown = {}) => apiRequest<T>(url, { method, body });

export const getInterviewOverview = () => apiRequest<InterviewOverview>('/interview/overview');

export const getJobOpenings = (status?: string) => apiRequest<JobOpening[]>(withQuery('/interview/jobs', { status: status || undefined }));
export const createJobOpening = (body: Record<string, unknown>) => send<JobOpening>('/interview/jobs', 'POST', body);
export const updateJobOpening = (id: string, body: Record<string, unknown>) => send<JobOpening>(path`/interview/jobs/${id}`, 'PATCH', body);
export const generateJobContent = (body: JobContentRequest) => send<{ result: string }>('/ai/interview/job-content', 'POST', body);

export const getCandidates = (status?: string) => apiRequest<Candidate[]>(withQuery('/interview/candidates', { status: status || undefined }));
export const createCandidate = (body: CandidateBody) => send<Candidate>('/interview/candidates', 'POST', body);
export const updateCandidate = (id: string, body: Record<string, unknown>) => send<Candidate>(path`/interview/candidates/${id}`, 'PATCH', body);

export const getHiringDecisions = () => apiRequest<HiringDecision[]>('/interview/decisions');
export const getOffers = () => apiRequest<Offer[]>('/interview/offers');
export const upsertOffer = (body: OfferBody) => send<Offer>('/interview/offers', 'POST', body);
export const updateOfferStatus = (id: string, status: string) => send<Offer>(path`/interview/offers/${id}/status`, 'PATCH', { status });

export const getInterviewSessions = (upcoming = false) =>
  apiRequest<InterviewSession[]>(withQuery('/interview/sessions', { upcoming: upcoming ? 'true' : undefined }));
export const createInterviewSession = (body: SessionBody) => send<InterviewSession>('/interview/sessions', 'POST', body);
export const updateInterviewSession = (id: string, body: Record<string, unknown>) => send<InterviewSession>(path`/interview/sessions/${id}`, 'PATCH', body);
export const getPendingEvaluations = () => apiRequest<InterviewEvaluation[]>('/interview/evaluations/pending');

export const runApplicationScreening = (id: string, body: { resumeText?: string }) => send<ScreeningResult>(path`/interview/applications/${id}/screen`, 'POST', body);

/** The screening of an application; null when none was run (the server answers 404) or the answer is empty. */
export async function getApplicationScreening(id: string): Promise<ScreeningResult | null> {
  try {
    return (await apiRequest<ScreeningResult | null>(path`/interview/applications/${id}/screening`)) || null;
  } catch (error) {
    if (error instanceof ApiError && error.status === 404) return null;
    throw error;
  }
}

export const reviewApplicationScreening = (id: string) => send<ScreeningResult>(path`/interview/applications/${id}/screening/review`, 'POST');
export const makeHiringDecision = (id: string, body: { decision: string; rationale: string }) => send<HiringDecision>(path`/interview/applications/${id}/decision`, 'POST', body);

export const startAiInterview = (id: string, body: { interviewType: string }) => send<void>(path`/interview/sessions/${id}/ai/start`, 'POST', body);
export const joinAiInterview = (id: string) => send<MediaRoomTicket>(path`/interview/sessions/${id}/ai/join`, 'POST');
export const getAiTranscript = (id: string) => apiRequest<InterviewTranscriptEntry[]>(path`/interview/sessions/${id}/ai/transcript`);
export const evaluateAiInterview = (id: string) => send<void>(path`/interview/sessions/${id}/ai/evaluate`, 'POST');
export const getSessionEvaluations = (id: string) => apiRequest<InterviewEvaluation[]>(path`/interview/sessions/${id}/evaluations`);
export const reviewEvaluation = (id: string, body: EvaluationReviewBody) => send<void>(path`/interview/evaluations/${id}/review`, 'POST', body);
export const getInterviewIntegrity = (id: string) => apiRequest<InterviewIntegrity>(path`/interview/sessions/${id}/integrity`);
export const deleteInterviewIntegrity = (id: string) => send<void>(path`/interview/sessions/${id}/integrity`, 'DELETE', undefined);
export const getAiInterviewState = (id: string) => apiRequest<AiInterviewState>(path`/interview/sessions/${id}/ai/state`);
export const sendAiInterviewAction = (id: string, body: { action: 'pause' | 'resume' | 'end'; reason: string }) =>
  send<AiInterviewState>(path`/interview/sessions/${id}/ai/action`, 'POST', body);
export const fetchAudio = (text: string) => send<{ audioBase64: string; mimeType: string }>('/ai/interview/speak', 'POST', { text });

export const getInterviewTemplates = () => apiRequest<InterviewTemplate[]>('/interview/templates');
export const createInterviewTemplate = (body: TemplateBody) => send<InterviewTemplate>('/interview/templates', 'POST', body);
export const updateInterviewTemplate = (id: string, body: TemplateBody) => send<InterviewTemplate>(path`/interview/templates/${id}`, 'PATCH', body);
export const deleteInterviewTemplate = (id: string) => send<void>(path`/interview/templates/${id}`, 'DELETE', undefined);

/** The organisation's HR departments and office locations, which the job editor offers. */
export const getHrDepartments = () => apiRequest<Array<{ id: string; name: string; isActive?: boolean }>>('/hrms/departments');
export const getHrLocations = () => apiRequest<Array<{ id: string; name: string; city?: string | null; state?: string | null; country?: string | null; isActive?: boolean }>>('/hrms/locations');
