import { useMemo, useState, type ReactNode } from 'react';
import { Play } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Badge, Button, EmptyState, ErrorState, ListSkeleton, StatusBadge, toast, useConfirm } from '@zentrova-one/ui';
import { BarChart, ChartLegend, formatCalendarDate, formatMoney, fullName, initials, ListPage, RingChart, type ListColumn } from '@zentrova-one/kit';
import * as api from '../../api/pay';
import type { Employee, Payslip, PayrollPeriod, PayrollSummaryRow } from '../../types';
import {
  useApprovePayrollPeriod, useEmployees, useHrmsOverview, useMarkPayrollPeriodPaid, useNotifyPayrollPeriod, usePayrollPeriods,
  usePayrollSummary, usePayslips, useProcessPayrollPeriod,
} from '../../queries';
import {
  AWAITING, costTrend, costTrendBars, deductionTotal, departmentRing, grossOf, isActiveEmployee, netOf, notifiedText, pageCurrency,
  payrollCsvName, payslipMatches, payslipSearchText, payslipStatusWord, periodCounts, periodLabel, skippedToast, slipMoney, trackerSteps, trendText,
} from '../../lib/pay/payroll';
import { MyPayrollPage } from './my_payroll_page';
import { Figure, notify, saveDownload, Section, skippedNames } from './pay_common';
import { PayslipDetailDialog } from './payslip_dialog';
import { RunPayrollDialog } from './run_payroll_dialog';

const NO_ACCESS = <EmptyState title="You don't have access to payroll" description="Payroll data is restricted to authorised roles." />;

/** The payroll view: administrators get the dashboard, everybody else their own payroll. */
export function PayrollView() {
  const { can } = usePermissions();
  if (can('hrms.payroll.manage') || can('hrms.payroll.process')) return <PayrollAdminPage />;
  return <MyPayrollPage />;
}

const departmentName = (e: Employee | undefined) => e?.department?.name ?? e?.departmentName ?? '';
const designationName = (e: Employee | undefined) => e?.designation?.title ?? e?.designation?.name ?? e?.designationName ?? '';

interface RowActionsProps {
  period: PayrollPeriod;
  canManage: boolean;
  canProcess: boolean;
  canExport: boolean;
  nameOf: (id: string) => string | undefined;
  confirm: (request: { message: string }) => Promise<boolean>;
}

/** A period's actions on this page; clicks never reach the row. */
function RowActions({ period, canManage, canProcess, canExport, nameOf, confirm }: RowActionsProps) {
  const process = useProcessPayrollPeriod();
  const approve = useApprovePayrollPeriod();
  const markPaid = useMarkPayrollPeriodPaid();
  const notifyCall = useNotifyPayrollPeriod();
  const [exporting, setExporting] = useState(false);
  const status = period.status.toLowerCase();
  const label = periodLabel(period);
  const busy = process.isPending || approve.isPending || markPaid.isPending || notifyCall.isPending || exporting;
  const fail = (fallback: string) => (e: unknown) => notifyFailure(e, fallback);

  const buttons: ReactNode[] = [];
  if (canProcess && status === 'draft') {
    buttons.push(
      <Button key="process" size="sm" variant="secondary" disabled={busy} onClick={() => process.mutateAsync({ id: period.id }).then((a) => {
        const card = skippedToast(skippedNames(a.skipped ?? [], nameOf));
        if (card) notify(card.title, card.body);
      }, fail('The payroll action failed — please try again.'))}>Process</Button>,
    );
  }
  if (canManage && status === 'processed') buttons.push(<Button key="approve" size="sm" variant="secondary" disabled={busy} onClick={() => approve.mutateAsync(period.id).catch(fail('The payroll action failed — please try again.'))}>Approve</Button>);
  if (canManage && status === 'approved') {
    buttons.push(
      <Button key="paid" size="sm" variant="secondary" disabled={busy} onClick={async () => {
        if (await confirm({ message: `Mark "${label}" as paid?` })) await markPaid.mutateAsync(period.id).catch(fail('The payroll action failed — please try again.'));
      }}>Mark paid</Button>,
    );
  }
  if (canManage && (status === 'paid' || status === 'locked')) {
    buttons.push(
      <Button key="email" size="sm" variant="secondary" disabled={busy} onClick={async () => {
        if (!(await confirm({ message: `Email payslip notifications for "${label}" to every employee's work email?` }))) return;
        await notifyCall.mutateAsync(period.id).then((a) => notify('Payslip emails queued', notifiedText(a.notified)), fail("Couldn't queue payslip emails — please try again."));
      }}>Email payslips</Button>,
    );
  }
  if (canExport && status !== 'draft') {
    buttons.push(
      <Button key="csv" size="sm" variant="secondary" disabled={busy} onClick={async () => {
        setExporting(true);
        await saveDownload(() => api.exportPayrollPeriodCsv(period.id), payrollCsvName(label), 'Export failed — please try again.');
        setExporting(false);
      }}>Export CSV</Button>,
    );
  }
  return <div className="flex flex-wrap gap-1" onClick={(e) => e.stopPropagation()}>{buttons}</div>;
}

