import { useMemo, useState } from 'react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, Input, Skeleton, StatusBadge, cn } from '@zentrova-one/ui';
import { addDays, initials, Pager, ProgressRing, StatTile, today as todayIn, useListPage, LOCAL } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { saveBlobToDisk } from '../../../app/files';
import { usePermissions } from '../../../app/permissions';
import { useMe } from '../../../app/query';
import {
  useAttendanceCheckin, useAttendanceCheckout, useAttendancePresence, useEmployeeAttendance, useMyEmployee, useRequestAttendanceCorrection,
} from '../../queries';
import type { AttendanceRecord, PresenceStatus } from '../../types';
import {
  attendanceFigures, attendanceReport, dayBar, dayBreakdown, FULL_DAY, greeting, hoursAndMinutes, hoursDotMinutes, isOpen, localTime,
  overtimeMinutes, production, recordDate, runningClock, STANDARD_DAY,
} from '../../lib/time/attendance_figures';
import { Choice, Field, inputClass, Section, useNow } from './shared';

const PRESETS = [
  ['7', 'Last 7 days'], ['30', 'Last 30 days'], ['60', 'Last 60 days'], ['90', 'Last 90 days'], ['custom', 'Custom range'],
] as const;
type Preset = (typeof PRESETS)[number][0];
const PRESENCE: ReadonlyArray<[PresenceStatus, string]> = [['lunch', 'Lunch'], ['tea_break', 'Tea break'], ['out_of_office', 'OOO']];
const BAR_LABELS = ['06:00', '08:00', '10:00', '12:00', '14:00', '16:00', '18:00', '20:00'];

/** The signed-in member's own attendance: punches, live figures, the day bar, records, report and corrections. */
export function MyAttendancePage() {
  const employee = useMyEmployee();
  const localToday = todayIn(LOCAL);
  const [preset, setPreset] = useState<Preset>('60');
  const [from, setFrom] = useState(() => addDays(localToday, -60));
  const [to, setTo] = useState(localToday);
  const employeeId = employee.data?.id;
  const attendance = useEmployeeAttendance({ employeeId, from, to }, Boolean(employeeId));
  if (employee.isPending) return <Skeleton className="h-64 w-full" />;
  if (employee.error) return <ErrorState message={humanizeError(employee.error)} onRetry={() => void employee.refetch()} />;
  if (!employee.data) return <EmptyState title="No employee record" description="Request HR to add your employee details to access My Attendance." />;
  if (attendance.error) return <ErrorState message={humanizeError(attendance.error)} onRetry={() => void attendance.refetch()} />;
  const choose = (p: Preset) => {
    setPreset(p);
    if (p !== 'custom') {
      setFrom(addDays(todayIn(LOCAL), -Number(p)));
      setTo(todayIn(LOCAL));
    }
  };
  return (
    <AttendanceBody
      records={attendance.data ?? []}
      loading={attendance.isPending}
      range={{ from, to, preset }}
      onPreset={choose}
      onFrom={(v) => { setFrom(v); setPreset('custom'); }}
      onTo={(v) => { setTo(v); setPreset('custom'); }}
    />
  );
}

interface BodyProps {
  records: AttendanceRecord[];
  loading: boolean;
  range: { from: string; to: string; preset: Preset };
  onPreset: (p: Preset) => void;
  onFrom: (v: string) => void;
  onTo: (v: string) => void;
}

