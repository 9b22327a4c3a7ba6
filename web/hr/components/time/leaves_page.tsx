import { useMemo, useState } from 'react';
import { Check, Pencil, Trash2, X } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, Input, Skeleton, StatusBadge, toast } from '@zentrova-one/ui';
import { addDays, initials, LOCAL, Pager, StatTile, today as todayIn, useListPage } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import {
  useAttendance, useCreateHoliday, useCreateLeaveType, useDeleteHoliday, useDeleteLeaveType, useEmployees, useHolidays, useLeaveBalances, useLeaveRequests,
  useLeaveTypes, useMyEmployee, useReviewLeaveRequest, useUpdateHoliday, useUpdateLeaveType,
} from '../../queries';
import type { Holiday, LeaveType, LeaveTypeBody } from '../../types';
import { quotaCell } from '../../lib/time/leave_logic';
import { ApplyLeaveDialog } from './leave_dialogs';
import { Choice, Field, inputClass, Section } from './shared';

const RANGES = [['all', 'All time'], ['7', 'Last 7 days'], ['30', 'Last 30 days'], ['90', 'Last 90 days']] as const;

/** HR's list of every leave request, with decisions and the policy editor. */
export function LeavesPage() {
  const { can } = usePermissions();
  // "Today" is the device's date, as the attendance pages date the same records.
  const today = todayIn(LOCAL);
  const requests = useLeaveRequests({});
  const employees = useEmployees({});
  const attendance = useAttendance({ from: today, to: today });
  const review = useReviewLeaveRequest();
  const [type, setType] = useState('all');
  const [range, setRange] = useState<(typeof RANGES)[number][0]>('all');
  const [search, setSearch] = useState('');
  const [perPage, setPerPage] = useState(10);
  const [policies, setPolicies] = useState(false);
  const [applying, setApplying] = useState(false);
  const all = useMemo(() => requests.data ?? [], [requests.data]);
  const departments = useMemo(() => new Map((employees.data ?? []).map((e) => [e.id, e.department?.name ?? e.departmentName ?? null])), [employees.data]);
  const types = [...new Set(all.map((r) => r.leaveTypeName).filter((n): n is string => Boolean(n)))].sort();
  const rows = useMemo(() => {
    const q = search.trim().toLowerCase();
    const since = range === 'all' ? null : addDays(today, -Number(range));
    return [...all]
      .sort((a, b) => b.startDate.localeCompare(a.startDate))
      .filter((r) => (type === 'all' || r.leaveTypeName === type) && (!since || r.startDate >= since))
      .filter((r) => !q || `${r.employeeName ?? ''} ${r.leaveTypeName ?? ''}`.toLowerCase().includes(q));
  }, [all, type, range, search, today]);
  const list = useListPage(rows, { perPage, onPerPage: setPerPage, resetKey: [type, range, search], form: 'four-and-last' });
  if (requests.isPending) return <Skeleton className="h-64 w-full" />;
  if (requests.error) return <ErrorState message={humanizeError(requests.error)} onRetry={() => void requests.refetch()} />;
  const approved = all.filter((r) => r.status === 'approved');
  return (
    <div className="flex flex-col gap-4" data-testid="leaves-page">
      <div className="flex items-center justify-between">
        <h1 className="text-xl font-semibold">Leaves</h1>
        <div className="flex gap-2">
          {can('hrms.leave.manage') && <Button variant="secondary" onClick={() => setPolicies(true)}>Manage Policies</Button>}
          {can('hrms.leave.apply') && <Button onClick={() => setApplying(true)}>Add New Leave</Button>}
        </div>
      </div>
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4">
        <StatTile label="Total Present" value={`${(attendance.data ?? []).length}/${(employees.data ?? []).length}`} />
        <StatTile label="Planned Leaves" value={approved.filter((r) => r.startDate > today).length} />
        <StatTile label="Unplanned Leaves" value={approved.filter((r) => r.startDate <= today).length} />
        <StatTile label="Pending Requests" value={all.filter((r) => r.status === 'pending').length} />
      </div>
      <Section
        title="Leave List"
        actions={
          <div className="flex flex-wrap items-center gap-2">
            <Choice label="Leave Type" value={type} options={[['all', 'All types'], ...types.map((t) => [t, t] as const)]} onChange={setType} />
            <Choice label="Sort By : " value={range} options={RANGES} onChange={setRange} />
            <Input className="h-8 w-44" placeholder="Search" value={search} onChange={(e) => setSearch(e.target.value)} aria-label="Search" />
            <Choice label="Row Per Page" value={String(perPage)} options={[['10', '10'], ['25', '25'], ['50', '50']]} onChange={(v) => setPerPage(Number(v))} />
          </div>
        }
      >
        {rows.length === 0 ? (
          <EmptyState title={search.trim() ? 'No leave requests match your search.' : 'No leave requests yet.'} />
        ) : (
          <>
            <table className="w-full text-left text-sm">
              <thead className="text-text-muted">
                <tr>{['Employee', 'Leave Type', 'From', 'To', 'No of Days', ''].map((h) => <th key={h} className="py-2">{h}</th>)}</tr>
              </thead>
              <tbody>
                {list.view.rows.map((r) => (
                  <tr key={r.id} className="border-t border-border" data-testid="leaves-row">
                    <td className="py-2">
                      <span className="mr-2 inline-flex size-7 items-center justify-center rounded-full bg-surface text-xs">{initials(r.employeeName ?? r.employeeId ?? '')}</span>
                      {r.employeeName || r.employeeId}
                      <span className="block pl-9 text-xs text-text-muted">{departments.get(r.employeeId ?? '') || '—'}</span>
                    </td>
                    <td>{r.leaveTypeName || 'Leave'}</td>
                    <td>{r.startDate}</td>
                    <td>{r.endDate}</td>
                    <td>{r.days === undefined ? '—' : `${r.days} ${r.days === 1 ? 'Day' : 'Days'}`}</td>
                    <td className="text-right">
                      {r.status === 'pending' && can('hrms.leave.approve') ? (
                        <span className="inline-flex gap-1">
                          <Button size="icon" variant="ghost" aria-label="Approve" disabled={review.isPending} onClick={() => review.mutate({ id: r.id, action: 'approve' })}><Check className="size-4" /></Button>
                          <Button size="icon" variant="ghost" aria-label="Reject" disabled={review.isPending} onClick={() => review.mutate({ id: r.id, action: 'reject' })}><X className="size-4" /></Button>
                        </span>
                      ) : (
                        <StatusBadge status={r.status} />
                      )}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
            <Pager view={list.view} onPage={list.setPage} />
          </>
        )}
      </Section>
      {policies && <PoliciesDialog onClose={() => setPolicies(false)} />}
      {applying && <OwnApply onClose={() => setApplying(false)} />}
    </div>
  );
}

function OwnApply({ onClose }: { onClose: () => void }) {
  const me = useMyEmployee();
  const types = useLeaveTypes();
  const balances = useLeaveBalances({ employeeId: me.data?.id }, Boolean(me.data?.id));
  return <ApplyLeaveDialog types={types.data ?? []} balances={balances.data ?? []} onClose={onClose} />;
}

const EMPTY_TYPE = { name: '', code: '', quota: '', period: 'month' as 'month' | 'year', accrual: 'monthly', isPaid: true, isActive: true };

/** The form's body: trimmed texts, the quota when given, and `monthly` accrual for a monthly quota. */
export function leaveTypeBody(form: typeof EMPTY_TYPE): LeaveTypeBody {
  return {
    name: form.name.trim(), code: form.code.trim(), ...(form.quota.trim() === '' ? {} : { annualQuota: Number(form.quota) }),
    quotaPeriod: form.period, accrual: form.period === 'year' ? form.accrual : 'monthly', isPaid: form.isPaid, isActive: form.isActive,
  };
}

/** A stored type as the form edits it. */
export function leaveTypeForm(t: LeaveType): typeof EMPTY_TYPE {
  return {
    name: t.name, code: t.code ?? '', quota: t.annualQuota === null || t.annualQuota === undefined ? '' : String(t.annualQuota),
    period: t.quotaPeriod === 'year' ? 'year' : 'month',
    accrual: t.accrual === 'upfront' || t.accrual === 'quarterly' || t.accrual === 'half_yearly' ? t.accrual : 'monthly',
    isPaid: t.isPaid === true, isActive: t.isActive !== false,
  };
}

function PoliciesDialog({ onClose }: { onClose: () => void }) {
  const [section, setSection] = useState<'types' | 'holidays'>('types');
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent className="max-w-3xl">
        <DialogHeader>
          <DialogTitle>Leave Policies</DialogTitle>
          <DialogDescription>Manage leave types and organisation holidays.</DialogDescription>
        </DialogHeader>
        <div role="tablist" className="flex gap-2">
          <Button size="sm" variant={section === 'types' ? 'default' : 'secondary'} role="tab" aria-selected={section === 'types'} onClick={() => setSection('types')}>Leave Types</Button>
          <Button size="sm" variant={section === 'holidays' ? 'default' : 'secondary'} role="tab" aria-selected={section === 'holidays'} onClick={() => setSection('holidays')}>Holidays</Button>
        </div>
        {section === 'types' ? <LeaveTypesEditor key="types" /> : <HolidaysEditor key="holidays" />}
      </DialogContent>
    </Dialog>
  );
}

function LeaveTypesEditor() {
  const types = useLeaveTypes();
  const create = useCreateLeaveType();
  const update = useUpdateLeaveType();
  const remove = useDeleteLeaveType();
  const [form, setForm] = useState(EMPTY_TYPE);
  const [editing, setEditing] = useState<string | null>(null);
  const set = <K extends keyof typeof EMPTY_TYPE>(k: K, v: (typeof EMPTY_TYPE)[K]) => setForm((f) => ({ ...f, [k]: v }));
  const reset = () => {
    setForm(EMPTY_TYPE);
    setEditing(null);
  };
  const save = () => {
    const body = leaveTypeBody(form);
    if (editing) update.mutate({ id: editing, body }, { onSuccess: reset });
    else create.mutate(body, { onSuccess: reset });
  };
  const del = (t: LeaveType) =>
    remove.mutate(t.id, {
      onSuccess: (answer) => {
        if (answer?.deactivated) toast.info(`"${t.name}" has balances or requests — deactivated instead of deleted.`);
      },
      onError: () => toast.error('Failed to delete leave type.'),
    });
  const failure = create.error ?? update.error;
  return (
    <div className="grid gap-3">
      <div className="grid grid-cols-2 gap-2 md:grid-cols-4">
        <Field label="Name"><Input placeholder="e.g. Sick Leave" value={form.name} onChange={(e) => set('name', e.target.value)} /></Field>
        <Field label="Code"><Input placeholder="e.g. SL" value={form.code} onChange={(e) => set('code', e.target.value)} /></Field>
        <Field label="Quota"><input type="number" min={0} placeholder="Days" className={inputClass} value={form.quota} onChange={(e) => set('quota', e.target.value)} /></Field>
        <Field label="Period">
          <select className={inputClass} value={form.period} onChange={(e) => set('period', e.target.value as 'month' | 'year')}>
            <option value="month">Per month</option>
            <option value="year">Per year</option>
          </select>
        </Field>
        {form.period === 'year' && (
          <Field label="Credited">
            <select className={inputClass} value={form.accrual} onChange={(e) => set('accrual', e.target.value)}>
              <option value="monthly">Monthly</option>
              <option value="quarterly">Quarterly</option>
              <option value="half_yearly">Half-yearly</option>
              <option value="upfront">Upfront</option>
            </select>
          </Field>
        )}
        <label className="flex items-center gap-2 text-sm"><input type="checkbox" checked={form.isPaid} onChange={(e) => set('isPaid', e.target.checked)} /> Paid</label>
        <label className="flex items-center gap-2 text-sm"><input type="checkbox" checked={form.isActive} onChange={(e) => set('isActive', e.target.checked)} /> Active</label>
      </div>
      <div className="flex gap-2">
        <Button size="sm" disabled={!form.name.trim() || !form.code.trim() || create.isPending || update.isPending} onClick={save}>{editing ? 'Update' : 'Add'}</Button>
        {editing && <Button size="sm" variant="secondary" onClick={reset}>Cancel</Button>}
      </div>
      {failure && <p className="text-sm text-error">{humanizeError(failure)}</p>}
      {(types.data ?? []).length === 0 ? (
        <p className="text-sm text-text-muted">No leave types configured.</p>
      ) : (
        <table className="w-full text-left text-sm">
          <thead className="text-text-muted"><tr>{['Name', 'Code', 'Quota', 'Paid', 'Status', ''].map((h) => <th key={h} className="py-1">{h}</th>)}</tr></thead>
          <tbody>
            {(types.data ?? []).map((t) => (
              <tr key={t.id} className="border-t border-border">
                <td className="py-1">{t.name}</td>
                <td>{t.code || '—'}</td>
                <td>{quotaCell(t)}</td>
                <td>{t.isPaid ? 'Yes' : 'No'}</td>
                <td><StatusBadge status={t.isActive === false ? 'inactive' : 'active'} /></td>
                <td className="text-right">
                  <Button size="icon" variant="ghost" aria-label={`Edit ${t.name}`} onClick={() => { setEditing(t.id); setForm(leaveTypeForm(t)); }}><Pencil className="size-4" /></Button>
                  <Button size="icon" variant="ghost" aria-label={`Delete ${t.name}`} onClick={() => del(t)}><Trash2 className="size-4" /></Button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
}

function HolidaysEditor() {
  const holidays = useHolidays();
  const create = useCreateHoliday();
  const update = useUpdateHoliday();
  const remove = useDeleteHoliday();
  const [form, setForm] = useState({ name: '', date: '', isRecurring: false });
  const [editing, setEditing] = useState<string | null>(null);
  const reset = () => {
    setForm({ name: '', date: '', isRecurring: false });
    setEditing(null);
  };
  const save = () => {
    const body = { name: form.name.trim(), date: form.date, isRecurring: form.isRecurring };
    if (editing) update.mutate({ id: editing, body }, { onSuccess: reset });
    else create.mutate(body, { onSuccess: reset });
  };
  const edit = (h: Holiday) => {
    setEditing(h.id);
    setForm({ name: h.name, date: new Date(h.date).toISOString().slice(0, 10), isRecurring: h.isRecurring === true });
  };
  return (
    <div className="grid gap-3">
      <div className="grid grid-cols-3 gap-2">
        <Field label="Name"><Input placeholder="e.g. Diwali" value={form.name} onChange={(e) => setForm({ ...form, name: e.target.value })} /></Field>
        <Field label="Date"><input type="date" className={inputClass} value={form.date} onChange={(e) => setForm({ ...form, date: e.target.value })} /></Field>
        <label className="flex items-center gap-2 text-sm"><input type="checkbox" checked={form.isRecurring} onChange={(e) => setForm({ ...form, isRecurring: e.target.checked })} /> Recurring</label>
      </div>
      <div className="flex gap-2">
        <Button size="sm" disabled={!form.name.trim() || !form.date || create.isPending || update.isPending} onClick={save}>{editing ? 'Update' : 'Add'}</Button>
        {editing && <Button size="sm" variant="secondary" onClick={reset}>Cancel</Button>}
      </div>
      {(holidays.data ?? []).length === 0 ? (
        <p className="text-sm text-text-muted">No holidays configured.</p>
      ) : (
        <table className="w-full text-left text-sm">
          <thead className="text-text-muted"><tr>{['Name', 'Date', 'Recurring', ''].map((h) => <th key={h} className="py-1">{h}</th>)}</tr></thead>
          <tbody>
            {(holidays.data ?? []).map((h) => (
              <tr key={h.id} className="border-t border-border">
                <td className="py-1">{h.name}</td>
                <td>{h.date.slice(0, 10)}</td>
                <td>{h.isRecurring ? 'Yes' : 'No'}</td>
                <td className="text-right">
                  <Button size="icon" variant="ghost" aria-label={`Edit ${h.name}`} onClick={() => edit(h)}><Pencil className="size-4" /></Button>
                  <Button size="icon" variant="ghost" aria-label={`Delete ${h.name}`} onClick={() => remove.mutate(h.id)}><Trash2 className="size-4" /></Button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
}
