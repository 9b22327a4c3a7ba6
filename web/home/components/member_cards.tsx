import { Badge, Button } from '@zentrova-one/ui';
import { FileText, GraduationCap, LifeBuoy, MessageSquareHeart, Palmtree, Users } from 'lucide-react';
import { useNotifications, useUsers } from '../../app/query';
import { useEmployeeBirthdays } from '../../hr';
import { useMessages, type Channel } from '../../messaging';
import { isProjectMember, useProjectTasks, type Project } from '../../projects';
import { conversationAge } from '../lib/ages';
import { displayNameOf, localDay } from '../lib/greeting';
import type { HomeLink } from '../lib/links';
import { meetingTimeRange } from '../lib/meetings';
import { plainPreview } from '../lib/plain_preview';
import type { Meeting } from '../types';
import { DashCard, Quiet } from './dashboard_parts';
import { useOfferedLink } from './home_links';

export const MEMBER_CARD_TEXT = {
  projects: 'My Projects',
  noProjects: "You're not a member of any project yet.",
  completed: 'Completed',
  inProgress: 'In Progress',
  birthdays: 'Team Birthdays This Week',
  noBirthdays: 'No birthdays coming up this week.',
  today: 'Today 🎂',
  message: 'Message',
  conversations: 'Recent Conversations',
  noConversations: 'No conversations',
  noMessages: 'No messages yet',
  meetings: 'Upcoming Meetings',
  noMeetings: 'No upcoming meetings.',
  join: 'Join',
  view: 'View',
  announcements: 'Announcements',
  noAnnouncements: 'No announcements right now.',
  quickLinks: 'Quick Links',
} as const;

const initials = (name: string) => name.split(/\s+/).map((p) => p[0] ?? '').join('').slice(0, 2).toUpperCase() || '?';

function ProjectRow(props: { project: Project }) {
  const go = useOfferedLink();
  const tasks = useProjectTasks(props.project.id).data ?? [];
  const share = tasks.length ? Math.round((tasks.filter((t) => t.status === 'done').length / tasks.length) * 100) : 0;
  const open = go({ view: 'project', params: { projectId: props.project.id } });
  return (
    <li>
      <button type="button" disabled={!open} onClick={open ?? undefined} className="flex w-full cursor-pointer flex-col gap-1 rounded-md p-2 text-left hover:bg-border/40 disabled:cursor-default">
        <span className="flex items-center gap-2 text-sm">
          <span className="min-w-0 flex-1 truncate font-medium text-text">{props.project.name}</span>
          <Badge variant={props.project.status === 'active' ? 'success' : 'secondary'}>{props.project.status === 'active' ? MEMBER_CARD_TEXT.inProgress : MEMBER_CARD_TEXT.completed}</Badge>
        </span>
        <span className="flex items-center gap-2 text-xs text-text-secondary">
          <Users className="size-3" aria-hidden="true" /> {props.project.members.length}
          <span className="h-1.5 flex-1 overflow-hidden rounded-full bg-border/60">
            <span className="block h-full bg-primary" style={{ width: `${share}%` }} />
          </span>
          {share}%
        </span>
      </button>
    </li>
  );
}

export function MyProjectsCard(props: { projects: readonly Project[]; userId: string | undefined }) {
  const mine = props.projects
    .filter((p) => isProjectMember(p, props.userId))
    .sort((a, b) => Number(b.status === 'active') - Number(a.status === 'active'))
    .slice(0, 4);
  return (
    <DashCard title={MEMBER_CARD_TEXT.projects} testId="my-projects">
      {mine.length === 0 ? <Quiet>{MEMBER_CARD_TEXT.noProjects}</Quiet> : <ul className="flex flex-col gap-1">{mine.map((p) => <ProjectRow key={p.id} project={p} />)}</ul>}
    </DashCard>
  );
}