function AttendanceBody({ records, loading, range, onPreset, onFrom, onTo }: BodyProps) {
  const now = useNow();
  const me = useMe();
  const { can } = usePermissions();
  const f = useMemo(() => attendanceFigures(records, now), [records, now]);
  const checkin = useAttendanceCheckin();
  const checkout = useAttendanceCheckout();
  const presence = useAttendancePresence();
  const record = f.todayRecord;
  const punchedIn = Boolean(record?.checkInAt);
  const working = record ? isOpen(record, f.today) : false;
  const name = me.data ? ((me.data as { displayName?: string }).displayName ?? `${me.data.firstName ?? ''} ${me.data.lastName ?? ''}`).trim() : '';
  const first = name.split(/\s+/)[0] || 'there';
  const breakdown = dayBreakdown(record, f.today, now);
  const bar = dayBar(record, f.today, now);
  const hm = (v: number | null) => (v === null ? '—' : hoursAndMinutes(v));
  const clock = new Date(now);
  return (
    <div className="flex flex-col gap-4" data-testid="my-attendance">
      <div className="flex items-center justify-between">
        <h1 className="text-xl font-semibold">My Attendance</h1>
        <ReportButton records={records} range={range} today={f.today} now={now} />
      </div>
      <div className="grid gap-4 lg:grid-cols-[320px_1fr]">
        <Section title={`${greeting(now)}, ${first}`} testId="punch-card">
          <p className="text-sm text-text-secondary">
            {clock.toLocaleTimeString(undefined, { hour: '2-digit', minute: '2-digit', second: '2-digit' })} ·{' '}
            {clock.toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' })}
          </p>
          <div className="my-4 flex justify-center">
            <ProgressRing fraction={Math.min(1, f.todayMinutes / STANDARD_DAY)} size={120} thickness={10} label="Today's production">
              <span className="text-lg font-semibold">{initials(name || 'there')}</span>
            </ProgressRing>
          </div>
          <p className="text-center text-sm" data-testid="production">
            Production : {working ? runningClock(f.todayMinutes) : `${hoursDotMinutes(f.todayMinutes)} hrs`}
          </p>
          <p className="text-center text-sm text-text-secondary" data-testid="punch-in-at">
            {punchedIn ? `Punch In at ${localTime(record!.checkInAt)}` : 'Not punched in yet'}
          </p>
          <div className="mt-4 flex flex-wrap justify-center gap-2">
            {working ? (
              <>
                {can('hrms.attendance.checkout') && (
                  <Button onClick={() => checkout.mutate()} disabled={checkout.isPending}>
                    Punch Out
                  </Button>
                )}
                {can('hrms.attendance.checkin') &&
                  PRESENCE.map(([status, label]) => (
                    <Button
                      key={status}
                      variant={record?.presenceStatus === status ? 'default' : 'secondary'}
                      aria-pressed={record?.presenceStatus === status}
                      disabled={presence.isPending}
                      onClick={() => presence.mutate(record?.presenceStatus === status ? null : status)}
                    >
                      {label}
                    </Button>
                  ))}
              </>
            ) : (
              can('hrms.attendance.checkin') && (
                <Button onClick={() => checkin.mutate()} disabled={checkin.isPending || punchedIn}>
                  Punch In
                </Button>
              )
            )}
          </div>
        </Section>
        <div className="flex flex-col gap-4">
          <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4" data-testid="attendance-tiles">
            <StatTile label="Total Hours Today" value={<>{hoursDotMinutes(f.todayMinutes)} <small>/ 9</small></>} change={f.changes.day} changeNote="by Yesterday" />
            <StatTile label="Total Hours Week" value={<>{hoursDotMinutes(f.week)} <small>/ 40</small></>} change={f.changes.week} changeNote="by Last Week" />
            <StatTile label="Total Hours Month" value={<>{hoursDotMinutes(f.month)} <small>/ 160</small></>} change={f.changes.month} changeNote="by Last Month" />
            <StatTile label="Overtime this Month" value={<>{hoursDotMinutes(f.overtime)} <small>/ 28</small></>} change={f.changes.overtime} changeNote="by Last Month" />
          </div>
          <Section title="Today" testId="day-breakdown">
            <dl className="grid grid-cols-2 gap-3 text-sm md:grid-cols-4">
              {[
                ['Total Working hours', hm(breakdown.total)],
                ['Productive Hours', hm(breakdown.productive)],
                ['Break hours', hm(breakdown.breaks)],
                ['Overtime', hm(breakdown.overtime)],
              ].map(([label, value]) => (
                <div key={label}>
                  <dt className="text-text-secondary">{label}</dt>
                  <dd className="font-semibold">{value}</dd>
                </div>
              ))}
            </dl>
            <div className="relative mt-4 h-4 rounded bg-surface" role="img" aria-label="Day timeline">
              {bar && (
                <>
                  <div className="absolute inset-y-0 rounded-l bg-success" style={{ left: `${bar.start * 100}%`, width: `${(bar.productiveEnd - bar.start) * 100}%` }} data-testid="bar-productive" />
                  {bar.end > bar.productiveEnd && (
                    <div className="absolute inset-y-0 bg-warning" style={{ left: `${bar.productiveEnd * 100}%`, width: `${(bar.end - bar.productiveEnd) * 100}%` }} data-testid="bar-break" />
                  )}
                </>
              )}
            </div>
            <div className="mt-1 flex justify-between text-xs text-text-muted">
              {BAR_LABELS.map((l) => (
                <span key={l}>{l}</span>
              ))}
            </div>
          </Section>
        </div>
      </div>
      <RecordsTable records={records} loading={loading} range={range} onPreset={onPreset} onFrom={onFrom} onTo={onTo} today={f.today} now={now} />
    </div>
  );
}

function ReportButton({ records, range, today, now }: { records: AttendanceRecord[]; range: { from: string; to: string }; today: string; now: number }) {
  return (
    <Button
      variant="secondary"
      onClick={() => void saveBlobToDisk(new Blob([attendanceReport(sortByDate(records), today, now)], { type: 'text/csv' }), `attendance-${range.from}-to-${range.to}.csv`)}
    >
      Report
    </Button>
  );
}

const sortByDate = (rows: readonly AttendanceRecord[]) => [...rows].sort((a, b) => recordDate(b).localeCompare(recordDate(a)));

function RecordsTable({ records, loading, range, onPreset, onFrom, onTo, today, now }: BodyProps & { today: string; now: number }) {
  const { can } = usePermissions();
  const [status, setStatus] = useState('all');
  const [search, setSearch] = useState('');
  const [perPage, setPerPage] = useState(10);
  const [correcting, setCorrecting] = useState<AttendanceRecord | null>(null);
  const statuses = useMemo(() => [...new Set(records.map((r) => r.status).filter((s): s is string => Boolean(s)))].sort(), [records]);
  const rows = useMemo(
    () => sortByDate(records).filter((r) => (status === 'all' || r.status === status) && (!search || recordDate(r).includes(search))),
    [records, status, search],
  );
  const list = useListPage(rows, { perPage, onPerPage: setPerPage, resetKey: [status, search, range.from, range.to], form: 'four-and-last' });
  return (
    <Section
      title="All time Attendance"
      testId="attendance-records"
      actions={
        <div className="flex flex-wrap items-center gap-2">
          <input type="date" aria-label="From" className={inputClass} value={range.from} onChange={(e) => onFrom(e.target.value)} />
          <input type="date" aria-label="To" className={inputClass} value={range.to} onChange={(e) => onTo(e.target.value)} />
          <Choice label="Sort By : " value={range.preset} options={PRESETS} onChange={onPreset} />
          <Choice label="Select Status" hideLabel value={status} options={[['all', 'All statuses'], ...statuses.map((s) => [s, s.replace(/_/g, ' ')] as const)]} onChange={setStatus} />
          <Input className="h-8 w-36" placeholder="Search by date" value={search} onChange={(e) => setSearch(e.target.value)} />
          <Choice label="Row Per Page" value={String(perPage)} options={[['10', '10'], ['25', '25'], ['50', '50']]} onChange={(v) => setPerPage(Number(v))} />
        </div>
      }
    >
      {loading ? (
        <Skeleton className="h-32 w-full" />
      ) : rows.length === 0 ? (
        <EmptyState title="No attendance records" description="Records appear once you start checking in." />
      ) : (
        <>
          <table className="w-full text-left text-sm">
            <thead className="text-text-muted">
              <tr>
                {['Date', 'Check In', 'Status', 'Check Out', 'Overtime', 'Production Hours', ''].map((h) => (
                  <th key={h} className="py-2">
                    {h}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {list.view.rows.map((r) => {
                const p = production(r, today, now);
                const ot = overtimeMinutes(r, today, now);
                return (
                  <tr key={r.id} className="border-t border-border" data-testid="attendance-row">
                    <td className="py-2">{recordDate(r)}</td>
                    <td>{r.checkInAt ? localTime(r.checkInAt) : '-'}</td>
                    <td>
                      <StatusBadge status={r.status} />
                    </td>
                    <td>{r.checkOutAt ? localTime(r.checkOutAt) : '-'}</td>
                    <td>{ot > 0 ? `${ot} Min` : '-'}</td>
                    <td>
                      <span className={cn('rounded px-2 py-0.5 text-xs font-medium text-white', p >= FULL_DAY ? 'bg-success' : 'bg-error')} data-testid="production-chip">
                        {isOpen(r, today) ? runningClock(p) : `${hoursDotMinutes(p)} Hrs`}
                      </span>
                    </td>
                    <td className="text-right">
                      {recordDate(r) !== today && can('hrms.attendance.checkin') && (
                        <Button size="sm" variant="ghost" onClick={() => setCorrecting(r)}>
                          Request correction
                        </Button>
                      )}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
          <Pager view={list.view} onPage={list.setPage} />
        </>
      )}
      {correcting && <AttendanceCorrectionDialog record={correcting} onClose={() => setCorrecting(null)} />}
    </Section>
  );
}

/** Asks HR to correct one day's punches. */
export function AttendanceCorrectionDialog({ record, onClose }: { record: AttendanceRecord; onClose: () => void }) {
  const [checkIn, setCheckIn] = useState('');
  const [checkOut, setCheckOut] = useState('');
  const [reason, setReason] = useState('');
  const request = useRequestAttendanceCorrection();
  const date = recordDate(record);
  const submit = () =>
    request.mutate(
      {
        attendanceId: record.id, reason: reason.trim(),
        ...(checkIn ? { requestedCheckInAt: `${date}T${checkIn}:00` } : {}),
        ...(checkOut ? { requestedCheckOutAt: `${date}T${checkOut}:00` } : {}),
      },
      { onSuccess: onClose },
    );
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>Request attendance correction</DialogTitle>
          <DialogDescription>Submit updated check-in/out times for {date}.</DialogDescription>
        </DialogHeader>
        <div className="grid gap-3">
          <div className="grid grid-cols-2 gap-3">
            <Field label="Requested check-in">
              <input type="time" className={inputClass} value={checkIn} onChange={(e) => setCheckIn(e.target.value)} />
            </Field>
            <Field label="Requested check-out">
              <input type="time" className={inputClass} value={checkOut} onChange={(e) => setCheckOut(e.target.value)} />
            </Field>
          </div>
          <Field label="Reason *">
            <textarea className="min-h-20 rounded-md border border-border bg-surface p-2 text-sm" placeholder="Why is this correction needed?" value={reason} onChange={(e) => setReason(e.target.value)} />
          </Field>
          {request.error && <p className="text-sm text-error">{humanizeError(request.error)}</p>}
          <div className="flex justify-end">
            <Button onClick={submit} disabled={!reason.trim() || request.isPending}>
              Submit
            </Button>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  );
}
