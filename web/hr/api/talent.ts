import { apiRequest, path } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

export const getReviewCycles = () =>
  apiRequest<T.ReviewCycle[]>('/hrms/performance/cycles');

export const createReviewCycle = (body: object = {}) =>
  apiRequest<unknown>('/hrms/performance/cycles', { method: 'POST', body });

export const updateReviewCycle = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/performance/cycles/${id}`, { method: 'PATCH', body });

export const getPerformanceReviews = (filter: { cycleId?: string; employeeId?: string; type?: string; pendingMyReview?: boolean } = {}) =>
  apiRequest<T.PerformanceReview[]>(buildQuery('/hrms/performance/reviews', filter));

export const createPerformanceReview = (body: object = {}) =>
  apiRequest<unknown>('/hrms/performance/reviews', { method: 'POST', body });

export const updatePerformanceReview = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/performance/reviews/${id}`, { method: 'PATCH', body });

export const acknowledgePerformanceReview = (id: string) =>
  apiRequest<unknown>(path`/hrms/performance/reviews/${id}/acknowledge`, { method: 'POST' });

export const nominatePeerReviewers = (body: object = {}) =>
  apiRequest<unknown>('/hrms/performance/peer-requests', { method: 'POST', body });

export const declinePeerReview = (id: string) =>
  apiRequest<unknown>(path`/hrms/performance/peer-requests/${id}/decline`, { method: 'POST' });

export const recommendOnReview = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/performance/reviews/${id}/recommend`, { method: 'POST', body });

export const getGoals = (filter: { cycleId?: string; employeeId?: string } = {}) =>
  apiRequest<T.Goal[]>(buildQuery('/hrms/goals', filter));

export const createGoal = (body: object = {}) =>
  apiRequest<unknown>('/hrms/goals', { method: 'POST', body });

export const updateGoal = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/goals/${id}`, { method: 'PATCH', body });

export const updateGoalKeyResult = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/goals/key-results/${id}`, { method: 'PATCH', body });

export const getPips = (filter: { status?: string; employeeId?: string } = {}) =>
  apiRequest<T.Pip[]>(buildQuery('/hrms/performance/pips', filter));

export const createPip = (body: object = {}) =>
  apiRequest<unknown>('/hrms/performance/pips', { method: 'POST', body });

export const updatePip = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/performance/pips/${id}`, { method: 'PATCH', body });

export const closePip = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/performance/pips/${id}/close`, { method: 'POST', body });

export const getCompetencies = () =>
  apiRequest<T.Competency[]>('/hrms/competencies');

export const createCompetency = (body: object = {}) =>
  apiRequest<unknown>('/hrms/competencies', { method: 'POST', body });

export const updateCompetency = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/competencies/${id}`, { method: 'PATCH', body });

export const getFeedback = (filter: { employeeId?: string; kind?: string } = {}) =>
  apiRequest<T.Feedback[]>(buildQuery('/hrms/feedback', filter));

export const giveFeedback = (body: object = {}) =>
  apiRequest<unknown>('/hrms/feedback', { method: 'POST', body });

export const getOneOnOnes = (filter: { employeeId?: string; status?: string } = {}) =>
  apiRequest<T.OneOnOne[]>(buildQuery('/hrms/one-on-ones', filter));

export const createOneOnOne = (body: object = {}) =>
  apiRequest<unknown>('/hrms/one-on-ones', { method: 'POST', body });

export const updateOneOnOne = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/one-on-ones/${id}`, { method: 'PATCH', body });

export const cancelOneOnOne = (id: string) =>
  apiRequest<unknown>(path`/hrms/one-on-ones/${id}/cancel`, { method: 'POST' });

export const completeOneOnOne = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/one-on-ones/${id}/complete`, { method: 'POST', body });

export const addOneOnOneAgendaItem = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/one-on-ones/${id}/agenda-items`, { method: 'POST', body });

export const toggleOneOnOneAgendaItem = (itemId: string, body: object) =>
  apiRequest<unknown>(path`/hrms/one-on-ones/agenda-items/${itemId}`, { method: 'PATCH', body });

export const addOneOnOneActionItem = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/one-on-ones/${id}/action-items`, { method: 'POST', body });

export const updateOneOnOneActionItem = (itemId: string, body: object) =>
  apiRequest<unknown>(path`/hrms/one-on-ones/action-items/${itemId}`, { method: 'PATCH', body });

export const addOneOnOneNote = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/one-on-ones/${id}/notes`, { method: 'POST', body });

export const getCourses = () =>
  apiRequest<T.HrRecord[]>('/hrms/learning/courses');

export const createCourse = (body: object = {}) =>
  apiRequest<unknown>('/hrms/learning/courses', { method: 'POST', body });

export const updateCourse = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/learning/courses/${id}`, { method: 'PATCH', body });

export const assignCourse = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/learning/courses/${id}/assign`, { method: 'POST', body });

export const enrollCourse = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/learning/courses/${id}/enroll`, { method: 'POST', body });

