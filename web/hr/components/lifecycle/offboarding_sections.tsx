import { useState } from 'react';
import { Button } from '@zentrova-one/ui';
import { dayOf, formatCalendarDate } from '@zentrova-one/kit';
import type { OffboardingCase } from '../../types';
import { useRecordExitInterview, useUpdateOffboardingCase, useUpdateOffboardingNotice } from '../../queries';
import { REASON_CATEGORY_LABEL, exitInterviewBody, noticeBody } from '../../lib/lifecycle/offboarding';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm disabled:opacity-70';
const area = 'min-h-16 rounded-md border border-border bg-surface p-2 text-sm disabled:opacity-70';
const when = (iso: string | null | undefined) => formatCalendarDate(dayOf(iso ?? null));

/** A case's notice terms: HR edits them while the case is open; everyone else reads them. */
export function NoticeSection({ kase, editable }: { kase: OffboardingCase; editable: boolean }) {
  const save = useUpdateOffboardingNotice();
  const [form, setForm] = useState({
    days: kase.noticePeriodDays === null || kase.noticePeriodDays === undefined ? '' : String(kase.noticePeriodDays),
    lastWorkingDate: kase.lastWorkingDate ?? '',
    waived: kase.noticeWaived ?? false,
    buyout: kase.noticeBuyout === null || kase.noticeBuyout === undefined ? '' : String(kase.noticeBuyout),
  });
  return (
    <section aria-label="Notice period" className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold text-text">Notice period</h3>
      {kase.resignationDate && <p className="text-sm text-text-secondary">{`Resigned on ${formatCalendarDate(kase.resignationDate)}`}</p>}
      <div className="grid grid-cols-2 gap-2">
        <label className="flex flex-col gap-1 text-xs">Notice days
          <input className={field} type="number" min={0} disabled={!editable} value={form.days} onChange={(e) => setForm({ ...form, days: e.target.value })} />
        </label>
        <label className="flex flex-col gap-1 text-xs">Last working date
          <input className={field} type="date" disabled={!editable} value={form.lastWorkingDate} onChange={(e) => setForm({ ...form, lastWorkingDate: e.target.value })} />
        </label>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" disabled={!editable} checked={form.waived} onChange={(e) => setForm({ ...form, waived: e.target.checked })} /> Notice waived
        </label>
        <label className="flex flex-col gap-1 text-xs">Buyout amount
          <input className={field} type="number" min={0} disabled={!editable} value={form.buyout} onChange={(e) => setForm({ ...form, buyout: e.target.value })} />
        </label>
      </div>
      {editable && <Button size="sm" className="self-start" disabled={save.isPending} onClick={() => save.mutate({ id: kase.id, body: noticeBody(form) })}>Save notice</Button>}
    </section>
  );
}

/** The exit interview: its answers, and whether it was held. */
export function ExitInterviewSection({ kase, editable }: { kase: OffboardingCase; editable: boolean }) {
  const record = useRecordExitInterview();
  const held = kase.exitInterview;
  const [form, setForm] = useState({
    rating: held?.rating ? String(held.rating) : '',
    reasonCategory: held?.reasonCategory ?? '',
    rehireEligible: held ? held.rehireEligible !== false : true,
    feedback: held?.feedback ?? '',
  });
  const status = kase.exitInterviewCompletedAt ? `Completed ${when(kase.exitInterviewCompletedAt)}` : kase.exitInterviewAt ? `Scheduled ${when(kase.exitInterviewAt)}` : 'Not scheduled';
  return (
    <section aria-label="Exit interview" className="flex flex-col gap-2">
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-semibold text-text">Exit interview</h3>
        <span className="text-xs text-text-secondary">{status}</span>
      </div>
      <div className="grid grid-cols-2 gap-2">
        <label className="flex flex-col gap-1 text-xs">Rating (1–5)
          <input className={field} type="number" min={1} max={5} disabled={!editable} value={form.rating} onChange={(e) => setForm({ ...form, rating: e.target.value })} />
        </label>
        <label className="flex flex-col gap-1 text-xs">Reason category
          <select className={field} disabled={!editable} value={form.reasonCategory} onChange={(e) => setForm({ ...form, reasonCategory: e.target.value })}>
            <option value="">Select…</option>
            {Object.entries(REASON_CATEGORY_LABEL).map(([v, l]) => <option key={v} value={v}>{l}</option>)}
          </select>
        </label>
      </div>
      <label className="flex flex-col gap-1 text-xs">Feedback
        <textarea className={area} disabled={!editable} value={form.feedback} onChange={(e) => setForm({ ...form, feedback: e.target.value })} />
      </label>
      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" disabled={!editable} checked={form.rehireEligible} onChange={(e) => setForm({ ...form, rehireEligible: e.target.checked })} /> Eligible for rehire
      </label>
      {editable && (
        <div className="flex gap-2">
          <Button size="sm" disabled={record.isPending} onClick={() => record.mutate({ id: kase.id, body: exitInterviewBody(form) })}>Save</Button>
          <Button size="sm" variant="secondary" disabled={record.isPending} onClick={() => record.mutate({ id: kase.id, body: { completed: !kase.exitInterviewCompletedAt } })}>
            {kase.exitInterviewCompletedAt ? 'Reopen' : 'Mark done'}
          </Button>
        </div>
      )}
    </section>
  );
}

/** HR's free notes on the exit interview and the settlement. */
export function NotesSection({ kase, editable }: { kase: OffboardingCase; editable: boolean }) {
  const save = useUpdateOffboardingCase();
  const [exitNotes, setExitNotes] = useState(kase.exitInterviewNotes ?? '');
  const [settlementNotes, setSettlementNotes] = useState(kase.settlementNotes ?? '');
  const orNull = (t: string) => (t.trim() ? t : null);
  return (
    <section aria-label="Notes" className="flex flex-col gap-2">
      <label className="flex flex-col gap-1 text-xs">Exit interview notes
        <textarea className={area} disabled={!editable} value={exitNotes} onChange={(e) => setExitNotes(e.target.value)} />
      </label>
      <label className="flex flex-col gap-1 text-xs">Settlement notes
        <textarea className={area} disabled={!editable} value={settlementNotes} onChange={(e) => setSettlementNotes(e.target.value)} />
      </label>
      {editable && (
        <Button size="sm" className="self-start" disabled={save.isPending} onClick={() => save.mutate({ id: kase.id, body: { exitInterviewNotes: orNull(exitNotes), settlementNotes: orNull(settlementNotes) } })}>
          Save notes
        </Button>
      )}
    </section>
  );
}
