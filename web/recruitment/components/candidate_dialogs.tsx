/** Adding and editing candidates (also used by the job board's neighbours and the interviewer's home). */
import { useState, type ReactNode } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { useCreateCandidate, useUpdateCandidate } from '../queries';
import type { Candidate, JobOpening } from '../types';
import { Field, selectClass } from './form_parts';

export const CANDIDATE_DIALOG_TEXT = {
  addTitle: 'Add candidate', addText: 'Add a new candidate and optionally link them to a job opening.', editTitle: 'Edit candidate',
  editText: "Update the candidate's details or apply them to another opening.", name: 'Full name', namePlaceholder: 'Jane Doe', email: 'Email', phone: 'Phone',
  phonePlaceholder: '+1 555 123 4567', location: 'Location', locationPlaceholder: 'City, Country', source: 'Source', sourcePlaceholder: 'LinkedIn, referral, apply',
  job: 'Apply to job (optional)', add: 'Add', save: 'Save', addCandidate: 'Add Candidate',
};
const T = CANDIDATE_DIALOG_TEXT;

interface Fields { name: string; email: string; phone: string; location: string; source: string; jobOpeningId: string }
const blank: Fields = { name: '', email: '', phone: '', location: '', source: '', jobOpeningId: '' };

function CandidateFields({ value, onChange, jobs }: { value: Fields; onChange: (v: Fields) => void; jobs: readonly JobOpening[] }) {
  const set = (key: keyof Fields) => (e: { target: { value: string } }) => onChange({ ...value, [key]: e.target.value });
  return (
    <div className="flex flex-col gap-3">
      <Field label={T.name} required>{(id) => <Input id={id} value={value.name} placeholder={T.namePlaceholder} onChange={set('name')} />}</Field>
      <Field label={T.email} required>{(id) => <Input id={id} type="email" value={value.email} onChange={set('email')} />}</Field>
      <Field label={T.phone}>{(id) => <Input id={id} value={value.phone} placeholder={T.phonePlaceholder} onChange={set('phone')} />}</Field>
      <Field label={T.location}>{(id) => <Input id={id} value={value.location} placeholder={T.locationPlaceholder} onChange={set('location')} />}</Field>
      <Field label={T.source}>{(id) => <Input id={id} value={value.source} placeholder={T.sourcePlaceholder} onChange={set('source')} />}</Field>
      <Field label={T.job}>
        {(id) => (
          <select id={id} className={selectClass} value={value.jobOpeningId} onChange={set('jobOpeningId')}>
            <option value="" />
            {jobs.map((j) => <option key={j.id} value={j.id}>{j.title}</option>)}
          </select>
        )}
      </Field>
    </div>
  );
}

export function AddCandidateDialog({ jobs, trigger }: { jobs: readonly JobOpening[]; trigger?: ReactNode }) {
  const [open, setOpen] = useState(false);
  const [value, setValue] = useState<Fields>(blank);
  const create = useCreateCandidate();
  const submit = async () => {
    const body: Record<string, string> = { name: value.name.trim(), email: value.email.trim().toLowerCase() };
    for (const key of ['phone', 'location', 'source', 'jobOpeningId'] as const) if (value[key].trim()) body[key] = value[key].trim();
    try {
      await create.mutateAsync(body as never);
      setValue(blank);
      setOpen(false);
    } catch (error) {
      toast.error(humanizeError(error));
    }
  };
  return (
    <>
      <span onClick={() => setOpen(true)}>{trigger ?? <Button>{T.addCandidate}</Button>}</span>
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>{T.addTitle}</DialogTitle>
            <DialogDescription>{T.addText}</DialogDescription>
          </DialogHeader>
          <form onSubmit={(e) => { e.preventDefault(); void submit(); }} className="flex flex-col gap-4">
            <CandidateFields value={value} onChange={setValue} jobs={jobs.filter((j) => j.status === 'open')} />
            <Button type="submit" disabled={!value.name.trim() || !value.email.trim() || create.isPending} className="self-end">{T.add}</Button>
          </form>
        </DialogContent>
      </Dialog>
    </>
  );
}

export function EditCandidateDialog({ candidate, jobs, trigger }: { candidate: Candidate; jobs: readonly JobOpening[]; trigger: ReactNode }) {
  const [open, setOpen] = useState(false);
  const initial = (): Fields => ({ name: candidate.name, email: candidate.email, phone: candidate.phone ?? '', location: candidate.location ?? '', source: candidate.source ?? '', jobOpeningId: '' });
  const [value, setValue] = useState<Fields>(initial);
  const update = useUpdateCandidate();
  const create = useCreateCandidate();
  const applied = new Set((candidate.applications ?? []).map((a) => a.jobOpeningId));
  const submit = async () => {
    const email = value.email.trim().toLowerCase();
    try {
      await update.mutateAsync({
        id: candidate.id,
        body: { name: value.name.trim(), email, phone: value.phone.trim() || null, location: value.location.trim() || null, source: value.source.trim() || null },
      });
    } catch (error) {
      toast.error(humanizeError(error));
      return;
    }
    if (value.jobOpeningId) {
      // The second call's failure is shown, and the dialog closes all the same: the details were saved.
      try {
        await create.mutateAsync({ name: value.name.trim(), email, jobOpeningId: value.jobOpeningId });
      } catch (error) {
        toast.error(humanizeError(error));
      }
    }
    setOpen(false);
  };
  return (
    <>
      <span onClick={() => { setValue(initial()); setOpen(true); }}>{trigger}</span>
      <Dialog open={open} onOpenChange={setOpen}>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>{T.editTitle}</DialogTitle>
            <DialogDescription>{T.editText}</DialogDescription>
          </DialogHeader>
          <form onSubmit={(e) => { e.preventDefault(); void submit(); }} className="flex flex-col gap-4">
            <CandidateFields value={value} onChange={setValue} jobs={jobs.filter((j) => j.status === 'open' && !applied.has(j.id))} />
            <Button type="submit" disabled={!value.name.trim() || !value.email.trim() || update.isPending} className="self-end">{T.save}</Button>
          </form>
        </DialogContent>
      </Dialog>
    </>
  );
}
