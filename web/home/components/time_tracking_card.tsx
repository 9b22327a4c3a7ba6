import { useMemo } from 'react';
import { useTimeEntries } from '../../hr';
import { DashCard, Quiet } from './dashboard_parts';
import { LinkButton } from './home_links';

export const TIME_TEXT = {
  title: 'Time Tracking',
  today: 'Today',
  billable: 'Billable',
  empty: 'No time logged today.',
  general: 'General',
  open: 'Open Timesheet',
  viewAll: 'View All',
} as const;

/** "3h" or "3h 05m". */
export function hoursText(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m === 0 ? `${h}h` : `${h}h ${String(m).padStart(2, '0')}m`;
}

function todayRange() {
  const start = new Date();
  start.setHours(0, 0, 0, 0);
  const end = new Date(start.getTime() + 86_400_000 - 1);
  return { from: start.toISOString(), to: end.toISOString() };
}

/** Today's time entries and their totals. */
export function TimeTrackingCard() {
  const range = useMemo(todayRange, []);
  const entries = useTimeEntries(range).data ?? [];
  const total = entries.reduce((sum, e) => sum + (e.minutes || 0), 0);
  const billable = entries.filter((e) => e.billable).reduce((sum, e) => sum + (e.minutes || 0), 0);
  return (
    <DashCard title={TIME_TEXT.title} testId="time-tracking" actions={<LinkButton link={{ view: 'my-timesheet' }}>{TIME_TEXT.viewAll}</LinkButton>}>
      <div className="flex gap-6 text-sm">
        <div>
          <div className="text-xs text-text-secondary">{TIME_TEXT.today}</div>
          <div className="text-lg font-semibold text-text">{hoursText(total)}</div>
        </div>
        <div>
          <div className="text-xs text-text-secondary">{TIME_TEXT.billable}</div>
          <div className="text-lg font-semibold text-text">{hoursText(billable)}</div>
        </div>
      </div>
      {entries.length === 0 ? (
        <Quiet>{TIME_TEXT.empty}</Quiet>
      ) : (
        <ul className="flex flex-col gap-1 text-sm">
          {entries.slice(0, 5).map((e) => (
            <li key={e.id} className="flex justify-between gap-2">
              <span className="truncate text-text">{e.task?.title || e.label || TIME_TEXT.general}</span>
              <span className="text-text-secondary tabular-nums">{hoursText(e.minutes || 0)}</span>
            </li>
          ))}
        </ul>
      )}
      <LinkButton link={{ view: 'my-timesheet' }} variant="secondary" className="self-start">
        {TIME_TEXT.open}
      </LinkButton>
    </DashCard>
  );
}
