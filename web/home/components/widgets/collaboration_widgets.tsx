import { Badge, Button, UserAvatar } from '@zentrova-one/ui';
import { useMembers } from '../../../app/members';
import { usePermissions } from '../../../app/permissions';
import { useMe, useUsers } from '../../../app/query';
import { useChannels, useCreateDirectChannel, useMessages } from '../../../messaging';
import { listedProjects, projectStatusLabel, useProjects, useProjectTasks } from '../../../projects';
import { setActiveView } from '../../../app/navigation';
import { useConfirm } from '../../../app/bridge';
import { widgetAge } from '../../lib/ages';
import { countOf, displayNameOf } from '../../lib/greeting';
import { clockTime } from '../../lib/meetings';
import { plainPreview } from '../../lib/plain_preview';
import { useDeleteEndedMeetings, useMeetings } from '../../../calls';
import type { Meeting } from '../../types';
import { LinkButton, useOfferedLink } from '../home_links';
import { WidgetCard, WidgetEmpty, WidgetRow } from './widget_card';

export const COLLABORATION_WIDGET_TEXT = {
  myTasks: 'My tasks',
  noTasks: 'No tasks',
  noTasksText: 'Create a task in a project to see it here.',
  meetings: 'Upcoming meetings',
  noMeetings: 'No meetings',
  noMeetingsText: 'Schedule a meeting to see it here.',
  live: 'Live',
  ended: 'Ended',
  upcoming: 'Upcoming',
  deleteEnded: 'Delete ended',
  conversations: 'Recent conversations',
  noConversations: 'No conversations',
  noConversationsText: 'Send a message to start a conversation.',
  projects: 'Recent projects',
  noProjects: 'No projects',
  noProjectsText: 'Create a project to see it here.',
  people: 'People',
  noMembers: 'No members',
  noMembersText: 'Organisation members will appear here.',
  viewDirectory: 'View directory',
} as const;
const T = COLLABORATION_WIDGET_TEXT;

export function MyTasksWidget() {
  const go = useOfferedLink();
  const project = listedProjects(useProjects().data)[0];
  const tasks = useProjectTasks(project?.id).data ?? [];
  const first = tasks[0];
  return (
    <WidgetCard title={T.myTasks} testId="widget-my-tasks" badge={tasks.length}>
      {first && project ? (
        <WidgetRow onClick={go({ view: 'project', params: { projectId: project.id, taskId: first.id } })}>
          <span className="truncate text-sm font-medium text-text">{first.title}</span>
          <span className="text-xs text-text-secondary">{first.status.replace(/_/g, ' ')}</span>
        </WidgetRow>
      ) : (
        <WidgetEmpty title={T.noTasks} text={T.noTasksText} />
      )}
    </WidgetCard>
  );
}

/** The question asked before ended meetings are deleted. */
export const deleteEndedQuestion = (n: number) => `Delete ${countOf(n, 'ended meeting')}? This cannot be undone.`;

function meetingState(m: Meeting): string {
  if (m.status === 'started') return T.live;
  if (m.status === 'ended') return T.ended;
  return m.scheduledAt ? clockTime(m.scheduledAt) : T.upcoming;
}

export function MeetingsWidget() {
  const go = useOfferedLink();
  const { can } = usePermissions();
  const all = useMeetings().data ?? [];
  const remove = useDeleteEndedMeetings();
  const upcoming = all.filter((m) => m.scheduledAt && m.status !== 'ended' && m.status !== 'cancelled').sort((a, b) => a.scheduledAt!.localeCompare(b.scheduledAt!));
  const ended = all.filter((m) => m.status === 'ended').length;
  const first = upcoming[0];
  const { confirm, dialog } = useConfirm();
  const deleteEnded = async () => {
    if (await confirm({ message: deleteEndedQuestion(ended), confirmLabel: T.deleteEnded })) remove.mutate();
  };
  return (
    <WidgetCard
      title={T.meetings}
      testId="widget-upcoming-meetings"
      badge={upcoming.length}
      actions={can('collaboration.meeting.delete') && ended > 0 ? <Button size="sm" variant="ghost" onClick={() => void deleteEnded()}>{T.deleteEnded}</Button> : null}
    >
      {dialog}
      {first ? (
        <WidgetRow onClick={go({ view: first.type === 'voice_room' ? 'voice' : 'meeting', params: { meetingId: first.id } })}>
          <span className="truncate text-sm font-medium text-text">{first.title}</span>
          <span className="text-xs text-text-secondary">{meetingState(first)}</span>
        </WidgetRow>
      ) : (
        <WidgetEmpty title={T.noMeetings} text={T.noMeetingsText} />
      )}
    </WidgetCard>
  );
}

export function ConversationsWidget() {
  const me = useMe().data;
  const channel = useChannels().data?.[0];
  const messages = useMessages(channel?.id).messages;
  const latest = [...messages].reverse().find((m) => m.senderId !== me?.id);
  const sender = useUsers(latest ? [latest.senderId] : []).data?.[0];
  const direct = useCreateDirectChannel();
  const { canAny } = usePermissions();
  const open =
    latest && canAny(['collaboration.access'])
      ? () => direct.mutate([latest.senderId], { onSuccess: (c) => setActiveView('dm', { channelId: c.id }) })
      : null;
  return (
    <WidgetCard title={T.conversations} testId="widget-recent-conversations">
      {latest ? (
        <WidgetRow onClick={open}>
          <span className="flex items-center gap-2">
            <UserAvatar user={sender} className="size-7" />
            <span className="min-w-0 flex-1 truncate text-sm font-medium text-text">{displayNameOf(sender)}</span>
            <span className="text-xs text-text-secondary">{widgetAge(latest.createdAt)}</span>
          </span>
          <span className="truncate text-xs text-text-secondary">{plainPreview(latest.content)}</span>
        </WidgetRow>
      ) : (
        <WidgetEmpty title={T.noConversations} text={T.noConversationsText} />
      )}
    </WidgetCard>
  );
}

export function ProjectsWidget() {
  const go = useOfferedLink();
  const project = listedProjects(useProjects().data)[0];
  return (
    <WidgetCard title={T.projects} testId="widget-recent-projects">
      {project ? (
        <WidgetRow onClick={go({ view: 'project', params: { projectId: project.id } })}>
          <span className="flex items-center gap-2">
            <span className="min-w-0 flex-1 truncate text-sm font-medium text-text">{project.name}</span>
            <Badge variant="secondary" className="capitalize">{projectStatusLabel(project.status)}</Badge>
          </span>
          {project.description ? <span className="line-clamp-2 text-xs text-text-secondary">{project.description}</span> : null}
        </WidgetRow>
      ) : (
        <WidgetEmpty title={T.noProjects} text={T.noProjectsText} />
      )}
    </WidgetCard>
  );
}

export function PeopleWidget() {
  const count = (useMembers().data ?? []).length;
  return (
    <WidgetCard title={T.people} testId="widget-people" badge={count} actions={<LinkButton link={{ view: 'members' }} variant="secondary">{T.viewDirectory}</LinkButton>}>
      {count > 0 ? <p className="text-sm text-text-secondary">{`${countOf(count, 'member')} in this organisation.`}</p> : <WidgetEmpty title={T.noMembers} text={T.noMembersText} />}
    </WidgetCard>
  );
}
