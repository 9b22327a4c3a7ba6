import { useMemo, useState } from 'react';
import { ChevronLeft, ChevronRight, Download } from 'lucide-react';
import { Button, EmptyState, ErrorState, Input, Skeleton, StatusBadge, cn } from '@zentrova-one/ui';
import {
  ActivityList, DetailPanel, formatCalendarDate, fullName, initials, LOCAL, Pager, StatTile, today as todayIn, useListPage, type CalendarDate,
} from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk } from '../../../app/files';
import { usePermissions } from '../../../app/permissions';
import {
  useAttendance, useAttendanceCorrections, useDepartments, useEmployees, useHolidays, useLeaveRequests, useReviewAttendanceCorrection,
  useReviewTimesheetAccessRequest, useTimesheetAccessRequests,
} from '../../queries';
import type { AttendanceCorrection, AttendanceRecord, Department, Employee, Holiday, LeaveRequest, TimesheetAccessRequest } from '../../types';
import { hoursAndMinutes, localTime, recordDate } from '../../lib/time/attendance_figures';
import {
  dayHead, departmentName, filterGridEmployees, gridCsv, gridDays, gridFigures, gridLabel, hoursText, leaveDays, longDay, rowSummary, stepAnchor, timeGrid,
  type CellKind, type GridPeriod, type GridRow,
} from '../../lib/time/time_grid';
import { Choice, Section, useNow } from './shared';

const PER_PAGE = 10;

/** Cell looks by kind, and the legend's words. */
const CELL_LOOK: Record<CellKind, string> = {
  work: 'bg-success/15 text-success',
  overtime: 'bg-primary/15 text-primary font-semibold',
  leave: 'bg-warning/15 text-warning',
  holiday: 'bg-accent/15 text-accent',
  wfh: 'bg-info/15 text-info',
  halfday: 'bg-warning/10 text-text',
  absent: 'bg-error/15 text-error',
  notlogged: 'text-text-muted',
  off: 'text-text-muted',
  future: 'text-text-muted',
};
const LEGEND: ReadonlyArray<readonly [CellKind, string]> = [
  ['work', 'Work Hours'], ['overtime', 'Overtime'], ['leave', 'Leave'], ['holiday', 'Holiday'], ['wfh', 'WFH'], ['halfday', 'Half Day'], ['absent', 'Absent'], ['notlogged', 'Not Logged'],
];

interface Selected {
  employeeId: string;
  day: CalendarDate;
}

