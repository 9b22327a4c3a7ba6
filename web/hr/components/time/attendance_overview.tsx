import { useMemo, useState } from 'react';
import { Check, Eye, X } from 'lucide-react';
import { Button, EmptyState, ErrorState, Input, Skeleton, StatusBadge } from '@zentrova-one/ui';
import {
  addDays, BarChart, buildCsv, CSV_TYPE, fullName, initials, LOCAL, mondayOf, Pager, RingChart, startOfMonth, StatTile, today as todayIn, useListPage,
} from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk } from '../../../app/files';
import { setActiveViewByName } from '../../../app/navigation';
import { usePermissions } from '../../../app/permissions';
import { useAttendance, useAttendanceCorrections, useEmployees, useHrmsOverview, useLeaveRequests, useReviewAttendanceCorrection } from '../../queries';
import type { AttendanceRecord, Employee } from '../../types';
import { localTime } from '../../lib/time/attendance_figures';
import {
  activeEmployees, approvedByEmployee, attendanceMatrix, DAY_STATUSES, dayStatus, departmentRows, groupRecords, overviewMinutes, periodDays, trendLabelled,
  type DayStatus,
} from '../../lib/time/attendance_overview';
import { Choice, inputClass, Section } from './shared';

const PERIODS = [['today', 'Today'], ['week', 'This Week'], ['month', 'This Month'], ['custom', 'Custom Range']] as const;
type Period = (typeof PERIODS)[number][0];
const COLORS: Record<DayStatus, string> = { Present: 'var(--color-success)', Absent: 'var(--color-error)', 'On Leave': 'var(--color-primary)', Late: 'var(--color-warning)' };
const shortDate = (d: string) => new Date(`${d}T00:00:00`).toLocaleDateString(undefined, { day: 'numeric', month: 'short' });
const longDate = (d: string) => new Date(`${d}T00:00:00`).toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' });
const hm = (m: number | null) => (m === null ? '—' : `${Math.floor(m / 60)}h ${m % 60}m`);
const pct = (n: number, total: number) => (total ? `${((n / total) * 100).toFixed(1)}%` : '—');

/** HR's view of everyone's attendance: today's counts, the trend, departments, corrections and the table. */
export function AttendanceOverviewPage() {
  const today = todayIn(LOCAL);
  const [period, setPeriod] = useState<Period>('month');
  const [custom, setCustom] = useState({ from: today, to: today });
  const from = period === 'today' ? today : period === 'week' ? mondayOf(today) : period === 'month' ? startOfMonth(today) : custom.from;
  const to = period === 'custom' ? custom.to : today;
  const days = useMemo(() => periodDays(from, to, today), [from, to, today]);
  const employees = useEmployees({});
  const attendance = useAttendance({ from, to: days[days.length - 1] ?? from });
  const todays = useAttendance({ from: today, to: today });
  const leave = useLeaveRequests({});
  const overview = useHrmsOverview();
  const failed = [employees, attendance, todays].filter((q) => q.error);
  if (employees.isPending || attendance.isPending) return <Skeleton className="h-96 w-full" />;
  if (failed.length) return <ErrorState message={humanizeError(failed[0]!.error)} onRetry={() => failed.forEach((q) => void q.refetch())} />;
  return (
    <OverviewBody
      today={today}
      days={days}
      range={{ from, to }}
      period={period}
      onPeriod={setPeriod}
      custom={custom}
      onCustom={setCustom}
      employees={employees.data ?? []}
      records={attendance.data ?? []}
      todays={todays.data ?? []}
      leave={leave.data ?? []}
      total={overview.data?.totalEmployees}
    />
  );
}

interface BodyProps {
  today: string;
  days: string[];
  range: { from: string; to: string };
  period: Period;
  onPeriod: (p: Period) => void;
  custom: { from: string; to: string };
  onCustom: (c: { from: string; to: string }) => void;
  employees: Employee[];
  records: AttendanceRecord[];
  todays: AttendanceRecord[];
  leave: Parameters<typeof attendanceMatrix>[2];
  total?: number;
}

