import { apiGetBlob, apiRequest, path } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

export const getEmployeeDocuments = (filter: { employeeId?: string } = {}) =>
  apiRequest<T.EmployeeDocument[]>(buildQuery('/hrms/documents', filter));

export const uploadEmployeeDocument = (body: object = {}) =>
  apiRequest<T.EmployeeDocument>('/hrms/documents', { method: 'POST', body });

export const updateDocument = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/documents/${id}`, { method: 'PATCH', body });

export const deleteEmployeeDocument = (id: string) =>
  apiRequest<unknown>(path`/hrms/documents/${id}`, { method: 'DELETE' });

export const getOnboardingInstances = (filter: { status?: string } = {}) =>
  apiRequest<T.OnboardingInstance[]>(buildQuery('/hrms/onboarding', filter));

export const setOnboardingTaskStatus = (id: string, taskId: string, action: 'complete' | 'reopen', body: object = {}) =>
  apiRequest<unknown>(path`/hrms/onboarding/${id}/tasks/${taskId}/${action}`, { method: 'POST', body });

export const cancelOnboardingInstance = (id: string) =>
  apiRequest<unknown>(path`/hrms/onboarding/${id}/cancel`, { method: 'POST' });

export const sendOnboardingWelcomeEmail = (id: string, body: object = {}) =>
  apiRequest<{ emails: string[] }>(path`/hrms/onboarding/${id}/welcome-email`, { method: 'POST', body });

export const getOnboardingTemplates = () =>
  apiRequest<T.OnboardingTemplate[]>('/hrms/onboarding/templates');

export const createOnboardingTemplate = (body: object = {}) =>
  apiRequest<unknown>('/hrms/onboarding/templates', { method: 'POST', body });

export const updateOnboardingTemplate = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/onboarding/templates/${id}`, { method: 'PATCH', body });

export const deleteOnboardingTemplate = (id: string) =>
  apiRequest<unknown>(path`/hrms/onboarding/templates/${id}`, { method: 'DELETE' });

export const createOnboardingInstance = (body: object = {}) =>
  apiRequest<unknown>('/hrms/onboarding', { method: 'POST', body });

export const convertOnboardingInstance = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/onboarding/${id}/convert`, { method: 'POST', body });

export const getPreboardingInstances = (filter: { status?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/preboarding', filter));

export const updatePreboardingTask = (id: string, taskId: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/preboarding/${id}/tasks/${taskId}`, { method: 'POST', body });

export const transitionPreboarding = (id: string, action: 'block' | 'unblock' | 'cancel') =>
  apiRequest<unknown>(path`/hrms/preboarding/${id}/${action}`, { method: 'POST' });

export const createPreboardingShareLink = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/preboarding/${id}/share-link`, { method: 'POST', body });

export const getProbationRecords = (filter: { status?: string; employeeId?: string } = {}) =>
  apiRequest<T.ProbationRecord[]>(buildQuery('/hrms/probation', filter));

export const startProbation = (body: object = {}) =>
  apiRequest<unknown>('/hrms/probation', { method: 'POST', body });

export const completeProbationReview = (id: string, reviewId: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/probation/${id}/reviews/${reviewId}/complete`, { method: 'POST', body });

export const decideProbation = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/probation/${id}/decision`, { method: 'POST', body });

export const getOffboardingCases = () =>
  apiRequest<T.OffboardingCase[]>('/hrms/offboarding');

export const createOffboardingCase = (body: object = {}) =>
  apiRequest<unknown>('/hrms/offboarding', { method: 'POST', body });

export const resignOffboarding = (body: object = {}) =>
  apiRequest<unknown>('/hrms/offboarding/resign', { method: 'POST', body });

export const updateOffboardingCase = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}`, { method: 'PATCH', body });

export const updateOffboardingNotice = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/notice`, { method: 'PATCH', body });

export const updateKnowledgeTransfer = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/knowledge-transfer`, { method: 'PATCH', body });

export const recordExitInterview = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/exit-interview`, { method: 'POST', body });

export const setOffboardingTaskStatus = (id: string, taskId: string, action: 'complete' | 'reopen', body: object = {}) =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/tasks/${taskId}/${action}`, { method: 'POST', body });

export const transitionOffboardingCase = (id: string, action: 'complete' | 'cancel') =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/${action}`, { method: 'POST' });

export const generateOffboardingSettlement = (id: string) =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/settlement/generate`, { method: 'POST' });

export const updateOffboardingSettlement = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/settlement`, { method: 'PATCH', body });

export const transitionOffboardingSettlement = (id: string, action: 'approve' | 'pay') =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/settlement/${action}`, { method: 'POST' });

export const issueExitDocument = (id: string, type: string) =>
  apiRequest<unknown>(path`/hrms/offboarding/${id}/documents/${type}`, { method: 'POST' });

export const downloadExitDocumentPdf = (id: string, type: string) =>
  apiGetBlob(path`/hrms/offboarding/${id}/documents/${type}/pdf`, 'Download');

export const getAlumniProfiles = () =>
  apiRequest<T.AlumniProfile[]>('/hrms/alumni');

export const updateAlumniProfile = (id: string, body: { eligibleForRehire?: boolean; notes?: string | null }) =>
  apiRequest<T.AlumniProfile>(path`/hrms/alumni/${id}`, { method: 'PATCH', body });
