import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/talent';
import { useHrMutation, useHrmsMutation, useHrQuery } from '../data/hooks';

export function useReviewCycles(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'performance-cycles', org] as QueryKey, fn: () => api.getReviewCycles(), enabled });
}

export const useCreateReviewCycle = () => useHrMutation((body: object) => api.createReviewCycle(body), () => [['hrms', 'performance-cycles']]);

export const useUpdateReviewCycle = () => useHrMutation((v: { id: string; body?: object }) => api.updateReviewCycle(v.id, v.body ?? {}), () => [['hrms', 'performance-cycles'], ['hrms', 'analytics']]);

export function usePerformanceReviews(filter: Parameters<typeof api.getPerformanceReviews>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'performance-reviews', org, filter] as QueryKey, fn: () => api.getPerformanceReviews(filter), enabled });
}

export const useCreatePerformanceReview = () => useHrMutation((body: object) => api.createPerformanceReview(body), () => [['hrms', 'performance-reviews']]);

export const useUpdatePerformanceReview = () => useHrMutation((v: { id: string; body?: object }) => api.updatePerformanceReview(v.id, v.body ?? {}), () => [['hrms', 'performance-reviews'], ['hrms', 'analytics']]);

export const useAcknowledgePerformanceReview = () => useHrMutation((id: string) => api.acknowledgePerformanceReview(id), () => [['hrms', 'performance-reviews']]);

export const useNominatePeerReviewers = () => useHrMutation((body: object) => api.nominatePeerReviewers(body), () => [['hrms', 'performance-reviews']]);

export const useDeclinePeerReview = () => useHrMutation((id: string) => api.declinePeerReview(id), () => [['hrms', 'performance-reviews']]);

export const useRecommendOnReview = () =>
  useHrMutation((v: { id: string; body?: object }) => api.recommendOnReview(v.id, v.body ?? {}), () => [['hrms', 'performance-reviews'], ['hrms', 'compensation-revisions'], ['hrms', 'pips']]);

export function useGoals(filter: Parameters<typeof api.getGoals>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'goals', org, filter.employeeId ?? 'all', filter.cycleId ?? 'all'] as QueryKey, fn: () => api.getGoals(filter), enabled });
}

export const useCreateGoal = () => useHrMutation((body: object) => api.createGoal(body), () => [['hrms', 'goals'], ['hrms', 'analytics']]);

export const useUpdateGoal = () => useHrMutation((v: { id: string; body?: object }) => api.updateGoal(v.id, v.body ?? {}), () => [['hrms', 'goals'], ['hrms', 'analytics']]);

export const useUpdateGoalKeyResult = () => useHrMutation((v: { id: string; body?: object }) => api.updateGoalKeyResult(v.id, v.body ?? {}), () => [['hrms', 'goals']]);

export function usePips(filter: Parameters<typeof api.getPips>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'pips', org, filter.status ?? 'all', filter.employeeId ?? 'all'] as QueryKey, fn: () => api.getPips(filter), enabled });
}

export const useCreatePip = () => useHrMutation((body: object) => api.createPip(body), () => [['hrms', 'pips']]);

export const useUpdatePip = () => useHrMutation((v: { id: string; body?: object }) => api.updatePip(v.id, v.body ?? {}), () => [['hrms', 'pips']]);

export const useClosePip = () => useHrMutation((v: { id: string; body?: object }) => api.closePip(v.id, v.body ?? {}), () => [['hrms', 'pips']]);

export function useCompetencies(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'competencies', org] as QueryKey, fn: () => api.getCompetencies(), enabled });
}

export const useCreateCompetency = () => useHrMutation((body: object) => api.createCompetency(body), () => [['hrms', 'competencies']]);

export const useUpdateCompetency = () => useHrMutation((v: { id: string; body?: object }) => api.updateCompetency(v.id, v.body ?? {}), () => [['hrms', 'competencies']]);

