import { useMemo, useState } from 'react';
import { CalendarCheck, FileText, LineChart, Play, UserPlus, Wallet } from 'lucide-react';
import { Button, DATE_RANGE_OPTIONS, isWithinDateRange, type DateRange } from '@zentrova-one/ui';
import { useMe } from '../../app/query';
import { usePermissions } from '../../app/permissions';
import {
  useAttendance,
  useAttendanceCorrections,
  useEmployees,
  useHrmsAnalytics,
  useHrmsOverview,
  useLeaveRequests,
  usePayrollPeriods,
  usePerformanceReviews,
  useReviewCycles,
  useTickets,
} from '../../hr';
import { peopleAge } from '../lib/ages';
import { displayNameOf, greetingFor, localDay, longDate } from '../lib/greeting';
import { hrFallbackPoints, hrRecommendation } from '../lib/hr_brief';
import { approvalRows, attendanceByDay, currentCycle, headcountOf, isOnLeaveOn, isPendingLeave, latestPayroll, peopleActivity, reviewCounts } from '../lib/hr_figures';
import type { HomeLink } from '../lib/links';
import { useDailyBrief } from '../queries';
import { AiDailyBriefCard } from './ai_daily_brief_card';
import { DashCard, DashboardHeader, FigureTile, Quiet, RangeFilter, RING_COLOURS, RingChart } from './dashboard_parts';
import { LinkButton, useOfferedLink } from './home_links';
import { QuickCheckIn } from './quick_check_in';
import { HrTasksCard } from './todo_cards';

export const HR_TEXT = {
  subtitle: "Here's what you need to know about your people today.",
  quickActions: 'Quick Actions',
  totalEmployees: 'Total Employees',
  recentHires: 'recent hires',
  onLeave: 'On Leave Today',
  approvedToday: 'approved for today',
  attendanceRate: 'Attendance Rate',
  openTickets: 'Open Tickets (HR)',
  awaiting: 'awaiting resolution',
  upcomingReviews: 'Upcoming Reviews',
  noCycle: 'no active cycle',
  pendingApprovals: 'Pending Approvals',
  needAction: 'need action',
  loading: '…',
  leaveOverview: 'Leave Overview',
  nobodyOnLeave: 'Nobody is on leave today.',
  attendanceTrend: 'Attendance Trend',
  viewReport: 'View Report',
  performanceCycle: 'Performance Cycle',
  completed: 'Completed',
  noActiveCycle: 'No active review cycle.',
  nothingWaiting: 'Nothing waiting for approval.',
  peopleActivity: 'Recent People Activity',
  noPeopleActivity: 'No recent people activity.',
  columns: ['#', 'Type', 'Employee', 'Dates', 'Status'],
} as const;

const QUICK_ACTIONS: Array<{ label: string; link: HomeLink; icon: typeof Wallet }> = [
  { label: 'Approve Leave', link: { view: 'leaves' }, icon: CalendarCheck },
  { label: 'Run Payroll', link: { view: 'payroll' }, icon: Wallet },
  { label: 'Start Review Cycle', link: { view: 'hrms', params: { hrmsTab: 'performance' } }, icon: Play },
  { label: 'Add Employee', link: { view: 'employees' }, icon: UserPlus },
  { label: 'Manage Policies', link: { view: 'leaves' }, icon: FileText },
  { label: 'View Reports', link: { view: 'hrms', params: { hrmsTab: 'analytics' } }, icon: LineChart },
];

/** Who may read each HR list the dashboard shows, as the server decides it. */
export const READERS = {
  leave: ['hrms.leave.approve', 'hrms.leave.reject', 'hrms.leave.manage', 'hrms.leave.apply', 'hrms.leave.view'],
  corrections: ['hrms.attendance.approve', 'hrms.attendance.manage', 'hrms.attendance.checkin', 'hrms.attendance.view'],
  cycles: ['hrms.performance.view', 'hrms.performance.manage'],
  payroll: ['hrms.payroll.view', 'hrms.payroll.manage'],
} as const;

const initials = (name: string) => name.split(/\s+/).map((p) => p[0] ?? '').join('').slice(0, 2).toUpperCase() || '?';

