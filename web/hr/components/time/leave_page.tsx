import { useMemo, useState } from 'react';
import { Briefcase, CalendarDays, Coffee, HeartPulse, Home, MoreHorizontal, Plane, Sparkles, Sun, Umbrella } from 'lucide-react';
import {
  Button, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, EmptyState, ErrorState, Skeleton, StatusBadge, cn,
} from '@zentrova-one/ui';
import { addDays, addMonths, LOCAL, monthLabel, ProgressRing, today as todayIn, UTC, useNotePrompt } from '@zentrova-one/kit';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import {
  useHolidays, useHrmsCalendar, useLeaveBalances, useLeaveEncashments, useLeaveRequests, useLeaveTypes, useMyEmployee, useReviewLeaveEncashment,
  useReviewLeaveRequest,
} from '../../queries';
import type { LeaveRequest, LeaveType } from '../../types';
import { dayMarks, isPendingLeave, leaveLook, leaveSummary, policyFacts, shownDays, sixWeeks, type LeaveLook } from '../../lib/time/leave_logic';
import { ApplyLeaveDialog, EncashDialog } from './leave_dialogs';
import { Section } from './shared';

const LOOK_ICONS: Record<LeaveLook, typeof Sun> = {
  sick: HeartPulse, vacation: Plane, remote: Home, casual: Coffee, personal: Briefcase, generic0: Sun, generic1: Umbrella, generic2: Sparkles, generic3: CalendarDays,
};
const TABS = ['Calendar View', 'My Requests', 'Leave Policy', 'Approvals'] as const;
type Tab = (typeof TABS)[number];

/** The employee's leave page: balances, a month of own leave, requests, policies and, for approvers, the queues. */
export function LeaveTabPage() {
  const employee = useMyEmployee();
  if (employee.isPending) return <Skeleton className="h-64 w-full" />;
  if (employee.error) return <ErrorState message={humanizeError(employee.error)} onRetry={() => void employee.refetch()} />;
  if (!employee.data) return <EmptyState title="No employee record" description="Request HR to add your employee details to access My Leaves." />;
  return <LeaveBody employeeId={employee.data.id} />;
}

function LeaveBody({ employeeId }: { employeeId: string }) {
  const { can } = usePermissions();
  const approver = can('hrms.leave.approve') || can('hrms.leave.reject');
  const balances = useLeaveBalances({ employeeId });
  const own = useLeaveRequests({ mine: true });
  const all = useLeaveRequests({}, approver);
  const holidays = useHolidays();
  const types = useLeaveTypes();
  const encashments = useLeaveEncashments({}, can('hrms.leave.manage'));
  const utcToday = todayIn(UTC);
  const feed = useHrmsCalendar({ from: utcToday, to: addMonths(utcToday, 3) });
  const [tab, setTab] = useState<Tab>('Calendar View');
  const [applying, setApplying] = useState(false);
  const [encashing, setEncashing] = useState(false);
  const today = todayIn(LOCAL);
  const summary = useMemo(() => leaveSummary(balances.data ?? [], own.data ?? [], today), [balances.data, own.data, today]);
  const failed = [balances, own, types].find((q) => q.error);
  if (failed) return <ErrorState message={humanizeError(failed.error)} onRetry={() => void failed.refetch()} />;
  const leaveTypes = types.data ?? [];
  const applyButton = can('hrms.leave.apply') && <Button onClick={() => setApplying(true)}>Apply Leave</Button>;
  const next = summary.upcoming[0];
  return (
    <div className="flex flex-col gap-4" data-testid="my-leaves">
      <div className="flex items-center justify-between">
        <div>
          <h1 className="text-xl font-semibold">My Leaves</h1>
          <p className="text-sm text-text-secondary">Manage your time off and plan your time better</p>
        </div>
        {applyButton}
      </div>
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4" data-testid="leave-rings">
        <Ring label="Available Leaves" percent={summary.rings.available} value={`${summary.remaining} days`} note={`out of ${summary.entitled} days`} />
        <Ring label="Used Leaves" percent={summary.rings.used} value={`${summary.used}`} note="this year" />
        <Ring label="Pending Requests" percent={summary.rings.pending} value={`${summary.pending} ${summary.pending === 1 ? 'request' : 'requests'}`} note="awaiting approval" />
        <Ring label="Upcoming Leaves" percent={summary.rings.upcoming} value={`${summary.upcomingDays}`} note={next ? `next leave on ${next.startDate}` : 'nothing scheduled'} />
      </div>
      <div role="tablist" className="flex gap-1 border-b border-border">
        {TABS.filter((t) => t !== 'Approvals' || approver).map((t) => (
          <button
            key={t}
            role="tab"
            aria-selected={tab === t}
            className={cn('px-3 py-2 text-sm', tab === t ? 'border-b-2 border-primary font-medium' : 'text-text-secondary')}
            onClick={() => setTab(t)}
          >
            {t}
          </button>
        ))}
      </div>
      {tab === 'Calendar View' && (
        <CalendarView
          own={own.data ?? []}
          holidays={holidays.data ?? []}
          feed={[...(feed.data?.events ?? []), ...(feed.data?.holidays ?? [])]}
          today={today}
          summary={summary}
          onApply={can('hrms.leave.apply') ? () => setApplying(true) : undefined}
        />
      )}
      {tab === 'My Requests' && (
        <Section
          title={
            <>
              My Leave Requests <span className="block text-xs font-normal text-text-secondary">Track all your leave applications</span>
            </>
          }
          actions={
            <div className="flex gap-2">
              {leaveTypes.some((t) => t.encashable) && can('hrms.leave.apply') && (
                <Button variant="secondary" onClick={() => setEncashing(true)}>
                  Encash
                </Button>
              )}
              {applyButton}
            </div>
          }
        >
          {(own.data ?? []).length === 0 ? (
            <EmptyState title="No leave requests yet" description="Requests you submit will show up here." />
          ) : (
            <div className="grid gap-2" data-testid="hrms-leave-list">
              {[...(own.data ?? [])].sort((a, b) => b.startDate.localeCompare(a.startDate)).map((r) => (
                <RequestCard key={r.id} request={r} />
              ))}
            </div>
          )}
        </Section>
      )}
      {tab === 'Leave Policy' && <PolicyView types={leaveTypes} holidays={holidays.data ?? []} today={today} />}
      {tab === 'Approvals' && approver && <Approvals requests={all.data ?? []} encashments={encashments.data ?? []} />}
      {applying && <ApplyLeaveDialog types={leaveTypes} balances={balances.data ?? []} onClose={() => setApplying(false)} />}
      {encashing && <EncashDialog types={leaveTypes} onClose={() => setEncashing(false)} />}
    </div>
  );
}