export function useFeedback(filter: Parameters<typeof api.getFeedback>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'feedback', org, filter.employeeId || 'all', filter.kind || 'all'] as QueryKey, fn: () => api.getFeedback(filter), enabled });
}

export const useGiveFeedback = () => useHrMutation((body: object) => api.giveFeedback(body), () => [['hrms', 'feedback']]);

export function useOneOnOnes(filter: Parameters<typeof api.getOneOnOnes>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'one-on-ones', org, filter.employeeId || 'all', filter.status || 'all'] as QueryKey, fn: () => api.getOneOnOnes(filter), enabled });
}

export const useCreateOneOnOne = () => useHrMutation((body: object) => api.createOneOnOne(body), () => [['hrms', 'one-on-ones']]);

export const useUpdateOneOnOne = () => useHrMutation((v: { id: string; body?: object }) => api.updateOneOnOne(v.id, v.body ?? {}), () => [['hrms', 'one-on-ones']]);

export const useCancelOneOnOne = () => useHrMutation((id: string) => api.cancelOneOnOne(id), () => [['hrms', 'one-on-ones']]);

export const useCompleteOneOnOne = () => useHrMutation((v: { id: string; body?: object }) => api.completeOneOnOne(v.id, v.body ?? {}), () => [['hrms', 'one-on-ones']]);

export const useAddOneOnOneAgendaItem = () => useHrMutation((v: { id: string; body?: object }) => api.addOneOnOneAgendaItem(v.id, v.body ?? {}), () => [['hrms', 'one-on-ones']]);

export const useToggleOneOnOneAgendaItem = () => useHrMutation((v: { itemId: string; body?: object }) => api.toggleOneOnOneAgendaItem(v.itemId, v.body ?? {}), () => [['hrms', 'one-on-ones']]);

// An action item is also a personal to-do of its assignee.
export const useAddOneOnOneActionItem = () => useHrMutation((v: { id: string; body?: object }) => api.addOneOnOneActionItem(v.id, v.body ?? {}), () => [['hrms', 'one-on-ones'], ['todos']]);

export const useUpdateOneOnOneActionItem = () => useHrMutation((v: { itemId: string; body?: object }) => api.updateOneOnOneActionItem(v.itemId, v.body ?? {}), () => [['hrms', 'one-on-ones']]);

export const useAddOneOnOneNote = () => useHrMutation((v: { id: string; body?: object }) => api.addOneOnOneNote(v.id, v.body ?? {}), () => [['hrms', 'one-on-ones']]);

export function useCourses(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'courses', org] as QueryKey, fn: () => api.getCourses(), enabled });
}

export const useCreateCourse = () => useHrMutation((body: object) => api.createCourse(body), () => [['hrms', 'courses']]);

export const useUpdateCourse = () => useHrMutation((v: { id: string; body?: object }) => api.updateCourse(v.id, v.body ?? {}), () => [['hrms', 'courses']]);

export const useAssignCourse = () => useHrMutation((v: { id: string; body?: object }) => api.assignCourse(v.id, v.body ?? {}), () => [['hrms', 'courses']]);

export const useEnrollCourse = () => useHrMutation((v: { id: string; body?: object }) => api.enrollCourse(v.id, v.body ?? {}), () => [['hrms', 'courses']]);

export function useTrainingAssignments(filter: Parameters<typeof api.getTrainingAssignments>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'training-assignments', org, filter] as QueryKey, fn: () => api.getTrainingAssignments(filter), enabled });
}

export const useUpdateTrainingAssignment = () => useHrMutation((v: { id: string; body?: object }) => api.updateTrainingAssignment(v.id, v.body ?? {}), () => [['hrms', 'training-assignments']]);

export function useAssessments(filter: Parameters<typeof api.getAssessments>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'assessments', org, filter] as QueryKey, fn: () => api.getAssessments(filter), enabled });
}

export const useCreateAssessment = () => useHrMutation((body: object) => api.createAssessment(body), () => [['hrms', 'assessments']]);