function OverviewBody(p: BodyProps) {
  const staff = useMemo(() => activeEmployees(p.employees), [p.employees]);
  const matrix = useMemo(() => attendanceMatrix(p.employees, p.records, p.leave, p.days), [p.employees, p.records, p.leave, p.days]);
  const departments = useMemo(() => departmentRows(p.employees, p.records, p.leave, p.days), [p.employees, p.records, p.leave, p.days]);
  const todayOf = useMemo(() => groupRecords(p.todays).get(p.today) ?? new Map<string, AttendanceRecord>(), [p.todays, p.today]);
  const leaveOf = useMemo(() => approvedByEmployee(p.leave), [p.leave]);
  const counts = useMemo(() => {
    const c: Record<DayStatus, number> = { Present: 0, Late: 0, Absent: 0, 'On Leave': 0 };
    for (const e of staff) c[dayStatus(todayOf.get(e.id), leaveOf.get(e.id) ?? [], p.today)] += 1;
    return c;
  }, [staff, todayOf, leaveOf, p.today]);
  const total = p.total ?? staff.length;
  const joined = staff.filter((e) => e.joiningDate && e.joiningDate.slice(0, 10) >= addDays(p.today, -30)).length;
  const labelled = trendLabelled(matrix.length);
  const ringTotal = DAY_STATUSES.reduce((s, k) => s + counts[k], 0);
  return (
    <div className="flex flex-col gap-4" data-testid="attendance-overview">
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-5">
        <StatTile label="Total Employees" value={total} note={joined ? `+${joined} joined in last 30 days` : 'Active employees'} />
        <StatTile label="Present Today" value={counts.Present} note={pct(counts.Present, total)} />
        <StatTile label="Absent Today" value={counts.Absent} note={pct(counts.Absent, total)} />
        <StatTile label="Late Today" value={counts.Late} note={pct(counts.Late, total)} />
        <StatTile label="On Leave Today" value={counts['On Leave']} note={pct(counts['On Leave'], total)} />
      </div>
      <div className="grid gap-4 lg:grid-cols-[2fr_1fr]">
        <Section title="Attendance Trend">
          {matrix.length === 0 ? (
            <p className="text-sm text-text-muted">No data in this range.</p>
          ) : (
            <BarChart
              label="Attendance Trend"
              bars={matrix.map((d, i) => {
                const sum = DAY_STATUSES.reduce((s, k) => s + d.counts[k], 0);
                return {
                  label: labelled[i] ? shortDate(d.day) : '', value: sum, tooltip: `${shortDate(d.day)} — ${sum} employees`,
                  parts: DAY_STATUSES.map((k) => ({ label: k, value: d.counts[k], color: COLORS[k] })),
                };
              })}
            />
          )}
        </Section>
        <Section title="Attendance Distribution">
          <RingChart
            label="Attendance Distribution"
            segments={DAY_STATUSES.map((k) => ({ label: `${k} ${ringTotal ? ((counts[k] / ringTotal) * 100).toFixed(1) : '0.0'}%`, value: counts[k], color: COLORS[k] }))}
            center={<span className="text-center text-sm"><b className="block text-lg">{ringTotal}</b>Employees</span>}
          />
        </Section>
      </div>
      <div className="grid gap-4 lg:grid-cols-2">
        <Section title="Department-wise Attendance" actions={<Button size="sm" variant="ghost" onClick={() => setActiveViewByName('departments')}>View All</Button>}>
          {departments.length === 0 ? <p className="text-sm text-text-muted">No departments yet.</p> : (
            <table className="w-full text-left text-sm">
              <thead className="text-text-muted"><tr><th className="py-1">Department</th><th>Total</th><th>Present %</th></tr></thead>
              <tbody>{departments.map((d) => <tr key={d.name} className="border-t border-border"><td className="py-1">{d.name}</td><td>{d.total}</td><td>{d.presentPercent}%</td></tr>)}</tbody>
            </table>
          )}
        </Section>
        <PendingCorrections />
      </div>
      <EmployeesTable {...p} todayOf={todayOf} leaveOf={leaveOf} staff={staff} />
    </div>
  );
}