/** The team's worked hours per employee and day, with the approvals queue beside it. */
export function AllTimesheetsPage() {
  const today = todayIn(LOCAL);
  const now = useNow(60_000);
  const { can } = usePermissions();
  const mayUnlock = can('hrms.timesheet.manage');
  const [period, setPeriod] = useState<GridPeriod>('month');
  const [anchor, setAnchor] = useState<CalendarDate>(today);
  const [selected, setSelected] = useState<Selected | null>(null);
  const [section, setSection] = useState<'timesheet' | 'approvals'>('timesheet');
  const days = useMemo(() => gridDays(anchor, period), [anchor, period]);
  const employees = useEmployees({});
  const departments = useDepartments();
  const attendance = useAttendance({ from: days[0]!, to: days[days.length - 1]! });
  const leave = useLeaveRequests({});
  const holidays = useHolidays();
  const corrections = useAttendanceCorrections({ status: 'pending' });
  const unlocks = useTimesheetAccessRequests({ status: 'pending' }, mayUnlock);

  const pendingCorrections = useMemo(() => (corrections.data ?? []).filter((c) => (c.status ?? 'pending') === 'pending'), [corrections.data]);
  const pendingUnlocks = useMemo(() => (mayUnlock ? (unlocks.data ?? []).filter((r) => r.status === 'pending') : []), [mayUnlock, unlocks.data]);
  const pending = pendingCorrections.length + pendingUnlocks.length;

  const move = (next: CalendarDate) => {
    setAnchor(next);
    setSelected(null);
  };
  const failed = [employees, attendance].find((q) => q.error);
  return (
    <div className="flex flex-col gap-4" data-testid="all-timesheets">
      <div className="flex flex-wrap items-center gap-2">
        <Choice label="Period" hideLabel value={period} options={[['month', 'Month'], ['week', 'Week']]} onChange={(p) => { setPeriod(p); setSelected(null); }} />
        <Button size="sm" variant="secondary" onClick={() => move(today)}>Today</Button>
        <Button size="icon" variant="ghost" aria-label={period === 'month' ? 'Previous month' : 'Previous week'} onClick={() => move(stepAnchor(anchor, period, -1))}><ChevronLeft className="size-4" /></Button>
        <Button size="icon" variant="ghost" aria-label={period === 'month' ? 'Next month' : 'Next week'} onClick={() => move(stepAnchor(anchor, period, 1))}><ChevronRight className="size-4" /></Button>
        <h2 className="text-base font-semibold" data-testid="period-label">{gridLabel(days, period)}</h2>
      </div>
      <div role="tablist" aria-label="Sections" className="flex gap-1 border-b border-border">
        {([['timesheet', 'Timesheet'], ['approvals', pending ? `Approvals (${pending})` : 'Approvals']] as const).map(([id, label]) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={section === id}
            onClick={() => setSection(id)}
            className={cn('-mb-px border-b-2 px-3 py-1.5 text-sm', section === id ? 'border-primary font-medium' : 'border-transparent text-text-secondary')}
          >
            {label}
          </button>
        ))}
      </div>
      {section === 'approvals' ? (
        <Approvals corrections={pendingCorrections} unlocks={pendingUnlocks} />
      ) : employees.isPending || attendance.isPending ? (
        <Skeleton className="h-96 w-full" />
      ) : failed ? (
        <ErrorState message={humanizeError(failed.error)} onRetry={() => { void employees.refetch(); void attendance.refetch(); }} />
      ) : (
        <GridSection
          period={period}
          days={days}
          today={today}
          now={now}
          employees={employees.data ?? []}
          departments={departments.data ?? []}
          records={attendance.data ?? []}
          leave={leave.data ?? []}
          holidays={holidays.data ?? []}
          pending={pending}
          selected={selected}
          onSelect={setSelected}
        />
      )}
    </div>
  );
}

interface GridProps {
  period: GridPeriod;
  days: CalendarDate[];
  today: CalendarDate;
  now: number;
  employees: Employee[];
  departments: Department[];
  records: AttendanceRecord[];
  leave: LeaveRequest[];
  holidays: Holiday[];
  pending: number;
  selected: Selected | null;
  onSelect: (s: Selected | null) => void;
}

