/** Recruitment query hooks and writes. Reads run only while an organisation is active; writes invalidate key prefixes. */
import { useMutation, useQuery, useQueryClient, type QueryKey } from '@tanstack/react-query';
import { useActiveOrganisation } from '../app/query';
import { deleteFile, uploadFile } from '../app/files';
import * as api from './api';
import { interviewFamilies as K, interviewKeys } from './keys';
import type { CandidateBody, EvaluationReviewBody, InterviewIntegrity, OfferBody, SessionBody, TemplateBody } from './types';

/** The organisation key and whether recruitment reads may run (an organisation is active). */
export function useRecruitmentOrg(): { org: string; active: boolean } {
  const { id } = useActiveOrganisation();
  return { org: id ?? 'none', active: id !== null };
}

/** Whether recruitment reads may run: only while an organisation is active. */
export const hasActiveOrganisationRecruitment = (organisationId: string | null | undefined): boolean => Boolean(organisationId);

/** `wanted` false keeps it from asking, for members without recruitment rights. */
export function useInterviewOverview(wanted = true) {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: interviewKeys.overview(org), queryFn: api.getInterviewOverview, enabled: active && wanted, staleTime: 60_000, retry: 1 });
}

export function useJobOpenings(status?: string) {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: interviewKeys.jobs(org, status), queryFn: () => api.getJobOpenings(status), enabled: active, staleTime: 60_000 });
}

export function useCandidates(status?: string) {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: interviewKeys.candidates(org, status), queryFn: () => api.getCandidates(status), enabled: active, staleTime: 60_000 });
}

export function useOffers(enabled = true) {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: interviewKeys.offers(org), queryFn: api.getOffers, enabled: active && enabled });
}

export function useHiringDecisions(enabled = true) {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: interviewKeys.decisions(org), queryFn: api.getHiringDecisions, enabled: active && enabled, staleTime: 30_000 });
}

export function useInterviewSessions(upcoming = false) {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: interviewKeys.sessions(org, upcoming), queryFn: () => api.getInterviewSessions(upcoming), enabled: active, staleTime: 30_000 });
}

export function usePendingEvaluations() {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: interviewKeys.pendingEvaluations(org), queryFn: api.getPendingEvaluations, enabled: active, staleTime: 30_000 });
}

export function useInterviewTemplates() {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: interviewKeys.templates(org), queryFn: api.getInterviewTemplates, enabled: active, staleTime: 60_000 });
}

/** A read of one record: off without an id (it then yields `empty`). */
function useRecordQuery<T>(key: QueryKey, id: string | null | undefined, fn: (id: string) => Promise<T>, empty: T, staleTime: number, refetchInterval?: number | false) {
  const { active } = useRecruitmentOrg();
  const query = useQuery({ queryKey: key, queryFn: () => fn(id!), enabled: active && Boolean(id), staleTime, refetchInterval });
  return id ? query : { ...query, data: empty };
}

export const useApplicationScreening = (applicationId?: string | null) =>
  useRecordQuery(interviewKeys.screening(applicationId), applicationId, api.getApplicationScreening, null, 30_000);
export const useAiTranscript = (sessionId?: string | null) => useRecordQuery(interviewKeys.transcript(sessionId), sessionId, api.getAiTranscript, [], 30_000);
export const useSessionEvaluations = (sessionId?: string | null) =>
  useRecordQuery(interviewKeys.sessionEvaluations(sessionId), sessionId, api.getSessionEvaluations, [], 30_000);
const NO_INTEGRITY: InterviewIntegrity = { summary: null, events: [] };
export const useInterviewIntegrity = (sessionId?: string | null, options: { pollWhileLive?: boolean } = {}) =>
  useRecordQuery(interviewKeys.integrity(sessionId), sessionId, api.getInterviewIntegrity, NO_INTEGRITY, 15_000, options.pollWhileLive ? 15_000 : false);

/** A write: runs the call, then invalidates by prefix every key named for its arguments. */
function useRecruitMutation<V, R>(call: (vars: V) => Promise<R>, keys: (vars: V) => QueryKey[]) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: call,
    onSuccess: async (_answer, vars) => {
      await Promise.all(keys(vars).map((queryKey) => client.invalidateQueries({ queryKey })));
    },
  });
}

type IdBody<B = Record<string, unknown>> = { id: string; body: B };

