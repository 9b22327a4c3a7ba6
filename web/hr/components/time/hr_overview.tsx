import { ErrorState, Skeleton, StatusBadge } from '@zentrova-one/ui';
import { StatTile } from '@zentrova-one/kit';
import { usePermissions } from '../../../app/permissions';
import { useAttendanceCorrections, useHrmsOverview, useLeaveRequests } from '../../queries';
import { Section } from './shared';

const SHORT_QUEUE = 5;

/** The first HR tab: four counts, headcount by department and the short approval queues. */
export function HrOverviewTab() {
  const { can } = usePermissions();
  const overview = useHrmsOverview();
  if (overview.isPending) return <Skeleton className="h-64 w-full" />;
  if (overview.error) return <ErrorState message="Couldn't load the overview — please try again." onRetry={() => void overview.refetch()} />;
  const o = overview.data ?? {};
  const departments = o.byDepartment ?? [];
  return (
    <div className="flex flex-col gap-4" data-testid="hr-overview">
      <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4">
        <StatTile label="Total employees" value={o.totalEmployees ?? 0} />
        <StatTile label="Present today" value={o.presentToday ?? 0} />
        <StatTile label="Pending leave approvals" value={o.pendingLeaveRequests ?? 0} />
        <StatTile label="Pending corrections" value={o.pendingCorrections ?? 0} />
      </div>
      {departments.length > 0 && (
        <Section title="Headcount by department" testId="headcount-by-department">
          <ul className="grid gap-1 text-sm sm:grid-cols-2">
            {departments.map((d) => (
              <li key={d.name} className="flex justify-between rounded-md bg-surface px-3 py-1.5">
                <span>{d.name}</span>
                <span className="font-medium">{d.count}</span>
              </li>
            ))}
          </ul>
        </Section>
      )}
      <div className="grid gap-4 lg:grid-cols-2">
        {can('hrms.leave.approve') && <PendingLeave />}
        {can('hrms.attendance.approve') && <PendingCorrections />}
      </div>
    </div>
  );
}

function PendingLeave() {
  const requests = useLeaveRequests({ status: 'pending' });
  const rows = (requests.data ?? []).slice(0, SHORT_QUEUE);
  return (
    <Section title="Pending leave requests" testId="pending-leave">
      {rows.length === 0 ? (
        <p className="text-sm text-text-muted">No pending leave requests.</p>
      ) : (
        <ul className="flex flex-col divide-y divide-border text-sm">
          {rows.map((r) => (
            <li key={r.id} className="flex items-center justify-between gap-2 py-2">
              <span>
                <span className="block font-medium">{r.employeeName || r.employeeId} · {r.leaveTypeName || 'Leave'}</span>
                <span className="block text-xs text-text-secondary">{r.startDate.slice(0, 10)} – {r.endDate.slice(0, 10)}</span>
              </span>
              <StatusBadge status={r.status} />
            </li>
          ))}
        </ul>
      )}
    </Section>
  );
}

function PendingCorrections() {
  const corrections = useAttendanceCorrections({ status: 'pending' });
  const rows = (corrections.data ?? []).filter((c) => (c.status ?? 'pending') === 'pending').slice(0, SHORT_QUEUE);
  return (
    <Section title="Pending attendance corrections" testId="pending-corrections">
      {rows.length === 0 ? (
        <p className="text-sm text-text-muted">No pending corrections.</p>
      ) : (
        <ul className="flex flex-col divide-y divide-border text-sm">
          {rows.map((c) => (
            <li key={c.id} className="flex items-center justify-between gap-2 py-2">
              <span>
                <span className="block font-medium">{c.employeeName || c.employeeId}</span>
                <span className="block text-xs text-text-secondary">{c.date}</span>
              </span>
              <StatusBadge status={c.status} />
            </li>
          ))}
        </ul>
      )}
    </Section>
  );
}
