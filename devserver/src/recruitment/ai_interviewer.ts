/**
 * The development server's AI interviewer: starting builds the session's questions; answers come
 * from the candidate (a test-control simulator here); the observer pauses, resumes or ends it; the
 * end, or an evaluate, scores the answers. One run record per session holds the transcript and state.
 */
import type { Store } from '../core/store.ts';
import { nowIso } from '../hrms/records.ts';
import type { RecruitRecord } from './records.ts';

export type AiRunState = 'asking' | 'paused' | 'completed' | 'ended';

export interface TranscriptEntry {
  question: string;
  answer: string | null;
  sortOrder: number;
}

export const AI_ACTIONS = ['pause', 'resume', 'end'] as const;
export type AiAction = (typeof AI_ACTIONS)[number];

/** The questions of an interview for a role (or none named). */
export function interviewQuestions(jobTitle: string | null): TranscriptEntry[] {
  const role = jobTitle ? `the ${jobTitle} role` : 'this role';
  return [
    `Tell me about a project you are proud of, and what made it relevant to ${role}.`,
    'Describe a time you disagreed with a decision on your team. What did you do?',
    'What would you want to learn or improve in your first three months with us?',
  ].map((question, sortOrder) => ({ question, answer: null, sortOrder }));
}

export const currentEntry = (transcript: readonly TranscriptEntry[]) => transcript.find((e) => !e.answer);

/** The state the room reads: the run's own, `completed` once every question has an answer. */
export function stateOf(run: RecruitRecord | undefined): { state: string; currentQuestion?: { question: string } } {
  if (!run) return { state: 'not_started' };
  const transcript = run.transcript as TranscriptEntry[];
  const current = currentEntry(transcript);
  const state = run.state === 'asking' && !current ? 'completed' : String(run.state);
  return current && state !== 'ended' ? { state, currentQuestion: { question: current.question } } : { state };
}

/** Scores from the answers: longer, fuller answers score higher; the same answers always score the same. */
export function scoreAnswers(transcript: readonly TranscriptEntry[]): Record<string, unknown> {
  const answers = transcript.filter((e) => e.answer);
  const words = answers.map((e) => String(e.answer).trim().split(/\s+/).length);
  const coverage = transcript.length ? answers.length / transcript.length : 0;
  const depth = words.length ? Math.min(1, words.reduce((a, b) => a + b, 0) / words.length / 40) : 0;
  const score = (weight: number) => Math.round(40 + 60 * (coverage * 0.5 + depth * 0.5) * weight);
  const technicalScore = score(1);
  const communicationScore = score(0.95);
  const problemSolvingScore = score(0.9);
  const cultureFitScore = score(0.92);
  const overallScore = Math.round((technicalScore + communicationScore + problemSolvingScore + cultureFitScore) / 4);
  return {
    technicalScore, communicationScore, problemSolvingScore, cultureFitScore, overallScore,
    recommendation: overallScore >= 75 ? 'strong_hire' : overallScore >= 60 ? 'hire' : 'hold',
    comments: `${answers.length} of ${transcript.length} questions answered.`,
    aiMetadata: { suggestedFollowUps: ['Ask for a concrete example with numbers.'] },
  };
}

/** Writes the session's AI evaluation (one a session, replaced by a new run). */
export function saveAiEvaluation(store: Store, session: RecruitRecord, transcript: readonly TranscriptEntry[]): RecruitRecord {
  const scores = scoreAnswers(transcript);
  const existing = store.recruitRecords.list((r) => r.family === 'evaluations' && r.sessionId === session.id && r.source === 'ai')[0];
  if (existing) return store.recruitRecords.update(existing.id, { ...scores, status: 'ai_generated' })!;
  return store.recruitRecords.insert({
    organisationId: session.organisationId, family: 'evaluations', createdAt: nowIso(), sessionId: session.id, evaluatorId: null, source: 'ai', status: 'ai_generated',
    skillsFound: [], missingRequirements: [], matchScore: null, ...scores,
  });
}
