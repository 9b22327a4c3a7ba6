import { EmptyState } from '@zentrova-one/ui';
import { useLeaveRequests } from '../queries';
import { PEOPLE_TAB_PAGES } from './people/pages';

/** The own leave requests, newest first: the leave tab's list until its full page arrives. */
function LeaveTabPage() {
  const { data, isPending } = useLeaveRequests({ mine: true });
  if (isPending) return null;
  const rows = [...(data ?? [])].sort((a, b) => b.startDate.localeCompare(a.startDate));
  if (rows.length === 0) return <EmptyState title="No leave requests yet" />;
  return (
    <table className="w-full text-left text-sm" data-testid="hrms-leave-list">
      <thead className="text-text-muted">
        <tr>
          <th className="py-2">Type</th>
          <th>From</th>
          <th>To</th>
          <th>Status</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((r) => (
          <tr key={r.id} data-testid="hrms-leave-row" className="border-t border-border">
            <td className="py-2">{r.leaveTypeName ?? '—'}</td>
            <td>{r.startDate}</td>
            <td>{r.endDate}</td>
            <td data-testid="hrms-leave-status">{r.status.replace(/_/g, ' ')}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

/** One tab's page; tabs whose pages are not built yet show an empty body under their title. */
export function HrmsTabPage({ id }: { id: string }) {
  if (id === 'leave') return <LeaveTabPage />;
  const People = PEOPLE_TAB_PAGES[id];
  if (People)
    return (
      <div data-testid={`hrms-tab-${id}`}>
        <People />
      </div>
    );
  return <div data-testid={`hrms-tab-${id}`} />;
}
