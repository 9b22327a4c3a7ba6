import { useMemo, useState } from 'react';
import { humanizeError } from '../../../app/api';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, StatusBadge } from '@zentrova-one/ui';
import { fullName } from '@zentrova-one/kit';
import type { Employee, PayrollPeriod } from '../../types';
import { useApprovePayrollPeriod, useCreatePayrollPeriod, useMarkPayrollPeriodPaid, usePayrollEligibility, useProcessPayrollPeriod } from '../../queries';
import { eligibilityText, isActiveEmployee, periodOfMonth, runMonth, skippedToast } from '../../lib/pay/payroll';
import { notify, skippedNames } from './pay_common';

const MONTHS = Array.from({ length: 12 }, (_, i) => new Date(Date.UTC(2000, i, 1)).toLocaleString('en-US', { month: 'long', timeZone: 'UTC' }));

export interface RunPayrollDialogProps {
  open: boolean;
  onClose: () => void;
  periods: readonly PayrollPeriod[];
  employees: readonly Employee[];
  canManage: boolean;
  canProcess: boolean;
  departmentOf: (e: Employee) => string;
}

/** Runs one calendar month: picks the month, the employees, shows their eligibility, and continues the month's period. */
export function RunPayrollDialog({ open, onClose, periods, employees, canManage, canProcess, departmentOf }: RunPayrollDialogProps) {
  const now = new Date();
  const [year, setYear] = useState(now.getUTCFullYear());
  const [month, setMonth] = useState(now.getUTCMonth() + 1);
  const [unticked, setUnticked] = useState<ReadonlySet<string>>(new Set());
  const [error, setError] = useState<string | null>(null);
  const create = useCreatePayrollPeriod();
  const process = useProcessPayrollPeriod();
  const approve = useApprovePayrollPeriod();
  const markPaid = useMarkPayrollPeriodPaid();
  const running = create.isPending || process.isPending || approve.isPending || markPaid.isPending;

  const span = runMonth(year, month);
  const period = periodOfMonth(periods, year, month);
  const status = period?.status.toLowerCase() ?? null;
  const selecting = !period || status === 'draft';
  const active = useMemo(() => employees.filter(isActiveEmployee), [employees]);
  const selected = active.filter((e) => !unticked.has(e.id));
  const eligibility = usePayrollEligibility({ startDate: span.startDate, endDate: span.endDate }, open && selecting && canProcess);
  const reasonsOf = new Map((eligibility.data ?? []).map((e) => [e.employeeId, e.reasons]));
  const nameOf = (id: string) => {
    const e = employees.find((x) => x.id === id);
    return e ? fullName(e) : undefined;
  };

  const reportSkipped = (skipped: ReadonlyArray<{ employeeId: string }>) => {
    const card = skippedToast(skippedNames(skipped, nameOf));
    if (card) notify(card.title, card.body);
  };

  const finish = async (work: () => Promise<void>, fallback: string) => {
    setError(null);
    try {
      await work();
      onClose();
    } catch (e) {
      setError(humanizeError(e, fallback));
    }
  };

  const onContinue = () =>
    finish(async () => {
      if (!period) return;
      if (status === 'draft') {
        const answer = await process.mutateAsync({ id: period.id, body: { employeeIds: selected.map((e) => e.id) } });
        reportSkipped(answer.skipped ?? []);
      } else if (status === 'processed') await approve.mutateAsync(period.id);
      else if (status === 'approved') await markPaid.mutateAsync(period.id);
    }, 'The payroll action failed — please try again.');

  const onCreate = () =>
    finish(async () => {
      const made = await create.mutateAsync({ name: span.name, startDate: span.startDate, endDate: span.endDate });
      if (canProcess) {
        const answer = await process.mutateAsync({ id: made.id, body: { employeeIds: selected.map((e) => e.id) } });
        reportSkipped(answer.skipped ?? []);
      }
    }, "Couldn't create the payroll period — please try again.");

  const toggleAll = () => setUnticked(unticked.size === active.length ? new Set() : new Set(active.map((e) => e.id)));
  const toggle = (id: string) => {
    const next = new Set(unticked);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    setUnticked(next);
  };

  let main: React.ReactNode = null;
  if (period) {
    if (status === 'draft') main = <Button disabled={running || selected.length === 0 || !canProcess} onClick={() => void onContinue()}>Process payroll</Button>;
    else if (status === 'processed') main = <Button disabled={running || !canManage} onClick={() => void onContinue()}>Approve payroll</Button>;
    else if (status === 'approved') main = <Button disabled={running || !canManage} onClick={() => void onContinue()}>Mark as paid</Button>;
    else if (status === 'paid') main = <Button disabled>Already paid</Button>;
  } else {
    main = <Button disabled={running || !canManage || (canProcess && selected.length === 0)} onClick={() => void onCreate()}>Create &amp; run</Button>;
  }

  return (
    <Dialog open={open} onOpenChange={(o) => !o && onClose()}>
      <DialogContent className="max-h-[90vh] max-w-xl overflow-y-auto" data-testid="run-payroll-dialog">
        <DialogHeader>
          <DialogTitle>Run Payroll</DialogTitle>
          <DialogDescription>Pick a month, then run or continue its payroll period.</DialogDescription>
        </DialogHeader>
        <label className="flex flex-col gap-1 text-sm">
          <span className="font-medium">Payroll month</span>
          <div className="flex gap-2">
            <select aria-label="Month" value={month} onChange={(e) => { setMonth(Number(e.target.value)); setUnticked(new Set()); }} className="h-9 rounded-md border border-border bg-surface px-2">
              {MONTHS.map((m, i) => <option key={m} value={i + 1}>{m}</option>)}
            </select>
            <select aria-label="Year" value={year} onChange={(e) => { setYear(Number(e.target.value)); setUnticked(new Set()); }} className="h-9 rounded-md border border-border bg-surface px-2">
              {[now.getUTCFullYear() - 1, now.getUTCFullYear(), now.getUTCFullYear() + 1].map((y) => <option key={y} value={y}>{y}</option>)}
            </select>
          </div>
        </label>
        <div className="text-sm">
          {period ? (
            <p className="flex items-center gap-2">Period status <StatusBadge status={period.status} /></p>
          ) : (
            <p>No period for {span.name} <span className="text-text-muted">Will be created</span></p>
          )}
        </div>
        {selecting ? (
          <div className="rounded-md border border-border">
            <div className="flex items-center justify-between border-b border-border px-3 py-2 text-sm">
              <label className="flex items-center gap-2">
                <input type="checkbox" aria-label="Select all employees" checked={active.length > 0 && unticked.size === 0} onChange={toggleAll} />
                Select all employees
              </label>
              <span data-testid="run-selected-count">{selected.length}/{active.length} selected</span>
            </div>
            {active.length === 0 ? (
              <p className="p-3 text-sm text-text-muted">No active employees.</p>
            ) : (
              <ul className="max-h-64 divide-y divide-border overflow-y-auto">
                {active.map((e) => {
                  const reasons = reasonsOf.get(e.id) ?? [];
                  return (
                    <li key={e.id} className="flex items-start gap-2 px-3 py-2 text-sm" data-testid="run-employee">
                      <input type="checkbox" aria-label={fullName(e)} checked={!unticked.has(e.id)} onChange={() => toggle(e.id)} className="mt-1" />
                      <div className="flex-1">
                        <p>{fullName(e)}{e.employeeNumber ? ` · ${e.employeeNumber}` : ''}</p>
                        <p className="text-xs text-text-muted">{departmentOf(e)}</p>
                        {reasons.length > 0 && <p className="text-xs text-warning">{eligibilityText(reasons, span.startDate)}</p>}
                      </div>
                    </li>
                  );
                })}
              </ul>
            )}
          </div>
        ) : (
          <p className="text-sm">Employees <b>{active.length}</b></p>
        )}
        {error && <p role="alert" className="text-sm text-error">{error}</p>}
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>Cancel</Button>
          {main}
        </div>
        {period && status === 'draft' && !canProcess && <p className="text-xs text-text-muted">You need the process payroll permission.</p>}
        {period && (status === 'processed' || status === 'approved') && !canManage && <p className="text-xs text-text-muted">You need the manage payroll permission.</p>}
      </DialogContent>
    </Dialog>
  );
}