function GridSection(p: GridProps) {
  const [search, setSearch] = useState('');
  const [department, setDepartment] = useState('all');
  const rows = useMemo(() => timeGrid(p.employees, p.records, p.leave, p.holidays, p.days, p.today, p.now), [p.employees, p.records, p.leave, p.holidays, p.days, p.today, p.now]);
  const shownIds = useMemo(() => new Set(filterGridEmployees(p.employees, p.departments, search, department).map((e) => e.id)), [p.employees, p.departments, search, department]);
  const shown = useMemo(() => rows.filter((r) => shownIds.has(r.employee.id)), [rows, shownIds]);
  const list = useListPage(shown, { perPage: PER_PAGE, resetKey: [search, department] });
  const figures = gridFigures(shown);
  const selectedRow = p.selected ? rows.find((r) => r.employee.id === p.selected!.employeeId) : undefined;
  const exportCsv = () => {
    const name = `timesheets-${p.days[0]}-to-${p.days[p.days.length - 1]}.csv`;
    void saveBlobToDisk(new Blob([gridCsv(shown, p.days)], { type: 'text/csv' }), name);
  };
  return (
    <>
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-5">
        <StatTile label="Total Hours" value={`${Math.round(figures.totalMinutes / 60)}h`} note={p.period === 'month' ? `in ${gridLabel(p.days, 'month')}` : 'in selected week'} />
        <StatTile label="Overtime Hours" value={hoursText(figures.overtimeMinutes)} note="beyond 8h/day" />
        <StatTile label="Active Employees" value={figures.activeEmployees} note={`of ${shown.length} in filter`} />
        <StatTile label="Leave Days" value={figures.leaveDays} note="approved, in period" />
        <StatTile label="Pending Approval" value={p.pending} note="corrections & access requests" />
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <Input className="h-8 w-56" placeholder="Search employee..." aria-label="Search employee" value={search} onChange={(e) => setSearch(e.target.value)} />
        <Choice label="Department" hideLabel value={department} options={[['all', 'All departments'], ...p.departments.map((d) => [d.id, d.name] as const)]} onChange={setDepartment} />
        <Button size="sm" variant="secondary" className="ml-auto" onClick={exportCsv}><Download className="mr-1 size-4" />Export</Button>
      </div>
      <div className="flex flex-col gap-4 xl:flex-row xl:items-start">
        <div className="min-w-0 flex-1">
          <Section title="Timesheet" testId="time-grid">
            {shown.length === 0 ? (
              <EmptyState title="No employees match the current filters." />
            ) : (
              <>
                <div className="overflow-x-auto">
                  <table className="w-full border-collapse text-center text-xs">
                    <thead>
                      <tr>
                        <th className="sticky left-0 bg-surface-elevated px-2 py-1 text-left">Employee</th>
                        {p.days.map((d) => {
                          const head = dayHead(d);
                          return (
                            <th key={d} className={cn('min-w-9 px-1 py-1 font-normal text-text-secondary', d === p.today && 'rounded bg-primary/15 font-semibold text-primary')} data-today={d === p.today || undefined}>
                              <span className="block">{head.weekday}</span>{' '}
                              <span className="block">{head.day}</span>
                            </th>
                          );
                        })}
                        <th className="px-2 py-1">Total</th>
                      </tr>
                    </thead>
                    <tbody>
                      {list.view.rows.map((row) => (
                        <GridLine key={row.employee.id} row={row} days={p.days} selected={p.selected} onSelect={p.onSelect} />
                      ))}
                    </tbody>
                  </table>
                </div>
                <Pager view={list.view} onPage={list.setPage} />
                <ul className="mt-3 flex flex-wrap gap-3 text-xs text-text-secondary" aria-label="Legend">
                  {LEGEND.map(([kind, label]) => (
                    <li key={kind} className="flex items-center gap-1"><span className={cn('inline-block size-3 rounded-sm border border-border', CELL_LOOK[kind])} />{label}</li>
                  ))}
                </ul>
              </>
            )}
          </Section>
        </div>
        <SidePanel row={selectedRow} selected={p.selected} days={p.days} records={p.records} leave={p.leave} holidays={p.holidays} onSelect={p.onSelect} />
      </div>
    </>
  );
}

function GridLine({ row, days, selected, onSelect }: { row: GridRow; days: CalendarDate[]; selected: Selected | null; onSelect: (s: Selected) => void }) {
  const name = fullName(row.employee) || row.employee.id;
  return (
    <tr className="border-t border-border" data-testid="grid-row">
      <td className="sticky left-0 bg-surface-elevated px-2 py-1 text-left whitespace-nowrap">{name}</td>
      {row.cells.map((cell, i) => {
        const day = days[i]!;
        const isSelected = selected?.employeeId === row.employee.id && selected.day === day;
        return (
          <td key={day} className="p-0.5">
            <button
              type="button"
              title={cell.tooltip}
              aria-label={`${name}, ${day}: ${cell.tooltip ?? cell.text}`}
              aria-pressed={isSelected}
              data-kind={cell.kind}
              onClick={() => onSelect({ employeeId: row.employee.id, day })}
              className={cn('h-7 w-full min-w-9 rounded px-1', CELL_LOOK[cell.kind], isSelected && 'ring-2 ring-primary')}
            >
              {cell.text}
            </button>
          </td>
        );
      })}
      <td className="px-2 py-1 font-medium" data-testid="row-total">{hoursText(row.totalMinutes)}</td>
    </tr>
  );
}

interface PanelProps {
  row: GridRow | undefined;
  selected: Selected | null;
  days: CalendarDate[];
  records: AttendanceRecord[];
  leave: LeaveRequest[];
  holidays: Holiday[];
  onSelect: (s: Selected | null) => void;
}

