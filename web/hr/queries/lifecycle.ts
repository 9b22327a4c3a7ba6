import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/lifecycle';
import { orAll } from '../keys';
import { useHrMutation, useHrQuery, useHrSetMutation } from '../data/hooks';

export function useEmployeeDocuments(filter: Parameters<typeof api.getEmployeeDocuments>[0] = {}, enabled = true) {
  const { employeeId } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'documents', org, employeeId || 'me'] as QueryKey, fn: () => api.getEmployeeDocuments(filter), enabled, staleTime: 60000 });
}

export const useUploadEmployeeDocument = () => useHrMutation((body: object) => api.uploadEmployeeDocument(body), () => [['hrms', 'documents']]);

export const useUpdateDocument = () => useHrMutation((v: { id: string; body?: object }) => api.updateDocument(v.id, v.body ?? {}), () => [['hrms', 'documents']]);

export const useDeleteEmployeeDocument = () => useHrMutation((id: string) => api.deleteEmployeeDocument(id), () => [['hrms', 'documents']]);

export function useOnboardingInstances(filter: Parameters<typeof api.getOnboardingInstances>[0] = {}, enabled = true) {
  const { status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'onboarding', org, orAll(status)] as QueryKey, fn: () => api.getOnboardingInstances(filter), enabled, staleTime: 30000 });
}

/** A tick can complete the instance, which the employee list and the alumni show. */
export const useSetOnboardingTaskStatus = () =>
  useHrSetMutation('onboarding', (v: { id: string; taskId: string; action: 'complete' | 'reopen'; body?: object }) => api.setOnboardingTaskStatus(v.id, v.taskId, v.action, v.body ?? {}), ['hrms', 'employees'], ['hrms', 'alumni']);

export const useCancelOnboardingInstance = () => useHrSetMutation('onboarding', (id: string) => api.cancelOnboardingInstance(id));

export const useSendOnboardingWelcomeEmail = () => useHrMutation((v: { id: string; body?: object }) => api.sendOnboardingWelcomeEmail(v.id, v.body ?? {}), () => []);

export function useOnboardingTemplates(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'onboarding-templates', org] as QueryKey, fn: () => api.getOnboardingTemplates(), enabled, staleTime: 60000 });
}

export const useCreateOnboardingTemplate = () => useHrMutation((body: object) => api.createOnboardingTemplate(body), () => [['hrms', 'onboarding-templates']]);

export const useUpdateOnboardingTemplate = () => useHrMutation((v: { id: string; body?: object }) => api.updateOnboardingTemplate(v.id, v.body ?? {}), () => [['hrms', 'onboarding-templates']]);

export const useDeleteOnboardingTemplate = () => useHrMutation((id: string) => api.deleteOnboardingTemplate(id), () => [['hrms', 'onboarding-templates']]);

export const useCreateOnboardingInstance = () => useHrSetMutation('onboarding', (body: object) => api.createOnboardingInstance(body));

export const useConvertOnboardingInstance = () => useHrSetMutation('onboarding', (v: { id: string; body?: object }) => api.convertOnboardingInstance(v.id, v.body ?? {}));

export function usePreboardingInstances(filter: Parameters<typeof api.getPreboardingInstances>[0] = {}, enabled = true) {
  const { status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'preboarding', org, orAll(status)] as QueryKey, fn: () => api.getPreboardingInstances(filter), enabled });
}

export const useUpdatePreboardingTask = () => useHrMutation((v: { id: string; taskId: string; body?: object }) => api.updatePreboardingTask(v.id, v.taskId, v.body ?? {}), () => [['hrms', 'preboarding']]);

export const useTransitionPreboarding = () => useHrMutation((v: { id: string; action: 'block' | 'unblock' | 'cancel' }) => api.transitionPreboarding(v.id, v.action), () => [['hrms', 'preboarding']]);