function PendingCorrections() {
  const { can } = usePermissions();
  const corrections = useAttendanceCorrections({ status: 'pending' });
  const review = useReviewAttendanceCorrection();
  const rows = (corrections.data ?? []).filter((c) => c.status === 'pending');
  const time = (t?: string | null) => (t ? t.slice(11, 16) : '—');
  return (
    <Section title={<>Pending Attendance Corrections <span className="text-xs font-normal text-text-secondary">{rows.length} pending</span></>} testId="pending-corrections">
      {review.error && <p className="mb-2 text-sm text-error">{humanizeError(review.error)}</p>}
      {rows.length === 0 ? <p className="text-sm text-text-muted">No pending corrections.</p> : (
        <table className="w-full text-left text-sm">
          <thead className="text-text-muted"><tr>{['Employee', 'Date', 'Requested In', 'Requested Out', 'Reason', 'Status', 'Actions'].map((h) => <th key={h} className="py-1">{h}</th>)}</tr></thead>
          <tbody>
            {rows.map((c) => (
              <tr key={c.id} className="border-t border-border" data-testid="correction-row">
                <td className="py-1">{c.employeeName || c.employeeId}</td>
                <td>{c.date}</td>
                <td>{time(c.requestedCheckInAt)}</td>
                <td>{time(c.requestedCheckOutAt)}</td>
                <td>{c.reason}</td>
                <td><StatusBadge status={c.status} /></td>
                <td>
                  {can('hrms.attendance.approve') ? (
                    <span className="inline-flex gap-1">
                      <Button size="icon" variant="ghost" aria-label="Approve correction" disabled={review.isPending} onClick={() => review.mutate({ id: c.id, action: 'approve' })}><Check className="size-4" /></Button>
                      <Button size="icon" variant="ghost" aria-label="Reject correction" disabled={review.isPending} onClick={() => review.mutate({ id: c.id, action: 'reject' })}><X className="size-4" /></Button>
                    </span>
                  ) : '—'}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </Section>
  );
}

interface TableProps extends BodyProps {
  todayOf: Map<string, AttendanceRecord>;
  leaveOf: ReturnType<typeof approvedByEmployee>;
  staff: Employee[];
}

function EmployeesTable({ today, range, period, onPeriod, custom, onCustom, todayOf, leaveOf, staff }: TableProps) {
  const [search, setSearch] = useState('');
  const [department, setDepartment] = useState('all');
  const [location, setLocation] = useState('all');
  const [status, setStatus] = useState('all');
  const [perPage, setPerPage] = useState(10);
  const now = Date.now();
  const rows = useMemo(
    () => staff.map((e) => {
      const record = todayOf.get(e.id);
      return {
        e, record, name: fullName(e) || e.id, department: e.department?.name ?? e.departmentName ?? '', location: String((e as { address?: unknown }).address ?? ''),
        status: dayStatus(record, leaveOf.get(e.id) ?? [], today), minutes: overviewMinutes(record, now),
      };
    }),
    [staff, todayOf, leaveOf, today, now],
  );
  const departments = [...new Set(rows.map((r) => r.department).filter(Boolean))].sort();
  const locations = [...new Set(rows.map((r) => r.location).filter(Boolean))].sort();
  const q = search.trim().toLowerCase();
  const shown = rows.filter((r) => (!q || r.name.toLowerCase().includes(q) || (r.e.employeeNumber ?? '').toLowerCase().includes(q))
    && (department === 'all' || r.department === department) && (location === 'all' || r.location === location) && (status === 'all' || r.status === status));
  const list = useListPage(shown, { perPage, onPerPage: setPerPage, resetKey: [q, department, location, status] });
  const exportCsv = () => {
    const csv = buildCsv(['Employee', 'Employee ID', 'Department', 'Location', 'Status', 'Check In', 'Check Out', 'Working Hours'], shown.map((r) => [
      r.name, r.e.employeeNumber || '—', r.department || '—', r.location || '—', r.status,
      r.record?.checkInAt ? localTime(r.record.checkInAt) : '—', r.record?.checkOutAt ? localTime(r.record.checkOutAt) : '—', hm(r.minutes),
    ]));
    void saveBlobToDisk(new Blob([csv], { type: CSV_TYPE }), `attendance-${today}.csv`);
  };
  return (
    <Section
      title="Overall Attendance"
      testId="overall-attendance"
      actions={
        <div className="flex flex-wrap items-center gap-2">
          <Choice label={`${longDate(range.from)} – ${longDate(range.to)}`} value={period} options={PERIODS} onChange={onPeriod} />
          {period === 'custom' && (
            <>
              <input type="date" aria-label="Start" className={inputClass} value={custom.from} onChange={(e) => onCustom({ ...custom, from: e.target.value })} />
              <input type="date" aria-label="End" className={inputClass} value={custom.to} onChange={(e) => onCustom({ ...custom, to: e.target.value })} />
            </>
          )}
          <Button size="sm" variant="secondary" onClick={exportCsv}>Export</Button>
        </div>
      }
    >
      <div className="mb-3 flex flex-wrap items-center gap-2">
        <Input className="h-8 w-48" placeholder="Search employees..." value={search} onChange={(e) => setSearch(e.target.value)} />
        <Choice label="Department" hideLabel value={department} options={[['all', 'All Departments'], ...departments.map((d) => [d, d] as const)]} onChange={setDepartment} />
        {locations.length > 0 && <Choice label="Location" hideLabel value={location} options={[['all', 'All Locations'], ...locations.map((l) => [l, l] as const)]} onChange={setLocation} />}
        <Choice label="Status" hideLabel value={status} options={[['all', 'All Status'], ...(['Present', 'Absent', 'Late', 'On Leave'] as const).map((s) => [s, s] as const)]} onChange={setStatus} />
        <Button size="sm" variant="ghost" onClick={() => { setSearch(''); setDepartment('all'); setLocation('all'); setStatus('all'); }}>Clear</Button>
      </div>
      {shown.length === 0 ? <EmptyState title="No employees found." /> : (
        <>
          <table className="w-full text-left text-sm">
            <thead className="text-text-muted"><tr>{['Employee', 'Employee ID', 'Department', 'Location', 'Status (Today)', 'Check In', 'Check Out', 'Working Hours', ''].map((h) => <th key={h} className="py-2">{h}</th>)}</tr></thead>
            <tbody>
              {list.view.rows.map((r) => (
                <tr key={r.e.id} className="border-t border-border" data-testid="overview-row">
                  <td className="py-2"><span className="mr-2 inline-flex size-7 items-center justify-center rounded-full bg-surface text-xs">{initials(r.name)}</span>{r.name}</td>
                  <td>{r.e.employeeNumber || '—'}</td>
                  <td>{r.department || '—'}</td>
                  <td>{r.location || '—'}</td>
                  <td><StatusBadge status={r.status} /></td>
                  <td>{r.record?.checkInAt ? localTime(r.record.checkInAt) : '—'}</td>
                  <td>{r.record?.checkOutAt ? localTime(r.record.checkOutAt) : '—'}</td>
                  <td>{hm(r.minutes)}</td>
                  <td><Button size="icon" variant="ghost" aria-label="View employee" onClick={() => setActiveViewByName('employee-detail', { employeeId: r.e.id })}><Eye className="size-4" /></Button></td>
                </tr>
              ))}
            </tbody>
          </table>
          <Pager view={list.view} onPage={list.setPage} perPage={perPage} onPerPage={setPerPage} perPageLabel={(n) => `Show ${n} per page`} />
        </>
      )}
    </Section>
  );
}
