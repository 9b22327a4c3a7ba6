import { useMemo } from 'react';
import { FolderKanban, Trash2, Video } from 'lucide-react';
import { Badge } from '@zentrova-one/ui';
import type { PermissionUser } from '@zentrova-one/authorization';
import { useConfirm } from '../../bridge';
import { useAppStore } from '../../navigation';
import { isVoiceRoom, meetingViewOf, presentParticipants, useDeleteEndedMeetings, useMeetings, type Meeting } from '../../../calls';
import { listedProjects, projectStatusLabel, useProjects } from '../../../projects';
import { hasOrganisationWideCollaboration } from '../lib/bottom_nav';
import { Empty, Row, Section } from './workspace_sidebar_parts';

/** The sidebar's Projects and Meetings sections: the records of the active workspace. */

export const SIDEBAR_SECTIONS_TEXT = {
  projects: 'Projects',
  myProjects: 'My Projects',
  myTasks: 'My Tasks',
  timeline: 'Timeline',
  sprints: 'Sprints',
  qa: 'QA',
  client: 'Client',
  noProjects: 'No projects yet',
  meetings: 'Meetings',
  noMeetings: 'No meetings yet',
  live: 'Live',
  ended: 'Ended',
  upcoming: 'Upcoming',
  inRoom: (n: number) => `${n} in room`,
  deleteEnded: 'Delete ended meetings',
  deleteEndedQuestion: (n: number) => `Delete ${n} ended ${n === 1 ? 'meeting' : 'meetings'}? This cannot be undone.`,
};
const T = SIDEBAR_SECTIONS_TEXT;

/** A record without a workspace, or any record while no workspace is active, belongs to the active one. */
const inWorkspace = (workspaceId: string | null | undefined, active: string | null) => !workspaceId || !active || workspaceId === active;

const clockTime = (at: string) => new Date(at).toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit' });

/** The line under a meeting: who is in a started voice room, else its state or time. */
export function meetingSubtext(meeting: Meeting): string {
  if (meeting.status === 'started' && isVoiceRoom(meeting)) return T.inRoom(presentParticipants(meeting).length);
  if (meeting.status === 'started') return T.live;
  if (meeting.status === 'ended') return T.ended;
  return meeting.scheduledAt ? clockTime(meeting.scheduledAt) : T.upcoming;
}

const PROJECT_LINKS = [
  { view: 'my-projects', label: T.myProjects },
  { view: 'my-tasks', label: T.myTasks },
  { view: 'project-timeline', label: T.timeline },
  { view: 'project-sprints', label: T.sprints },
];

interface SectionProps {
  user: PermissionUser | null;
  go(view: string, params?: Record<string, string>): void;
  icon(view: string): React.ReactNode;
}

export function ProjectsSection({ user, go, icon }: SectionProps) {
  const activeView = useAppStore((s) => s.activeView);
  const activeProjectId = useAppStore((s) => s.activeProjectId);
  const workspaceId = useAppStore((s) => s.activeWorkspaceId);
  const data = useProjects().data;
  const projects = useMemo(() => listedProjects(data).filter((p) => inWorkspace(p.workspaceId, workspaceId)), [data, workspaceId]);
  const links = hasOrganisationWideCollaboration(user) ? [] : PROJECT_LINKS;
  return (
    <Section title={T.projects}>
      {links.map((l) => (
        <Row key={l.view} label={l.label} icon={icon(l.view)} active={activeView === l.view} onClick={() => go(l.view)} />
      ))}
      <Row label={T.qa} icon={icon('qa')} active={activeView === 'qa'} onClick={() => go('qa')} />
      {projects.length === 0 && <Empty text={T.noProjects} />}
      {projects.map((p) => (
        <Row
          key={p.id}
          testId={`sidebar-project-${p.id}`}
          label={p.name}
          subtext={projectStatusLabel(p.status)}
          tag={p.clientId ? <Badge variant="secondary">{T.client}</Badge> : null}
          icon={<FolderKanban aria-hidden className="size-4 shrink-0" />}
          active={activeView === 'project' && activeProjectId === p.id}
          onClick={() => go('project', { projectId: p.id })}
        />
      ))}
    </Section>
  );
}

export function MeetingsSection({ go }: Pick<SectionProps, 'go'>) {
  const activeMeetingId = useAppStore((s) => s.activeMeetingId);
  const workspaceId = useAppStore((s) => s.activeWorkspaceId);
  const data = useMeetings().data;
  const meetings = useMemo(() => (data ?? []).filter((m) => inWorkspace(m.workspaceId, workspaceId)), [data, workspaceId]);
  const ended = meetings.filter((m) => m.status === 'ended').length;
  const remove = useDeleteEndedMeetings();
  const { confirm, dialog } = useConfirm();
  const deleteEnded = async () => {
    if (await confirm({ message: T.deleteEndedQuestion(ended), confirmLabel: T.deleteEnded })) remove.mutate(workspaceId);
  };
  return (
    <Section title={T.meetings}>
      {meetings.length === 0 && <Empty text={T.noMeetings} />}
      {meetings.map((m) => (
        <Row
          key={m.id}
          testId={`sidebar-meeting-${m.id}`}
          label={m.title}
          subtext={meetingSubtext(m)}
          icon={<Video aria-hidden className="size-4 shrink-0" />}
          active={activeMeetingId === m.id}
          onClick={() => go(meetingViewOf(m), { meetingId: m.id })}
        />
      ))}
      {ended > 0 && (
        <Row label={T.deleteEnded} icon={<Trash2 aria-hidden className="size-4 shrink-0" />} onClick={() => void deleteEnded()} />
      )}
      {dialog}
    </Section>
  );
}
