/** Recruitment records as the home widgets read them; the recruitment screens extend these. */

export interface InterviewOverview {
  openJobs?: number;
  totalCandidates?: number;
  interviewsToday?: number;
  pendingEvaluations?: number;
  candidatesByStage?: Record<string, number>;
}

export interface JobOpening {
  id: string;
  title: string;
  department?: string | null;
  status: string;
}

export interface InterviewSession {
  id: string;
  candidateName?: string | null;
  candidate?: { firstName?: string; lastName?: string } | null;
  scheduledAt?: string | null;
  status?: string;
}

export interface InterviewEvaluation {
  id: string;
  sessionId?: string;
}