export const useSubmitAssessmentAttempt = () => useHrMutation((v: { id: string; body?: object }) => api.submitAssessmentAttempt(v.id, v.body ?? {}), () => [['hrms', 'assessments']]);

export function useLearningAttempts(filter: Parameters<typeof api.getLearningAttempts>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'learning-attempts', org, filter] as QueryKey, fn: () => api.getLearningAttempts(filter), enabled });
}

export function useCertifications(filter: Parameters<typeof api.getCertifications>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'certifications', org, filter] as QueryKey, fn: () => api.getCertifications(filter), enabled });
}

export const useAddCertification = () => useHrMutation((body: object) => api.addCertification(body), () => [['hrms', 'certifications']]);

export const useUpdateCertification = () => useHrMutation((v: { id: string; body?: object }) => api.updateCertification(v.id, v.body ?? {}), () => [['hrms', 'certifications']]);

export function useCareerPaths(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'career-paths', org] as QueryKey, fn: () => api.getCareerPaths(), enabled });
}

export const useCreateCareerPath = () => useHrMutation((body: object) => api.createCareerPath(body), () => [['hrms', 'career-paths']]);

export const useUpdateCareerPath = () => useHrMutation((v: { id: string; body?: object }) => api.updateCareerPath(v.id, v.body ?? {}), () => [['hrms', 'career-paths']]);

export const useAddCareerLevel = () => useHrMutation((v: { id: string; body?: object }) => api.addCareerLevel(v.id, v.body ?? {}), () => [['hrms', 'career-paths']]);

export function useCareerGoals(filter: Parameters<typeof api.getCareerGoals>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'career-goals', org, filter] as QueryKey, fn: () => api.getCareerGoals(filter), enabled });
}

export const useSetCareerGoal = () => useHrMutation((body: object) => api.setCareerGoal(body), () => [['hrms', 'career-goals']]);

export const useUpdateCareerGoal = () => useHrMutation((v: { id: string; body?: object }) => api.updateCareerGoal(v.id, v.body ?? {}), () => [['hrms', 'career-goals']]);

export function useSuccessionPlans(filter: Parameters<typeof api.getSuccessionPlans>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'succession-plans', org, filter] as QueryKey, fn: () => api.getSuccessionPlans(filter), enabled });
}

export const useCreateSuccessionPlan = () => useHrMutation((body: object) => api.createSuccessionPlan(body), () => [['hrms', 'succession-plans']]);

export const useUpdateSuccessionPlan = () => useHrMutation((v: { id: string; body?: object }) => api.updateSuccessionPlan(v.id, v.body ?? {}), () => [['hrms', 'succession-plans']]);

export function useSkillMatrix(filter: Parameters<typeof api.getSkillMatrix>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'skill-matrix', org, filter] as QueryKey, fn: () => api.getSkillMatrix(filter), enabled });
}

export function useSurveys(filter: Parameters<typeof api.getSurveys>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'surveys', org, filter] as QueryKey, fn: () => api.getSurveys(filter), enabled });
}

export const useCreateSurvey = () => useHrMutation((body: object) => api.createSurvey(body), () => [['hrms', 'surveys']]);

export const useUpdateSurveyStatus = () => useHrMutation((v: { id: string; body?: object }) => api.updateSurveyStatus(v.id, v.body ?? {}), () => [['hrms', 'surveys']]);

export const useSubmitSurveyResponse = () => useHrMutation((v: { id: string; body?: object }) => api.submitSurveyResponse(v.id, v.body ?? {}), () => [['hrms', 'surveys']]);

export function useSurveyResults(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'survey-results', org, id] as QueryKey, fn: () => api.getSurveyResults(id), needs: [id], enabled });
}

export function usePolls(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'polls', org] as QueryKey, fn: () => api.getPolls(), enabled });
}

export const useCreatePoll = () => useHrMutation((body: object) => api.createPoll(body), () => [['hrms', 'polls']]);

