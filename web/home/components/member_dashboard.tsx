import { useMembers } from '../../app/members';
import { useMe, useUnreadCount } from '../../app/query';
import { useChannels } from '../../messaging';
import { isProjectMember, listedProjects, useProjects } from '../../projects';
import { displayNameOf, greetingFor, localDay, longDate } from '../lib/greeting';
import { memberFallbackPoints, memberRecommendation } from '../lib/hr_brief';
import { clockTime, upcomingMeetings } from '../lib/meetings';
import { dueTodayCount } from '../lib/todos';
import { useMeetings } from '../../calls';
import { useDailyBrief, useTodos } from '../queries';
import { AiDailyBriefCard } from './ai_daily_brief_card';
import { FigureTile } from './dashboard_parts';
import { useOfferedLink } from './home_links';
import { AnnouncementsCard, BirthdaysCard, ConversationsCard, MeetingsCard, MyProjectsCard, QuickLinksCard } from './member_cards';
import { QuickCheckIn } from './quick_check_in';
import { FocusTodayCard } from './todo_cards';
import { usePermissions } from '../../app/permissions';

export const MEMBER_TEXT = {
  subtitle: "Let's make today productive and meaningful.",
  briefSubtitle: 'Your personalized update for today',
  myTasks: 'My Tasks',
  openTodos: 'open personal todos',
  activeProjects: 'Active Projects',
  memberOf: "you're a member of",
  teamMembers: 'Team Members',
  inOrganisation: 'in your organisation',
  upcomingMeetings: 'Upcoming Meetings',
  scheduled: 'scheduled',
} as const;

export const QUOTES = [
  'Progress happens one focused day at a time.',
  'Small steps every day add up to big results.',
  'A better you builds a brighter tomorrow.',
  'Focus on being productive, not busy.',
  'Done is better than perfect.',
] as const;

/** The quote of the day, chosen by the day of the year. */
export function quoteOfDay(now: Date): string {
  const dayOfYear = Math.floor((Date.UTC(now.getFullYear(), now.getMonth(), now.getDate()) - Date.UTC(now.getFullYear(), 0, 0)) / 86_400_000);
  return QUOTES[dayOfYear % QUOTES.length]!;
}

/** The member's own day: to-dos, projects, meetings, birthdays, conversations and shortcuts. */
export function MemberDashboard() {
  const now = new Date();
  const today = localDay(now);
  const me = useMe();
  const go = useOfferedLink();
  const { can } = usePermissions();
  const brief = useDailyBrief();
  const todos = useTodos().data ?? [];
  const projects = listedProjects(useProjects().data);
  const members = useMembers().data ?? [];
  const meetings = upcomingMeetings(useMeetings(can('collaboration.meeting.view')).data ?? [], now).slice(0, 4);
  const channels = useChannels().data ?? [];
  const unread = useUnreadCount().data?.count ?? 0;
  const userId = me.data?.id;

  const openTodos = todos.filter((t) => !t.completedAt).length;
  const dueToday = dueTodayCount(todos, today);
  const active = projects.filter((p) => p.status === 'active' && !p.archivedAt && isProjectMember(p, userId));
  const meetingsToday = meetings.filter((m) => m.scheduledAt && localDay(new Date(m.scheduledAt)) === today).length;
  const next = meetings[0];
  const facts = {
    dueToday,
    nextMeeting: next ? { title: next.title, time: next.scheduledAt ? clockTime(next.scheduledAt) : 'now' } : null,
    unread,
    activeProjects: active.length,
  };

  return (
    <div className="flex flex-col gap-5 p-6" data-testid="member-dashboard">
      <section className="flex flex-wrap items-end justify-between gap-3 rounded-xl bg-gradient-to-r from-primary to-primary/70 p-6 text-primary-foreground shadow-sm">
        <div className="min-w-0">
          <h1 className="text-2xl font-semibold">{`${greetingFor(now)}, ${displayNameOf(me.data)}! 👋`}</h1>
          <p className="text-sm opacity-90">{MEMBER_TEXT.subtitle}</p>
          <p className="mt-2 text-sm italic opacity-90">“{quoteOfDay(now)}”</p>
        </div>
        <span className="text-sm opacity-90">{longDate(now)}</span>
      </section>
      <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
        <FigureTile label={MEMBER_TEXT.myTasks} value={openTodos} note={dueToday > 0 ? `${dueToday} due today` : MEMBER_TEXT.openTodos} onClick={go({ view: 'my-tasks' })} />
        <FigureTile label={MEMBER_TEXT.activeProjects} value={active.length} note={MEMBER_TEXT.memberOf} onClick={go({ view: 'my-projects' })} />
        <FigureTile label={MEMBER_TEXT.teamMembers} value={members.length} note={MEMBER_TEXT.inOrganisation} onClick={go({ view: 'members' })} />
        <FigureTile label={MEMBER_TEXT.upcomingMeetings} value={meetings.length} note={meetingsToday > 0 ? `${meetingsToday} today` : MEMBER_TEXT.scheduled} onClick={go({ view: 'meeting' })} />
      </div>
      <div className="grid gap-4 xl:grid-cols-3">
        <div className="flex min-w-0 flex-col gap-4 xl:col-span-2">
          <AiDailyBriefCard
            brief={brief.data ?? null}
            loading={brief.isFetching}
            subtitle={MEMBER_TEXT.briefSubtitle}
            fallbackPoints={memberFallbackPoints(facts)}
            recommendation={memberRecommendation(facts)}
          />
          <div className="grid gap-4 md:grid-cols-2">
            <FocusTodayCard />
            <MyProjectsCard projects={projects} userId={userId} />
            <BirthdaysCard />
            <ConversationsCard channels={channels} userId={userId} />
          </div>
        </div>
        <div className="flex min-w-0 flex-col gap-4">
          <QuickCheckIn />
          <MeetingsCard meetings={meetings} />
          <AnnouncementsCard />
          <QuickLinksCard />
        </div>
      </div>
    </div>
  );
}
