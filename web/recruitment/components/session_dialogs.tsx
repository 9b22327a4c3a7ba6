/** Scheduling an interview and recording its result. */
import { useState, type ReactNode } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { localToIso, RESULT_CHOICES } from '../lib/sessions';
import { useCreateInterviewSession, useUpdateInterviewSession } from '../queries';
import type { Candidate, InterviewSession, JobOpening } from '../types';
import { Field, selectClass, textareaClass } from './form_parts';

export const SESSION_DIALOG_TEXT = {
  schedule: 'Schedule interview', scheduleText: 'Create a new interview session for a candidate.', candidate: 'Candidate', job: 'Job opening (optional)', type: 'Type',
  typePlaceholder: 'video, phone, in-person', at: 'Scheduled at', duration: 'Duration (minutes)', submit: 'Schedule',
  noCandidates: 'No active candidates available — candidates with a scheduled or in-progress interview are hidden.',
  result: 'Interview result', resultText: (name: string) => `Record the outcome for ${name}.`, notes: 'Notes (optional)', notesPlaceholder: 'Feedback, reasons, follow-ups...',
  save: 'Save result', close: 'Close', marked: (name: string, label: string) => `Marked ${name} as ${label}`,
};
const T = SESSION_DIALOG_TEXT;
const INACTIVE = new Set(['rejected', 'hired', 'archived', 'withdrawn']);

export function ScheduleInterviewDialog({ candidates, jobs, excludeCandidateIds = [], trigger }: { candidates: readonly Candidate[]; jobs: readonly JobOpening[]; excludeCandidateIds?: readonly string[]; trigger: ReactNode }) {
  const [open, setOpen] = useState(false);
  const blank = { candidateId: '', jobOpeningId: '', interviewType: 'video', scheduledAt: '', durationMin: '60' };
  const [form, setForm] = useState(blank);
  const create = useCreateInterviewSession();
  const choices = candidates.filter((c) => !INACTIVE.has(c.status) && !excludeCandidateIds.includes(c.id));
  const set = (key: keyof typeof blank) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const submit = async () => {
    try {
      await create.mutateAsync({
        candidateId: form.candidateId,
        interviewType: form.interviewType.trim() || 'video',
        durationMin: Number(form.durationMin) || 60,
        ...(form.jobOpeningId ? { jobOpeningId: form.jobOpeningId } : {}),
        ...(form.scheduledAt ? { scheduledAt: localToIso(form.scheduledAt) } : {}),
      });
      setForm(blank);
      setOpen(false);
    } catch (error) {
      toast.error(humanizeError(error));
    }
  };
  return (
    <>
      <span onClick={() => setOpen(true)}>{trigger}</span>
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>{T.schedule}</DialogTitle>
            <DialogDescription>{T.scheduleText}</DialogDescription>
          </DialogHeader>
          <form className="flex flex-col gap-3" onSubmit={(e) => { e.preventDefault(); void submit(); }}>
            <Field label={T.candidate} required>
              {(id) => choices.length ? (
                <select id={id} className={selectClass} value={form.candidateId} onChange={set('candidateId')}>
                  <option value="" />
                  {choices.map((c) => <option key={c.id} value={c.id}>{`${c.name} (${c.email})`}</option>)}
                </select>
              ) : <p id={id} className="text-sm text-text-secondary">{T.noCandidates}</p>}
            </Field>
            <Field label={T.job}>
              {(id) => (
                <select id={id} className={selectClass} value={form.jobOpeningId} onChange={set('jobOpeningId')}>
                  <option value="" />
                  {jobs.filter((j) => j.status === 'open').map((j) => <option key={j.id} value={j.id}>{j.title}</option>)}
                </select>
              )}
            </Field>
            <Field label={T.type}>{(id) => <Input id={id} value={form.interviewType} placeholder={T.typePlaceholder} onChange={set('interviewType')} />}</Field>
            <Field label={T.at}>{(id) => <Input id={id} type="datetime-local" value={form.scheduledAt} onChange={set('scheduledAt')} />}</Field>
            <Field label={T.duration}>{(id) => <Input id={id} type="number" min={15} step={15} value={form.durationMin} onChange={set('durationMin')} />}</Field>
            <Button type="submit" className="self-end" disabled={!form.candidateId || create.isPending}>{T.submit}</Button>
          </form>
        </DialogContent>
      </Dialog>
    </>
  );
}

export function ResultDialog({ session, open, onOpenChange }: { session: InterviewSession; open: boolean; onOpenChange: (o: boolean) => void }) {
  const [result, setResult] = useState<string>(session.result || 'pass');
  const [notes, setNotes] = useState(session.resultNotes ?? '');
  const update = useUpdateInterviewSession();
  const name = session.candidate?.name;
  const save = async () => {
    const choice = RESULT_CHOICES.find((c) => c.value === result)!;
    try {
      await update.mutateAsync({ id: session.id, body: { status: choice.status, result, resultNotes: notes.trim() || null } });
      toast.success(T.marked(name || 'interview', choice.label));
      onOpenChange(false);
    } catch (error) {
      toast.error(humanizeError(error));
    }
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{T.result}</DialogTitle>
          <DialogDescription>{T.resultText(name || 'this interview')}</DialogDescription>
        </DialogHeader>
        <div role="radiogroup" aria-label={T.result} className="grid grid-cols-2 gap-2">
          {RESULT_CHOICES.map((c) => (
            <button key={c.value} type="button" role="radio" aria-checked={result === c.value} onClick={() => setResult(c.value)}
              className={`rounded-md border p-2 text-left text-sm ${result === c.value ? 'border-primary bg-primary/10' : 'border-border'}`}>
              <span className="block font-medium">{c.label}</span>
              <span className="block text-xs text-text-secondary">{c.hint}</span>
            </button>
          ))}
        </div>
        <Field label={T.notes}>{(id) => <textarea id={id} className={textareaClass} placeholder={T.notesPlaceholder} value={notes} onChange={(e) => setNotes(e.target.value)} />}</Field>
        <div className="flex justify-end gap-2">
          <Button variant="ghost" onClick={() => onOpenChange(false)}>{T.close}</Button>
          <Button disabled={update.isPending} onClick={() => void save()}>{T.save}</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