export const useVotePoll = () => useHrMutation((v: { id: string; body?: object }) => api.votePoll(v.id, v.body ?? {}), () => [['hrms', 'polls']]);

export const useClosePoll = () => useHrMutation((id: string) => api.closePoll(id), () => [['hrms', 'polls']]);

export function useAnnouncements(enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'announcements', org] as QueryKey, fn: () => api.getAnnouncements(), enabled });
}

export const useCreateAnnouncement = () => useHrMutation((body: object) => api.createAnnouncement(body), () => [['hrms', 'announcements']]);

export function useRewards(filter: Parameters<typeof api.getRewards>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'rewards', org, filter] as QueryKey, fn: () => api.getRewards(filter), enabled });
}

export const useGiveReward = () => useHrMutation((body: object) => api.giveReward(body), () => [['hrms', 'rewards']]);

export function useWorkforcePlans(filter: Parameters<typeof api.getWorkforcePlans>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'workforce-plans', org, filter] as QueryKey, fn: () => api.getWorkforcePlans(filter), enabled });
}

export function useWorkforcePlan(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'workforce-plans', org, id] as QueryKey, fn: () => api.getWorkforcePlan(id), needs: [id], enabled });
}

export const useCreateWorkforcePlan = () => useHrmsMutation('workforce-plans', (body: object) => api.createWorkforcePlan(body));

export const useUpdateWorkforcePlan = () => useHrmsMutation('workforce-plans', (v: { id: string; body?: object }) => api.updateWorkforcePlan(v.id, v.body ?? {}));

export const useDeleteWorkforcePlan = () => useHrmsMutation('workforce-plans', (id: string) => api.deleteWorkforcePlan(id));

export function useWorkforcePlanSummary(id: string, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'workforce-plan-summary', org, id] as QueryKey, fn: () => api.getWorkforcePlanSummary(id), needs: [id], enabled });
}

export const useCreateWorkforcePosition = () => useHrmsMutation('workforce-plans', (v: { id: string; body?: object }) => api.createWorkforcePosition(v.id, v.body ?? {}));

export const useUpdateWorkforcePosition = () => useHrmsMutation('workforce-plans', (v: { id: string; body?: object }) => api.updateWorkforcePosition(v.id, v.body ?? {}));

export const useDeleteWorkforcePosition = () => useHrmsMutation('workforce-plans', (id: string) => api.deleteWorkforcePosition(id));

export const useCreateHeadcountBudget = () => useHrmsMutation('workforce-plans', (v: { id: string; body?: object }) => api.createHeadcountBudget(v.id, v.body ?? {}));

export const useDeleteHeadcountBudget = () => useHrmsMutation('workforce-plans', (id: string) => api.deleteHeadcountBudget(id));

export function useRequisitions(filter: Parameters<typeof api.getRequisitions>[0] = {}, enabled = true) {
  return useHrQuery({ key: (org) => ['hrms', 'requisitions', org, filter] as QueryKey, fn: () => api.getRequisitions(filter), enabled });
}

export const useCreateRequisition = () => useHrmsMutation('requisitions', (body: object) => api.createRequisition(body));

export const useSubmitRequisition = () => useHrmsMutation('requisitions', (v: { id: string; body?: object }) => api.submitRequisition(v.id, v.body ?? {}));

export const useApproveRequisition = () => useHrmsMutation('requisitions', (id: string) => api.approveRequisition(id));

export const useRejectRequisition = () => useHrmsMutation('requisitions', (v: { id: string; body?: object }) => api.rejectRequisition(v.id, v.body ?? {}));

export const usePostRequisition = () => useHrmsMutation('requisitions', (id: string) => api.postRequisition(id));

export const useTransitionRequisition = () => useHrmsMutation('requisitions', (v: { id: string; action: string; body?: object }) => api.transitionRequisition(v.id, v.action, v.body ?? {}));
