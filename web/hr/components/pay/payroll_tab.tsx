import { useState } from 'react';
import { Plus } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Badge, Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, ListSkeleton, StatusBadge } from '@zentrova-one/ui';
import { formatCalendarDate, formatMoney, fullName } from '@zentrova-one/kit';
import * as api from '../../api/pay';
import type { PayrollPeriod, PayrollPolicy } from '../../types';
import {
  useApprovePayrollPeriod, useCancelPayrollAdjustment, useCreatePayrollAdjustment, useCreatePayrollPeriod, useEmployees, useExpenseClaims,
  useFinanceReviewPayrollPeriod, useHrReviewPayrollPeriod, useLockPayrollPeriod, useMarkPayrollPeriodPaid, usePayrollAdjustments, usePayrollAudit,
  usePayrollPeriods, usePayrollPolicy, usePayrollSummary, usePayslips, useProcessPayrollPeriod, useReimbursements, useReviewReimbursement,
  useUpdatePayrollPolicy,
} from '../../queries';
import { bankAdviceName, grossOf, inWords, netOf, periodCsvName, periodLabel, POLICY_FIELDS, ratePercent, slabBadge, slabBound, slipMoney, TAB_ACTIONS } from '../../lib/pay/payroll';
import { saveDownload, Section } from './pay_common';

const field = 'h-9 rounded-md border border-border bg-surface px-2 text-sm';

/** The HR workspace's payroll tab: periods and their actions, payslips, audit, adjustments, payroll claims and the policy. */
export function PayrollTab() {
  const { can } = usePermissions();
  const manager = can('hrms.payroll.manage');
  const periods = usePayrollPeriods();
  const summary = usePayrollSummary();
  const approvedClaims = useExpenseClaims({ status: 'approved' }, manager);
  const [open, setOpen] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const claims = approvedClaims.data ?? [];

  let list;
  if (periods.isPending) list = <ListSkeleton rows={4} />;
  else if (periods.isError) list = <ErrorState onRetry={() => void periods.refetch()} />;
  else if (periods.data.length === 0) list = <EmptyState title="No payroll periods" description={manager ? 'Create a period to start running payroll.' : 'Payroll periods will appear here.'} />;
  else {
    list = (
      <Section title={`Payroll periods (${periods.data.length})`}>
        <ul className="divide-y divide-border">
          {periods.data.map((p) => {
            const s = (summary.data ?? []).find((r) => r.periodId === p.id);
            return (
              <li key={p.id} data-testid="payroll-tab-period">
                <button type="button" className="flex w-full items-center justify-between py-2 text-left text-sm" aria-expanded={open === p.id} onClick={() => setOpen(open === p.id ? null : p.id)}>
                  <span>
                    <span className="block font-medium text-text">{periodLabel(p)}</span>
                    <span className="text-xs text-text-muted">
                      {formatCalendarDate(p.startDate)} – {formatCalendarDate(p.endDate)}
                      {s ? ` · ${s.headcount} payslips · net ${formatMoney(s.netTotal, s.currency)}` : ''}
                    </span>
                  </span>
                  <StatusBadge status={p.status} />
                </button>
                {open === p.id && <PeriodDetail period={p} manager={manager} />}
              </li>
            );
          })}
        </ul>
      </Section>
    );
  }

  return (
    <div className="flex flex-col gap-4" data-testid="hrms-tab-payroll">
      {manager && claims.length > 0 && <p className="rounded-md bg-primary/10 p-3 text-sm">{claims.length} approved expense claim(s) will be reimbursed in the next payroll run.</p>}
      {manager && (
        <div className="flex items-center justify-between gap-2">
          <p className="text-sm text-text-secondary">Lifecycle: draft → process → review → approve → pay → lock. Locked periods are immutable.</p>
          <Button onClick={() => setCreating(true)}><Plus aria-hidden className="size-4" /> New period</Button>
        </div>
      )}
      {list}
      <AdjustmentsCard manager={manager} />
      <ReimbursementsCard manager={manager} />
      <PolicyCard manager={manager} />
      {creating && <NewPeriodDialog onClose={() => setCreating(false)} />}
    </div>
  );
}

