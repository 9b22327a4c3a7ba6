import { useMemo, useState } from 'react';
import { Gavel, Plus } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, type BadgeVariant } from '@zentrova-one/ui';
import { DetailPanel, ListPage, datePart, dayOf, formatCalendarDate, fullName, type ListColumn } from '@zentrova-one/kit';
import type { ProbationRecord, ProbationReview } from '../../types';
import { useCompleteProbationReview, useDecideProbation, useEmployees, useProbationRecords, useStartProbation } from '../../queries';
import { DECISIONS, PROBATION_STATUSES, decisionBody, isOpenProbation, overdueReviews, probationEnd, probationName, reviewBody, startBody } from '../../lib/lifecycle/probation';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';
const STATUS_LOOK: Readonly<Record<string, BadgeVariant>> = { active: 'default', extended: 'warning', confirmed: 'success', terminated: 'error' };

const StatusPill = ({ status }: { status: string }) => <Badge variant={STATUS_LOOK[status] ?? 'secondary'}>{status}</Badge>;

/** Probation: the records with their overdue reviews, a record's reviews to complete, and HR's start and decision dialogs. */
export function ProbationTab() {
  const { can } = usePermissions();
  const canManage = can('hrms.probation.manage');
  const [status, setStatus] = useState('');
  const records = useProbationRecords(status ? { status } : {});
  const [picked, setPicked] = useState<string | null>(null);
  const [deciding, setDeciding] = useState<ProbationRecord | null>(null);
  const [starting, setStarting] = useState(false);
  const rows = useMemo(() => records.data ?? [], [records.data]);
  const selected = rows.find((r) => r.id === picked) ?? null;

  const columns: ListColumn<ProbationRecord>[] = [
    { key: 'name', header: 'Employee', cell: (r) => <span className="font-medium">{probationName(r)}</span> },
    { key: 'ends', header: 'Ends', cell: (r) => `ends ${formatCalendarDate(probationEnd(r))}` },
    {
      key: 'overdue', header: 'Reviews', cell: (r) => {
        const n = overdueReviews(r);
        return n > 0 ? <span className="text-error">{`${n} overdue`}</span> : null;
      },
    },
    { key: 'status', header: 'Status', cell: (r) => <StatusPill status={r.status} /> },
  ];

  return (
    <div className="flex flex-col gap-3" data-testid="probation-tab">
      <header className="flex flex-wrap items-center justify-between gap-2">
        <h2 className="text-lg font-semibold text-text">{`Probation (${rows.length})`}</h2>
        <div className="flex items-center gap-2">
          <select aria-label="Status" value={status} onChange={(e) => setStatus(e.target.value)} className={field}>
            <option value="">All statuses</option>
            {PROBATION_STATUSES.map((s) => <option key={s} value={s}>{s}</option>)}
          </select>
          {canManage && <Button onClick={() => setStarting(true)}><Plus aria-hidden className="size-4" /> Start probation</Button>}
        </div>
      </header>
      <ListPage
        rows={rows}
        columns={columns}
        rowKey={(r) => r.id}
        label="Probation records"
        perPage={10}
        resetKey={status}
        loading={records.isPending}
        error={records.isError ? { message: humanizeError(records.error), onRetry: () => void records.refetch() } : null}
        activeKey={selected?.id ?? null}
        onRowClick={(r) => setPicked(picked === r.id ? null : r.id)}
        empty={<EmptyState title="No probation records" description="Probation starts automatically when a hire is converted to an employee." />}
        aside={selected ? <ProbationPanel key={selected.id} record={selected} canManage={canManage} onDecide={() => setDeciding(selected)} onClose={() => setPicked(null)} /> : undefined}
      />
      {deciding && <DecisionDialog record={deciding} onClose={() => setDeciding(null)} />}
      {starting && <StartDialog onClose={() => setStarting(false)} />}
    </div>
  );
}

function ProbationPanel({ record, canManage, onDecide, onClose }: { record: ProbationRecord; canManage: boolean; onDecide: () => void; onClose: () => void }) {
  const open = isOpenProbation(record);
  const reviews = record.reviews ?? [];
  const overdue = overdueReviews(record);
  return (
    <DetailPanel
      title={probationName(record)}
      statusLabel={<StatusPill status={record.status} />}
      subtitle={`${formatCalendarDate(record.startDate)} → ${formatCalendarDate(probationEnd(record))} · ${record.durationDays} days`}
      onClose={onClose}
      actions={canManage && open ? <Button size="sm" onClick={onDecide}><Gavel aria-hidden className="size-4" /> Record decision</Button> : undefined}
      tabs={[{
        id: 'reviews',
        label: `Reviews${overdue > 0 ? ` (${overdue} overdue)` : ''}`,
        content: reviews.length === 0 ? <p className="text-sm text-text-muted">No reviews scheduled.</p> : (
          <ul className="flex flex-col gap-3">
            {reviews.map((v) => <ReviewItem key={v.id} record={record} review={v} open={open} />)}
          </ul>
        ),
      }]}
    />
  );
}