function notifyFailure(error: unknown, fallback: string) {
  toast.error(humanizeError(error, fallback));
}

function Tracker({ period }: { period: PayrollPeriod | undefined }) {
  const steps = trackerSteps(period?.status);
  return (
    <Section title="Payroll Status" subtitle={periodLabel(period)}>
      <ol className="flex items-center gap-2" data-testid="payroll-tracker">
        {steps.map((s, i) => (
          <li key={s.label} className="flex flex-1 items-center gap-2" data-state={s.state}>
            <span className={`flex size-7 shrink-0 items-center justify-center rounded-full text-xs font-semibold ${s.state === 'done' ? 'bg-success text-white' : s.state === 'active' ? 'bg-primary text-primary-foreground' : 'bg-border text-text-secondary'}`}>
              {s.state === 'done' ? '✓' : i + 1}
            </span>
            <span className="text-xs">
              <span className="block font-medium text-text">{s.label}</span>
              <span className="text-text-muted">{s.state === 'done' ? 'Completed' : s.state === 'active' ? 'In Progress' : 'Pending'}</span>
            </span>
            {i < steps.length - 1 && <span className={`h-0.5 flex-1 ${s.state === 'done' ? 'bg-success' : 'bg-border'}`} />}
          </li>
        ))}
      </ol>
    </Section>
  );
}

