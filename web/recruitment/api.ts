import { apiRequest, withQuery } from '../app/api';
import type { InterviewEvaluation, InterviewOverview, InterviewSession, JobOpening } from './types';

export const getInterviewOverview = () => apiRequest<InterviewOverview>('/interview/overview');
export const getJobOpenings = (status?: string) => apiRequest<JobOpening[]>(withQuery('/interview/jobs', { status: status || undefined }));
export const getInterviewSessions = (upcoming = false) =>
  apiRequest<InterviewSession[]>(withQuery('/interview/sessions', { upcoming: upcoming ? 'true' : undefined }));
export const getPendingEvaluations = () => apiRequest<InterviewEvaluation[]>('/interview/evaluations/pending');
