/** Recruitment records as the server sends them. */

export type JobStatus = 'draft' | 'open' | 'on_hold' | 'closed';
export type SalaryPeriod = 'annual' | 'monthly';
export type JobPriority = 'low' | 'medium' | 'high' | 'urgent';

export interface JobOpening {
  id: string;
  title: string;
  slug?: string | null;
  status: JobStatus | string;
  departmentId?: string | null;
  departmentName?: string | null;
  location?: string | null;
  workplaceType?: string | null;
  employmentType?: string | null;
  description?: string | null;
  requirements?: string | null;
  entryLevel?: boolean;
  minExperienceYears?: number | null;
  maxExperienceYears?: number | null;
  salaryMin?: number | null;
  salaryMax?: number | null;
  salaryCurrency?: string | null;
  salaryPeriod?: SalaryPeriod | string | null;
  hideSalary?: boolean;
  requiredSkills?: string[];
  preferredSkills?: string[];
  qualifications?: string[];
  certifications?: string[];
  benefits?: string[];
  vacancies?: number | null;
  priority?: JobPriority | string | null;
  closingDate?: string | null;
  hiringManagerId?: string | null;
  recruiterId?: string | null;
  createdAt?: string;
}

export type CandidateStatus = 'applied' | 'screening' | 'shortlisted' | 'interview' | 'evaluation' | 'offer' | 'hired' | 'rejected' | 'archived' | 'withdrawn';
export type ApplicationStage = 'applied' | 'screening' | 'shortlisted' | 'interview' | 'evaluation' | 'offer' | 'hired' | 'rejected';

/** A skill as screening names it: a text, or an object carrying it as `name`, `skill` or `label`. */
export type SkillItem = string | { name?: string; skill?: string; label?: string };

export interface ScreeningResult {
  status: 'ai_generated' | string;
  matchScore?: number | null;
  skillsFound?: SkillItem[];
  missingRequirements?: string[];
  summary?: string | null;
  confidence?: 'low' | 'medium' | 'high' | string | null;
}

export type Decision = 'offer' | 'hire' | 'reject' | 'hold';

export interface HiringDecision {
  id: string;
  applicationId: string;
  decision: Decision | string;
  rationale?: string | null;
  createdAt?: string;
  application?: { candidate?: { name?: string } | null; jobOpening?: { title?: string } | null } | null;
}

export interface Application {
  id: string;
  candidateId: string;
  jobOpeningId: string;
  jobOpening?: Pick<JobOpening, 'id' | 'title'> & Partial<JobOpening> | null;
  createdAt?: string;
  stage: ApplicationStage | string;
  screeningResult?: ScreeningResult | null;
  hiringDecision?: HiringDecision | null;
}

export interface Candidate {
  id: string;
  name: string;
  email: string;
  phone?: string | null;
  location?: string | null;
  source?: string | null;
  createdAt?: string;
  status: CandidateStatus | string;
  resumeFileId?: string | null;
  resumeFileName?: string | null;
  resumeText?: string | null;
  applications?: Application[];
}

export type OfferStatus = 'draft' | 'sent' | 'accepted' | 'declined' | 'withdrawn';

export interface Offer {
  id: string;
  applicationId: string;
  application?: { candidate?: { name?: string } | null } | null;
  title?: string | null;
  compensation?: { amount?: number; currency?: string; period?: string } | null;
  joiningDate?: string | null;
  expiresAt?: string | null;
  content?: string | null;
  status: OfferStatus | string;
}

export type SessionStatus = 'scheduled' | 'in_progress' | 'completed' | 'cancelled';
export type SessionResult = 'pass' | 'fail' | 'no_show' | 'cancelled';

export interface InterviewSession {
  id: string;
  candidateId: string;
  candidate?: { name?: string | null; email?: string | null } | null;
  jobOpeningId?: string | null;
  jobOpening?: { id: string; title: string } | null;
  createdAt?: string;
  interviewType?: string | null;
  scheduledAt?: string | null;
  durationMin?: number | null;
  status: SessionStatus | string;
  result?: SessionResult | string | null;
  resultNotes?: string | null;
  participants?: Array<{ userId: string }>;
}

export interface InterviewTemplate {
  id: string;
  name: string;
  description?: string | null;
  config: { difficulty?: 'easy' | 'medium' | 'hard' | string; duration?: number; categories?: string[] };
  questions: Array<{ question: string; category?: string; sortOrder: number }>;
}

export interface InterviewEvaluation {
  id: string;
  sessionId: string;
  session?: { candidate?: { name?: string } | null; jobOpening?: { title?: string } | null } | null;
  evaluatorId?: string | null;
  source?: string | null;
  status?: string | null;
  technicalScore?: number | null;
  communicationScore?: number | null;
  problemSolvingScore?: number | null;
  cultureFitScore?: number | null;
  overallScore?: number | null;
  recommendation?: string | null;
  comments?: string | null;
  skillsFound?: SkillItem[];
  missingRequirements?: string[];
  matchScore?: number | null;
  aiMetadata?: { suggestedFollowUps?: string[] } | null;
  createdAt?: string;
}

export interface InterviewOverview {
  openJobs?: number;
  totalCandidates?: number;
  interviewsToday?: number;
  pendingEvaluations?: number;
  upcomingInterviews?: number;
  candidatesByStage?: Record<string, number>;
}

export interface InterviewTranscriptEntry {
  question: string;
  answer?: string | null;
  sortOrder: number;
}

export interface AiInterviewState {
  state: string;
  currentQuestion?: { question: string } | null;
}

export interface IntegritySummary {
  totalEvents?: number;
  faceMissingEvents?: number;
  multipleFaceEvents?: number;
  gazeDeviationEvents?: number;
  extendedOffscreenEvents?: number;
  deviceEvents?: number;
  personEvents?: number;
  reviewRecommended?: boolean;
  /** `unavailable` when monitoring could not run during the interview. */
  monitoringStatus?: string;
}

export type IntegritySeverity = 'low' | 'medium' | 'high';

export interface IntegrityEvent {
  id: string;
  type: string;
  severity: IntegritySeverity | string;
  /** Milliseconds since monitoring started. */
  offsetMs: number;
  durationMs?: number | null;
  confidence?: number;
  metadata?: { direction?: string; faceCount?: number } | null;
}

export interface InterviewIntegrity {
  summary: IntegritySummary | null;
  events: IntegrityEvent[];
}

export interface MediaRoomTicket {
  roomId: string;
  userId: string;
  token: string;
}

export type JobContentAction = 'description' | 'responsibilities' | 'requirements' | 'skills' | 'interview_questions';

export interface JobContentRequest {
  action: JobContentAction;
  job: Record<string, unknown>;
  existing?: string;
}

export interface CandidateBody {
  name: string;
  email: string;
  phone?: string;
  location?: string;
  source?: string;
  jobOpeningId?: string;
}

export interface OfferBody {
  applicationId: string;
  title: string;
  joiningDate?: string;
  expiresAt?: string;
  compensation: { amount: number; currency: string; period: 'annual' };
  content?: string;
}

export interface SessionBody {
  candidateId: string;
  interviewType: string;
  durationMin: number;
  jobOpeningId?: string;
  scheduledAt?: string;
}

export interface TemplateBody {
  name: string;
  description?: string;
  config: { difficulty: string; duration: number; categories: string[] };
  questions: Array<{ question: string; category?: string; sortOrder: number }>;
}

export interface EvaluationReviewBody {
  technicalScore: number | null;
  communicationScore: number | null;
  problemSolvingScore: number | null;
  cultureFitScore: number | null;
  overallScore: number | null;
  recommendation: string;
  comments: string;
}