/** The HR staff's home: leave, attendance, reviews, payroll and people activity. */
export function HrDashboard() {
  const [range, setRange] = useState<DateRange>('30d');
  const now = new Date();
  const today = localDay(now);
  const me = useMe();
  const go = useOfferedLink();
  const brief = useDailyBrief();
  const overview = useHrmsOverview();
  const employees = useEmployees().data ?? [];
  // Each HR list is read only by a member the server lets read it (its view, manage or own rights):
  // narrower HR roles land here too, and a refused read would raise an error for a card they never asked for.
  const permissions = usePermissions();
  const analytics = useHrmsAnalytics(permissions.can('hrms.analytics.view'));
  const leave = useLeaveRequests({}, permissions.canAny(READERS.leave)).data ?? [];
  const corrections = useAttendanceCorrections({ status: 'pending' }, permissions.canAny(READERS.corrections)).data ?? [];
  const weekStart = localDay(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 6));
  const attendance = useAttendance({ from: weekStart, to: today }).data ?? [];
  const cycles = useReviewCycles(permissions.canAny(READERS.cycles)).data ?? [];
  const cycle = currentCycle(cycles);
  const reviews = usePerformanceReviews({ cycleId: cycle?.id }, Boolean(cycle)).data ?? [];
  const payroll = latestPayroll(usePayrollPeriods(permissions.canAny(READERS.payroll)).data ?? []);
  const tickets = useTickets().data ?? [];

  const headcount = headcountOf(overview.data, analytics.data, employees);
  const pendingLeave = leave.filter(isPendingLeave).length;
  const onLeaveToday = leave.filter((r) => isOnLeaveOn(r, today));
  const pendingCorrections = overview.data?.pendingCorrections ?? corrections.length;
  const pendingApprovals = pendingLeave + pendingCorrections;
  const counts = reviewCounts(reviews);
  const days = attendanceByDay(attendance, headcount, now);
  const rate = days.at(-1)?.percent ?? 0;
  const presentToday = overview.data?.presentToday ?? Math.round((rate * headcount) / 100);
  const facts = {
    pendingApprovals,
    onLeaveToday: onLeaveToday.length,
    cycle: cycle ? { name: cycle.name, openReviews: counts.pending + counts.submitted } : null,
    payroll: payroll ? { name: payroll.name ?? null, status: payroll.status } : null,
    attendanceRate: headcount > 0 ? rate : null,
  };
  const leaveByType = useMemo(() => {
    const byType = new Map<string, number>();
    for (const r of onLeaveToday) byType.set(r.leaveTypeName || 'Leave', (byType.get(r.leaveTypeName || 'Leave') ?? 0) + 1);
    return [...byType].map(([label, value], i) => ({ label, value, colour: RING_COLOURS[i % RING_COLOURS.length]! }));
  }, [onLeaveToday]);
  const rows = approvalRows(leave, corrections);
  const activity = peopleActivity(employees, leave, reviews, (at) => isWithinDateRange(at, range));
  const loading = overview.isPending;
  const recentHires = analytics.data?.recentHires ?? employees.filter((e) => isWithinDateRange(e.joiningDate ?? e.createdAt, '30d')).length;
  const reviewedPercent = reviews.length ? Math.round(((counts.completed + counts.submitted) / reviews.length) * 100) : 0;

  return (
    <div className="flex flex-col gap-5 p-6" data-testid="hr-dashboard">
      <DashboardHeader
        title={`${greetingFor(now)}, ${displayNameOf(me.data)}`}
        subtitle={HR_TEXT.subtitle}
        right={
          <>
            <span>{longDate(now)}</span>
            <RangeFilter value={range} options={DATE_RANGE_OPTIONS} onChange={setRange} />
          </>
        }
      />
      <div className="grid gap-4 lg:grid-cols-3">
        <div className="lg:col-span-2">
          <AiDailyBriefCard brief={brief.data ?? null} loading={brief.isFetching} fallbackPoints={hrFallbackPoints(facts)} recommendation={hrRecommendation(facts)} />
        </div>
        <DashCard title={HR_TEXT.quickActions} testId="quick-actions">
          <div className="grid grid-cols-2 gap-2">
            {QUICK_ACTIONS.map((action) => {
              const open = go(action.link);
              if (!open) return null;
              const Icon = action.icon;
              return (
                <Button key={action.label} variant="secondary" className="h-auto justify-start py-2 text-left whitespace-normal" onClick={open}>
                  <Icon className="text-primary" aria-hidden="true" />
                  <span>{action.label}</span>
                </Button>
              );
            })}
          </div>
        </DashCard>
      </div>
      <div className="grid gap-4 lg:grid-cols-2">
        <QuickCheckIn />
        <HrTasksCard />
      </div>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6">
        <FigureTile label={HR_TEXT.totalEmployees} value={loading ? HR_TEXT.loading : headcount} change={recentHires > 0 ? { text: `+${recentHires}`, rising: true } : null} note={HR_TEXT.recentHires} onClick={go({ view: 'employees' })} />
        <FigureTile label={HR_TEXT.onLeave} value={onLeaveToday.length} note={HR_TEXT.approvedToday} onClick={go({ view: 'leaves' })} />
        <FigureTile label={HR_TEXT.attendanceRate} value={`${rate}%`} note={`${presentToday} present today`} onClick={go({ view: 'attendance' })} />
        <FigureTile label={HR_TEXT.openTickets} value={tickets.filter((t) => t.status !== 'solved').length} note={HR_TEXT.awaiting} onClick={go({ view: 'tickets' })} />
        <FigureTile
          label={HR_TEXT.upcomingReviews}
          value={analytics.data?.lifecycle?.upcomingReviews ?? reviews.length}
          note={cycle ? `in ${cycle.name}` : HR_TEXT.noCycle}
          onClick={go({ view: 'performance-reviews' })}
        />
        <FigureTile label={HR_TEXT.pendingApprovals} value={loading ? HR_TEXT.loading : pendingApprovals} note={HR_TEXT.needAction} onClick={go({ view: 'leaves' })} />
      </div>
      <div className="grid gap-4 md:grid-cols-3">
        <DashCard title={HR_TEXT.leaveOverview}>
          {leaveByType.length === 0 ? <Quiet>{HR_TEXT.nobodyOnLeave}</Quiet> : <RingChart parts={leaveByType} centreValue={onLeaveToday.length} centreLabel={HR_TEXT.onLeave} />}
        </DashCard>
        <DashCard title={HR_TEXT.attendanceTrend} actions={<LinkButton link={{ view: 'attendance' }}>{HR_TEXT.viewReport}</LinkButton>}>
          <div className="flex h-36 items-end gap-2" data-testid="attendance-trend">
            {days.map((d) => (
              <div key={d.day} className="flex h-full flex-1 flex-col items-center justify-end gap-1">
                <span className="text-[10px] text-text-secondary tabular-nums">{d.percent}%</span>
                <div className="w-full rounded-t bg-primary/80" style={{ height: `${Math.max(4, d.percent)}%` }} />
                <span className="text-[10px] text-text-secondary">{d.label}</span>
              </div>
            ))}
          </div>
        </DashCard>
        <DashCard title={HR_TEXT.performanceCycle}>
          {cycle ? (
            <>
              <p className="text-sm font-medium text-text">{cycle.name}</p>
              <RingChart
                centreValue={`${reviewedPercent}%`}
                centreLabel={HR_TEXT.completed}
                parts={[
                  { label: 'Completed', value: counts.completed, colour: RING_COLOURS[1] },
                  { label: 'Submitted', value: counts.submitted, colour: RING_COLOURS[0] },
                  { label: 'Pending', value: counts.pending, colour: RING_COLOURS[2] },
                ]}
              />
            </>
          ) : (
            <Quiet>{HR_TEXT.noActiveCycle}</Quiet>
          )}
        </DashCard>
      </div>
      <div className="grid gap-4 lg:grid-cols-2">
        <DashCard title={HR_TEXT.pendingApprovals} testId="hr-approvals">
          {rows.length === 0 ? (
            <Quiet>{HR_TEXT.nothingWaiting}</Quiet>
          ) : (
            <div className="overflow-x-auto">
              <table className="w-full text-left text-sm">
                <thead className="text-xs text-text-secondary">
                  <tr>{HR_TEXT.columns.map((c) => <th key={c} className="py-1 pr-3 font-medium">{c}</th>)}</tr>
                </thead>
                <tbody>
                  {rows.map((r) => (
                    <tr key={r.ref} className="border-t border-border text-text">
                      <td className="py-1.5 pr-3 font-mono text-xs whitespace-nowrap">{r.ref}</td>
                      <td className="py-1.5 pr-3">{r.type}</td>
                      <td className="py-1.5 pr-3">{r.employee}</td>
                      <td className="py-1.5 pr-3 whitespace-nowrap">{r.dates}</td>
                      <td className="py-1.5 whitespace-nowrap">{r.status}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </DashCard>
        <DashCard title={HR_TEXT.peopleActivity}>
          {activity.length === 0 ? (
            <Quiet>{HR_TEXT.noPeopleActivity}</Quiet>
          ) : (
            <ul className="flex flex-col gap-2">
              {activity.map((a) => (
                <li key={a.key} className="flex items-center gap-2 text-sm">
                  <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-primary/15 text-[11px] font-semibold text-primary">{initials(a.name)}</span>
                  <span className="min-w-0 flex-1 truncate text-text">
                    <span className="font-medium">{a.name}</span> {a.text}
                  </span>
                  <span className="shrink-0 text-xs text-text-secondary">{peopleAge(a.at)}</span>
                </li>
              ))}
            </ul>
          )}
        </DashCard>
      </div>
    </div>
  );
}
