import { useState } from 'react';
import { AlertTriangle, ChevronRight } from 'lucide-react';
import { Badge, Button, DATE_RANGE_OPTIONS, isWithinDateRange, type DateRange } from '@zentrova-one/ui';
import { useMembers } from '../../app/members';
import { useMe, useUnreadCount } from '../../app/query';
import { useAssets, useOffboardingCases, useOnboardingInstances, useTickets } from '../../hr';
import { useChannels } from '../../messaging';
import { attentionItems } from '../lib/admin_attention';
import { changeFigure } from '../lib/change_figure';
import { displayNameOf, greetingFor, localDay, longDate } from '../lib/greeting';
import { useMeetings } from '../../calls';
import { useDailyBrief } from '../queries';
import { ActivityFeed } from './activity_feed';
import { AiDailyBriefCard } from './ai_daily_brief_card';
import { DashCard, DashboardHeader, FigureTile, Quiet, RangeFilter, RING_COLOURS, RingChart } from './dashboard_parts';
import { LinkButton, useOfferedLink } from './home_links';
import { QuickCheckIn } from './quick_check_in';
import { TimeTrackingCard } from './time_tracking_card';
import { MyTodosCard } from './todo_cards';

export const ADMIN_TEXT = {
  subtitle: "Here's what's important across your workspace.",
  footerLine1: 'A more productive workspace',
  footerLine2: 'today.',
  attention: 'Needs Your Attention',
  viewAll: 'View All',
  caughtUp: "You're all caught up — nothing needs attention.",
  totalUsers: 'Total Users',
  activeChannels: 'Active Channels',
  openTickets: 'Open Tickets',
  totalAssets: 'Total Assets',
  upcomingMeetings: 'Upcoming Meetings',
  vsLastMonth: 'vs last month',
  vsLastWeek: 'vs last week',
  today: 'Today',
  assetsOverview: 'Assets Overview',
  ticketStatus: 'Ticket Status',
  totalTickets: 'Total Tickets',
  offboarding: 'User Offboarding',
  activeCases: 'Active Cases',
  onboarding: 'User Onboarding',
  newUsers: 'New Users',
  footer: 'Zentrova One Administration',
  operational: 'Workspace systems operational',
} as const;

/** When a member joined (older servers name it `joinedAt`). */
const joinedAt = (m: { createdAt?: string; joinedAt?: string }) => m.createdAt ?? m.joinedAt;

const count = <T,>(list: readonly T[], test: (item: T) => boolean) => list.filter(test).length;

