/** The AI interview room's tab bodies: the conversation, the evaluation with its human review, skills and the summary. */
import { useState, type FormEvent } from 'react';
import { Badge, Button, Card, Input, cn } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { outOf100, reviewScore, spacedState } from '../lib/ai_room';
import { skillText } from '../lib/labels';
import { useReviewEvaluation } from '../queries';
import type { InterviewEvaluation, InterviewTranscriptEntry, ScreeningResult } from '../types';

export const ROOM_TABS = ['Conversation', 'Evaluation', 'Skills Assessment', 'Integrity', 'Summary'] as const;
export type RoomTab = (typeof ROOM_TABS)[number];

export const TABS_TEXT = {
  persona: 'Tivra',
  liveTranscription: 'Live transcription',
  conversationEmpty: 'The conversation will appear here.',
  runEvaluation: 'Run the AI evaluation on the captured answers.',
  evaluationLater: 'Evaluation becomes available once answers are captured.',
  generate: 'Generate AI evaluation',
  pendingRecommendation: 'Pending recommendation.',
  review: 'Human review / override',
  recommendationPlaceholder: 'e.g. Strong hire, No hire, Hold',
  commentsPlaceholder: 'Add notes or overrides...',
  submitReview: 'Submit review',
  saved: 'Saved',
  reviewFailed: 'Could not save the review.',
  skillsFound: 'Skills detected in screening',
  missing: 'Missing requirements',
  resumeMatch: 'Resume match',
  noScreening: "Run resume screening on the candidate's application to see skills here.",
  summaryTitle: 'AI Interview Summary',
  summaryLater: 'The summary appears after the AI evaluation runs.',
  recommendation: 'Recommendation',
  followUps: 'Suggested follow-ups',
};
const T = TABS_TEXT;

export interface NoteLine {
  time: string;
  text: string;
  speaker?: string;
}

export function ConversationTab({ transcript, notes, partial }: { transcript: readonly InterviewTranscriptEntry[]; notes: readonly NoteLine[]; partial: string }) {
  const lines = notes.filter((n) => n.speaker);
  if (transcript.length === 0 && lines.length === 0 && !partial) return <p className="text-sm text-text-secondary">{T.conversationEmpty}</p>;
  return (
    <div className="flex flex-col gap-3">
      {transcript.map((entry, i) => (
        <div key={`${entry.sortOrder}-${i}`} className="rounded-md border border-border p-3" data-entry={i}>
          <div className="flex items-center gap-2 text-sm">
            <Badge variant="secondary">{T.persona}</Badge>
            <span className="font-medium">{`Q${i + 1}`}</span>
            <span>{entry.question}</span>
          </div>
          {entry.answer ? <p className="mt-2 text-sm text-text-secondary">{entry.answer}</p> : null}
        </div>
      ))}
      {lines.length > 0 || partial ? (
        <div>
          <h3 className="text-sm font-semibold">{T.liveTranscription}</h3>
          {lines.map((n, i) => (
            <p key={i} className="text-sm">{`[${n.time}] ${n.speaker}: ${n.text}`}</p>
          ))}
          {partial ? <p className="text-sm text-text-secondary">{`${partial}…`}</p> : null}
        </div>
      ) : null}
    </div>
  );
}

const CARDS: Array<{ title: string; score: (e: InterviewEvaluation) => number | null | undefined; note: (e: InterviewEvaluation) => string }> = [
  { title: 'Technical Knowledge', score: (e) => e.technicalScore, note: () => 'Technical depth and correctness inferred from the transcript.' },
  { title: 'Communication', score: (e) => e.communicationScore, note: () => "Clarity and structure of the candidate's responses." },
  { title: 'Problem Solving', score: (e) => e.problemSolvingScore, note: () => 'Structured thinking and ownership.' },
  { title: 'Overall Fit', score: (e) => e.overallScore, note: (e) => (e.recommendation ? spacedState(e.recommendation) : T.pendingRecommendation) },
];

export interface EvaluationTabProps {
  evaluation: InterviewEvaluation | null;
  hasAnswers: boolean;
  canEvaluate: boolean;
  canReview: boolean;
  evaluating: boolean;
  evaluateError: string | null;
  onEvaluate: () => void;
}

export function EvaluationTab({ evaluation, hasAnswers, canEvaluate, canReview, evaluating, evaluateError, onEvaluate }: EvaluationTabProps) {
  return (
    <div className="flex flex-col gap-3">
      {evaluation ? (
        <div className="grid grid-cols-2 gap-3">
          {CARDS.map((card) => (
            <Card key={card.title} className="p-3">
              <p className="text-sm font-semibold">{card.title}</p>
              <p className="text-lg">{outOf100(card.score(evaluation))}</p>
              <p className="text-xs text-text-secondary">{card.note(evaluation)}</p>
            </Card>
          ))}
        </div>
      ) : (
        <p className="text-sm text-text-secondary">{hasAnswers ? T.runEvaluation : T.evaluationLater}</p>
      )}
      {hasAnswers && canEvaluate ? (
        <div>
          <Button size="sm" onClick={onEvaluate} disabled={evaluating}>{T.generate}</Button>
        </div>
      ) : null}
      {evaluateError ? <p className="text-sm text-red-600" role="alert">{evaluateError}</p> : null}
      {evaluation && canReview ? <ReviewForm key={evaluation.id} evaluation={evaluation} /> : null}
    </div>
  );
}