function Ring({ label, percent, value, note }: { label: string; percent: number; value: string; note: string }) {
  return (
    <div className="flex items-center gap-3 rounded-lg border border-border bg-surface-elevated p-4">
      <ProgressRing fraction={percent / 100} size={56} thickness={6} label={label}>
        <span className="text-xs font-medium">{Math.round(percent)}%</span>
      </ProgressRing>
      <div>
        <p className="text-sm text-text-secondary">{label}</p>
        <p className="text-lg font-semibold">{value}</p>
        <p className="text-xs text-text-muted">{note}</p>
      </div>
    </div>
  );
}

/** One request: type, dates, days, reason, status, and cancelling a pending one. */
function RequestCard({ request: r, compact }: { request: LeaveRequest; compact?: boolean }) {
  const { can } = usePermissions();
  const review = useReviewLeaveRequest();
  const Icon = LOOK_ICONS[leaveLook(r.leaveTypeName, r.leaveTypeId)];
  const days = shownDays(r);
  return (
    <div className="flex items-start gap-3 rounded-md border border-border p-3" data-testid="hrms-leave-row">
      <Icon aria-hidden className="mt-0.5 size-5 text-primary" />
      <div className="min-w-0 flex-1">
        <p className="text-sm font-medium">{r.leaveTypeName || 'Leave'}</p>
        <p className="text-xs text-text-secondary">
          {r.startDate}
          {r.endDate !== r.startDate ? ` – ${r.endDate}` : ''} · {days} {days === 1 ? 'day' : 'days'}
        </p>
        {!compact && r.reason && <p className="mt-1 text-xs text-text-muted">{r.reason}</p>}
      </div>
      <span data-testid="hrms-leave-status">
        <StatusBadge status={r.status} />
      </span>
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button size="icon" variant="ghost" aria-label="Request actions">
            <MoreHorizontal className="size-4" />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          <DropdownMenuItem disabled={!can('hrms.leave.apply') || r.status !== 'pending'} onSelect={() => review.mutate({ id: r.id, action: 'cancel' })}>
            Cancel request
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
}

interface CalendarProps {
  own: LeaveRequest[];
  holidays: Parameters<typeof dayMarks>[3];
  feed: Parameters<typeof dayMarks>[4];
  today: string;
  summary: ReturnType<typeof leaveSummary>;
  onApply?: () => void;
}

const MARK_CLASS = { approved: 'bg-success/20 text-success', pending: 'bg-warning/20 text-warning', other: 'bg-primary/10 text-primary' } as const;

function CalendarView({ own, holidays, feed, today, summary, onApply }: CalendarProps) {
  const [month, setMonth] = useState(today.slice(0, 7));
  const [showUpcoming, setShowUpcoming] = useState(false);
  const [showHistory, setShowHistory] = useState(false);
  const [y, m] = month.split('-').map(Number) as [number, number];
  const days = sixWeeks(y, m);
  const marks = dayMarks(days, month, own, holidays, feed);
  const move = (n: number) => setMonth(addMonths(`${month}-01`, n).slice(0, 7));
  const label = monthLabel(`${month}-01`);
  return (
    <div className="grid gap-4 lg:grid-cols-[1fr_320px]">
      <Section
        title={label}
        testId="leave-calendar"
        actions={
          <div className="flex gap-1">
            <Button size="sm" variant="secondary" onClick={() => move(-1)} aria-label="Previous month">‹</Button>
            <Button size="sm" variant="secondary" onClick={() => setMonth(today.slice(0, 7))}>Today</Button>
            <Button size="sm" variant="secondary" onClick={() => move(1)} aria-label="Next month">›</Button>
          </div>
        }
      >
        <div className="grid grid-cols-7 gap-1 text-center text-xs" role="grid" aria-label={label}>
          {['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'].map((d) => (
            <div key={d} role="columnheader" className="py-1 text-text-muted">{d}</div>
          ))}
          {days.map((d) => {
            const mark = marks.get(d) ?? null;
            const inMonth = d.slice(0, 7) === month;
            return (
              <div
                key={d}
                role="gridcell"
                aria-label={d}
                data-mark={mark ?? undefined}
                aria-current={d === today ? 'date' : undefined}
                className={cn('rounded py-2', !inMonth && 'text-text-muted/50', mark && MARK_CLASS[mark], d === today && 'ring-2 ring-primary')}
              >
                {Number(d.slice(8))}
              </div>
            );
          })}
        </div>
        <div className="mt-3 flex flex-wrap gap-4 text-xs text-text-secondary">
          <span><span className="mr-1 inline-block size-2 rounded-full bg-success" />Approved leave</span>
          <span><span className="mr-1 inline-block size-2 rounded-full bg-warning" />Pending leave</span>
          <span><span className="mr-1 inline-block size-2 rounded-full ring-2 ring-primary" />Today</span>
          <span><span className="mr-1 inline-block size-2 rounded-full bg-primary/40" />Other events</span>
        </div>
      </Section>
      <div className="flex flex-col gap-4">
        <Section title="Need a break?">
          <p className="mb-2 text-sm text-text-secondary">A well-rested you is a more productive you.</p>
          {onApply && <Button onClick={onApply}>Apply Leave</Button>}
        </Section>
        <Section
          title="Upcoming Leaves"
          testId="upcoming-leaves"
          actions={summary.upcoming.length > 2 && <Button size="sm" variant="ghost" onClick={() => setShowUpcoming(!showUpcoming)}>{showUpcoming ? 'Show Less' : 'View All'}</Button>}
        >
          {summary.upcoming.length === 0 ? <p className="text-sm text-text-muted">No upcoming approved leave.</p> : (
            <div className="grid gap-2">{summary.upcoming.slice(0, showUpcoming ? undefined : 2).map((r) => <RequestCard key={r.id} request={r} />)}</div>
          )}
        </Section>
        <Section
          title="Recent Leave History"
          actions={summary.history.length > 3 && <Button size="sm" variant="ghost" onClick={() => setShowHistory(!showHistory)}>{showHistory ? 'Show Less' : 'View All'}</Button>}
        >
          {summary.history.length === 0 ? <p className="text-sm text-text-muted">No past leave requests.</p> : (
            <div className="grid gap-2">{summary.history.slice(0, showHistory ? undefined : 3).map((r) => <RequestCard key={r.id} request={r} compact />)}</div>
          )}
        </Section>
      </div>
    </div>
  );
}

function PolicyView({ types, holidays, today }: { types: readonly LeaveType[]; holidays: ReadonlyArray<{ id: string; name: string; date: string }>; today: string }) {
  if (types.length === 0) return <EmptyState title="No leave policy configured" description="Leave types will appear here once HR sets them up." />;
  const yesterday = addDays(today, -1);
  const next = [...holidays].filter((h) => h.date.slice(0, 10) >= yesterday).sort((a, b) => a.date.localeCompare(b.date)).slice(0, 3);
  return (
    <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
      {types.map((t) => {
        const facts = policyFacts(t);
        return (
          <div key={t.id} className="rounded-lg border border-border bg-surface-elevated p-4">
            <p className="text-xs text-text-muted">{facts.quota}</p>
            <p className="font-medium">{t.name}</p>
            <p className="text-xs text-text-secondary">{facts.line}</p>
          </div>
        );
      })}
      <div className="rounded-lg border border-border bg-surface-elevated p-4">
        <p className="text-xs text-text-muted">{holidays.length} holidays</p>
        <p className="font-medium">Public Holidays</p>
        <p className="text-xs text-text-secondary">
          {holidays.length === 0
            ? 'No holidays configured yet.'
            : next.length === 0
              ? 'Company holidays are excluded from your leave balance.'
              : next.map((h) => `${h.name} (${h.date.slice(0, 10)})`).join(' · ')}
        </p>
      </div>
    </div>
  );
}

function Approvals({ requests, encashments }: { requests: readonly LeaveRequest[]; encashments: ReadonlyArray<import('../../types').LeaveEncashment> }) {
  const { can } = usePermissions();
  const review = useReviewLeaveRequest();
  const decide = useReviewLeaveEncashment();
  const { askNote, dialog } = useNotePrompt();
  const queue = requests.filter((r) => isPendingLeave(r.status));
  const cash = encashments.filter((e) => e.status === 'pending' || e.status === 'approved');
  const reject = async (id: string) => {
    const note = await askNote({ label: 'Rejection note (optional)' });
    if (note !== null) review.mutate({ id, action: 'reject', note: note.trim() || undefined });
  };
  const rejectCash = async (id: string) => {
    const note = await askNote({ label: 'Rejection note (optional)' });
    if (note !== null) decide.mutate({ id, action: 'rejected', reviewNote: note.trim() || undefined });
  };
  return (
    <div className="flex flex-col gap-4">
      {dialog}
      <Section title="Approval queue" testId="approval-queue">
        {queue.length === 0 ? <p className="text-sm text-text-muted">Nothing awaiting approval.</p> : (
          <table className="w-full text-left text-sm">
            <thead className="text-text-muted"><tr><th className="py-2">Employee</th><th>Type</th><th>Dates</th><th>Reason</th><th /></tr></thead>
            <tbody>
              {queue.map((r) => (
                <tr key={r.id} className="border-t border-border" data-testid="approval-row">
                  <td className="py-2">{r.employeeName || r.employeeId}</td>
                  <td>{r.leaveTypeName || 'Leave'} <StatusBadge status={r.status} /></td>
                  <td>{r.startDate} – {r.endDate}</td>
                  <td>{r.reason || '—'}</td>
                  <td className="flex justify-end gap-1 py-2">
                    <Button size="sm" disabled={!can('hrms.leave.approve') || review.isPending} onClick={() => review.mutate({ id: r.id, action: 'approve' })}>Approve</Button>
                    <Button size="sm" variant="secondary" disabled={!can('hrms.leave.reject') || review.isPending} onClick={() => void reject(r.id)}>Reject</Button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
        {review.error && <p className="mt-2 text-sm text-error">{humanizeError(review.error)}</p>}
      </Section>
      {can('hrms.leave.manage') && (
        <Section title="Encashment queue">
          {cash.length === 0 ? <p className="text-sm text-text-muted">No pending encashments.</p> : (
            <table className="w-full text-left text-sm">
              <thead className="text-text-muted"><tr><th className="py-2">Employee</th><th>Type</th><th>Days</th><th>Status</th><th /></tr></thead>
              <tbody>
                {cash.map((e) => (
                  <tr key={e.id} className="border-t border-border">
                    <td className="py-2">{e.employeeName || e.employeeId}</td>
                    <td>{e.leaveType?.name ?? 'Leave'}</td>
                    <td>{e.days}</td>
                    <td><StatusBadge status={e.status} /></td>
                    <td className="flex justify-end gap-1 py-2">
                      {e.status === 'pending' ? (
                        <>
                          <Button size="sm" disabled={decide.isPending} onClick={() => decide.mutate({ id: e.id, action: 'approved' })}>Approve</Button>
                          <Button size="sm" variant="secondary" disabled={decide.isPending} onClick={() => void rejectCash(e.id)}>Reject</Button>
                        </>
                      ) : (
                        <Button size="sm" disabled={decide.isPending} onClick={() => decide.mutate({ id: e.id, action: 'paid' })}>Mark paid</Button>
                      )}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </Section>
      )}
    </div>
  );
}
