import { Activity, CalendarPlus, Hash, KeyRound, LogIn, Ticket, UserPlus } from 'lucide-react';
import { useMemo } from 'react';
import { isWithinDateRange, type DateRange } from '@zentrova-one/ui';
import { DEFAULT_AUDIT_FILTER, useAuditEvents } from '../../admin';
import { usePermissions } from '../../app/permissions';
import { useUsers } from '../../app/query';
import { activityAge } from '../lib/ages';
import { activitySentence, eventKind, type ActivityEvent } from '../lib/activity_sentence';
import { displayNameOf } from '../lib/greeting';
import { DashCard, Quiet } from './dashboard_parts';
import { LinkButton } from './home_links';

export const ACTIVITY_TEXT = {
  title: 'Recent Activity',
  noPermission: 'You need the admin.audit.view permission to see workspace activity.',
  loading: 'Loading activity…',
  failed: "Couldn't load the activity feed.",
  empty: 'No activity in this period.',
  viewAll: 'View All',
} as const;

const ICONS: Array<[string, typeof Activity]> = [
  ['user.signed_in', LogIn],
  ['user.', UserPlus],
  ['organisation.', UserPlus],
  ['ticket.', Ticket],
  ['meeting.', CalendarPlus],
  ['channel.', Hash],
  ['password', KeyRound],
];
const iconOf = (type: string) => ICONS.find(([prefix]) => eventKind(type).startsWith(prefix) || type.includes(prefix))?.[1] ?? Activity;

type FeedEvent = ActivityEvent & { id: string; timestamp: string };

/** The latest workspace events within the range, as sentences. */
export function ActivityFeed(props: { range: DateRange }) {
  const { can } = usePermissions();
  const allowed = can('admin.audit.view');
  return (
    <DashCard title={ACTIVITY_TEXT.title} testId="recent-activity" actions={<LinkButton link={{ view: 'inbox' }}>{ACTIVITY_TEXT.viewAll}</LinkButton>}>
      {allowed ? <ActivityList range={props.range} /> : <Quiet>{ACTIVITY_TEXT.noPermission}</Quiet>}
    </DashCard>
  );
}

function ActivityList(props: { range: DateRange }) {
  const events = useAuditEvents(DEFAULT_AUDIT_FILTER);
  const shown = useMemo(
    () => ((events.data ?? []) as unknown as FeedEvent[]).filter((e) => isWithinDateRange(e.timestamp, props.range)).slice(0, 8),
    [events.data, props.range],
  );
  const actorIds = useMemo(() => [...new Set(shown.map((e) => e.actorId).filter((id): id is string => Boolean(id)))], [shown]);
  const users = useUsers(actorIds);
  if (events.isPending) return <Quiet>{ACTIVITY_TEXT.loading}</Quiet>;
  if (events.isError) return <Quiet>{ACTIVITY_TEXT.failed}</Quiet>;
  if (shown.length === 0) return <Quiet>{ACTIVITY_TEXT.empty}</Quiet>;
  const nameOf = (id: string | null | undefined) => {
    const user = users.data?.find((u) => u.id === id);
    return user ? displayNameOf(user) : null;
  };
  return (
    <ul className="flex flex-col gap-2">
      {shown.map((event) => {
        const Icon = iconOf(event.eventType);
        return (
          <li key={event.id} className="flex items-start gap-2 text-sm">
            <span className="mt-0.5 flex size-7 shrink-0 items-center justify-center rounded-full bg-primary/10 text-primary">
              <Icon className="size-3.5" aria-hidden="true" />
            </span>
            <span className="min-w-0 flex-1 text-text">{activitySentence(event, nameOf(event.actorId))}</span>
            <span className="shrink-0 text-xs text-text-secondary">{activityAge(event.timestamp)}</span>
          </li>
        );
      })}
    </ul>
  );
}