export function BirthdaysCard() {
  const go = useOfferedLink();
  const today = localDay(new Date());
  const birthdays = (useEmployeeBirthdays(7).data ?? []).slice(0, 4);
  const message = go({ view: 'dm' });
  return (
    <DashCard title={MEMBER_CARD_TEXT.birthdays} testId="birthdays">
      {birthdays.length === 0 ? (
        <Quiet>{MEMBER_CARD_TEXT.noBirthdays}</Quiet>
      ) : (
        <ul className="flex flex-col gap-2">
          {birthdays.map((b) => {
            const name = displayNameOf(b);
            const inDays = Math.round((new Date(`${b.date}T00:00:00`).getTime() - new Date(`${today}T00:00:00`).getTime()) / 86_400_000);
            return (
              <li key={b.id} className="flex items-center gap-2 text-sm">
                <span className="flex size-8 shrink-0 items-center justify-center rounded-full bg-warning/15 text-xs font-semibold text-warning">{initials(name)}</span>
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate font-medium text-text">{name}</span>
                  <span className="truncate text-xs text-text-secondary">
                    {[b.departmentName, new Date(`${b.date}T00:00:00`).toLocaleDateString('en-GB', { day: 'numeric', month: 'short' })].filter(Boolean).join(' · ')}
                  </span>
                </span>
                <span className="text-xs text-text-secondary">{inDays <= 0 ? MEMBER_CARD_TEXT.today : `In ${inDays} ${inDays === 1 ? 'day' : 'days'}`}</span>
                {message ? (
                  <Button size="sm" variant="secondary" onClick={message}>
                    {MEMBER_CARD_TEXT.message}
                  </Button>
                ) : null}
              </li>
            );
          })}
        </ul>
      )}
    </DashCard>
  );
}

function ConversationRow(props: { channel: Channel; userId: string | undefined; names: Map<string, string> }) {
  const go = useOfferedLink();
  const last = useMessages(props.channel.id).messages.at(-1);
  const other = props.channel.members.find((m) => m.userId !== props.userId);
  const title = props.channel.type === 'direct' ? (other && props.names.get(other.userId)) || 'Direct message' : `# ${props.channel.name}`;
  const open = go({ view: props.channel.type === 'direct' ? 'dm' : 'channel', params: { channelId: props.channel.id } });
  return (
    <li>
      <button type="button" disabled={!open} onClick={open ?? undefined} className="flex w-full cursor-pointer flex-col rounded-md p-2 text-left hover:bg-border/40 disabled:cursor-default">
        <span className="flex items-center gap-2 text-sm">
          <span className="min-w-0 flex-1 truncate font-medium text-text">{title}</span>
          <span className="shrink-0 text-xs text-text-secondary">{conversationAge(last?.createdAt)}</span>
        </span>
        <span className="truncate text-xs text-text-secondary">{plainPreview(last?.content) || MEMBER_CARD_TEXT.noMessages}</span>
      </button>
    </li>
  );
}

export function ConversationsCard(props: { channels: readonly Channel[]; userId: string | undefined }) {
  const first = props.channels.slice(0, 4);
  const otherIds = [...new Set(first.filter((c) => c.type === 'direct').flatMap((c) => c.members.map((m) => m.userId)).filter((id) => id !== props.userId))];
  const users = useUsers(otherIds).data ?? [];
  const names = new Map(users.map((u) => [u.id, displayNameOf(u)]));
  return (
    <DashCard title={MEMBER_CARD_TEXT.conversations} testId="recent-conversations">
      {first.length === 0 ? (
        <Quiet>{MEMBER_CARD_TEXT.noConversations}</Quiet>
      ) : (
        <ul className="flex flex-col">{first.map((c) => <ConversationRow key={c.id} channel={c} userId={props.userId} names={names} />)}</ul>
      )}
    </DashCard>
  );
}

