import { useMemo, useState } from 'react';
import { Badge, EmptyState, ErrorState, Skeleton, StatusBadge } from '@zentrova-one/ui';
import { StatTile } from '@zentrova-one/kit';
import { usePermissions } from '../../../app/permissions';
import { useAnalyticsDomain, useDepartments, useHrmsAnalytics } from '../../queries';
import type { HrmsAnalytics } from '../../types';
import { ANALYTICS_DOMAINS, barPercent, domainLayout, hoursMinutes, leaveBars, netText } from '../../lib/time/hr_analytics';
import { Choice, inputClass, Section } from './shared';

/** The organisation's HR figures, as the server computed them, and a drill-down into one domain. */
export function HrAnalyticsTab() {
  const { can } = usePermissions();
  const allowed = can('hrms.analytics.view');
  const analytics = useHrmsAnalytics(allowed);
  if (!allowed) return <EmptyState title="You don't have access to HR analytics" description="Analytics requires the hrms.analytics.view permission." />;
  if (analytics.isPending) return <Skeleton className="h-96 w-full" />;
  if (analytics.error) return <ErrorState message="Couldn't load analytics — please try again." onRetry={() => void analytics.refetch()} />;
  return <AnalyticsBody a={analytics.data ?? {}} />;
}

function Bar({ label, percent, text }: { label: string; percent: number; text: string }) {
  return (
    <li className="grid grid-cols-[8rem_1fr_auto] items-center gap-2 text-sm" data-testid="bar">
      <span className="truncate">{label}</span>
      <span className="h-2 overflow-hidden rounded-full bg-surface">
        <span className="block h-full rounded-full bg-primary" style={{ width: `${percent}%` }} data-percent={percent} />
      </span>
      <span className="text-text-secondary">{text}</span>
    </li>
  );
}

function AnalyticsBody({ a }: { a: HrmsAnalytics }) {
  const departments = a.byDepartment ?? [];
  const largest = Math.max(1, ...departments.map((d) => d.count));
  const usage = leaveBars(a.leave?.usageByType ?? []);
  const atRisk = a.goals?.atRisk ?? 0;
  return (
    <div className="flex flex-col gap-4" data-testid="hr-analytics">
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4">
        <StatTile label="Headcount" value={a.headcount ?? 0} />
        <StatTile label="Recent hires" value={a.recentHires ?? 0} />
        <StatTile label="Terminations" value={a.terminations ?? 0} />
        <StatTile label="Pending leave requests" value={a.leave?.pendingRequests ?? 0} />
        <StatTile label="Active onboarding" value={a.lifecycle?.activeOnboarding ?? 0} />
        <StatTile label="Active offboarding" value={a.lifecycle?.activeOffboarding ?? 0} />
        <StatTile label="Upcoming reviews" value={a.lifecycle?.upcomingReviews ?? 0} />
        <StatTile label="Goals at risk" value={`${atRisk} / ${(a.goals?.onTrack ?? 0) + atRisk}`} />
      </div>
      <div className="grid gap-4 lg:grid-cols-2">
        <Section title="Headcount by department" testId="department-bars">
          {departments.length === 0 ? (
            <p className="text-sm text-text-muted">No department data.</p>
          ) : (
            <ul className="flex flex-col gap-2">
              {departments.map((d) => <Bar key={d.id} label={d.name} percent={barPercent(d.count, largest)} text={String(d.count)} />)}
            </ul>
          )}
          {Object.keys(a.byStatus ?? {}).length > 0 && (
            <div className="mt-3 flex flex-wrap gap-2" data-testid="status-counts">
              {Object.entries(a.byStatus ?? {}).map(([status, count]) => (
                <span key={status} className="flex items-center gap-1 text-sm"><StatusBadge status={status} />{count}</span>
              ))}
            </div>
          )}
        </Section>
        <Section title="Leave usage by type" testId="leave-bars">
          {usage.length === 0 ? (
            <p className="text-sm text-text-muted">No leave usage data.</p>
          ) : (
            <ul className="flex flex-col gap-2">
              {usage.map((u) => <Bar key={u.name} label={u.name} percent={u.percent} text={u.text} />)}
            </ul>
          )}
          <p className="mt-3 text-sm text-text-secondary">{a.leave?.approvedThisMonth ?? 0} approved this month</p>
        </Section>
        <Section title="Attendance" testId="attendance-figures">
          <dl className="grid grid-cols-3 gap-2 text-sm">
            <div><dt className="text-text-secondary">Present today</dt><dd className="text-lg font-semibold">{a.attendance?.presentToday ?? 0}</dd></div>
            <div><dt className="text-text-secondary">Avg work time (30d)</dt><dd className="text-lg font-semibold">{hoursMinutes(a.attendance?.avgWorkMinutes30d)}</dd></div>
            <div><dt className="text-text-secondary">Pending corrections</dt><dd className="text-lg font-semibold">{a.attendance?.pendingCorrections ?? 0}</dd></div>
          </dl>
        </Section>
        {a.payroll ? (
          <Section title="Payroll" testId="payroll-figures">
            <dl className="grid grid-cols-2 gap-2 text-sm">
              <div><dt className="text-text-secondary">Last period status</dt><dd><StatusBadge status={a.payroll.lastPeriodStatus ?? 'unknown'} /></dd></div>
              <div><dt className="text-text-secondary">Total net (last period)</dt><dd className="text-lg font-semibold">{netText(a.payroll.totalNetLastPeriod)}</dd></div>
            </dl>
          </Section>
        ) : (
          <Section title="Pending onboarding" testId="pending-onboarding">
            <p className="text-2xl font-semibold">{a.lifecycle?.pendingOnboarding ?? 0}</p>
            <p className="text-sm text-text-secondary">Awaiting conversion or start.</p>
          </Section>
        )}
      </div>
      <DomainDrillDown />
    </div>
  );
}

