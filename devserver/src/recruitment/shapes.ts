/** What the client receives of each recruitment record: the record with the related records it shows joined in. */
import type { Store } from '../core/store.ts';
import { publicOf, type RecruitRecord } from './records.ts';

const byCreated = (a: RecruitRecord, b: RecruitRecord) => String(a.createdAt).localeCompare(String(b.createdAt));

export function jobSummary(store: Store, jobId: unknown): Record<string, unknown> | null {
  const job = typeof jobId === 'string' ? store.recruitRecords.get(jobId) : undefined;
  return job && job.family === 'jobs' ? publicOf(job) : null;
}

export function latestDecision(store: Store, applicationId: string): RecruitRecord | undefined {
  return store.recruitRecords.list((r) => r.family === 'decisions' && r.applicationId === applicationId).sort(byCreated).at(-1);
}

export function applicationShape(store: Store, application: RecruitRecord): Record<string, unknown> {
  const { screeningResult, ...rest } = publicOf(application);
  const decision = latestDecision(store, application.id);
  return {
    ...rest,
    jobOpening: jobSummary(store, application.jobOpeningId),
    ...(screeningResult ? { screeningResult } : {}),
    ...(decision ? { hiringDecision: publicOf(decision) } : {}),
  };
}

export function candidateShape(store: Store, candidate: RecruitRecord): Record<string, unknown> {
  const applications = store.recruitRecords.list((r) => r.family === 'applications' && r.candidateId === candidate.id).sort(byCreated);
  return { ...publicOf(candidate), applications: applications.map((a) => applicationShape(store, a)) };
}

const candidateBrief = (store: Store, id: unknown) => {
  const candidate = typeof id === 'string' ? store.recruitRecords.get(id) : undefined;
  return candidate ? { name: candidate.name, email: candidate.email } : null;
};

export function sessionShape(store: Store, session: RecruitRecord): Record<string, unknown> {
  const job = jobSummary(store, session.jobOpeningId);
  return { ...publicOf(session), candidate: candidateBrief(store, session.candidateId), ...(job ? { jobOpening: { id: job.id, title: job.title } } : {}) };
}

function applicationBrief(store: Store, applicationId: unknown) {
  const application = typeof applicationId === 'string' ? store.recruitRecords.get(applicationId) : undefined;
  if (!application) return null;
  const job = jobSummary(store, application.jobOpeningId);
  return { candidate: candidateBrief(store, application.candidateId), jobOpening: job ? { title: job.title } : null };
}

export const decisionShape = (store: Store, decision: RecruitRecord) => ({ ...publicOf(decision), application: applicationBrief(store, decision.applicationId) });

export const offerShape = (store: Store, offer: RecruitRecord) => {
  const brief = applicationBrief(store, offer.applicationId);
  return { ...publicOf(offer), application: { candidate: brief?.candidate ?? null } };
};

export function evaluationShape(store: Store, evaluation: RecruitRecord): Record<string, unknown> {
  const session = typeof evaluation.sessionId === 'string' ? store.recruitRecords.get(evaluation.sessionId) : undefined;
  const job = session ? jobSummary(store, session.jobOpeningId) : null;
  return {
    ...publicOf(evaluation),
    session: session ? { candidate: candidateBrief(store, session.candidateId), jobOpening: job ? { title: job.title } : null } : null,
  };
}