export const useCreateJobOpening = () => useRecruitMutation((body: Record<string, unknown>) => api.createJobOpening(body), () => [K.jobs, K.overview]);
export const useUpdateJobOpening = () => useRecruitMutation(({ id, body }: IdBody) => api.updateJobOpening(id, body), () => [K.jobs, K.overview]);
export const useCreateCandidate = () => useRecruitMutation((body: CandidateBody) => api.createCandidate(body), () => [K.candidates, K.overview]);
export const useUpdateCandidate = () => useRecruitMutation(({ id, body }: IdBody) => api.updateCandidate(id, body), () => [K.candidates, K.overview]);

/** Uploads the file, then points the candidate at it (its original name, else the local name). */
export const useAttachCandidateResume = () =>
  useRecruitMutation(
    async ({ candidateId, file }: { candidateId: string; file: File }) => {
      const stored = await uploadFile(file);
      return api.updateCandidate(candidateId, { resumeFileId: stored.id, resumeFileName: stored.originalName || file.name });
    },
    () => [K.candidates, K.overview],
  );

/** Clears the candidate's résumé first, then deletes the file (a failed deletion leaves no reference behind). */
export const useRemoveCandidateResume = () =>
  useRecruitMutation(
    async ({ candidateId, fileId }: { candidateId: string; fileId: string }) => {
      const candidate = await api.updateCandidate(candidateId, { resumeFileId: null, resumeFileName: null });
      await deleteFile(fileId).catch(() => undefined);
      return candidate;
    },
    () => [K.candidates, K.files],
  );

export const useUpsertOffer = () => useRecruitMutation((body: OfferBody) => api.upsertOffer(body), () => [K.offers]);
export const useUpdateOfferStatus = () => useRecruitMutation(({ id, status }: { id: string; status: string }) => api.updateOfferStatus(id, status), () => [K.offers, K.overview]);
export const useCreateInterviewSession = () => useRecruitMutation((body: SessionBody) => api.createInterviewSession(body), () => [K.sessions, K.overview]);
export const useUpdateInterviewSession = () =>
  useRecruitMutation(({ id, body }: IdBody) => api.updateInterviewSession(id, body), ({ id }) => [K.sessions, ['interview', 'sessions', id], K.overview]);
export const useRunApplicationScreening = () =>
  useRecruitMutation(
    ({ applicationId, resumeText }: { applicationId: string; resumeText?: string }) => api.runApplicationScreening(applicationId, resumeText ? { resumeText } : {}),
    ({ applicationId }) => [interviewKeys.screening(applicationId), K.candidates, K.overview],
  );
export const useReviewApplicationScreening = () =>
  useRecruitMutation((applicationId: string) => api.reviewApplicationScreening(applicationId), (applicationId) => [interviewKeys.screening(applicationId)]);
export const useEvaluateAiInterview = () =>
  useRecruitMutation(
    (sessionId: string) => api.evaluateAiInterview(sessionId),
    (sessionId) => [interviewKeys.transcript(sessionId), interviewKeys.sessionEvaluations(sessionId), K.evaluations, K.overview],
  );
export const useReviewEvaluation = () =>
  useRecruitMutation(({ evaluationId, body }: { evaluationId: string; body: EvaluationReviewBody }) => api.reviewEvaluation(evaluationId, body), () => [K.evaluations, K.sessions, K.overview]);
export const useDeleteInterviewIntegrity = () => useRecruitMutation((sessionId: string) => api.deleteInterviewIntegrity(sessionId), (sessionId) => [interviewKeys.integrity(sessionId)]);
export const useMakeHiringDecision = () =>
  useRecruitMutation(
    ({ applicationId, decision, rationale }: { applicationId: string; decision: string; rationale: string }) => api.makeHiringDecision(applicationId, { decision, rationale }),
    () => [K.candidates, K.decisions, K.overview],
  );
export const useCreateInterviewTemplate = () => useRecruitMutation((body: TemplateBody) => api.createInterviewTemplate(body), () => [K.templates]);
export const useUpdateInterviewTemplate = () => useRecruitMutation(({ id, body }: IdBody<TemplateBody>) => api.updateInterviewTemplate(id, body), () => [K.templates]);
export const useDeleteInterviewTemplate = () => useRecruitMutation((id: string) => api.deleteInterviewTemplate(id), () => [K.templates]);

/** HR departments and locations for the job editor; quiet when the member may not read them (the lists are then empty). */
export function useHrDepartmentChoices() {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: ['interview', 'hr-departments', org], queryFn: api.getHrDepartments, enabled: active, staleTime: 60_000, retry: 0, meta: { suppressErrorToast: true } });
}
export function useHrLocationChoices() {
  const { org, active } = useRecruitmentOrg();
  return useQuery({ queryKey: ['interview', 'hr-locations', org], queryFn: api.getHrLocations, enabled: active, staleTime: 60_000, retry: 0, meta: { suppressErrorToast: true } });
}
