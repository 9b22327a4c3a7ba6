import { Button } from '@zentrova-one/ui';
import { PermissionGate } from '../../../app/permissions';
import { useHrmsOverview, useLeaveBalances, useLeaveRequests } from '../../../hr';
import { countOf } from '../../lib/greeting';
import { useOfferedLink, LinkButton } from '../home_links';
import { WidgetCard, WidgetEmpty } from './widget_card';

export const HR_WIDGET_TEXT = {
  myLeave: 'My leave',
  loadingBalances: 'Loading balances…',
  noBalances: 'No leave balances',
  noBalancesText: 'Leave balances will appear once configured.',
  apply: 'Apply for leave',
  overview: 'People overview',
  employees: 'Employees',
  present: 'Present today',
  pendingLeave: 'Pending leave',
  pendingCorrections: 'Pending corrections',
  openHrms: 'Open HRMS',
  overviewFailed: "Couldn't load HR overview",
  retry: 'Retry',
  approvals: 'Pending approvals',
  nothing: 'Nothing to review',
  nothingText: 'Pending approvals will appear here.',
  review: 'Review in HRMS',
} as const;
const T = HR_WIDGET_TEXT;

export function MyLeaveWidget() {
  const balances = useLeaveBalances();
  const pending = (useLeaveRequests({ mine: true, status: 'pending' }).data ?? []).length;
  const first = balances.data?.[0];
  return (
    <WidgetCard
      title={T.myLeave}
      testId="widget-my-leave"
      badge={pending > 0 ? `${pending} pending` : undefined}
      badgeVariant="warning"
      actions={
        <PermissionGate permission="hrms.leave.apply">
          <LinkButton link={{ view: 'hrms' }} variant="secondary">
            {T.apply}
          </LinkButton>
        </PermissionGate>
      }
    >
      {balances.isPending ? (
        <p className="text-sm text-text-secondary">{T.loadingBalances}</p>
      ) : first ? (
        <div className="flex items-baseline justify-between text-sm">
          <span className="font-medium text-text">{first.leaveTypeName || 'Leave'}</span>
          <span className="text-text-secondary">{`${first.remaining} / ${first.entitled} left`}</span>
        </div>
      ) : (
        <WidgetEmpty title={T.noBalances} text={T.noBalancesText} />
      )}
    </WidgetCard>
  );
}

export function HrmsOverviewWidget() {
  const go = useOfferedLink();
  const overview = useHrmsOverview();
  const o = overview.data;
  const counters = [
    { label: T.employees, value: o?.totalEmployees ?? 0, view: 'employees' },
    { label: T.present, value: o?.presentToday ?? 0, view: 'attendance' },
    { label: T.pendingLeave, value: o?.pendingLeaveRequests ?? 0, view: 'leaves' },
    { label: T.pendingCorrections, value: o?.pendingCorrections ?? 0, view: 'attendance' },
  ];
  return (
    <WidgetCard title={T.overview} testId="widget-hrms-overview" actions={<LinkButton link={{ view: 'hrms' }} variant="secondary">{T.openHrms}</LinkButton>}>
      {overview.isError ? (
        <div className="flex items-center gap-2 text-sm text-text-secondary">
          {T.overviewFailed}
          <Button size="sm" variant="ghost" onClick={() => void overview.refetch()}>
            {T.retry}
          </Button>
        </div>
      ) : (
        <>
          <div className="grid grid-cols-2 gap-2">
            {counters.map((c) => {
              const open = go({ view: c.view });
              return (
                <button
                  key={c.label}
                  type="button"
                  disabled={!open}
                  onClick={open ?? undefined}
                  className="flex cursor-pointer flex-col rounded-md border border-border p-2 text-left hover:border-primary/50 disabled:cursor-default"
                >
                  <span className="text-lg font-semibold text-text tabular-nums">{c.value}</span>
                  <span className="text-xs text-text-secondary">{c.label}</span>
                </button>
              );
            })}
          </div>
          <ul className="flex flex-col gap-0.5 text-xs text-text-secondary">
            {(o?.byDepartment ?? []).slice(0, 3).map((d) => (
              <li key={d.name} className="flex justify-between">
                <span>{d.name}</span>
                <span className="tabular-nums">{d.count}</span>
              </li>
            ))}
          </ul>
        </>
      )}
    </WidgetCard>
  );
}

export function PendingApprovalsWidget() {
  const o = useHrmsOverview().data;
  const leave = o?.pendingLeaveRequests ?? 0;
  const corrections = o?.pendingCorrections ?? 0;
  const total = leave + corrections;
  return (
    <WidgetCard title={T.approvals} testId="widget-pending-hr-approvals" badge={total} badgeVariant={total ? 'warning' : 'secondary'} actions={<LinkButton link={{ view: 'hrms' }} variant="secondary">{T.review}</LinkButton>}>
      {total === 0 ? (
        <WidgetEmpty title={T.nothing} text={T.nothingText} />
      ) : (
        <ul className="text-sm text-text">
          <li>{countOf(leave, 'leave request')}</li>
          <li>{countOf(corrections, 'attendance correction')}</li>
        </ul>
      )}
    </WidgetCard>
  );
}