export function MeetingsCard(props: { meetings: readonly Meeting[] }) {
  const go = useOfferedLink();
  return (
    <DashCard title={MEMBER_CARD_TEXT.meetings} testId="upcoming-meetings">
      {props.meetings.length === 0 ? (
        <Quiet>{MEMBER_CARD_TEXT.noMeetings}</Quiet>
      ) : (
        <ul className="flex flex-col gap-2">
          {props.meetings.map((m) => {
            const at = new Date(m.scheduledAt ?? m.startedAt ?? Date.now());
            const live = m.status === 'started';
            const open = go({ view: m.type === 'voice_room' ? 'voice' : 'meeting', params: { meetingId: m.id } });
            return (
              <li key={m.id} className="flex items-center gap-3 text-sm">
                <span className="flex w-11 shrink-0 flex-col items-center rounded-md bg-primary/10 py-1 text-primary">
                  <span className="text-[10px] uppercase">{at.toLocaleDateString('en-GB', { month: 'short' })}</span>
                  <span className="text-base leading-none font-semibold">{at.getDate()}</span>
                </span>
                <span className="flex min-w-0 flex-1 flex-col">
                  <span className="truncate font-medium text-text">{m.title}</span>
                  <span className="text-xs text-text-secondary">{meetingTimeRange(m)}</span>
                </span>
                {open ? (
                  <Button size="sm" variant={live ? 'default' : 'secondary'} onClick={open}>
                    {live ? MEMBER_CARD_TEXT.join : MEMBER_CARD_TEXT.view}
                  </Button>
                ) : null}
              </li>
            );
          })}
        </ul>
      )}
    </DashCard>
  );
}

export function AnnouncementsCard() {
  const items = (useNotifications().data ?? []).slice(0, 4);
  return (
    <DashCard title={MEMBER_CARD_TEXT.announcements} testId="announcements">
      {items.length === 0 ? (
        <Quiet>{MEMBER_CARD_TEXT.noAnnouncements}</Quiet>
      ) : (
        <ul className="flex flex-col gap-2 text-sm">
          {items.map((n) => (
            <li key={n.id} className="flex flex-col">
              <span className="truncate font-medium text-text">{String(n.title ?? '')}</span>
              {n.body ? <span className="line-clamp-2 text-xs text-text-secondary">{String(n.body)}</span> : null}
            </li>
          ))}
        </ul>
      )}
    </DashCard>
  );
}

/** The member's shortcuts; each is offered only where it leads somewhere the member may go. */
export const QUICK_LINKS: Array<{ label: string; link: HomeLink; icon: typeof Palmtree }> = [
  { label: 'Request Time Off', link: { view: 'my-leaves' }, icon: Palmtree },
  { label: 'IT Support', link: { view: 'help', params: { helpTab: 'tickets' } }, icon: LifeBuoy },
  { label: 'HR Portal', link: { view: 'hrms' }, icon: Users },
  { label: 'Learning & Development', link: { view: 'help', params: { helpTab: 'tutorials' } }, icon: GraduationCap },
  { label: 'Company Policies', link: { view: 'files', fallback: { view: 'company-policy' } }, icon: FileText },
  { label: 'Submit Feedback', link: { view: 'help', params: { helpTab: 'contact' } }, icon: MessageSquareHeart },
];

export function QuickLinksCard() {
  const go = useOfferedLink();
  return (
    <DashCard title={MEMBER_CARD_TEXT.quickLinks} testId="quick-links">
      <ul className="grid grid-cols-2 gap-1.5">
        {QUICK_LINKS.map((q) => {
          const open = go(q.link);
          if (!open) return null;
          const Icon = q.icon;
          return (
            <li key={q.label}>
              <Button variant="ghost" size="sm" className="h-auto w-full justify-start py-2 text-left whitespace-normal" onClick={open}>
                <Icon className="text-primary" aria-hidden="true" />
                {q.label}
              </Button>
            </li>
          );
        })}
      </ul>
    </DashCard>
  );
}