export const getTrainingAssignments = (filter: { courseId?: string; employeeId?: string; status?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/learning/assignments', filter));

export const updateTrainingAssignment = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/learning/assignments/${id}`, { method: 'PATCH', body });

export const getAssessments = (filter: { courseId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/learning/assessments', filter));

export const createAssessment = (body: object = {}) =>
  apiRequest<unknown>('/hrms/learning/assessments', { method: 'POST', body });

export const submitAssessmentAttempt = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/learning/assessments/${id}/attempts`, { method: 'POST', body });

export const getLearningAttempts = (filter: { assessmentId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/learning/attempts', filter));

export const getCertifications = (filter: { employeeId?: string; expiringWithinDays?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/learning/certifications', filter));

export const addCertification = (body: object = {}) =>
  apiRequest<unknown>('/hrms/learning/certifications', { method: 'POST', body });

export const updateCertification = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/learning/certifications/${id}`, { method: 'PATCH', body });

export const getCareerPaths = () =>
  apiRequest<T.HrRecord[]>('/hrms/career/paths');

export const createCareerPath = (body: object = {}) =>
  apiRequest<unknown>('/hrms/career/paths', { method: 'POST', body });

export const updateCareerPath = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/career/paths/${id}`, { method: 'PATCH', body });

export const addCareerLevel = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/career/paths/${id}/levels`, { method: 'POST', body });

export const getCareerGoals = (filter: { employeeId?: string; status?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/career/goals', filter));

export const setCareerGoal = (body: object = {}) =>
  apiRequest<unknown>('/hrms/career/goals', { method: 'POST', body });

export const updateCareerGoal = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/career/goals/${id}`, { method: 'PATCH', body });

export const getSuccessionPlans = (filter: { designationId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/career/succession', filter));

export const createSuccessionPlan = (body: object = {}) =>
  apiRequest<unknown>('/hrms/career/succession', { method: 'POST', body });

export const updateSuccessionPlan = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/career/succession/${id}`, { method: 'PATCH', body });

export const getSkillMatrix = (filter: { departmentId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/career/skills/matrix', filter));

export const getSurveys = (filter: { self?: boolean; status?: string; type?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/engagement/surveys', filter));

export const createSurvey = (body: object = {}) =>
  apiRequest<unknown>('/hrms/engagement/surveys', { method: 'POST', body });

export const updateSurveyStatus = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/engagement/surveys/${id}/status`, { method: 'PATCH', body });

export const submitSurveyResponse = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/engagement/surveys/${id}/responses`, { method: 'POST', body });

export const getSurveyResults = (id: string) =>
  apiRequest<T.HrRecord>(path`/hrms/engagement/surveys/${id}/results`);

export const getPolls = () =>
  apiRequest<T.HrRecord[]>('/hrms/engagement/polls');

export const createPoll = (body: object = {}) =>
  apiRequest<unknown>('/hrms/engagement/polls', { method: 'POST', body });

export const votePoll = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/engagement/polls/${id}/votes`, { method: 'POST', body });

export const closePoll = (id: string) =>
  apiRequest<unknown>(path`/hrms/engagement/polls/${id}/close`, { method: 'POST' });

export const getAnnouncements = () =>
  apiRequest<T.HrRecord[]>('/hrms/engagement/announcements');

export const createAnnouncement = (body: object = {}) =>
  apiRequest<unknown>('/hrms/engagement/announcements', { method: 'POST', body });

export const getRewards = (filter: { employeeId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/engagement/rewards', filter));

export const giveReward = (body: object = {}) =>
  apiRequest<unknown>('/hrms/engagement/rewards', { method: 'POST', body });

export const getWorkforcePlans = (filter: { status?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/workforce/plans', filter));

export const getWorkforcePlan = (id: string) =>
  apiRequest<T.HrRecord>(path`/hrms/workforce/plans/${id}`);

export const createWorkforcePlan = (body: object = {}) =>
  apiRequest<unknown>('/hrms/workforce/plans', { method: 'POST', body });

export const updateWorkforcePlan = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/workforce/plans/${id}`, { method: 'PATCH', body });

export const deleteWorkforcePlan = (id: string) =>
  apiRequest<unknown>(path`/hrms/workforce/plans/${id}`, { method: 'DELETE' });

export const getWorkforcePlanSummary = (id: string) =>
  apiRequest<T.HrRecord>(path`/hrms/workforce/plans/${id}/summary`);

export const createWorkforcePosition = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/workforce/plans/${id}/positions`, { method: 'POST', body });

export const updateWorkforcePosition = (id: string, body: object) =>
  apiRequest<unknown>(path`/hrms/workforce/positions/${id}`, { method: 'PATCH', body });

export const deleteWorkforcePosition = (id: string) =>
  apiRequest<unknown>(path`/hrms/workforce/positions/${id}`, { method: 'DELETE' });

export const createHeadcountBudget = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/workforce/plans/${id}/budgets`, { method: 'POST', body });

export const deleteHeadcountBudget = (id: string) =>
  apiRequest<unknown>(path`/hrms/workforce/budgets/${id}`, { method: 'DELETE' });

export const getRequisitions = (filter: { status?: string; departmentId?: string } = {}) =>
  apiRequest<T.HrRecord[]>(buildQuery('/hrms/requisitions', filter));

export const createRequisition = (body: object = {}) =>
  apiRequest<unknown>('/hrms/requisitions', { method: 'POST', body });

export const submitRequisition = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/requisitions/${id}/submit`, { method: 'POST', body });

export const approveRequisition = (id: string) =>
  apiRequest<unknown>(path`/hrms/requisitions/${id}/approve`, { method: 'POST' });

export const rejectRequisition = (id: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/requisitions/${id}/reject`, { method: 'POST', body });

export const postRequisition = (id: string) =>
  apiRequest<unknown>(path`/hrms/requisitions/${id}/post`, { method: 'POST' });

export const transitionRequisition = (id: string, action: string, body: object = {}) =>
  apiRequest<unknown>(path`/hrms/requisitions/${id}/${action}`, { method: 'POST', body });
