/**
 * What the AI interview room derives from the transcript and the media room: progress, the
 * question to announce, who the candidate is, the clock. Pure; the room's page wires it.
 */
import type { InterviewTranscriptEntry } from '../types';

export interface TranscriptProgress {
  /** Index of the first unanswered entry, or -1. */
  currentIndex: number;
  current: InterviewTranscriptEntry | null;
  answered: number;
  total: number;
  /** Not empty, and every entry answered. */
  complete: boolean;
}

const hasAnswer = (entry: InterviewTranscriptEntry) => typeof entry.answer === 'string' && entry.answer.length > 0;

export function transcriptProgress(transcript: readonly InterviewTranscriptEntry[]): TranscriptProgress {
  const currentIndex = transcript.findIndex((entry) => !hasAnswer(entry));
  return {
    currentIndex,
    current: currentIndex >= 0 ? transcript[currentIndex]! : null,
    answered: transcript.filter(hasAnswer).length,
    total: transcript.length,
    complete: transcript.length > 0 && currentIndex < 0,
  };
}

/** "Question <n> of <m>": m at least 1; n the current question's number, or m when none is current. */
export function progressText(progress: TranscriptProgress): string {
  const n = progress.currentIndex >= 0 ? progress.currentIndex + 1 : progress.total;
  return `Question ${n} of ${Math.max(1, progress.total)}`;
}

/** Each question's bar segment. */
export function progressSegments(progress: TranscriptProgress): Array<'answered' | 'current' | 'pending'> {
  return Array.from({ length: progress.total }, (_, i) =>
    i === progress.currentIndex ? 'current' : progress.currentIndex < 0 || i < progress.currentIndex ? 'answered' : 'pending',
  );
}

export type AiRoomEvent =
  | { kind: 'ai_interview_question'; index: number; total: number; question: string }
  | { kind: 'ai_interview_state'; state: 'complete' };

/** What the room tells the candidate's client: completion, else the current question, else nothing. */
export function roomEventFor(progress: TranscriptProgress): AiRoomEvent | null {
  if (progress.complete) return { kind: 'ai_interview_state', state: 'complete' };
  if (!progress.current) return null;
  return { kind: 'ai_interview_question', index: progress.currentIndex, total: progress.total, question: progress.current.question };
}

/** Minutes (at least two digits) and seconds: "07:05", "123:09". */
export function clockText(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${String(Math.floor(whole / 60)).padStart(2, '0')}:${String(whole % 60).padStart(2, '0')}`;
}

export interface RoomParticipant {
  id: string;
  displayName: string;
  userId?: string | null;
}

/** The candidate among the others in the media room: by the session's candidate id, else the first who is not me. */
export function candidateParticipant<P extends RoomParticipant>(participants: readonly P[], candidateId: string | null | undefined, myUserId: string | null | undefined): P | null {
  return (candidateId ? participants.find((p) => p.userId === candidateId) : undefined) ?? participants.find((p) => p.userId !== myUserId) ?? null;
}

/** The candidate's stream: their own, else the first remote stream. */
export function candidateStream<S>(remoteStreams: ReadonlyArray<{ participantId: string; stream: S }>, candidate: RoomParticipant | null): S | null {
  return (candidate ? remoteStreams.find((r) => r.participantId === candidate.id)?.stream : undefined) ?? remoteStreams[0]?.stream ?? null;
}

/**
 * Whether a `candidate_answer_done` event counts: only from the participant the room takes as the
 * candidate (by the user id the relay stamps), so another participant cannot move the interview on.
 */
export function answerDoneCounts(sender: { from: string; userId?: string | null }, candidate: RoomParticipant | null): boolean {
  if (!candidate) return false;
  return sender.from === candidate.id && (candidate.userId ?? null) === (sender.userId ?? null);
}

/** The live audio of a stream: an audio track enabled, not muted and not ended. */
export function audioIsLive(stream: { getAudioTracks(): ReadonlyArray<{ enabled: boolean; muted: boolean; readyState: string }> } | null): boolean {
  return Boolean(stream?.getAudioTracks().some((t) => t.enabled && !t.muted && t.readyState !== 'ended'));
}

/** The evaluation the room shows: the first the AI made, else the first, else none. */
export function shownEvaluation<E extends { source?: string | null }>(evaluations: readonly E[] | null | undefined): E | null {
  const list = evaluations ?? [];
  return list.find((e) => e.source === 'ai') ?? list[0] ?? null;
}

/** A state name for the chip: underscores shown as spaces. */
export const spacedState = (state: string | null | undefined): string => (state ?? '').replace(/_/g, ' ');

/** "<rounded> / 100", a missing score counting 0. */
export const outOf100 = (score: number | null | undefined): string => `${Math.round(score ?? 0)} / 100`;

/** The session's line on the start screen: "<job> · Scheduled <date> <time> · <n> min". */
export function sessionLine(session: { jobOpening?: { title: string } | null; scheduledAt?: string | null; durationMin?: number | null }, locale?: string): string {
  const when = session.scheduledAt ? new Date(session.scheduledAt) : null;
  const scheduled =
    when && !Number.isNaN(when.getTime())
      ? `Scheduled ${new Intl.DateTimeFormat(locale, { dateStyle: 'medium' }).format(when)} ${new Intl.DateTimeFormat(locale, { timeStyle: 'short' }).format(when)}`
      : 'Unscheduled';
  return `${session.jobOpening?.title ? `${session.jobOpening.title} · ` : ''}${scheduled} · ${session.durationMin ?? 0} min`;
}

/** A review form field: empty is no value, else a whole number clamped to 0..100. */
export function reviewScore(text: string): number | null {
  const trimmed = text.trim();
  if (!trimmed) return null;
  const n = Number(trimmed);
  return Number.isFinite(n) ? Math.min(100, Math.max(0, n)) : null;
}