function SidePanel({ row, selected, days, records, leave, holidays, onSelect }: PanelProps) {
  if (!row || !selected) {
    return (
      <section className="w-full shrink-0 rounded-lg border border-border bg-surface-elevated p-4 text-sm text-text-secondary xl:w-80" aria-label="Day details">
        Select a day cell
      </section>
    );
  }
  const e = row.employee;
  const name = fullName(e) || e.id;
  const index = days.indexOf(selected.day);
  const summary = rowSummary(row);
  const title = (
    <span className="flex items-center gap-2">
      <span className="inline-flex size-8 items-center justify-center rounded-full bg-surface text-xs">{initials(name)}</span>
      {name}
    </span>
  );
  return (
    <section aria-label="Day details" className="w-full shrink-0 xl:w-80">
      <DetailPanel
        className="max-w-none"
        title={title}
        subtitle={e.designation?.title ?? e.designation?.name ?? e.designationName ?? departmentName(e) ?? undefined}
        onClose={() => onSelect(null)}
        tabs={[
          {
            id: 'day',
            label: 'Day View',
            content: (
              <DayView
                employee={e}
                day={selected.day}
                minutes={row.cells[index]?.minutes ?? 0}
                records={records}
                leave={leave}
                holidays={holidays}
                onPrevious={index > 0 ? () => onSelect({ employeeId: e.id, day: days[index - 1]! }) : undefined}
                onNext={index < days.length - 1 ? () => onSelect({ employeeId: e.id, day: days[index + 1]! }) : undefined}
              />
            ),
          },
          {
            id: 'summary',
            label: 'Summary',
            content: (
              <dl className="grid grid-cols-2 gap-2 text-sm">
                <dt className="text-text-secondary">Hours in period</dt><dd>{hoursText(summary.minutes)}</dd>
                <dt className="text-text-secondary">Days logged</dt><dd>{summary.daysLogged}</dd>
                <dt className="text-text-secondary">Avg. per logged day</dt><dd>{summary.average === null ? '—' : hoursText(Math.round(summary.average))}</dd>
                <dt className="text-text-secondary">Leave days in period</dt><dd>{summary.leaveDays}</dd>
              </dl>
            ),
          },
        ]}
      />
    </section>
  );
}

interface DayViewProps {
  employee: Employee;
  day: CalendarDate;
  minutes: number;
  records: AttendanceRecord[];
  leave: LeaveRequest[];
  holidays: Holiday[];
  onPrevious?: () => void;
  onNext?: () => void;
}

function DayView({ employee, day, minutes, records, leave, holidays, onPrevious, onNext }: DayViewProps) {
  const record = records.find((r) => r.employeeId === employee.id && recordDate(r) === day);
  const onLeave = leaveDays(leave.filter((l) => l.employeeId === employee.id)).get(`${employee.id}|${day}`);
  const holiday = holidays.find((h) => h.date.slice(0, 10) === day);
  return (
    <div className="flex flex-col gap-3 text-sm" data-testid="day-view">
      <div className="flex items-center justify-between">
        <Button size="icon" variant="ghost" aria-label="Previous day" disabled={!onPrevious} onClick={onPrevious}><ChevronLeft className="size-4" /></Button>
        <span className="font-medium">{longDay(day)}</span>
        <Button size="icon" variant="ghost" aria-label="Next day" disabled={!onNext} onClick={onNext}><ChevronRight className="size-4" /></Button>
      </div>
      <div className="flex items-baseline justify-between"><span className="text-text-secondary">Total Hours</span><span className="text-lg font-semibold">{hoursAndMinutes(minutes)}</span></div>
      {record ? (
        <dl className="grid grid-cols-2 gap-2">
          <dt className="text-text-secondary">Checked in</dt><dd>{localTime(record.checkInAt)}</dd>
          <dt className="text-text-secondary">Checked out</dt><dd>{localTime(record.checkOutAt)}</dd>
          <dt className="text-text-secondary">Worked</dt><dd>{hoursAndMinutes(minutes)}</dd>
          <dt className="text-text-secondary">Status</dt><dd><StatusBadge status={record.status ? record.status.replaceAll('_', ' ') : 'present'} /></dd>
          {record.presenceStatus && (<><dt className="text-text-secondary">Presence</dt><dd>{record.presenceStatus.replaceAll('_', ' ')}</dd></>)}
        </dl>
      ) : onLeave !== undefined ? (
        <p>On leave{onLeave ? ` — ${onLeave}` : ''}</p>
      ) : holiday ? (
        <p>Holiday — {holiday.name}</p>
      ) : (
        <p className="text-text-secondary">No timesheet entries for this day.</p>
      )}
      {record?.createdAt && <h3 className="text-xs font-semibold text-text-secondary">Activity</h3>}
      {record?.createdAt && <ActivityList entries={[{ title: 'Attendance recorded', at: record.createdAt }]} emptyText="" />}
    </div>
  );
}

