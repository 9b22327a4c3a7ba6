import { useState } from 'react';
import { Trash2 } from 'lucide-react';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, Input, Skeleton, StatusBadge } from '@zentrova-one/ui';
import { fullName, LOCAL, mondayOf, today as todayIn, useNotePrompt } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { useMe } from '../../../app/query';
import { useAddTimesheetLine, useOpenTimesheetWeek, useRemoveTimesheetLine, useReviewTimesheet, useSubmitTimesheet, useTimesheets } from '../../queries';
import type { Timesheet } from '../../types';
import { Choice, Field, inputClass, Section } from './shared';

const STATUSES = [['all', 'All statuses'], ['draft', 'draft'], ['submitted', 'submitted'], ['approved', 'approved'], ['rejected', 'rejected']] as const;
const hm = (m: number) => `${Math.floor(m / 60)}h ${m % 60}m`;

/** Whether the signed-in member may change a sheet: its owner, while a draft or rejected. */
export const sheetEditable = (sheet: Pick<Timesheet, 'status' | 'employee'>, userId: string | undefined): boolean =>
  Boolean(userId && sheet.employee?.userId === userId && (sheet.status === 'draft' || sheet.status === 'rejected'));

/** Weekly timesheets: open a week, add lines, submit; managers approve or reject. */
export function TimesheetsTab() {
  const [status, setStatus] = useState<(typeof STATUSES)[number][0]>('all');
  const [opening, setOpening] = useState(false);
  const [open, setOpen] = useState<string | null>(null);
  const sheets = useTimesheets(status === 'all' ? {} : { status });
  if (sheets.isPending) return <Skeleton className="h-48 w-full" />;
  if (sheets.error) return <ErrorState message={humanizeError(sheets.error)} onRetry={() => void sheets.refetch()} />;
  const rows = sheets.data ?? [];
  return (
    <div className="flex flex-col gap-4" data-testid="timesheets-tab">
      <div className="flex items-center justify-between gap-2">
        <Choice label="Status" hideLabel value={status} options={STATUSES} onChange={setStatus} />
        <Button onClick={() => setOpening(true)}>Open week</Button>
      </div>
      {rows.length === 0 ? (
        <EmptyState title="No timesheets" description="Open a week to record time — your project time entries are pulled in automatically when you submit." />
      ) : (
        <Section title={`Timesheets (${rows.length})`}>
          <ul className="grid gap-2">
            {rows.map((s) => (
              <li key={s.id} className="rounded-md border border-border" data-testid="timesheet-row">
                <button className="flex w-full items-center justify-between gap-2 p-3 text-left text-sm" onClick={() => setOpen(open === s.id ? null : s.id)} aria-expanded={open === s.id}>
                  <span>Week of {s.weekStart} — {fullName(s.employee) || s.employeeId}</span>
                  <span className="flex items-center gap-2">{hm(s.totalMinutes ?? 0)} <StatusBadge status={s.status} /></span>
                </button>
                {open === s.id && <SheetBody sheet={s} />}
              </li>
            ))}
          </ul>
        </Section>
      )}
      {opening && <OpenWeekDialog onClose={() => setOpening(false)} />}
    </div>
  );
}

