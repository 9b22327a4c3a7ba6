/** The AI screening dialog and the hiring decision dialog of the talent pool. */
import { useEffect, useState } from 'react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Skeleton } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { usePermissions } from '../../app/permissions';
import { skillText } from '../lib/labels';
import { useMakeHiringDecision, useReviewApplicationScreening, useRunApplicationScreening } from '../queries';
import type { ScreeningResult } from '../types';
import { Field, selectClass, textareaClass } from './form_parts';

export const SCREENING_TEXT = {
  title: 'AI screening', subtitle: 'AI-generated match analysis for this application.', aiBadge: 'AI-generated — requires human review', reviewed: 'Reviewed',
  match: 'Match score', skills: 'Skills found', noSkills: 'None identified', missing: 'Missing requirements', none: 'None', summary: 'Summary', confidence: 'Confidence',
  markReviewed: 'Mark reviewed', failed: 'Screening failed', failedText: 'Could not run AI screening.', retry: 'Retry',
  decisionTitle: (name: string) => `Hiring decision — ${name}`, decisionText: 'Record the final hiring decision for this application.', decision: 'Decision',
  rationale: 'Rationale', rationalePlaceholder: 'Reasoning for this decision...', record: 'Record decision', saved: 'Saved',
};
const T = SCREENING_TEXT;
const CONFIDENCE: Record<string, number> = { low: 33, medium: 66, high: 100 };
const Bar = ({ value }: { value: number }) => (
  <div className="h-2 w-full rounded bg-surface"><div className="h-2 rounded bg-primary" style={{ width: `${Math.min(100, Math.max(0, value))}%` }} /></div>
);

export function ScreeningDialog({ applicationId, open, onOpenChange }: { applicationId: string; open: boolean; onOpenChange: (open: boolean) => void }) {
  const run = useRunApplicationScreening();
  const review = useReviewApplicationScreening();
  const can = usePermissions().can;
  const [result, setResult] = useState<ScreeningResult | null>(null);
  const start = () => {
    setResult(null);
    run.mutate({ applicationId }, { onSuccess: setResult });
  };
  useEffect(() => {
    if (open) start();
    // A click opens the dialog and runs the screening once.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open, applicationId]);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{T.title}</DialogTitle>
          <DialogDescription>{T.subtitle}</DialogDescription>
        </DialogHeader>
        {run.isError ? (
          <div role="alert" className="flex flex-col gap-2">
            <p className="font-medium">{T.failed}</p>
            <p className="text-sm text-text-secondary">{humanizeError(run.error, T.failedText)}</p>
            <Button variant="secondary" className="self-start" onClick={start}>{T.retry}</Button>
          </div>
        ) : !result ? (
          <div className="flex flex-col gap-2"><Skeleton className="h-4 w-2/3" /><Skeleton className="h-4 w-1/2" /><Skeleton className="h-4 w-3/4" /></div>
        ) : (
          <div className="flex flex-col gap-3 text-sm">
            <Badge variant={result.status === 'ai_generated' ? 'warning' : 'success'} className="self-start">{result.status === 'ai_generated' ? T.aiBadge : T.reviewed}</Badge>
            <div>
              <p className="font-medium">{T.match}: {typeof result.matchScore === 'number' ? `${Math.round(result.matchScore)}%` : '—'}</p>
              <Bar value={result.matchScore ?? 0} />
            </div>
            <div>
              <p className="font-medium">{T.skills}</p>
              <div className="flex flex-wrap gap-1">{(result.skillsFound ?? []).map(skillText).filter(Boolean).map((s) => <Badge key={s} variant="secondary">{s}</Badge>)}</div>
              {!(result.skillsFound ?? []).length ? <p className="text-text-secondary">{T.noSkills}</p> : null}
            </div>
            <div>
              <p className="font-medium">{T.missing}</p>
              <div className="flex flex-wrap gap-1">{(result.missingRequirements ?? []).map((s) => <Badge key={s} variant="error">{s}</Badge>)}</div>
              {!(result.missingRequirements ?? []).length ? <p className="text-text-secondary">{T.none}</p> : null}
            </div>
            <div><p className="font-medium">{T.summary}</p><p>{result.summary}</p></div>
            <div><p className="font-medium">{T.confidence}: {result.confidence}</p><Bar value={CONFIDENCE[result.confidence ?? ''] ?? 0} /></div>
            {can('interview.interview.approve') && result.status === 'ai_generated' ? (
              <Button className="self-start" disabled={review.isPending} onClick={() => review.mutate(applicationId, { onSuccess: setResult })}>{T.markReviewed}</Button>
            ) : null}
          </div>
        )}
      </DialogContent>
    </Dialog>
  );
}

export function DecisionDialog({ applicationId, candidateName, open, onOpenChange }: { applicationId: string; candidateName: string; open: boolean; onOpenChange: (open: boolean) => void }) {
  const [decision, setDecision] = useState('');
  const [rationale, setRationale] = useState('');
  const [saved, setSaved] = useState(false);
  const make = useMakeHiringDecision();
  const submit = () =>
    make.mutate({ applicationId, decision, rationale }, {
      onSuccess: () => {
        setSaved(true);
        setTimeout(() => { setSaved(false); setDecision(''); setRationale(''); onOpenChange(false); }, 600);
      },
    });
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{T.decisionTitle(candidateName)}</DialogTitle>
          <DialogDescription>{T.decisionText}</DialogDescription>
        </DialogHeader>
        <form className="flex flex-col gap-3" onSubmit={(e) => { e.preventDefault(); submit(); }}>
          <Field label={T.decision} required>
            {(id) => (
              <select id={id} className={selectClass} value={decision} onChange={(e) => setDecision(e.target.value)}>
                <option value="" />
                <option value="offer">Offer</option>
                <option value="hire">Hire</option>
                <option value="reject">Reject</option>
                <option value="hold">Hold</option>
              </select>
            )}
          </Field>
          <Field label={T.rationale}>{(id) => <textarea id={id} className={textareaClass} placeholder={T.rationalePlaceholder} value={rationale} onChange={(e) => setRationale(e.target.value)} />}</Field>
          {make.isError ? <p role="alert" className="text-sm text-error">{humanizeError(make.error)}</p> : null}
          <div className="flex items-center justify-end gap-2">
            {saved ? <span className="text-sm text-success" role="status">{T.saved}</span> : null}
            <Button type="submit" disabled={!decision || make.isPending}>{T.record}</Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