function Approvals({ corrections, unlocks }: { corrections: AttendanceCorrection[]; unlocks: TimesheetAccessRequest[] }) {
  const { can } = usePermissions();
  const decideCorrection = useReviewAttendanceCorrection();
  const decideUnlock = useReviewTimesheetAccessRequest();
  const error = decideCorrection.error ?? decideUnlock.error;
  if (corrections.length === 0 && unlocks.length === 0) {
    return <EmptyState title="No pending approvals" description="Timesheet access and correction requests will appear here." />;
  }
  const busy = decideCorrection.isPending || decideUnlock.isPending;
  const time = (t?: string | null) => (t ? t.slice(11, 16) : '—');
  return (
    <div className="flex flex-col gap-4" data-testid="approvals">
      {error && <p className="text-sm text-error" role="alert">{humanizeError(error)}</p>}
      {unlocks.length > 0 && (
        <Section title="Timesheet access requests" testId="unlock-requests">
          <table className="w-full text-left text-sm">
            <thead className="text-text-muted"><tr>{['Employee', 'Requested window', 'Reason', 'Requested', ''].map((h) => <th key={h} className="py-1">{h}</th>)}</tr></thead>
            <tbody>
              {unlocks.map((r) => (
                <tr key={r.id} className="border-t border-border">
                  <td className="py-1">{fullName(r.employee) || r.employeeId || '—'}</td>
                  <td>{r.fromDate} – {r.toDate}</td>
                  <td>{r.reason || '—'}</td>
                  <td>{r.createdAt ? formatCalendarDate(r.createdAt.slice(0, 10)) : '—'}</td>
                  <td className="text-right">
                    <Button size="sm" variant="ghost" disabled={busy} onClick={() => decideUnlock.mutate({ id: r.id, body: { action: 'approved' } })}>Approve</Button>
                    <Button size="sm" variant="ghost" disabled={busy} onClick={() => decideUnlock.mutate({ id: r.id, body: { action: 'rejected' } })}>Reject</Button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </Section>
      )}
      {corrections.length > 0 && (
        <Section title="Attendance corrections" testId="correction-requests">
          <table className="w-full text-left text-sm">
            <thead className="text-text-muted"><tr>{['Employee', 'Date', 'Requested check-in', 'Requested check-out', 'Reason', ''].map((h) => <th key={h} className="py-1">{h}</th>)}</tr></thead>
            <tbody>
              {corrections.map((c) => (
                <tr key={c.id} className="border-t border-border">
                  <td className="py-1">{c.employeeName || c.employeeId || '—'}</td>
                  <td>{c.date}</td>
                  <td>{time(c.requestedCheckInAt)}</td>
                  <td>{time(c.requestedCheckOutAt)}</td>
                  <td>{c.reason || '—'}</td>
                  <td className="text-right">
                    {can('hrms.attendance.approve') && (
                      <>
                        <Button size="sm" variant="ghost" disabled={busy} onClick={() => decideCorrection.mutate({ id: c.id, action: 'approve' })}>Approve</Button>
                        <Button size="sm" variant="ghost" disabled={busy} onClick={() => decideCorrection.mutate({ id: c.id, action: 'reject' })}>Reject</Button>
                      </>
                    )}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </Section>
      )}
    </div>
  );
}