/** The administrators' home: the state of the whole workspace. */
export function AdminDashboard() {
  const [range, setRange] = useState<DateRange>('7d');
  const now = new Date();
  const me = useMe();
  const brief = useDailyBrief();
  const go = useOfferedLink();
  const members = useMembers().data ?? [];
  const channels = useChannels().data ?? [];
  const tickets = useTickets().data ?? [];
  const assets = useAssets().data ?? [];
  const meetings = useMeetings().data ?? [];
  const onboarding = useOnboardingInstances().data ?? [];
  const offboarding = useOffboardingCases().data ?? [];
  const unread = useUnreadCount().data?.count ?? 0;

  const recentMembers = members.filter((m) => isWithinDateRange(joinedAt(m), range));
  const attention = attentionItems({ tickets, recentMemberIds: recentMembers.map((m) => m.userId), assets, onboarding, unread });
  const today = localDay(now);
  const meetingsToday = count(meetings, (m) => m.status !== 'ended' && m.status !== 'cancelled' && localDay(new Date(m.scheduledAt ?? m.startedAt ?? m.createdAt ?? 0)) === today);
  const firstChannel = channels.find((c) => c.type !== 'direct');
  const openCases = count(offboarding, (c) => c.status !== 'completed' && c.status !== 'cancelled');

  return (
    <div className="flex flex-col gap-5 p-6" data-testid="admin-dashboard">
      <DashboardHeader
        title={`${greetingFor(now)}, ${displayNameOf(me.data)}!`}
        subtitle={ADMIN_TEXT.subtitle}
        right={
          <>
            <span>{longDate(now)}</span>
            <RangeFilter value={range} options={DATE_RANGE_OPTIONS} onChange={setRange} />
          </>
        }
      />
      <div className="grid gap-4 lg:grid-cols-3">
        <div className="lg:col-span-2">
          <AiDailyBriefCard
            brief={brief.data ?? null}
            loading={brief.isFetching}
            fallbackPoints={attention.map((a) => a.title)}
            footer={
              <LinkButton link={{ view: 'ai' }} variant="secondary" className="h-auto flex-col items-start self-start py-1.5 text-left">
                <span>{ADMIN_TEXT.footerLine1}</span>
                <span>{ADMIN_TEXT.footerLine2}</span>
              </LinkButton>
            }
          />
        </div>
        <DashCard
          title={ADMIN_TEXT.attention}
          testId="needs-attention"
          actions={
            <>
              <Badge variant={attention.length ? 'warning' : 'secondary'}>{attention.length}</Badge>
              <LinkButton link={{ view: 'inbox' }}>{ADMIN_TEXT.viewAll}</LinkButton>
            </>
          }
        >
          {attention.length === 0 ? (
            <Quiet>{ADMIN_TEXT.caughtUp}</Quiet>
          ) : (
            <ul className="flex flex-col gap-1">
              {attention.map((item) => {
                const open = go(item.link);
                return (
                  <li key={item.key}>
                    <Button variant="ghost" className="h-auto w-full justify-start gap-2 px-2 py-1.5 text-left" disabled={!open} onClick={open ?? undefined}>
                      <AlertTriangle className="text-warning" aria-hidden="true" />
                      <span className="flex min-w-0 flex-1 flex-col">
                        <span className="truncate text-sm text-text">{item.title}</span>
                        <span className="text-xs font-normal text-text-secondary">{item.note}</span>
                      </span>
                      {open ? <ChevronRight aria-hidden="true" /> : null}
                    </Button>
                  </li>
                );
              })}
            </ul>
          )}
        </DashCard>
      </div>
      <div className="grid gap-4 lg:grid-cols-3">
        <QuickCheckIn />
        <MyTodosCard />
        <TimeTrackingCard />
      </div>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-5">
        <FigureTile label={ADMIN_TEXT.totalUsers} value={members.length} change={changeFigure(members.map(joinedAt), 30)} note={ADMIN_TEXT.vsLastMonth} onClick={go({ view: 'members' })} />
        <FigureTile
          label={ADMIN_TEXT.activeChannels}
          value={channels.length}
          change={changeFigure(channels.map((c) => c.createdAt), 30)}
          note={ADMIN_TEXT.vsLastMonth}
          onClick={firstChannel ? go({ view: 'channel', params: { channelId: firstChannel.id } }) : null}
        />
        <FigureTile
          label={ADMIN_TEXT.openTickets}
          value={count(tickets, (t) => t.status !== 'solved')}
          change={changeFigure(tickets.map((t) => t.createdAt), 7)}
          note={ADMIN_TEXT.vsLastWeek}
          onClick={go({ view: 'tickets' })}
        />
        <FigureTile label={ADMIN_TEXT.totalAssets} value={assets.length} change={changeFigure(assets.map((a) => a.createdAt), 30)} note={ADMIN_TEXT.vsLastMonth} onClick={go({ view: 'assets' })} />
        <FigureTile label={ADMIN_TEXT.upcomingMeetings} value={meetingsToday} note={ADMIN_TEXT.today} onClick={go({ view: 'meeting' })} />
      </div>
      <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-4">
        <DashCard title={ADMIN_TEXT.assetsOverview}>
          <RingChart
            centreValue={assets.length}
            centreLabel={ADMIN_TEXT.totalAssets}
            parts={[
              { label: 'In Use', value: count(assets, (a) => a.status === 'assigned'), colour: RING_COLOURS[0] },
              { label: 'Available', value: count(assets, (a) => a.status === 'available'), colour: RING_COLOURS[1] },
              { label: 'Under Maintenance', value: count(assets, (a) => a.status === 'maintenance'), colour: RING_COLOURS[2] },
              { label: 'Retired', value: count(assets, (a) => a.status === 'retired'), colour: RING_COLOURS[3] },
            ]}
          />
        </DashCard>
        <DashCard title={ADMIN_TEXT.ticketStatus}>
          <RingChart
            centreValue={tickets.length}
            centreLabel={ADMIN_TEXT.totalTickets}
            parts={[
              { label: 'New', value: count(tickets, (t) => t.status === 'new'), colour: RING_COLOURS[0] },
              { label: 'Open', value: count(tickets, (t) => t.status === 'open'), colour: RING_COLOURS[2] },
              { label: 'Pending', value: count(tickets, (t) => t.status === 'pending'), colour: RING_COLOURS[4] },
              { label: 'Solved', value: count(tickets, (t) => t.status === 'solved'), colour: RING_COLOURS[1] },
            ]}
          />
        </DashCard>
        <DashCard title={ADMIN_TEXT.offboarding} actions={<LinkButton link={{ view: 'hrms', params: { hrmsTab: 'offboarding' } }}>{ADMIN_TEXT.viewAll}</LinkButton>}>
          <RingChart
            centreValue={openCases}
            centreLabel={ADMIN_TEXT.activeCases}
            parts={[
              { label: 'In progress', value: openCases, colour: RING_COLOURS[2] },
              { label: 'Completed', value: count(offboarding, (c) => c.status === 'completed'), colour: RING_COLOURS[1] },
              { label: 'Cancelled', value: count(offboarding, (c) => c.status === 'cancelled'), colour: RING_COLOURS[3] },
            ]}
          />
        </DashCard>
        <DashCard title={ADMIN_TEXT.onboarding} actions={<LinkButton link={{ view: 'hrms', params: { hrmsTab: 'onboarding' } }}>{ADMIN_TEXT.viewAll}</LinkButton>}>
          <RingChart
            centreValue={recentMembers.length}
            centreLabel={ADMIN_TEXT.newUsers}
            parts={[
              { label: 'Completed', value: count(onboarding, (o) => o.status === 'completed'), colour: RING_COLOURS[1] },
              { label: 'In progress', value: count(onboarding, (o) => o.status === 'in_progress'), colour: RING_COLOURS[0] },
              { label: 'Pending', value: count(onboarding, (o) => o.status === 'pending'), colour: RING_COLOURS[2] },
              { label: 'Cancelled', value: count(onboarding, (o) => o.status === 'cancelled'), colour: RING_COLOURS[3] },
            ]}
          />
        </DashCard>
      </div>
      <ActivityFeed range={range} />
      <footer className="flex flex-wrap items-center justify-between gap-2 border-t border-border pt-3 text-xs text-text-secondary">
        <span>{ADMIN_TEXT.footer}</span>
        <span className="flex items-center gap-1.5">
          <span className="size-2 rounded-full bg-success" />
          {ADMIN_TEXT.operational}
        </span>
      </footer>
    </div>
  );
}