function ReviewItem({ record, review, open }: { record: ProbationRecord; review: ProbationReview; open: boolean }) {
  const complete = useCompleteProbationReview();
  const [rating, setRating] = useState('');
  const [comments, setComments] = useState('');
  const done = Boolean(review.completedAt);
  const details = [
    `due ${formatCalendarDate(datePart(review.dueAt))}`,
    done ? ` · completed ${formatCalendarDate(dayOf(review.completedAt))}` : '',
    review.rating ? ` · ${review.rating}/5` : '',
    review.recommendation ? ` · ${review.recommendation}` : '',
  ].join('');
  const send = () => complete.mutate({ id: record.id, reviewId: review.id, body: reviewBody(rating, comments) });
  return (
    <li className="rounded-md border border-border p-3 text-sm" data-testid="probation-review">
      <p className="font-medium text-text">{`${review.kind} review`}</p>
      <p className="text-text-secondary">{details}</p>
      {review.comments && <p className="mt-1 text-text">{review.comments}</p>}
      {open && !done && (
        <div className="mt-2 flex flex-wrap items-center gap-2">
          <input aria-label={`Rating, ${review.kind} review`} type="number" min={1} max={5} placeholder="1–5" value={rating} onChange={(e) => setRating(e.target.value)} className={`${field} w-20`} />
          <input aria-label={`Comments, ${review.kind} review`} placeholder="Comments" value={comments} onChange={(e) => setComments(e.target.value)} className={`${field} min-w-40 flex-1`} />
          <Button size="sm" disabled={complete.isPending} onClick={send}>Complete</Button>
        </div>
      )}
    </li>
  );
}

function DecisionDialog({ record, onClose }: { record: ProbationRecord; onClose: () => void }) {
  const decide = useDecideProbation();
  const [decision, setDecision] = useState<string>('confirmed');
  const [days, setDays] = useState('30');
  const [reason, setReason] = useState('');
  const name = fullName(record.employee ?? undefined);
  const submit = () => decide.mutate({ id: record.id, body: decisionBody(decision, days, reason) }, { onSuccess: onClose });
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Probation decision</DialogTitle>
          <DialogDescription>{`Close ${name ? `${name}'s` : 'this employee'} probation period.`}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <label className="flex flex-col gap-1 text-sm">Decision
            <select className={field} value={decision} onChange={(e) => setDecision(e.target.value)}>
              {DECISIONS.map((d) => <option key={d.value} value={d.value}>{d.label}</option>)}
            </select>
          </label>
          {decision === 'extended' && (
            <label className="flex flex-col gap-1 text-sm">Extension (days)
              <input className={field} type="number" min={1} value={days} onChange={(e) => setDays(e.target.value)} />
            </label>
          )}
          <label className="flex flex-col gap-1 text-sm">Reason
            <textarea className="min-h-20 rounded-md border border-border bg-surface p-2 text-sm" placeholder="Optional note for the record" value={reason} onChange={(e) => setReason(e.target.value)} />
          </label>
          {decide.isError && <p role="alert" className="text-sm text-error">{humanizeError(decide.error, "Couldn't record the decision.")}</p>}
          <Button disabled={decide.isPending} onClick={submit}>Record decision</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function StartDialog({ onClose }: { onClose: () => void }) {
  const { can } = usePermissions();
  const start = useStartProbation();
  const employees = useEmployees({}, can('hrms.employee.view'));
  const people = (employees.data ?? []).filter((e) => e.status !== 'terminated');
  const [form, setForm] = useState({ employeeId: '', startDate: '', durationDays: '90', reviewerEmployeeId: '' });
  const submit = () => start.mutate(startBody(form), { onSuccess: onClose });
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Start probation</DialogTitle>
          <DialogDescription>Manually place an employee on a probation period.</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-3">
          <label className="flex flex-col gap-1 text-sm">Employee *
            <select className={field} value={form.employeeId} onChange={(e) => setForm({ ...form, employeeId: e.target.value })}>
              <option value="">Select…</option>
              {people.map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
            </select>
          </label>
          <label className="flex flex-col gap-1 text-sm">Start date
            <input className={field} type="date" value={form.startDate} onChange={(e) => setForm({ ...form, startDate: e.target.value })} />
          </label>
          <label className="flex flex-col gap-1 text-sm">Duration (days)
            <input className={field} type="number" min={1} value={form.durationDays} onChange={(e) => setForm({ ...form, durationDays: e.target.value })} />
          </label>
          <label className="flex flex-col gap-1 text-sm">Reviewer
            <select className={field} value={form.reviewerEmployeeId} onChange={(e) => setForm({ ...form, reviewerEmployeeId: e.target.value })}>
              <option value="">Default (manager)</option>
              {people.map((e) => <option key={e.id} value={e.id}>{fullName(e)}</option>)}
            </select>
          </label>
          {start.isError && <p role="alert" className="text-sm text-error">{humanizeError(start.error)}</p>}
          <Button disabled={!form.employeeId || start.isPending} onClick={submit}>Start</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