/** The payroll administrators' dashboard over one period. */
export function PayrollAdminPage() {
  const { can } = usePermissions();
  const canManage = can('hrms.payroll.manage');
  const canProcess = canManage || can('hrms.payroll.process');
  const canExport = can('hrms.payroll.export');
  const periods = usePayrollPeriods();
  const summary = usePayrollSummary();
  const employees = useEmployees();
  const overview = useHrmsOverview();
  const { confirm, dialog } = useConfirm();
  const [chosen, setChosen] = useState<string | null>(null);
  const [tab, setTab] = useState<'employees' | 'approvals' | 'periods'>('employees');
  const [search, setSearch] = useState('');
  const [department, setDepartment] = useState('all');
  const [shown, setShown] = useState<Payslip | null>(null);
  const [running, setRunning] = useState(false);
  const [exporting, setExporting] = useState(false);

  const periodList = periods.data ?? [];
  const period = periodList.find((p) => p.id === chosen) ?? periodList[0];
  const slips = usePayslips({ payrollPeriodId: period?.id }, Boolean(period));
  const staff = useMemo(() => employees.data ?? [], [employees.data]);
  const byId = useMemo(() => new Map(staff.map((e) => [e.id, e])), [staff]);
  const rows = useMemo(() => slips.data ?? [], [slips.data]);
  const summaryRows: PayrollSummaryRow[] = summary.data ?? [];
  const summaryOf = (id: string) => summaryRows.find((r) => r.periodId === id);
  const nameOf = (id: string) => {
    const e = byId.get(id);
    return e ? fullName(e) : rows.find((s) => s.employeeId === id)?.employeeName ?? undefined;
  };
  // Each payslip's search text is made once per answer; a keystroke only compares.
  const indexed = useMemo(() => rows.map((s) => ({ s, e: byId.get(s.employeeId), text: payslipSearchText(s, byId.get(s.employeeId)) })), [rows, byId]);
  const filtered = useMemo(
    () => indexed.filter(({ s, e, text }) => payslipMatches(s, e, search, text) && (department === 'all' || departmentName(e) === department)).map(({ s }) => s),
    [indexed, search, department],
  );

  if (!can('hrms.payroll.view')) return NO_ACCESS;
  if (periods.isPending || employees.isPending || (period && slips.isPending)) return <div className="p-6"><ListSkeleton rows={6} /></div>;

  const active = staff.filter(isActiveEmployee).length;
  const currency = pageCurrency(rows);
  const counts = periodCounts(period?.status, rows.length, active);
  const row = period ? summaryOf(period.id) : undefined;
  const trend = costTrend(summaryRows, period?.id);
  const bars = costTrendBars(summaryRows, currency);
  const ring = departmentRing(rows, (id) => departmentName(byId.get(id)), currency);
  const departments = [...new Set(staff.map(departmentName).filter(Boolean))].sort();
  const awaiting = periodList.filter((p) => AWAITING.has(p.status.toLowerCase()));
  const actions = (p: PayrollPeriod) => <RowActions period={p} canManage={canManage} canProcess={canProcess} canExport={canExport} nameOf={nameOf} confirm={confirm} />;

  const columns: ListColumn<Payslip>[] = [
    {
      key: 'employee', header: 'Employee', cell: (s) => {
        const e = byId.get(s.employeeId);
        const name = s.employeeName || (e ? fullName(e) : s.employeeId);
        return (
          <span className="flex items-center gap-2">
            <span className="flex size-8 items-center justify-center rounded-full bg-primary/15 text-xs font-semibold text-primary">{initials(name)}</span>
            <span>
              <span className="block font-medium text-text">{name}</span>
              <span className="text-xs text-text-muted">{e?.employeeNumber || s.employeeId.slice(0, 8)}</span>
            </span>
          </span>
        );
      },
    },
    { key: 'department', header: 'Department', cell: (s) => departmentName(byId.get(s.employeeId)) || '—' },
    { key: 'designation', header: 'Designation', cell: (s) => designationName(byId.get(s.employeeId)) || '—' },
    { key: 'type', header: 'Employment Type', cell: (s) => String((byId.get(s.employeeId) as Record<string, unknown> | undefined)?.employmentType ?? '—').replace(/_/g, ' ') },
    { key: 'gross', header: 'Gross', cell: (s) => slipMoney(grossOf(s), s) },
    { key: 'deductions', header: 'Deductions', cell: (s) => slipMoney(deductionTotal(s), s) },
    { key: 'net', header: 'Net Pay', cell: (s) => slipMoney(netOf(s), s) },
    { key: 'status', header: 'Status', cell: (s) => <StatusBadge status={payslipStatusWord(s.status)} /> },
    { key: 'view', header: '', cell: (s) => <Button size="sm" variant="ghost" onClick={(e) => { e.stopPropagation(); setShown(s); }}>View payslip</Button> },
  ];

  const periodTable = (list: readonly PayrollPeriod[], withDates: boolean, onRow?: (p: PayrollPeriod) => void) => (
    <div className="overflow-x-auto rounded-lg border border-border">
      <table className="w-full text-left text-sm">
        <thead className="bg-surface text-xs text-text-secondary uppercase">
          <tr>
            <th className="px-3 py-2">Period</th>
            {withDates && <th className="px-3 py-2">Dates</th>}
            <th className="px-3 py-2">Headcount</th>
            <th className="px-3 py-2">Gross</th>
            <th className="px-3 py-2">Net</th>
            <th className="px-3 py-2">Status</th>
            <th className="px-3 py-2" />
          </tr>
        </thead>
        <tbody>
          {list.map((p) => {
            const s = summaryOf(p.id);
            return (
              <tr key={p.id} className={`border-t border-border ${onRow ? 'cursor-pointer hover:bg-surface' : ''}`} onClick={() => onRow?.(p)} data-testid="payroll-period-row">
                <td className="px-3 py-2 font-medium">{periodLabel(p)}</td>
                {withDates && <td className="px-3 py-2">{formatCalendarDate(p.startDate)} – {formatCalendarDate(p.endDate)}</td>}
                <td className="px-3 py-2">{s?.headcount ?? '—'}</td>
                <td className="px-3 py-2">{s ? formatMoney(s.grossTotal, s.currency) : '—'}</td>
                <td className="px-3 py-2">{s ? formatMoney(s.netTotal, s.currency) : '—'}</td>
                <td className="px-3 py-2"><StatusBadge status={p.status} /></td>
                <td className="px-3 py-2">{actions(p)}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );

  let body: ReactNode;
  if (tab === 'employees') {
    let empty: ReactNode = <EmptyState title="No payroll period" description="Run payroll to create a period and generate payslips." />;
    if (period && rows.length === 0) empty = <EmptyState title="No payslips" description="Payslips appear after this payroll run is processed." />;
    else if (period) empty = <p className="py-6 text-center text-sm text-text-muted">No employees match this filter.</p>;
    body = slips.isError ? (
      <ErrorState onRetry={() => void slips.refetch()} />
    ) : (
      <ListPage
        rows={filtered}
        columns={columns}
        rowKey={(s) => s.id}
        label="Payslips"
        perPage={8}
        pager="five-and-last"
        summary={(first, last, total) => `Showing ${first}–${last} of ${total} employees`}
        resetKey={[search, department, period?.id]}
        onRowClick={setShown}
        empty={empty}
        toolbar={
          <div className="mb-3 flex flex-wrap items-center gap-2">
            <input aria-label="Search employees" placeholder="Search employees..." value={search} onChange={(e) => setSearch(e.target.value)} className="h-9 w-64 rounded-md border border-border bg-surface px-3 text-sm" />
            <select aria-label="Department" value={department} onChange={(e) => setDepartment(e.target.value)} className="h-9 rounded-md border border-border bg-surface px-2 text-sm">
              <option value="all">All Departments</option>
              {departments.map((d) => <option key={d} value={d}>{d}</option>)}
            </select>
            {canExport && period && (
              <Button variant="secondary" size="sm" disabled={exporting} onClick={async () => {
                setExporting(true);
                await saveDownload(() => api.exportPayrollPeriodCsv(period.id), payrollCsvName(periodLabel(period)), 'Export failed — please try again.');
                setExporting(false);
              }}>Export</Button>
            )}
          </div>
        }
      />
    );
  } else if (tab === 'approvals') {
    body = awaiting.length === 0 ? <EmptyState title="Nothing to action" description="Payroll periods needing processing, approval, or disbursement appear here." /> : periodTable(awaiting, false);
  } else if (periods.isError) {
    body = <ErrorState onRetry={() => void periods.refetch()} />;
  } else {
    body = periodList.length === 0 ? <EmptyState title="No payroll periods" description="Payroll periods appear once payroll is configured." /> : periodTable(periodList, true, (p) => { setChosen(p.id); setTab('employees'); });
  }

  const tabButton = (id: typeof tab, label: string) => (
    <button type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)} className={`rounded-md px-3 py-1.5 text-sm ${tab === id ? 'bg-primary text-primary-foreground' : 'text-text-secondary hover:bg-surface'}`}>{label}</button>
  );

  return (
    <div className="flex flex-col gap-4" data-testid="payroll-admin-page">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-text">Payroll</h1>
          <p className="text-sm text-text-secondary">Manage employee compensation, process payroll, and ensure compliance — all in one place.</p>
        </div>
        <div className="flex items-center gap-2">
          <select aria-label="Payroll period" value={period?.id ?? ''} onChange={(e) => setChosen(e.target.value)} className="h-9 rounded-md border border-border bg-surface px-2 text-sm">
            {periodList.length === 0 ? <option value="">No periods</option> : periodList.map((p) => <option key={p.id} value={p.id}>{periodLabel(p)}</option>)}
          </select>
          {canProcess && <Button onClick={() => setRunning(true)}><Play aria-hidden className="size-4" /> Run Payroll</Button>}
        </div>
      </header>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <Figure label="Total Employees" value={overview.data?.totalEmployees ?? staff.length} note={`${active} active`} />
        <Figure
          label="Total Payroll Cost"
          testId="payroll-cost"
          value={row && row.grossTotal ? formatMoney(row.grossTotal, row.currency ?? currency) : '—'}
          trend={trend !== null ? <Badge variant={trend >= 0 ? 'success' : 'error'}>{trendText(trend)}</Badge> : undefined}
          note="vs previous period"
        />
        <Figure label="Processed" testId="payroll-processed" value={counts.processed} note={counts.processedNote} />
        <Figure label="Pending" testId="payroll-pending" value={counts.pending} note={counts.pendingNote} />
      </div>
      <Tracker period={period} />
      <div className="grid gap-3 lg:grid-cols-2">
        <Section title="Payroll Cost Trend" subtitle="Net pay per period">
          {bars.length === 0 ? (
            <p className="text-sm text-text-muted">No processed payroll yet.</p>
          ) : (
            <BarChart label="Net pay per period" minPercent={4} bars={bars.map((b) => ({ label: b.label, value: b.value, tooltip: b.tooltip, highlight: b.highlight, valueLabel: b.highlight ? formatMoney(b.value, currency, { fractionDigits: 0 }) : undefined }))} />
          )}
        </Section>
        <Section title="Cost by Department">
          {ring.total <= 0 ? (
            <p className="text-sm text-text-muted">No payslips in this period.</p>
          ) : (
            <div className="flex items-center gap-6">
              <RingChart label="Cost by Department" segments={ring.segments} center={<><span className="text-sm font-semibold">{ring.centre}</span><span className="text-xs text-text-muted">Total</span></>} />
              <ChartLegend items={ring.segments.map((s) => ({ label: s.label, text: `${s.percent}%`, color: s.color }))} />
            </div>
          )}
        </Section>
      </div>
      <div role="tablist" className="flex gap-1">
        {tabButton('employees', 'Employees')}
        {tabButton('approvals', `Approvals (${awaiting.length})`)}
        {tabButton('periods', 'Periods')}
      </div>
      {body}
      <PayslipDetailDialog
        slip={shown}
        employee={shown ? byId.get(shown.employeeId) : undefined}
        name={shown ? shown.employeeName || nameOf(shown.employeeId) || shown.employeeId : ''}
        onClose={() => setShown(null)}
      />
      {running && (
        <RunPayrollDialog open onClose={() => setRunning(false)} periods={periodList} employees={staff} canManage={canManage} canProcess={canProcess} departmentOf={(e) => departmentName(e) || '—'} />
      )}
      {dialog}
    </div>
  );
}