export const useCreatePreboardingShareLink = () => useHrMutation((v: { id: string; body?: object }) => api.createPreboardingShareLink(v.id, v.body ?? {}), () => []);

export function useProbationRecords(filter: Parameters<typeof api.getProbationRecords>[0] = {}, enabled = true) {
  const { employeeId, status } = filter as Record<string, string | undefined>;
  return useHrQuery({ key: (org) => ['hrms', 'probation', org, orAll(status), orAll(employeeId)] as QueryKey, fn: () => api.getProbationRecords(filter), enabled });
}

export const useStartProbation = () => useHrMutation((body: object) => api.startProbation(body), () => [['hrms', 'probation']]);

export const useCompleteProbationReview = () =>
  useHrMutation((v: { id: string; reviewId: string; body?: object }) => api.completeProbationReview(v.id, v.reviewId, v.body ?? {}), (org, v) => [['hrms', 'probation', org], ['hrms', 'probation', org, v.id]]);

export const useDecideProbation = () => useHrMutation((v: { id: string; body?: object }) => api.decideProbation(v.id, v.body ?? {}), () => [['hrms', 'probation']]);

export function useOffboardingCases(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'offboarding', org] as QueryKey, fn: () => api.getOffboardingCases(), enabled });
}

export const useCreateOffboardingCase = () => useHrSetMutation('offboarding', (body: object) => api.createOffboardingCase(body));

export const useResignOffboarding = () => useHrSetMutation('offboarding', (body: object) => api.resignOffboarding(body));

export const useUpdateOffboardingCase = () => useHrSetMutation('offboarding', (v: { id: string; body?: object }) => api.updateOffboardingCase(v.id, v.body ?? {}));

export const useUpdateOffboardingNotice = () => useHrSetMutation('offboarding', (v: { id: string; body?: object }) => api.updateOffboardingNotice(v.id, v.body ?? {}));

export const useUpdateKnowledgeTransfer = () => useHrSetMutation('offboarding', (v: { id: string; body?: object }) => api.updateKnowledgeTransfer(v.id, v.body ?? {}));

export const useRecordExitInterview = () => useHrSetMutation('offboarding', (v: { id: string; body?: object }) => api.recordExitInterview(v.id, v.body ?? {}));

export const useSetOffboardingTaskStatus = () => useHrSetMutation('offboarding', (v: { id: string; taskId: string; action: 'complete' | 'reopen'; body?: object }) => api.setOffboardingTaskStatus(v.id, v.taskId, v.action, v.body ?? {}));

/** Completing a case terminates the employee and adds them to the alumni. */
export const useTransitionOffboardingCase = () => useHrSetMutation('offboarding', (v: { id: string; action: 'complete' | 'cancel' }) => api.transitionOffboardingCase(v.id, v.action), ['hrms', 'alumni']);

export const useGenerateOffboardingSettlement = () => useHrSetMutation('offboarding', (id: string) => api.generateOffboardingSettlement(id));

export const useUpdateOffboardingSettlement = () => useHrSetMutation('offboarding', (v: { id: string; body?: object }) => api.updateOffboardingSettlement(v.id, v.body ?? {}));

export const useTransitionOffboardingSettlement = () => useHrSetMutation('offboarding', (v: { id: string; action: 'approve' | 'pay' }) => api.transitionOffboardingSettlement(v.id, v.action));

export const useIssueExitDocument = () => useHrSetMutation('offboarding', (v: { id: string; type: string }) => api.issueExitDocument(v.id, v.type));

/** Alumni: a failed read shows its own error state, without the shared toast. */
export function useAlumniProfiles(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'alumni', org] as QueryKey, fn: () => api.getAlumniProfiles(), enabled, staleTime: 60000, quiet: true });
}

export const useUpdateAlumniProfile = () =>
  useHrMutation((v: { id: string; body: { eligibleForRehire?: boolean; notes?: string | null } }) => api.updateAlumniProfile(v.id, v.body), () => [['hrms', 'alumni']]);