function SheetBody({ sheet }: { sheet: Timesheet }) {
  const me = useMe();
  const { can } = usePermissions();
  const editable = sheetEditable(sheet, me.data?.id);
  const submit = useSubmitTimesheet();
  const review = useReviewTimesheet();
  const add = useAddTimesheetLine();
  const remove = useRemoveTimesheetLine();
  const { askNote, dialog } = useNotePrompt();
  const [date, setDate] = useState(sheet.weekStart);
  const [hours, setHours] = useState('');
  const [label, setLabel] = useState('');
  const lines = sheet.lines ?? [];
  const failure = submit.error ?? review.error ?? add.error ?? remove.error;
  const reject = async () => {
    const note = await askNote({ label: 'Rejection note (optional)' });
    if (note !== null) review.mutate({ id: sheet.id, action: 'rejected', reviewNote: note.trim() || undefined });
  };
  return (
    <div className="border-t border-border p-3 text-sm">
      {dialog}
      <div className="mb-2 flex items-center justify-between">
        <span className="font-medium">Total {hm(sheet.totalMinutes ?? 0)}</span>
        <span className="flex gap-2">
          {editable && <Button size="sm" disabled={submit.isPending} onClick={() => submit.mutate(sheet.id)}>Submit</Button>}
          {can('hrms.timesheet.manage') && sheet.status === 'submitted' && (
            <>
              <Button size="sm" disabled={review.isPending} onClick={() => review.mutate({ id: sheet.id, action: 'approved' })}>Approve</Button>
              <Button size="sm" variant="secondary" disabled={review.isPending} onClick={() => void reject()}>Reject</Button>
            </>
          )}
        </span>
      </div>
      {sheet.reviewNote && <p className="mb-2 text-text-secondary">Review note: {sheet.reviewNote}</p>}
      {failure && <p className="mb-2 text-error">{humanizeError(failure)}</p>}
      {lines.length === 0 ? (
        <p className="text-text-muted">No lines yet — project time entries are pulled in on submit, or add manual lines below.</p>
      ) : (
        <ul className="grid gap-1">
          {lines.map((l) => (
            <li key={l.id} className="flex items-center gap-2" data-testid="timesheet-line">
              <span className="w-24">{l.date}</span>
              <span className="flex-1">{l.label || 'Work'}</span>
              {l.billable && <Badge variant="secondary">billable</Badge>}
              <span className="text-text-muted">{(l.source ?? '').replaceAll('_', ' ')}</span>
              <span className="w-16 text-right">{hm(l.minutes)}</span>
              {editable && l.source === 'manual' && (
                <Button size="icon" variant="ghost" aria-label="Remove line" onClick={() => remove.mutate({ timesheetId: sheet.id, lineId: l.id })}><Trash2 className="size-4" /></Button>
              )}
            </li>
          ))}
        </ul>
      )}
      {editable && (
        <div className="mt-3 flex flex-wrap items-end gap-2">
          <Field label="Date"><input type="date" className={inputClass} value={date} onChange={(e) => setDate(e.target.value)} /></Field>
          <Field label="Hours"><input type="number" step={0.5} min={0.25} className={`${inputClass} w-24`} value={hours} onChange={(e) => setHours(e.target.value)} /></Field>
          <Field label="Label"><Input placeholder="What did you work on?" value={label} onChange={(e) => setLabel(e.target.value)} /></Field>
          <Button
            size="sm"
            disabled={!(Number(hours) > 0) || !date || add.isPending}
            onClick={() => add.mutate({ timesheetId: sheet.id, body: { date, minutes: Math.round(Number(hours) * 60), ...(label.trim() ? { label: label.trim() } : {}) } }, { onSuccess: () => { setHours(''); setLabel(''); } })}
          >
            Add
          </Button>
        </div>
      )}
    </div>
  );
}

function OpenWeekDialog({ onClose }: { onClose: () => void }) {
  const [weekStart, setWeekStart] = useState(mondayOf(todayIn(LOCAL)));
  const open = useOpenTimesheetWeek();
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Open a timesheet week</DialogTitle>
          <DialogDescription>Pick the Monday the week starts on. You can edit until you submit.</DialogDescription>
        </DialogHeader>
        <Field label="Week starting *"><input type="date" className={inputClass} value={weekStart} onChange={(e) => setWeekStart(e.target.value)} /></Field>
        {open.error && <p className="text-sm text-error">{humanizeError(open.error, 'Couldn\u2019t open the week.')}</p>}
        <div className="flex justify-end">
          <Button disabled={!weekStart || open.isPending} onClick={() => open.mutate({ weekStart }, { onSuccess: onClose })}>Open week</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}
