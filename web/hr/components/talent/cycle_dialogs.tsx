import { useState, type ReactNode } from 'react';
import { humanizeError } from '../../../app/api';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, toast } from '@zentrova-one/ui';
import { fullName } from '@zentrova-one/kit';
import type { Employee, ReviewCycle } from '../../types';
import { useCreatePerformanceReview, useCreateReviewCycle } from '../../queries';

export const field = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm';

export function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="font-medium text-text">{label}</span>
      {children}
    </label>
  );
}

interface DialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** "New review cycle": a trimmed name and an optional period; the form clears once it is made. */
export function NewCycleDialog({ open, onOpenChange }: DialogProps) {
  const create = useCreateReviewCycle();
  const [name, setName] = useState('');
  const [startDate, setStart] = useState('');
  const [endDate, setEnd] = useState('');
  const [error, setError] = useState<string | null>(null);
  const submit = () => {
    setError(null);
    create.mutate(
      { name: name.trim(), startDate: startDate || undefined, endDate: endDate || undefined },
      {
        onSuccess: () => {
          setName('');
          setStart('');
          setEnd('');
          toast.success('Review cycle created');
          onOpenChange(false);
        },
        onError: (e) => setError(humanizeError(e)),
      },
    );
  };
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>New review cycle</DialogTitle>
          <DialogDescription>Create a performance review cycle.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label="Name *"><input className={field} placeholder="e.g. Annual 2026" value={name} onChange={(e) => setName(e.target.value)} /></Field>
          <div className="grid grid-cols-2 gap-3">
            <Field label="Start date"><input type="date" className={field} value={startDate} onChange={(e) => setStart(e.target.value)} /></Field>
            <Field label="End date"><input type="date" className={field} value={endDate} onChange={(e) => setEnd(e.target.value)} /></Field>
          </div>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end">
            <Button disabled={!name.trim() || create.isPending} onClick={submit}>Create cycle</Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}

/**
 * "Assign review": a cycle, an employee and optionally a reviewer. `withType` adds the review type
 * (the performance tab's form); without it a manager review is made and no type is sent.
 */
export function AssignReviewDialog({ open, onOpenChange, cycles, employees, withType = false }: DialogProps & { cycles: readonly ReviewCycle[]; employees: readonly Employee[]; withType?: boolean }) {
  const create = useCreatePerformanceReview();
  const [cycleId, setCycle] = useState('');
  const [employeeId, setEmployee] = useState('');
  const [reviewer, setReviewer] = useState('');
  const [type, setType] = useState<'manager' | 'peer'>('manager');
  const [error, setError] = useState<string | null>(null);
  const submit = () => {
    setError(null);
    const body: Record<string, unknown> = { cycleId, employeeId };
    if (withType) body.type = type;
    if (reviewer) body[type === 'peer' ? 'reviewerEmployeeId' : 'reviewerId'] = reviewer;
    create.mutate(body, {
      onSuccess: () => {
        setCycle('');
        setEmployee('');
        setReviewer('');
        toast.success('Review assigned');
        onOpenChange(false);
      },
      onError: (e) => setError(humanizeError(e)),
    });
  };
  const ready = cycleId && employeeId && (type === 'manager' || reviewer);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Assign review</DialogTitle>
          <DialogDescription>Create a performance review for an employee in a cycle.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <Field label="Cycle *">
            <select aria-label="Cycle" className={field} value={cycleId} onChange={(e) => setCycle(e.target.value)}>
              <option value="">Select…</option>
              {cycles.filter((c) => c.status !== 'archived').map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
            </select>
          </Field>
          {withType && (
            <Field label="Type">
              <select aria-label="Type" className={field} value={type} onChange={(e) => setType(e.target.value as 'manager' | 'peer')}>
                <option value="manager">Manager review</option>
                <option value="peer">Peer review (360)</option>
              </select>
            </Field>
          )}
          <Field label="Employee *">
            <select aria-label="Employee" className={field} value={employeeId} onChange={(e) => setEmployee(e.target.value)}>
              <option value="">Select…</option>
              {employees.map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
            </select>
          </Field>
          <Field label="Reviewer">
            <select aria-label="Reviewer" className={field} value={reviewer} onChange={(e) => setReviewer(e.target.value)}>
              <option value="">Default (manager)</option>
              {employees.filter((e) => e.id !== employeeId).map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
            </select>
          </Field>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex justify-end">
            <Button disabled={!ready || create.isPending} onClick={submit}>Assign</Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