function DomainDrillDown() {
  const { can } = usePermissions();
  const [domain, setDomain] = useState<string>('workforce');
  const [departmentId, setDepartmentId] = useState('all');
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const departments = useDepartments(can('hrms.department.view') || can('hrms.employee.view'));
  const filter = useMemo(() => {
    const f: { departmentId?: string; from?: string; to?: string } = {};
    if (departmentId !== 'all') f.departmentId = departmentId;
    if (from) f.from = from;
    if (to) f.to = to;
    return f;
  }, [departmentId, from, to]);
  const answer = useAnalyticsDomain(domain, filter);
  const layout = useMemo(() => domainLayout(answer.data), [answer.data]);
  return (
    <Section
      title="Domain drill-down"
      testId="domain-drill-down"
      actions={
        <div className="flex flex-wrap items-center gap-2">
          <Choice label="Domain" hideLabel value={domain} options={ANALYTICS_DOMAINS.map((d) => [d, d] as const)} onChange={setDomain} />
          <Choice label="Department" hideLabel value={departmentId} options={[['all', 'All departments'], ...(departments.data ?? []).map((d) => [d.id, d.name] as const)]} onChange={setDepartmentId} />
          <label className="flex items-center gap-1 text-sm text-text-secondary">From<input type="date" className={inputClass} value={from} onChange={(e) => setFrom(e.target.value)} /></label>
          <label className="flex items-center gap-1 text-sm text-text-secondary">To<input type="date" className={inputClass} value={to} onChange={(e) => setTo(e.target.value)} /></label>
        </div>
      }
    >
      {answer.isPending ? (
        <Skeleton className="h-24 w-full" />
      ) : answer.error ? (
        <ErrorState message="Couldn't load this domain — please try again." onRetry={() => void answer.refetch()} />
      ) : (
        <div className="flex flex-col gap-3" data-testid="domain-answer">
          {layout.tiles.length > 0 && (
            <div className="grid gap-2 sm:grid-cols-3 xl:grid-cols-5">
              {layout.tiles.map((t) => <StatTile key={t.label} label={t.label} value={t.value} />)}
            </div>
          )}
          {layout.badges.map((b) => (
            <div key={b.label} className="flex flex-wrap items-center gap-2 text-sm" role="group" aria-label={b.label}>
              <span className="text-text-secondary">{b.label}</span>
              {b.items.map((item) => <Badge key={item} variant="secondary">{item}</Badge>)}
            </div>
          ))}
          {layout.lists.map((l) => (
            <div key={l.label} className="text-sm">
              <h3 className="mb-1 text-text-secondary">{l.label}</h3>
              <ul className="flex flex-col gap-1" aria-label={l.label}>
                {l.lines.map((line, i) => <li key={i} className="rounded bg-surface px-2 py-1">{line}</li>)}
              </ul>
            </div>
          ))}
        </div>
      )}
    </Section>
  );
}