const SCORE_FIELDS = [
  ['technicalScore', 'Technical'],
  ['communicationScore', 'Communication'],
  ['problemSolvingScore', 'Problem solving'],
  ['cultureFitScore', 'Culture fit'],
  ['overallScore', 'Overall score'],
] as const;
type ScoreField = (typeof SCORE_FIELDS)[number][0];

function ReviewForm({ evaluation }: { evaluation: InterviewEvaluation }) {
  const review = useReviewEvaluation();
  const [scores, setScores] = useState<Record<ScoreField, string>>(
    () => Object.fromEntries(SCORE_FIELDS.map(([key]) => [key, evaluation[key] == null ? '' : String(evaluation[key])])) as Record<ScoreField, string>,
  );
  const [recommendation, setRecommendation] = useState(evaluation.recommendation ?? '');
  const [comments, setComments] = useState(evaluation.comments ?? '');
  const [saved, setSaved] = useState(false);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setSaved(false);
    const body = {
      technicalScore: reviewScore(scores.technicalScore),
      communicationScore: reviewScore(scores.communicationScore),
      problemSolvingScore: reviewScore(scores.problemSolvingScore),
      cultureFitScore: reviewScore(scores.cultureFitScore),
      overallScore: reviewScore(scores.overallScore),
      recommendation,
      comments,
    };
    review.mutate({ evaluationId: evaluation.id, body }, { onSuccess: () => setSaved(true) });
  };

  return (
    <form onSubmit={submit} className="flex flex-col gap-2 rounded-md border border-border p-3" aria-label={T.review}>
      <h3 className="text-sm font-semibold">{T.review}</h3>
      <div className="grid grid-cols-5 gap-2">
        {SCORE_FIELDS.map(([key, label]) => (
          <label key={key} className="flex flex-col text-xs">
            {label}
            <Input type="number" min={0} max={100} value={scores[key]} onChange={(e) => setScores((s) => ({ ...s, [key]: e.target.value }))} />
          </label>
        ))}
      </div>
      <label className="flex flex-col text-xs">
        Recommendation
        <Input value={recommendation} placeholder={T.recommendationPlaceholder} onChange={(e) => setRecommendation(e.target.value)} />
      </label>
      <label className="flex flex-col text-xs">
        Comments
        <textarea className="rounded-md border border-border p-2 text-sm" value={comments} placeholder={T.commentsPlaceholder} onChange={(e) => setComments(e.target.value)} />
      </label>
      <div className="flex items-center gap-2">
        <Button type="submit" size="sm" disabled={review.isPending}>{T.submitReview}</Button>
        {saved ? <span className="text-sm text-green-700">{T.saved}</span> : null}
        {review.isError ? <span className="text-sm text-red-600" role="alert">{humanizeError(review.error, T.reviewFailed)}</span> : null}
      </div>
    </form>
  );
}

export function SkillsTab({ screening }: { screening: ScreeningResult | null | undefined }) {
  if (!screening) return <p className="text-sm text-text-secondary">{T.noScreening}</p>;
  const skills = (screening.skillsFound ?? []).map(skillText).filter(Boolean);
  const match = Math.round(screening.matchScore ?? 0);
  return (
    <div className="flex flex-col gap-3">
      <div>
        <h3 className="text-sm font-semibold">{T.skillsFound}</h3>
        <div className="flex flex-wrap gap-1">{skills.map((s) => <Badge key={s} variant="secondary">{s}</Badge>)}</div>
      </div>
      <div>
        <h3 className="text-sm font-semibold">{T.missing}</h3>
        <ul className="list-disc pl-5 text-sm">{(screening.missingRequirements ?? []).map((m) => <li key={m}>{m}</li>)}</ul>
      </div>
      <div>
        <h3 className="text-sm font-semibold">{T.resumeMatch}</h3>
        <p className="text-sm">{`${match}%`}</p>
        <div className="h-2 rounded bg-surface-secondary"><div className="h-2 rounded bg-primary" style={{ width: `${Math.min(100, Math.max(0, match))}%` }} /></div>
      </div>
    </div>
  );
}

export function SummaryTab({ evaluation }: { evaluation: InterviewEvaluation | null }) {
  const followUps = evaluation?.aiMetadata?.suggestedFollowUps ?? [];
  return (
    <div className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold">{T.summaryTitle}</h3>
      <p className={cn('text-sm', !evaluation?.comments && 'text-text-secondary')}>{evaluation?.comments || T.summaryLater}</p>
      {evaluation?.recommendation ? <p className="text-sm">{`${T.recommendation}: ${spacedState(evaluation.recommendation)}`}</p> : null}
      <h3 className="text-sm font-semibold">{T.followUps}</h3>
      <ul className="list-disc pl-5 text-sm">{followUps.map((f) => <li key={f}>{f}</li>)}</ul>
    </div>
  );
}