function PeriodDetail({ period, manager }: { period: PayrollPeriod; manager: boolean }) {
  const slips = usePayslips({ payrollPeriodId: period.id });
  const [auditOpen, setAuditOpen] = useState(false);
  return (
    <div className="mb-3 flex flex-col gap-3 rounded-md bg-surface p-3">
      {manager && <PeriodActions period={period} />}
      {(slips.data ?? []).length === 0 ? (
        <p className="text-sm text-text-muted">No payslips yet — process the period first.</p>
      ) : (
        <table className="w-full text-left text-sm">
          <thead className="text-xs text-text-secondary uppercase"><tr><th className="py-1">Employee</th><th>Gross</th><th>Net</th><th>Status</th></tr></thead>
          <tbody>
            {(slips.data ?? []).map((s) => (
              <tr key={s.id} className="border-t border-border">
                <td className="py-1 font-mono text-xs">{s.employeeId}</td>
                <td>{slipMoney(grossOf(s), s)}</td>
                <td>{slipMoney(netOf(s), s)}</td>
                <td><StatusBadge status={s.status} /></td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {manager && (
        <>
          <Button size="sm" variant="ghost" className="self-start" onClick={() => setAuditOpen(!auditOpen)}>{auditOpen ? 'Hide audit' : 'Audit trail'}</Button>
          {auditOpen && <AuditTrail periodId={period.id} />}
        </>
      )}
    </div>
  );
}

function PeriodActions({ period }: { period: PayrollPeriod }) {
  const calls = {
    process: useProcessPayrollPeriod(),
    'hr-review': useHrReviewPayrollPeriod(),
    'finance-review': useFinanceReviewPayrollPeriod(),
    approve: useApprovePayrollPeriod(),
    'mark-paid': useMarkPayrollPeriodPaid(),
    lock: useLockPayrollPeriod(),
  };
  const [error, setError] = useState<string | null>(null);
  const busy = Object.values(calls).some((c) => c.isPending);
  const run = async (action: keyof typeof calls) => {
    setError(null);
    try {
      if (action === 'process') await calls.process.mutateAsync({ id: period.id });
      else await calls[action].mutateAsync(period.id);
    } catch (e) {
      setError(humanizeError(e));
    }
  };
  return (
    <div className="flex flex-wrap items-center gap-1">
      {TAB_ACTIONS.filter((a) => a.when(period.status)).map((a) => (
        <Button key={a.action} size="sm" variant="secondary" disabled={busy} onClick={() => void run(a.action)}>{a.label}</Button>
      ))}
      <Button size="sm" variant="ghost" onClick={() => void saveDownload(() => api.exportPayrollPeriodCsv(period.id), periodCsvName(period.id), 'Export failed — please try again.')}>CSV</Button>
      <Button size="sm" variant="ghost" onClick={() => void saveDownload(() => api.exportPayrollBankAdvice(period.id), bankAdviceName(period.id), 'Export failed — please try again.')}>Bank advice</Button>
      {error && <p role="alert" className="w-full text-sm text-error">{error}</p>}
    </div>
  );
}

function AuditTrail({ periodId }: { periodId: string }) {
  const audit = usePayrollAudit({ payrollPeriodId: periodId });
  if (audit.isError) return <p className="text-sm text-error">Couldn&apos;t load the audit trail.</p>;
  if ((audit.data ?? []).length === 0) return <p className="text-sm text-text-muted">No audit entries for this period.</p>;
  return (
    <ul className="text-sm" data-testid="payroll-audit">
      {(audit.data ?? []).map((e) => (
        <li key={e.id} className="flex items-center gap-2 py-0.5">
          <span className="text-text-muted">{formatCalendarDate(e.createdAt.slice(0, 10))}</span>
          <Badge variant="secondary">{e.action}</Badge>
          <span>{e.note || e.actorId}</span>
        </li>
      ))}
    </ul>
  );
}

function NewPeriodDialog({ onClose }: { onClose: () => void }) {
  const create = useCreatePayrollPeriod();
  const [name, setName] = useState('');
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  const [error, setError] = useState<string | null>(null);
  const submit = async () => {
    setError(null);
    try {
      await create.mutateAsync({ name, startDate: start, endDate: end });
      onClose();
    } catch (e) {
      setError(humanizeError(e, "Couldn't create the period."));
    }
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>New payroll period</DialogTitle>
          <DialogDescription>Payroll is processed per period — you can reprocess until it is paid.</DialogDescription>
        </DialogHeader>
        <label className="flex flex-col gap-1 text-sm">Name *<input className={field} placeholder="October 2026" value={name} onChange={(e) => setName(e.target.value)} /></label>
        <label className="flex flex-col gap-1 text-sm">Start *<input className={field} type="date" value={start} onChange={(e) => setStart(e.target.value)} /></label>
        <label className="flex flex-col gap-1 text-sm">End *<input className={field} type="date" value={end} onChange={(e) => setEnd(e.target.value)} /></label>
        {error && <p role="alert" className="text-sm text-error">{error}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>Cancel</Button>
          <Button disabled={!name.trim() || !start || !end || create.isPending} onClick={() => void submit()}>Create</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function AdjustmentsCard({ manager }: { manager: boolean }) {
  const adjustments = usePayrollAdjustments();
  const cancel = useCancelPayrollAdjustment();
  const [adding, setAdding] = useState(false);
  const rows = adjustments.data ?? [];
  return (
    <Section title={`Adjustments (${rows.length})`} action={manager ? <Button size="sm" variant="secondary" onClick={() => setAdding(true)}><Plus aria-hidden className="size-4" /> New adjustment</Button> : undefined}>
      {rows.length === 0 ? (
        <p className="text-sm text-text-muted">No adjustments — bonuses, arrears and one-off deductions appear here.</p>
      ) : (
        <ul className="divide-y divide-border">
          {rows.map((a) => (
            <li key={a.id} className="flex items-center gap-2 py-2 text-sm">
              <Badge variant={a.kind === 'earning' ? 'success' : 'error'}>{a.kind}</Badge>
              <span className="flex-1">
                <span className="block">{a.component} — {fullName(a.employee) || a.employeeId}</span>
                <span className="text-xs text-text-muted">{a.note || a.sourceType || 'manual'}</span>
              </span>
              <span>{formatMoney(a.amount, a.currency)}</span>
              <StatusBadge status={a.status} />
              {manager && a.status === 'pending' && <Button size="sm" variant="ghost" disabled={cancel.isPending} onClick={() => cancel.mutate(a.id)}>Cancel</Button>}
            </li>
          ))}
        </ul>
      )}
      {adding && <AdjustmentDialog onClose={() => setAdding(false)} />}
    </Section>
  );
}

function AdjustmentDialog({ onClose, periodId }: { onClose: () => void; periodId?: string }) {
  const employees = useEmployees();
  const create = useCreatePayrollAdjustment();
  const [employeeId, setEmployeeId] = useState('');
  const [kind, setKind] = useState<'earning' | 'deduction'>('earning');
  const [amount, setAmount] = useState('');
  const [component, setComponent] = useState('');
  const [note, setNote] = useState('');
  const [error, setError] = useState<string | null>(null);
  const submit = async () => {
    setError(null);
    try {
      await create.mutateAsync({ employeeId, kind, component: component.trim(), amount: Number(amount), ...(periodId ? { payrollPeriodId: periodId } : {}), ...(note.trim() ? { note: note.trim() } : {}) });
      onClose();
    } catch (e) {
      setError(humanizeError(e, "Couldn't create the adjustment."));
    }
  };
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>New payroll adjustment</DialogTitle>
          <DialogDescription>One-off earnings or deductions folded into the next processed run{periodId ? ' for this period' : ''}.</DialogDescription>
        </DialogHeader>
        <label className="flex flex-col gap-1 text-sm">Employee *
          <select className={field} value={employeeId} onChange={(e) => setEmployeeId(e.target.value)}>
            <option value="">Select employee…</option>
            {(employees.data ?? []).map((e) => <option key={e.id} value={e.id}>{e.firstName} {e.lastName}</option>)}
          </select>
        </label>
        <label className="flex flex-col gap-1 text-sm">Kind *
          <select className={field} value={kind} onChange={(e) => setKind(e.target.value as 'earning' | 'deduction')}>
            <option value="earning">Earning</option>
            <option value="deduction">Deduction</option>
          </select>
        </label>
        <label className="flex flex-col gap-1 text-sm">Amount *<input className={field} type="number" min={0} step={0.01} value={amount} onChange={(e) => setAmount(e.target.value)} /></label>
        <label className="flex flex-col gap-1 text-sm">Component *<input className={field} placeholder="bonus, arrear, lop…" value={component} onChange={(e) => setComponent(e.target.value)} /></label>
        <label className="flex flex-col gap-1 text-sm">Note<input className={field} value={note} onChange={(e) => setNote(e.target.value)} /></label>
        {error && <p role="alert" className="text-sm text-error">{error}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>Cancel</Button>
          <Button disabled={!employeeId || !component.trim() || amount === '' || create.isPending} onClick={() => void submit()}>Create</Button>
        </div>
      </DialogContent>
    </Dialog>
  );
}

function ReimbursementsCard({ manager }: { manager: boolean }) {
  const employees = useEmployees({}, manager);
  const [whose, setWhose] = useState('');
  const claims = useReimbursements(manager && whose ? { employeeId: whose } : {});
  const review = useReviewReimbursement();
  const rows = claims.data ?? [];
  return (
    <Section
      title={`Reimbursements (${rows.length})`}
      action={manager ? (
        <select aria-label="Whose claims" className={field} value={whose} onChange={(e) => setWhose(e.target.value)}>
          <option value="">My claims</option>
          {(employees.data ?? []).map((e) => <option key={e.id} value={e.id}>{e.firstName} {e.lastName}</option>)}
        </select>
      ) : undefined}
    >
      {rows.length === 0 ? (
        <p className="text-sm text-text-muted">No reimbursement claims.</p>
      ) : (
        <ul className="divide-y divide-border">
          {rows.map((c) => (
            <li key={c.id} className="flex items-center gap-2 py-2 text-sm" data-testid="payroll-claim">
              <span className="flex-1">
                <span className="block">{inWords(c.category)} — {c.description}</span>
                <span className="text-xs text-text-muted">{c.expenseDate}{c.reviewNote ? ` · ${c.reviewNote}` : ''}</span>
              </span>
              <span>{formatMoney(c.amount, c.currency)}</span>
              <StatusBadge status={c.status} />
              {manager && c.status === 'pending' && (
                <>
                  <Button size="sm" variant="secondary" disabled={review.isPending} onClick={() => review.mutate({ id: c.id, body: { status: 'approved' } })}>Approve</Button>
                  <Button size="sm" variant="ghost" disabled={review.isPending} onClick={() => review.mutate({ id: c.id, body: { status: 'rejected' } })}>Reject</Button>
                </>
              )}
              {manager && c.status === 'approved' && <Button size="sm" variant="secondary" disabled={review.isPending} onClick={() => review.mutate({ id: c.id, body: { status: 'paid' } })}>Mark paid</Button>}
            </li>
          ))}
        </ul>
      )}
    </Section>
  );
}

function PolicyCard({ manager }: { manager: boolean }) {
  const policy = usePayrollPolicy();
  const save = useUpdatePayrollPolicy();
  const [draft, setDraft] = useState<(Omit<PayrollPolicy, 'taxSlabs'> & { taxSlabs: Array<{ upTo: string; rate: number }> }) | null>(null);
  const [error, setError] = useState<string | null>(null);
  const p = policy.data;
  const submit = async () => {
    if (!draft) return;
    setError(null);
    try {
      await save.mutateAsync({ ...draft, taxSlabs: draft.taxSlabs.map((s) => ({ upTo: slabBound(s.upTo), rate: s.rate })) });
      setDraft(null);
    } catch (e) {
      setError(humanizeError(e, "Couldn't save the policy."));
    }
  };
  return (
    <Section
      title="Payroll policy (India)"
      action={manager && !draft ? <Button size="sm" variant="secondary" disabled={!p} onClick={() => p && setDraft({ ...p, taxSlabs: p.taxSlabs.map((s) => ({ upTo: s.upTo === null ? '' : String(s.upTo), rate: s.rate })) })}>Edit</Button> : undefined}
    >
      {!draft && p && (
        <>
          <dl className="grid grid-cols-2 gap-x-6 gap-y-1 text-sm lg:grid-cols-3">
            {POLICY_FIELDS.map((f) => (
              <div key={f.key} className="flex justify-between gap-2"><dt className="text-text-secondary">{f.label}</dt><dd>{f.rate ? ratePercent(p[f.key]) : formatMoney(p[f.key], 'INR')}</dd></div>
            ))}
          </dl>
          <p className="mt-3 mb-1 text-sm font-medium">Tax slabs (new regime)</p>
          <div className="flex flex-wrap gap-1">{p.taxSlabs.map((s, i) => <Badge key={i} variant="secondary">{slabBadge(s)}</Badge>)}</div>
        </>
      )}
      {draft && (
        <div className="flex flex-col gap-2">
          <div className="grid grid-cols-2 gap-2 lg:grid-cols-3">
            {POLICY_FIELDS.map((f) => (
              <label key={f.key} className="flex flex-col gap-1 text-sm">{f.label}{f.rate ? ' (0–1)' : ''}
                <input className={field} type="number" step={0.001} min={0} value={draft[f.key]} onChange={(e) => setDraft({ ...draft, [f.key]: Number(e.target.value) })} />
              </label>
            ))}
          </div>
          {draft.taxSlabs.map((s, i) => (
            <div key={i} className="flex items-center gap-2">
              <input aria-label="up to (blank = ∞)" placeholder="up to (blank = ∞)" className={field} type="number" value={s.upTo} onChange={(e) => setDraft({ ...draft, taxSlabs: draft.taxSlabs.map((x, j) => (j === i ? { ...x, upTo: e.target.value } : x)) })} />
              <input aria-label="rate" placeholder="rate" className={field} type="number" step={0.01} min={0} max={1} value={s.rate} onChange={(e) => setDraft({ ...draft, taxSlabs: draft.taxSlabs.map((x, j) => (j === i ? { ...x, rate: Number(e.target.value) } : x)) })} />
              <Button size="sm" variant="ghost" onClick={() => setDraft({ ...draft, taxSlabs: draft.taxSlabs.filter((_, j) => j !== i) })}>Remove</Button>
            </div>
          ))}
          <Button size="sm" variant="ghost" className="self-start" onClick={() => setDraft({ ...draft, taxSlabs: [...draft.taxSlabs, { upTo: '', rate: 0 }] })}><Plus aria-hidden className="size-4" /> Add slab</Button>
          {error && <p role="alert" className="text-sm text-error">{error}</p>}
          <div className="flex gap-2">
            <Button disabled={save.isPending} onClick={() => void submit()}>Save policy</Button>
            <Button variant="secondary" onClick={() => setDraft(null)}>Cancel</Button>
          </div>
        </div>
      )}
    </Section>
  );
}
